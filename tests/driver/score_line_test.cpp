// The score line: the lesson's format filled in with S1..S8 by the system's
// own formatter, which takes only real conversions.
#include "driver/score_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "support/test_names.h"

namespace {

// The figures of the quiz that the score report tests use too: 10 problems, 6 right at once, 1 at
// the second try.
const ScoreValues Quiz = {10, 6, 1, 0, 0, 0, 0, 0};
// Eight different values, so a conversion that takes the wrong one shows in the line.
const ScoreValues OneToEight = {1, 2, 3, 4, 5, 6, 7, 8};

// One format, the values offered to it and the line that must come out.
struct FormatCase {
  std::string format;
  ScoreValues values;
  std::string line;
};

// GoogleTest finds this overload by the argument's type and shows the format itself in place of
// the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.format; }

const double Nan = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

// A piece that is no accepted conversion is copied as it stands and uses up no value, so "%s then
// %.0f" still prints the first value, 10. Width and precision take two digits at most: "%99.0f" is
// filled in, "%100f" is copied. In "%5%%.0f" the rejected piece is "%5%", and the rest, "%.0f",
// prints 1. A ninth conversion finds no value left and is copied too. Exact halves round to the
// even digit, 2.5 to 2 and 3.5 to 4.
const FormatCase FormatCases[] = {
    {"%.0f problems, %.0f right at once, %.0f at the second try", Quiz,
     "10 problems, 6 right at once, 1 at the second try"},
    {"no conversions at all", Quiz, "no conversions at all"},
    {"", Quiz, ""},
    {"%f", {2.5}, "2.500000"},
    {"%F|%e|%E|%g|%G", {1.5, 1234.5, 0.00012, 1e-5, 2e20}, "1.500000|1.234500e+03|1.200000E-04|1e-05|2E+20"},
    {"%lf %.2lf", {0.25, 0.125}, "0.250000 0.12"},
    {"[%-6.1f][%+.1f][% .1f][%#.0f][%06.1f]", {1, 2, 3, 4, 5}, "[1.0   ][+2.0][ 3.0][4.][0005.0]"},
    {"%99.0f", {7}, std::string(98, ' ') + "7"},
    {"%.f|%5.f", {2.5, 3.5}, "2|    4"},
    {"100%% of %.0f", {12}, "100% of 12"},
    {"%%f %%%.0f", {3}, "%f %3"},
    {"%s %n %d %x %c %p %i", Quiz, "%s %n %d %x %c %p %i"},
    {"%s then %.0f", Quiz, "%s then 10"},
    {"%5d and %-3s", Quiz, "%5d and %-3s"},
    {"%100f", {1}, "%100f"},
    {"%.100f", {1}, "%.100f"},
    {"%5.123f and %.0f", {1}, "%5.123f and 1"},
    {"%5%%.0f", {1}, "%5%1"},
    {"%llf", {1}, "%llf"},
    {"%Lf", {1}, "%Lf"},
    {"%*f", {1}, "%*f"},
    {"%1$f", {1}, "%1$f"},
    {"ends in %", Quiz, "ends in %"},
    {"ends in %-0", Quiz, "ends in %-0"},
    {"%.0f %.0f %.0f %.0f %.0f %.0f %.0f %.0f %.0f", OneToEight, "1 2 3 4 5 6 7 8 %.0f"},
    {"%.0f|%s|%.0f", {1, 2}, "1|%s|2"},
    {"%f %f", {Nan, -Infinity}, "nan -inf"},
    {"%.0f", {-0.4}, "-0"},
    {"%.0f", {1152921504606846976.0}, "1152921504606846976"},
};

class ScoreLines : public testing::TestWithParam<FormatCase> {};

TEST_P(ScoreLines, AreTheFormatFilledIn) {
  const FormatCase& c = GetParam();
  const std::string line = format_score_line(c.format, c.values);
  // A case longer than the limit stands for its first 255 characters.
  EXPECT_EQ(line, c.line.substr(0, ScoreLineLimit));
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreLines, testing::ValuesIn(FormatCases), NameFromPrintedCase());

TEST(ScoreLineLength, IsCutAt255Characters) {
  EXPECT_EQ(format_score_line(std::string(300, 'x'), Quiz), std::string(255, 'x'));
  // The value 10 at width 99 begins with 97 blanks. Only five places are left after 250
  // characters, so five blanks remain and the digits are lost.
  EXPECT_EQ(format_score_line(std::string(250, 'x') + "%99.0f", Quiz), std::string(250, 'x') + "     ");
  // The two percent signs become one character, which just fits as the 255th.
  EXPECT_EQ(format_score_line(std::string(254, 'x') + "%%", Quiz), std::string(254, 'x') + "%");
  // The number alone would take more than 400 characters, over 300 digits before the point and 99
  // after it.
  EXPECT_EQ(format_score_line("%99.99f", {1e308}).size(), 255u);
}

// Random formats of every kind of piece with random values: the line is
// within its bound and the formatter never reads past its values.
TEST(ScoreLineFuzz, StaysWithinItsBounds) {
  // Fragments as well as whole conversions, so that chance joins them into valid, broken and
  // overlong ones. "s", "n" and "*" would make a plain printf read or write through arguments it
  // was not given.
  const std::vector<std::string> pieces = {"%", "%%", "f", "e", "g", "G", "s", "n", "d", "l", ".", "-", "+", " ",
                                           "#", "0", "9", "99", "100", "x", "%.0f", "%99.99f", "%-+ #099.99lf", "*"};
  std::mt19937 random(1919);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Goes on until two seconds have passed and 200 rounds are done, so a slow machine still tries
  // 200 formats. The seed is fixed, so speed changes only how far the same sequence runs.
  for (int round = 0; std::chrono::steady_clock::now() < stop || round < 200; ++round) {
    std::string format;
    for (int n = static_cast<int>(random() % 30); n > 0; --n) format += pieces[random() % pieces.size()];
    ScoreValues values{};
    for (double& v : values) {
      switch (random() % 4) {
        case 0: v = Nan; break;
        // Powers of two from 2^-1000 to 2^999 with either sign; the largest have about 300 digits,
        // more than a line can hold.
        case 1: v = (random() % 2 ? 1 : -1) * std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000); break;
        // The cast to int comes before the subtraction because the generator's numbers are
        // unsigned and would wrap below zero. The results lie between about -1428.6 and 1428.6.
        default: v = static_cast<double>(static_cast<int>(random() % 20001) - 10000) / 7.0;
      }
    }
    const std::string line = format_score_line(format, values);
    ASSERT_LE(line.size(), static_cast<std::size_t>(ScoreLineLimit)) << format;
    // A format without the letters of a real conversion consumes no value
    // and writes only its own characters, never more of them.
    if (format.find_first_of("fFeEgG") == std::string::npos) {
      ASSERT_LE(line.size(), format.size()) << format;
      // Checks the set of characters, not their order: each one in the line must occur somewhere
      // in the format.
      ASSERT_EQ(line.find_first_not_of(format), std::string::npos) << format;
    }
  }
}

}  // namespace
