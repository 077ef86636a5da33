// The pieces the factoring files share among themselves.
//
// Natives follow the stack convention; comments give (arguments) -> result.
#pragma once

#include "lisp/value.h"

namespace factoring {

// ---- integers ------------------------------------------------------------------------

// (n) -> the positive divisors of |n| in increasing order; (0) for 0.
void positive_divisors();
// (n) -> the positive divisors of |n| followed by their negatives in the
// same order; (0) for 0.
void signed_divisors();
// (n) -> the integer n factored: -1 itself, a negative n as -1 times the
// product of the prime factors of |n|, else the product of its prime
// factors (3*2*2 for 12; 0 and 1 themselves).
void factor_integer();

// ---- common factors ---------------------------------------------------------------------

// (x) -> the factors of one term: a product its operands' factors, a
// negation -1 and its operand's, a quotient its numerator's and the
// reciprocals of its denominator's, an integer its prime factors (-1
// first when negative), a power with a positive whole exponent n that many
// copies of its base, anything else itself.
void term_factors();
// (x) -> the terms of the sum or difference x, read along its nested SUM
// and DIF chain, each subtracted term negated.
void sum_terms();
// (x) -> (common . rest) for the sum or difference x: the simplified
// product of the factors every term shares (1 is never one of them) and
// the simplified sum of the terms with them taken out; NIL when they share
// none.
void common_factor();

// ---- sums and polynomials ---------------------------------------------------------------

// (x) -> the two factors (p - q) and (p + q), as a list, of a difference of
// two squares written (DIF (PWR p 2) (PWR q 2)) or (SUM (NEG (PWR p 2)) (PWR q 2));
// NIL for anything else. Numbers are not taken as squares.
void square_difference_factors();
// (x) -> the factored form of the sum or difference x, also stored in
// FACTORED.
void factor_sum();
// (factors canonical) -> factors with those of the canonical polynomial in
// one variable in front (newest first), or NIL when `canonical` is no such
// polynomial (integer exponents, exact coefficients, one variable).
void factor_polynomial();

}  // namespace factoring
