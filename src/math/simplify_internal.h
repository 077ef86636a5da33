// The pieces the simplifier's files share: exact numbers, term lists,
// radicals and a few readers of forms. Values being worked on live in
// ValueStack slots across anything that allocates; the readers never
// allocate.
#pragma once

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value.h"
#include "lisp/value_stack.h"

namespace simplify {

// ---- settings ----------------------------------------------------------------------

// A setting is on while its identifier's value is not NIL.
inline bool setting_on(LispValue setting) { return value_cell(setting) != NIL; }

// ---- exact numbers ------------------------------------------------------------------
// An exact number is an integer or a (RATNUM n d) form; the rational
// routines also take the payload (n d) of a RATNUM, which is what
// coerce_pair leaves.

bool is_exact_number(LispValue x);
// The numerator and denominator of an exact number or an (n d) payload;
// an integer is n/1.
LispValue exact_numerator(LispValue x);
LispValue exact_denominator(LispValue x);
// -1, 0 or 1: the sign of an exact number.
int exact_sign(LispValue x);

// (a b) -> gcd(|a|, |b|) of two integers by Euclid's algorithm.
void integer_gcd();
// (a b) -> a / b of two integers, b not 0: the integer when exact, else
// the reduced rational.
void integer_quotient();
// (b n) -> b to the power n, for an integer b and an integer n >= 0.
void integer_power();
// (x y) -> x + y, x * y, x / y of two exact numbers (y not 0 for the
// quotient), reduced.
void rational_sum();
void rational_product();
void rational_quotient();
// (x k) -> x to the integer power k (x not 0 when k is negative).
void rational_power();
// (x) -> -x of an exact number.
void exact_negate();

// ---- term lists -----------------------------------------------------------------------

// NIL or ((0)).
bool is_zero_terms(LispValue terms);
// (a b) -> the sum of two sorted term lists, sorted, without zero terms.
void merge_terms();
// (s t) -> the product of two terms; a coefficient 0 gives (0).
void term_product();
// (terms t) -> the sorted term list of t times every term of terms,
// without zero terms.
void scale_terms();
// (a b) -> the canonical product of two term lists (MAKEPOLY of the
// product, evaluated once more when a power of the imaginary unit came out
// with an integer exponent).
void polynomial_product();
// (x) -> a canonical product x of radicals with perfect powers taken out of
// every term: the sum of REDIRAT1 of its terms.
void normalise_radicals();

// ---- powers and roots -------------------------------------------------------------------

// (c n d) -> c to the power n/d for a demoted base c and a reduced
// fraction n/d, d > 1: the roots of numbers, radicals and products.
void root_power();

// ---- readers and small builders of forms -------------------------------------------------

// (x) -> the list of the factors of the prefix form x: the operands of a
// nested product, -1 and the factors of the operand of a negation, else x
// itself.
void prefix_factors();

// Whether x is a canonical form whose prefix form is built from integers
// alone: numbers, and radicals and polynomials of numbers.
bool canonical_built_from_integers(LispValue x);
// The form to use as the base of a power pair: a polynomial that is one
// variable or function with coefficient 1 and exponent 1 gives that
// variable or function; anything else itself.
LispValue base_form(LispValue x);
// Replaces the canonical value on top of the stack by the exact number it
// denotes, when it is a polynomial or quotient of one constant; exponents
// are kept as numbers so that equal powers compare equal.
void demote_exact_top();
// Whether a canonical exponent is negative: a negative integer or RATNUM.
bool negative_exponent(LispValue x);

// Pushes the prefix form of x.
void push_prefix(LispValue x);
// Pushes the canonical value of the prefix form x (EVAL).
void push_evaluated(LispValue x);
// Pushes (SENTENCE . payload) for the (rel lhs rhs) payload that
// coerce_pair leaves of a relation.
void push_sentence(LispValue payload);
// Pushes the POLY (1 (b . e)) of one power, b and e on the stack below
// (b e -> poly).
void power_term_poly();
// Appends the power pair (b . e) to the list whose first and last pairs are
// in slots head and last: b the base of the first pair of the power list in
// slot `powers`, e the exponent on top of the stack, which it pops.
void append_power_of_first_base(int powers, int head, int last);

// ---- leaving the frame of a two-operand native ------------------------------------------

// Leaves the frame at `base` with the result of `native` on a and b,
// pushed in that order.
void return_call(int base, void (*native)(), LispValue a, LispValue b);
// Leaves the frame at `base` with `combine` of the two relations whose
// payloads coerce_pair left in slots base and base+1.
void return_sentence_result(int base, void (*combine)());

}  // namespace simplify
