// The evaluator: the three special forms, APPLY through the FunctionCells,
// EVLIS, and the control functions COND, EVAND, EVOR, TRACE and UNTRACE.
#include <gtest/gtest.h>

#include <ostream>

#include "eval_support.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"

namespace {

struct EvalCase {
  const char* form;
  const char* value;
};

// Names the case by its form in test listings.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.form; }

class EvalTest : public EvaluatorTest, public testing::WithParamInterface<EvalCase> {};

TEST_P(EvalTest, GivesValue) {
  const int depth = StackTop;
  EXPECT_EQ(evaluated(GetParam().form), GetParam().value) << GetParam().form;
  EXPECT_EQ(StackTop, depth);
  EXPECT_TRUE(RecordedLispErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EvalTest,
    testing::Values(
        // Atoms: identifiers give their value cell, everything else itself.
        EvalCase{"7", "7"}, EvalCase{"FRESHNAME", "FRESHNAME"}, EvalCase{"NIL", "NIL"},
        EvalCase{"\"ABC\"", "\"ABC\""}, EvalCase{"2.5", "2.500000"},
        // The special forms.
        EvalCase{"(QUOTE (A B))", "(A B)"}, EvalCase{"(QUOTE)", "NIL"},
        EvalCase{"(QUOTE A B)", "A"}, EvalCase{"(LIST 1 (QUOTE A))", "(1 A)"},
        EvalCase{"(LIST)", "NIL"}, EvalCase{"(SETQ Y (QUOTE (1 2)))", "(1 2)"},
        // Application: arguments evaluated, a dotted tail is one more.
        EvalCase{"(CONS 1 (QUOTE A))", "(1 . A)"}, EvalCase{"(CONS 1 . 2)", "(1 . 2)"},
        EvalCase{"(APPLY (QUOTE CONS) (QUOTE (1 2)))", "(1 . 2)"},
        EvalCase{"(EVAL (QUOTE (QUOTE Z)))", "Z"},
        EvalCase{"(EVLIS (QUOTE (1 (QUOTE A) . 2)))", "(1 A 2)"},
        EvalCase{"(EVLIS 5)", "5"}, EvalCase{"(EVLIS NIL)", "NIL"},
        // COND's clauses arrive quoted: it is an ordinary function.
        EvalCase{"(COND (QUOTE ((NIL 1) (5))))", "5"},
        EvalCase{"(COND (QUOTE ((NIL 1))))", "NIL"},
        EvalCase{"(COND (QUOTE ((NIL 1) (T 2 3) (T 4))))", "3"},
        EvalCase{"(COND (QUOTE ((1 (QUOTE A)))))", "A"}, EvalCase{"(COND NIL)", "NIL"},
        // EVAND and EVOR answer T, not YES.
        EvalCase{"(EVAND (QUOTE (1 2)))", "T"}, EvalCase{"(EVAND (QUOTE (1 NIL 2)))", "NIL"},
        EvalCase{"(EVAND NIL)", "T"}, EvalCase{"(EVOR (QUOTE (NIL NIL)))", "NIL"},
        EvalCase{"(EVOR (QUOTE (NIL 3)))", "T"}, EvalCase{"(EVOR NIL)", "NIL"},
        EvalCase{"(TRACE)", "YES"}, EvalCase{"(UNTRACE)", "NIL"}));

TEST_F(EvaluatorTest, SetqAssignsTheValueCell) {
  EXPECT_EQ(evaluated("(SETQ X 5)"), "5");
  EXPECT_EQ(evaluated("X"), "5");
  EXPECT_EQ(evaluated("(SETQ X (LIST X X))"), "(5 5)");
  EXPECT_EQ(evaluated("X"), "(5 5)");
}

TEST_F(EvaluatorTest, TraceSwitchesTheTraceCell) {
  EXPECT_EQ(value_cell(id::TRACE), NIL);
  evaluated("(TRACE)");
  EXPECT_EQ(value_cell(id::TRACE), id::YES);
  evaluated("(UNTRACE)");
  EXPECT_EQ(value_cell(id::TRACE), NIL);
}

// Forms whose function has no native: the error, its culprit, then NIL.
TEST_F(EvaluatorTest, UndefinedFunctionReportsAndGivesNil) {
  struct Case {
    const char* form;
    const char* culprit;
  };
  for (const Case& c : {Case{"(FOO 1)", "FOO"}, Case{"((A) 1)", "(A)"}, Case{"(5)", "5"},
                        Case{"(APPLY (QUOTE BAR) NIL)", "BAR"}}) {
    RecordedLispErrors.clear();
    const int depth = StackTop;
    EXPECT_EQ(evaluated(c.form), "NIL") << c.form;
    ASSERT_EQ(RecordedLispErrors.size(), 1u) << c.form;
    EXPECT_EQ(RecordedLispErrors[0].message, "undefined function for APPLY");
    EXPECT_EQ(RecordedLispErrors[0].culprit, c.culprit);
    EXPECT_EQ(StackTop, depth);
  }
}

// Arguments are evaluated from first to last.
TEST_F(EvaluatorTest, ArgumentsEvaluateInOrder) {
  EXPECT_EQ(evaluated("(LIST (SETQ X 1) (SETQ X (CONS X 2)) X)"), "(1 (1 . 2) (1 . 2))");
}

// APPLY pushes exactly the list's elements and the native sees them as its
// frame; nothing checks how many there are. The native records the stack
// top it was called with.
std::vector<int> SeenStackTops;
void count_arguments() {
  SeenStackTops.push_back(StackTop);
  LPUSH(NIL);
}

TEST_F(EvaluatorTest, ApplyPushesTheElements) {
  LispValue counter = intern_name("COUNTARGS");
  function_cell(counter) = count_arguments;
  const int depth = StackTop;
  for (const char* form : {"(COUNTARGS)", "(COUNTARGS 1 2 3)", "(COUNTARGS 1 . 2)"}) {
    push_form(form);
    EVAL();
    StackTop = depth;
  }
  // The form's slot stays under the arguments while the native runs.
  EXPECT_EQ(SeenStackTops, (std::vector<int>{depth + 1, depth + 4, depth + 3}));
}

// A long argument list and a long EVLIS need no stack per element.
TEST_F(EvaluatorTest, LongListsNeedNoStackPerElement) {
  std::string form = "(LIST";
  for (int i = 0; i < 2000; ++i) form += " " + std::to_string(i % 100);
  form += ")";
  push_form(form.c_str());
  EVAL();
  int length = 0;
  for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) ++length;
  EXPECT_EQ(length, 2000);
}

// Evaluation keeps its work on the ValueStack: a collection in the middle
// of EVLIS loses none of the values built so far.
TEST_F(EvaluatorTest, CollectionDuringEvlisKeepsValues) {
  push_form("(LIST (CONS 1 2) (CONS 3 4) (CONS 5 6) (CONS 7 8))");
  // Use up the free pairs but one, with garbage a collection can take back.
  while (is_pair(PairSpace.cdr[PairSpace.first_free]) &&
         is_pair(PairSpace.cdr[payload_of(PairSpace.cdr[PairSpace.first_free]) % PairCount])) {
    allocate_pair(NIL, NIL);
  }
  const int reclaims_before = CollectorRunCount.reclaim;
  EVAL();
  EXPECT_GT(CollectorRunCount.reclaim, reclaims_before);
  EXPECT_EQ(printed(slot_value(StackTop)), "((1 . 2) (3 . 4) (5 . 6) (7 . 8))");
}

}  // namespace
