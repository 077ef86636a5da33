// The user-list editor: the pages, the name and bookmark editing, the
// finish.
#include "driver/user_list_editor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "driver/course_records.h"
#include "driver/message_box.h"
#include "driver/screen_writing.h"
#include "driver/sign_on.h"
#include "driver/teacher_menu.h"
#include "driver/user_list.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lessons/menus.h"
#include "lessons/title_strip.h"
#include "screen/sound.h"
#include "screen/windows.h"

namespace {

constexpr int RowsPerPage = 12;
constexpr int LastPageStart = 40;
constexpr int FirstRowY = 161;
constexpr int RowStep = 11;
constexpr int HeadingX = 24, HeadingY = 175;
constexpr int FooterX = 8, FooterY = 25;
constexpr int NameX = 24;
// A name is redrawn over the whole field the name box covered.
constexpr int NameFieldWidth = 11;
constexpr int BookmarkX = 120;
constexpr int AssignmentX = 186;
constexpr int BookmarkClearLeft = 119, BookmarkClearRight = 185;
constexpr int CellHeight = 10;
constexpr int CellWidth = 8;

// The name box: x 24..112 of the row, ten characters.
constexpr int NameBoxLeftX = 24, NameBoxRightX = 112;

constexpr int Ink = 0;
constexpr int Paper = 1;
constexpr int MarkedPaper = 3;

constexpr int MsgCannotDeleteTeacher = 96;
constexpr int MsgNameUsed = 97;
constexpr int MsgBookmarkInvalid = 98;

// The name box's keys: the letters and Enter, the blank and the digits.
constexpr KeyMask NameBoxTyping = {0x3002, 0x0060};

// The bookmark text NN-NN-NN: the digits stand at 0, 1, 3, 4, 6, 7.
constexpr int BookmarkLength = 8;
constexpr int LastBookmarkPosition = BookmarkLength - 1;
bool is_dash_position(int p) { return p == 2 || p == 5; }

// The editor's state: the working copy, the marks, the page and the
// change flags.
struct Editor {
  UserListImage copy;
  std::array<bool, UserSlotCount> marked;
  int page_start;
  bool names_changed, bookmarks_changed;
  EditorRights rights;
  MenuItemList items;  // the items of the page on the screen
};

GraphicsContext& screen() { return MainWindow.context; }

int row_y(int row) { return FirstRowY - RowStep * row; }

// The bookmark of a slot as its 8 characters NN-NN-NN; a level above 99
// shows its last two digits.
void bookmark_characters(const UserListImage& image, int slot, char (&text)[BookmarkLength + 1]) {
  const std::uint8_t* record = user_slot(image, slot);
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", record[BookmarkField] % 100, record[BookmarkField + 1] % 100,
                record[BookmarkField + 2] % 100);
}

// The name of a slot, padded with blanks to `width` characters.
void write_slot_name(const UserListImage& image, int slot, int paper, int x, int y, int width) {
  const std::string_view name = slot_name(image, slot);
  char text[16];
  std::snprintf(text, sizeof text, "%-*.*s", width, static_cast<int>(name.size()), name.data());
  write_on(paper, x, y, text);
}

// One page: twelve rows from the page start, END OF LIST past slot 50, the
// footer's three items. Its items are kept with the editor.
void draw_page(Editor& editor) {
  clear_window(screen());
  draw_title(MainWindow, "USER LIST");
  write_at(HeadingX, HeadingY, "NAME        BOOKMARK     COUNT  TIME");
  clear_menu_items();
  add_menu_item(MenuItems, HeadingX, HeadingY);
  for (int row = 0; row < RowsPerPage; ++row) {
    const int slot = editor.page_start + row, y = row_y(row);
    if (slot > LastStudentSlot) {
      write_at(0, y, "   ");
      write_on(MarkedPaper, screen().cursor_x, y, "END OF LIST");
      break;
    }
    write_at(0, y, " \x8D ");
    write_slot_name(editor.copy, slot, editor.marked[slot] ? MarkedPaper : Paper, screen().cursor_x, y, 0);
    if (slot == TeacherSlot) continue;
    char bookmark[BookmarkLength + 1];
    bookmark_characters(editor.copy, slot, bookmark);
    const unsigned time = slot_number(editor.copy, slot, TimeField);
    char figures[40];
    std::snprintf(figures, sizeof figures, "%s    %6u %2u:%02u", bookmark,
                  static_cast<unsigned>(slot_number(editor.copy, slot, CountField)), time / 3600, time / 60 % 60);
    write_at(BookmarkX, y, figures);
    if (user_slot(editor.copy, slot)[AssignmentField] != 0) write_at(AssignmentX, y, "*");
  }
  write_at(FooterX, FooterY, "\x8D Next Page \x8D Previous Page \x8D Finished ");
  editor.items = MenuItems;
}

// Stores `name` as the slot's name, the rest of its field NUL.
void store_name(UserListImage& image, int slot, const char* name) {
  const std::size_t field = slot == TeacherSlot ? TeacherNameSize : StudentNameSize;
  std::uint8_t* bytes = user_slot(image, slot);
  std::memset(bytes, 0, field);
  std::memcpy(bytes, name, std::min(std::strlen(name), field - 1));
}

// Whether the editor's user may give the slot the typed name.
bool name_allowed(const Editor& editor, int slot, std::string_view typed) {
  if (editor.rights == EditorRights::Teacher) return true;
  // A student may only erase a name, or leave it as it was.
  return typed.empty() || typed == slot_name(editor.copy, slot);
}

// Edits the name of `slot` in the row at `y`.
void edit_name(Editor& editor, int slot, int y) {
  static Window name_box{};
  if (slot == TeacherSlot && editor.rights != EditorRights::Teacher) {
    show_error(MsgCannotDeleteTeacher);
    return;
  }
  for (;;) {
    char name[NameBufferSize];
    std::memset(name, 0, sizeof name);
    const std::string_view old_name = slot_name(editor.copy, slot);
    std::memcpy(name, old_name.data(), std::min(old_name.size(), std::size_t{NameLimit}));
    set_window_rectangle(name_box, NameBoxLeftX, y, NameBoxRightX, y - (CellHeight - 1));
    input_box(name_box, NameBoxTyping, false, name);
    normalise_name(name);
    const std::string_view typed(name);
    if (!name_allowed(editor, slot, typed)) {
      error_beep();
      continue;
    }
    if (typed.empty()) {
      if (slot == TeacherSlot) {
        show_error(MsgCannotDeleteTeacher);
      } else if (!old_name.empty()) {
        user_slot(editor.copy, slot)[0] = 0;
        editor.names_changed = true;
      }
    } else if (typed != old_name) {
      if (name_in_list(typed, editor.copy)) {
        show_error(MsgNameUsed);
        continue;
      }
      store_name(editor.copy, slot, name);
      editor.names_changed = true;
    }
    break;
  }
  write_slot_name(editor.copy, slot, MarkedPaper, NameX, y, NameFieldWidth);
}

// The typed bookmark text's position after `p` moving by `step` (+1 or -1),
// over the dashes.
int moved_position(int p, int step) {
  p += step;
  if (is_dash_position(p)) p += step;
  return std::clamp(p, 0, LastBookmarkPosition);
}

// Reads the keys that edit the bookmark text in the row at `y` until Enter.
void type_bookmark(int y, char (&text)[BookmarkLength + 1]) {
  switch_keys_on(mask_or(keys::Enter, keys::Digits));
  int p = 0;
  for (;;) {
    if (p > 0) {
      switch_keys_on(keys::Left);
    } else {
      switch_keys_off(keys::Left);
    }
    if (p < LastBookmarkPosition) {
      switch_keys_on(mask_or(keys::Right, keys::Blank));
    } else {
      switch_keys_off(mask_or(keys::Right, keys::Blank));
    }
    move_cursor(screen(), BookmarkX + CellWidth * p, y);
    const std::uint8_t key = read_guided_key(MainWindow, true);
    if (key == key::Enter) return;
    if (key == key::Left && p > 0) {
      p = moved_position(p, -1);
    } else if ((key == key::Right || key == ' ') && p < LastBookmarkPosition) {
      p = moved_position(p, +1);
    } else if (key >= '0' && key <= '9') {
      text[p] = static_cast<char>(key);
      const char shown[2] = {static_cast<char>(key), 0};
      write_on(MarkedPaper, BookmarkX + CellWidth * p, y, shown);
      if (p < LastBookmarkPosition) p = moved_position(p, +1);
    }
  }
}

// Whether the course has an activity with these levels. The walk's
// position is the course's, and is left as it was.
bool course_has_activity(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  const int position = CurrentActivity;
  UserRecord levels{};
  levels.b1 = b1;
  levels.b2 = b2;
  levels.b3 = b3;
  const bool found = find_activity(levels);
  CurrentActivity = position;
  return found;
}

// Marks the slot's bookmark as an assignment.
void set_assignment(UserListImage& image, int slot, int y) {
  user_slot(image, slot)[AssignmentField] = 1;
  write_at(AssignmentX, y, "*");
}

// Edits the bookmark of `slot` in the row at `y`.
void edit_bookmark(Editor& editor, int slot, int y) {
  const KeyMask remembered = KeyGuideMask;
  char before[BookmarkLength + 1];
  bookmark_characters(editor.copy, slot, before);
  const int paper = set_background(screen(), MarkedPaper);
  clear_rectangle(screen(), BookmarkClearLeft, y, BookmarkClearRight, y - (CellHeight - 1));
  set_background(screen(), paper);
  write_on(MarkedPaper, BookmarkX, y, before);
  char typed[BookmarkLength + 1];
  std::memcpy(typed, before, sizeof typed);
  type_bookmark(y, typed);
  write_on(MarkedPaper, BookmarkX, y, typed);
  if (std::memcmp(typed, before, BookmarkLength) != 0) {
    const auto level = [&typed](int at) { return static_cast<std::uint8_t>((typed[at] - '0') * 10 + typed[at + 1] - '0'); };
    const std::uint8_t b1 = level(0), b2 = level(3), b3 = level(6);
    if (!course_has_activity(b1, b2, b3)) {
      show_error(MsgBookmarkInvalid);
    } else {
      std::uint8_t* record = user_slot(editor.copy, slot);
      record[BookmarkField] = b1;
      record[BookmarkField + 1] = b2;
      record[BookmarkField + 2] = b3;
      set_assignment(editor.copy, slot, y);
      editor.bookmarks_changed = true;
    }
  }
  const std::uint8_t* record = user_slot(editor.copy, slot);
  if ((record[BookmarkField] | record[BookmarkField + 1] | record[BookmarkField + 2]) == 0 && editor.names_changed) {
    set_assignment(editor.copy, slot, y);
  }
  char after[BookmarkLength + 1];
  bookmark_characters(editor.copy, slot, after);
  write_on(Paper, BookmarkX, y, after);
  KeyGuideMask = remembered;
  clear_key_guides();
}

// Finished: the list written when anything changed, and the working copy
// handed back.
void finish(Editor& editor, UserListImage& list) {
  if (editor.names_changed) compact_and_sort(editor.copy);
  if (editor.names_changed || editor.bookmarks_changed) write_user_list(editor.copy);
  const std::string_view teacher = slot_name(editor.copy, TeacherSlot);
  if (editor.rights == EditorRights::Teacher && teacher != slot_name(list, TeacherSlot)) {
    set_current_user_name(teacher);
  }
  list = editor.copy;
}

}  // namespace

int normalised_page_start(int start) {
  if (start == -RowsPerPage) return LastPageStart;
  if (start < 0 || start > TrailingSlot) return 0;
  if (start + RowsPerPage > TrailingSlot) return LastPageStart;
  return start;
}

void compact_and_sort(UserListImage& image) {
  int filled = 0;
  for (int slot = FirstStudentSlot; slot <= LastStudentSlot; ++slot) {
    if (user_slot(image, slot)[0] == 0) continue;
    ++filled;
    if (slot != filled) std::memcpy(user_slot(image, filled), user_slot(image, slot), UserSlotSize);
  }
  for (int slot = filled + 1; slot <= LastStudentSlot; ++slot) std::memset(user_slot(image, slot), 0, UserSlotSize);
  // Selection sort: the smallest remaining name is swapped into each place.
  const auto name_before = [&image](int a, int b) {
    return std::memcmp(user_slot(image, a), user_slot(image, b), StudentNameSize) < 0;
  };
  for (int place = FirstStudentSlot; place < filled; ++place) {
    int smallest = place;
    for (int slot = place + 1; slot <= filled; ++slot) {
      if (name_before(slot, smallest)) smallest = slot;
    }
    if (smallest != place) {
      std::swap_ranges(user_slot(image, place), user_slot(image, place) + UserSlotSize, user_slot(image, smallest));
    }
  }
}

void edit_user_list(UserListImage& list, EditorRights rights) {
  const KeyMask remembered = KeyGuideMask;
  Editor editor{};
  editor.copy = list;
  compact_and_sort(editor.copy);
  editor.marked.fill(false);
  editor.marked[TeacherSlot] = true;
  editor.page_start = 0;
  editor.names_changed = editor.bookmarks_changed = false;
  editor.rights = rights;
  switch_keys_on(keys::Help);
  set_foreground(screen(), Ink);
  set_background(screen(), Paper);
  bool redraw = true;
  for (;;) {
    editor.page_start = normalised_page_start(editor.page_start);
    if (redraw) draw_page(editor);
    redraw = false;
    const int count = editor.items.count;
    const int choice = choose_menu_item(MainWindow, count - 3, editor.items);
    if (choice == count - 3) {
      editor.page_start += RowsPerPage;
      redraw = true;
    } else if (choice == count - 2) {
      editor.page_start -= RowsPerPage;
      redraw = true;
    } else if (choice == count - 1) {
      break;
    } else if (choice > 0) {
      const int row = choice - 1, slot = editor.page_start + row, y = row_y(row);
      editor.marked[slot] = true;
      move_cursor(screen(), 0, y);
      edit_name(editor, slot, y);
      if (slot != TeacherSlot && user_slot(editor.copy, slot)[0] != 0 && rights == EditorRights::Teacher) {
        edit_bookmark(editor, slot, y);
      }
    }
  }
  finish(editor, list);
  KeyGuideMask = remembered;
  clear_key_guides();
}
