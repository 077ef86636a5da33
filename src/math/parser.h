// The expression parser: typed mathematics, read through the lexer, turned
// into prefix forms (SUM, DIF, PROD, QUOT, PWR, NEG, FUNC, SENTENCE,
// FIXED_POINT ...). It builds, it does not simplify: 2+3 is (SUM 2 3).
//
// Precedence from loosest to tightest: relations (chained to the left),
// sums, terms (explicit and implicit products and quotients), signed
// factors, powers (right-associative through the signed exponent), and
// primaries. A syntax error reports while the calculator runs and throws to
// SMERROR with NIL; the partly built result is left to the catching frame.
#pragma once

// ---- LISP natives (stack convention) ---------------------------------------
// (text) -> the prefix form of the one expression the text holds. Keeps the
// caller's ParamMode.
void PARSE_EXPRESSION();
// (text) -> the same, or NIL when the parse threw to SMERROR.
void EPARSE();
// (text) -> the list of the prefix forms of its comma-separated
// expressions, in text order; NIL for an empty text. Turns ParamMode off.
void PARSE_EXPRESSION_LIST();
// (text) -> the same, or NIL when the parse threw to SMERROR.
void PARSE_EXPR_LIST();

// Binds the four parser natives to their identifiers.
void bind_parser_natives();

// ---- the grammar for the calculator's command reader -------------------------
// Both work from the token already read (current_token) at the lexer's
// position, so the command reader can point the lexer at its line, read the
// first token and parse a parameter in place.

// Pushes the full expression (a sum, or relations of sums) that starts at
// the current token; afterwards current_token is the token that ended it.
void parse_full_expression();
// The end check after a full expression: the token must be a comma, a blank
// (parameter mode) or the end of the text, else a syntax error.
void check_expression_end();

// Set while the exponent of a trigonometric function or the base of a
// logarithm is read: an opening parenthesis does not start an implicit
// product.
extern bool no_paren_product;
// Set while an absolute value between bars is read: a bar does not start an
// implicit product.
extern bool in_bars;
