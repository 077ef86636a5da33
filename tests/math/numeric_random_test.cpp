// The random choices: the timer-based generator, RAND and CHOOSE with their
// separate repetition memories, and the repeatability of a seeded run.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "numeric_support.h"
#include "platform/bios.h"
#include "support/test_names.h"

namespace {

using namespace numeric_support;

// The value of RAND on the forms read from a and b.
long rand_value(const std::string& a, const std::string& b) {
  push_read(a);
  push_read(b);
  RAND();
  LispValue drawn = LPOP();
  EXPECT_TRUE(is_integer(drawn));
  return is_small_int(drawn) ? small_int_value(drawn) : big2long(drawn);
}

// The element CHOOSE picks from the list read from `list`, shown.
std::string chosen(const std::string& list) { return call_shown(CHOOSE, {list}); }

TEST_F(NumericTest, TimerNumberTakesTheFirstByteReadAsHighByte) {
  for (std::uint32_t seed : {1u, 7u, 123456u}) {
    use_virtual_clock(seed);
    std::uint16_t count = timer_channel0_count();
    use_virtual_clock(seed);
    int number = timer_random_number();
    EXPECT_EQ(number, (((count & 0xFF) << 8) | (count >> 8)) & 0x7FFF) << seed;
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 32767);
  }
}

TEST_F(NumericTest, RandomBelowStaysInRange) {
  for (int count : {1, 2, 7, 40}) {
    for (int i = 0; i < 200; ++i) {
      int r = random_below(count);
      EXPECT_GE(r, 0);
      EXPECT_LT(r, count);
    }
  }
}

struct BoundsCase {
  const char* a;
  const char* b;
  long low;
  long high;
};

// Names the case in test output.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.a << " " << c.b; }

class RandBoundsTest : public NumericTest, public testing::WithParamInterface<BoundsCase> {};

// Bounds are the truncated values, in either order, both reachable.
TEST_P(RandBoundsTest, DrawsBetweenTheTruncatedBounds) {
  const BoundsCase& c = GetParam();
  std::set<long> seen;
  for (int i = 0; i < 300; ++i) {
    long r = rand_value(c.a, c.b);
    EXPECT_GE(r, c.low) << c.a << " " << c.b;
    EXPECT_LE(r, c.high) << c.a << " " << c.b;
    seen.insert(r);
  }
  if (c.high - c.low < 20) {
    EXPECT_EQ(static_cast<long>(seen.size()), c.high - c.low + 1);
  }
}

const BoundsCase Bounds[] = {
    {"1", "6", 1, 6},
    {"6", "1", 1, 6},
    {"5", "5", 5, 5},
    {"-3", "3", -3, 3},
    {"(QUOT 7 2)", "(NEG (QUOT 1 2))", 0, 3},
    {"(FIXED_POINT (QUOT 99 10))", "(FIXED_POINT (QUOT 11 10))", 1, 9},
    {"0", "100000", 0, 100000},
    {"(PWR 10 20)", "(NEG (PWR 10 20))", -2147483647, 2147483647},
};
INSTANTIATE_TEST_SUITE_P(Cases, RandBoundsTest, testing::ValuesIn(Bounds), NameFromPrintedCase{});

// With a memory of size s >= 3 no result repeats one of the last s - 1, so
// every s consecutive results differ.
TEST_F(NumericTest, RandRepetitionMemoryKeepsWindowsDistinct) {
  struct Range {
    const char* high;
    int window;
  };
  for (Range range : {Range{"3", 3}, Range{"6", 6}, Range{"15", 15}, Range{"100", 15}}) {
    reset_repetition_memories();
    std::vector<long> drawn;
    for (int i = 0; i < 90; ++i) drawn.push_back(rand_value("1", range.high));
    for (std::size_t start = 0; start + range.window <= drawn.size(); ++start) {
      std::set<long> window(drawn.begin() + start, drawn.begin() + start + range.window);
      EXPECT_EQ(static_cast<int>(window.size()), range.window) << "1.." << range.high << " at " << start;
    }
  }
}

TEST_F(NumericTest, RandOfTwoValuesMayRepeat) {
  std::vector<long> drawn;
  for (int i = 0; i < 60; ++i) drawn.push_back(rand_value("1", "2"));
  bool repeated = false;
  for (std::size_t i = 1; i < drawn.size(); ++i) repeated = repeated || drawn[i] == drawn[i - 1];
  EXPECT_TRUE(repeated);
}

TEST_F(NumericTest, NewBoundsEmptyTheMemory) {
  for (int i = 0; i < 5; ++i) rand_value("1", "6");
  EXPECT_EQ(RandMemory.count, 5);
  EXPECT_EQ(RandMemory.size, 6);
  rand_value("1", "100");
  EXPECT_EQ(RandMemory.size, 15);
  EXPECT_EQ(RandMemory.count, 1);
  EXPECT_EQ(RandMemory.low, 1);
  EXPECT_EQ(RandMemory.high, 100);
  // Reversed bounds are the same bounds.
  rand_value("100", "1");
  EXPECT_EQ(RandMemory.count, 2);
}

TEST_F(NumericTest, ChooseAndRandKeepSeparateMemories) {
  std::vector<long> numbers;
  std::vector<std::string> letters;
  for (int i = 0; i < 36; ++i) {
    numbers.push_back(rand_value("1", "6"));
    letters.push_back(chosen("(a b c d e f)"));
  }
  EXPECT_EQ(ChooseMemory.size, 6);
  EXPECT_EQ(ChooseMemory.low, 1);
  EXPECT_EQ(ChooseMemory.high, 6);
  for (std::size_t start = 0; start + 6 <= numbers.size(); ++start) {
    EXPECT_EQ(std::set<long>(numbers.begin() + start, numbers.begin() + start + 6).size(), 6u);
    EXPECT_EQ(std::set<std::string>(letters.begin() + start, letters.begin() + start + 6).size(), 6u);
  }
}

TEST_F(NumericTest, ChooseGivesAnElement) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) seen.insert(chosen("((SUM x 1) 7 y)"));
  EXPECT_EQ(seen, (std::set<std::string>{"(SUM x 1)", "7", "y"}));
  EXPECT_EQ(chosen("(only)"), "only");
  EXPECT_EQ(chosen("NIL"), "NIL");
  EXPECT_EQ(chosen("5"), "NIL");
}

// The same seed gives the same draws; a different seed other draws.
TEST_F(NumericTest, SeededRunsRepeat) {
  auto run = [](std::uint32_t seed) {
    use_virtual_clock(seed);
    reset_repetition_memories();
    std::vector<long> drawn;
    for (int i = 0; i < 30; ++i) drawn.push_back(rand_value("1", "1000"));
    for (int i = 0; i < 10; ++i) drawn.push_back(random_below(52));
    return drawn;
  };
  std::vector<long> first = run(42);
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
}

TEST_F(NumericTest, DrawRandomIntegerOverWideRanges) {
  RepetitionMemory memory{};
  for (int i = 0; i < 100; ++i) {
    long long r = draw_random_integer(memory, -2147483647LL, 2147483647LL);
    EXPECT_GE(r, -2147483647LL);
    // The timer number is below 32768, so a wide range starts at its low end.
    EXPECT_LT(r, -2147483647LL + 32768);
  }
  EXPECT_EQ(memory.size, 15);
}

}  // namespace
