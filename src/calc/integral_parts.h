// The pieces the integration files share among themselves. "Free" means
// free of the variable of integration, the value of INTVAR. A rule either
// pushes its result and answers true or pushes nothing and answers false
// (the rule does not apply); no expression can be taken for a failure.
#pragma once

#include "lisp/value.h"

namespace integration {

// Whether x is free of the variable of integration.
bool is_free(LispValue x);
// Pushes the antiderivative of x, or (INT_FRM x INTVAR) when no rule
// applies.
void push_integral(LispValue x);
// When t is k times the variable, k free (t's factors in reading order,
// with a leading 1, hold the variable once and otherwise free factors),
// pushes k (1 for the variable itself) and answers true.
bool push_constant_multiple(LispValue t);
// The substitution rule for the form in slot x whose argument t (in slot
// t) has a free derivative t': the form with t replaced by TT is
// integrated with respect to TT, TT replaced by t, and the result divided
// by t'. False when t' is not free or the inner integral fails.
bool push_substituted_integral(int x, int t);
// The integral of f(u) from the table for a built-in function name; false
// for a name the table does not hold.
bool push_table_integral(LispValue name, int u);

// ---- powers and quotients of trigonometric functions -----------------------------------

// Whether name is SIN, COS, TAN, COT, SEC or CSC.
bool is_trigonometric_function(LispValue name);
// Step for (PWR f(t) n) in slot x: the reduction formulas when t is the
// variable, else the substitution rule; false when n is not a positive
// whole number or t is not linear.
bool push_trigonometric_power(int x);
// Step for (QUOT u w) in slot x with a power of SIN (or COS) of t over a
// power of COS (or SIN) of the same t, a numerator 1 counting as the
// power 0; false for any other quotient.
bool push_sine_cosine_quotient(int x);

}  // namespace integration
