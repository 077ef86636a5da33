// The display text of floating numbers in the calculator's and the
// lessons' formats.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "lisp/machine_flags.h"
#include "math/display.h"
#include "support/test_names.h"

namespace {

// One row of either table: the value that goes in and the exact text that must come out, leading
// blanks included. A row names no format, because the test that reads the table chooses it.
struct FloatCase {
  double value;
  const char* text;
};

// Names the case by its value and the text it is drawn as.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.value << " as " << c.text; }

// The rows sit on both sides of each switch. 2.00001 rounds to 2.0000 and keeps one zero, while an
// exact 3 shows no point. With a fraction, 1234567.5 fills nine characters and stays plain, but a
// tenth, even a minus sign, brings the exponent form; whole numbers keep nine digits with the sign
// on top. Negative zero and subnormal values come out as an unsigned 0.
const FloatCase CalculatorCases[] = {
    {3.0, "3"},
    {0.5, "0.5"},
    {1.0 / 3.0, "0.3333"},
    {2.00001, "2.0"},
    {1234.5, "1234.5"},
    {-7.0, "-7"},
    {1234567.891, "1.235E+06"},
    {0.00001, "1.000E-05"},
    {1000000000.0, "1.000E+09"},
    {999999999.0, "999999999"},
    {-999999999.0, "-999999999"},
    {0.0, "0"},
    {-0.0, "0"},
    {std::numeric_limits<double>::denorm_min(), "0"},
    {-1e-310, "0"},
    {0.0001, "0.0001"},
    {0.00009999, "9.999E-05"},
    {1234567.5, "1234567.5"},
    {12345678.5, "1.235E+07"},
    {-1234567.5, "-1.235E+06"},
    {-0.00001, "-1.000E-05"},
    {0.12345, "0.1235"},
    {100.25, "100.25"},
    {1e300, "1.000E+300"},
    {-2.5, "-2.5"},
};

class DisplayCalculatorFloatTest : public testing::TestWithParam<FloatCase> {};

TEST_P(DisplayCalculatorFloatTest, FormatsLikeTheCalculator) {
  char buffer[FloatTextSize];
  int length = format_float_as(GetParam().value, FloatFormat::Calculator, buffer);
  EXPECT_STREQ(buffer, GetParam().text) << GetParam().value;
  EXPECT_EQ(length, static_cast<int>(std::strlen(GetParam().text)));
}

INSTANTIATE_TEST_SUITE_P(Values, DisplayCalculatorFloatTest, testing::ValuesIn(CalculatorCases), NameFromPrintedCase{});

// The number is right-aligned in eight columns, its sign included. 12345.678 needs nine, so it
// widens the field instead of losing digits.
const FloatCase LessonCases[] = {
    {3.14159, "   3.142"}, {-2.5, "  -2.500"}, {12345.678, "12345.678"},
    {0.0, "   0.000"},     {3.0, "   3.000"},  {0.0004, "   0.000"},
};

class DisplayLessonFloatTest : public testing::TestWithParam<FloatCase> {};

TEST_P(DisplayLessonFloatTest, FormatsWithThreeDecimalsInAFieldOfEight) {
  char buffer[FloatTextSize];
  format_float_as(GetParam().value, FloatFormat::Lesson, buffer);
  EXPECT_STREQ(buffer, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, DisplayLessonFloatTest, testing::ValuesIn(LessonCases), NameFromPrintedCase{});

TEST(FormatFloat, FollowsTheRunningProgram) {
  char buffer[FloatTextSize];
  // format_float takes its format from this global, so the same 0.5 gives two texts.
  InCalculator = false;
  format_float(0.5, buffer);
  EXPECT_STREQ(buffer, "   0.500");
  InCalculator = true;
  format_float(0.5, buffer);
  EXPECT_STREQ(buffer, "0.5");
  // A plain TEST has no TearDown to clear the flag for the tests that follow.
  InCalculator = false;
}

TEST(FormatFloat, HugeAndNonFiniteValuesStayInsideTheBuffer) {
  char buffer[FloatTextSize];
  // DBL_MAX has 309 digits before the point, so with .000 the text is 313 characters long, and
  // FloatTextSize must leave room for it.
  int length = format_float_as(DBL_MAX, FloatFormat::Lesson, buffer);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  EXPECT_GT(length, 300);
  EXPECT_LT(length, FloatTextSize);
  EXPECT_EQ(std::string(buffer).substr(length - 4), ".000");
  length = format_float_as(-DBL_MAX, FloatFormat::Calculator, buffer);
  EXPECT_STREQ(buffer, "-1.798E+308");
  // The wording for infinity and NaN is left open; only the length must agree with the terminated
  // text.
  length = format_float_as(std::numeric_limits<double>::infinity(), FloatFormat::Calculator, buffer);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  length = format_float_as(std::nan(""), FloatFormat::Calculator, buffer);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
}

}  // namespace
