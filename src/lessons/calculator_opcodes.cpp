// The opcodes that reach the calculator: running it from lesson code, the
// frames of its windows, and the defers lesson code defines and deletes.
#include "calc/calc_screen.h"
#include "calc/defers.h"
#include "calc/dispatch.h"
#include "lessons/code_stream.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/machine_flags.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

namespace {

// Reads one datum from the code with the LISP reader and pushes it; the
// code position goes on after the character the reader took as its
// lookahead.
void read_code_datum() { read_datum(code_stream_source); }

// Four integer operands as the frame of one of the calculator's windows.
void place_window(Window& window) {
  int p[4];
  for (int& value : p) value = read_integer_operand();
  place_calculator_window(window, p[0], p[1], p[2], p[3]);
}

}  // namespace

// (datum): an identifier other than QUIT names a defer the calculator
// steps through first; any other datum starts it plainly. Inside the
// calculator (a help page) the datum is read and nothing else happens: the
// calculator's entry would swap its modes a second time.
void op_calculator(Window&) {
  read_code_datum();
  if (!InCalculator) enter_calculator();
  LPOP();
}

void op_calc_e_window(Window&) { place_window(ExpressionWindow); }
void op_calc_t_window(Window&) { place_window(TextWindow); }
void op_calc_f_window(Window&) { place_window(GraphingWindow); }

// (name): the defers of that name go. Only a text or an identifier names
// one. Loading leaves DefersChanged alone, and so does lesson code: leaving
// the calculator does not offer to save a lesson's ready-made defers.
void op_delete_defer(Window&) {
  read_code_datum();
  const LispValue name = element(0);
  if (is_text(name) || (is_identifier(name) && name != NIL)) CLRDFR_AUX();
  LPOP();
}

// (name, lines): the defer, when the name is one a typed command could give
// and the lines a non-empty list of command lines; an identifier names it
// by its print name.
void op_define_defer(Window&) {
  read_code_datum();
  if (is_identifier(element(0)) && element(0) != NIL) slot_ref(StackTop) = make_text(identifier_name(element(0)));
  read_code_datum();
  DEF_DEFER();
  LPOP();
}
