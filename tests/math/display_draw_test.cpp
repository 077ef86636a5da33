// Drawing expressions: where each part lands on the screen (found with the
// font's glyphs in the frame buffer), the strokes of parentheses, bars and
// signs, and where the cursor is left.
#include <ostream>

#include "display_fixture.h"
#include "screen/font.h"
#include "support/test_names.h"

namespace {

constexpr int X0 = 40;
constexpr int Y0 = 100;

// A piece of text expected at an offset from the reference point.
struct Piece {
  const char* chars;
  int dx, dy;
};

struct DrawCase {
  const char* form;
  std::vector<Piece> pieces;
  int advance;  // where the cursor ends, from X0
};

// Names the case by its form in test listings.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.form; }

std::string dot() { return std::string(1, static_cast<char>(glyph::Dot)); }

const DrawCase DrawCases[] = {
    {"x", {{"x", 0, 0}}, 8},
    {"ABC", {{"ABC", 0, 0}}, 24},
    {"MINUS12", {{"-12", 0, 0}}, 24},
    {"123456789", {{"123456789", 0, 0}}, 72},
    {"(SUM a (NEG b))", {{"a+", 0, 0}, {"-b", 24, 0}}, 48},
    {"(DIF a (SUM b c))", {{"a-", 0, 0}, {"b+c", 24, 0}}, 56},
    {"(SUM (SUM a b) c)", {{"a+b+c", 0, 0}}, 40},
    {"(NEG (SUM a b))", {{"-", 0, 0}, {"a+b", 16, 0}}, 48},
    {"(SUMDIF a b)",
     {{"a\x0f"
       "b",
       0, 0}},
     24},
    {"(PROD 2 x)", {{"2x", 0, 0}}, 16},
    {"(PROD x y)", {{"xy", 0, 0}}, 16},
    {"(PROD 3 (SUM x 1))", {{"3", 0, 0}, {"x+1", 16, 0}}, 48},
    {"(PROD a (PROD b c))", {{"a", 0, 0}, {"bc", 16, 0}}, 40},
    {"(FTORIAL n)", {{"n!", 0, 0}}, 16},
    {"(FTORIAL (SUM n 1))", {{"n+1", 8, 0}, {"!", 40, 0}}, 48},
    {"(PAREN x)", {{"x", 8, 0}}, 24},
    {"(DOT x)", {{"x\x18", 0, 0}}, 16},
    {"(DEGREE x)", {{"x\x06", 0, 0}}, 16},
    {"(HSPACE x)", {}, 0},
    {"(SENTENCE EQC x 2)", {{"x", 0, 0}, {"=", 12, 0}, {"2", 24, 0}}, 32},
    {"(SENTENCE NEC x 2)", {{"\x1f", 12, 0}}, 32},
    {"(SENTENCE LEC x 2)", {{"\x1b", 12, 0}}, 32},
    {"(SENTENCE GEC x 2)", {{"\x1d", 12, 0}}, 32},
    {"(SENTENCE GTC x 2)", {{">", 12, 0}}, 32},
    {"(SENTENCE LTC x 2)", {{"<", 12, 0}}, 32},
    {"(PWR x 2)", {{"x", 0, 0}, {"2", 8, 5}}, 16},
    {"(PWR x (PWR y 2))", {{"x", 0, 0}, {"y", 8, 5}, {"2", 16, 10}}, 24},
    {"(PWR (SUM x 1) 2)", {{"x+1", 8, 0}, {"2", 40, 5}}, 48},
    {"(QUOT 1 (SUM x 1))", {{"1", 9, 5}, {"x+1", 1, -6}}, 26},
    {"(QUOT (SUM x 1) 2)", {{"x+1", 1, 5}, {"2", 9, -6}}, 26},
    {"(PWR (FUNC (QUOTE (SIN x))) 2)", {{"sin", 0, 0}, {"2", 24, 5}, {"x", 40, 0}}, 56},
    {"(FUNC (QUOTE (SIN x)))", {{"sin", 0, 0}, {"x", 32, 0}}, 48},
    {"(FUNC (QUOTE (ARCTAN x)))", {{"arctan", 0, 0}, {"x", 56, 0}}, 72},
    {"(FUNC (QUOTE (F x)))", {{"F", 0, 0}, {"x", 16, 0}}, 32},
    {"(FUNC (QUOTE (MAX x y)))", {{"max", 0, 0}, {"x,y", 32, 0}}, 64},
    {"(FUNC (QUOTE (LOGA 2 x)))", {{"log", 0, 0}, {"2", 24, -5}, {"x", 40, 0}}, 56},
    {"(FUNC (QUOTE (ABS x)))", {{"x", 3, 0}}, 14},
    {"(IPOINT 1 2)", {{"1,2", 8, 0}}, 40},
    {"(UNDEFINED (QUOTE (QUOT 1 0)))", {{"1", 1, 5}, {"0", 1, -6}}, 10},
    {"(SUBSCRIPT a 1)", {{"a", 0, 0}, {"1", 8, -5}}, 16},
    {"(MAT (QUOTE (2 3 1 2 3 4 5 6)))", {{"1", 4, 7}, {"2", 20, 7}, {"3", 36, 7}, {"4", 4, -7}, {"6", 36, -7}}, 48},
    {"(MAT (QUOTE (2 1 100 7)))", {{"100", 4, 7}, {"7", 20, -7}}, 32},
    {"(DERIV1 f 1)", {{"f'", 0, 0}}, 16},
    {"(DERIV1 f 2)", {{"f\"", 0, 0}}, 16},
    {"(DERIV1 (FUNC (QUOTE (g x))) 1)", {{"g'", 0, 0}, {"x", 24, 0}}, 40},
    {"(DERIV1 (FUNC (QUOTE (SIN x))) 1)", {{"SIN'", 0, 0}, {"x", 40, 0}}, 56},
    {"(MDERIV2 y 1 x)", {{"dy", 1, 5}, {"dx", 1, -6}}, 18},
    {"(MDERIV3 y 1 x)", {{"d", 5, 5}, {"dx", 1, -6}, {"y", 18, 0}}, 26},
    {"(DEFINT x 1 0 x)", {{"1", 10, 10}, {"0", 10, -10}, {"x", 22, 0}, {"dx", 38, 0}}, 54},
    {"(DEFINT x 1 0 0)", {{"x", 22, 0}}, 30},
    {"(DEFINT2 x 1 0 x)", {{"x", 8, 0}, {"1", 27, 10}, {"0", 27, -10}}, 35},
    {"(INT_FRM x x)", {{"x", 8, 0}, {"dx", 24, 0}}, 40},
    {"(INDEFINT x 0)", {{"x", 8, 0}}, 16},
    {"(LIMIT x x 0 1)",
     {{"lim x", 0, 0},
      {"x\xbe"
       "0+",
       0, -10}},
     40},
    {"(LIMIT x x 0 MINUS1)",
     {{"x\xbe"
       "0-",
       0, -10}},
     40},
    {"(LIMIT x x 0 0)",
     {{"x\xbe"
       "0",
       0, -10}},
     40},
    {"(SIGMA n i 1 i)", {{"i=1", 0, -15}, {"i", 24, 0}}, 32},
    {"(SIGMA 10 (SUM i 1) 1 i)", {{"1", 8, -15}, {"i", 24, 0}}, 32},
};

class DisplayDrawTest : public DisplayTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(DisplayDrawTest, PartsStandWhereTheLayoutPutsThem) {
  const DrawCase& c = GetParam();
  draw_at(form(c.form), X0, Y0);
  for (const Piece& piece : c.pieces) {
    EXPECT_TRUE(shows(piece.chars, X0 + piece.dx, Y0 + piece.dy)) << c.form << ": " << piece.chars;
  }
  EXPECT_EQ(context.cursor_x, X0 + c.advance) << c.form;
  EXPECT_EQ(context.cursor_y, Y0) << c.form;
}

INSTANTIATE_TEST_SUITE_P(Forms, DisplayDrawTest, testing::ValuesIn(DrawCases), NameFromPrintedCase{});

TEST_F(DisplayTest, ProductsPutTheDotBeforeAFactorThatStartsWithADigit) {
  draw_at(form("(PROD x 2)"), X0, Y0);
  EXPECT_TRUE(shows("x" + dot() + "2", X0, Y0));
  draw_at(form("(PROD x (PWR 2 y))"), X0, Y0 - 30);
  EXPECT_TRUE(shows("x" + dot() + "2", X0, Y0 - 30));
  EXPECT_TRUE(shows("y", X0 + 24, Y0 - 25));
  draw_at(form("(PROD 2 (QUOT 1 x))"), X0, Y0 - 60);
  // No dot: the parenthesised fraction follows the 2 at once.
  EXPECT_TRUE(shows("2", X0, Y0 - 60));
  EXPECT_FALSE(shows(dot(), X0 + 8, Y0 - 60));
  EXPECT_TRUE(shows("1", X0 + 17, Y0 - 55));
  EXPECT_EQ(context.cursor_x, X0 + 34);
}

TEST_F(DisplayTest, ParenthesesAreStrokesSpanningTheirContents) {
  draw_at(form("(NEG (SUM a b))"), X0, Y0);
  // Left parenthesis of a one-row operand: three strokes of 3 rows from
  // (x + 3, y) bending left to x + 1; the right one bends right to x + 5.
  EXPECT_TRUE(column_lit(X0 + 9, Y0 - 6, Y0 - 3));
  EXPECT_EQ(pixel(X0 + 11, Y0), 3);
  EXPECT_EQ(pixel(X0 + 11, Y0 - 9), 3);
  EXPECT_TRUE(column_lit(X0 + 45, Y0 - 6, Y0 - 3));
  EXPECT_EQ(pixel(X0 + 43, Y0), 3);
}

TEST_F(DisplayTest, ParenthesesGrowWithAFraction) {
  draw_at(form("(PWR (QUOT 1 x) 2)"), X0, Y0);
  // The fraction reaches 5 rows up and 16 down: strokes of 21 / 3 = 7.
  EXPECT_EQ(pixel(X0 + 3, Y0 + 5), 3);
  EXPECT_TRUE(column_lit(X0 + 1, Y0 - 9, Y0 - 2));
  EXPECT_EQ(pixel(X0 + 3, Y0 + 5 - 21), 3);
}

TEST_F(DisplayTest, FractionBarSpansTheWiderPart) {
  draw_at(form("(QUOT 1 (SUM x 1))"), X0, Y0);
  EXPECT_TRUE(row_lit(Y0 - 5, X0, X0 + 24));
  EXPECT_EQ(pixel(X0 + 25, Y0 - 5), 0);
  EXPECT_EQ(pixel(X0 - 1, Y0 - 5), 0);
}

TEST_F(DisplayTest, RadicalHasAStrokeAndABarOverTheBase) {
  draw_at(form("(PWR (SUM x 1) (QUOT 1 2))"), X0, Y0);
  EXPECT_TRUE(shows("x+1", X0 + 9, Y0));
  // The bar runs one pixel above the base's box, over all of it.
  EXPECT_TRUE(row_lit(Y0 + 1, X0 + 8, X0 + 8 + 24));
  // The short stroke starts 5 rows below the reference row.
  EXPECT_EQ(pixel(X0, Y0 - 5), 3);
  EXPECT_EQ(pixel(X0 + 3, Y0 - 9), 3);
  EXPECT_EQ(context.cursor_x, X0 + 33);
}

TEST_F(DisplayTest, WithoutRadoutASquareRootIsARaisedFraction) {
  value_cell(id::RADOUT) = NIL;
  draw_at(form("(PWR x (QUOT 1 2))"), X0, Y0);
  EXPECT_TRUE(shows("x", X0, Y0));
  // The exponent's box (raise 5, height 21) ends 5 rows above the base's
  // reference row: its reference y is Y0 + 16 - 5 = Y0 + 11.
  EXPECT_TRUE(shows("1", X0 + 8 + 8 + 1, Y0 + 16));
  EXPECT_TRUE(shows("2", X0 + 8 + 8 + 1, Y0 + 5));
  EXPECT_TRUE(row_lit(Y0 + 6, X0 + 16, X0 + 24));
  EXPECT_EQ(context.cursor_x, X0 + 34);
}

TEST_F(DisplayTest, AbsoluteValueBarsSpanTheArgument) {
  draw_at(form("(FUNC (QUOTE (ABS (QUOT 1 x))))"), X0, Y0);
  // Box of 1/x: raise 5, height 21; bars from Y0 + 5 down 21 rows.
  EXPECT_TRUE(column_lit(X0, Y0 - 16, Y0 + 5));
  EXPECT_TRUE(column_lit(X0 + 14, Y0 - 16, Y0 + 5));
  EXPECT_TRUE(shows("1", X0 + 4, Y0 + 5));
  EXPECT_EQ(context.cursor_x, X0 + 16);
}

TEST_F(DisplayTest, MatrixBracketsSpanAllRows) {
  draw_at(form("(MAT (QUOTE (2 3 1 2 3 4 5 6)))"), X0, Y0);
  // Height 24 from the top at Y0 + 7.
  EXPECT_TRUE(column_lit(X0 + 1, Y0 + 7 - 23, Y0 + 7));
  EXPECT_TRUE(row_lit(Y0 + 7, X0 + 1, X0 + 3));
  EXPECT_TRUE(column_lit(X0 + 46, Y0 + 7 - 23, Y0 + 7));
  EXPECT_TRUE(row_lit(Y0 + 7 - 23, X0 + 44, X0 + 46));
}

TEST_F(DisplayTest, IntegralAndSigmaSigns) {
  draw_at(form("(DEFINT x 1 0 x)"), X0, Y0);
  // From (X0 + 7, Y0 + 9): down-left 3, straight down 22, down-left 3.
  EXPECT_EQ(pixel(X0 + 7, Y0 + 9), 3);
  EXPECT_TRUE(column_lit(X0 + 4, Y0 - 16, Y0 + 6));
  EXPECT_EQ(pixel(X0 + 1, Y0 - 19), 3);

  draw_at(form("(INT_FRM x x)"), X0, Y0 - 50);
  EXPECT_EQ(pixel(X0 + 8, Y0 - 40), 3);
  EXPECT_TRUE(column_lit(X0 + 4, Y0 - 66, Y0 - 44));

  draw_at(form("(DEFINT2 x 1 0 x)"), X0 + 100, Y0);
  EXPECT_TRUE(column_lit(X0 + 124, Y0 - 20, Y0 + 10));

  draw_at(form("(SIGMA n i 1 i)"), X0 + 100, Y0 - 50);
  // The upper bound over the sign; the sign's top bar crosses the empty
  // bottom row of its cell.
  EXPECT_TRUE(shows_top_rows("n", X0 + 108, Y0 - 34, 9));
  draw_at(form("(SIGMA 10 (SUM i 1) 1 i)"), X0 + 200, Y0 - 50);
  EXPECT_TRUE(shows_top_rows("10", X0 + 204, Y0 - 34, 9));
  // Top bar from x0 + 22 back to x0 at y0 + 7, bottom bar at y0 - 13.
  EXPECT_TRUE(row_lit(Y0 - 43, X0 + 100, X0 + 122));
  EXPECT_TRUE(row_lit(Y0 - 63, X0 + 100, X0 + 122));
  EXPECT_EQ(pixel(X0 + 110, Y0 - 53), 3);
}

TEST_F(DisplayTest, ColourMarkersDrawInTheirColourAndRestoreIt) {
  const char* forms[] = {"(BACK x)", "(CYAN x)", "(MAGENTA x)", "(WHITE x)"};
  set_background(context, 0);
  for (int colour = 1; colour < 4; ++colour) {
    draw_at(form(forms[colour]), X0, Y0 - 20 * colour);
    EXPECT_TRUE(shows("x", X0, Y0 - 20 * colour, colour));
    EXPECT_EQ(context.foreground, 3);
  }
  draw_at(form("(SUM a (CYAN (NEG b)))"), X0, Y0 + 40);
  EXPECT_TRUE(shows("a+", X0, Y0 + 40));
  EXPECT_TRUE(shows("-b", X0 + 24, Y0 + 40, 1)) << "parenthesised: the marker is looked through";
}

TEST_F(DisplayTest, FixedPointShowsTheNumberFormatOfTheRunningProgram) {
  draw_at(form("(FIXED_POINT (QUOT 314 100))"), X0, Y0);
  EXPECT_TRUE(shows("3.140", X0 + 24, Y0));
  InCalculator = true;
  draw_at(form("(FIXED_POINT (QUOT 25 10))"), X0, Y0 - 20);
  EXPECT_TRUE(shows("2.5", X0, Y0 - 20));
  EXPECT_EQ(context.cursor_x, X0 + 24);
}

TEST_F(DisplayTest, LessonVariablesAreDrawnAsTheirSubstitutedForms) {
  assign(id::V0, form("(QUOT 1 x)"));
  assign(id::V1, form("(SUM a b)"));
  draw_at(id::V0, X0, Y0);
  EXPECT_TRUE(shows("1", X0 + 1, Y0 + 5));
  EXPECT_TRUE(shows("x", X0 + 1, Y0 - 6));
  // Parentheses follow the substituted form's strength.
  draw_at(form("(PROD V1 y)"), X0, Y0 - 40);
  EXPECT_TRUE(shows("a+b", X0 + 8, Y0 - 40));
  EXPECT_TRUE(shows("y", X0 + 40, Y0 - 40));
  // And a dot follows the substituted form's first digit.
  assign(id::V2, small_int(7));
  draw_at(form("(PROD x V2)"), X0, Y0 - 60);
  EXPECT_TRUE(shows("x" + dot() + "7", X0, Y0 - 60));
}

TEST_F(DisplayTest, DrawOperandParenthesisesOnlyWhenNeeded) {
  move_cursor(context, X0, Y0);
  draw_operand(context, form("(SUM a b)"), 2, false);
  EXPECT_TRUE(shows("a+b", X0 + 8, Y0));
  EXPECT_EQ(context.cursor_x, X0 + 40);
  move_cursor(context, X0, Y0 - 20);
  draw_operand(context, form("(SUM a b)"), 1, false);
  EXPECT_TRUE(shows("a+b", X0, Y0 - 20));
  EXPECT_EQ(context.cursor_x, X0 + 24);
}

TEST_F(DisplayTest, UnknownFormsAndFloatsDrawNothing) {
  draw_at(form("(POLY (1 (x . 1)))"), X0, Y0);
  LPUSH(make_float(2.5));
  draw_at(element(0), X0, Y0);
  draw_at(form("(MAT (QUOTE (2 2 1 2 3)))"), X0, Y0);
  EXPECT_EQ(lit_pixels(0, 0, ScreenRight, ScreenTop), 0);
  EXPECT_EQ(context.cursor_x, X0);
}

TEST_F(DisplayTest, DrawingSurvivesCollectionsOnTheWay) {
  // V1's substituted form is built while drawing; with the pair space all
  // but used up by garbage, building it runs the collector in the middle
  // of the drawing. The drawing must be the same as on a roomy machine.
  LispValue expression =
      quoted_list(id::WRITE_FORM, {text("v="), id::V1, text("\\Cw\\@"), form("(QUOT (SUM V1 1) (PWR x 2))")});
  assign(id::V0, form("(SUM (PROD 2 x) 1)"));
  assign(id::V1, form("(PROD V0 (SUM V0 y))"));
  int free_pairs = 0;
  for (unsigned p = PairSpace.first_free; cdr_of(pair_value(p)) != NIL; p = payload_of(cdr_of(pair_value(p)))) {
    ++free_pairs;
  }
  for (int i = 0; i < free_pairs - 3; ++i) allocate_pair(NIL, NIL);
  int runs = CollectorRunCount.reclaim;
  draw_at(expression, 0, Y0);
  EXPECT_GT(CollectorRunCount.reclaim, runs);
  EXPECT_TRUE(shows("v=", 0, Y0));
  EXPECT_TRUE(shows("2x+1", 24, Y0));
  EXPECT_TRUE(shows("2x+1+y", 24 + 48, Y0));
  EXPECT_TRUE(shows("w", 128, Y0, 1));
}

}  // namespace
