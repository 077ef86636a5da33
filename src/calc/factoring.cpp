// FACTOR by the form of its argument, and the two ways a list of factors
// becomes a product.
#include "calc/calculus_support.h"
#include "calc/factoring.h"
#include "calc/factoring_parts.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"

namespace {

// Pushes the product of `count` copies of the value in `slot`, nested to
// the left: ((u u) u) ...
void push_copies(int slot, long count) {
  LPUSH(slot_value(slot));
  for (long k = 1; k < count; ++k) {
    LPUSH(slot_value(slot));
    MUL();
  }
}

// Pushes FACTOR of x.
void push_factored(LispValue x) {
  LPUSH(x);
  FACTOR();
}

// The power case: whole exponents into copies of the base, p/q into k
// copies of the base times the base to r/q (p = kq + r).
void push_factored_power(int x) {
  const LispValue u = forms::second(slot_value(x));
  const LispValue w = forms::third(slot_value(x));
  LPUSH(u);
  const int base_slot = StackTop;
  long n = 0;
  long p = 0;
  long q = 0;
  const bool fraction = (is_quot_form(w) || has_head(w, id::RATNUM)) && calculus::whole_number(forms::second(w), p) &&
                        calculus::whole_number(forms::third(w), q) && p > 0 && q > 0;
  if (calculus::whole_number(w, n) && n > 0) {
    push_copies(base_slot, n);
  } else if (fraction && p >= q) {
    const long k = p / q;
    const long r = p % q;
    if (r == 0) {
      LPUSH(slot_value(base_slot));
      LPUSH(make_integer(k));
      EXPT();
    } else {
      push_copies(base_slot, k);
      LPUSH(slot_value(base_slot));
      calculus::push_fraction(r, q);
      EXPT();
      MUL();
    }
  } else {
    LPUSH(slot_value(x));
  }
  NIP(1);
}

// The difference case: a difference of two squares at once (stored in
// FACTORED as a sum factoring would), else the raw sum a + (-b) factored
// and turned back into a difference when it stays a sum with a negative
// second term.
void push_factored_difference(int x) {
  LPUSH(slot_value(x));
  factoring::square_difference_factors();
  if (slot_value(StackTop) != NIL) {
    const LispValue factors = slot_value(StackTop);
    LPUSH(car_of(factors));
    LPUSH(forms::second(factors));
    MUL();
    NIP(1);
    value_cell(id::FACTORED) = slot_value(StackTop);
    return;
  }
  LPOP();
  LPUSH(id::SUM);
  LPUSH(forms::second(slot_value(x)));
  LPUSH(forms::third(slot_value(x)));
  NEGATE();
  LIST3();
  factoring::factor_sum();
  const LispValue factored = slot_value(StackTop);
  if (is_sum_form(factored) && neg_q(forms::third(factored))) {
    LPUSH(forms::second(factored));
    LPUSH(forms::third(factored));
    ADD();
    NIP(1);
  }
}

// The factoring of the argument in slot x, by its form; pushes the result.
void push_factored_form(int x_slot) {
  const LispValue x = slot_value(x_slot);
  if (is_integer(x)) {
    LPUSH(x);
    factoring::factor_integer();
  } else if (is_sum_form(x)) {
    LPUSH(x);
    factoring::factor_sum();
  } else if (is_dif_form(x)) {
    push_factored_difference(x_slot);
  } else if (is_neg_form(x)) {
    LPUSH(small_int(-1));
    push_factored(forms::second(slot_value(x_slot)));
    MUL();
  } else if (is_prod_form(x) || is_quot_form(x) || has_head(x, id::RATNUM)) {
    push_factored(forms::second(x));
    push_factored(forms::third(slot_value(x_slot)));
    if (is_prod_form(slot_value(x_slot))) {
      MUL();
    } else {
      DIV();
    }
  } else if (is_pwr_form(x)) {
    push_factored_power(x_slot);
  } else if (has_head(x, id::SENTENCE)) {
    LPUSH(id::SENTENCE);
    LPUSH(forms::second(x));
    push_factored(forms::third(slot_value(x_slot)));
    push_factored(forms::fourth(slot_value(x_slot)));
    forms::list_of_top(4);
  } else if (has_head(x, id::FIXED_POINT)) {
    LPUSH(forms::second(x));
    SIMP();
  } else {
    LPUSH(x);
  }
}

}  // namespace

// (x) -> x factored. The modes that the factoring forces for a while
// (EXPAND for canonical forms, COMPLEX for roots) are put back when a throw
// passes, whoever forced them.
void FACTOR() {
  const int base = native_enter(1);
  calculus::restoring_on_throw({id::EXPAND, id::COMPLEX}, [&] { push_factored_form(base); });
  native_return(base, LPOP());
}

// (list) -> the product of the list's elements, nested to the left
void BUILDPROD() {
  const int base = native_enter(1, 1);
  const int walk = base + 1;
  const LispValue list = slot_value(base);
  if (!is_pair(list) || is_special_head(car_of(list)) || car_of(list) == id::NEG) {
    native_return(base, list);
    return;
  }
  LPUSH(car_of(list));
  slot_ref(walk) = cdr_of(list);
  while (is_pair(slot_value(walk))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    MUL();
  }
  native_return(base, LPOP());
}

// (list) -> the product of the rest of the list times its first element
void product_of_list() {
  const int base = native_enter(1);
  if (!is_pair(slot_value(base))) {
    native_return(base, small_int(1));
    return;
  }
  // The reversed list read left to right gives the same nesting.
  LPUSH(slot_value(base));
  REVERSE();
  BUILDPROD();
  native_return(base, LPOP());
}
