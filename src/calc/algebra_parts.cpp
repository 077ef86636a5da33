// RECIPROCAL and the commands that take one part out of the current
// expression: a term of its polynomial, a coefficient, a factor of its
// product.
#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "calc/factor_walk.h"
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"

using namespace algebra;

namespace {

// The term list of x's polynomial: x brought to canonical form and then to
// a POLY. Pushes the canonical form and, above it, the term list, or NIL
// when x has no polynomial.
void push_canonical_and_terms(LispValue x) {
  LPUSH(x);
  EVAL();
  DUP();
  to_poly();
  slot_ref(StackTop) = is_poly_form(element(0)) ? cdr_of(element(0)) : NIL;
}

// The n-th element (1-based) of a list, or NIL when the list is shorter.
LispValue nth_element(LispValue list, long n) {
  for (long i = 1; is_pair(list); ++i, list = cdr_of(list)) {
    if (i == n) return car_of(list);
  }
  return NIL;
}

// Pushes the prefix form of one term of a polynomial.
void push_term_prefix(LispValue term) {
  LPUSH(term);
  LPUSH(NIL);
  CONS();
  MAKEPOLY();
  PREFIX();
}

}  // namespace

// (x) -> 1/x
void RECIP() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (is_mat_form(x)) {
    return_error(base, MsgRecipOfMatrix);
    return;
  }
  if (has_head(x, id::SENTENCE)) {
    LPUSH(id::SENTENCE);
    LPUSH(forms::second(x));
    LPUSH(forms::third(x));
    RECIP();
    LPUSH(forms::fourth(slot_value(base)));
    RECIP();
    forms::list_of_top(4);
    native_return(base, LPOP());
    return;
  }
  LPUSH(x);
  NUMER();
  LPUSH(slot_value(base));
  DENOM();
  // numerator denominator
  if (element(1) == small_int(1)) {
    native_return(base, element(0));
    return;
  }
  LPUSH(id::QUOT);
  ROT();
  ROT();
  SWAP();
  LIST3();
  native_return(base, LPOP());
}

// (x n) -> the n-th term of x
void TERM() {
  int base = native_enter(2);
  long n = 0;
  bool counted = integer_in_range(slot_value(base + 1), 1, LargestCount, n);
  push_canonical_and_terms(slot_value(base));
  LispValue term = counted ? nth_element(element(0), n) : NIL;
  if (term != NIL) {
    push_term_prefix(term);
    native_return(base, LPOP());
    return;
  }
  if (has_head(element(1), id::RPOL) && counted && n == 1) {
    native_return(base, slot_value(base));
    return;
  }
  return_error(base, MsgNoSuchTerm);
}

// (x n v) -> the n-th term of x without its power of v
void COEFF() {
  int base = native_enter(3);
  LispValue v = slot_value(base + 2);
  if (!is_identifier(v) || v == NIL) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  long n = 0;
  bool counted = integer_in_range(slot_value(base + 1), 1, LargestCount, n);
  push_canonical_and_terms(slot_value(base));
  LispValue term = counted ? nth_element(element(0), n) : NIL;
  if (term == NIL) {
    return_error(base, MsgNoSuchTerm);
    return;
  }
  // (coef . powers) -> (coef . powers without v's)
  LPUSH(term);
  int term_slot = StackTop;
  LPUSH(car_of(term));
  int kept = 0;
  for (LispValue p = cdr_of(slot_value(term_slot)); is_pair(p); p = cdr_of(p)) {
    if (car_or_self(car_of(p)) == slot_value(base + 2)) continue;
    LPUSH(car_of(p));
    ++kept;
  }
  LPUSH(NIL);
  CONSN(kept + 1);
  push_term_prefix(element(0));
  native_return(base, LPOP());
}

// (x n) -> the n-th factor of x
void NTHFACT() {
  int base = native_enter(2);
  long n = 0;
  if (!integer_in_range(slot_value(base + 1), 1, LargestCount, n)) {
    return_error(base, MsgParameterNotPositive);
    return;
  }
  LPUSH(slot_value(base));
  product_factors();
  native_return(base, nth_element(LPOP(), n));
}
