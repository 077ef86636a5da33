// The calculator's algebra commands: one step at a time on the current
// expression. Most of them build a new prefix form without simplifying it,
// so the student sees exactly the step taken; the others take parts of the
// expression, give its numeric value, count, draw it as a tree or tabulate
// its values, or read a typed line as an expression or a written row.
//
// The operation builders ADD, SUB, MUL, DIV, EXPT and NEGATE, SIMP, CANCEL
// (RED$UCE) and the plain selectors NUMER, DENOM, BASE, EXPONENT, LS and RS
// are the engine's own natives (math/forms.h, math/simplifier.h); the
// commands call them as they are.
//
// Natives follow the stack convention: x is the current expression, then
// the typed parameters in order; comments give (arguments) -> result. A
// command that meets an error reports it through the calculator's error
// reporter; it either leaves NIL (nothing shown, nothing changed) or, where
// it cannot go on, throws to SMERROR with NIL.
#pragma once

#include "lisp/value.h"
#include "screen/graphics_context.h"

// ---- building and taking apart ------------------------------------------------------

// (x) -> 1/x: d for a numerator of 1, else (QUOT d n); a relation side by
// side; a matrix is error 211.
void RECIP();
// (x p q) -> x with every part equal to q replaced by p, unsimplified.
void SUBS();
// (x n) -> the n-th term of x's polynomial in canonical order; x itself for
// a quotient of polynomials and n = 1; else error 138.
void TERM();
// (x n v) -> the n-th term of x's polynomial without its power of v.
void COEFF();
// (x n) -> the n-th factor of x's product, reading left to right; NIL when
// there are fewer.
void NTHFACT();

// ---- numbers -----------------------------------------------------------------------

// (x n) -> x mod n, both positive integers once stored values are put in.
void MOD();
// (x) -> the integer part of x's value (TRU$NCATE).
void INT();
// (x) -> x's decimal value.
void VALUE();
// (x a b) -> a random integer from the smaller of a and b to the larger.
void RANDOM();
// (x) -> x!, exact, after drawing x! in the E window.
void FTORIAL();
// (x n r) -> NIL: draws n!/((n-r)! r!) and makes its value current.
void COMBINE();
// (x n r) -> NIL: draws n!/(n-r)! and makes its value current.
void PERMUTE();

// The random-mode byte of RANDOM is the first character of this text: "X"
// draws from the interval timer, anything else from RandomSequenceCounter,
// which makes the numbers repeatable.
extern char RandomModeText[8];
// The repeatable sequence: 0, 1, 2 ... one step per draw.
extern long RandomSequenceCounter;

// ---- looking at an expression ------------------------------------------------------------

// (x) -> x: draws x as a tree in the pop-up window, which stays open until
// the next command.
void TREE();
// Draws `form` as a tree with its root's label at the context's text
// cursor, the children's lines spread by `spread` pixels at the first
// level and by half as much at each level below. Keeps `form` on the
// ValueStack while it works.
void draw_tree(GraphicsContext& context, int spread, LispValue form);
// Whether x holds, anywhere, a form that a tree cannot show (matrices,
// integrals and the like).
bool has_untreeable_form(LispValue x);
// (x a b) -> NIL: shows a table of eleven values of x's function from a to
// b in the pop-up window, which stays open until the next command.
void TABLE();

// ---- reading a typed line ------------------------------------------------------------------

// (text) -> the expression or relation that the whole text holds.
void MAKE();
// (text) -> (WRITE_FORM (QUOTE items)): the plain texts and the bracketed
// expressions of the line, in order.
void WRITE();

// Binds the commands above to the FunctionCells of their identifiers.
void bind_algebra_natives();
