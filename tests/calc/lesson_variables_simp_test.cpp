// The lesson-variable rules that need the simplifier and the random
// choices: stored values and random draws that stay fixed until the
// variable is assigned again or cleared, updates by the five operators,
// freezing, and the embedded SIMP of a substitution.
#include <set>
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "lisp/builtins.h"
#include "math/numeric_support.h"

namespace {

using namespace numeric_support;

// Each helper pushes its arguments, runs a native that replaces them with one result, and pops
// that result, so the stack is as deep afterwards as before. Results are turned into text while
// still on the stack, which lets a test keep them across later calls.
class LessonVariablesSimpTest : public NumericTest {
 protected:
  // v := the expression read from `text`.
  static void assign(LispValue v, const std::string& text) {
    // The variable goes below the expression; the native relies on this order.
    LPUSH(v);
    push_read(text);
    assign_lesson_variable();
    LPOP();
  }
  // The result of the one-argument native on v, shown.
  static std::string on(void (*native)(), LispValue v) {
    LPUSH(v);
    native();
    std::string out = show(element(0));
    LPOP();
    return out;
  }
  // v's property `indicator`, shown.
  static std::string property(LispValue v, LispValue indicator) {
    LPUSH(v);
    LPUSH(indicator);
    GET();
    std::string out = show(element(0));
    LPOP();
    return out;
  }
  // update_lesson_variable(v, e, op), its result shown.
  static std::string update(LispValue v, const std::string& e, LispValue op) {
    // The expression is pushed as read, so a variable name in it reaches the native as a name and
    // not as its value.
    LPUSH(v);
    push_read(e);
    LPUSH(op);
    update_lesson_variable();
    std::string out = show(element(0));
    LPOP();
    return out;
  }
};

// Serves both as input and as expected text, since an assigned expression is stored and printed
// without being carried out.
constexpr const char* RandomDraw = "(FUNC (QUOTE (RAND 1 1000)))";

TEST_F(LessonVariablesSimpTest, RandomDrawStaysFixedUntilCleared) {
  assign(id::V0, RandomDraw);
  // The first request makes the draw and stores it under SUBST. GET_EVAL then simplifies that
  // stored form, and as a number simplifies to itself, both keep giving the same text.
  std::string drawn = on(GET_SUBST, id::V0);
  EXPECT_NE(drawn, RandomDraw);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(on(GET_SUBST, id::V0), drawn);
    EXPECT_EQ(on(GET_EVAL, id::V0), drawn);
  }
  EXPECT_EQ(property(id::V0, id::SUBST), drawn);
  EXPECT_EQ(property(id::V0, id::VALUE), drawn);
  // The repetition memory of RAND makes the next draw differ.
  std::string redrawn = on(CLEAR_SUBST, id::V0);
  EXPECT_NE(redrawn, drawn);
  EXPECT_EQ(on(GET_EVAL, id::V0), redrawn);
  // Clearing the value renews the substitution as well, which is why GET_SUBST afterwards agrees
  // with the new draw and not with the previous one.
  std::string again = on(CLEAR_VALUE, id::V0);
  EXPECT_NE(again, redrawn);
  EXPECT_EQ(on(GET_SUBST, id::V0), again);
}

TEST_F(LessonVariablesSimpTest, AssigningTheSameExpressionDrawsAgain) {
  assign(id::V0, RandomDraw);
  std::string drawn = on(GET_EVAL, id::V0);
  assign(id::V0, RandomDraw);
  EXPECT_EQ(property(id::V0, id::PEXPR), RandomDraw);
  // Assignment empties both stored forms even when the expression is unchanged, and draws nothing
  // itself; the new draw waits for the next request.
  EXPECT_EQ(property(id::V0, id::SUBST), "NIL");
  EXPECT_EQ(property(id::V0, id::VALUE), "NIL");
  EXPECT_NE(on(GET_EVAL, id::V0), drawn);
}

TEST_F(LessonVariablesSimpTest, ChoiceStaysFixed) {
  assign(id::V3, "(FUNC (QUOTE (CHOOSE (LIST 2 3 5 7))))");
  std::string chosen = on(GET_EVAL, id::V3);
  EXPECT_TRUE(chosen == "2" || chosen == "3" || chosen == "5" || chosen == "7") << chosen;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(on(GET_SUBST, id::V3), chosen);
}

TEST_F(LessonVariablesSimpTest, DependentVariableKeepsItsStoredFormUntilCleared) {
  assign(id::V0, "3");
  assign(id::V1, "(PROD V0 (SUM x 1))");
  EXPECT_EQ(on(GET_EVAL, id::V1), "(SUM (PROD 3 x) 3)");
  // V1's stored substitution already contains the 3, so the new value of V0 does not reach it.
  // Only CLEAR_VALUE goes back to the assigned expression, and 5(x+1) becomes 5x+5.
  assign(id::V0, "5");
  EXPECT_EQ(on(GET_SUBST, id::V1), "(PROD 3 (SUM x 1))");
  EXPECT_EQ(on(GET_EVAL, id::V1), "(SUM (PROD 3 x) 3)");
  EXPECT_EQ(on(CLEAR_VALUE, id::V1), "(SUM (PROD 5 x) 5)");
}

TEST_F(LessonVariablesSimpTest, ValueIsTheSimplifiedSubstitution) {
  assign(id::V0, "(SUM (PROD 2 x) (PROD 3 x))");
  EXPECT_EQ(on(GET_EVAL, id::V0), "(PROD 5 x)");
  EXPECT_EQ(property(id::V0, id::VALUE), "(PROD 5 x)");
  // The PEXPR stays as assigned.
  EXPECT_EQ(property(id::V0, id::PEXPR), "(SUM (PROD 2 x) (PROD 3 x))");
}

// Only the embedded call is carried out: 2+1 becomes 3 inside the product. The surrounding
// expression is not simplified, as (SUM 2 y) shows by keeping its number in front, where the
// simplifier gives (SUM x 5).
TEST_F(LessonVariablesSimpTest, EmbeddedSimpIsCarriedOutInTheSubstitution) {
  assign(id::V0, "2");
  assign(id::V1, "(PROD (SIMP (SUM V0 1)) x)");
  EXPECT_EQ(on(GET_SUBST, id::V1), "(PROD 3 x)");
  assign(id::V2, "(SUM (GET_EVAL V0) y)");
  EXPECT_EQ(on(GET_SUBST, id::V2), "(SUM 2 y)");
}

struct UpdateCase {
  LispValue op;
  const char* by;
  const char* result;
};

TEST_F(LessonVariablesSimpTest, UpdateByEachOperator) {
  const UpdateCase cases[] = {
      {id::SUM, "2", "7"},
      {id::DIF, "2", "3"},
      {id::PROD, "2", "10"},
      {id::QUOT, "2", "(QUOT 5 2)"},
      {id::PWR, "2", "25"},
      {id::SUM, "x", "(SUM x 5)"},
  };
  for (const UpdateCase& c : cases) {
    // V0 must be set back to 5 for every operator because the update before it has overwritten the
    // expression.
    assign(id::V0, "5");
    assign(id::V1, c.by);
    EXPECT_EQ(update(id::V0, "V1", c.op), c.result) << c.by;
    // The finished result becomes the new expression, not a formula naming V0, which would make
    // the variable refer to itself. VALUE stays empty until it is asked for.
    EXPECT_EQ(property(id::V0, id::PEXPR), c.result);
    EXPECT_EQ(property(id::V0, id::SUBST), c.result);
    EXPECT_EQ(property(id::V0, id::VALUE), "NIL");
  }
}

TEST_F(LessonVariablesSimpTest, UpdateCarriesEarlierDrawsOver) {
  assign(id::V0, RandomDraw);
  std::string drawn = on(GET_SUBST, id::V0);
  std::string result = update(id::V0, "1", id::SUM);
  // A stored draw of 417 has to give 418. Starting from the assigned RAND expression instead would
  // draw again and lose the number already in use.
  EXPECT_EQ(result, std::to_string(std::stoi(drawn) + 1));
  EXPECT_EQ(on(GET_EVAL, id::V0), result);
}

TEST_F(LessonVariablesSimpTest, FreezeMakesTheValueTheExpression) {
  assign(id::V0, "(SUM (FUNC (QUOTE (RAND 1 1000))) (PROD 0 x))");
  std::string value = on(GET_EVAL, id::V0);
  LPUSH(id::V0);
  freeze_lesson_variable();
  LPOP();
  EXPECT_EQ(property(id::V0, id::PEXPR), value);
  // The frozen expression no longer contains RAND, so even clearing has nothing left to draw
  // again.
  EXPECT_EQ(on(CLEAR_SUBST, id::V0), value);
}

TEST_F(LessonVariablesSimpTest, AssignRandomAndChoiceStoreOneDraw) {
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    LPUSH(id::V5);
    push_read("1");
    // A fractional upper bound of 6.5 allows whole numbers up to 6. The range checks together with
    // six distinct values show that each of 1 to 6 came up.
    push_read("(QUOT 13 2)");
    assign_random();
    std::string drawn = show(LPOP());
    EXPECT_EQ(on(GET_EVAL, id::V5), drawn);
    int n = std::stoi(drawn);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 6);
    seen.insert(drawn);
  }
  EXPECT_EQ(seen.size(), 6u);
  LPUSH(id::V6);
  // The choices are given as a plain list of expressions, and the chosen one is stored as written,
  // without simplification.
  push_read("((SUM x 1) (PROD 2 y))");
  assign_choice();
  std::string chosen = show(LPOP());
  EXPECT_TRUE(chosen == "(SUM x 1)" || chosen == "(PROD 2 y)") << chosen;
  EXPECT_EQ(on(GET_SUBST, id::V6), chosen);
}

}  // namespace
