// Expressions as LISP data: the prefix forms that the parser builds and the
// calculator shows and stores, and the canonical forms the simplifier
// computes with, with everything that classifies, converts, orders, builds
// and takes apart either family.
//
// Prefix forms are lists headed by an operator identifier, (SUM (PROD 2 x) 3).
// Canonical forms are integers, (RATNUM n d), (IRAT . terms), (POLY . terms),
// (RPOL num den) and (SENTENCE rel lhs rhs); a term is (coef . powers) and a
// power pair (base . exponent). Evaluating a prefix form with EVAL calls the
// natives bound to its heads and yields a canonical form; PREFIX turns one
// back into a prefix form.
//
// Functions declared `void NAME()` follow the native convention: their
// arguments are on the ValueStack, first deepest, and they leave one result.
// The comments give (arguments) -> result. Routines with machine arguments
// take values that must be reachable from the roots when they allocate.
#pragma once

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value.h"

// ---- kinds, levels and heads -------------------------------------------------------

// For a pair its head, for an integer INTEGER, for an identifier VARIABLE,
// otherwise x itself.
LispValue expr_kind(LispValue x);
// (x) -> INTEGER, VARIABLE or the head (CAR) of x.
void kind_of();
LispValue kind_of(LispValue x);
// (x) -> the payload of a canonical or quoted form: atoms and FUNC forms
// unchanged, the quoted datum of a MAT or UNDEFINED form, else the CDR.
void strip_tag();
LispValue strip_tag(LispValue x);

// Level of a canonical kind: INTEGER 0, RATNUM 1, IRAT 2, POLY 3, RPOL 4,
// SENTENCE 5; -1 for every other kind.
int level_of_kind(LispValue kind);

// Raises the two operands held in ValueStack slots `first_slot` and
// `second_slot` to a common level, rewriting the slots in place, and answers
// the common kind:
//   UNDEFINED: the first slot holds the undefined operand (unstripped), the
//              second NIL;
//   PREFIX:    one operand is not canonical; the other has been turned into
//              a prefix form and neither is stripped, so the caller can build
//              a prefix form from both;
//   otherwise: the canonical kind of the higher operand, both slots holding
//              payloads (strip_tag) at that level.
LispValue coerce_pair(int first_slot, int second_slot);

// Whether x is a list headed by `head`.
inline bool has_head(LispValue x, LispValue head);
// The arithmetic heads PWR QUOT PROD DIF SUM UNDEFINED.
bool is_arithmetic_head(LispValue head);
// The heads whose forms the arithmetic leaves alone.
bool is_special_head(LispValue head);
// The six relation identifiers EQC NEC LTC LEC GTC GEC.
bool is_relation(LispValue x);
// The relation with its direction reversed: LTC and GTC, LEC and GEC
// exchanged; EQC and NEC unchanged.
LispValue mirrored_relation(LispValue relation);
// Identifier 16, "#", "e" and "i": constants, not variables.
bool is_constant_identifier(LispValue x);

// ---- conversions (NIL when the conversion cannot be done) ------------------------------

// (x) -> the integer x denotes, or NIL.
void to_integer();
LispValue to_integer(LispValue x);
// (x) -> the RATNUM of x, or NIL.
void to_ratnum();
// (x) -> the IRAT of x, or NIL.
void to_irat();
// (x) -> the POLY of x, or NIL.
void to_poly();
// (x) -> the RPOL of x, or NIL.
void to_rpol();
// (x) -> x when it is a relation, else (SENTENCE EQC x x).
void to_sentence();

// ---- constructors --------------------------------------------------------------

// (n d) -> (RATNUM n d), unreduced.
void RATNUM();
// (rel lhs rhs) -> (SENTENCE rel lhs rhs).
void SENTENCE();
// (lhs rel rhs) -> (SENTENCE rel lhs rhs).
void make_sentence();
// (num den) -> (RPOL num den).
void make_rpol();
// (c n x) -> the term (c) when n is 0, else (c (x . n)).
void make_term();
// (coefficients x) -> the term list of the polynomial in x with these
// coefficients from the highest degree down; zero coefficients skipped.
void MKPOLY();
// (terms) -> 0 for NIL or ((0)), else (POLY . terms).
void MAKEPOLY();
// (name x) -> (FUNC (QUOTE (name x))).
void make_func();
// (x) -> (UNDEFINED (QUOTE x)).
void UNDEFINED();
// (x) -> (WRITE_FORM (QUOTE x)).
void WRITE_FORM();

// ---- evaluation of the other heads ----------------------------------------------

// (x) -> x: FIXED_POINT, DOT, PAREN, HSPACE, DEGREE, BACK, CYAN, MAGENTA and
// WHITE evaluate to their argument's value.
void marker_argument();
// (data) -> (MAT (QUOTE data')), every member simplified.
void MAT();
// (f n) -> (DERIV1 f n), the evaluated arguments back in prefix form.
void DERIV1();
// (a b) -> (IPOINT a b), the evaluated coordinates back in prefix form.
void IPOINT();
// ((name arg ...)) -> a user function's body with the argument put in, an
// undefined one-letter function's form itself, or the value of the built-in
// function applied to the evaluated arguments.
void FUNC();

// ---- term order ------------------------------------------------------------------

// The class of a base in the term order: 0 numbers and "i", 1 the
// coefficient-like letters, 2 other identifiers, 3 FUNC forms, 4 the rest.
int base_class(LispValue base);
// -1, 0 or 1: the order of two bases. May evaluate the arguments of two
// FUNC forms of the same name, so both must be reachable from the roots.
int compare_bases(LispValue a, LispValue b);
// -1, 0 or 1: the order of two power lists (greater sorts first).
int compare_power_lists(LispValue p, LispValue q);
// -1, 0 or 1: two canonical expressions compared as numbers or term lists.
int compare_canonical(LispValue a, LispValue b);
// Rank of a power pair in the display order of a term's factors.
int display_rank(LispValue power_pair);
// (powers) -> a new list of the power pairs sorted by display rank, equal
// ranks in their order.
void display_order();

// ---- prefix form, simplification ---------------------------------------------------

// (x) -> the prefix form of a canonical form; other values unchanged.
void PREFIX();
// (x) -> PREFIX(EVAL(x)).
void SIMP();
// (x) -> EVAL(x) with EXPAND bound to YES, its old value put back after.
void CANON();
// Saves EXPAND, REDUCE and NEGEXP into TMPEXP, TMPTR and TMPREP and forces
// EXPAND and REDUCE to YES and NEGEXP to NIL, for full expansion.
void force_full_expansion();
// Puts EXPAND, REDUCE and NEGEXP back from TMPEXP, TMPTR and TMPREP.
void restore_expansion_settings();

// ---- parts ---------------------------------------------------------------------

// (x) -> the numerator / denominator of a RATNUM, RPOL or QUOT form; x and
// 1 for anything else.
void NUMER();
void DENOM();
// (x) -> the base / exponent of a PWR form; x and 1 otherwise.
void BASE();
void EXPONENT();
// (x) -> the left / right side of a SENTENCE; x otherwise.
void LS();
void RS();

// ---- variables ---------------------------------------------------------------------

// (x) -> the one-character identifiers in x, ascending, constants left out.
void expr_variables();
// (x) -> the one-character identifiers in x, ascending, constants included.
void expr_identifiers();
// Whether x holds any one-character identifier other than the constants.
bool has_variables(LispValue x);
// Whether the identifier `wanted` stands anywhere in x (x itself included).
bool contains_identifier(LispValue x, LispValue wanted);

// ---- prefix builders ----------------------------------------------------------------

// (a b) -> a + b, a - b, a * b, a / b, a ^ b as prefix forms, unsimplified;
// an undefined operand is the result; relations are combined side by side.
void ADD();
void SUB();
void MUL();
void DIV();
void EXPT();
// (x) -> -x as a prefix form.
void NEGATE();

// Side-by-side arithmetic of two relations, shared by the builders and the
// simplifier. A relation is a SENTENCE form or a relation-headed triple
// (rel lhs rhs), as strip_tag leaves a SENTENCE. The sides are put
// through PREFIX and combined with the builders, so the step stays visible.
// An invalid combination reports error 161 and gives NIL.
// (s1 s2) -> the sum.
void sentence_sum();
// (s1 s2) -> the difference.
void sentence_difference();
// (s1 s2) -> the product, or an UNDEFINED form for two inequalities.
void sentence_product();
// (s1 s2) -> the quotient, or an UNDEFINED form for an inequality divisor.
void sentence_quotient();
// (s e) -> s with both sides raised to e; only for an equation.
void sentence_power();
// (s) -> s with both sides negated and the relation mirrored.
void sentence_negation();

// ---- predicates (YES or NIL) -----------------------------------------------------------

void NUMP();
void INTEGER_Q();
void RAT_Q();
void FRACTION_Q();
void NEG_Q();
void POSITIVE_Q();
void CONST_Q();
void EVENP();
void ODDP();
void UNDEFP();
void SENTP();
bool nump(LispValue x);
bool integer_q(LispValue x);
bool rat_q(LispValue x);
bool fraction_q(LispValue x);
bool neg_q(LispValue x);
bool positive_q(LispValue x);
bool const_q(LispValue x);
bool evenp(LispValue x);
bool oddp(LispValue x);
bool undefp(LispValue x);
bool sentp(LispValue x);
// An IRAT, a PWR whose exponent is a RATNUM, RPOL or QUOT, or a PROD whose
// second argument is a radical.
bool is_radical(LispValue x);
// An integer, a NEG of such a form, or an arithmetic form whose two
// arguments are built from integers.
bool built_from_integers(LispValue x);
// Whether a list headed by `head` stands anywhere in x. Reads only.
bool contains_head(LispValue x, LispValue head);

inline bool is_sum_form(LispValue x);
inline bool is_dif_form(LispValue x);
inline bool is_neg_form(LispValue x);
inline bool is_quot_form(LispValue x);
inline bool is_pwr_form(LispValue x);
inline bool is_prod_form(LispValue x);
inline bool is_poly_form(LispValue x);
inline bool is_func_form(LispValue x);
inline bool is_mat_form(LispValue x);

// ---- utilities on forms ------------------------------------------------------------------

// (x) -> YES when x is free of the value of SLV4VAR, NIL when not; a matrix
// gives itself.
void FREEP();
// (x) -> the one one-character identifier in x (constants included), else NIL.
void UNIVARATEP();
// (x) -> x with every difference written as a sum with a negation.
void DIFSUBST();
// (a b) -> YES when a and b use the same printed symbols the same number of
// times, after DIFSUBST.
void LEXEQP();
// (a b) -> the elements of a that also occur in b, as multisets.
void INTERSECT();
// (a b) -> a with one occurrence removed for each element of b in it; (1)
// when nothing is left.
void LISTDIF();
// (v ind val) -> val: PUT, recorded as (v ind val) at the front of the list
// held by PROPS.
void record_put();

// ---- inline definitions ---------------------------------------------------------

inline bool has_head(LispValue x, LispValue head) { return is_pair(x) && car_of(x) == head; }
inline bool is_sum_form(LispValue x) { return has_head(x, id::SUM); }
inline bool is_dif_form(LispValue x) { return has_head(x, id::DIF); }
inline bool is_neg_form(LispValue x) { return has_head(x, id::NEG); }
inline bool is_quot_form(LispValue x) { return has_head(x, id::QUOT); }
inline bool is_pwr_form(LispValue x) { return has_head(x, id::PWR); }
inline bool is_prod_form(LispValue x) { return has_head(x, id::PROD); }
inline bool is_poly_form(LispValue x) { return has_head(x, id::POLY); }
inline bool is_func_form(LispValue x) { return has_head(x, id::FUNC); }
inline bool is_mat_form(LispValue x) { return has_head(x, id::MAT); }
