// TEMPORARY until the graph drawing routines exist: the graph drawing
// opcodes read their operands and draw nothing.
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/value_stack.h"

namespace {
// Each handler takes its operands from the lesson code in the order they are stored there, so that
// the interpreter's loop meets the next opcode, not a leftover operand, when the handler returns.
// The kinds and number of reads must therefore match the code.
void reals(int n) {
  for (int i = 0; i < n; ++i) read_real_operand();
}
}  // namespace

void op_graph_box(Window&) { reals(4); }
void op_graph_vline(Window&) { reals(1); }
void op_graph_guide(Window&) {
  read_byte_operand();
  reals(1);
  read_integer_operand();
}
void op_graph_axes(Window&) { read_byte_operand(); }
void op_graph_x_axis(Window&) { read_byte_operand(); }
void op_graph_y_axis(Window&) { read_byte_operand(); }
void op_graph_ellipse(Window&) { reals(4); }
void op_graph_circle(Window&) { reals(3); }
void op_graph_plot(Window&) {
  read_integer_operand();
  reals(2);
  read_integer_operand();
}
void op_graph_fill(Window&) { reals(2); }
void op_graph_segment(Window&) { reals(4); }
void op_graph_line(Window&) { reals(4); }
// LPOP takes off what the form operand leaves on the ValueStack, so the stack ends level.
void op_graph_label(Window&) {
  read_byte_operand();
  reals(2);
  read_form_operand();
  LPOP();
}
void op_graph_point(Window&) {
  reals(2);
  read_integer_operand();
}
void op_save_screen(Window&) {}
void op_restore_screen(Window&) {}
