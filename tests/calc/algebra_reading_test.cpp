// MAKE and WRITE: the rest of the typed line read as an expression, or as
// a row of texts and bracketed expressions.
#include <gtest/gtest.h>

#include "calc/algebra.h"
#include "calc/algebra_fixture.h"
#include "math/lexer.h"

namespace {

// Passes the rest of a typed line to MAKE and WRITE as one text through line_command, and checks
// the form they read from it. A line that cannot be read abandons the command with error 127,
// which line_command shows as Abandoned. The last test goes past the text path and hands over
// plain values.
class AlgebraReading : public AlgebraTest {};

TEST_F(AlgebraReading, MakeReadsTheWholeLineInExpressionMode) {
  // The line has to be used up entirely: a closing bracket or a comma left over after a good
  // expression fails just like a missing operand.
  const CommandCase cases[] = {
      {{"add + 3"}, "(SUM (PROD (PROD a d) d) 3)", 0},
      {{"x = y + 1"}, "(SENTENCE EQC x (SUM y 1))", 0},
      {{"  2 x"}, "(PROD 2 x)", 0},
      {{""}, Abandoned.c_str(), 127},
      {{"   "}, Abandoned.c_str(), 127},
      {{"x + 1)"}, Abandoned.c_str(), 127},
      {{"x +"}, Abandoned.c_str(), 127},
      {{"x, y"}, Abandoned.c_str(), 127},
  };
  for (const CommandCase& c : cases) {
    calc_screen_test::Errors.clear();
    // Set again before each row, so MAKE has to leave parameter mode by itself; add must come out
    // as the product of its letters.
    ParamMode = true;
    EXPECT_EQ(line_command(MAKE, c.typed[0]), c.expected) << "'" << c.typed[0] << "'";
    std::vector<int> expected_errors;
    if (c.error != 0) expected_errors.push_back(c.error);
    EXPECT_EQ(errors(), expected_errors) << c.typed[0];
  }
}

TEST_F(AlgebraReading, MakeLeavesStoredValuesOut) {
  const int depth = StackTop;
  LispValue seven = expression("7");
  run(set_stored_value, {id::ch('x'), seven});
  StackTop = depth;
  // x holds 7 at this point, yet the form keeps the name.
  EXPECT_EQ(line_command(MAKE, "x+1"), "(SUM x 1)");
}

TEST_F(AlgebraReading, WriteSplitsTextsAndBracketedExpressions) {
  // Blanks inside brackets are dropped, and touching brackets put no empty text between them. An
  // empty line is a valid empty row here, though MAKE refuses it, but empty brackets are an error.
  const CommandCase cases[] = {
      {{"The area is [l*w] square units."},
       "(WRITE_FORM (QUOTE (\"The area is \" (PROD l w) \" square units.\")))", 0},
      {{"[x^2]"}, "(WRITE_FORM (QUOTE ((PWR x 2))))", 0},
      {{"[x][ y ]!"}, "(WRITE_FORM (QUOTE (x y \"!\")))", 0},
      {{"no expressions"}, "(WRITE_FORM (QUOTE (\"no expressions\")))", 0},
      {{""}, "(WRITE_FORM (QUOTE NIL))", 0},
      {{"a [x+1"}, Abandoned.c_str(), 127},
      {{"a [x+1) ]"}, Abandoned.c_str(), 127},
      {{"a []"}, Abandoned.c_str(), 127},
  };
  for (const CommandCase& c : cases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(line_command(WRITE, c.typed[0]), c.expected) << "'" << c.typed[0] << "'";
    std::vector<int> expected_errors;
    if (c.error != 0) expected_errors.push_back(c.error);
    EXPECT_EQ(errors(), expected_errors) << c.typed[0];
  }
}

TEST_F(AlgebraReading, ANonTextArgumentIsReturnedUnchanged) {
  EXPECT_EQ(shown(run(WRITE, {small_int(5)})), "5");
  EXPECT_EQ(shown(run(MAKE, {id::ch('x')})), "x");
}

}  // namespace
