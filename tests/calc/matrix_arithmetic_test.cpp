// Arithmetic with matrices through the simplifier: element by element when
// the sizes fit, the unevaluated form otherwise, malformed forms left as
// prefix forms, and results that hold prefix forms only.
#include <ostream>

#include "matrix_fixture.h"

namespace {

// Runs matrix forms, written as LISP text, through SIMP and compares the result printed as data.
// The tables of SimpCase feed one parameterized test, grouped by outcome: sizes that fit,
// combinations left standing, and malformed matrices. Two fixture tests cover what the tables
// cannot: the effect of the EXPAND cell, and the scale, divide and negate hooks called directly
// with operands already evaluated. In a form, the quoted list gives rows, columns and then the
// elements row by row.
struct SimpCase {
  const char* form;
  const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SimpCase; without it a failing case would not be shown by its form.
void PrintTo(const SimpCase& c, std::ostream* os) { *os << c.form; }

class MatrixSimpTest : public MatrixTest, public testing::WithParamInterface<SimpCase> {};

// The empty error list is required of every table, so an operation that cannot be carried out must
// show in the returned form alone and not as a reported error.
TEST_P(MatrixSimpTest, Simplifies) {
  EXPECT_EQ(simplified(GetParam().form), GetParam().expected);
  EXPECT_TRUE(errors().empty());
}

// In the row by column product, (1 2 1 2) times (2 1 3 4) is 1*3 + 2*4 = 11, a 1 by 1 matrix. The
// other order gives the 2 by 2 matrix 3*1, 3*2, 4*1, 4*2. The matrix cubed here swaps two rows, so
// its third power is itself.
const SimpCase Fitting[] = {
    {"(SUM (MAT (QUOTE (1 2 x 1))) (MAT (QUOTE (1 2 x -1))))", "(MAT (QUOTE (1 2 (PROD 2 x) 0)))"},
    {"(DIF (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 x))))", "(MAT (QUOTE (1 1 0)))"},
    {"(PROD (MAT (QUOTE (1 2 1 2))) (MAT (QUOTE (2 1 3 4))))", "(MAT (QUOTE (1 1 11)))"},
    {"(PROD (MAT (QUOTE (2 1 3 4))) (MAT (QUOTE (1 2 1 2))))", "(MAT (QUOTE (2 2 3 6 4 8)))"},
    {"(PROD (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 x))))", "(MAT (QUOTE (1 1 (PWR x 2))))"},
    {"(PWR (MAT (QUOTE (2 2 0 1 1 0))) 3)", "(MAT (QUOTE (2 2 0 1 1 0)))"},
    {"(PROD y (MAT (QUOTE (1 2 x 2))))", "(MAT (QUOTE (1 2 (PROD x y) (PROD 2 y))))"},
    {"(PROD (MAT (QUOTE (1 2 x 2))) (QUOT 1 2))", "(MAT (QUOTE (1 2 (PROD (QUOT 1 2) x) 1)))"},
    {"(QUOT (MAT (QUOTE (1 2 x 4))) 4)", "(MAT (QUOTE (1 2 (PROD (QUOT 1 4) x) 1)))"},
    {"(QUOT (MAT (QUOTE (1 1 x))) x)", "(MAT (QUOTE (1 1 1)))"},
    {"(NEG (MAT (QUOTE (1 3 x -2 (SUM y 1)))))", "(MAT (QUOTE (1 3 (NEG x) 2 (DIF (NEG y) 1))))"},
    // Elements are simplified when the form is evaluated.
    {"(MAT (QUOTE (1 2 (SUM 1 1) (PROD x x))))", "(MAT (QUOTE (1 2 2 (PWR x 2))))"},
};
INSTANTIATE_TEST_SUITE_P(Fitting, MatrixSimpTest, testing::ValuesIn(Fitting), NameFromPrintedCase());

// Unevaluated does not mean untouched. A difference comes back as a sum whose second matrix is
// negated, 1 2 becoming -1 -2, and the square of a 1 by 2 matrix as a product of two equal
// factors, since 2 columns do not meet 1 row.
const SimpCase Unevaluated[] = {
    {"(SUM (MAT (QUOTE (1 1 1))) (MAT (QUOTE (1 2 1 2))))", "(SUM (MAT (QUOTE (1 1 1))) (MAT (QUOTE (1 2 1 2))))"},
    {"(DIF (MAT (QUOTE (1 1 1))) (MAT (QUOTE (1 2 1 2))))", "(SUM (MAT (QUOTE (1 1 1))) (MAT (QUOTE (1 2 -1 -2))))"},
    {"(PROD (MAT (QUOTE (1 2 1 2))) (MAT (QUOTE (1 2 1 2))))",
     "(PROD (MAT (QUOTE (1 2 1 2))) (MAT (QUOTE (1 2 1 2))))"},
    {"(PWR (MAT (QUOTE (1 2 1 2))) 2)", "(PROD (MAT (QUOTE (1 2 1 2))) (MAT (QUOTE (1 2 1 2))))"},
    {"(SUM (MAT (QUOTE (1 1 1))) 1)", "(SUM (MAT (QUOTE (1 1 1))) 1)"},
    {"(QUOT 1 (MAT (QUOTE (1 1 1))))", "(UNDEFINED (QUOTE (QUOT 1 (MAT (QUOTE (1 1 1))))))"},
    // An element holding a matrix keeps the sum and the product unevaluated.
    {"(SUM (MAT (QUOTE (1 1 (MAT (QUOTE (1 1 1)))))) (MAT (QUOTE (1 1 2))))",
     "(SUM (MAT (QUOTE (1 1 (MAT (QUOTE (1 1 1)))))) (MAT (QUOTE (1 1 2))))"},
    {"(PROD (MAT (QUOTE (1 1 2))) (MAT (QUOTE (1 1 (MAT (QUOTE (1 1 1)))))))",
     "(PROD (MAT (QUOTE (1 1 2))) (MAT (QUOTE (1 1 (MAT (QUOTE (1 1 1)))))))"},
    // Scaling reaches into a matrix element.
    {"(PROD 2 (MAT (QUOTE (1 1 (MAT (QUOTE (1 1 3)))))))", "(MAT (QUOTE (1 1 (MAT (QUOTE (1 1 6))))))"},
};
INSTANTIATE_TEST_SUITE_P(Unevaluated, MatrixSimpTest, testing::ValuesIn(Unevaluated), NameFromPrintedCase());

// Malformed matrix forms stay prefix forms of the operation.
const SimpCase Malformed[] = {
    {"(SUM (MAT (QUOTE (1 1))) (MAT (QUOTE (1 1))))", "(SUM (MAT (QUOTE (1 1))) (MAT (QUOTE (1 1))))"},
    {"(SUM (MAT (QUOTE (1 1 2))) (MAT (QUOTE (4 1 1 2 3 4))))",
     "(SUM (MAT (QUOTE (1 1 2))) (MAT (QUOTE (4 1 1 2 3 4))))"},
    {"(PROD (MAT (QUOTE (0 0))) (MAT (QUOTE (0 0))))", "(PROD (MAT (QUOTE (0 0))) (MAT (QUOTE (0 0))))"},
    {"(PROD 2 (MAT (QUOTE (1 1))))", "(PROD 2 (MAT (QUOTE (1 1))))"},
    {"(PROD (MAT (QUOTE (1 1))) 2)", "(PROD 2 (MAT (QUOTE (1 1))))"},
    {"(QUOT (MAT (QUOTE (1 1))) 2)", "(QUOT (MAT (QUOTE (1 1))) 2)"},
    {"(NEG (MAT (QUOTE (1 1))))", "(NEG (MAT (QUOTE (1 1))))"},
    {"(PWR (MAT (QUOTE (1 1))) 2)", "(PROD (MAT (QUOTE (1 1))) (MAT (QUOTE (1 1))))"},
};
// The list (1 1) promises one element and has none. In (4 1 1 2 3 4) the count does fit, 4*1, yet
// the form is refused for its four rows. General rewriting still applies to such forms: the number
// moves to the front of a product and a square becomes a product.
INSTANTIATE_TEST_SUITE_P(Malformed, MatrixSimpTest, testing::ValuesIn(Malformed), NameFromPrintedCase());

// With EXPAND off a product stays a prefix product, a scaling included.
TEST_F(MatrixTest, WithExpandOffProductsStayPrefixProducts) {
  value_cell(id::EXPAND) = NIL;
  EXPECT_EQ(simplified("(PROD 2 (MAT (QUOTE (1 1 3))))"), "(PROD 2 (MAT (QUOTE (1 1 3))))");
  EXPECT_EQ(simplified("(PROD (MAT (QUOTE (1 1 3))) (MAT (QUOTE (1 1 3))))"),
            "(PROD (MAT (QUOTE (1 1 3))) (MAT (QUOTE (1 1 3))))");
  // Sums do not depend on EXPAND: 3 + 3 is still carried out inside the matrix.
  EXPECT_EQ(simplified("(SUM (MAT (QUOTE (1 1 3))) (MAT (QUOTE (1 1 3))))"), "(MAT (QUOTE (1 1 6)))");
}

// Whether x holds one of the canonical heads anywhere.
bool holds_canonical_form(LispValue x) {
  for (LispValue head : {id::POLY, id::RATNUM, id::IRAT, id::RPOL}) {
    if (contains_head(x, head)) return true;
  }
  return false;
}

// The hook receives evaluated operands: a scalar may be canonical, and the
// elements that come back are prefix forms.
TEST_F(MatrixTest, CanonicalScalarsGiveElementsInPrefixForm) {
  struct HookCase {
    void (*hook)();
    const char* matrix;
    const char* scalar;  // evaluated before the call
    const char* expected;
  };
  // Division works by the reciprocal: dividing 2 and x by 2/3 gives 2 * 3/2 = 3 and 3/2 times x.
  // Scaling x by x + 1 is multiplied out to the square of x plus x.
  const HookCase cases[] = {
      {matrix_scale, "(MAT (QUOTE (1 2 1 x)))", "(SUM x 1)", "(MAT (QUOTE (1 2 (SUM x 1) (SUM (PWR x 2) x))))"},
      {matrix_scale, "(MAT (QUOTE (1 1 4)))", "(QUOT 1 2)", "(MAT (QUOTE (1 1 2)))"},
      {matrix_divide, "(MAT (QUOTE (1 2 2 x)))", "(QUOT 2 3)", "(MAT (QUOTE (1 2 3 (PROD (QUOT 3 2) x))))"},
      {matrix_divide, "(MAT (QUOTE (1 1 1)))", "(SUM x 1)", "(MAT (QUOTE (1 1 (QUOT 1 (SUM x 1)))))"},
  };
  for (const HookCase& c : cases) {
    const int depth = StackTop;
    const LispValue matrix = datum(c.matrix);
    // EVAL leaves the value on top of the ValueStack, where element(0) reads it without popping,
    // so it stays held while the hook runs. Resetting StackTop at the end of the round drops it
    // together with the matrix.
    forms_test::push_datum(c.scalar);
    EVAL();
    const LispValue scalar = element(0);
    const LispValue result = run(c.hook, {matrix, scalar});
    EXPECT_EQ(shown(result), c.expected) << c.matrix << " with " << c.scalar;
    EXPECT_FALSE(holds_canonical_form(result)) << shown(result);
    StackTop = depth;
  }
  const int depth = StackTop;
  // The sign goes into the numerator of a number, giving -1 over 2, while a letter is wrapped in
  // NEG.
  const LispValue negated = run(matrix_negate, {datum("(MAT (QUOTE (1 2 (QUOT 1 2) x)))")});
  EXPECT_EQ(shown(negated), "(MAT (QUOTE (1 2 (QUOT -1 2) (NEG x))))");
  StackTop = depth;
}

}  // namespace
