// The isolation by inverse operations, head by head, through the solving
// routine on equations written as data; the at-once report of a product or
// power of free parts; and EXPAND put back when a break abandons the work.
#include <algorithm>
#include <ostream>

#include "lisp/machine_flags.h"
#include "math/forms_support.h"
#include "solving_fixture.h"
#include "support/test_names.h"

namespace {

struct IsolationCase {
  const char* equation;  // as data
  int outcome;
  std::vector<std::string> solutions;  // newest first
  std::vector<std::string> steps;      // oldest first; empty: not compared
};

void PrintTo(const IsolationCase& c, std::ostream* os) { *os << c.equation; }

class IsolationTest : public SolvingTest, public testing::WithParamInterface<IsolationCase> {};

TEST_P(IsolationTest, SolutionsAndSteps) {
  const IsolationCase& c = GetParam();
  const int depth = StackTop;
  const LispValue x = forms_test::held(c.equation);
  run(solve_for, {x, id::ch('x')});
  StackTop = depth;
  EXPECT_EQ(value_cell(id::SLV4ERR), small_int(c.outcome));
  EXPECT_EQ(shown_list(value_cell(id::SOLUTIONS), true), c.solutions);
  if (!c.steps.empty()) {
    std::vector<std::string> steps = shown_list(value_cell(id::SSTEPS), false);
    std::reverse(steps.begin(), steps.end());
    EXPECT_EQ(steps, c.steps);
  }
  EXPECT_TRUE(errors().empty());
}

const IsolationCase Cases[] = {
    // Logarithms give way to powers, trigonometric functions to inverses.
    {"(SENTENCE EQC (FUNC (QUOTE (LN x))) 2)", 0, {"(PWR e 2)"},
     {"(SENTENCE EQC (FUNC (QUOTE (LN x))) 2)", "(SENTENCE EQC x (PWR e 2))", "(SENTENCE EQC x (PWR e 2))"}},
    {"(SENTENCE EQC (FUNC (QUOTE (LOG x))) 2)", 0, {"100"}, {}},
    {"(SENTENCE EQC (FUNC (QUOTE (LOGA 2 x))) 3)", 0, {"8"}, {}},
    // The base holds the variable: the sides change places.
    {"(SENTENCE EQC (FUNC (QUOTE (LOGA x 8))) 3)", 0, {"2"},
     {"(SENTENCE EQC (FUNC (QUOTE (LOGA x 8))) 3)", "(SENTENCE EQC (PWR x 3) 8)",
      "(SENTENCE EQC x (PWR 8 (QUOT 1 3)))", "(SENTENCE EQC x 2)"}},
    {"(SENTENCE EQC (FUNC (QUOTE (SIN x))) y)", 0, {"(FUNC (QUOTE (ARCSIN y)))"},
     {"(SENTENCE EQC (FUNC (QUOTE (SIN x))) y)", "(SENTENCE EQC x (FUNC (QUOTE (ARCSIN y))))",
      "(SENTENCE EQC x (FUNC (QUOTE (ARCSIN y))))"}},
    {"(SENTENCE EQC (FUNC (QUOTE (ARCTAN x))) y)", 0, {"(FUNC (QUOTE (TAN y)))"}, {}},
    {"(SENTENCE EQC (FUNC (QUOTE (SEC x))) y)", 0, {"(FUNC (QUOTE (ARCSEC y)))"}, {}},
    // A function without an inverse here stops the isolation; the equation
    // reached is kept (its right side shown here).
    {"(SENTENCE EQC (FUNC (QUOTE (ABS x))) 2)", 7, {"2"}, {"(SENTENCE EQC (FUNC (QUOTE (ABS x))) 2)"}},
    // A negation moves to the right side without a step of its own.
    {"(SENTENCE EQC (NEG x) 3)", 0, {"-3"}, {"(SENTENCE EQC (NEG x) 3)", "(SENTENCE EQC x -3)"}},
    // A free factor divides the right side.
    {"(SENTENCE EQC (PROD x 4) 2)", 0, {"(QUOT 1 2)"},
     {"(SENTENCE EQC (PROD x 4) 2)", "(SENTENCE EQC x (QUOT 2 4))", "(SENTENCE EQC x (QUOT 1 2))"}},
    // A power 0 leaves 1; a free base gives the logarithm to that base.
    {"(SENTENCE EQC (PWR x 0) 5)", 5, {"5"}, {"(SENTENCE EQC (PWR x 0) 5)", "(SENTENCE EQC 1 5)"}},
    {"(SENTENCE EQC (PWR 3 x) y)", 0, {"(QUOT (FUNC (QUOTE (LN y))) (FUNC (QUOTE (LN 3))))"},
     {"(SENTENCE EQC (PWR 3 x) y)", "(SENTENCE EQC x (FUNC (QUOTE (LOGA 3 y))))",
      "(SENTENCE EQC x (QUOT (FUNC (QUOTE (LN y))) (FUNC (QUOTE (LN 3)))))"}},
    // An odd root has no twin; an even one puts it on the work list.
    {"(SENTENCE EQC (PWR x 3) -8)", 0, {"-2"}, {}},
    {"(SENTENCE EQC (PWR x (QUOT 2 3)) 4)", 0, {"-8", "8"}, {}},
    // 1, 0 and -1 to a power of the variable.
    {"(SENTENCE EQC (PWR 1 x) 1)", 6, {}, {}},
    {"(SENTENCE EQC (PWR 0 x) 0)", 6, {}, {}},
    {"(SENTENCE EQC (PWR -1 x) -1)", 6, {}, {}},
    // A quotient with a numerator 0 on the right: its own numerator, or 1 = 0.
    {"(SENTENCE EQC (QUOT (SUM x 1) x) 0)", 0, {"-1"}, {}},
    {"(SENTENCE EQC (QUOT 2 (SUM x 1)) 0)", 5, {"0"},
     {"(SENTENCE EQC (QUOT 2 (SUM x 1)) 0)", "(SENTENCE EQC 1 0)"}},
    // Cross-multiplied and simplified, then split again.
    {"(SENTENCE EQC (QUOT x (SUM x 1)) 2)", 0, {"-2"}, {}},
    {"(SENTENCE EQC (QUOT 6 x) 3)", 0, {"2"}, {}},
    // The free side on the left: the sides are exchanged.
    {"(SENTENCE EQC 6 (SUM x 1))", 0, {"5"}, {}},
    // Terms free of the variable move right with one subtraction.
    {"(SENTENCE EQC (SUM (SUM y (PROD 2 x)) 3) 7)", 0, {"(SUM (NEG (PROD (QUOT 1 2) y)) 2)"},
     {"(SENTENCE EQC (SUM (SUM y (PROD 2 x)) 3) 7)", "(SENTENCE EQC (PROD 2 x) (DIF 7 (SUM y 3)))",
      "(SENTENCE EQC x (QUOT (DIF 7 (SUM y 3)) 2))", "(SENTENCE EQC x (SUM (NEG (PROD (QUOT 1 2) y)) 2))"}},
    // The quadratic formula needs coefficients free of the variable.
    {"(SENTENCE EQC (SUM (PROD (FUNC (QUOTE (SIN x))) (PWR x 2)) x) 1)", 7, {"1"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Heads, IsolationTest, testing::ValuesIn(Cases), NameFromPrintedCase());

// A product whose factors are both free of the variable is reported at
// once, and the isolation stops on it.
TEST_F(SolvingTest, FreeProductIsReportedAtOnce) {
  for (const char* left : {"(PROD 2 y)", "(PWR y 2)"}) {
    value_cell(id::SLV4VAR) = id::ch('x');
    value_cell(id::SLV4LS) = forms_test::held(left);
    value_cell(id::SLV4RS) = small_int(4);
    calc_screen_test::Errors.clear();
    const int depth = StackTop;
    EXPECT_EQ(shown(run(FREEUP, {value_cell(id::SLV4LS)})), std::string("(SENTENCE EQC ") + left + " 4)");
    StackTop = depth;
    EXPECT_EQ(errors(), std::vector<int>{189}) << left;
  }
}

// A break answered No abandons the solver; EXPAND is as it was before.
TEST_F(SolvingTest, ABreakAnsweredNoPutsExpandBack) {
  static bool thrown;
  thrown = false;
  callouts.poll_break = [] {
    // Only once the solver has forced EXPAND on, which was off.
    if (value_cell(id::EXPAND) == id::YES) {
      BreakFlag = false;
      thrown = true;
      lisp_throw(id::SMERROR, NIL);
    }
  };
  value_cell(id::EXPAND) = NIL;
  BreakFlag = true;
  const SolverRun run = solve("x^2+3x=4");
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(run.abandoned);
  EXPECT_EQ(value_cell(id::EXPAND), NIL);
  BreakFlag = false;
}

}  // namespace
