// Binding strengths, leading minus signs and leading digits: what decides
// parentheses and multiplication dots.
#include <ostream>

#include "display_fixture.h"
#include "lisp/machine_stack.h"
#include "support/test_names.h"

namespace {

// The strength runs from 0, the loosest, to 5 for atoms. needs_parens compares it with the level
// that the surrounding form asks for.
struct StrengthCase {
  const char* form;
  int strength;
};

// Names the case by its form in test listings.
void PrintTo(const StrengthCase& c, std::ostream* os) { *os << c.form; }

// A form is judged by its head alone: (PAREN (SUM a b)) counts as an atom whatever it encloses.
// Colour markers are the exception, since they draw no bracket or sign that could hold their
// content together.
const StrengthCase StrengthCases[] = {
    {"x", 5},
    {"7", 5},
    {"123456789", 5},
    {"(UNDEFINED (QUOTE x))", 5},
    {"(PAREN (SUM a b))", 5},
    {"(PWR x 2)", 4},
    {"(FUNC (QUOTE (SIN x)))", 3},
    {"(NEG x)", 3},
    {"(MAT (QUOTE (1 1 x)))", 3},
    {"(FIXED_POINT (QUOT 5 2))", 3},
    {"(WRITE_FORM (QUOTE (x)))", 3},
    {"(DEFINT x 1 0 x)", 3},
    {"(SIGMA n i 1 i)", 3},
    {"(SUBSCRIPT a 1)", 3},
    {"(SIN x)", 3},
    {"(PROD a b)", 2},
    {"(QUOT a b)", 2},
    {"(FTORIAL n)", 2},
    {"(SUM a b)", 1},
    {"(DIF a b)", 1},
    {"(SUMDIF a b)", 1},
    {"(SENTENCE EQC a b)", 0},
    {"(RATNUM 1 2)", 0},
    {"(POLY (1))", 0},
    // Colour markers are looked through.
    {"(CYAN (SUM a b))", 1},
    {"(WHITE (MAGENTA (PWR x 2)))", 4},
    // Heads beyond the table bind like the other display forms.
    {"(IPOINT 1 2)", 3},
};

class DisplayStrengthTest : public DisplayTest, public testing::WithParamInterface<StrengthCase> {};

TEST_P(DisplayStrengthTest, StrengthOfTheForm) {
  EXPECT_EQ(binding_strength(form(GetParam().form)), GetParam().strength) << GetParam().form;
}

INSTANTIATE_TEST_SUITE_P(Forms, DisplayStrengthTest, testing::ValuesIn(StrengthCases), NameFromPrintedCase{});

// The two flags tell what stands leftmost in the drawn form. A leading minus can call for
// parentheses, as in a+(-b), and a leading digit for a multiplication dot, as between x and 2. No
// row sets both.
struct StartCase {
  const char* form;
  bool minus, digit;
};

// Names the case by its form in test listings.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.form; }

// The search follows the left operand: (DIF MINUS2 b) starts with a minus because its first
// operand does. It stops where something else is drawn first, such as a function name, a
// parenthesis or an integral sign. A quotient is a stacked fraction, so neither flag passes
// through its bar.
const StartCase StartCases[] = {
    {"MINUS3", true, false},
    {"MINUS123456789", true, false},
    {"3", false, true},
    {"0", false, true},
    {"123456789", false, true},
    {"x", false, false},
    {"(NEG x)", true, false},
    {"(SUM (NEG a) b)", true, false},
    {"(DIF MINUS2 b)", true, false},
    {"(SUMDIF (NEG a) b)", true, false},
    {"(PROD MINUS2 x)", true, false},
    {"(PROD 2 x)", false, true},
    {"(SUM 2 x)", false, false},  // a sum binds below 2
    {"(PWR 2 x)", false, true},
    {"(PWR x 2)", false, false},
    {"(QUOT MINUS1 2)", false, false},
    {"(QUOT 1 2)", false, false},
    {"(FIXED_POINT (QUOT 25 10))", false, true},
    {"(CYAN 4)", false, true},
    {"(MAGENTA (NEG x))", true, false},
    {"(DOT 2)", false, true},
    {"(DEGREE 30)", false, true},
    {"(FTORIAL 3)", false, false},
    {"(PAREN 3)", false, false},
    {"(FUNC (QUOTE (SIN 3)))", false, false},
    {"(SUBSCRIPT 2 1)", false, false},
    {"(MAT (QUOTE (1 1 2)))", false, false},
    {"(SENTENCE EQC 2 x)", false, false},
    {"(DEFINT 2 1 0 x)", false, false},
    {"(PWR 4 (QUOT 1 2))", false, false},  // a radical while RADOUT is on
};

class DisplayStartTest : public DisplayTest, public testing::WithParamInterface<StartCase> {};

TEST_P(DisplayStartTest, LeadingMinusAndDigit) {
  LispValue x = form(GetParam().form);
  EXPECT_EQ(starts_with_minus(x), GetParam().minus) << GetParam().form;
  EXPECT_EQ(starts_with_digit(x), GetParam().digit) << GetParam().form;
}

INSTANTIATE_TEST_SUITE_P(Forms, DisplayStartTest, testing::ValuesIn(StartCases), NameFromPrintedCase{});

TEST_F(DisplayTest, RadicalStartsWithADigitOnlyWithoutRadout) {
  // While RADOUT is on, the radical sign stands in front of the 4. With it off, the base leads and
  // the form is an ordinary power, so a factor before it would need a dot.
  LispValue root = form("(PWR 4 (QUOT 1 2))");
  EXPECT_FALSE(starts_with_digit(root));
  value_cell(id::RADOUT) = NIL;
  EXPECT_TRUE(starts_with_digit(root));
}

TEST_F(DisplayTest, NeedsParensComparesStrengthAndMinus) {
  // The strength of a sum is 1. Only a strength strictly below the level needs parentheses, so
  // level 2 does and level 1 does not.
  EXPECT_TRUE(needs_parens(form("(SUM a b)"), 2, false));
  EXPECT_FALSE(needs_parens(form("(SUM a b)"), 1, false));
  // The strength of a negation, 3, is enough for level 2; here the parentheses come from the last
  // argument, which makes a leading minus sufficient by itself.
  EXPECT_TRUE(needs_parens(form("(NEG a)"), 2, true));
  EXPECT_FALSE(needs_parens(form("(NEG a)"), 2, false));
  // A negative number is an atom in strength, so without the last argument it would stand bare.
  EXPECT_TRUE(needs_parens(form("MINUS5"), 5, true));
  EXPECT_FALSE(needs_parens(form("MINUS5"), 4, false));
  EXPECT_TRUE(needs_parens(form("(CYAN (SUM a b))"), 2, false));
  // This text stays bare even at the highest level and with the minus rule on.
  EXPECT_FALSE(needs_parens(text("abc"), 5, true));
}

TEST_F(DisplayTest, StartsLookThroughLessonVariables) {
  assign(id::V0, form("(NEG x)"));
  // V1 stands for 3 times a negation. Its first factor is the digit 3, so the minus inside V0 is
  // not a leading one.
  assign(id::V1, form("(PROD 3 V0)"));
  EXPECT_TRUE(starts_with_minus(id::V0));
  EXPECT_FALSE(starts_with_minus(id::V1));
  EXPECT_TRUE(starts_with_digit(id::V1));
  EXPECT_TRUE(starts_with_minus(form("(SUM V0 1)")));
  EXPECT_EQ(binding_strength(id::V1), 2);
}

TEST_F(DisplayTest, DeepFormsAreMeasuredOrStoppedByTheStackCheck) {
  // A chain far deeper than any expression the calculator builds.
  LPUSH(id::ch('x'));
  // Each round turns the top value into (NEG value): SWAP puts NEG below it and LIST2 joins the
  // two, so the ValueStack does not grow with the depth.
  for (int i = 0; i < 2400; ++i) {
    LPUSH(id::NEG);
    SWAP();
    LIST2();
  }
  LispValue deep = element(0);
  // The x takes 8 and each of the 2400 minus signs 8. Every negation but the outermost is
  // parenthesised, which adds 2399 times 16 and gives 57592 in all.
  EXPECT_EQ(expr_width(deep), 8 + 2400 * 8 + 2399 * 16);
  EXPECT_EQ(expr_height(deep), 10);

  // With only 64 KB of machine stack left above the floor, the walk must
  // end through the stack check (the evaluator's recovery), not a crash.
  std::uintptr_t floor = MachineStackFloor;
  // The stack grows towards lower addresses, so the floor is placed below the current frame.
  MachineStackFloor = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - 64 * 1024;
  bool stopped = false;
  try {
    // A context of its own keeps the interrupted drawing from leaving the fixture's context half
    // moved.
    GraphicsContext drawing = full_screen_context();
    draw_expr(drawing, deep);
  } catch (const MachineStackExhausted&) {
    stopped = true;
  }
  // The floor is a global. It is put back before the check, whether or not the walk was stopped,
  // so that later tests get the full stack.
  MachineStackFloor = floor;
  EXPECT_TRUE(stopped);
}

}  // namespace
