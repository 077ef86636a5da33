// The built-in functions of expressions (inverses undone, logarithms,
// absolute value, sign, the smaller and larger of two), CANCEL, the
// matrix cases the simplifier settles itself and the matrix hooks, and the
// break poll of the arithmetic.
#include <string>
#include <vector>

#include "lisp/catch.h"
#include "screen/keyboard.h"
#include "simplify_support.h"

using namespace simplify_test;

namespace {

class SimplifyFunctions : public SimplifyTest {
 protected:
  // The hooks and the flag are put back before the base class tears down, so neither its work nor
  // a later test meets a recorder or a pending break.
  void TearDown() override {
    matrix_arithmetic = {nullptr, nullptr, nullptr, nullptr, nullptr};
    BreakFlag = false;
    SimplifyTest::TearDown();
  }
};

// Only a matching pair is undone: sin(arccos(x)) keeps both functions. Arguments are simplified
// first, so sin(2x+x) holds 3x, and an undone pair takes part in the surrounding sum.
TEST_F(SimplifyFunctions, FunctionsUndoTheirInverses) {
  const TextCase cases[] = {
      {"sin(arcsin(x))", "x"},
      {"arcsin(sin(x))", "x"},
      {"cos(arccos(x+1))", "(SUM x 1)"},
      {"arccos(cos(x))", "x"},
      {"tan(arctan(2))", "2"},
      {"arctan(tan(x))", "x"},
      {"sec(arcsec(x))", "x"},
      {"arcsec(sec(x))", "x"},
      {"csc(arccsc(x))", "x"},
      {"arccsc(csc(x))", "x"},
      {"cot(arccot(x))", "x"},
      {"arccot(cot(x))", "x"},
      {"sin(arcsin(x))+1", "(SUM x 1)"},
      {"sin(arccos(x))", "(FUNC (QUOTE (SIN (FUNC (QUOTE (ARCCOS x))))))"},
      {"sin(x)", "(FUNC (QUOTE (SIN x)))"},
      {"sin(2x+x)", "(FUNC (QUOTE (SIN (PROD 3 x))))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
  // The parser reads "exp" as three variables; EXP comes from lessons.
  EXPECT_EQ(simplified_form("(FUNC (QUOTE (EXP (SUM x x))))"), "(FUNC (QUOTE (EXP (PROD 2 x))))");
}

// Zero and negative numbers have no logarithm here, but ln(-x) is kept because the sign of x is
// not known. LN undoes powers of e, while LOG leaves e alone. The typed log2(8) becomes ln 8 over
// ln 2 and is not worked out to 3.
TEST_F(SimplifyFunctions, Logarithms) {
  const TextCase cases[] = {
      {"ln(1)", "0"},
      {"log(1)", "0"},
      {"ln(0)", "(UNDEFINED (QUOTE (FUNC (QUOTE (LN 0)))))"},
      {"log(0)", "(UNDEFINED (QUOTE (FUNC (QUOTE (LOG 0)))))"},
      {"log(-2)", "(UNDEFINED (QUOTE (FUNC (QUOTE (LOG -2)))))"},
      {"ln(-1/2)", "(UNDEFINED (QUOTE (FUNC (QUOTE (LN (QUOT -1 2))))))"},
      {"ln(-x)", "(FUNC (QUOTE (LN (NEG x))))"},
      {"ln(x)", "(FUNC (QUOTE (LN x)))"},
      {"ln(e)", "1"},
      {"ln(e^3)", "3"},
      {"ln(e^x)", "x"},
      {"log(e)", "(FUNC (QUOTE (LOG e)))"},
      {"log10(1)", "0"},
      {"log10(0)", "(UNDEFINED (QUOTE (FUNC (QUOTE (LOGA 10 0)))))"},
      {"log2(8)", "(QUOT (FUNC (QUOTE (LN 8))) (FUNC (QUOTE (LN 2))))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
  // Here the base is given directly. A power of that same base yields its exponent, and base e
  // turns into LN. Base 0 is undefined at once, but base 1 fails a step later: the change of base
  // divides by ln 1, which is 0, so the undefined form shows that quotient.
  const TextCase forms[] = {
      {"(FUNC (QUOTE (LOGA 2 (PWR 2 k))))", "k"},
      {"(FUNC (QUOTE (LOGA x (PWR x 3))))", "3"},
      {"(FUNC (QUOTE (LOGA 0 x)))", "(UNDEFINED (QUOTE (FUNC (QUOTE (LOGA 0 x)))))"},
      {"(FUNC (QUOTE (LOGA e x)))", "(FUNC (QUOTE (LN x)))"},
      {"(FUNC (QUOTE (LOGA 1 x)))", "(UNDEFINED (QUOTE (QUOT (FUNC (QUOTE (LN x))) 0)))"},
  };
  for (const TextCase& c : forms) EXPECT_EQ(simplified_form(c.input), c.expected) << c.input;
}

// Signs of constant expressions with roots are decided by their value: 1-&2 is about -0.414, so
// its absolute value is printed as &2-1 and its sign is -1. In the same way &2, about 1.414, is
// smaller than 3/2. Where a variable leaves the sign or the order open, the function stays.
TEST_F(SimplifyFunctions, AbsoluteValueSignMinMax) {
  const TextCase cases[] = {
      {"|-3|", "3"},
      {"|3|", "3"},
      {"|-3/4|", "(QUOT 3 4)"},
      {"|2-5|", "3"},
      {"|1-&2|", "(DIF (PWR 2 (QUOT 1 2)) 1)"},
      {"|&2-1|", "(DIF (PWR 2 (QUOT 1 2)) 1)"},
      {"|x|", "(FUNC (QUOTE (ABS x)))"},
      {"|e|", "e"},
      {"|-e|", "e"},
      {"|i|", "(FUNC (QUOTE (ABS i)))"},
      {"sign(-1/2)", "-1"},
      {"sign(0)", "0"},
      {"sign(7)", "1"},
      {"sign(1-&2)", "-1"},
      {"sign(x)", "(FUNC (QUOTE (SIGN x)))"},
      {"max(2,3)", "3"},
      {"min(2,3)", "2"},
      {"max(3,3)", "3"},
      {"min(1/2,1/3)", "(QUOT 1 3)"},
      {"min(1/3,1/2)+1", "(QUOT 4 3)"},
      {"min(&2,3/2)", "(PWR 2 (QUOT 1 2))"},
      {"max(x,1)", "(FUNC (QUOTE (MAX x 1)))"},
      {"min(2^100,2^99)", "633825300114114700748351602688"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
  // Pi (the glyph 16, read here as "#") is its own absolute value.
  EXPECT_EQ(simplified_form("(FUNC (QUOTE (ABS #)))"), "\x10");
  // The same |i| that stayed an ABS form in the table has the value 1 once this setting is on.
  apply(Settings{.complex = true});
  EXPECT_EQ(simplified_text("|i|"), "1");
  EXPECT_EQ(simplified_text("|-i|"), "1");
}

// Factors are compared through nested products, so b drops out of (a b c)/(b d). Both sides of a
// SENTENCE may be cancelled, but a sum is returned untouched, even with x/x inside it.
TEST_F(SimplifyFunctions, CancelRemovesSharedFactors) {
  const TextCase cases[] = {
      {"x", "x"},
      {"(QUOT (PROD 2 x) (PROD x y))", "(QUOT 2 y)"},
      {"(PROD (QUOT x y) (QUOT y x))", "1"},
      {"(QUOT (NEG x) (PROD x y))", "(QUOT -1 y)"},
      {"(QUOT (PROD x y) x)", "y"},
      {"(QUOT x y)", "(QUOT x y)"},
      {"(QUOT (PROD (PROD a b) c) (PROD b d))", "(QUOT (PROD a c) d)"},
      {"(PROD 2 (QUOT x 2))", "x"},
      {"(PROD x y)", "(PROD x y)"},
      {"(SENTENCE EQC (QUOT (PROD 2 x) x) y)", "(SENTENCE EQC 2 y)"},
      {"(SUM (QUOT x x) 1)", "(SUM (QUOT x x) 1)"},
      {"(QUOT x 0)", "(UNDEFINED (QUOTE (QUOT x 0)))"},
      {"(QUOT x (MAT (QUOTE (1 1 2))))", "(UNDEFINED (QUOTE (QUOT x (MAT (QUOTE (1 1 2))))))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(CANCEL, {c.input}), c.expected) << c.input;
}

// With empty hooks a matrix form comes back as it went in and no null pointer is called. Division
// by a matrix is the exception among these rows: it is undefined whether or not a hook exists.
TEST_F(SimplifyFunctions, MatrixCasesWithoutTheMatrixArithmetic) {
  matrix_arithmetic = {nullptr, nullptr, nullptr, nullptr, nullptr};
  const TextCase cases[] = {
      {"(SUM (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 y))))", "(SUM (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 y))))"},
      {"(PROD 2 (MAT (QUOTE (1 1 x))))", "(PROD 2 (MAT (QUOTE (1 1 x))))"},
      {"(QUOT (MAT (QUOTE (1 1 x))) 2)", "(QUOT (MAT (QUOTE (1 1 x))) 2)"},
      {"(NEG (MAT (QUOTE (1 1 x))))", "(NEG (MAT (QUOTE (1 1 x))))"},
      {"(QUOT x (MAT (QUOTE (1 1 2))))", "(UNDEFINED (QUOTE (QUOT x (MAT (QUOTE (1 1 2))))))"},
      {"(PWR (MAT (QUOTE (1 1 x))) (QUOT 1 2))", "(PWR (MAT (QUOTE (1 1 x))) (QUOT 1 2))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_form(c.input), c.expected) << c.input;
}

// The calls the matrix hooks received, as "name arguments".
std::vector<std::string> MatrixCalls;

// A recording hook of two arguments that answers the identifier T.
template <int Tag>
void record_two() {
  // The order of the names must match the order in which the recorders are placed in
  // matrix_arithmetic, since Tag is the index here.
  static const char* names[] = {"add", "multiply", "scale", "divide"};
  std::string entry = names[Tag];
  // The second argument is on top of the stack, so element(1) is the first one.
  entry += " " + printed(element(1)) + " " + printed(element(0));
  MatrixCalls.push_back(entry);
  // Dropping the second argument makes the first the top slot, and T then overwrites it. Two
  // arguments are thus replaced by one result.
  LPOP();
  slot_ref(StackTop) = id::T;
}

void record_negate() {
  MatrixCalls.push_back("negate " + printed(element(0)));
  slot_ref(StackTop) = id::T;
}

// Two matrices go to multiply, and a matrix with anything else goes to scale. The matrix always
// reaches scale as the first argument in these rows: the product of 2 and a matrix is recorded
// with the matrix before the 2.
TEST_F(SimplifyFunctions, MatrixArithmeticGoesThroughItsHooks) {
  matrix_arithmetic = {record_two<0>, record_two<1>, record_two<2>, record_two<3>, record_negate};
  MatrixCalls.clear();
  const char* forms[] = {
      "(SUM (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 y))))",
      "(PROD (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 y))))",
      "(PROD 2 (MAT (QUOTE (1 1 x))))",
      "(PROD (MAT (QUOTE (1 1 x))) y)",
      "(QUOT (MAT (QUOTE (1 1 x))) 2)",
      "(NEG (MAT (QUOTE (1 1 x))))",
  };
  for (const char* form : forms) EXPECT_EQ(canonical_form(form), "T") << form;
  const std::vector<std::string> expected = {
      "add (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 y)))",
      "multiply (MAT (QUOTE (1 1 x))) (MAT (QUOTE (1 1 y)))",
      "scale (MAT (QUOTE (1 1 x))) 2",
      "scale (MAT (QUOTE (1 1 x))) y",
      "divide (MAT (QUOTE (1 1 x))) 2",
      "negate (MAT (QUOTE (1 1 x)))",
  };
  // Comparing the whole list also proves the order of the calls and that no form called a second
  // hook.
  EXPECT_EQ(MatrixCalls, expected);
}

// Kept outside the test because the poll lambda has no captures and could not reach a local
// counter.
int BreakPolls = 0;

TEST_F(SimplifyFunctions, TheArithmeticPollsForABreak) {
  BreakPolls = 0;
  callouts.poll_break = [] {
    ++BreakPolls;
    // The poll lowers the flag itself. If it stayed up, later checks in the same simplification
    // could poll again and the count of 1 would not hold.
    BreakFlag = false;
  };
  EXPECT_EQ(simplified_text("x+1"), "(SUM x 1)");
  EXPECT_EQ(BreakPolls, 0);
  BreakFlag = true;
  EXPECT_EQ(simplified_text("x+1"), "(SUM x 1)");
  EXPECT_EQ(BreakPolls, 1);
}

// The poll throws to the SMERROR tag from the middle of the expansion, and CATCH must return the
// thrown NIL in place of the form's value.
TEST_F(SimplifyFunctions, ABreakAnsweredNoAbandonsTheWork) {
  callouts.poll_break = [] {
    BreakFlag = false;
    lisp_throw(id::SMERROR, NIL);
  };
  int depth = StackTop;
  LPUSH(id::SMERROR);
  push_datum("(SIMP (QUOTE (PWR (SUM x 1) 20)))");
  // The flag goes up last, after the tag and the form are on the stack, so the break is met while
  // CATCH evaluates the form.
  BreakFlag = true;
  CATCH();
  EXPECT_EQ(printed(slot_value(StackTop)), "NIL");
  // The tag and the form were two entries and one result replaces them. Anything the abandoned
  // expansion had pushed must be gone too.
  EXPECT_EQ(StackTop, depth + 1);
  StackTop = depth;
  EXPECT_FALSE(BreakFlag);
}

}  // namespace
