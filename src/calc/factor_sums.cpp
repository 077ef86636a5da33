// The factoring of a sum or difference: its greatest common factor first,
// then what remains in canonical form (EXPAND on), factored as a number, as
// a difference of two squares or as a polynomial in one variable, or kept
// as it is. The factors found are kept newest first in a slot of the
// factoring's own frame, so that a factoring running inside (a root met by
// the canonical arithmetic factors its product) cannot lose or mix them;
// their product becomes FACTORED at the end.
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

// Whether x is (PWR p 2); p is then its base.
bool is_square(LispValue x) { return is_pwr_form(x) && forms::third(x) == small_int(2); }

// Whether the prefix form of the canonical x may be a sum or difference of
// two terms: anything but a polynomial of other than two terms.
bool may_be_two_squares(LispValue x) {
  if (!is_poly_form(x)) return true;
  const LispValue terms = cdr_of(x);
  return is_pair(terms) && is_pair(cdr_of(terms)) && cdr_of(cdr_of(terms)) == NIL;
}

// Puts the value on top in front of the list in `factors`, and pops it.
void add_factor(int factors) {
  LPUSH(slot_value(factors));
  CONS();
  slot_ref(factors) = LPOP();
}

}  // namespace

namespace factoring {

// (x) -> ((p - q) (p + q)) or NIL
void square_difference_factors() {
  const int base = native_enter(1, 2);
  const int p = base + 1, q = base + 2;
  const LispValue x = slot_value(base);
  if (is_dif_form(x) && is_square(forms::second(x)) && is_square(forms::third(x))) {
    slot_ref(p) = forms::second(forms::second(x));
    slot_ref(q) = forms::second(forms::third(x));
  } else if (is_sum_form(x) && is_neg_form(forms::second(x)) && is_square(forms::second(forms::second(x))) &&
             is_square(forms::third(x))) {
    slot_ref(p) = forms::second(forms::third(x));
    slot_ref(q) = forms::second(forms::second(forms::second(x)));
  } else {
    native_return(base, NIL);
    return;
  }
  LPUSH(slot_value(p));
  LPUSH(slot_value(q));
  SUB();
  LPUSH(slot_value(p));
  LPUSH(slot_value(q));
  ADD();
  LIST2();
  native_return(base, LPOP());
}

// (x) -> x factored
void factor_sum() {
  // Slots: the sum, the factors found (newest first), its canonical form.
  const int base = native_enter(1, 2);
  const int sum = base, factors = base + 1, canonical = base + 2;

  LPUSH(slot_value(sum));
  common_factor();
  if (slot_value(StackTop) != NIL) {
    const LispValue parts = slot_value(StackTop);
    if (undefp(car_of(parts))) {
      value_cell(id::FACTORED) = NIL;
      native_return(base, car_of(parts));
      return;
    }
    slot_ref(sum) = cdr_of(parts);
    LPUSH(car_of(parts));
    add_factor(factors);
  }
  LPOP();

  LPUSH(slot_value(sum));
  CANON();
  slot_ref(canonical) = LPOP();
  const LispValue value = slot_value(canonical);
  if (is_integer(value) || has_head(value, id::RATNUM)) {
    LPUSH(value);
    PREFIX();
    FACTOR();
    add_factor(factors);
  } else {
    // Only a prefix form of two terms can be a difference of squares; the
    // prefix form of a polynomial with more or fewer is not built for it.
    if (may_be_two_squares(value)) {
      LPUSH(value);
      PREFIX();
      square_difference_factors();
    } else {
      LPUSH(NIL);
    }
    const LispValue squares = slot_value(StackTop);
    if (squares != NIL) {
      LPUSH(car_of(squares));
      add_factor(factors);
      LPUSH(forms::second(slot_value(StackTop)));
      add_factor(factors);
      LPOP();
    } else {
      LPOP();
      LPUSH(slot_value(factors));
      LPUSH(slot_value(canonical));
      factor_polynomial();
      if (slot_value(StackTop) != NIL) {
        slot_ref(factors) = LPOP();
      } else {
        LPOP();
        LPUSH(slot_value(sum));
        add_factor(factors);
      }
    }
  }

  LPUSH(slot_value(factors));
  product_of_list();
  value_cell(id::FACTORED) = slot_value(StackTop);
  native_return(base, LPOP());
}

}  // namespace factoring
