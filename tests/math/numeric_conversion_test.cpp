// Doubles back to expressions: the printed texts, the forms the parser makes
// of them, and the checks of number_to_expr with their error numbers.
#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "numeric_support.h"
#include "support/test_names.h"

namespace {

using namespace numeric_support;

// One double with both stages of its way back: the text that format_double_for_parsing writes and
// the printed form that double_to_expr makes. For 2.5 these are "2.5" and (FIXED_POINT (QUOT 25
// 10)).
struct FormatCase {
  double value;
  const char* text;
  const char* form;
};

// Names the case in test output.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << "value " << c.value << " as " << c.text; }

class DoubleToExprTest : public NumericTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(DoubleToExprTest, PrintedAndParsed) {
  const FormatCase& c = GetParam();
  char text[48];
  format_double_for_parsing(c.value, text, sizeof text);
  EXPECT_STREQ(text, c.text);
  LPUSH(double_to_expr(c.value));
  EXPECT_EQ(show(element(0)), c.form);
  LPOP();
  // With a clean evaluation behind it, number_to_expr gives the same form.
  value_of("1");
  // The refusal check weighs the flag of the last evaluation as well as the value, which is why
  // value_of("1") has to run first; 0 means no refusal.
  EXPECT_EQ(numeric_refusal(c.value), 0);
  LPUSH(number_to_expr(c.value));
  EXPECT_EQ(show(element(0)), c.form);
  LPOP();
  EXPECT_TRUE(ReportedNumbers.empty());
}

// The edges are the point here. 99999999999 is still written out, 1E+11 is not. An exponent
// becomes a power of ten: 2.5E-07 gives 25/10 times 10 to the -7. The sign of -0.0 is dropped, and
// -4 stays one integer while -2.5 is wrapped in NEG.
const FormatCase FormatCases[] = {
    {2.5, "2.5", "(FIXED_POINT (QUOT 25 10))"},
    {-2.5, "-2.5", "(NEG (FIXED_POINT (QUOT 25 10)))"},
    {4.0, "4", "4"},
    {-4.0, "-4", "-4"},
    {0.0, "0", "0"},
    {-0.0, "0", "0"},
    {99999999999.0, "99999999999", "99999999999"},
    {-2147483648.0, "-2147483648", "-2147483648"},
    {1e12, "1E+12", "(FIXED_POINT 1000000000000)"},
    {100000000000.0, "1E+11", "(FIXED_POINT 100000000000)"},
    {0.1, "0.1", "(FIXED_POINT (QUOT 1 10))"},
    {1.0 / 3.0, "0.3333333333", "(FIXED_POINT (QUOT 3333333333 10000000000))"},
    {1e-5, "1E-05", "(FIXED_POINT (PROD 1 (PWR 10 -5)))"},
    {2.5e-7, "2.5E-07", "(FIXED_POINT (PROD (QUOT 25 10) (PWR 10 -7)))"},
    {123456789012.5, "1.23456789E+11", "(FIXED_POINT (PROD (QUOT 123456789 100000000) (PWR 10 11)))"},
};
INSTANTIATE_TEST_SUITE_P(Values, DoubleToExprTest, testing::ValuesIn(FormatCases), NameFromPrintedCase{});

struct RefusalCase {
  const char* evaluated;  // evaluated first, to set or clear the error flag
  double value;
  int error;
};

// Names the case in test output.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << "value " << c.value << " after " << c.evaluated; }

class NumberToExprRefusalTest : public NumericTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(NumberToExprRefusalTest, ReportsAndGivesNil) {
  const RefusalCase& c = GetParam();
  value_of(c.evaluated);
  EXPECT_EQ(numeric_refusal(c.value), c.error);
  EXPECT_TRUE(ReportedNumbers.empty()) << "the check alone reports nothing";
  EXPECT_EQ(number_to_expr(c.value), NIL);
  ASSERT_EQ(ReportedNumbers.size(), 1u);
  EXPECT_EQ(ReportedNumbers[0], c.error);
}

// A set error flag gives 216 before the value is looked at: HUGE_VAL gives 216 after EXP 800 but
// 169 after "1". With a clear flag, infinities, NaN and magnitudes from 2^1023 up give 169, and
// denormals give 182.
const RefusalCase Refusals[] = {
    {"y", 0.0, 216},
    {"(FUNC (QUOTE (LN 0)))", -HUGE_VAL, 216},
    {"(FUNC (QUOTE (EXP 800)))", HUGE_VAL, 216},
    {"1", HUGE_VAL, 169},
    {"1", std::numeric_limits<double>::quiet_NaN(), 169},
    {"1", 0x1p1023, 169},
    {"1", std::numeric_limits<double>::denorm_min(), 182},
    {"1", -std::nextafter(DBL_MIN, 0.0), 182},
};
INSTANTIATE_TEST_SUITE_P(Failures, NumberToExprRefusalTest, testing::ValuesIn(Refusals), NameFromPrintedCase{});

TEST_F(NumericTest, UnboundVariableEndsInNumericalEvaluationFails) {
  // Only x is bound, so y counts as 0 and the sum is an ordinary 1.0. The refusal therefore comes
  // from the flag alone.
  double value = value_at("(SUM y 1)", id::ch('x'), 3.0);
  EXPECT_EQ(number_to_expr(value), NIL);
  ASSERT_EQ(ReportedNumbers.size(), 1u);
  EXPECT_EQ(ReportedNumbers[0], 216);
}

TEST_F(NumericTest, ValueOfTheConvertedFormIsTheDouble) {
  for (double d : {2.5, -17.0, 0.125, 1234.5678, 3.0e15, -6.02e23, 4.5e-9}) {
    LPUSH(double_to_expr(d));
    double back = numeric_value(element(0));
    LPOP();
    // The text keeps about ten significant digits, so the allowance is relative to d.
    EXPECT_NEAR(back, d, std::fabs(d) * 1e-9) << d;
  }
}

}  // namespace
