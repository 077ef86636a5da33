// TREE and TABLE, checked on the drawn screen: labels and values found in
// the frame buffer in the system font.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calc/algebra.h"
#include "calc/algebra_fixture.h"
#include "math/forms.h"
#include "math/forms_support.h"
#include "screen/windows.h"

namespace {

// Runs TREE and TABLE, then looks for text and pixels in the frame buffer at positions worked out
// from the clip edges of PopupWindow. Screen y grows upward, so moving down a tree or a table
// means subtracting from y. Tests that run several cases in a loop clear the screen or the error
// list between them, since both are shared and keep what the last case left. The tree layout is
// also checked through draw_tree alone, on a context without the pop-up.
class AlgebraDrawing : public AlgebraTest {
 protected:
  // The inner top-left corner of the pop-up window.
  static int inner_left() { return PopupWindow.context.clip_left; }
  static int inner_top() { return PopupWindow.context.clip_top; }
};

// ---- TREE ----------------------------------------------------------------------------

TEST_F(AlgebraDrawing, TreeDrawsTheRootAtTheMiddleAndHalvesTheSpread) {
  // TREE answers the expression it was given, so drawing it loses nothing of the current
  // expression.
  EXPECT_EQ(command(TREE, {"(x+2)*y"}), "(PROD (SUM x 2) y)");
  ASSERT_TRUE(PopupWindow.open);
  EXPECT_EQ(PopupWindow.frame_left, 0);
  EXPECT_EQ(PopupWindow.frame_top, 199);
  EXPECT_EQ(PopupWindow.frame_right, 319);
  EXPECT_EQ(PopupWindow.frame_bottom, 24);
  const int root_x = (inner_left() + PopupWindow.context.clip_right) / 2;
  const int root_y = inner_top() - 10;
  EXPECT_TRUE(shows("\x18", root_x, root_y));
  // Children 25 pixels down: the left one by the spread, the right one 10
  // pixels further right; their children with half the spread.
  EXPECT_TRUE(shows("+", root_x - 60, root_y - 25));
  // With a spread of 60 the children of the root sit at root_x - 60 and root_x + 70. The next
  // level uses 30, so x is at root_x - 90 and 2 at root_x - 20.
  EXPECT_TRUE(shows("y", root_x + 10 + 60, root_y - 25));
  EXPECT_TRUE(shows("x", root_x - 60 - 30, root_y - 50));
  EXPECT_TRUE(shows("2", root_x - 60 + 10 + 30, root_y - 50));
  // The lines start just below the root's label and run down 15 pixels.
  EXPECT_EQ(pixel_at(screen(), root_x, root_y - 10), 3);
  EXPECT_EQ(pixel_at(screen(), root_x + 10, root_y - 10), 3);
  // Each slanted line crosses 60 columns while falling 15 rows, so it meets its halfway column
  // about 7 rows below its start. The exact row depends on how the line is stepped, so the whole
  // 15-row band is searched for a lit pixel.
  int left_line = 0;
  int right_line = 0;
  for (int y = root_y - 25; y <= root_y - 10; ++y) {
    left_line += pixel_at(screen(), root_x - 30, y) == 3;
    right_line += pixel_at(screen(), root_x + 10 + 30, y) == 3;
  }
  EXPECT_GE(left_line, 1);
  EXPECT_GE(right_line, 1);
}

TEST_F(AlgebraDrawing, TreeLabelsOperatorsRelationsAndFunctions) {
  // Gives f one argument, so that f(2) is read as a function call with its own node.
  arity_of(id::ch('f')) = 1;
  struct Labelled {
    const char* typed;
    std::vector<std::string> labels;
  };
  const Labelled cases[] = {
      {"y<=-x", {"y", "\x1B", "-", "x"}},
      {"a/b-c^d", {"-", "/", "^", "a", "b", "c", "d"}},
      {"sin(x)+f(2)", {"+", "sin", "f", "x", "2"}},
      {"max(x,3)", {"max", "x", "3"}},
      {"2.5+#", {"2.5", "+"}},
  };
  for (const Labelled& c : cases) {
    // The labels are searched for over the whole screen, and cases share labels such as x. Without
    // clearing, one left from an earlier tree could satisfy the check.
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    EXPECT_NE(command(TREE, {c.typed}), "NIL") << c.typed;
    for (const std::string& label : c.labels) {
      EXPECT_FALSE(places_of(label).empty()) << label << " in the tree of " << c.typed;
    }
  }
}

TEST_F(AlgebraDrawing, TreeRefusesFormsItCannotShow) {
  // Most of these hide the unsupported form inside a sum or product. One such node anywhere makes
  // TREE refuse the whole expression with a single error 147.
  const char* refused[] = {
      "(MAT (QUOTE (1 1 x)))",
      "(SUM x (FTORIAL 3))",
      "(PROD 2 (PAREN (SUM x 1)))",
      "(SUM 1 (UNDEFINED (QUOTE (QUOT 1 0))))",
      "(WRITE_FORM (QUOTE (\"a\" x)))",
  };
  for (const char* form : refused) {
    calc_screen_test::Errors.clear();
    const int depth = StackTop;
    forms_test::push_datum(form);
    EXPECT_EQ(run(TREE, {element(0)}), NIL) << form;
    EXPECT_EQ(errors(), std::vector<int>{147}) << form;
    StackTop = depth;
  }
}

TEST_F(AlgebraDrawing, ADeepTreeStaysInsideItsWindow) {
  // A copy of the screen before drawing, to compare with the rows under the window afterwards.
  std::vector<std::uint8_t> below_before(CgaMemory.begin(), CgaMemory.end());
  const int depth = StackTop;
  LPUSH(id::ch('x'));
  // ADD takes the two top entries and leaves one sum, so the stack does not grow with the loop.
  // Nothing is simplified, so the sums nest 300 deep; at 25 pixels a level the tree would need
  // 7500 pixels of height.
  for (int k = 0; k < 300; ++k) {
    LPUSH(small_int(k));
    ADD();
  }
  LispValue deep = element(0);
  EXPECT_EQ(run(TREE, {deep}), deep);
  StackTop = depth;
  // The window's frame ends at y = 24, so rows 0 to 23 lie outside it and must not change.
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(pixel_at(screen(), x, y), pixel_at(below_before.data(), x, y)) << x << ", " << y;
    }
  }
}

TEST_F(AlgebraDrawing, DrawTreeStartsAtTheContextsCursor) {
  GraphicsContext context = full_screen_context();
  move_cursor(context, 100, 150);
  const int depth = StackTop;
  // With the cursor at (100, 150) and a spread of 40, a lands at 100 - 40 = 60 and b at 100 + 10 +
  // 40 = 150, both 25 pixels lower at 125.
  draw_tree(context, 40, expression("a-b"));
  // The one entry above depth is the parsed expression, which stays on the ValueStack; draw_tree
  // leaves nothing of its own.
  EXPECT_EQ(StackTop, depth + 1);
  StackTop = depth;
  EXPECT_TRUE(shows("-", 100, 150));
  EXPECT_TRUE(shows("a", 60, 125));
  EXPECT_TRUE(shows("b", 150, 125));
}

// ---- TABLE ---------------------------------------------------------------------------

// The row texts as the table writes them.
std::string fixed(double d) {
  // Both formats pad to 11 characters, so 6 becomes five spaces and 6.0000. The padding is part of
  // the text the tests search for.
  char text[64];
  std::snprintf(text, sizeof text, "%11.4f", d);
  return text;
}

std::string exponent(double d) {
  char text[64];
  std::snprintf(text, sizeof text, "%11.4E", d);
  return text;
}

TEST_F(AlgebraDrawing, TableOfOneOverXHasNoValueInTheMiddle) {
  EXPECT_EQ(command(TABLE, {"1/x", "-1", "1"}), "NIL");
  ASSERT_TRUE(PopupWindow.open);
  EXPECT_EQ(PopupWindow.frame_right, 200);
  EXPECT_EQ(PopupWindow.frame_bottom, 62);
  const int x = inner_left() + 3;
  EXPECT_TRUE(shows("   DOMAIN   ", x, inner_top() - 3));
  EXPECT_TRUE(shows("   RANGE    ", x + 99, inner_top() - 3));
  const double domain[] = {-1, -0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8, 1};
  // Ten equal steps from -1 to 1 give eleven rows, 10 pixels apart. Row 5 is x = 0, where 1/x has
  // no value; the conditional keeps the test from dividing by zero there too.
  for (int k = 0; k < 11; ++k) {
    const int y = inner_top() - 19 - 10 * k;
    EXPECT_TRUE(shows(fixed(domain[k]), x, y)) << "row " << k;
    const std::string range = k == 5 ? "Not Defined" : fixed(1 / domain[k]);
    EXPECT_TRUE(shows(range, x + 99, y)) << "row " << k << ": " << range;
  }
  // A point without a value is an ordinary row and reports no error.
  EXPECT_TRUE(errors().empty());
}

TEST_F(AlgebraDrawing, TableLimitsMayComeEitherWayRound) {
  command(TABLE, {"x^2", "1", "0"});
  // The first picture is copied before its window is closed, then compared byte for byte with the
  // second, so both orders of the limits must draw the same table from the same starting screen.
  std::vector<std::uint8_t> reversed(CgaMemory.begin(), CgaMemory.end());
  close_window(PopupWindow);
  command(TABLE, {"x^2", "0", "1"});
  EXPECT_TRUE(std::equal(reversed.begin(), reversed.end(), CgaMemory.begin()));
  // Row 9 holds x = 0.9, whose square is 0.81, at 19 + 90 pixels below the inner top. This fixes
  // the order as ascending, which the comparison alone would not.
  EXPECT_TRUE(shows(fixed(0.81), inner_left() + 3 + 99, inner_top() - 19 - 90));
}

TEST_F(AlgebraDrawing, TableTakesTheFunctionFromAnEquation) {
  struct Function {
    const char* typed;
    const char* first_value;  // at the lower limit 2
  };
  // The lone y may stand on either side, and the other side is the function: 3x at 2 gives 6. A
  // constant, with or without y=, fills the column with itself.
  const Function functions[] = {
      {"y=3x", "     6.0000"}, {"3x=y", "     6.0000"}, {"y=7", "     7.0000"}, {"5", "     5.0000"},
  };
  for (const Function& f : functions) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    EXPECT_EQ(command(TABLE, {f.typed, "2", "3"}), "NIL") << f.typed;
    EXPECT_TRUE(shows(f.first_value, inner_left() + 3 + 99, inner_top() - 19)) << f.typed;
  }
}

TEST_F(AlgebraDrawing, TableSwitchesToTheExponentFormat) {
  command(TABLE, {"x*1000000", "0", "1"});
  const int x = inner_left() + 3;
  // The format is chosen for the range column as a whole: 1000000 in the last row would need 12
  // characters in the fixed format, and even the 0 in the first row is written with an exponent.
  // The domain column stays fixed.
  EXPECT_TRUE(shows(fixed(0.1), x, inner_top() - 29));
  EXPECT_TRUE(shows(exponent(100000), x + 99, inner_top() - 29));
  EXPECT_TRUE(shows(exponent(0), x + 99, inner_top() - 19));
}

TEST_F(AlgebraDrawing, TableErrors) {
  // Limits that are equal, or differ by as little as 1E-9, abandon the command with 151. The other
  // rows return NIL: 174 where no function of one variable can be taken from the expression, 216
  // where a limit has no numeric value.
  const CommandCase cases[] = {
      {{"x", "0", "0"}, Abandoned.c_str(), 151},
      {{"x", "1", "1.000000001"}, Abandoned.c_str(), 151},
      {{"x+y", "0", "1"}, "NIL", 174},
      {{"x<2", "0", "1"}, "NIL", 174},
      {{"y=y+1", "0", "1"}, "NIL", 174},
      {{"y=x+y", "0", "1"}, "NIL", 174},
      {{"z=x+y", "0", "1"}, "NIL", 174},
      {{"y", "z", "1"}, "NIL", 216},
  };
  for (const CommandCase& c : cases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(command(TABLE, c.typed), c.expected) << c.typed[0] << " " << c.typed[1] << " " << c.typed[2];
    EXPECT_EQ(errors(), std::vector<int>{c.error}) << c.typed[0];
  }
}

TEST_F(AlgebraDrawing, TableOfAnExpressionTheEvaluatorCannotHandle) {
  const int depth = StackTop;
  forms_test::push_datum("(MAT (QUOTE (1 1 x)))");
  EXPECT_EQ(run(TABLE, {element(0), small_int(0), small_int(1)}), NIL);
  EXPECT_EQ(errors(), std::vector<int>{139});
  StackTop = depth;
  // The refusal comes before the window is opened, so the screen is not left with an empty pop-up.
  EXPECT_FALSE(PopupWindow.open);
}

}  // namespace
