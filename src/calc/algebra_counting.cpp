// FCTORIAL, COMBINE and PERMUTE: factorials and the counts of combinations
// and permutations, computed exactly as products of whole numbers. Each
// draws its formula in the E window before its value takes its place.
#include <algorithm>

#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "calc/calc_screen.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/simplifier.h"

using namespace algebra;

namespace {

// Pushes the product of the whole numbers from `first` to `last` (1 when
// there are none), with a break poll at every factor.
void push_product(long first, long last) {
  LPUSH(small_int(1));
  for (long k = std::max(first, 2L); k <= last; ++k) {
    arithmetic_poll_break();
    LPUSH(make_integer(k));
    TIMES();
  }
}

// Pushes (FTORIAL a) for the value on top, replacing it.
void wrap_factorial() {
  LPUSH(id::FTORIAL);
  SWAP();
  LIST2();
}

// Pushes (FTORIAL (DIF n r)).
void push_difference_factorial(LispValue n, LispValue r) {
  LPUSH(id::DIF);
  LPUSH(n);
  LPUSH(r);
  LIST3();
  wrap_factorial();
}

// Reads COMBINE's and PERMUTE's n and r: positive integers with n >= r.
bool counting_parameters(int base, long& n, long& r) {
  return integer_in_range(slot_value(base + 1), 1, LargestCount, n) &&
         integer_in_range(slot_value(base + 2), 1, LargestCount, r) && n >= r;
}

// Shows the formula on top of the stack, then makes the value under it
// current without the formula entering the history; pops both.
void show_formula_then_value() {
  make_current_expression();
  LPOP();
  value_cell(id::DISPLAY) = NIL;
  make_current_expression();
  LPOP();
}

}  // namespace

// (x) -> x!
void FTORIAL() {
  int base = native_enter(1);
  long n = 0;
  if (!integer_in_range(slot_value(base), 0, LargestCount, n)) {
    return_error(base, MsgBadFactorial);
    return;
  }
  // The E window is the calculator's; elsewhere the form is only evaluated.
  if (InCalculator) {
    LPUSH(slot_value(base));
    wrap_factorial();
    draw_new_expression();
    LPOP();
  }
  push_product(2, n);
  native_return(base, LPOP());
}

// (x n r) -> NIL: n!/((n-r)! r!) drawn, its value made current
void COMBINE() {
  int base = native_enter(3);
  long n = 0;
  long r = 0;
  if (!counting_parameters(base, n, r)) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  // The larger of r and n - r cancels against n!.
  const long k = std::max(r, n - r);
  push_product(k + 1, n);
  push_product(1, n - k);
  QUOTIENT();
  LPUSH(id::QUOT);
  LPUSH(slot_value(base + 1));
  wrap_factorial();
  LPUSH(id::PROD);
  push_difference_factorial(slot_value(base + 1), slot_value(base + 2));
  LPUSH(slot_value(base + 2));
  wrap_factorial();
  LIST3();
  LIST3();
  show_formula_then_value();
  native_return(base, NIL);
}

// (x n r) -> NIL: n!/(n-r)! drawn, its value made current
void PERMUTE() {
  int base = native_enter(3);
  long n = 0;
  long r = 0;
  if (!counting_parameters(base, n, r)) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  push_product(n - r + 1, n);
  LPUSH(id::QUOT);
  LPUSH(slot_value(base + 1));
  wrap_factorial();
  push_difference_factorial(slot_value(base + 1), slot_value(base + 2));
  LIST3();
  show_formula_then_value();
  native_return(base, NIL);
}
