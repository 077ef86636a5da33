// Differentiation and integration over prefix forms.
//
// DIFF builds a derivative by structural rules with the operation builders
// and simplifies it. Integration works in two steps: INTEGRATE and MKDEFINT
// only build the integral forms (INDEFINT e v) and (DEFINT e upper lower
// v); the integral is computed when such a form is simplified, because the
// heads INDEFINT, INT_FRM, DEFINT and DEFINT2 are bound to the natives
// below. An integral the rules cannot do stays (INT_FRM e v). SIMPSON
// approximates a definite integral numerically.
//
// Natives follow the stack convention; comments give (arguments) -> result.
#pragma once

#include "lisp/value.h"

// ---- differentiation ---------------------------------------------------------------

// (x v) -> the simplified derivative dx/dv; NIL after error 116 (v not a
// variable), 148 (a form that cannot be differentiated) or 181.
void DIFF();
// (x) -> the unsimplified derivative of x with respect to the value of
// DIFFVAR; NIL after error 181.
void derivative();
// Pushes the simplified derivative of x with respect to v as DIFF computes
// it, or NIL when DIFF would fail, without reporting anything: the
// integrator's linearity test. x and v must be reachable.
void push_quiet_derivative(LispValue x, LispValue v);

// ---- integration -------------------------------------------------------------------

// (x v) -> (INDEFINT x v), unchecked.
void INTEGRATE();
// (x lower upper v) -> (DEFINT x upper lower v), all in prefix form; error
// 123 for a matrix; with DEGREES on the notice 212 as well.
void MKDEFINT();
// The evaluations of the integral forms, with evaluated arguments:
// (e v) -> the antiderivative plus INTCONST, or (INT_FRM e v).
void INDEFINT();
// (e v) -> the integral tried again, as INDEFINT.
void INT_FRM();
// (e upper lower v) -> the value F(upper) - F(lower) of the antiderivative
// F, simplified, or the form itself when F is not found.
void DEFINT();
// (F upper lower v) -> F with v replaced by upper minus F with v replaced
// by lower, unsimplified.
void DEFINT2();
// (x) -> the antiderivative of x with respect to the value of INTVAR,
// unsimplified; (INT_FRM x INTVAR) when no rule applies.
void integral();
// (x n) -> the decimal value of the definite integral x by Simpson's rule
// on n panels, each with its midpoint.
void SIMPSON();

// Binds the factoring, differentiation and integration natives, and fills
// the simplifier's root_factoring with FACTOR.
void bind_calculus_natives();
