// QUOT: the quotient of two canonical forms. Division by zero (or by a
// matrix) is undefined; equal operands cancel to 1 while REDUCE is on; with
// NEGEXP on a quotient of expressions becomes a product with a negative
// power; polynomials are divided exactly where that is possible and
// otherwise make a quotient of polynomials.
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

using simplify::return_call;

// Whether x demotes to the integer k.
bool demotes_to(LispValue x, int k) { return to_integer(x) == small_int(k); }

// Leaves the frame at `base` with (UNDEFINED (QUOTE (QUOT a' b'))), the
// operands in slots base and base+1 in prefix form.
void return_undefined_quotient(int base) {
  LPUSH(id::QUOT);
  simplify::push_prefix(slot_value(base));
  simplify::push_prefix(slot_value(base + 1));
  LIST3();
  UNDEFINED();
  native_return(base, LPOP());
}

// Pushes x made a POLY when it is an integer, variable or RATNUM; x itself
// otherwise.
void push_as_polynomial(LispValue x) {
  LPUSH(x);
  if (is_integer(x) || is_identifier(x) || has_head(x, id::RATNUM)) to_poly();
}

// The RATNUM coefficient of a polynomial that is that constant alone,
// else NIL.
LispValue constant_rational(LispValue poly) {
  if (!has_head(poly, id::POLY) && !has_head(poly, id::IRAT)) return NIL;
  LispValue terms = cdr_of(poly);
  if (!is_pair(terms) || cdr_of(terms) != NIL || cdr_or_nil(car_of(terms)) != NIL) return NIL;
  LispValue coefficient = car_or_self(car_of(terms));
  return has_head(coefficient, id::RATNUM) ? coefficient : NIL;
}

// (s t) -> the quotient of two terms as the pair (numerator-term .
// denominator-powers): a base in both keeps the difference of its
// exponents, on the side its sign gives; the coefficients are divided
// exactly.
void term_quotient() {
  int base = native_enter(2, 5);
  const int s = base, t = base + 1, p = base + 2, q = base + 3, head = base + 4, last = base + 5,
            denominator = base + 6;
  slot_ref(p) = cdr_or_nil(slot_value(s));
  slot_ref(q) = cdr_or_nil(slot_value(t));
  while (is_pair(slot_value(p)) || is_pair(slot_value(q))) {
    int order;
    if (!is_pair(slot_value(q))) {
      order = -1;
    } else if (!is_pair(slot_value(p))) {
      order = 1;
    } else {
      order = compare_bases(car_or_self(car_of(slot_value(p))), car_or_self(car_of(slot_value(q))));
    }
    if (order < 0) {
      LPUSH(car_of(slot_value(p)));
      forms::append_top(head, last);
      slot_ref(p) = cdr_of(slot_value(p));
    } else if (order > 0) {
      // Only in the divisor: a power left in the denominator.
      LPUSH(car_of(slot_value(q)));
      LPUSH(slot_value(denominator));
      CONS();
      slot_ref(denominator) = LPOP();
      slot_ref(q) = cdr_of(slot_value(q));
    } else {
      LPUSH(cdr_or_nil(car_of(slot_value(p))));
      LPUSH(cdr_or_nil(car_of(slot_value(q))));
      NEG();
      SUM();
      simplify::demote_exact_top();
      LispValue difference = slot_value(StackTop);
      if (difference == small_int(0)) {
        LPOP();
      } else if (simplify::negative_exponent(difference)) {
        LPOP();
        LPUSH(car_of(slot_value(q)));
        LPUSH(slot_value(denominator));
        CONS();
        slot_ref(denominator) = LPOP();
      } else {
        simplify::append_power_of_first_base(p, head, last);
      }
      slot_ref(p) = cdr_of(slot_value(p));
      slot_ref(q) = cdr_of(slot_value(q));
    }
  }
  LPUSH(car_or_self(slot_value(s)));
  LPUSH(car_or_self(slot_value(t)));
  simplify::rational_quotient();
  LPUSH(slot_value(head));
  CONS();
  LPUSH(slot_value(denominator));
  CONS();
  native_return(base, LPOP());
}

// (term) -> the term with its coefficient negated.
void negated_term() {
  int base = native_enter(1);
  LPUSH(car_or_self(slot_value(base)));
  simplify::exact_negate();
  LPUSH(cdr_or_nil(slot_value(base)));
  CONS();
  native_return(base, LPOP());
}

// (dividend divisor) -> the quotient term list, or the identifier UNDEFINED
// when the divisor does not divide the dividend exactly. The position
// moves past terms whose quotient by the divisor's first term leaves a
// denominator, and a step is taken only when it makes the remainder
// smaller in the canonical order.
void exact_division() {
  int base = native_enter(2, 5);
  const int remainder = base, divisor = base + 1, quotient = base + 2, position = base + 3, step = base + 4,
            reduced = base + 5, negated_first = base + 6;
  slot_ref(position) = slot_value(remainder);
  for (;;) {
    arithmetic_poll_break();
    if (simplify::is_zero_terms(slot_value(remainder))) {
      native_return(base, slot_value(quotient));
      return;
    }
    if (!is_pair(slot_value(position))) {
      native_return(base, id::UNDEFINED);
      return;
    }
    LPUSH(car_of(slot_value(position)));
    LPUSH(car_of(slot_value(divisor)));
    term_quotient();
    bool monomial = cdr_of(slot_value(StackTop)) == NIL;
    slot_ref(step) = car_of(LPOP());
    if (!monomial) {
      slot_ref(position) = cdr_of(slot_value(position));
      continue;
    }
    // remainder - step * divisor
    LPUSH(slot_value(step));
    negated_term();
    slot_ref(negated_first) = LPOP();
    LPUSH(slot_value(divisor));
    LPUSH(slot_value(negated_first));
    simplify::scale_terms();
    LPUSH(slot_value(remainder));
    SWAP();
    simplify::merge_terms();
    slot_ref(reduced) = LPOP();
    LPUSH(slot_value(remainder));
    LPUSH(id::POLY);
    SWAP();
    CONS();
    LPUSH(slot_value(reduced));
    LPUSH(id::POLY);
    SWAP();
    CONS();
    int order = compare_canonical(element(1), element(0));
    LPOP();
    LPOP();
    if (order > 0) {
      slot_ref(remainder) = slot_value(reduced);
      LPUSH(slot_value(quotient));
      LPUSH(slot_value(step));
      LIST1();
      simplify::merge_terms();
      slot_ref(quotient) = LPOP();
      slot_ref(position) = slot_value(remainder);
    } else {
      slot_ref(position) = cdr_of(slot_value(position));
    }
  }
}

// The quotient of two term lists in slots a and b (POLY or IRAT payloads).
void return_polynomial_quotient(int base, int a, int b) {
  LPUSH(slot_value(a));
  MAKEPOLY();
  slot_ref(a) = LPOP();
  LPUSH(slot_value(b));
  MAKEPOLY();
  slot_ref(b) = LPOP();
  if (demotes_to(slot_value(b), 1)) {
    native_return(base, slot_value(a));
    return;
  }
  if (demotes_to(slot_value(a), 0)) {
    native_return(base, small_int(0));
    return;
  }
  LispValue r = constant_rational(slot_value(a));
  if (r != NIL) {
    LPUSH(r);
    LPUSH(small_int(1));
    LPUSH(slot_value(b));
    QUOT();
    PROD();
    native_return(base, LPOP());
    return;
  }
  LPUSH(slot_value(b));
  to_ratnum();
  if (slot_value(StackTop) != NIL) {
    const int divisor = StackTop;
    LPUSH(slot_value(a));
    LPUSH(simplify::exact_numerator(slot_value(divisor)));
    LPUSH(simplify::exact_denominator(slot_value(divisor)));
    SWAP();
    simplify::rational_quotient();
    PROD();
    native_return(base, LPOP());
    return;
  }
  LPOP();
  LPUSH(cdr_or_nil(slot_value(a)));
  LPUSH(cdr_or_nil(slot_value(b)));
  exact_division();
  if (slot_value(StackTop) != id::UNDEFINED) {
    MAKEPOLY();
    native_return(base, LPOP());
    return;
  }
  LPOP();
  return_call(base, make_rpol, slot_value(a), slot_value(b));
}

// The quotient of two RPOL payloads (num1 den1) and (num2 den2):
// num1*den2 over den1*num2.
void return_rational_function_quotient(int base, int a, int b) {
  LPUSH(car_of(slot_value(a)));
  LPUSH(forms::second(slot_value(b)));
  PROD();
  LPUSH(forms::second(slot_value(a)));
  LPUSH(car_of(slot_value(b)));
  PROD();
  const int numerator = StackTop - 1, denominator = StackTop;
  if (demotes_to(slot_value(numerator), 0)) {
    native_return(base, small_int(0));
  } else if (demotes_to(slot_value(denominator), 1)) {
    native_return(base, slot_value(numerator));
  } else if (demotes_to(slot_value(denominator), -1)) {
    LPUSH(slot_value(numerator));
    NEG();
    native_return(base, LPOP());
  } else {
    make_rpol();
    native_return(base, LPOP());
  }
}

// The quotient of two operands that are not both canonical: a matrix by a
// scalar element by element, anything else the prefix quotient.
void return_prefix_quotient(int base) {
  LispValue a = slot_value(base), b = slot_value(base + 1);
  if (is_mat_form(a) && !is_mat_form(b) && matrix_arithmetic.divide) {
    return_call(base, matrix_arithmetic.divide, a, b);
    return;
  }
  return_call(base, DIV, a, b);
}

}  // namespace

// (a b) -> a / b
void QUOT() {
  int base = native_enter(2);
  const int a = base, b = base + 1;
  arithmetic_poll_break();
  if (forms::returned_undefined_operand(base)) return;
  if (demotes_to(slot_value(b), 0)) {
    LPUSH(id::QUOT);
    simplify::push_prefix(slot_value(a));
    LPUSH(small_int(0));
    LIST3();
    UNDEFINED();
    native_return(base, LPOP());
    return;
  }
  if (demotes_to(slot_value(a), 0)) {
    native_return(base, small_int(0));
    return;
  }
  if (demotes_to(slot_value(b), 1)) {
    native_return(base, slot_value(a));
    return;
  }
  if (demotes_to(slot_value(b), -1)) {
    LPUSH(slot_value(a));
    NEG();
    native_return(base, LPOP());
    return;
  }
  if (is_mat_form(slot_value(b))) {
    return_undefined_quotient(base);
    return;
  }
  if (lisp_equal(slot_value(a), slot_value(b))) {
    if (simplify::setting_on(id::REDUCE)) {
      native_return(base, small_int(1));
      return;
    }
    push_as_polynomial(slot_value(a));
    push_as_polynomial(slot_value(b));
    make_rpol();
    native_return(base, LPOP());
    return;
  }
  if (has_head(slot_value(b), id::RATNUM)) {
    LPUSH(slot_value(a));
    LPUSH(forms::third(slot_value(b)));
    PROD();
    LPUSH(forms::second(slot_value(b)));
    QUOT();
    native_return(base, LPOP());
    return;
  }
  if (simplify::setting_on(id::NEGEXP) &&
      (!simplify::canonical_built_from_integers(slot_value(a)) ||
       !simplify::canonical_built_from_integers(slot_value(b)))) {
    LPUSH(slot_value(a));
    LPUSH(slot_value(b));
    LPUSH(small_int(-1));
    PWR();
    PROD();
    native_return(base, LPOP());
    return;
  }
  LispValue kind = coerce_pair(a, b);
  switch (kind) {
    case id::INTEGER:
      return_call(base, simplify::integer_quotient, slot_value(a), slot_value(b));
      return;
    case id::RATNUM:
      return_call(base, simplify::rational_quotient, slot_value(a), slot_value(b));
      return;
    case id::POLY:
    case id::IRAT:
      return_polynomial_quotient(base, a, b);
      return;
    case id::RPOL:
      return_rational_function_quotient(base, a, b);
      return;
    case id::SENTENCE:
      simplify::return_sentence_result(base, sentence_quotient);
      return;
    case id::UNDEFINED:
      native_return(base, slot_value(a));
      return;
    default:
      return_prefix_quotient(base);
      return;
  }
}
