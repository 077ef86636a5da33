// The batch mode's ASCII form of expressions: exponents with "^" and
// parentheses where a raised run needs them, the glyphs spelt in ASCII,
// the printed prefix form for what has no one-line form, and the events.
#include <string>
#include <utility>
#include <vector>

#include "display_fixture.h"
#include "math/batch_text.h"

namespace {

// The characters of a raised run: bit 7 set on each.
std::string raised(const std::string& chars) {
  std::string out;
  for (char c : chars) out += static_cast<char>(static_cast<unsigned char>(c) | 0x80);
  return out;
}

struct AsciiCase {
  std::string work_text;
  const char* ascii;
};

const AsciiCase AsciiCases[] = {
    {"x" + raised("2"), "x^2"},
    {"x" + raised("2y"), "x^(2y)"},
    {"x" + raised("y^2"), "x^(y^2)"},
    {"x" + raised("(x+1)"), "x^(x+1)"},
    {"x" + raised("(a)(b)"), "x^((a)(b))"},
    {"x" + raised("(a)") + "+1", "x^(a)+1"},
    {"(x+1)" + raised("-2"), "(x+1)^(-2)"},
    {"x" + raised("2") + "+y" + raised("3"), "x^2+y^3"},
    {"sin" + raised("2") + "(x)", "sin^2(x)"},
    {"\x10r" + raised("2"), "#r^2"},
    {"\x12(x+1)", "&(x+1)"},
    {"x\x18" "2", "x*2"},
    {"x\x1b" "2", "x<=2"},
    {"x\x1d" "2", "x>=2"},
    {"x\x1f" "2", "x<>2"},
    {"x" + raised("\x10"), "x^#"},
    {"a\x01" "b", "a?b"},
    {"", ""},
};

}  // namespace

TEST(BatchAsciiLine, SpellsRaisedRunsAndGlyphsInAscii) {
  for (const AsciiCase& c : AsciiCases) {
    EXPECT_EQ(batch_ascii_line(c.work_text), c.ascii) << c.ascii;
  }
}

struct ExpressionCase {
  const char* form;
  const char* line;
};

const ExpressionCase ExpressionCases[] = {
    {"(SUM (PWR x 2) 1)", "x^2+1"},
    {"(PWR x (PROD 2 y))", "x^(2y)"},
    {"(PWR x (PWR y 2))", "x^(y^2)"},
    {"(PWR x (SUM y 1))", "x^(y+1)"},
    {"(PWR (FUNC (QUOTE (SIN x))) 2)", "sin^2(x)"},
    {"(PROD x 2)", "x*2"},
    {"(SENTENCE NEC x 2)", "x<>2"},
    {"(PWR x (QUOT 1 2))", "&x"},
};

// The ASCII line of the whole one-line text.
std::string whole_ascii_line(LispValue x) {
  std::string text;
  expr_line_whole_text(x, text);
  return batch_ascii_line(text);
}

TEST_F(DisplayTest, BatchLineOfExpressionsHasNoLengthLimit) {
  for (const ExpressionCase& c : ExpressionCases) {
    EXPECT_EQ(whole_ascii_line(form(c.form)), c.line) << c.form;
  }
  // Longer than the editor's 42 characters and than the screen's 639-character
  // work text: the batch line keeps all of it, the screen's text stays cut.
  // The sum is built pair by pair (read from one text it would pass the
  // reader's own limits), of two names, which the name pool holds once.
  LispValue sum = form("x");
  std::string expected = "x";
  for (int i = 1; i <= 150; ++i) {
    const std::string term = i % 2 ? "alpha" : "beta";
    LPUSH(id::SUM);
    LPUSH(sum);
    form(term);
    LIST3();
    sum = element(0);
    expected += "+" + term;
  }
  ASSERT_GT(expected.size(), static_cast<std::size_t>(LineTextWorkSize));
  EXPECT_EQ(whole_ascii_line(sum), expected);
  char first_part[LineTextLimit + 1];
  EXPECT_EQ(expr_line_text(sum, first_part), LineTextWorkSize - 1);
  EXPECT_EQ(std::string(expr_line_work_text()), expected.substr(0, LineTextWorkSize - 1));
}

TEST_F(DisplayTest, BatchLineWritesTheSquareRootAsAPowerWithoutRadicals) {
  value_cell(id::RADOUT) = NIL;
  EXPECT_EQ(whole_ascii_line(form("(PWR 3 (QUOT 1 2))")), "3^(1/2)");
}

TEST_F(DisplayTest, WholeLineTextIsEmptyWithoutAOneLineForm) {
  std::string text = "left over";
  EXPECT_FALSE(expr_line_whole_text(form("(SUM x (MAT (QUOTE (1 2))))"), text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(expr_line_whole_text(form("(PWR x 2)"), text));
  EXPECT_EQ(text, "x\xB2");
}

namespace {

std::vector<std::pair<char, std::string>> RecordedEvents;

void record_event(char kind, const char* text) { RecordedEvents.emplace_back(kind, text); }

}  // namespace

TEST_F(DisplayTest, BatchExpressionEventsGiveTheLineOrThePrintedForm) {
  RecordedEvents.clear();
  callouts.batch_event = record_event;
  LispValue power = form("(PWR x 2)");
  LispValue matrix = form("(MAT (QUOTE (1 2 x #)))");
  const int depth_with_forms = StackTop;
  report_batch_expression(power);
  report_batch_expression(matrix);
  EXPECT_EQ(StackTop, depth_with_forms);
  ASSERT_EQ(RecordedEvents.size(), 2u);
  EXPECT_EQ(RecordedEvents[0], std::make_pair('=', std::string("x^2")));
  // The printer spells pi as "#", as in every file it writes.
  EXPECT_EQ(RecordedEvents[1], std::make_pair(':', std::string("(MAT (QUOTE (1 2 x #)))")));
}

TEST_F(DisplayTest, BatchExpressionEventsCostNothingOutsideBatchMode) {
  RecordedEvents.clear();
  report_batch_expression(form("(PWR x 2)"));
  EXPECT_TRUE(RecordedEvents.empty());
}
