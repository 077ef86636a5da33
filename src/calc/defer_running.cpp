// Running defers: RUN, STEP, REPEAT, NEXT (the native HALT), GO, and
// DODEFER, which runs one line of a defer.
//
// A run holds the list of lines it started with in a ValueStack slot of its
// own frame, so that a line may delete, edit, reload or redefine the defer
// that is running (and collections run meanwhile) without disturbing it;
// the name and count are read from the command's text before the first
// line runs, since every line points the reader at itself.
#include <cstdint>

#include "calc/command_table.h"
#include "calc/defers.h"
#include "calc/dispatch.h"
#include "calc/calc_screen.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "screen/keyboard.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

namespace {

constexpr int MsgPositiveInteger = 117;
constexpr int MsgCannotUnderstand = 127;
constexpr int MsgDeferNotFound = 132;

// Ctrl-Break is live while a stepping pause waits.
constexpr std::uint16_t BreakKeyHigh = 0x8000;

// Runs every line of the list in slot `lines` with DODEFER. The slot walks
// the list and so holds what is still to run.
void run_lines(int lines) {
  while (is_pair(slot_value(lines))) {
    LPUSH(car_of(slot_value(lines)));
    slot_ref(lines) = cdr_of(slot_value(lines));
    DODEFER();
    LPOP();
  }
}

// Looks up the defer named in slot `name` into slot `lines`; false when the
// name is none or no such defer exists.
bool look_up(int name, int lines) {
  slot_ref(lines) = is_text(slot_value(name)) ? find_defer(slot_value(name)) : NIL;
  return slot_value(lines) != NIL;
}

// RUN's work on the name in slot `name`, with slot `lines` to run from.
void run_named(int name, int lines) {
  if (!look_up(name, lines)) {
    report_error(MsgDeferNotFound);
    return;
  }
  run_lines(lines);
}

// The count of REPEAT: one parameter read from `position` of the text in
// slot `text`, stored values put in. 0 when it is missing or no positive
// integer. A count too large to be counted out is as good as endless: only
// Ctrl-Break ends such a run.
std::uint64_t repeat_count(int text, int position) {
  lexer_start(text, position);
  ParamMode = true;
  lexer_skip_blanks();
  if (lexer_char() == 0) return 0;
  next_token();
  parse_full_expression();
  check_expression_end();
  REPLACE();
  const LispValue n = LPOP();
  if (is_small_int(n)) return small_int_value(n) > 0 ? static_cast<std::uint64_t>(small_int_value(n)) : 0;
  if (!is_big_int(n) || big_descriptor(n).sign != 0) return 0;
  const int length = big_descriptor(n).length;
  if (length > 7) return UINT64_MAX;
  std::uint64_t value = 0;
  for (int i = length - 1; i >= 0; --i) value = value * 256 + big_digits(n)[i];
  return value;
}

// Whether the next characters of the lexer's text are `word` in any case,
// ended by a blank or the end of the text; they are consumed.
bool next_word_is(const char* word) {
  int i = 0;
  for (; word[i] != '\0'; ++i) {
    unsigned char c = lexer_char(i);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c != static_cast<unsigned char>(word[i])) return false;
  }
  if (lexer_char(i) != ' ' && lexer_char(i) != 0) return false;
  Lexer.position += i;
  return true;
}

// The command a line begins with, found without running anything; null for
// an expression.
const CommandEntry* command_of_line(int line) {
  lexer_start(line, 0);
  lexer_skip_blanks();
  return find_command();
}

// Whether a stepped line goes without the pause before it: the commands
// that show or wait themselves.
bool steps_without_pause(const CommandEntry* entry) {
  if (entry == nullptr) return false;
  return entry->function == id::SHOW || entry->function == id::TEXT || entry->function == id::HALT ||
         entry->function == id::PAUSE;
}

// The stepping pause: Enter (or Ctrl-Break) goes on, and the pop-up window
// a stepped line opened goes.
void step_pause() {
  const std::uint32_t remembered = callouts.key_guide_mask();
  callouts.set_key_guide_mask(static_cast<std::uint16_t>((remembered >> 16) | BreakKeyHigh),
                              static_cast<std::uint16_t>(remembered & 0xFFFF));
  callouts.wait_for_enter();
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(remembered >> 16),
                              static_cast<std::uint16_t>(remembered & 0xFFFF));
  if (PopupWindow.open) close_window(PopupWindow);
}

// The line about to run, shown after the prompt.
void show_line(int line) {
  raise_window(CommandLineWindow);
  SETPROMPT();
  LPOP();
  write_string(CommandLineWindow.context, is_text(slot_value(line)) ? text_chars(slot_value(line)) : "");
}

}  // namespace

// (line) -> NIL
void DODEFER() {
  const int base = native_enter(1);
  if (BreakFlag) callouts.poll_break();
  DeferRunning = true;
  SETPROMPT();
  LPOP();
  const bool stepping = value_cell(id::STEPPING) != NIL && value_cell(id::SHOW) != NIL;
  const CommandEntry* entry = stepping ? command_of_line(base) : nullptr;
  if (stepping && !steps_without_pause(entry)) {
    show_line(base);
    step_pause();
  }
  LPUSH(slot_value(base));
  DOSM();
  LPOP();
  if (stepping && entry != nullptr && entry->function == id::TEXT) step_pause();
  DeferRunning = false;
  native_return(base, NIL);
}

// (text) -> NIL
void RUN() {
  const int base = native_enter(1, 2);
  int position = 0;
  frame_slot(base, 1) = read_defer_name(base, position, true);
  run_named(base + 1, base + 2);
  native_return(base, NIL);
}

// (text) -> NIL
void STEP() {
  const int base = native_enter(1);
  value_cell(id::STEPPING) = id::T;
  LPUSH(slot_value(base));
  RUN();
  LPOP();
  value_cell(id::STEPPING) = NIL;
  native_return(base, NIL);
}

// (text) -> NIL: the count is checked before the defer is looked up; each
// round looks it up again, and a round that finds nothing aborts.
void REPEAT() {
  const int base = native_enter(1, 2);
  const int name = base + 1, lines = base + 2;
  int position = 0;
  frame_slot(base, 1) = read_defer_name(base, position, true);
  std::uint64_t count = repeat_count(base, position);
  if (count == 0) {
    report_error(MsgPositiveInteger);
    native_return(base, NIL);
    return;
  }
  for (; count > 0; --count) {
    if (!look_up(name, lines)) abandon_command(MsgDeferNotFound);
    run_lines(lines);
  }
  native_return(base, NIL);
}

// (text) -> NIL: NEXT STEP name or NEXT RUN name. The name is kept for GO
// even when no such defer exists.
void HALT() {
  const int base = native_enter(1);
  lexer_start(base, 0);
  lexer_skip_blanks();
  LispValue mode;
  if (next_word_is("STEP")) {
    mode = id::YES;
  } else if (next_word_is("RUN")) {
    mode = NIL;
  } else {
    abandon_command(MsgCannotUnderstand);
  }
  value_cell(id::TOSTEP) = mode;
  int position = Lexer.position;
  value_cell(id::NEXT2RUN) = read_defer_name(base, position, true);
  const LispValue name = value_cell(id::NEXT2RUN);
  if (!is_text(name) || find_defer(name) == NIL) report_error(MsgDeferNotFound);
  native_return(base, NIL);
}

// () -> NIL
void GO() {
  const int base = native_enter(0, 2);
  value_cell(id::STEPPING) = value_cell(id::TOSTEP);
  frame_slot(base, 0) = value_cell(id::NEXT2RUN);
  run_named(base, base + 1);
  value_cell(id::STEPPING) = NIL;
  native_return(base, NIL);
}
