// The one-step commands that build a new form from the current expression:
// ADD, SUBTRACT, MULTIPLY, DIVIDE, RAISETO, NEGATE and RECIPROCAL, and the
// two that rewrite it, SIMPLIFY and REDUCE.
#include <gtest/gtest.h>

#include "calc/algebra.h"
#include "calc/algebra_fixture.h"
#include "math/forms.h"
#include "math/forms_support.h"
#include "math/simplifier.h"

namespace {

// Runs the builder commands on typed expressions and checks both the form that comes back and the
// errors reported. A table row goes through command(), which parses its texts onto the ValueStack,
// calls the native and shows the result as data. The undefined and matrix tests call run()
// directly, because they need forms made by SIMP or pushed as a datum, and so they put StackTop
// back themselves.
struct BuilderCase {
  void (*native)();
  const char* name;
  CommandCase row;
};

// A step may still pick a shorter form without simplifying: adding -3 to x gives (DIF x 3), and
// subtracting -3 gives (SUM x 3). NEGATE changes the sign of a number outright, so x=2 gets -2 on
// the right, while x and the sum x+1 are wrapped in NEG.
const BuilderCase BuilderCases[] = {
    // Nothing is simplified: the step itself is the result.
    {ADD, "ADD", {{"2x+3", "5"}, "(SUM (SUM (PROD 2 x) 3) 5)", 0}},
    {ADD, "ADD", {{"x", "-3"}, "(DIF x 3)", 0}},
    {ADD, "ADD", {{"x", "-3/4"}, "(DIF x (QUOT 3 4))", 0}},
    {SUB, "SUB", {{"x", "-3"}, "(SUM x 3)", 0}},
    {SUB, "SUB", {{"x", "y"}, "(DIF x y)", 0}},
    {MUL, "MUL", {{"x+1", "2"}, "(PROD (SUM x 1) 2)", 0}},
    {DIV, "DIV", {{"x", "y+1"}, "(QUOT x (SUM y 1))", 0}},
    {EXPT, "EXPT", {{"x", "2"}, "(PWR x 2)", 0}},
    // Relations take the step on both sides, built and not simplified.
    {ADD, "ADD", {{"x=1", "2"}, "(SENTENCE EQC (SUM x 2) (SUM 1 2))", 0}},
    {SUB, "SUB", {{"x+2=5", "2"}, "(SENTENCE EQC (DIF (SUM x 2) 2) (DIF 5 2))", 0}},
    {MUL, "MUL", {{"x/2=3", "2"}, "(SENTENCE EQC (PROD (QUOT x 2) 2) (PROD 3 2))", 0}},
    {DIV, "DIV", {{"2x=6", "2"}, "(SENTENCE EQC (QUOT (PROD 2 x) 2) (QUOT 6 2))", 0}},
    {EXPT, "EXPT", {{"x=3", "2"}, "(SENTENCE EQC (PWR x 2) (PWR 3 2))", 0}},
    {EXPT, "EXPT", {{"x", "y=2"}, "NIL", 203}},
    {NEGATE, "NEGATE", {{"-5"}, "5", 0}},
    {NEGATE, "NEGATE", {{"-y"}, "y", 0}},
    {NEGATE, "NEGATE", {{"3/4"}, "(QUOT -3 4)", 0}},
    {NEGATE, "NEGATE", {{"x+1"}, "(NEG (SUM x 1))", 0}},
    {NEGATE, "NEGATE", {{"x=2"}, "(SENTENCE EQC (NEG x) -2)", 0}},
    {RECIP, "RECIP", {{"3"}, "(QUOT 1 3)", 0}},
    {RECIP, "RECIP", {{"1/x"}, "x", 0}},
    {RECIP, "RECIP", {{"x"}, "(QUOT 1 x)", 0}},
    {RECIP, "RECIP", {{"2/(x+1)"}, "(QUOT (SUM x 1) 2)", 0}},
    {RECIP, "RECIP", {{"x^2"}, "(QUOT 1 (PWR x 2))", 0}},
    {RECIP, "RECIP", {{"x=1/y"}, "(SENTENCE EQC (QUOT 1 x) y)", 0}},
    {SIMP, "SIMP", {{"2x+3+5"}, "(SUM (PROD 2 x) 8)", 0}},
    {SIMP, "SIMP", {{"x+2=1+2"}, "(SENTENCE EQC (SUM x 2) 3)", 0}},
    // REDUCE removes equal factors only.
    {CANCEL, "CANCEL", {{"(2x)/(2y)"}, "(QUOT x y)", 0}},
    {CANCEL, "CANCEL", {{"(2x)/(4y)"}, "(QUOT (PROD 2 x) (PROD 4 y))", 0}},
};

class AlgebraBuilders : public AlgebraTest {};

TEST_F(AlgebraBuilders, EachCommandBuildsItsStep) {
  for (const BuilderCase& c : BuilderCases) {
    // Errors collects across calls, so without this the 203 from raising x to y=2 would show up in
    // the rows after it.
    calc_screen_test::Errors.clear();
    EXPECT_EQ(command(c.native, c.row.typed), c.row.expected) << c.name << " of " << c.row.typed[0];
    std::vector<int> expected_errors;
    if (c.row.error != 0) expected_errors.push_back(c.row.error);
    EXPECT_EQ(errors(), expected_errors) << c.name << " of " << c.row.typed[0];
  }
}

TEST_F(AlgebraBuilders, AnUndefinedOperandIsTheResult) {
  const int depth = StackTop;
  LispValue x = expression("x");
  LPUSH(expression("1/0"));
  // SIMP takes 1/0 from the top of the stack and leaves the undefined form in its place, where
  // element(0) finds it.
  SIMP();
  LispValue undefined = element(0);
  ASSERT_TRUE(undefp(undefined)) << shown(undefined);
  for (void (*builder)() : {ADD, SUB, MUL, DIV, EXPT}) {
    // The operand is tried in both positions, and the result must be that same value, not a new
    // form wrapped around it.
    EXPECT_EQ(run(builder, {x, undefined}), undefined);
    EXPECT_EQ(run(builder, {undefined, x}), undefined);
  }
  StackTop = depth;
}

TEST_F(AlgebraBuilders, ReciprocalOfAMatrixIsRefused) {
  const int depth = StackTop;
  forms_test::push_datum("(MAT (QUOTE (1 2 x y)))");
  EXPECT_EQ(run(RECIP, {element(0)}), NIL);
  EXPECT_EQ(errors(), std::vector<int>{211});
  StackTop = depth;
}

}  // namespace
