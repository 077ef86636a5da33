// The calculator's modes: the ON/OFF commands, DEGREES and RADIANS, the
// constant of integration, and the STATUS display.
#include <cctype>
#include <cstdio>

#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "graph/graph_state.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/display.h"
#include "math/forms.h"
#include "screen/text_writer.h"

namespace {

constexpr int UnreadableError = 127;  // "Cannot understand expression."

// The STATUS window and its lines.
constexpr int StatusLeft = 0, StatusTop = 199, StatusRight = 224, StatusBottom = 68;
constexpr int StatusTextX = 4;
constexpr int StatusFirstLineY = 196;
constexpr int StatusLineGap = 14;
// A value whose layout is one text row is drawn; a taller one is named.
constexpr int OneRowHeight = 10;

// Whether c is the letter `lower` in either case.
bool letter_is(char c, char lower) { return std::tolower(static_cast<unsigned char>(c)) == lower; }

// ON gives YES and OFF gives NIL; blanks before are skipped and anything
// after is ignored. Anything else abandons the command with error 127.
LispValue read_on_off(LispValue text) {
  const char* chars = is_text(text) ? text_chars(text) : "";
  while (*chars == ' ') ++chars;
  if (letter_is(chars[0], 'o')) {
    if (letter_is(chars[1], 'n')) return id::YES;
    if (letter_is(chars[1], 'f') && letter_is(chars[2], 'f')) return NIL;
  }
  calc_screen::abort_command(UnreadableError);
}

// (text) -> the new value of `mode`.
void set_mode_from_text(LispValue mode) {
  const int base = native_enter(1);
  const LispValue value = read_on_off(slot_value(base));
  value_cell(mode) = value;
  native_return(base, value);
}

// One STATUS line: the label, then the value as ON, OFF, a one-row
// expression or the word "expression".
void write_status_line(int line, const char* label, LispValue value) {
  GraphicsContext& context = PopupWindow.context;
  move_cursor(context, StatusTextX, StatusFirstLineY - line * StatusLineGap);
  write_string(context, label);
  if (value == id::YES) {
    write_string(context, "ON");
    return;
  }
  if (value == NIL) {
    write_string(context, "OFF");
    return;
  }
  LPUSH(value);
  if (expr_height(element(0)) == OneRowHeight) {
    draw_expr(context, element(0));
  } else {
    write_string(context, "expression");
  }
  LPOP();
}

}  // namespace

// The six ON/OFF modes.
void COMPLEX() { set_mode_from_text(id::COMPLEX); }
void ERROR() { set_mode_from_text(id::ERROR); }
void EXPAND() { set_mode_from_text(id::EXPAND); }
void NEGEXP() { set_mode_from_text(id::NEGEXP); }
void REDUCE() { set_mode_from_text(id::REDUCE); }
void SHOW() { set_mode_from_text(id::SHOW); }

// Angles in degrees for numeric evaluation.
void DEGREES() {
  const int base = native_enter(0);
  value_cell(id::DEGREES) = id::YES;
  native_return(base, id::YES);
}

// Angles in radians.
void RADIANS() {
  const int base = native_enter(0);
  value_cell(id::DEGREES) = NIL;
  native_return(base, NIL);
}

// The constant is kept simplified.
void ICONSTANT() {
  const int base = native_enter(2);
  LPUSH(slot_value(base + 1));
  SIMP();
  value_cell(id::INTCONST) = element(0);
  native_return(base, LPOP());
}

// The pop-up stays open until the next command closes it.
void STATUS() {
  const int base = native_enter(1);
  close_window(PopupWindow);
  set_window_rectangle(PopupWindow, StatusLeft, StatusTop, StatusRight, StatusBottom);
  open_window(PopupWindow);

  static constexpr const char* ColourNames[4] = {" back", " cyan", " magenta", " white"};
  const int colour = graph_drawing_colour() & 3;
  char colour_line[48];
  std::snprintf(colour_line, sizeof colour_line, "COLOR            %d%s", colour, ColourNames[colour]);
  GraphicsContext& context = PopupWindow.context;
  move_cursor(context, StatusTextX, StatusFirstLineY);
  write_string(context, colour_line);

  write_status_line(1, "COMPLEX        ", value_cell(id::COMPLEX));
  write_status_line(2, "CONSTANT       ", value_cell(id::INTCONST));
  write_status_line(3, "ERROR          ", value_cell(id::ERROR));
  write_status_line(4, "EXPAND         ", value_cell(id::EXPAND));
  write_status_line(5, "NEGEXP         ", value_cell(id::NEGEXP));
  move_cursor(context, StatusTextX, StatusFirstLineY - 6 * StatusLineGap);
  write_string(context, value_cell(id::DEGREES) != NIL ? "RADIANS/DEGREES  DEG" : "RADIANS/DEGREES  RAD");
  write_status_line(7, "SHOW           ", value_cell(id::SHOW));
  write_status_line(8, "SIMPREDUCE     ", value_cell(id::REDUCE));
  native_return(base, NIL);
}
