// Differentiation: the derivative rules as built before simplification,
// DIFF's checks and errors, the variables it puts back, the lessons' use
// of DIFF and FACTOR outside the calculator, and the work kept whole
// through a break or a collection.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calculus_fixture.h"
#include "calc/lesson_variables.h"
#include "screen/frame_buffer.h"

namespace {

using calculus_test::leave_free_pairs;

// In most tables `input` is a whole form written as data; in the table of outer rows it is a bare
// function name that the loop wraps into a call on x.
struct DataCase {
  const char* input;
  const char* expected;
};

class Derivative : public CalculusTest {
 protected:
  // The unsimplified derivative of the form written as data, with respect
  // to x.
  static std::string built(const char* data) {
    // `derivative` is handed just the form, so the variable is set here beforehand. Both cells
    // keep x after the call.
    value_cell(id::DIFFVAR) = id::ch('x');
    value_cell(id::SLV4VAR) = id::ch('x');
    return on_data(derivative, {data});
  }
};

// The expected forms are deliberately raw: x-3 must give 1-0, not 1. The power row x^3 shows the
// pattern, 3 times x^(3-1) times the derivative of the base, with the subtraction still standing.
// For 2^x the general rule gives 2^x times (x*(0/2) + 1*ln 2).
TEST_F(Derivative, EachRuleAsItIsBuilt) {
  const DataCase cases[] = {
      {"x", "1"},
      {"5", "0"},
      {"y", "0"},
      {"(FIXED_POINT (QUOT 25 10))", "0"},
      {"(RATNUM 1 2)", "0"},
      {"(SUM x y)", "(SUM 1 0)"},
      {"(DIF x 3)", "(DIF 1 0)"},
      // A negation is the product rule on -1 and its operand.
      {"(NEG x)", "(SUM (PROD 0 x) (PROD -1 1))"},
      {"(PROD x y)", "(SUM (PROD 1 y) (PROD x 0))"},
      {"(QUOT 1 x)", "(QUOT (DIF (PROD 0 x) (PROD 1 1)) (PWR x 2))"},
      // A power with a free exponent, and one without.
      {"(PWR x 3)", "(PROD (PROD 3 (PWR x (DIF 3 1))) 1)"},
      {"(PWR 2 x)", "(PROD (PWR 2 x) (SUM (PROD x (QUOT 0 2)) (PROD 1 (FUNC (QUOTE (LN 2))))))"},
      {"(PWR x x)", "(PROD (PWR x x) (SUM (PROD x (QUOT 1 x)) (PROD 1 (FUNC (QUOTE (LN x))))))"},
      // The markers of a shown form are looked through.
      {"(DOT (PAREN (PWR x 2)))", "(PROD (PROD 2 (PWR x (DIF 2 1))) 1)"},
      {"(CYAN x)", "1"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(built(c.input), c.expected) << c.input;
  // Nothing clears the errors between the rows, so this one check covers the whole table.
  EXPECT_TRUE(errors().empty());
}

// A row holds the outer derivative alone. The loop adds the inner factor, which is 1 because the
// argument is x itself, so SIN is expected as cos(x) times 1.
TEST_F(Derivative, EachOuterRowOfTheBuiltInFunctions) {
  const DataCase cases[] = {
      {"SIN", "(FUNC (QUOTE (COS x)))"},
      {"COS", "(NEG (FUNC (QUOTE (SIN x))))"},
      {"TAN", "(PWR (FUNC (QUOTE (SEC x))) 2)"},
      {"COT", "(NEG (PWR (FUNC (QUOTE (CSC x))) 2))"},
      {"SEC", "(PROD (FUNC (QUOTE (SEC x))) (FUNC (QUOTE (TAN x))))"},
      {"CSC", "(NEG (PROD (FUNC (QUOTE (CSC x))) (FUNC (QUOTE (COT x)))))"},
      {"LN", "(QUOT 1 x)"},
      {"ARCSIN", "(QUOT 1 (PWR (DIF 1 (PWR x 2)) (QUOT 1 2)))"},
      {"ARCCOS", "(QUOT -1 (PWR (DIF 1 (PWR x 2)) (QUOT 1 2)))"},
      // 1 + x^2 is simplified and back in prefix form: nothing canonical
      // stands inside the derivative.
      {"ARCTAN", "(QUOT 1 (SUM (PWR x 2) 1))"},
      {"ARCCOT", "(QUOT -1 (SUM (PWR x 2) 1))"},
      {"ARCSEC", "(QUOT 1 (PROD x (PWR (DIF (PWR x 2) 1) (QUOT 1 2))))"},
      {"ARCCSC", "(QUOT -1 (PROD x (PWR (DIF (PWR x 2) 1) (QUOT 1 2))))"},
      {"EXP", "(FUNC (QUOTE (EXP x)))"},
  };
  for (const DataCase& c : cases) {
    const std::string form = std::string("(FUNC (QUOTE (") + c.input + " x)))";
    EXPECT_EQ(built(form.c_str()), std::string("(PROD ") + c.expected + " 1)") << c.input;
  }
  // ABS stands outside the table because its factors come in the other order: the inner 1 first,
  // then x/|x|.
  EXPECT_EQ(built("(FUNC (QUOTE (ABS x)))"), "(PROD 1 (QUOT x (FUNC (QUOTE (ABS x)))))");
  // LOG goes through the quotient rule as ln(x)/ln(10): ((1/x * 1)*ln(10) - ln(x)*0) / ln(10)^2.
  // The derivative of ln(10) is already 0 here, as the constant is free of x.
  EXPECT_EQ(built("(FUNC (QUOTE (LOG x)))"),
            "(QUOT (DIF (PROD (PROD (QUOT 1 x) 1) (FUNC (QUOTE (LN 10)))) (PROD (FUNC (QUOTE (LN x))) 0)) "
            "(PWR (FUNC (QUOTE (LN 10))) 2))");
  // The chain rule: the outer derivative times the inner one.
  EXPECT_EQ(built("(FUNC (QUOTE (SIN (PROD 3 x))))"), "(PROD (FUNC (QUOTE (COS (PROD 3 x)))) (SUM (PROD 0 x) (PROD 3 1)))");
  // Free of the variable: 0 at once.
  EXPECT_EQ(built("(FUNC (QUOTE (SIN y)))"), "0");
  EXPECT_TRUE(errors().empty());
}

// There are three outcomes: a rule applies, no rule exists and the result is NIL with error 181,
// or the call is wrapped in UNDEFINED without an error. An `error` of 0 means that none may be
// reported.
TEST_F(Derivative, IntegralFormsAndFunctionsWithoutARule) {
  struct FailCase {
    const char* input;
    const char* expected;
    int error;
  };
  const FailCase cases[] = {
      {"(INT_FRM (PWR x 2) x)", "(PWR x 2)", 0},
      {"(INDEFINT (PWR t 2) t)", "0", 0},
      // An integral in another variable of an integrand in x: no rule.
      {"(INT_FRM (PWR x 2) t)", "NIL", 181},
      {"\"text\"", "NIL", 181},
      {"(FTORIAL x)", "NIL", 181},
      {"(FUNC (QUOTE (SIGN x)))", "NIL", 181},
      // A failure anywhere ends the whole derivative, reported once.
      {"(SUM (PROD x \"text\") (PWR x 2))", "NIL", 181},
      {"(FUNC (QUOTE (f x)))", "(UNDEFINED (QUOTE (FUNC (QUOTE (f x)))))", 0},
      {"(FUNC (QUOTE (LOGA 0 x)))", "(UNDEFINED (QUOTE (FUNC (QUOTE (LOGA 0 x)))))", 0},
  };
  for (const FailCase& c : cases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(built(c.input), c.expected) << c.input;
    // The whole list is compared, so a failure reported again on its way out through the enclosing
    // SUM would give two entries and fail the row.
    std::vector<int> expected_errors;
    if (c.error != 0) expected_errors.push_back(c.error);
    EXPECT_EQ(errors(), expected_errors) << c.input;
  }
}

// Error 116 is about the second argument, which must be a variable: e and i are refused like
// numbers and products. Error 148 is about the expression, such as a relation, sign, min or a
// division by zero. A variable that does not occur in the expression is accepted and gives 0.
TEST_F(Derivative, DiffChecksItsArgumentsFirst) {
  struct DiffCase {
    const char* typed[2];
    const char* expected;
    int error;
  };
  const DiffCase cases[] = {
      {{"x^2", "x"}, "(PROD 2 x)", 0},
      {{"x^2", "y"}, "0", 0},
      {{"5", "x"}, "0", 0},
      {{"t^3", "t"}, "(PROD 3 (PWR t 2))", 0},
      {{"x", "2x"}, "NIL", 116},
      {{"x", "#"}, "NIL", 116},
      {{"x", "e"}, "NIL", 116},
      {{"x", "i"}, "NIL", 116},
      {{"x", "2"}, "NIL", 116},
      {{"x=1", "x"}, "NIL", 148},
      {{"x<y", "y"}, "NIL", 148},
      {{"sign(x)", "x"}, "NIL", 148},
      {{"min(x,1)", "x"}, "NIL", 148},
      {{"x+1/0", "x"}, "NIL", 148},
  };
  for (const DiffCase& c : cases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(command(DIFF, {c.typed[0], c.typed[1]}), c.expected) << c.typed[0] << " by " << c.typed[1];
    std::vector<int> expected_errors;
    if (c.error != 0) expected_errors.push_back(c.error);
    EXPECT_EQ(errors(), expected_errors) << c.typed[0] << " by " << c.typed[1];
  }
  // These forms are given as data instead of typed text. Definite integrals are refused here,
  // although `derivative` itself has a rule for INT_FRM and INDEFINT.
  const DataCase refused[] = {
      {"(MAT (QUOTE (1 1 x)))", "NIL"},
      {"(WRITE_FORM (QUOTE (\"a\" x)))", "NIL"},
      {"(DEFINT x 1 0 x)", "NIL"},
      {"(DEFINT2 x 1 0 x)", "NIL"},
  };
  for (const DataCase& c : refused) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(on_data(DIFF, {c.input, "x"}), c.expected) << c.input;
    EXPECT_EQ(errors(), std::vector<int>{148}) << c.input;
  }
}

// The quotient rule gives -2(x+1)/(x+1)^4, which cancels to -2/(x+1)^3. Multiplied out, the
// denominator is x^3+3x^2+3x+1, the nested sum expected first.
TEST_F(Derivative, QuotientsAreFactoredAndCancelled) {
  // With EXPAND off the factors stay; with it on the cancelled quotient is
  // multiplied out again.
  EXPECT_EQ(command(DIFF, {"1/(x+1)^2", "x"}),
            "(QUOT -2 (SUM (SUM (SUM (PWR x 3) (PROD 3 (PWR x 2))) (PROD 3 x)) 1))");
  value_cell(id::EXPAND) = NIL;
  const std::string kept = command(DIFF, {"1/(x+1)^2", "x"});
  // Two fragments are checked instead of the full form: the factor x+1 must survive, and x^3,
  // which appears when the cube is multiplied out, must not.
  EXPECT_NE(kept.find("(SUM x 1)"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("(PWR x 3)"), std::string::npos) << kept;
}

TEST_F(Derivative, DiffPutsItsVariablesBack) {
  // The two values differ from each other and from x, so a swapped or forgotten restore shows.
  value_cell(id::DIFFVAR) = id::ch('q');
  value_cell(id::SLV4VAR) = id::ch('r');
  EXPECT_EQ(command(DIFF, {"sin(x)", "x"}), "(FUNC (QUOTE (COS x)))");
  EXPECT_EQ(value_cell(id::DIFFVAR), id::ch('q'));
  EXPECT_EQ(value_cell(id::SLV4VAR), id::ch('r'));
  const int depth = StackTop;
  LispValue x = expression("(x^2+1)/(x-1)");
  value_cell(id::EXPAND) = NIL;
  // The lambda holds what must be true after a run is cut short: the outer q and r are back, and
  // EXPAND still has the NIL set just above, even if DIFF changed it while working.
  const int abandoned = break_at_every_poll(DIFF, {x, id::ch('x')}, [] {
    EXPECT_EQ(value_cell(id::DIFFVAR), id::ch('q'));
    EXPECT_EQ(value_cell(id::SLV4VAR), id::ch('r'));
    EXPECT_EQ(value_cell(id::EXPAND), NIL);
    EXPECT_EQ(value_cell(id::COMPLEX), NIL);
  });
  // Without enough abandoned runs the checks in the lambda would prove little.
  EXPECT_GT(abandoned, 5);
  StackTop = depth;
}

TEST_F(Derivative, CollectionsInTheMiddleKeepTheWorkWhole) {
  const int depth = StackTop;
  LispValue x = expression("xsin(x)/(x^2-1)");
  // The reference is DIFF's own result before the free pairs are cut down, so this test is about
  // stability and not about the right derivative.
  const std::string expected = shown(run(DIFF, {x, id::ch('x')}));
  int collected = 0;
  // The 45 rounds start with 0, 9, 18 and so on up to 396 free pairs, which moves the point where
  // the collector steps in to different places in the work.
  for (int left = 0; left < 400; left += 9) {
    leave_free_pairs(left);
    // The count is read after the free pairs are cut down, so a collection during that setup is
    // not credited to DIFF.
    const int runs = CollectorRunCount.reclaim;
    EXPECT_EQ(shown(run(DIFF, {x, id::ch('x')})), expected) << left;
    if (CollectorRunCount.reclaim != runs) ++collected;
  }
  // Equal results mean something only if collections really happened during DIFF, here in more
  // than 20 of the 45 rounds.
  EXPECT_GT(collected, 20);
  StackTop = depth;
}

TEST_F(Derivative, LessonsApplyDiffAndFactorOutsideTheCalculator) {
  InCalculator = false;
  // A copy of the screen memory is kept to be compared at the end, since errors and results alike
  // must leave the picture untouched outside the calculator.
  std::array<std::uint8_t, 16384> before{};
  std::memcpy(before.data(), CgaMemory.data(), before.size());
  struct LessonCase {
    const char* form;
    const char* expected;
    int error;
  };
  // The forms are evaluated as lesson code, not typed. FACTOR splits 12 into 3*2*2, nested to the
  // left, and hands a text back unchanged without an error.
  const LessonCase cases[] = {
      {"(DIFF (PWR x 2) x)", "(PROD 2 x)", 0},
      {"(DIFF (PWR x 2) 2)", "NIL", 116},
      {"(DIFF (SENTENCE EQC x 1) x)", "NIL", 148},
      {"(FACTOR (DIF (PWR x 2) 9))", "(PROD (DIF x 3) (SUM x 3))", 0},
      {"(FACTOR 12)", "(PROD (PROD 3 2) 2)", 0},
      {"(FACTOR \"text\")", "\"text\"", 0},
  };
  for (const LessonCase& c : cases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(on_data(EVAL_SUBST, {c.form}), c.expected) << c.form;
    std::vector<int> expected_errors;
    if (c.error != 0) expected_errors.push_back(c.error);
    EXPECT_EQ(errors(), expected_errors) << c.form;
  }
  EXPECT_EQ(std::memcmp(before.data(), CgaMemory.data(), before.size()), 0) << "nothing is drawn";
}

}  // namespace
