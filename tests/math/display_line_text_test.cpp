// The one-line text form that the line editor retrieves: raised exponents,
// the radical sign, parentheses where the drawing has them, and the empty
// text for forms that have no one-line form.
#include <cstring>
#include <ostream>

#include "display_fixture.h"
#include "support/test_names.h"

namespace {

// The characters of a raised run: bit 7 set on each.
std::string raised(const std::string& chars) {
  std::string out;
  // '2' is 0x32 and turns into 0xB2. Signs, carets and parentheses inside an exponent are marked
  // the same way, so an exponent y^2 is three marked characters.
  for (char c : chars) out += static_cast<char>(static_cast<unsigned char>(c) | 0x80);
  return out;
}

// The form is read by DisplayTest::form, so a negative number is spelled MINUS<digits>. The text
// is a std::string because many rows join plain and raised parts.
struct LineTextCase {
  const char* form;
  std::string text;
};

// Names the case by its form in test listings.
void PrintTo(const LineTextCase& c, std::ostream* os) { *os << c.form; }

// Byte 0x18 is the multiplication dot, which (PROD x 2) needs and (PROD 2 x) does not; 0x12 is the
// radical sign. Literals such as "x\x18" "2" are split because a hex escape takes in every hex
// digit after it, so \x182 would be read as one character. Raised text has no second level, so an
// exponent within an exponent is written with a caret.
const LineTextCase LineTextCases[] = {
    {"x", "x"},
    {"ABC", "ABC"},
    {"MINUS12", "-12"},
    {"123456789", "123456789"},
    {"(SUM (PWR x 2) 1)", "x" + raised("2") + "+1"},
    {"(PWR x (PWR y 2))", "x" + raised("y^2")},
    {"(PWR x (SUM y 1))", "x" + raised("(y+1)")},
    {"(PWR (SUM x 1) MINUS2)", "(x+1)" + raised("-2")},
    {"(PWR MINUS2 2)", "(-2)" + raised("2")},
    {"(SUM a (NEG b))", "a+(-b)"},
    {"(DIF a (SUM b c))", "a-(b+c)"},
    {"(SUM (SUM a b) c)", "a+b+c"},
    {"(NEG (SUM a b))", "-(a+b)"},
    {"(PROD 2 x)", "2x"},
    {"(PROD x 2)",
     "x\x18"
     "2"},
    {"(PROD x (PWR 2 y))",
     "x\x18"
     "2" +
         raised("y")},
    {"(PROD a (PROD b c))", "a(bc)"},
    {"(QUOT 1 (SUM x 1))", "1/(x+1)"},
    {"(QUOT (SUM a b) c)", "(a+b)/c"},
    {"(QUOT a (PROD b c))", "a/(bc)"},
    {"(QUOT (PROD a b) c)", "ab/c"},
    {"(PWR x (QUOT 1 2))", "\x12x"},
    {"(PWR (SUM x 1) (QUOT 1 2))", "\x12(x+1)"},
    {"(PWR (PWR x 2) (QUOT 1 2))", "\x12x" + raised("2")},
    {"(PWR (FUNC (QUOTE (SIN x))) 2)", "sin" + raised("2") + "(x)"},
    {"(PWR x (PWR (FUNC (QUOTE (COS y))) 2))", "x" + raised("cos^2(y)")},
    {"(FUNC (QUOTE (SIN x)))", "sin(x)"},
    {"(FUNC (QUOTE (LOGA 2 8)))", "log2(8)"},
    {"(FUNC (QUOTE (ABS (DIF x 1))))", "|x-1|"},
    {"(FUNC (QUOTE (F x)))", "f(x)"},
    {"(FUNC (QUOTE (MAX x y)))", "max(x,y)"},
    {"(SENTENCE EQC y (SUM x 1))", "y=x+1"},
    {"(SENTENCE LEC x 2)",
     "x\x1b"
     "2"},
    {"(SENTENCE NEC x 2)",
     "x\x1f"
     "2"},
    {"(FIXED_POINT (QUOT 25 10))", "2.5"},
    {"(PROD 3 (FIXED_POINT (QUOT 25 10)))",
     "3\x18"
     "2.5"},
    // No one-line form: the whole text is empty.
    {"(MAT (QUOTE (1 1 x)))", ""},
    {"(SUM x (CYAN y))", ""},
    {"(SUMDIF a b)", ""},
    {"(UNDEFINED (QUOTE x))", ""},
    {"(PAREN x)", ""},
    {"(DEFINT x 1 0 x)", ""},
    {"(SENTENCE FOO x 2)", ""},
    {"(FUNC (QUOTE 7))", ""},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one DisplayTest already has.
class DisplayLineTextTest : public DisplayTest, public testing::WithParamInterface<LineTextCase> {};

TEST_P(DisplayLineTextTest, WritesTheOneLineForm) {
  const LineTextCase& c = GetParam();
  char line[LineTextLimit + 1];
  int length = expr_line_text(form(c.form), line);
  // A new row must fit in LineTextLimit characters: a longer text is cut in line and would fail
  // here.
  EXPECT_EQ(std::string(line), c.text) << c.form;
  EXPECT_EQ(length, static_cast<int>(c.text.size())) << c.form;
}

INSTANTIATE_TEST_SUITE_P(Forms, DisplayLineTextTest, testing::ValuesIn(LineTextCases), NameFromPrintedCase{});

TEST_F(DisplayTest, LineTextRadicalsFollowRadout) {
  char line[LineTextLimit + 1];
  // With radicals off, the half power becomes an ordinary exponent, and the quotient in it gets
  // parentheses.
  value_cell(id::RADOUT) = NIL;
  expr_line_text(form("(PWR x (QUOT 1 2))"), line);
  EXPECT_EQ(std::string(line), "x" + raised("(1/2)"));
  // Switching the flag back within the test shows that it is looked up at each call.
  value_cell(id::RADOUT) = id::T;
  expr_line_text(form("(PWR x (QUOT 1 2))"), line);
  EXPECT_EQ(std::string(line), "\x12x");
}

TEST_F(DisplayTest, LineTextOfTextsAndFloatsIsEmpty) {
  char line[LineTextLimit + 1];
  EXPECT_EQ(expr_line_text(text("abc"), line), 0);
  EXPECT_EQ(std::string(line), "");
  // A bare float gives no text, although the FIXED_POINT rows of the table do give decimals.
  LPUSH(make_float(1.5));
  EXPECT_EQ(expr_line_text(element(0), line), 0);
  EXPECT_EQ(expr_line_text(quoted_list(id::WRITE_FORM, {text("a")}), line), 0);
}

TEST_F(DisplayTest, LineTextDecimalsUseTheCalculatorFormatEverywhere) {
  char line[LineTextLimit + 1];
  // The lesson format would pad this to "   3.140"; the line text must ignore the flag.
  InCalculator = false;
  expr_line_text(form("(FIXED_POINT (QUOT 314 100))"), line);
  EXPECT_EQ(std::string(line), "3.14");
}

TEST_F(DisplayTest, LineTextLooksThroughLessonVariables) {
  assign(id::V0, form("(SUM a b)"));
  char line[LineTextLimit + 1];
  // The parentheses come from the sum that V0 stands for, not from the name; alone, the same
  // variable needs none.
  expr_line_text(form("(PROD V0 c)"), line);
  EXPECT_EQ(std::string(line), "(a+b)c");
  expr_line_text(id::V0, line);
  EXPECT_EQ(std::string(line), "a+b");
}

TEST_F(DisplayTest, LongLineTextKeepsTheWholeWorkTextAndCutsTheDestination) {
  // x+x+...+x with 30 terms: 59 characters.
  std::string chain = "x";
  // Each round wraps the chain as the left operand, which adds no parentheses, and lengthens the
  // text by the two characters "+x": 1 + 29 * 2 = 59.
  for (int i = 1; i < 30; ++i) chain = "(SUM " + chain + " x)";
  char line[LineTextLimit + 1];
  int length = expr_line_text(form(chain), line);
  std::string whole;
  for (int i = 0; i < 30; ++i) whole += i == 0 ? "x" : "+x";
  // The length is that of the work text, not of the cut copy, so it must not be used as an index
  // into line.
  EXPECT_EQ(length, 59);
  EXPECT_EQ(std::string(expr_line_work_text()), whole);
  EXPECT_EQ(std::string(line), whole.substr(0, LineTextLimit));
}

TEST_F(DisplayTest, LineTextWorkTextHoldsAtMost639Characters) {
  // Built by hand: 400 terms make 799 characters.
  LPUSH(id::ch('x'));
  // Each round takes the chain from the top of the ValueStack and leaves (SUM chain x) in its
  // place: SWAP puts SUM below the chain, and CONSN(3) gathers the three values onto NIL. One
  // value remains at the end.
  for (int i = 1; i < 400; ++i) {
    LPUSH(id::SUM);
    SWAP();
    LPUSH(id::ch('x'));
    LPUSH(NIL);
    CONSN(3);
  }
  char line[LineTextLimit + 1];
  int length = expr_line_text(element(0), line);
  // Here the work text itself is full, so the length counts the 639 characters kept and not the
  // 799 the form would need.
  EXPECT_EQ(length, LineTextWorkSize - 1);
  EXPECT_EQ(std::strlen(expr_line_work_text()), static_cast<std::size_t>(LineTextWorkSize - 1));
  EXPECT_EQ(std::strlen(line), static_cast<std::size_t>(LineTextLimit));
}

}  // namespace
