// The lesson variables: membership, assignment rules, substitution and the
// stored results, copying, freezing, updating, and the driver's assignment.
// Everything here works without the simplifier's arithmetic: the values
// involved are integers, identifiers and forms that SIMP leaves as they are.
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms_support.h"
#include "platform/unwind.h"

using namespace forms_test;

namespace {

// v := e through the lesson-variable assignment.
void assign(const char* v, const char* e) { call(assign_lesson_variable, {v, e}); }

// The identifier named `name`.
LispValue named(const char* name) { return identifier_value(static_cast<unsigned>(lookup_identifier(name))); }

// The printed property list of the identifier named `name`.
std::string plist(const char* name) { return printed(plist_of(named(name))); }

// Sets property `indicator` of `v` to the datum written in `value`.
void put(const char* v, const char* indicator, const char* value) { call(PUT, {v, indicator, value}); }

// A stand-in random generator bound to RAND and CHOOSE: RAND answers 1, 2,
// 3 ... on successive calls; CHOOSE answers the first element of its list.
int Draws = 0;
void counting_rand() {
  int base = StackTop - 1;
  StackTop = base;
  slot_ref(base) = small_int(++Draws);
}
void first_choice() { slot_ref(StackTop) = car_or_self(slot_value(StackTop)); }

class LessonVariables : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Draws = 0;
    function_cell(id::RAND) = counting_rand;
    function_cell(id::CHOOSE) = first_choice;
  }
};

TEST_F(LessonVariables, MembershipIsTheNumberRange) {
  for (LispValue v : {id::RIEMANN_VAR, id::SAM_VAR, id::FNY0, id::MENU_RESULT, id::V0, id::V35, id::PARSE_EXPR_LIST}) {
    EXPECT_TRUE(is_lesson_variable(v)) << identifier_name(v);
  }
  for (LispValue v : {id::LEXEME_VALUE, id::EPARSE, id::ch('x'), id::NIL, small_int(470)}) {
    EXPECT_FALSE(is_lesson_variable(v)) << v;
  }
}

TEST_F(LessonVariables, AssignmentRules) {
  assign("V0", "(SUM x 1)");
  EXPECT_EQ(plist("V0"), "((PEXPR SUM x 1))");

  // Results computed and kept; an EQUAL re-assignment forgets only them.
  put("V0", "SMVAL", "7");
  call(GET_SUBST, {"V0"});
  put("V0", "VALUE", "9");
  EXPECT_EQ(plist("V0"), "((VALUE . 9) (SUBST SUM x 1) (SMVAL . 7) (PEXPR SUM x 1))");
  assign("V0", "(SUM x 1)");
  EXPECT_EQ(plist("V0"), "((SMVAL . 7) (PEXPR SUM x 1))");

  // A different expression replaces the whole property list.
  assign("V0", "(SUM x 2)");
  EXPECT_EQ(plist("V0"), "((PEXPR SUM x 2))");

  // NIL unsets the variable: every property goes, PEXPR included.
  put("V0", "SMVAL", "7");
  assign("V0", "NIL");
  EXPECT_EQ(plist("V0"), "NIL");

  // The result is the expression; ordinary identifiers are assigned alike.
  EXPECT_EQ(call(assign_lesson_variable, {"q", "(PWR y 2)"}), "(PWR y 2)");
  EXPECT_EQ(plist("q"), "((PEXPR PWR y 2))");
  EXPECT_EQ(call(assign_lesson_variable, {"5", "6"}), "6");
}

TEST_F(LessonVariables, GetAlgread) {
  assign("V2", "(QUOT a b)");
  EXPECT_EQ(call(GET_ALGREAD, {"V2"}), "(QUOT a b)");
  EXPECT_EQ(call(GET_ALGREAD, {"V3"}), "NIL");
  put("x", "PEXPR", "5");
  EXPECT_EQ(call(GET_ALGREAD, {"x"}), "x");
  EXPECT_EQ(call(GET_ALGREAD, {"(SUM V2 1)"}), "(SUM V2 1)");
}

TEST_F(LessonVariables, GetSubstOfUnsetVariablesAndOrdinaryIdentifiers) {
  EXPECT_EQ(call(GET_SUBST, {"V3"}), "NIL");
  EXPECT_EQ(plist("V3"), "NIL");  // a NIL result is never stored
  EXPECT_EQ(call(GET_SUBST, {"x"}), "x");
  EXPECT_EQ(plist("x"), "((SUBST . x))");
  EXPECT_EQ(call(GET_EVAL, {"x"}), "x");
  EXPECT_EQ(plist("x"), "((VALUE . x) (SUBST . x))");
  EXPECT_EQ(call(GET_EVAL, {"V4"}), "NIL");
  EXPECT_EQ(plist("V4"), "NIL");
  // Values that are not identifiers are substituted and nothing is stored.
  assign("V5", "3");
  EXPECT_EQ(call(GET_SUBST, {"(PROD V5 y)"}), "(PROD 3 y)");
  EXPECT_EQ(call(GET_EVAL, {"(RATNUM 1 2)"}), "(QUOT 1 2)");
  EXPECT_EQ(plist("V5"), "((SUBST . 3) (PEXPR . 3))");
}

TEST_F(LessonVariables, SubstitutedFormsAreStoredAndGoStale) {
  assign("V0", "2");
  assign("V1", "(SUM V0 1)");
  EXPECT_EQ(call(GET_SUBST, {"V1"}), "(SUM 2 1)");
  EXPECT_EQ(plist("V1"), "((SUBST SUM 2 1) (PEXPR SUM V0 1))");

  // V0 changes; V1 keeps its stored form until it is cleared or assigned.
  assign("V0", "7");
  EXPECT_EQ(call(GET_SUBST, {"V1"}), "(SUM 2 1)");
  EXPECT_EQ(call(CLEAR_SUBST, {"V1"}), "(SUM 7 1)");
  assign("V0", "8");
  assign("V1", "(SUM V0 1)");  // the same expression: the stored form is forgotten
  EXPECT_EQ(call(GET_SUBST, {"V1"}), "(SUM 8 1)");
}

TEST_F(LessonVariables, ClearValueComputesTheValueAfresh) {
  assign("V0", "5");
  EXPECT_EQ(call(GET_EVAL, {"V0"}), "5");
  EXPECT_EQ(plist("V0"), "((VALUE . 5) (SUBST . 5) (PEXPR . 5))");
  put("V0", "VALUE", "6");
  EXPECT_EQ(call(GET_EVAL, {"V0"}), "6");  // a stored value is not recomputed
  EXPECT_EQ(call(CLEAR_VALUE, {"V0"}), "5");
}

TEST_F(LessonVariables, SubstitutionCarriesOutItsHeads) {
  assign("V0", "2");
  assign("V1", "(RATNUM 3 4)");
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"(FUNC (QUOTE (SIN V0)))", "(FUNC (QUOTE (SIN 2)))"},
      {"(FUNC (QUOTE (f V0 V1)))", "(FUNC (QUOTE (f 2 (RATNUM 3 4))))"},
      {"(SIMP V1)", "(QUOT 3 4)"},
      {"(GET_EVAL V0)", "2"},
      {"(SIMP (PAREN V1))", "(QUOT 3 4)"},
      {"(NUMER (QUOT V0 3))", "2"},
      {"(DENOM (QUOT V0 3))", "3"},
      {"(LS (SENTENCE EQC V0 4))", "2"},
      {"(EXPONENT (PWR x V0))", "2"},
      {"(SUBST V0)", "2"},  // the decoder's one-operand SUBST is padded with NIL
      {"(PROD (NUMER (QUOT V0 3)) y)", "(PROD 2 y)"},
      {"(MAT (QUOTE (1 1 V0)))", "(MAT (QUOTE (1 1 2)))"},
      {"(WRITE_FORM (QUOTE (\"x =\" V0)))", "(WRITE_FORM (QUOTE (\"x =\" 2)))"},
      // The head rule is applied to every pair, argument lists included.
      {"(SUM SIMP V1)", "(SUM QUOT 3 4)"},
      {"\"text\"", "\"text\""},
      {"17", "17"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(EVAL_SUBST, {c.input}), c.expected) << c.input;
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(LessonVariables, RandomDrawsStayFixedUntilCleared) {
  assign("V0", "(SUM (FUNC (QUOTE (RAND 1 6))) x)");
  EXPECT_EQ(call(GET_SUBST, {"V0"}), "(SUM 1 x)");
  EXPECT_EQ(call(GET_SUBST, {"V0"}), "(SUM 1 x)");
  EXPECT_EQ(call(GET_EVAL, {"V1"}), "NIL");
  EXPECT_EQ(call(CLEAR_SUBST, {"V0"}), "(SUM 2 x)");
  EXPECT_EQ(call(GET_SUBST, {"V0"}), "(SUM 2 x)");
  // Assigning the same expression again draws anew on next use.
  assign("V0", "(SUM (FUNC (QUOTE (RAND 1 6))) x)");
  EXPECT_EQ(call(GET_SUBST, {"V0"}), "(SUM 3 x)");
  // EVAL_SUBST itself draws every time and stores nothing.
  EXPECT_EQ(call(EVAL_SUBST, {"(FUNC (QUOTE (RAND 1 6)))"}), "4");
  EXPECT_EQ(call(EVAL_SUBST, {"(FUNC (QUOTE (RAND 1 6)))"}), "5");
}

TEST_F(LessonVariables, RandomAndChosenAssignments) {
  EXPECT_EQ(call(assign_random, {"V7", "1", "10"}), "1");
  EXPECT_EQ(plist("V7"), "((PEXPR . 1))");
  EXPECT_EQ(call(assign_choice, {"V8", "(a b c)"}), "a");
  EXPECT_EQ(plist("V8"), "((PEXPR . a))");
  // A draw that fails (NIL) leaves the variable as it was.
  EXPECT_EQ(call(assign_choice, {"V8", "NIL"}), "NIL");
  EXPECT_EQ(plist("V8"), "((PEXPR . a))");
}

TEST_F(LessonVariables, CopyTakesAllThreePropertiesAsTheyAre) {
  assign("V0", "5");
  call(GET_SUBST, {"V0"});
  put("V1", "VALUE", "9");
  put("V1", "SMVAL", "4");
  EXPECT_EQ(call(copy_lesson_variable, {"V0", "V1"}), "V1");
  EXPECT_EQ(call(GET, {"V1", "PEXPR"}), "5");
  EXPECT_EQ(call(GET, {"V1", "SUBST"}), "5");
  EXPECT_EQ(call(GET, {"V1", "VALUE"}), "NIL");  // V0 had no VALUE
  EXPECT_EQ(call(GET, {"V1", "SMVAL"}), "4");
}

TEST_F(LessonVariables, FreezeMakesTheValueTheExpression) {
  assign("V0", "(RATNUM 1 2)");
  EXPECT_EQ(call(freeze_lesson_variable, {"V0"}), "(QUOT 1 2)");
  EXPECT_EQ(plist("V0"), "((PEXPR QUOT 1 2))");
  assign("V1", "(FUNC (QUOTE (RAND 1 6)))");
  EXPECT_EQ(call(freeze_lesson_variable, {"V1"}), "1");
  EXPECT_EQ(call(GET_SUBST, {"V1"}), "1");
}

TEST_F(LessonVariables, UpdateStoresTheResultAsExpressionAndSubstitutedForm) {
  // A constructor stands in for the arithmetic operators here, so that the
  // storing rules can be seen without the simplifier.
  assign("V0", "(FUNC (QUOTE (RAND 1 6)))");
  EXPECT_EQ(call(GET_SUBST, {"V0"}), "1");
  put("V0", "VALUE", "99");
  assign("V1", "4");
  EXPECT_EQ(call(update_lesson_variable, {"V0", "V1", "RATNUM"}), "(QUOT 1 4)");
  // The earlier draw carried over, the VALUE went, and no new draw was made.
  EXPECT_EQ(plist("V0"), "((SUBST QUOT 1 4) (PEXPR QUOT 1 4))");
  EXPECT_EQ(Draws, 1);
}

TEST_F(LessonVariables, UpdatesAndValuesWithTheSimplifiersArithmetic) {
  assign("V0", "5");
  assign("V1", "2");
  EXPECT_EQ(call(update_lesson_variable, {"V0", "V1", "DIF"}), "3");
  EXPECT_EQ(plist("V0"), "((SUBST . 3) (PEXPR . 3))");
  // The key counters are updated with SUM and 1.
  EXPECT_EQ(call(update_lesson_variable, {"V0", "1", "SUM"}), "4");
  EXPECT_EQ(call(update_lesson_variable, {"V0", "V1", "QUOT"}), "2");
  assign("V2", "(SUM V1 (PROD 3 V1))");
  EXPECT_EQ(call(GET_EVAL, {"V2"}), "8");
  EXPECT_EQ(call(GET_SUBST, {"V2"}), "(SUM 2 (PROD 3 2))");
}

TEST_F(LessonVariables, DriverAssignments) {
  put("FLAG1", "SUBST", "1");
  put("FLAG1", "VALUE", "1");
  put("FLAG1", "SMVAL", "8");
  set_variable(id::FLAG1, 3);
  EXPECT_EQ(plist("FLAG1"), "((PEXPR . 3) (SMVAL . 8))");
  set_variable(id::SYSTYPE, 5000);
  EXPECT_EQ(plist("SYSTYPE"), "((PEXPR . 5000))");

  assign_lesson_variable_value(id::SAM_VAR, small_int(0));
  EXPECT_EQ(plist("SAM_VAR"), "((PEXPR . 0))");
  EXPECT_EQ(StackTop, 0);
}

TEST_F(LessonVariables, ACycleEndsInTheRestartNotACrash) {
  assign("V0", "(SUM V1 1)");
  assign("V1", "(SUM V0 1)");
  bool restarted = false;
  try {
    call(GET_SUBST, {"V0"});
  } catch (const FatalUnwind& unwind) {
    restarted = unwind.value == 104;
  }
  EXPECT_TRUE(restarted);
  EXPECT_EQ(ReportedErrors, std::vector<int>{176});
}

}  // namespace
