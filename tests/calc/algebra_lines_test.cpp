// The algebra commands reached through typed lines, as the student uses
// them: the command word, its parameters and the current expression.
#include <gtest/gtest.h>

#include "calc/algebra_fixture.h"
#include "screen/windows.h"

namespace {

// Sends whole typed lines through after_line, which runs DOSM inside a catch and answers the
// current expression held in DISPLAY. That expression carries over from one line to the next, so
// the steps of a sequence depend on their order.
class AlgebraLines : public AlgebraTest {};

TEST_F(AlgebraLines, ASequenceOfSteps) {
  struct Step {
    const char* line;
    const char* current;
  };
  // Each row works on the result above it: from x+5=6, getl takes x+5, gett 2 its second term 5,
  // and rec turns that into 1/5. After make, the letters of getl are a product and not a command,
  // which is why subs 2 l can replace its last factor.
  const Step steps[] = {
      {"x=1", "(SENTENCE EQC x 1)"},
      {"add 2", "(SENTENCE EQC (SUM x 2) (SUM 1 2))"},
      {"simp", "(SENTENCE EQC (SUM x 2) 3)"},
      {"subtract -3", "(SENTENCE EQC (SUM (SUM x 2) 3) (SUM 3 3))"},
      {"simplify", "(SENTENCE EQC (SUM x 5) 6)"},
      {"getl", "(SUM x 5)"},
      {"gett 2", "5"},
      {"rec", "(QUOT 1 5)"},
      {"val", "(FIXED_POINT (QUOT 2 10))"},
      {"make getl + 1", "(SUM (PROD (PROD (PROD g e) t) l) 1)"},
      {"subs 2 l", "(SUM (PROD (PROD (PROD g e) t) 2) 1)"},
      {"17", "17"},
      {"mod 5", "2"},
      {"fct", "2"},
      {"com 5 2", "10"},
      {"per 5 2", "20"},
      {"neg", "-20"},
      {"tru", "-20"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(after_line(step.line), step.current) << step.line;
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(AlgebraLines, AFailedStepChangesNothing) {
  after_line("x+1");
  // Nothing resets the expression between these lines, so x+1 has to survive every failure before
  // it. Exactly one error is expected from each, whatever its number.
  const char* failing[] = {"gett 3", "mod 2", "tru", "val", "rai x=2", "getf 0", "table 1 1", "make x+", "wri [x"};
  for (const char* line : failing) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(after_line(line), "(SUM x 1)") << line;
    EXPECT_EQ(errors().size(), 1u) << line;
  }
}

TEST_F(AlgebraLines, TreeAndTableLeaveTheCurrentExpressionAndThePopUpOpen) {
  after_line("x^2-1");
  EXPECT_EQ(after_line("tree"), "(DIF (PWR x 2) 1)");
  EXPECT_TRUE(PopupWindow.open);
  EXPECT_EQ(after_line("table -2 2"), "(DIF (PWR x 2) 1)");
  EXPECT_TRUE(PopupWindow.open);
  // A right edge of 200 tells the table's window from the tree's, which reaches 319. The 3.0000
  // looked for next is x^2-1 at the limits -2 and 2.
  EXPECT_EQ(PopupWindow.frame_right, 200);
  EXPECT_FALSE(places_of("     3.0000").empty());
  EXPECT_TRUE(errors().empty());
}

TEST_F(AlgebraLines, WriteMakesARowCurrent) {
  EXPECT_EQ(after_line("write The area is [l*w] units."),
            "(WRITE_FORM (QUOTE (\"The area is \" (PROD l w) \" units.\")))");
}

}  // namespace
