// Polynomials in one variable factored over the integers: rational roots
// give linear factors, divisors of the values at 1 or -1 give candidate
// quadratic factors, and quadratics split into linear factors when their
// roots are real (or always, in complex mode).
//
// The coefficients are held, leading coefficient first, in consecutive
// ValueStack slots, so that the exact divisions work in place without
// building lists; all of them are integers once the polynomial has been
// multiplied by the least common multiple of its denominators. A division
// is the proof of a factor: it must leave no remainder and integer
// coefficients.
#include "calc/calculus_support.h"
#include "calc/factoring.h"
#include "calc/factoring_parts.h"
#include "calc/quadratic_roots.h"
#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

// A polynomial whose coefficient of x^(degree - k) is in slot first + k.
struct SlotPolynomial {
  int first;
  int degree;
};

// The frame of one polynomial factoring: the factor list being built
// (newest first) and the variable.
struct FactoringFrame {
  int factors;
  int variable;
};

// Puts the value on top in front of the frame's factor list, and pops it.
void add_factor(const FactoringFrame& frame) {
  LPUSH(slot_value(frame.factors));
  CONS();
  slot_ref(frame.factors) = LPOP();
}

// Pushes the prefix form of the polynomial whose degree + 1 coefficients
// stand in the slots from `first`.
void push_polynomial_prefix(int first, int degree, const FactoringFrame& frame) {
  for (int k = 0; k <= degree; ++k) LPUSH(slot_value(first + k));
  LPUSH(NIL);
  CONSN(degree + 1);
  LPUSH(slot_value(frame.variable));
  MKPOLY();
  MAKEPOLY();
  PREFIX();
}

// Pushes the value of p at the whole number `point`, by Horner's rule.
void push_value_at(const SlotPolynomial& p, int point) {
  LPUSH(slot_value(p.first));
  for (int k = 1; k <= p.degree; ++k) {
    LPUSH(small_int(point));
    integer_multiply();
    LPUSH(slot_value(p.first + k));
    integer_add();
  }
}

// Divides p by the polynomial of degree m whose coefficients stand in the
// slots from `divisor`; on an exact division over the integers p becomes
// the quotient. Answers whether it was exact.
bool divide_exactly(SlotPolynomial& p, int divisor, int m) {
  const int n = p.degree;
  if (m > n) return false;
  const int mark = StackTop;
  const int remainder = StackTop + 1;
  for (int k = 0; k <= n; ++k) LPUSH(slot_value(p.first + k));
  const int quotient = StackTop + 1;
  PUSHNIL(n - m + 1);
  bool exact = true;
  for (int k = 0; k <= n - m && exact; ++k) {
    LPUSH(slot_value(remainder + k));
    LPUSH(slot_value(divisor));
    integer_divide();
    exact = LPOP() == small_int(0);
    slot_ref(quotient + k) = LPOP();
    for (int j = 1; exact && j <= m; ++j) {
      LPUSH(slot_value(remainder + k + j));
      LPUSH(slot_value(quotient + k));
      LPUSH(slot_value(divisor + j));
      integer_multiply();
      integer_subtract();
      slot_ref(remainder + k + j) = LPOP();
    }
  }
  for (int k = n - m + 1; exact && k <= n; ++k) exact = slot_value(remainder + k) == small_int(0);
  if (exact) {
    for (int k = 0; k <= n - m; ++k) slot_ref(p.first + k) = slot_value(quotient + k);
    for (int k = n - m + 1; k <= n; ++k) slot_ref(p.first + k) = NIL;
    p.degree = n - m;
  }
  StackTop = mark;
  return exact;
}

// Adds the factors of the quadratic a x^2 + b x + c whose coefficients
// stand in the three slots from `first`: the quadratic itself when its
// roots are not real and COMPLEX is off; otherwise a (unless it is 1) and
// x - r for each root r, a root that is a quotient of something other than
// a sum or difference factored and cancelled.
void split_quadratic(int first, const FactoringFrame& frame) {
  const int a = first, b = first + 1, c = first + 2;
  // b^2 - 4ac
  LPUSH(slot_value(b));
  LPUSH(slot_value(b));
  integer_multiply();
  LPUSH(small_int(4));
  LPUSH(slot_value(a));
  integer_multiply();
  LPUSH(slot_value(c));
  integer_multiply();
  integer_subtract();
  const bool real_roots = integer_sign(LPOP()) >= 0;
  if (!real_roots && value_cell(id::COMPLEX) == NIL) {
    push_polynomial_prefix(first, 2, frame);
    add_factor(frame);
    return;
  }
  if (slot_value(a) != small_int(1)) {
    LPUSH(slot_value(a));
    add_factor(frame);
  }
  LPUSH(slot_value(a));
  LPUSH(slot_value(b));
  LPUSH(slot_value(c));
  quadratic_roots();
  const int roots = StackTop;
  while (is_pair(slot_value(roots))) {
    LPUSH(slot_value(frame.variable));
    LPUSH(car_of(slot_value(roots)));
    slot_ref(roots) = cdr_of(slot_value(roots));
    const LispValue root = slot_value(StackTop);
    if (is_quot_form(root) && !is_sum_form(forms::second(root)) && !is_dif_form(forms::second(root))) {
      FACTOR();
      CANCEL();
    }
    SUB();
    add_factor(frame);
  }
  LPOP();
}

// Pushes the reduced p/q of two integers as the pair of slots q', -p', the
// coefficients of the linear factor q' x - p'.
void push_linear_factor(LispValue p, LispValue q) {
  LPUSH(p);
  LPUSH(q);
  LPUSH(p);
  LPUSH(q);
  simplify::integer_gcd();
  // p q g
  const int g = StackTop;
  LPUSH(slot_value(g - 1));
  LPUSH(slot_value(g));
  integer_divide();
  LPOP();
  LPUSH(slot_value(g - 2));
  LPUSH(slot_value(g));
  integer_divide();
  LPOP();
  integer_negate();
  // p q g q' -p'  ->  q' -p'
  slot_ref(g - 2) = slot_value(StackTop - 1);
  slot_ref(g - 1) = slot_value(StackTop);
  StackTop = g - 1;
}

// Pushes the candidates' lists of p, the positive divisors of its leading
// coefficient and the signed divisors of its constant one, and answers the
// slot of the first.
int push_candidate_lists(const SlotPolynomial& p) {
  LPUSH(slot_value(p.first));
  factoring::positive_divisors();
  LPUSH(slot_value(p.first + p.degree));
  factoring::signed_divisors();
  return StackTop - 1;
}

// Takes out the linear factors q x - p for the candidates p/q: q over the
// positive divisors of the leading coefficient, p over the signed divisors
// of the constant one; each root is tried again after it divided, for
// repeated roots. Stops at degree 1.
void take_out_linear_factors(SlotPolynomial& p, const FactoringFrame& frame) {
  if (p.degree <= 1) return;
  const int leading = push_candidate_lists(p);
  const int constant = leading + 1;
  LPUSH(NIL);
  const int walk = StackTop;
  for (; is_pair(slot_value(leading)) && p.degree > 1; slot_ref(leading) = cdr_of(slot_value(leading))) {
    for (slot_ref(walk) = slot_value(constant); is_pair(slot_value(walk)) && p.degree > 1;
         slot_ref(walk) = cdr_of(slot_value(walk))) {
      arithmetic_poll_break();
      push_linear_factor(car_of(slot_value(walk)), car_of(slot_value(leading)));
      const int divisor = StackTop - 1;
      while (p.degree > 1 && divide_exactly(p, divisor, 1)) {
        push_polynomial_prefix(divisor, 1, frame);
        add_factor(frame);
      }
      LPOP();
      LPOP();
    }
  }
  StackTop = leading - 1;
}

// Whether the integer in slot `value` divides the one in slot `multiple`.
bool divides(int value, int multiple) {
  LPUSH(slot_value(multiple));
  LPUSH(slot_value(value));
  integer_divide();
  const bool exact = LPOP() == small_int(0);
  LPOP();
  return exact;
}

// Pushes the list of signed divisors of P(1) or of P(-1), whichever is
// shorter (P(1) on a tie), and answers the point chosen.
int push_shorter_divisor_list(const SlotPolynomial& p) {
  push_value_at(p, 1);
  factoring::signed_divisors();
  push_value_at(p, -1);
  factoring::signed_divisors();
  int at_one = 0;
  int at_minus_one = 0;
  for (LispValue l = element(1); is_pair(l); l = cdr_of(l)) ++at_one;
  for (LispValue l = element(0); is_pair(l); l = cdr_of(l)) ++at_minus_one;
  if (at_minus_one < at_one) {
    NIP(1);
    return -1;
  }
  LPOP();
  return 1;
}

// Takes out the quadratic factors a x^2 + b x + c with a over the positive
// divisors of the leading coefficient, c over the signed divisors of the
// constant one, and b = s (d - a - c) for d over the signed divisors of
// P(s), s being 1 or -1: then Q(s) = d divides P(s). Q(17) must divide
// P(17) before the division is tried; a quadratic that divides is split
// and tried again. Stops at degree 2.
void take_out_quadratic_factors(SlotPolynomial& p, const FactoringFrame& frame) {
  const int leading = push_candidate_lists(p);
  const int constant = leading + 1;
  const int s = push_shorter_divisor_list(p);
  const int values = StackTop;
  push_value_at(p, 17);
  const int at_17 = StackTop;
  PUSHNIL(2);
  const int c_walk = StackTop - 1, d_walk = StackTop;
  PUSHNIL(4);
  const int a = StackTop - 3, b = StackTop - 2, c = StackTop - 1, q_at_17 = StackTop;
  for (; is_pair(slot_value(leading)) && p.degree > 2; slot_ref(leading) = cdr_of(slot_value(leading))) {
    slot_ref(a) = car_of(slot_value(leading));
    for (slot_ref(c_walk) = slot_value(constant); is_pair(slot_value(c_walk)) && p.degree > 2;
         slot_ref(c_walk) = cdr_of(slot_value(c_walk))) {
      slot_ref(c) = car_of(slot_value(c_walk));
      for (slot_ref(d_walk) = slot_value(values); is_pair(slot_value(d_walk)) && p.degree > 2;
           slot_ref(d_walk) = cdr_of(slot_value(d_walk))) {
        arithmetic_poll_break();
        // b = s (d - a - c)
        LPUSH(car_of(slot_value(d_walk)));
        LPUSH(slot_value(a));
        integer_subtract();
        LPUSH(slot_value(c));
        integer_subtract();
        if (s < 0) integer_negate();
        slot_ref(b) = LPOP();
        // Q(17) = 289 a + 17 b + c
        LPUSH(small_int(289));
        LPUSH(slot_value(a));
        integer_multiply();
        LPUSH(small_int(17));
        LPUSH(slot_value(b));
        integer_multiply();
        integer_add();
        LPUSH(slot_value(c));
        integer_add();
        slot_ref(q_at_17) = LPOP();
        if (slot_value(q_at_17) == small_int(0)) continue;
        while (p.degree > 2 && divides(q_at_17, at_17) && divide_exactly(p, a, 2)) {
          split_quadratic(a, frame);
          push_value_at(p, 17);
          slot_ref(at_17) = LPOP();
        }
      }
    }
  }
  StackTop = leading - 1;
}

// Reads the canonical polynomial into the degree + 1 slots from `first`
// (which must be NIL): the coefficient of each term at its power of the
// variable. False when a term is not a whole power of the one variable in
// `variable` times an exact number.
bool read_coefficients(LispValue terms, int first, int degree, int variable) {
  for (; is_pair(terms); terms = cdr_of(terms)) {
    LispValue term = car_of(terms);
    LispValue powers = cdr_or_nil(term);
    long power = 0;
    if (is_pair(powers)) {
      if (car_or_self(car_of(powers)) != slot_value(variable) ||
          !calculus::whole_number(cdr_or_nil(car_of(powers)), power)) {
        return false;
      }
    }
    slot_ref(first + degree - static_cast<int>(power)) = car_of(term);
  }
  return true;
}

// The variable and degree of a canonical polynomial in one variable with
// whole exponents and exact coefficients; false for anything else.
bool polynomial_shape(LispValue canonical, LispValue& variable, int& degree) {
  if (!is_poly_form(canonical)) return false;
  variable = NIL;
  degree = 0;
  for (LispValue terms = cdr_of(canonical); is_pair(terms); terms = cdr_of(terms)) {
    LispValue term = car_of(terms);
    if (!simplify::is_exact_number(car_or_self(term))) return false;
    LispValue powers = cdr_or_nil(term);
    if (!is_pair(powers)) continue;
    if (cdr_of(powers) != NIL) return false;
    LispValue base = car_or_self(car_of(powers));
    long power = 0;
    if (!is_identifier(base) || base == NIL || is_constant_identifier(base)) return false;
    if (!calculus::whole_number(cdr_or_nil(car_of(powers)), power) || power < 0 || power > SmallIntMax) return false;
    if (variable != NIL && base != variable) return false;
    variable = base;
    if (power > degree) degree = static_cast<int>(power);
  }
  return variable != NIL && degree > 0;
}

// Multiplies the coefficients by the least common multiple of their
// denominators, which it pushes (1 when they are all integers).
void push_common_denominator(int first, int degree) {
  LPUSH(small_int(1));
  const int multiple = StackTop;
  for (int k = 0; k <= degree; ++k) {
    LispValue coefficient = slot_value(first + k);
    if (!has_head(coefficient, id::RATNUM)) continue;
    // lcm(m, d) = m d / gcd(m, d)
    LPUSH(slot_value(multiple));
    LPUSH(forms::third(coefficient));
    integer_multiply();
    LPUSH(slot_value(multiple));
    LPUSH(forms::third(slot_value(first + k)));
    simplify::integer_gcd();
    integer_divide();
    LPOP();
    slot_ref(multiple) = LPOP();
  }
  if (slot_value(multiple) == small_int(1)) return;
  for (int k = 0; k <= degree; ++k) {
    if (slot_value(first + k) == NIL) continue;
    LPUSH(slot_value(first + k));
    LPUSH(slot_value(multiple));
    simplify::rational_product();
    slot_ref(first + k) = LPOP();
  }
}

}  // namespace

namespace factoring {

// (factors canonical) -> the factors with the polynomial's in front, or NIL
void factor_polynomial() {
  const int base = native_enter(2, 2);
  const FactoringFrame frame{base, base + 2};
  const int canonical = base + 1, saved_expand = base + 3;
  LispValue variable = NIL;
  int degree = 0;
  if (!polynomial_shape(slot_value(canonical), variable, degree)) {
    native_return(base, NIL);
    return;
  }
  slot_ref(frame.variable) = variable;
  value_cell(id::FACTVAR) = variable;
  const int first = StackTop + 1;
  PUSHNIL(degree + 1);
  read_coefficients(cdr_of(slot_value(canonical)), first, degree, frame.variable);
  for (int k = 0; k <= degree; ++k) {
    if (slot_value(first + k) == NIL) slot_ref(first + k) = small_int(0);
  }
  push_common_denominator(first, degree);
  if (slot_value(StackTop) != small_int(1)) {
    LPUSH(id::QUOT);
    LPUSH(small_int(1));
    LPUSH(slot_value(StackTop - 2));
    LIST3();
    add_factor(frame);
  }
  LPOP();

  slot_ref(saved_expand) = value_cell(id::EXPAND);
  value_cell(id::EXPAND) = id::YES;
  // FACTOR puts EXPAND back when a throw passes.
  SlotPolynomial p{first, degree};
  take_out_linear_factors(p, frame);
  if (p.degree > 2) take_out_quadratic_factors(p, frame);
  if (p.degree == 2) {
    split_quadratic(p.first, frame);
  } else if (p.degree > 0 || slot_value(p.first) != small_int(1)) {
    push_polynomial_prefix(p.first, p.degree, frame);
    add_factor(frame);
  }
  value_cell(id::EXPAND) = slot_value(saved_expand);
  native_return(base, slot_value(frame.factors));
}

}  // namespace factoring
