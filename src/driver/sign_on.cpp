// sign_on and the screens it shows.
#include "driver/sign_on.h"

#include <cstring>
#include <string_view>

#include "driver/course_records.h"
#include "driver/line_editor.h"
#include "driver/program_state.h"
#include "driver/screen_writing.h"
#include "driver/teacher_menu.h"
#include "driver/user_list.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lessons/menus.h"
#include "lessons/pictures.h"
#include "lessons/title_strip.h"
#include "platform/options.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/sound.h"
#include "screen/text_writer.h"
#include "screen/timing.h"
#include "screen/video_mode.h"

TeacherHooks teacher_hooks{};
Window NameBox{};

namespace {

// The greetings stay on the screen this long.
constexpr double GreetingSeconds = 1.5;

// The sign-on screens' writing colours, and the name's in the questions.
constexpr int PromptInk = 0;
constexpr int PromptPaper = 1;
constexpr int NameInk = 3;
constexpr int BoxInk = 0;
constexpr int BoxPaper = 3;

// The live keys while a sign-on screen is built: EXIT.
constexpr std::uint16_t SignOnMaskHigh = 0x0100;

// Writes `text` in colour `ink`, the colour put back afterwards.
void write_in_colour(int ink, const char* text) {
  const int previous = set_foreground(MainWindow.context, ink);
  write_string(MainWindow.context, text);
  set_foreground(MainWindow.context, previous);
}

// Sign-on step 4 to 6: the title picture on the blue background until
// Enter. Keys are read directly: every other key beeps and no hot key runs.
void show_title() {
  set_palette_blue();
  set_foreground(MainWindow.context, 3);
  set_background(MainWindow.context, 0);
  clear_screen(MainWindow.context);
  show_picture(MainWindow, "title");
  while (read_key() != EnterKey) error_beep();
  set_palette_black();
  clear_window(MainWindow.context);
}

// Step 7.1: a fresh sign-on screen.
void clear_sign_on_screen() {
  close_all_windows();
  set_foreground(MainWindow.context, PromptInk);
  set_background(MainWindow.context, PromptPaper);
  clear_window(MainWindow.context);
  set_key_guide_mask(SignOnMaskHigh, 0);
  clear_key_guides();
}

// Step 7.2: the prompt and the name box.
void ask_for_name(char (&name)[NameBufferSize]) {
  draw_title(MainWindow, "SIGN-ON");
  write_at(72, 139, "Please type your name:");
  write_at(96, 89, "Then press \x8A\x8B.");
  set_window_rectangle(NameBox, NameBoxLeft, NameBoxTop, NameBoxRight, NameBoxBottom);
  const KeyMask typing = platform_options.teacher_recovery ? NameTypingBitsWithTeacherKey : NameTypingBits;
  input_box(NameBox, typing, false, name);
}

// The teacher's way in: CurrentUser is the teacher until the menu comes
// back without a lesson. True when sign-on is finished.
bool enter_teacher_menu(UserListImage& list) {
  set_current_user_name(slot_name(list, TeacherSlot));
  if (teacher_hooks.teacher_menu(list)) return true;
  CurrentUser.name.fill(0);
  return false;
}

// Starts the course at its first activity: the first-activity mode and that
// activity as the bookmark.
void start_from_first_activity() {
  CurrentUser.mode = static_cast<std::uint8_t>(CourseMode::FirstActivity);
  take_activity_as_bookmark(0);
  CurrentActivity = 0;
}

// check_student, a new name: added when students may add names and the
// name is confirmed.
bool add_new_student(UserListImage& list, int slot, const char* name) {
  if (user_slot(list, TeacherSlot)[AddNamesOption] == 0) {
    show_stop_sign();
    move_cursor(MainWindow.context, 8, 59);
    write_string(MainWindow.context, "The program does not know the name\n ");
    write_in_colour(NameInk, name);
    write_string(MainWindow.context, ".  Press \x8A\x8B to type your\n name again, or call your teacher.");
    wait_for_enter();
    return false;
  }
  if (!confirm_name(name)) return false;
  write_at(8, 59, "Thank you, ");
  write_string(MainWindow.context, name);
  write_string(MainWindow.context, ".\n");
  // A new record starts clean: nothing of an erased one is left in it.
  std::uint8_t* record = user_slot(list, slot);
  std::memset(record, 0, UserSlotSize);
  std::memcpy(record, name, std::strlen(name));
  write_user_list(list);
  start_from_first_activity();
  wait_seconds(GreetingSeconds);
  return true;
}

// check_student, a known student: the stored bookmark, which must name an
// activity of this course.
bool welcome_back(const UserListImage& list, int slot, const char* name) {
  write_at(96, 89, "Welcome back, ");
  write_string(MainWindow.context, name);
  write_string(MainWindow.context, ".");
  wait_seconds(GreetingSeconds);
  const std::uint8_t* record = user_slot(list, slot);
  CurrentUser.mode = static_cast<std::uint8_t>(CourseMode::ReturningStudent);
  CurrentUser.b1 = record[BookmarkField];
  CurrentUser.b2 = record[BookmarkField + 1];
  CurrentUser.b3 = record[BookmarkField + 2];
  if ((CurrentUser.b1 | CurrentUser.b2 | CurrentUser.b3) == 0) {
    start_from_first_activity();
    return true;
  }
  if (record[AssignmentField] != 0) CurrentUser.mode = static_cast<std::uint8_t>(CourseMode::AssignedActivity);
  if (find_activity(CurrentUser)) {
    CurrentUser.kind = activity_record_at(CurrentActivity)[0];
    return true;
  }
  show_stop_sign();
  write_at(0, 59, "  Your bookmark or assignment is\n  not compatible with this course.");
  wait_for_enter();
  return false;
}

// check_student, a full list without the name.
bool list_is_full(UserListImage& list, const char* name) {
  if (!confirm_name(name)) return false;
  if (user_slot(list, TeacherSlot)[EraseNamesOption] != 0) {
    clear_window(MainWindow.context);
    draw_title(MainWindow, "NEW NAME");
    write_at(16, 159, "The USER LIST is full.  Please\n  erase a name to make room\n  for yours.  Here's how . . .");
    wait_for_enter();
    teacher_hooks.make_room_in_list(list);
    return false;
  }
  show_stop_sign();
  write_at(0, 59,
           "   The user list is full.  Please ask\n   your teacher to erase a few names\n   to make room for yours.");
  wait_for_enter();
  return false;
}

}  // namespace

void reset_teacher_hooks() { teacher_hooks = {teacher_menu, make_room_in_list}; }

void name_from_argument(const char* argument, char (&name)[NameBufferSize]) {
  std::memset(name, 0, sizeof name);
  const std::size_t length = strnlen(argument, NameLimit);
  for (std::size_t i = 0; i < length; ++i) {
    if (!name_box_character(argument[i])) return;
  }
  std::memcpy(name, argument, length);
}

void input_box(Window& window, KeyMask typing_bits, bool insert, std::span<char> line) {
  GraphicsContext& context = window.context;
  set_foreground(context, BoxInk);
  set_background(context, BoxPaper);
  clear_window(context);
  const int left = window.frame_left + 1, top = window.frame_top - 1;
  move_cursor(context, left, top);
  edit_line(window, typing_bits, insert, line);
  move_cursor(context, left, top);
  write_string(context, line.data());
}

void show_stop_sign() {
  KeyGuideMask = {0, 0};
  clear_window(MainWindow.context);
  draw_title(MainWindow, "CALL YOUR TEACHER");
  show_picture(MainWindow, "STOPSIGN");
  set_foreground(MainWindow.context, PromptInk);
  set_background(MainWindow.context, PromptPaper);
  KeyGuideMask = {0, 0};
}

bool confirm_name(const char* name) {
  clear_window(MainWindow.context);
  draw_title(MainWindow, "NEW NAME");
  write_at(8, 169, "Is ");
  write_in_colour(NameInk, name);
  write_line(MainWindow.context, " spelled right?");
  write_at(8, 149, "Use the ");
  const int paper = set_background(MainWindow.context, BoxPaper);
  write_string(MainWindow.context, "\x84\x85");
  set_background(MainWindow.context, paper);
  write_string(MainWindow.context, " keys to move the\n cursor, then press \x8A\x8B.");
  clear_menu_items();
  write_at(0, 119, " \x8D\n\n \x8D Yes\n\n \x8D No");
  switch_keys_on(keys::YesNo);
  const int choice = choose_menu_item(MainWindow, 0, MenuItems);
  switch_keys_off(keys::YesNo);
  return choice == 1;
}

bool check_student(UserListImage& list, const char* name) {
  // The name is looked for in every slot before a new one is taken, so
  // that a gap left by an erased student never hides a returning one.
  const int known = slot_of_name(list, name);
  if (known > TeacherSlot) return welcome_back(list, known, name);
  const int empty = first_empty_slot(list);
  if (empty > 0) return add_new_student(list, empty, name);
  return list_is_full(list, name);
}

void sign_on() {
  read_course_table();
  UserListImage list;
  read_user_list(list);
  const std::uint8_t* header = user_slot(list, TeacherSlot);
  CurrentUser = UserRecord{};
  CurrentUser.print_score = header[PrintScoreOption];
  CurrentUser.error_beep = header[ErrorBeepOption];
  ErrorBeepEnabled = CurrentUser.error_beep != 0;
  char name[NameBufferSize];
  name_from_argument(Arguments.user_name.c_str(), name);

  show_title();
  for (;;) {
    clear_sign_on_screen();
    if (name[0] == 0) ask_for_name(name);
    normalise_name(name);
    const std::string_view typed(name);
    bool signed_on = false;
    if (typed.empty()) {
      // Nothing typed: the prompt again.
    } else if (static_cast<std::uint8_t>(name[0]) == key::CtrlTDelivered) {
      // The teacher key reaches here only with the recovery option, and the
      // list's teacher name is kept.
      signed_on = platform_options.teacher_recovery && enter_teacher_menu(list);
    } else if (typed == slot_name(list, TeacherSlot)) {
      signed_on = enter_teacher_menu(list);
    } else if (check_student(list, name)) {
      set_current_user_name(typed);
      signed_on = true;
    }
    if (signed_on) return;
    name[0] = 0;
  }
}
