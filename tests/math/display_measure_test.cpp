// The box measures of every form: width, height and raise, with the
// parentheses and multiplication dots they imply.
#include <ostream>

#include "display_fixture.h"
#include "support/test_names.h"

namespace {

// Sizes are in pixels. The raise is how far the box rises above the top of a plain text row, which
// is 10 high; what is left of the height hangs below. A quotient of height 21 and raise 5 thus
// reaches 21 - 5 - 10 = 6 below the row.
struct MeasureCase {
  const char* form;
  int width, height, raise;
};

// Names the case by its form in test listings.
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.form; }

// RADOUT keeps its start value (on) for these.
const MeasureCase MeasureCases[] = {
    // atoms
    {"x", 8, 10, 0},
    {"ABC", 24, 10, 0},
    {"MINUS12", 24, 10, 0},
    {"0", 8, 10, 0},
    {"4095", 32, 10, 0},
    {"123456789", 72, 10, 0},
    {"MINUS123456789", 80, 10, 0},
    // sums, differences, negations
    {"(SUM a (NEG b))", 48, 10, 0},
    {"(DIF a (SUM b c))", 56, 10, 0},
    {"(SUM (SUM a b) c)", 40, 10, 0},
    {"(NEG (SUM a b))", 48, 10, 0},
    {"(NEG x)", 16, 10, 0},
    {"(SUM a MINUS3)", 48, 10, 0},
    {"(SUMDIF a b)", 24, 10, 0},
    // products and the multiplication dot
    {"(PROD 2 x)", 16, 10, 0},
    {"(PROD x 2)", 24, 10, 0},
    {"(PROD x (PWR 2 y))", 32, 15, 5},
    {"(PROD 2 (QUOT 1 x))", 34, 21, 5},
    {"(PROD a (PROD b c))", 40, 10, 0},
    {"(PROD (SUM a b) c)", 48, 10, 0},
    {"(PROD 3 (SUM x 1))", 48, 10, 0},
    {"(PROD x (FIXED_POINT (QUOT 5 2)))", 8 + 8 + 64, 10, 0},
    // quotients
    {"(QUOT 1 (SUM x 1))", 26, 21, 5},
    {"(QUOT (QUOT a b) c)", 12, 32, 16},
    {"(QUOT a (QUOT b c))", 12, 32, 5},
    // powers
    {"(PWR (SUM x 1) 2)", 48, 15, 5},
    {"(PWR x (PWR y 2))", 24, 20, 10},
    {"(PWR MINUS2 2)", 40, 15, 5},
    {"(PWR x MINUS1)", 24, 15, 5},
    {"(PWR (FUNC (QUOTE (SIN x))) 2)", 56, 15, 5},
    {"(PWR (FUNC (QUOTE (ARCCOT x))) MINUS1)", 48 + 24 + 16, 15, 5},
    {"(PWR (FUNC (QUOTE (LN x))) 2)", 40 + 24, 15, 5},
    {"(PWR x (QUOT 1 2))", 17, 12, 2},
    {"(PWR (SUM x 1) (QUOT 1 2))", 33, 12, 2},
    {"(PWR x (QUOT 1 3))", 8 + 26, 26, 16},
    // functions
    {"(FUNC (QUOTE (SIN x)))", 48, 10, 0},
    {"(FUNC (QUOTE (LOGA 2 x)))", 56, 15, 0},
    {"(FUNC (QUOTE (ABS x)))", 14, 13, 1},
    {"(FUNC (QUOTE (ABS (QUOT 1 x))))", 16, 24, 6},
    {"(FUNC (QUOTE (f x)))", 32, 10, 0},
    {"(FUNC (QUOTE (MAX x y)))", 64, 10, 0},
    {"(FUNC (QUOTE (SIN (QUOT 1 x))))", 24 + 16 + 10, 21, 5},
    // relations, markers and other display forms
    {"(SENTENCE EQC x 2)", 32, 10, 0},
    {"(SENTENCE LEC (QUOT 1 x) (PWR y 2))", 16 + 10 + 16, 21, 5},
    {"(FTORIAL n)", 16, 10, 0},
    {"(FTORIAL (SUM n 1))", 48, 10, 0},
    {"(PAREN x)", 24, 10, 0},
    {"(DOT x)", 16, 10, 0},
    {"(DEGREE (PWR x 2))", 24, 15, 5},
    {"(CYAN x)", 8, 10, 0},
    {"(WHITE (QUOT 1 x))", 10, 21, 5},
    {"(HSPACE x)", 0, 10, 0},
    {"(UNDEFINED (QUOTE (QUOT 1 0)))", 10, 21, 5},
    {"(IPOINT 1 2)", 40, 10, 0},
    {"(SUBSCRIPT a 1)", 16, 15, 0},
    {"(SUBSCRIPT (PWR a 2) 1)", 24, 20, 5},
    {"(MAT (QUOTE (2 3 1 2 3 4 5 6)))", 48, 24, 7},
    {"(MAT (QUOTE (1 1 x)))", 16, 10, 0},
    {"(MAT (QUOTE (3 1 (QUOT 1 x) 22 3)))", 24, 21 + 10 + 10 + 8, 19},
    // calculus forms
    {"(DERIV1 f 1)", 16, 10, 0},
    {"(DERIV1 (FUNC (QUOTE (f x))) 2)", 40, 10, 0},
    {"(DEFINT x 1 0 x)", 52, 30, 10},
    {"(DEFINT (QUOT 1 x) 10 0 x)", 10 + 36 + 16, 30, 10},
    {"(DEFINT2 x 1 0 x)", 20, 30, 10},
    {"(DEFINT2 x 100 0 x)", 36, 30, 10},
    {"(INT_FRM x x)", 40, 30, 10},
    {"(INDEFINT (PWR x 2) x)", 48, 30, 10},
    {"(LIMIT x x 0 0)", 40, 20, 0},
    {"(LIMIT (QUOT 1 x) x 0 1)", 42, 25, 5},
    {"(SIGMA n i 1 i)", 32, 40, 15},
    {"(MDERIV2 y 1 x)", 18, 21, 5},
    {"(MDERIV2 y 2 x)", 26, 31, 10},
    {"(MDERIV3 y 1 x)", 26, 21, 5},
    {"(MDERIV3 y 2 x)", 26 + 8, 31, 10},
    // forms that show nothing
    {"(POLY (1 (x . 1)))", 0, 10, 0},
    {"(UNKNOWN_HEAD x)", 0, 10, 0},
    {"(MAT (QUOTE (2 2 1 2 3)))", 0, 10, 0},
    {"(MAT (QUOTE (0 0)))", 0, 10, 0},
    {"(FUNC (QUOTE 7))", 0, 10, 0},
};

class DisplayMeasureTest : public DisplayTest, public testing::WithParamInterface<MeasureCase> {};

TEST_P(DisplayMeasureTest, WidthHeightAndRaise) {
  const MeasureCase& c = GetParam();
  // One form serves all three calls, so a measure that altered the form would upset the next. The
  // form stays on the ValueStack meanwhile.
  LispValue x = form(c.form);
  EXPECT_EQ(expr_width(x), c.width) << c.form;
  EXPECT_EQ(expr_height(x), c.height) << c.form;
  EXPECT_EQ(expr_raise(x), c.raise) << c.form;
}

INSTANTIATE_TEST_SUITE_P(Forms, DisplayMeasureTest, testing::ValuesIn(MeasureCases), NameFromPrintedCase{});

TEST_F(DisplayTest, RadicalsAreMeasuredOnlyWhileRadoutIsOn) {
  // The same list is measured in both modes; only the RADOUT cell changes between the calls.
  LispValue root = form("(PWR x (QUOT 1 2))");
  value_cell(id::RADOUT) = id::T;  // lessons switch it on with T
  EXPECT_EQ(expr_width(root), 17);
  EXPECT_EQ(expr_height(root), 12);
  value_cell(id::RADOUT) = NIL;
  // x to the power (1/2): a parenthesised stacked fraction, raised.
  EXPECT_EQ(expr_width(root), 8 + 10 + 16);
  // The exponent's box of 21 overlaps the base by 5 rows, which gives 26 in all. The part of it
  // above the base, 16, is the raise. The same sum gives 10 + 10 - 5 = 15 for a one-row exponent.
  EXPECT_EQ(expr_height(root), 10 + 21 - 5);
  EXPECT_EQ(expr_raise(root), 21 - 5);
}

TEST_F(DisplayTest, TextWidthsCountEscapesAsNothingButInversion) {
  // In these literals the compiler turns each pair of backslashes into one, so the reader of the
  // text sees half of what stands here.
  EXPECT_EQ(expr_width(text("abc")), 24);
  EXPECT_EQ(expr_width(text("a\\Ib\\@c")), 25);
  // Both colour changes and both pops are free, which leaves the 8 pixels of x.
  EXPECT_EQ(expr_width(text("\\W\\mx\\@\\@")), 8);
  // A drawn backslash and an escaped plain character measure nothing.
  EXPECT_EQ(expr_width(text("a\\\\b")), 16);
  // The letter after an unknown escape is not counted, although drawing it moves the cursor a full
  // cell.
  EXPECT_EQ(expr_width(text("\\q")), 0);
  // A backslash at the end stops the text.
  EXPECT_EQ(expr_width(text("ab\\")), 16);
}

TEST_F(DisplayTest, TextWithInputBoxIsTallerOutsideTheCalculator) {
  // The \[ escape is what makes the row taller: one pixel above the text, which is the raise, and
  // one below, so 1 + 10 + 1 = 12.
  LispValue boxed = text("Answer: \\[   \\]");
  // This text holds two backslashes and a bracket. The first backslash escapes the second, so the
  // bracket is a plain character and opens no input box.
  LispValue plain = text("Answer: \\\\[");
  EXPECT_EQ(expr_height(boxed), 12);
  EXPECT_EQ(expr_raise(boxed), 1);
  EXPECT_EQ(expr_height(plain), 10);
  // The flag is consulted when measuring, so the text already built loses its extra two rows.
  InCalculator = true;
  EXPECT_EQ(expr_height(boxed), 10);
  EXPECT_EQ(expr_raise(boxed), 0);
}

TEST_F(DisplayTest, WriteFormMeasuresItsRow) {
  // Each helper leaves its result on the ValueStack, which keeps the earlier items alive while the
  // later ones are made. The braces also fix the order in which they are built, left to right.
  LispValue items = quoted_list(id::WRITE_FORM, {text("x = "), form("(QUOT 1 y)"), text("\\Cz\\@")});
  EXPECT_EQ(expr_width(items), 32 + 10 + 8);
  // The widths add up along the row, while the height and raise here are those of the quotient,
  // its tallest item.
  EXPECT_EQ(expr_height(items), 21);
  EXPECT_EQ(expr_raise(items), 5);
}

TEST_F(DisplayTest, FixedPointWidthFollowsTheNumberFormat) {
  // 314/100 has no width of its own: the lesson format fills its field of eight characters, and
  // the calculator's needs four.
  LispValue decimal = form("(FIXED_POINT (QUOT 314 100))");
  EXPECT_EQ(expr_width(decimal), 8 * 8);  // "   3.140"
  InCalculator = true;
  EXPECT_EQ(expr_width(decimal), 4 * 8);  // "3.14"
}

TEST_F(DisplayTest, LessonVariablesAreMeasuredAsTheirSubstitutedForms) {
  // V0 is a fraction as wide as its denominator x+1 plus 2, so 24 + 2 = 26. V1 names V0 twice,
  // which makes the measure substitute through two levels.
  assign(id::V0, form("(QUOT 1 (SUM x 1))"));
  assign(id::V1, form("(SUM V0 V0)"));
  EXPECT_EQ(expr_width(id::V0), 26);
  EXPECT_EQ(expr_height(id::V0), 21);
  EXPECT_EQ(expr_raise(id::V0), 5);
  EXPECT_EQ(expr_width(id::V1), 26 + 8 + 26);
  // Inside forms too: the variable's strength is that of its form.
  EXPECT_EQ(expr_width(form("(PROD V2 y)")), 32);  // V2 unset: NIL
  // Assigning V2 changes what an identical form measures. As NIL it took three letters, 24 + 8 =
  // 32; as a sum it takes 24, its parentheses 16 and y 8.
  assign(id::V2, form("(SUM a b)"));
  EXPECT_EQ(expr_width(form("(PROD V2 y)")), 24 + 16 + 8);
  // V2 is now a sum of strength 1 and falls below 2. V0 is a quotient of strength 2, which just
  // reaches it.
  EXPECT_TRUE(needs_parens(id::V2, 2, false));
  EXPECT_FALSE(needs_parens(id::V0, 2, false));
}

}  // namespace
