// The line editor: the key loop, the guide bits it sets before each key,
// and what every key does to the line.
#include "driver/line_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "lessons/hot_keys.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lessons/mode_flags.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "math/display.h"
#include "platform/callouts.h"
#include "screen/characters.h"
#include "screen/font.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/sound.h"

std::array<char, LineBufferSize> RecallLine{};
int HelpPageIndex = -1;

namespace {

// "No help available.", "Expression cannot be retrieved.", "Expression
// does not fit."
constexpr int MsgNoHelp = 166;
constexpr int MsgCannotRetrieve = 136;
constexpr int MsgDoesNotFit = 137;

// The general help pages are help0 .. help7.
constexpr int HelpPageCount = 8;

// The Num Lock bit of the BIOS keyboard flag byte.
constexpr std::uint8_t NumLockFlag = 0x20;

// The keys live on every line: Enter, Ins, Ctrl+Backspace and Ctrl+Left,
// and Up; a running command's Ctrl-Break is not.
constexpr KeyMask EveryLineKeys = {0x00A2, 0x0001};
// The calculator's extra keys: F6, Enter, the page keys, F5 and the F8
// group (F8, F10, Alt+F1, Alt+F2).
constexpr KeyMask CalculatorKeys = {0x000F, 0x6000};
// The exponent keys, which sign-on does without.
constexpr KeyMask ExponentKeys = {0x0000, 0x0003};

// The last Num Lock state the editor saw: a change redraws the strip.
bool NumLockSeen = false;

// What a key leaves the editor doing.
enum class After { Editing, Finished };

// The keys that put a whole command into the line and finish it.
struct CommandKey {
  std::uint8_t key;
  const char* command;
};
constexpr CommandKey FinishingKeys[] = {
    {key::F10, "UNDO"},
    {key::F5, "SIMPLIFY"},
    {key::F8, "GO"},
    {key::F6, "VALUE"},
};
// The keys that start a command and leave the rest to the student.
constexpr CommandKey StartingKeys[] = {
    {key::AltF1, "SOLVEFOR "},
    {key::AltF2, "GRAPH "},
};

// One call's state: the buffer, where the line starts on the screen, the
// cursor as an index into the line and the modes.
struct LineEdit {
  Window& window;
  std::span<char> line;
  KeyMask typing_bits;
  bool insert;
  std::uint8_t raise;  // 0 or RaisedBit
  int cursor;
  int limit;
  int start_x, start_y;
  // Keys refused so far: characters the full line had no room for, and
  // keys that meant nothing where they were typed.
  int no_room_keys;
  int meaningless_keys;
};

// The default of both help hooks: without the help viewer there is no help.
void report_no_help(const char*) { callouts.report_error(MsgNoHelp); }

// The length of the text in `chars`, which ends at its terminator or at
// the end of the buffer.
std::size_t bounded_length(const char* chars, std::size_t size) {
  const void* end = std::memchr(chars, 0, size);
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - chars) : size;
}

// How many characters the line holds.
int line_length(const LineEdit& edit) { return static_cast<int>(bounded_length(edit.line.data(), edit.line.size())); }

// The character at `index` of the line, as a font code.
std::uint8_t char_at(const LineEdit& edit, int index) { return static_cast<std::uint8_t>(edit.line[index]); }

// Whether a character stands under the cursor.
bool character_under_cursor(const LineEdit& edit) { return char_at(edit, edit.cursor) != 0; }

// Whether one more character may be typed at the cursor: the line still
// has room, or overwriting replaces the character under the cursor.
bool room_to_type(const LineEdit& edit) {
  return line_length(edit) < edit.limit || (character_under_cursor(edit) && !edit.insert);
}

// Where the cursor's cell starts on the screen.
int cursor_x(const LineEdit& edit) { return edit.start_x + GlyphWidth * edit.cursor; }

// Puts the window's text cursor on the cell of the line's cursor.
void place_text_cursor(LineEdit& edit) { move_cursor(edit.window.context, cursor_x(edit), edit.start_y); }

// Draws every character of the line from its start; the text cursor ends
// right of the last one.
void draw_characters(LineEdit& edit) {
  GraphicsContext& context = edit.window.context;
  move_cursor(context, edit.start_x, edit.start_y);
  const int length = line_length(edit);
  for (int i = 0; i < length; ++i) put_character(context, char_at(edit, i));
}

// Clears the window, draws the whole line and puts the text cursor back
// on the line's cursor.
void redraw_line(LineEdit& edit) {
  clear_window(edit.window.context);
  draw_characters(edit);
  place_text_cursor(edit);
}

// Makes `text` the line, cut to the limit, redrawn with the cursor at its
// end.
void replace_line(LineEdit& edit, std::string_view text) {
  const std::size_t limit = static_cast<std::size_t>(edit.limit);
  const std::size_t kept = text.size() < limit ? text.size() : limit;
  std::copy_n(text.begin(), kept, edit.line.begin());
  edit.line[kept] = 0;
  edit.cursor = static_cast<int>(kept);
  redraw_line(edit);
}

// Empties the line and puts the cursor at its start.
void empty_line(LineEdit& edit) { replace_line(edit, {}); }

// Sets the live keys for the state at the cursor, as the strip should show
// them before the next key.
void set_guide_bits(const LineEdit& edit) {
  KeyMask granted = {0, 0};
  auto grant = [&granted](KeyMask keys) {
    switch_keys_on(keys);
    granted = mask_or(granted, keys);
  };
  if (SigningOn) {
    switch_keys_off(ExponentKeys);
  } else if (edit.raise != 0) {
    grant(keys::Down);
  } else {
    switch_keys_off(keys::Down);
  }
  const KeyMask back_keys = mask_or(mask_or(keys::Enter, keys::Erase), keys::Left);
  if (edit.cursor > 0) {
    grant(back_keys);
  } else {
    switch_keys_off(back_keys);
    if (InCalculator || line_length(edit) > 0) grant(keys::Enter);
  }
  const KeyMask forward_keys = mask_or(keys::Delete, keys::Right);
  const ScreenRect clip = get_clip(edit.window.context);
  if (character_under_cursor(edit) && cursor_x(edit) < clip.right - GlyphWidth) {
    grant(forward_keys);
  } else {
    switch_keys_off(forward_keys);
  }
  if (room_to_type(edit)) {
    switch_keys_on(edit.typing_bits);
  } else {
    // A caller's typing bits may name editing keys too (the user-list
    // editor passes Enter): those stay as the steps above left them, so
    // that a full line can still be finished.
    switch_keys_off({static_cast<std::uint16_t>(edit.typing_bits.high & ~granted.high),
                     static_cast<std::uint16_t>(edit.typing_bits.low & ~granted.low)});
  }
}

// A change of Num Lock makes the strip be drawn afresh.
void follow_num_lock() {
  const bool num_lock = (read_keyboard_flags() & NumLockFlag) != 0;
  if (num_lock == NumLockSeen) return;
  DrawnKeyGuideMask = {0, 0};
  NumLockSeen = num_lock;
}

// Whether `code` is a character of the line: the printable codes and the
// mathematical signs the key table delivers (0x10 .. 0x1F); 0x7F is
// Ctrl+Backspace.
bool is_line_character(std::uint8_t code) { return code >= 0x10 && code < 0x7F; }

// Adds the keys the reader refused to the line's counts: with the line
// full, the character keys are those it had no room for.
void count_refused_keys(LineEdit& edit, const RefusedKeys& refused) {
  if (room_to_type(edit)) {
    edit.meaningless_keys += refused.typing_keys + refused.other_keys;
  } else {
    edit.no_room_keys += refused.typing_keys;
    edit.meaningless_keys += refused.other_keys;
  }
}

// In batch mode nobody hears the beeps: every refused key of the finished
// line is reported before the line's result, so that a script never takes
// the answer to a shorter line for the answer to the line it typed.
void report_refused_keys(const LineEdit& edit) {
  if (callouts.batch_event == ignore_batch_event) return;
  char text[64];
  if (edit.no_room_keys > 0) {
    std::snprintf(text, sizeof text, "Line too long: %d key(s) not typed.", edit.no_room_keys);
    callouts.batch_event('!', text);
  }
  if (edit.meaningless_keys > 0) {
    std::snprintf(text, sizeof text, "Key not accepted here: %d key(s) not typed.", edit.meaningless_keys);
    callouts.batch_event('!', text);
  }
}

// Types `c` (already raised or not) at the cursor.
void type_character(LineEdit& edit, std::uint8_t c) {
  if (!room_to_type(edit)) {
    error_beep();
    ++edit.no_room_keys;
    return;
  }
  place_text_cursor(edit);
  put_character(edit.window.context, c);
  const int length = line_length(edit);
  if (edit.cursor == length) {
    edit.line[edit.cursor] = static_cast<char>(c);
    edit.line[edit.cursor + 1] = 0;
    ++edit.cursor;
    return;
  }
  if (edit.insert) {
    const std::size_t moved = static_cast<std::size_t>(length - edit.cursor + 1);  // with the terminator
    std::memmove(&edit.line[edit.cursor + 1], &edit.line[edit.cursor], moved);
    edit.line[edit.cursor] = static_cast<char>(c);
    ++edit.cursor;
    redraw_line(edit);
    return;
  }
  edit.line[edit.cursor] = static_cast<char>(c);
  ++edit.cursor;
}

// Removes the character at `index`; the rest moves left.
void delete_character(LineEdit& edit, int index) {
  const int length = line_length(edit);
  if (index < 0 || index >= length) return;
  std::memmove(&edit.line[index], &edit.line[index + 1], static_cast<std::size_t>(length - index));
}

// PgUp and PgDn: the previous or next general help page, round the eight.
void show_help_page(LineEdit& edit, int step) {
  HelpPageIndex += step;
  if (HelpPageIndex < 0) HelpPageIndex = HelpPageCount - 1;
  if (HelpPageIndex >= HelpPageCount) HelpPageIndex = 0;
  char member[8];
  std::snprintf(member, sizeof member, "help%d", HelpPageIndex);
  help_viewer_hooks.show_help(member);
  empty_line(edit);
}

// F7: the current expression in its one-line form, ready for editing.
void retrieve_expression(LineEdit& edit) {
  const LispValue current = value_cell(id::DISPLAY);
  // Before any expression there is nothing to retrieve.
  int length = 0;
  char text[LineTextLimit + 1] = {};
  if (current != NIL) length = expr_line_text(current, text);
  if (length == 0 || length > edit.limit) {
    empty_line(edit);
    callouts.report_error(length == 0 ? MsgCannotRetrieve : MsgDoesNotFit);
    return;
  }
  replace_line(edit, text);
}

// Does what `key` asks.
After handle_key(LineEdit& edit, std::uint8_t code) {
  for (const CommandKey& command : FinishingKeys) {
    if (code == command.key) {
      replace_line(edit, command.command);
      return After::Finished;
    }
  }
  for (const CommandKey& command : StartingKeys) {
    if (code == command.key) {
      replace_line(edit, command.command);
      return After::Editing;
    }
  }
  GraphicsContext& context = edit.window.context;
  switch (code) {
    case key::Enter:
      return After::Finished;
    case key::Backspace:
      if (edit.cursor == 0) return After::Editing;
      --edit.cursor;
      delete_character(edit, edit.cursor);
      redraw_line(edit);
      return After::Editing;
    case key::Down:
      edit.raise = 0;
      return After::Editing;
    case key::Left:
      if (edit.cursor > 0) --edit.cursor;
      place_text_cursor(edit);
      return After::Editing;
    case key::Right:
      if (!character_under_cursor(edit)) return After::Editing;
      put_character(context, char_at(edit, edit.cursor));
      ++edit.cursor;
      return After::Editing;
    case key::Ins:
      edit.insert = !edit.insert;
      return After::Editing;
    case key::Del:
      delete_character(edit, edit.cursor);
      redraw_line(edit);
      return After::Editing;
    case key::CtrlBackspace:
      empty_line(edit);
      return After::Editing;
    case key::CtrlLeft:
      replace_line(edit, std::string_view(RecallLine.data(), bounded_length(RecallLine.data(), RecallLine.size())));
      return After::Editing;
    case key::PgUp:
      show_help_page(edit, -1);
      return After::Editing;
    case key::PgDn:
      show_help_page(edit, +1);
      return After::Editing;
    case key::F1:
      if (line_length(edit) == 0) {
        replace_line(edit, "HELP");
        return After::Finished;
      }
      help_viewer_hooks.command_help(edit.line.data());
      empty_line(edit);
      return After::Editing;
    case key::F7:
      retrieve_expression(edit);
      return After::Editing;
    case key::CtrlTDelivered: {
      const char teacher_key[] = {static_cast<char>(key::CtrlTDelivered), 0};
      replace_line(edit, teacher_key);
      return After::Finished;
    }
    case key::Up:
      if (edit.raise == 0) {
        edit.raise = RaisedBit;
      } else {
        type_character(edit, static_cast<std::uint8_t>('^' | edit.raise));
      }
      return After::Editing;
    default:
      break;
  }
  // A code a hot key handed back that means nothing here (BACK, SKIP or
  // CALC while signing on) is refused, not typed.
  if (!is_line_character(code)) {
    error_beep();
    ++edit.meaningless_keys;
    return After::Editing;
  }
  type_character(edit, static_cast<std::uint8_t>(code | edit.raise));
  return After::Editing;
}

}  // namespace

HelpViewerHooks help_viewer_hooks{report_no_help, report_no_help};

void reset_help_viewer_hooks() { help_viewer_hooks = HelpViewerHooks{report_no_help, report_no_help}; }

void clear_recall_line() { RecallLine.fill(0); }

int edit_line_limit(const Window& window) {
  const ScreenRect clip = get_clip(window.context);
  const int limit = (clip.right - clip.left + 5) / GlyphWidth - 1;
  return limit > 0 ? limit : 0;
}

void edit_line(Window& window, KeyMask typing_bits, bool insert, std::span<char> line) {
  if (line.empty()) return;
  GraphicsContext& context = window.context;
  int limit = edit_line_limit(window);
  if (limit > static_cast<int>(line.size()) - 1) limit = static_cast<int>(line.size()) - 1;
  // An initial content without its terminator ends where the buffer ends.
  line[line.size() - 1] = 0;
  LineEdit edit{window, line, typing_bits, insert, 0, 0, limit, context.cursor_x, context.cursor_y, 0, 0};

  const KeyMask remembered = KeyGuideMask;
  switch_keys_off(keys::CtrlBreak);
  switch_keys_on(EveryLineKeys);
  if (InCalculator) switch_keys_on(CalculatorKeys);
  if (!SigningOn) switch_keys_on(keys::F7);

  LineEditorStart = {edit.start_x, edit.start_y, true};
  draw_characters(edit);
  place_text_cursor(edit);

  for (;;) {
    set_guide_bits(edit);
    follow_num_lock();
    RefusedKeys refused{edit.typing_bits};
    const std::uint8_t code = read_guided_key(window, true, edit.insert, edit.raise != 0, &refused);
    count_refused_keys(edit, refused);
    if (handle_key(edit, code) == After::Finished) break;
  }
  report_refused_keys(edit);

  edit.cursor = 0;
  redraw_line(edit);
  const std::size_t kept = bounded_length(line.data(), RecallLine.size() - 1);
  std::memcpy(RecallLine.data(), line.data(), kept);
  RecallLine[kept] = 0;
  KeyGuideMask = remembered;
  clear_key_guides();
}
