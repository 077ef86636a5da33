// The simplifier: the natives bound to the operator heads SUM, DIF, PROD,
// QUOT, PWR and NEG, which receive evaluated (already simplified) operands
// and return canonical forms, so that evaluating a prefix form simplifies
// it. Around them: exact rational arithmetic, the merging, multiplying and
// exact division of term lists, powers and roots with their radicals, the
// built-in functions of expressions (SIN ... MAX), CANCEL and demotion.
//
// Functions declared `void NAME()` follow the native convention: arguments
// on the ValueStack, first deepest, one result left. The comments give
// (arguments) -> result.
#pragma once

#include "lisp/value.h"

// ---- the arithmetic of the operator heads ------------------------------------------

// (a b) -> a + b
void SUM();
// (a b) -> a - b, as SUM(a, NEG(b))
void DIF();
// (a b) -> a * b
void PROD();
// (a b) -> a / b
void QUOT();
// (b e) -> b to the power e
void PWR();
// (a) -> -a
void NEG();

// ---- parts of the arithmetic that other work calls ---------------------------------

// (n d) -> the reduced rational n/d of two integers (d not 0): an integer
// when the reduced denominator is 1 or the numerator 0, else (RATNUM n d)
// with d > 1.
void make_rational();
// (n) -> the prime factors of |n| in ascending order with repetition; the
// last element is what remains after trial division, so 1 gives (1).
void prime_factors();
// (x) -> the lowest-level form of a canonical x: the first of to_integer,
// to_ratnum, to_poly and to_rpol that succeeds, else x itself.
void demote();
// (term) -> the term's radical with perfect powers taken out, as a
// canonical value: (2 (12 . 1/2)) gives 4 times the square root of 3.
void REDIRAT1();
// (x) -> the prefix form x with the factors that its numerators and
// denominators share removed.
void CANCEL();

// ---- the built-in functions of expressions -----------------------------------------
// Each receives evaluated arguments and gives a simpler value or the FUNC
// form rebuilt around the arguments' prefix forms.

void SIN();
void COS();
void TAN();
void SEC();
void CSC();
void COT();
void ARCSIN();
void ARCCOS();
void ARCTAN();
void ARCSEC();
void ARCCSC();
void ARCCOT();
void LOG();
void LN();
// (b x) -> the logarithm of x to the base b.
void LOGA();
void EXP();
void ABS();
void SIGN();
// (a b) -> the smaller / larger of a and b.
void MIN();
void MAX();

// ---- the break poll ----------------------------------------------------------------

// Called at every step of the arithmetic: when a Ctrl-Break is pending,
// hands it to the hot-key layer's poll (callouts.poll_break), which may
// abandon the command with a throw to SMERROR.
void arithmetic_poll_break();

// ---- work that later parts of the calculator supply ----------------------------------

// Element-wise matrix arithmetic. Each entry follows the native
// convention; an empty entry makes the arithmetic build the prefix form
// with ADD, MUL, DIV or NEGATE instead.
struct MatrixArithmetic {
  void (*add)();       // (a b) -> the sum of two matrices
  void (*multiply)();  // (a b) -> the product of two matrices
  void (*scale)();     // (m s) -> every element of m times the scalar s
  void (*divide)();    // (m s) -> every element of m divided by the scalar s
  void (*negate)();    // (m) -> every element of m negated
};

extern MatrixArithmetic matrix_arithmetic;

// The factoring that roots of products take their factors from: (x) ->
// the factored prefix form of the product x. Empty until factoring
// exists; roots then use the product's own factors.
extern void (*root_factoring)();

// Binds the natives above to their identifiers.
void bind_simplifier_natives();
