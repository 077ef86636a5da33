// Texts inside displayed expressions: the colour and inversion escapes with
// their colour stack, and the lesson-only escapes that record answer
// positions and place the student's input box.
#include <ostream>

#include "display_fixture.h"
#include "support/test_names.h"

namespace {

constexpr int X0 = 40;
// Screen y grows upwards: a character cell placed at Y0 has its top row there and its bottom row
// at Y0 - 9.
constexpr int Y0 = 100;

// Whether `chars` stands at (x, y) in `foreground` on exactly `background`.
bool shows_on(const std::string& chars, int x, int y, int foreground, int background) {
  return text_at(CgaMemory.data(), chars, x, y, foreground, background);
}

TEST_F(DisplayTest, InversionEscapeInvertsWithAOnePixelMargin) {
  // The a fills columns 40 to 47, the margin is column 48, and b starts at 49. The c follows at
  // 57, which leaves the cursor at 65, or X0 + 25.
  draw_at(text("a\\Ib\\@c"), X0, Y0);
  EXPECT_TRUE(shows_on("a", X0, Y0, 3, 0));
  EXPECT_TRUE(column_lit(X0 + 8, Y0 - 9, Y0)) << "the margin left of the inverted run";
  EXPECT_TRUE(shows_on("b", X0 + 9, Y0, 0, 3));
  EXPECT_TRUE(shows_on("c", X0 + 17, Y0, 3, 0));
  EXPECT_EQ(context.cursor_x, X0 + 25);
  // The closing \@ must bring back both colours, since inversion swaps them.
  EXPECT_EQ(context.foreground, 3);
  EXPECT_EQ(context.background, 0);
}

// The drawn characters of a row must be x, y and z in that order, one for each colour pair,
// because the test finds the expected letter by its index.
struct ColourEscapeCase {
  const char* text;
  std::vector<std::pair<int, int>> colours;  // foreground, background of each drawn character
};

// Names the case by its text in test listings.
void PrintTo(const ColourEscapeCase& c, std::ostream* os) { *os << c.text; }

// A capital letter sets the foreground and a small one the background; the other half of the pair
// stays, so \m then \C gives 1 on 2. Each escape saves the pair it replaces and \@ takes the
// newest back: after \C and \W, one pop returns to 1 on 0.
const ColourEscapeCase ColourEscapeCases[] = {
    {"\\Cx\\@y", {{1, 0}, {3, 0}}},
    {"\\Mx\\@y", {{2, 0}, {3, 0}}},
    {"\\Bx\\@y", {{0, 0}, {3, 0}}},
    {"\\Cx\\Wy\\@z", {{1, 0}, {3, 0}, {1, 0}}},
    {"\\cx\\@y", {{3, 1}, {3, 0}}},
    {"\\mx\\Cy\\@\\@z", {{3, 2}, {1, 2}, {3, 0}}},
    {"\\bx\\wy", {{3, 0}, {3, 3}}},
    // A pop with nothing saved changes nothing.
    {"\\@x", {{3, 0}}},
    {"\\Cx\\@\\@y", {{1, 0}, {3, 0}}},
};

class DisplayColourEscapeTest : public DisplayTest, public testing::WithParamInterface<ColourEscapeCase> {};

TEST_P(DisplayColourEscapeTest, CharactersTakeTheColoursOfTheirEscapes) {
  const ColourEscapeCase& c = GetParam();
  draw_at(text(c.text), X0, Y0);
  const char letters[] = "xyz";
  for (std::size_t i = 0; i < c.colours.size(); ++i) {
    auto [foreground, background] = c.colours[i];
    int x = X0 + 8 * static_cast<int>(i);
    // In equal colours the glyph cannot be told from its ground, so the lit pixels of the cell are
    // counted instead. Colour 0 leaves none of them lit, and another colour lights all 8 * 10 =
    // 80.
    if (foreground == background) {
      EXPECT_EQ(lit_pixels(x, Y0 - 9, x + 7, Y0), background == 0 ? 0 : 80) << c.text;
    } else {
      EXPECT_TRUE(shows_on(std::string(1, letters[i]), x, Y0, foreground, background)) << c.text << " #" << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Escapes, DisplayColourEscapeTest, testing::ValuesIn(ColourEscapeCases), NameFromPrintedCase{});

TEST_F(DisplayTest, EscapedCharactersDrawThemselvesAndAdvanceAFullCell) {
  // The text is a, two backslashes, b, a backslash, q and c. It draws five cells, or 40 pixels,
  // while its measured width counts only a, b and c.
  draw_at(text("a\\\\b\\qc"), X0, Y0);
  EXPECT_TRUE(shows("a\\bqc", X0, Y0));
  EXPECT_EQ(context.cursor_x, X0 + 40);
  EXPECT_EQ(expr_width(text("a\\\\b\\qc")), 24) << "callers lay out with the measured width";
}

TEST_F(DisplayTest, BackslashAtTheEndStopsTheText) {
  draw_at(text("ab\\"), X0, Y0);
  EXPECT_TRUE(shows("ab", X0, Y0));
  EXPECT_EQ(context.cursor_x, X0 + 16);
}

TEST_F(DisplayTest, ColourStackOverflowKeepsTheNewestCapacityOfSaves) {
  std::string many;
  for (int i = 0; i < ColourStackCapacity + 4; ++i) many += "\\C";
  for (int i = 0; i < ColourStackCapacity + 4; ++i) many += "\\@";
  many += "x";
  // Colour 2 is neither the usual 3 nor the 1 that \C sets, so the final x shows which colour the
  // pops led back to.
  set_foreground(context, 2);
  draw_at(text(many), X0, Y0);
  // There are as many pops as escapes, more than the stack can hold. The surplus ones must leave
  // the depth at 0 and not take it below.
  EXPECT_EQ(ColourStack.depth, 0);
  EXPECT_TRUE(shows("x", X0, Y0, 2));
}

TEST_F(DisplayTest, WriteFormStartsWithAnEmptyColourStackAndRestoresItsColours) {
  // These leftovers would be popped by the first item if the row did not clear the stack, and its
  // a would be drawn in 1 on 1.
  ColourStack.depth = 3;
  ColourStack.pairs[2] = {1, 1};
  // The items share one colour state along the row: the \C of the second is never popped and still
  // colours the third.
  LispValue items = quoted_list(id::WRITE_FORM, {text("\\@a"), text("\\Cb"), text("c")});
  draw_at(items, X0, Y0);
  EXPECT_TRUE(shows("a", X0, Y0, 3)) << "the pop found the stack empty";
  EXPECT_TRUE(shows("bc", X0 + 8, Y0, 1)) << "an escape lasts to the end of the row";
  // The row puts back the caller's colours itself, even though an escape was left open.
  EXPECT_EQ(context.foreground, 3);
  EXPECT_EQ(context.background, 0);
}

TEST_F(DisplayTest, AnswerPositionsAreRecordedOnTheWriteFormRow) {
  // \O takes no width and records the cursor where it stands: after four characters at 32, then
  // past the fraction's 10 and two blanks at 58. The y is that of the row, not of the raised
  // fraction.
  LispValue items = quoted_list(id::WRITE_FORM, {text("x = \\O"), form("(QUOT 1 y)"), text("  \\O")});
  draw_at(items, X0, Y0);
  ASSERT_EQ(AnswerPositions.count, 2);
  EXPECT_EQ(AnswerPositions.positions[0].x, X0 + 32);
  EXPECT_EQ(AnswerPositions.positions[0].y, Y0);
  EXPECT_EQ(AnswerPositions.positions[1].x, X0 + 32 + 10 + 16);
  EXPECT_EQ(AnswerPositions.positions[1].y, Y0);
}

TEST_F(DisplayTest, AtMostTwentyTwoAnswerPositions) {
  std::string marks;
  // Each mark follows one more letter, so mark i, counted from 0, lies at 8 * (i + 1). The last
  // one kept is then at 8 * 22 = 176, which shows that the first marks stay and the three surplus
  // ones are dropped.
  for (int i = 0; i < AnswerPositionCapacity + 3; ++i) marks += "a\\O";
  draw_at(quoted_list(id::WRITE_FORM, {text(marks)}), 0, Y0);
  EXPECT_EQ(AnswerPositions.count, AnswerPositionCapacity);
  EXPECT_EQ(AnswerPositions.positions[AnswerPositionCapacity - 1].x, 8 * AnswerPositionCapacity);
  clear_answer_positions();
  EXPECT_EQ(AnswerPositions.count, 0);
}

TEST_F(DisplayTest, InputBoxIsPlacedByItsEscapes) {
  // \[ sets the cursor, the pen and the left edge of the box after eight characters, at 64, and \]
  // sets the right edge six blanks later, 48 further on.
  draw_at(text("Answer: \\[      \\]."), X0, Y0);
  EXPECT_EQ(StudentInputBox.cursor_x, X0 + 64);
  EXPECT_EQ(StudentInputBox.cursor_y, Y0);
  EXPECT_EQ(StudentInputBox.pen_x, X0 + 64);
  EXPECT_EQ(StudentInputBox.pen_y, Y0);
  ScreenRect clip = get_clip(StudentInputBox);
  EXPECT_EQ(clip.left, X0 + 64);
  EXPECT_EQ(clip.top, Y0);
  EXPECT_EQ(clip.right, X0 + 64 + 48);
  // The top is the larger y. From Y0 down to Y0 - 11 there are 12 rows, the height that such a
  // text measures in a lesson.
  EXPECT_EQ(clip.bottom, Y0 - 11);
  EXPECT_TRUE(shows("Answer:       .", X0, Y0));
}

TEST_F(DisplayTest, InputBoxWithoutEndRunsToTheRightEdge) {
  // With no \] to close the box, its right edge must already be set by \[ itself. At y 15 the
  // bottom edge is 15 - 11 = 4, still on the screen.
  draw_at(text("\\["), 200, 15);
  ScreenRect clip = get_clip(StudentInputBox);
  EXPECT_EQ(clip.left, 200);
  EXPECT_EQ(clip.right, 318);
  EXPECT_EQ(clip.top, 15);
  EXPECT_EQ(clip.bottom, 4);
}

TEST_F(DisplayTest, LessonEscapesAreSkippedInTheCalculator) {
  InCalculator = true;
  // The box is a global, so a copy taken before drawing is what shows that the escapes left it
  // alone.
  GraphicsContext box_before = StudentInputBox;
  draw_at(quoted_list(id::WRITE_FORM, {text("a\\Ob\\[c\\]d")}), X0, Y0);
  EXPECT_EQ(AnswerPositions.count, 0);
  EXPECT_EQ(StudentInputBox.cursor_x, box_before.cursor_x);
  EXPECT_EQ(get_clip(StudentInputBox).right, get_clip(box_before).right);
  EXPECT_TRUE(shows("abcd", X0, Y0));
  // The three skipped escapes add no width, so only the four letters move the cursor.
  EXPECT_EQ(context.cursor_x, X0 + 32);
}

}  // namespace
