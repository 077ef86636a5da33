// CIRCLE, ELLIPSE and HYPER: the equation of the figure becomes the current
// expression. The parameters are simplified; the equation itself is built
// with the calculator's builders and left unsimplified, so that the shifts
// keep their squared form, (x - 1)^2 rather than x^2 - 2x + 1.
#include "calc/algebra_support.h"
#include "graph/graph_command_support.h"
#include "graph/graph_commands.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"

using namespace graph_command;
using algebra::return_error;

namespace {

// Pushes the variable shifted by the centre coordinate in `slot`: the
// variable itself for 0, else variable - h (which the builder writes as a
// sum for a negative h).
void push_shifted(LispValue variable, int slot) {
  LPUSH(variable);
  if (slot_value(slot) == small_int(0)) return;
  LPUSH(slot_value(slot));
  SUB();
}

// Pushes the square of the shifted variable, not simplified.
void push_shifted_square(LispValue variable, int slot) {
  push_shifted(variable, slot);
  LPUSH(small_int(2));
  EXPT();
}

// Replaces the parameter in `slot` by its simplified square.
void square_parameter(int slot) {
  LPUSH(slot_value(slot));
  LPUSH(small_int(2));
  EXPT();
  SIMP();
  slot_ref(slot) = LPOP();
}

// Pushes the squared shift of `variable` divided by the square in
// `square_slot`; a square of 1 leaves the division out.
void push_scaled_square(LispValue variable, int centre_slot, int square_slot) {
  push_shifted_square(variable, centre_slot);
  if (slot_value(square_slot) == small_int(1)) return;
  LPUSH(slot_value(square_slot));
  DIV();
}

// ELLIPSE and HYPER: (x h k a b) with the two squared terms combined by
// `combine`. A semi-axis of 0 is refused.
void axis_conic(void (*combine)()) {
  const int base = native_enter(5);
  for (int i = 1; i <= 4; ++i) simplify_parameter(base + i);
  square_parameter(base + 3);
  square_parameter(base + 4);
  if (slot_value(base + 3) == small_int(0) || slot_value(base + 4) == small_int(0)) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  LPUSH(id::EQC);
  push_scaled_square(id::ch('x'), base + 1, base + 3);
  push_scaled_square(id::ch('y'), base + 2, base + 4);
  combine();
  LPUSH(small_int(1));
  SENTENCE();
  native_return(base, LPOP());
}

}  // namespace

// (x h k r) -> (x - h)^2 + (y - k)^2 = r^2
void CIRCLE() {
  const int base = native_enter(4);
  for (int i = 1; i <= 3; ++i) simplify_parameter(base + i);
  square_parameter(base + 3);
  LPUSH(id::EQC);
  push_shifted_square(id::ch('x'), base + 1);
  push_shifted_square(id::ch('y'), base + 2);
  ADD();
  LPUSH(slot_value(base + 3));
  SENTENCE();
  native_return(base, LPOP());
}

// (x h k a b) -> (x - h)^2/a^2 + (y - k)^2/b^2 = 1
void ELLIPSE() { axis_conic(ADD); }

// (x h k a b) -> (x - h)^2/a^2 - (y - k)^2/b^2 = 1
void HYPER() { axis_conic(SUB); }
