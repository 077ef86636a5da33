// The command loop SM, the line executor DOSM, the error reports, the
// command line's reader and prompt, and the control commands IF and PAUSE.
#include "calc/dispatch.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "calc/calc_screen.h"
#include "calc/defers.h"
#include "calc/defers_flag.h"
#include "calc/lesson_variables.h"
#include "graph/axes.h"
#include "graph/graph_state.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "screen/characters.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

const CommandEntry* CommandInProgress = nullptr;

namespace {

// Messages of the command loop.
constexpr int MsgCannotUnderstand = 127;
constexpr int MsgConditionVariable = 170;
constexpr int MsgConditionNotSentence = 171;
constexpr int MsgTypeSave = 180;

// KeyGuideMask while a line is read: the editing and calculator keys, and
// MENU unless a course menu waits anyway.
constexpr std::uint16_t LoopKeysHigh = 0x4701;
constexpr std::uint16_t LoopKeysLow = 0xE100;
constexpr std::uint16_t MenuKeyLow = 0x0800;
// Ctrl-Break is live while a command runs.
constexpr std::uint16_t BreakKeyHigh = 0x8000;
// CALC is live while the line is typed.
constexpr std::uint16_t CalcKeyHigh = 0x0400;
// The keys of a pause: Esc and Ctrl-Break, and MENU.
constexpr std::uint16_t PauseKeysHigh = 0x8100;
constexpr std::uint16_t PauseKeysLow = 0x0800;

// The command line's strip in screen pixels, and where typing starts.
constexpr int CommandStripLeft = 1;
constexpr int CommandStripRight = 318;
constexpr int CommandStripTop = 22;
constexpr int CommandStripBottom = 13;
constexpr int CommandInputLeft = 9;
constexpr int PromptColourRecording = 1;
constexpr int PromptColourReading = 3;
constexpr int PromptColourHandedOn = 2;
constexpr int CommandTextColour = 3;

// Each character of the editor's line may become four in the command text.
constexpr int CommandTextSize = 4 * EditedLineSize + 2;

// A bracketed command of IF is at most as long as the line holding it.
constexpr int BracketedCommandSize = CommandTextSize;

// The default frame of the E window, which the backdrop then covers.
constexpr int DefaultExpressionLeft = 0;
constexpr int DefaultExpressionTop = 199;
constexpr int DefaultExpressionRight = 319;
constexpr int DefaultExpressionBottom = 24;

// The backdrop behind a default-sized E window: unframed, over exactly its
// area, so that nothing of the lesson shows at its edges.
Window CalculatorBackdrop{};

// KeyGuideMask's high and low halves.
std::uint16_t mask_high() { return static_cast<std::uint16_t>(callouts.key_guide_mask() >> 16); }
std::uint16_t mask_low() { return static_cast<std::uint16_t>(callouts.key_guide_mask() & 0xFFFF); }
// Puts back a mask kept as one word.
void restore_mask(std::uint32_t mask) {
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(mask >> 16), static_cast<std::uint16_t>(mask & 0xFFFF));
}

// The mask of the loop's line reading.
void set_loop_mask() {
  const std::uint16_t low = callouts.menu_active() ? LoopKeysLow : static_cast<std::uint16_t>(LoopKeysLow | MenuKeyLow);
  callouts.set_key_guide_mask(LoopKeysHigh, low);
}

// Waits for Enter with only Esc, Ctrl-Break and MENU live; the mask comes
// back afterwards.
void pause_for_enter() {
  const std::uint32_t remembered = callouts.key_guide_mask();
  callouts.set_key_guide_mask(PauseKeysHigh, PauseKeysLow);
  callouts.wait_for_enter();
  restore_mask(remembered);
}

// The break check of a line: only a pending Ctrl-Break is polled.
void poll_break_if_requested() {
  if (BreakFlag) callouts.poll_break();
}

[[noreturn]] void cannot_understand() { abandon_command(MsgCannotUnderstand); }

// Reads one expression from the lexer's position in parameter mode and
// pushes it; it must end at a blank, a comma or the end of the line.
void read_parameter() {
  next_token();
  parse_full_expression();
  check_expression_end();
}

// Runs CATCH with `tag` around the form on top of the ValueStack; the
// form is replaced by its value or by what was thrown to the tag.
void catch_form(LispValue tag) {
  LPUSH(tag);
  SWAP();
  CATCH();
}

// (line) -> the line's result, inside a catch for SMERROR.
void run_line_caught() {
  LPUSH(id::DOSM);
  SWAP();
  LIST2();
  catch_form(id::SMERROR);
}

// The rest of the line from the lexer's position, bounded by `out`.
void copy_rest_of_line(std::span<char> out) {
  std::size_t length = 0;
  while (length + 1 < out.size() && lexer_char(static_cast<int>(length)) != 0) {
    out[length] = static_cast<char>(lexer_char(static_cast<int>(length)));
    ++length;
  }
  out[length] = '\0';
}

// Calls the native of `entry` with its arguments already pushed, Ctrl-Break
// live while it runs.
void call_command(const CommandEntry& entry) {
  const std::uint32_t remembered = callouts.key_guide_mask();
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(mask_high() | BreakKeyHigh), mask_low());
  NativeFunction native = function_cell(entry.function);
  if (native == nullptr) native = command_not_available;
  const CommandEntry* outer = CommandInProgress;
  CommandInProgress = &entry;
  native();
  CommandInProgress = outer;
  restore_mask(remembered);
}

// The expression case of a line: read it in expression mode, put a stored
// variable's value in its place and make it current.
void display_line_expression() {
  ParamMode = false;
  next_token();
  parse_full_expression();
  check_expression_end();
  stored_value_of();
  DISPLAY();
}

// Pushes the arguments that `entry` asks for and answers whether their
// number was right; on a wrong number the message is shown.
bool push_command_arguments(const CommandEntry& entry) {
  if (entry.param_count == RestOfLine) {
    char rest[CommandTextSize];
    copy_rest_of_line(rest);
    LPUSH(make_text(rest));
    lexer_start(StackTop, 0);
    return true;
  }
  int count = 0;
  if (entry.param_count > 0) {
    LPUSH(value_cell(id::DISPLAY));
    count = 1;
  }
  while (read_next_parameter()) ++count;
  if (count == entry.param_count) return true;
  char message[64];
  parameter_message(entry, message);
  report_error_text(message);
  return false;
}

// Whether x holds a variable: a one-letter identifier other than the
// constants e, i and pi.
bool holds_variable(LispValue x) {
  while (is_pair(x)) {
    if (holds_variable(car_of(x))) return true;
    x = cdr_of(x);
  }
  if (!is_identifier(x) || x == NIL) return false;
  const char* name = identifier_name(x);
  const unsigned char letter = static_cast<unsigned char>(name[0]);
  const bool one_letter = name[1] == '\0' && ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
  return one_letter && !is_constant_identifier(x);
}

// The predicate that decides a relation.
LispValue relation_predicate(LispValue relation) {
  switch (relation) {
    case id::EQC: return id::EQP;
    case id::LEC: return id::LEP;
    case id::GTC: return id::GTP;
    case id::GEC: return id::GEP;
    case id::LTC: return id::LTP;
    case id::NEC: return id::NEP;
    default: return NIL;
  }
}

// Whether the next characters are `word` in any case; they are consumed.
bool expect_word(const char* word) {
  for (int i = 0; word[i] != '\0'; ++i) {
    unsigned char c = lexer_char(i);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(word[i])) return false;
  }
  Lexer.position += static_cast<int>(std::strlen(word));
  return true;
}

// Reads [command] at the lexer's position, nested brackets counted, and
// pushes its inside as a text.
void read_bracketed_command() {
  lexer_skip_blanks();
  if (lexer_char() != '[') cannot_understand();
  ++Lexer.position;
  char command[BracketedCommandSize];
  int length = 0;
  int depth = 1;
  for (;;) {
    const unsigned char c = lexer_char();
    if (c == 0) cannot_understand();
    ++Lexer.position;
    if (c == '[') ++depth;
    if (c == ']' && --depth == 0) break;
    if (length + 1 < BracketedCommandSize) command[length++] = static_cast<char>(c);
  }
  command[length] = '\0';
  LPUSH(make_text(command));
}

// Clears the command strip, or draws in it, with the clip widened to the
// whole strip for the moment.
void draw_prompt(int colour, bool clear_strip) {
  GraphicsContext& context = CommandLineWindow.context;
  set_clip(context, CommandStripLeft, CommandStripTop, CommandStripRight, CommandStripBottom);
  if (clear_strip) clear_window(context);
  move_cursor(context, CommandStripLeft, CommandStripTop);
  set_foreground(context, colour);
  put_character(context, '>');
  set_clip(context, CommandInputLeft, CommandStripTop, CommandStripRight, CommandStripBottom);
  move_cursor(context, CommandInputLeft, CommandStripTop);
  set_foreground(context, CommandTextColour);
}

// The six modes that the calculator keeps apart from the lessons', each
// with its calculator copy.
struct SwappedMode {
  LispValue mode;
  LispValue calculator_copy;
};
constexpr SwappedMode SwappedModes[] = {
    {id::REDUCE, id::CALC_REDUCE}, {id::ERROR, id::CALC_ERROR},     {id::EXPAND, id::CALC_EXPAND},
    {id::NEGEXP, id::CALC_NEGEXP}, {id::DEGREES, id::CALC_DEGREES}, {id::SHOW, id::CALC_SHOW},
};
constexpr int SwappedModeCount = static_cast<int>(std::size(SwappedModes));

// Whether the E window has the frame it starts with.
bool expression_window_has_default_frame() {
  return FullWindow.frame_left == DefaultExpressionLeft && FullWindow.frame_top == DefaultExpressionTop &&
         FullWindow.frame_right == DefaultExpressionRight && FullWindow.frame_bottom == DefaultExpressionBottom;
}

// Opens the backdrop over the E window's default area and clears it.
void open_backdrop() {
  CalculatorBackdrop = Window{};
  CalculatorBackdrop.context = full_screen_context();
  set_window_rectangle(CalculatorBackdrop, DefaultExpressionLeft, DefaultExpressionTop, DefaultExpressionRight,
                       DefaultExpressionBottom);
  open_window(CalculatorBackdrop);
  clear_window(CalculatorBackdrop.context);
}

// Raises the F window and draws the axis labels that are switched on.
void raise_graph_window() {
  raise_window(GraphWindow);
  if (CalculatorGraphState.hlabel_on) draw_axis_labels(GraphWindow, HorizontalLabel);
  if (CalculatorGraphState.vlabel_on) draw_axis_labels(GraphWindow, VerticalLabel);
}

// The calculator's screen, composed off-screen and shown at once.
void show_calculator_screen() {
  begin_off_screen_composition();
  close_all_windows();
  if (expression_window_has_default_frame()) open_backdrop();
  if (!EClosed) raise_window(FullWindow);
  if (!FClosed) raise_graph_window();
  callouts.clear_key_guides();
  show_off_screen_composition();
}

// The lesson's screen back, composed off-screen and shown at once.
void restore_lesson_screen() {
  begin_off_screen_composition();
  close_window(CommandLineWindow);
  close_window(MessageBox);
  close_window(MiddleWindow);
  value_cell(id::LAST_TEXT) = NIL;
  if (!FClosed) raise_graph_window();
  close_all_windows();
  close_window(CalculatorBackdrop);
  show_off_screen_composition();
}

}  // namespace

// ---- errors --------------------------------------------------------------------------

// Shows message `number` while the ERROR mode is on.
void report_error(int number) {
  forget_held_notice();
  if (value_cell(id::ERROR) != NIL) callouts.show_message(number);
}

// Shows a ready-made text while the ERROR mode is on.
void report_error_text(const char* text) {
  forget_held_notice();
  if (value_cell(id::ERROR) != NIL) callouts.show_message_text(text);
}

// The abort of a command that cannot go on.
void abandon_command(int number) {
  report_error(number);
  lisp_throw(id::SMERROR, NIL);
}

// (n) -> NIL: the LISP face of report_error.
void SMERROR() {
  int base = native_enter(1);
  const LispValue number = slot_value(base);
  if (is_small_int(number)) report_error(small_int_value(number));
  native_return(base, NIL);
}

// ---- pieces --------------------------------------------------------------------------

// An exponent opens at the first raised character and closes at the first
// plain one or at a raised blank.
void raised_line_to_text(const char* line, std::span<char> out) {
  if (out.empty()) return;
  std::size_t length = 0;
  auto emit = [&](char c) {
    if (length + 1 < out.size()) out[length++] = c;
  };
  constexpr unsigned char RaisedBlank = 0xA0;
  bool exponent_open = false;
  for (const char* p = line; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool raised = (c & 0x80) != 0;
    if (!exponent_open && raised && c != RaisedBlank) {
      emit('^');
      emit('(');
      exponent_open = true;
    } else if (exponent_open && (!raised || c == RaisedBlank)) {
      emit(')');
      exponent_open = false;
    }
    emit(static_cast<char>(c & 0x7F));
  }
  if (exponent_open) emit(')');
  out[length] = '\0';
}

// Blanks before a parameter are skipped; a parameter ends at a blank, a
// comma or the end of the line.
bool read_next_parameter() {
  lexer_skip_blanks();
  if (lexer_char() == 0) return false;
  read_parameter();
  return true;
}

// The name without its mark and the number of parameters to type.
void parameter_message(const CommandEntry& entry, std::span<char> out) {
  char name[CommandNameField];
  const int typed = entry.param_count == 0 ? 0 : entry.param_count - 1;
  std::snprintf(out.data(), out.size(), "%s needs %d parameter(s).", command_full_name(entry, name), typed);
}

// Leaving is allowed unless the student wants to save changed defers first.
bool quit_check_allows_leaving() {
  if (!defers_check_says_stay()) return true;
  report_error(MsgTypeSave);
  const std::uint32_t remembered = callouts.key_guide_mask();
  callouts.set_key_guide_mask(0, 0);
  callouts.wait_for_key();
  restore_mask(remembered);
  return false;
}

// ---- the loop ------------------------------------------------------------------------

// (line) -> result: the line's command with its arguments, or its
// expression made current.
void DOSM() {
  const int base = native_enter(1);
  ParamMode = true;
  forget_held_notice();

  if (DeferRunning && MessageBox.open) {
    pause_for_enter();
    close_window(MessageBox);
  }
  if (!DeferRunning && PopupWindow.open) close_window(PopupWindow);
  poll_break_if_requested();

  if (!is_text(slot_value(base))) {
    native_return(base, NIL);
    return;
  }
  lexer_start(base, 0);
  lexer_skip_blanks();
  if (lexer_char() == 0) {
    callouts.clear_key_guides();
    native_return(base, NIL);
    return;
  }

  const CommandEntry* entry = find_command();
  lexer_skip_blanks();
  if (entry == nullptr) {
    display_line_expression();
  } else {
    if (!push_command_arguments(*entry)) lisp_throw(id::SMERROR, NIL);
    call_command(*entry);
    if (entry->shows_result == 1) DISPLAY();
  }

  // A command leaves exactly one result above the line.
  if (StackTop != base + 1) std::fputs("****** Bad lsp in DOSM ******\r\n", stderr);
  const LispValue result = StackTop > base ? element(0) : NIL;
  if (StackTop < base) PUSHNIL(base - StackTop);
  native_return(base, result);
}

// (start) -> NIL: reads and runs lines until QUITTING is set and the quit
// check lets the student go.
void SM() {
  const int base = native_enter(1);
  const LispValue start = slot_value(base);
  if (start != id::QUIT && start != NIL && is_identifier(start)) {
    char line[CommandTextSize];
    std::snprintf(line, sizeof line, "STEP %s", identifier_name(start));
    LPUSH(make_text(line));
    run_line_caught();
    LPOP();
  }
  for (;;) {
    value_cell(id::QUITTING) = NIL;
    while (value_cell(id::QUITTING) == NIL) {
      value_cell(id::STEPPING) = NIL;
      // A defer line that aborted left through DODEFER without its end.
      DeferRunning = false;
      BreakFlag = false;
      CommandInProgress = nullptr;
      set_loop_mask();
      SETPROMPT();
      LPOP();

      LPUSH(id::SMREAD);
      LIST1();
      catch_form(id::SMERROR);

      if (MessageBox.open) close_window(MessageBox);
      if (PopupWindow.open) close_window(PopupWindow);

      if (element(0) != NIL) {
        if (value_cell(id::DEFER_NAME) != NIL) {
          DUP();
          LPUSH(value_cell(id::DEFER_SEQ));
          CONS();
          value_cell(id::DEFER_SEQ) = LPOP();
        }
        BreakFlag = false;
        run_line_caught();
      }
      LPOP();
    }
    if (quit_check_allows_leaving()) break;
  }
  native_return(base, NIL);
}

// () -> text: one line from the line editor in the command window.
void SMREAD() {
  const int base = native_enter(0);
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(mask_high() | CalcKeyHigh), mask_low());
  char line[EditedLineSize] = {};
  raise_window(CommandLineWindow);
  callouts.edit_line(&CommandLineWindow, line, EditedLineSize);
  line[EditedLineSize - 1] = '\0';
  draw_prompt(PromptColourHandedOn, false);
  char text[CommandTextSize];
  raised_line_to_text(line, text);
  native_return(base, make_text(text));
}

// () -> NIL: the prompt, in colour 1 while a defer is recorded.
void SETPROMPT() {
  const int base = native_enter(0);
  const bool recording = value_cell(id::DEFER_NAME) != NIL;
  draw_prompt(recording ? PromptColourRecording : PromptColourReading, true);
  native_return(base, NIL);
}

// The drawing, the history and the refusal of undefined expressions are
// the calculator screen's.
void DISPLAY() { make_current_expression(); }

// ---- control commands ------------------------------------------------------------------

// (text) -> result: runs the THEN or the ELSE command as the condition
// decides.
void IF() {
  // Slots: the text, the condition, the THEN and the ELSE command.
  const int base = native_enter(1, 3);
  const int condition = base + 1, then_command = base + 2, else_command = base + 3;
  lexer_start(base, 0);
  ParamMode = true;
  lexer_skip_blanks();
  if (lexer_char() != '[') cannot_understand();
  ++Lexer.position;
  next_token();
  parse_full_expression();
  if (current_token != ']') cannot_understand();
  frame_slot(base, 1) = LPOP();

  lexer_skip_blanks();
  const unsigned char then_letter = lexer_char();
  if (then_letter == 't' || then_letter == 'T') {
    ++Lexer.position;
    if (!expect_word("hen")) cannot_understand();
  }
  read_bracketed_command();
  slot_ref(then_command) = LPOP();

  lexer_skip_blanks();
  const unsigned char else_letter = lexer_char();
  if (else_letter == 'e' || else_letter == 'E') {
    ++Lexer.position;
    if (!expect_word("lse")) cannot_understand();
    read_bracketed_command();
    slot_ref(else_command) = LPOP();
  } else if (else_letter == '[') {
    read_bracketed_command();
    slot_ref(else_command) = LPOP();
  }

  LPUSH(slot_value(condition));
  REPLACE();
  slot_ref(condition) = LPOP();
  if (!has_head(slot_value(condition), id::SENTENCE)) {
    report_error(MsgConditionNotSentence);
    native_return(base, NIL);
    return;
  }
  if (holds_variable(slot_value(condition))) {
    report_error(MsgConditionVariable);
    native_return(base, NIL);
    return;
  }

  LPUSH(slot_value(condition));
  SIMP();
  const LispValue simplified = element(0);
  if (has_head(simplified, id::SENTENCE)) {
    // (SENTENCE rel lhs rhs) becomes (predicate lhs rhs), evaluated.
    const LispValue relation = car_or_self(cdr_or_nil(simplified));
    const LispValue sides = cdr_or_nil(cdr_or_nil(simplified));
    LPUSH(relation_predicate(relation));
    LPUSH(sides);
    CONS();
    NIP(1);
    EVAL();
  }
  const LispValue chosen = slot_value(LPOP() != NIL ? then_command : else_command);
  if (chosen == NIL) {
    native_return(base, NIL);
    return;
  }
  LPUSH(chosen);
  DOSM();
  native_return(base, element(0));
}

// (current) -> NIL: waits for Enter.
void PAUSE() {
  const int base = native_enter(1);
  pause_for_enter();
  native_return(base, NIL);
}

// The stand-in of a command whose work is not there yet.
void command_not_available() {
  char message[64];
  if (InCalculator && CommandInProgress != nullptr) {
    char name[CommandNameField];
    std::snprintf(message, sizeof message, "%s is not available yet.", command_full_name(*CommandInProgress, name));
  } else {
    std::snprintf(message, sizeof message, "This command is not available yet.");
  }
  report_error_text(message);
  if (InCalculator) lisp_throw(id::SMERROR, NIL);
  // Lesson code has no SMERROR catch: the page is left as after any
  // failure that cannot complete.
  system_restart();
}

// ---- entry -----------------------------------------------------------------------------

// (start) -> NIL: the calculator's entry, its run and its exit.
void enter_calculator() {
  // Slots: the start identifier, then the lesson's six modes.
  const int base = native_enter(1, SwappedModeCount);
  if (MessageBox.open) close_window(MessageBox);
  if (PopupWindow.open) close_window(PopupWindow);
  const std::uint32_t lesson_mask = callouts.key_guide_mask();
  set_loop_mask();

  for (int i = 0; i < SwappedModeCount; ++i) {
    frame_slot(base, 1 + i) = value_cell(SwappedModes[i].mode);
    value_cell(SwappedModes[i].mode) = value_cell(SwappedModes[i].calculator_copy);
  }
  value_cell(id::NEXT2RUN) = NIL;
  select_calculator_graph_state();
  show_calculator_screen();

  InCalculator = true;
  LPUSH(id::SM);
  LPUSH(id::QUOTE);
  LPUSH(slot_value(base));
  LIST2();
  LIST2();
  catch_form(id::QUIT);
  InCalculator = false;
  CommandInProgress = nullptr;
  const bool to_menu = LPOP() == id::DO_MENU;

  // Normally the defers check has ended the recording already; a leave
  // that passed it keeps every recorded line too.
  end_defer_recording(false);
  for (int i = 0; i < SwappedModeCount; ++i) {
    value_cell(SwappedModes[i].calculator_copy) = value_cell(SwappedModes[i].mode);
    value_cell(SwappedModes[i].mode) = frame_slot(base, 1 + i);
  }
  assign_lesson_variable_value(id::SAM_VAR, value_cell(id::DISPLAY));
  restore_lesson_screen();
  select_lesson_graph_state();
  restore_mask(lesson_mask);
  callouts.clear_key_guides();

  if (to_menu) callouts.menu_restart(1);
  native_return(base, NIL);
}
