// The name as sign-on keeps it, and the characters the name box can type.
#include "lessons/user_list_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/test_names.h"

namespace {

struct NameCase {
  std::string typed;
  std::string kept;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << "'" << c.typed << "'"; }

class NormalisingNames : public testing::TestWithParam<NameCase> {};

TEST_P(NormalisingNames, KeepsCapitalsAndSingleBlanks) {
  // The array starts as zeros and at most 15 characters are copied in, so the name stays
  // terminated although string::copy adds no terminator.
  char name[16] = {};
  GetParam().typed.copy(name, sizeof name - 1);
  normalise_name(name);
  EXPECT_EQ(std::string(name), GetParam().kept);
}

// The last two cases guard the edges of the capitalising: a byte above 127 stays as it is, and so
// does '{', the character just after 'z'.
INSTANTIATE_TEST_SUITE_P(Names, NormalisingNames,
                         testing::Values(NameCase{"ann lee", "ANN LEE"}, NameCase{"  ann   lee  ", "ANN LEE"},
                                         NameCase{" smith ", "SMITH"}, NameCase{"Bob", "BOB"},
                                         NameCase{"a b  c", "A B C"}, NameCase{"x1  2y", "X1 2Y"},
                                         NameCase{"ZZ", "ZZ"}, NameCase{"          ", ""}, NameCase{"", ""},
                                         NameCase{"\xF4", "\xF4"}, NameCase{"az{", "AZ{"}),
                         NameFromPrintedCase());

TEST(NameBox, TypesLettersDigitsAndTheBlankOnly) {
  std::string typed;
  // The counter is an int because a char could not reach 256 to end the loop. Codes are tried in
  // ascending order, so the expected string is in ASCII order.
  for (int c = 1; c < 256; ++c) {
    if (name_box_character(static_cast<char>(c))) typed += static_cast<char>(c);
  }
  EXPECT_EQ(typed, " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

}  // namespace
