// The evaluator: the three special forms, APPLY through the FunctionCells,
// EVLIS, and the control functions COND, EVAND, EVOR, TRACE and UNTRACE.
#include <gtest/gtest.h>

#include "eval_support.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "support/test_names.h"

namespace {

class EvalTest : public EvaluatorTest, public testing::WithParamInterface<FormCase> {};

TEST_P(EvalTest, GivesValue) {
  const int depth = StackTop;
  EXPECT_EQ(evaluated(GetParam().form), GetParam().value) << GetParam().form;
  EXPECT_EQ(StackTop, depth);
  EXPECT_TRUE(LispErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EvalTest,
    testing::Values(
        // Atoms: identifiers give their value cell, everything else itself.
        FormCase{"7", "7"}, FormCase{"FRESHNAME", "FRESHNAME"}, FormCase{"NIL", "NIL"},
        FormCase{"\"ABC\"", "\"ABC\""}, FormCase{"2.5", "2.500000"},
        // The special forms.
        FormCase{"(QUOTE (A B))", "(A B)"}, FormCase{"(QUOTE)", "NIL"},
        FormCase{"(QUOTE A B)", "A"}, FormCase{"(LIST 1 (QUOTE A))", "(1 A)"},
        FormCase{"(LIST)", "NIL"}, FormCase{"(SETQ Y (QUOTE (1 2)))", "(1 2)"},
        // Application: arguments evaluated, a dotted tail is one more.
        FormCase{"(CONS 1 (QUOTE A))", "(1 . A)"}, FormCase{"(CONS 1 . 2)", "(1 . 2)"},
        FormCase{"(APPLY (QUOTE CONS) (QUOTE (1 2)))", "(1 . 2)"},
        FormCase{"(EVAL (QUOTE (QUOTE Z)))", "Z"},
        FormCase{"(EVLIS (QUOTE (1 (QUOTE A) . 2)))", "(1 A 2)"},
        FormCase{"(EVLIS 5)", "5"}, FormCase{"(EVLIS NIL)", "NIL"},
        // COND's clauses arrive quoted: it is an ordinary function.
        FormCase{"(COND (QUOTE ((NIL 1) (5))))", "5"},
        FormCase{"(COND (QUOTE ((NIL 1))))", "NIL"},
        FormCase{"(COND (QUOTE ((NIL 1) (T 2 3) (T 4))))", "3"},
        FormCase{"(COND (QUOTE ((1 (QUOTE A)))))", "A"}, FormCase{"(COND NIL)", "NIL"},
        // EVAND and EVOR answer T, not YES.
        FormCase{"(EVAND (QUOTE (1 2)))", "T"}, FormCase{"(EVAND (QUOTE (1 NIL 2)))", "NIL"},
        FormCase{"(EVAND NIL)", "T"}, FormCase{"(EVOR (QUOTE (NIL NIL)))", "NIL"},
        FormCase{"(EVOR (QUOTE (NIL 3)))", "T"}, FormCase{"(EVOR NIL)", "NIL"},
        FormCase{"(TRACE)", "YES"}, FormCase{"(UNTRACE)", "NIL"}), NameFromPrintedCase{});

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
    LispErrors.clear();
    const int depth = StackTop;
    EXPECT_EQ(evaluated(c.form), "NIL") << c.form;
    ASSERT_EQ(LispErrors.size(), 1u) << c.form;
    EXPECT_EQ(LispErrors[0].message, "undefined function for APPLY");
    EXPECT_EQ(LispErrors[0].culprit, c.culprit);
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
    push_datum(form);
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
  push_datum(form.c_str());
  EVAL();
  int length = 0;
  for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) ++length;
  EXPECT_EQ(length, 2000);
}

// Evaluation keeps its work on the ValueStack: a collection in the middle
// of EVLIS loses none of the values built so far.
TEST_F(EvaluatorTest, CollectionDuringEvlisKeepsValues) {
  push_datum("(LIST (CONS 1 2) (CONS 3 4) (CONS 5 6) (CONS 7 8))");
  // Use up the free pairs but one, with garbage a collection can take back.
  while (is_pair(PairSpace.cdr[PairSpace.first_free]) &&
         is_pair(PairSpace.cdr[payload_of(PairSpace.cdr[PairSpace.first_free]) % PairCount])) {
    allocate_pair(NIL, NIL);
  }
  const int reclaims_before = CollectorRunCount.reclaim;
  EVAL();
  EXPECT_GT(CollectorRunCount.reclaim, reclaims_before);
  EXPECT_EQ(printed_form(slot_value(StackTop)), "((1 . 2) (3 . 4) (5 . 6) (7 . 8))");
}

}  // namespace
