// The commands that take a part out of the current expression (the GET...
// selectors, GETTERM, GETCOEFFICIENT, GETFACTOR) and SUBSTITUTE.
#include <gtest/gtest.h>

#include "calc/algebra.h"
#include "calc/algebra_fixture.h"
#include "math/forms.h"
#include "lisp/builtins.h"
#include "math/forms_support.h"

namespace {

// Checks the selectors and SUBS on typed expressions, by the part returned and the error reported.
// The table rows run through command(). The later tests call run() on forms that are pushed as
// data or need a setting first, such as an undefined form, a matrix, radical output or a
// function's arity and definition. There SUBS takes the expression, then the new part, then the
// old one to be replaced.
struct PartCase {
  void (*native)();
  const char* name;
  CommandCase row;
};

// COEFF takes the term number and then the variable: in 3x^2y+2x, term 1 without its power of x is
// 3y, and term 2 has no y, so it comes back whole as 2x. A term number past the end is error 138,
// whereas NTHFACT past the last factor answers NIL with no error. SUBS matches whole
// subexpressions, so x+1 inside a power can become t.
const PartCase PartCases[] = {
    {NUMER, "NUMER", {{"(x+1)/y"}, "(SUM x 1)", 0}},
    {DENOM, "DENOM", {{"(x+1)/y"}, "y", 0}},
    {DENOM, "DENOM", {{"x+1"}, "1", 0}},
    {BASE, "BASE", {{"(x+1)^3"}, "(SUM x 1)", 0}},
    {EXPONENT, "EXPONENT", {{"(x+1)^3"}, "3", 0}},
    {EXPONENT, "EXPONENT", {{"x"}, "1", 0}},
    {LS, "LS", {{"x+1<2"}, "(SUM x 1)", 0}},
    {RS, "RS", {{"x+1<2"}, "2", 0}},
    {RS, "RS", {{"x+1"}, "(SUM x 1)", 0}},
    // Terms in canonical order, greatest power first.
    {TERM, "TERM", {{"5+3x^2-2x", "1"}, "(PROD 3 (PWR x 2))", 0}},
    {TERM, "TERM", {{"5+3x^2-2x", "2"}, "(NEG (PROD 2 x))", 0}},
    {TERM, "TERM", {{"5+3x^2-2x", "3"}, "5", 0}},
    {TERM, "TERM", {{"5+3x^2-2x", "4"}, "NIL", 138}},
    {TERM, "TERM", {{"5+3x^2-2x", "0"}, "NIL", 138}},
    {TERM, "TERM", {{"5+3x^2-2x", "x"}, "NIL", 138}},
    {TERM, "TERM", {{"7", "1"}, "7", 0}},
    {TERM, "TERM", {{"1/(x+1)", "1"}, "(QUOT 1 (SUM x 1))", 0}},
    {TERM, "TERM", {{"1/(x+1)", "2"}, "NIL", 138}},
    {TERM, "TERM", {{"x=2", "1"}, "NIL", 138}},
    // The n-th term without its power of v.
    {COEFF, "COEFF", {{"3x^2y+2x", "1", "x"}, "(PROD 3 y)", 0}},
    {COEFF, "COEFF", {{"3x^2y+2x", "1", "y"}, "(PROD 3 (PWR x 2))", 0}},
    {COEFF, "COEFF", {{"3x^2y+2x", "2", "x"}, "2", 0}},
    {COEFF, "COEFF", {{"3x^2y+2x", "2", "y"}, "(PROD 2 x)", 0}},
    {COEFF, "COEFF", {{"3x^2y+2x", "3", "x"}, "NIL", 138}},
    {COEFF, "COEFF", {{"3x^2y+2x", "1", "2"}, "NIL", 203}},
    // Factors left to right; a negation gives -1 first.
    {NTHFACT, "NTHFACT", {{"-(2x)", "1"}, "-1", 0}},
    {NTHFACT, "NTHFACT", {{"-(2x)", "2"}, "2", 0}},
    {NTHFACT, "NTHFACT", {{"-(2x)", "3"}, "x", 0}},
    {NTHFACT, "NTHFACT", {{"-(2x)", "4"}, "NIL", 0}},
    {NTHFACT, "NTHFACT", {{"a*b*(c+d)", "3"}, "(SUM c d)", 0}},
    {NTHFACT, "NTHFACT", {{"x+1", "1"}, "(SUM x 1)", 0}},
    {NTHFACT, "NTHFACT", {{"2x", "0"}, "NIL", 117}},
    {NTHFACT, "NTHFACT", {{"2x", "y"}, "NIL", 117}},
    // Substitution builds, it does not simplify.
    {SUBS, "SUBS", {{"x^2+x", "3", "x"}, "(SUM (PWR 3 2) 3)", 0}},
    {SUBS, "SUBS", {{"x^2+y", "a+b", "x"}, "(SUM (PWR (SUM a b) 2) y)", 0}},
    {SUBS, "SUBS", {{"(x+1)^2+x", "t", "x+1"}, "(SUM (PWR t 2) x)", 0}},
    {SUBS, "SUBS", {{"sin(x)", "2y", "x"}, "(FUNC (QUOTE (SIN (PROD 2 y))))", 0}},
    {SUBS, "SUBS", {{"x=y", "2", "y"}, "(SENTENCE EQC x 2)", 0}},
    {SUBS, "SUBS", {{"x+y", "2", "z"}, "(SUM x y)", 0}},
    {SUBS, "SUBS", {{"2.5x", "3", "x"}, "(PROD (FIXED_POINT (QUOT 25 10)) 3)", 0}},
};

class AlgebraParts : public AlgebraTest {};

TEST_F(AlgebraParts, EachCommandTakesItsPart) {
  for (const PartCase& c : PartCases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(command(c.native, c.row.typed), c.row.expected) << c.name << " of " << c.row.typed[0] << ", " << c.row.typed[1];
    std::vector<int> expected_errors;
    if (c.row.error != 0) expected_errors.push_back(c.row.error);
    EXPECT_EQ(errors(), expected_errors) << c.name << " of " << c.row.typed[0];
  }
}

TEST_F(AlgebraParts, SubstitutionTakesAnUndefinedFormApart) {
  const int depth = StackTop;
  forms_test::push_datum("(SUM (UNDEFINED (QUOTE (QUOT 1 x))) 2)");
  LispValue x = element(0);
  // Once x is 3 the quotient is an ordinary 1/3, so the UNDEFINED wrapper must be gone, not kept
  // around the new form.
  EXPECT_EQ(shown(run(SUBS, {x, small_int(3), id::ch('x')})), "(SUM (QUOT 1 3) 2)");
  StackTop = depth;
}

TEST_F(AlgebraParts, SubstitutionReachesMatrixElementsButNotItsSize) {
  const int depth = StackTop;
  // The list starts with the two numbers of the size, 2 and 1, and the elements follow. Replacing
  // 2 by y changes the element 2 and the 2 inside the sum, but the leading 2 has to stay or the
  // matrix would lose its shape.
  forms_test::push_datum("(MAT (QUOTE (2 1 2 (SUM x 2))))");
  LispValue m = element(0);
  EXPECT_EQ(shown(run(SUBS, {m, id::ch('y'), small_int(2)})), "(MAT (QUOTE (2 1 y (SUM x y))))");
  StackTop = depth;
}

TEST_F(AlgebraParts, SubstitutionKeepsRadicalExponentsWithRadicalOutput) {
  const int depth = StackTop;
  LispValue x = expression("x^(1/2)");
  LispValue half = expression("1/2");
  value_cell(id::RADOUT) = NIL;
  // Without radical output the exponent 1/2 is a part like any other and is replaced.
  EXPECT_EQ(shown(run(SUBS, {x, id::ch('y'), half})), "(PWR x y)");
  value_cell(id::RADOUT) = id::YES;
  // With radical output the exponent 1/2 is left alone, while the base next to it can still be
  // replaced, as the line after shows.
  EXPECT_EQ(shown(run(SUBS, {x, id::ch('y'), half})), "(PWR x (QUOT 1 2))");
  EXPECT_EQ(shown(run(SUBS, {x, id::ch('y'), id::ch('x')})), "(PWR y (QUOT 1 2))");
  StackTop = depth;
}

TEST_F(AlgebraParts, SubstitutionForAnUndefinedFunctionMakesItUndefined) {
  const int depth = StackTop;
  // f gets an arity but no definition here. Putting 2 in place of its name cannot give a call, so
  // the call f(x) is marked UNDEFINED, with the + 1 left outside the mark.
  arity_of(id::ch('f')) = 1;
  LispValue x = expression("f(x)+1");
  EXPECT_EQ(shown(run(SUBS, {x, small_int(2), id::ch('f')})), "(SUM (UNDEFINED (QUOTE (FUNC (QUOTE (f x))))) 1)");
  StackTop = depth;
}

TEST_F(AlgebraParts, SubstitutionIntoADefinedFunctionRenamesIt) {
  const int depth = StackTop;
  arity_of(id::ch('f')) = 1;
  LispValue body = expression("x+1");
  // PUT takes the name, the property DEF and the body from the stack in this order and leaves one
  // value, which LPOP removes. This definition is what sets the case apart from the test before:
  // the name is replaced and the call is kept.
  LPUSH(id::ch('f'));
  LPUSH(id::DEF);
  LPUSH(body);
  PUT();
  LPOP();
  LispValue x = expression("f(x)");
  EXPECT_EQ(shown(run(SUBS, {x, id::ch('g'), id::ch('f')})), "(FUNC (QUOTE (g x)))");
  StackTop = depth;
}

}  // namespace
