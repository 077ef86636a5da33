// The spacing of tick marks and the text of their labels.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "graph/graph_fixture.h"

namespace {

using TickSpacingTest = GraphTest;
using TickLabelTest = GraphTest;

TEST_F(TickSpacingTest, SmallestOneOrFiveTimesAPowerOfTenAtLeastTheGap) {
  struct Case {
    double range;
    int pixels;
    int tick_gap;
    double spacing;
  };
  const Case cases[] = {
      {20, 148, 20, 5},       // 2.70 world units per gap
      {20, 124, 20, 5},       // 3.23
      {1, 100, 20, 0.5},      // 0.2
      {100, 100, 20, 50},     // 20
      {600, 100, 20, 500},    // 120
      {60, 20, 20, 100},      // 60
      {50, 100, 20, 10},      // exactly 10
      {25, 100, 20, 5},       // exactly 5
      {1000, 20, 20, 1000},   // exactly 1000
      {1100, 20, 20, 5000},   // 1100
      {5.05, 20, 20, 10},     // just above 5
      {2e6, 148, 20, 500000}, // the widest limits the commands allow
      {2e-9, 148, 20, 5e-10}, // the narrowest
      {20, 148, 10, 5},       // 1.35
      {20, 148, 1, 0.5},      // 0.135
      {20, 148, 100, 50},     // 13.5
  };
  for (const Case& c : cases) {
    CurrentGraphState->tick_gap = static_cast<std::int16_t>(c.tick_gap);
    double spacing = tick_spacing(c.range, c.pixels);
    EXPECT_DOUBLE_EQ(spacing, c.spacing) << c.range << " over " << c.pixels << " gap " << c.tick_gap;
  }
}

TEST_F(TickSpacingTest, SpacingIsNeverBelowTheGap) {
  for (double range = 1e-6; range < 1e7; range *= 1.37) {
    for (int pixels : {40, 148, 298}) {
      double least = range / pixels * CurrentGraphState->tick_gap;
      double spacing = tick_spacing(range, pixels);
      EXPECT_GE(spacing, least * (1 - 1e-12)) << range << " over " << pixels;
      EXPECT_LE(spacing, least * 10) << range << " over " << pixels;
      double mantissa = spacing / std::pow(10.0, std::floor(std::log10(spacing) + 1e-9));
      EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 5) < 1e-9) << spacing;
    }
  }
}

// Degenerate inputs come back unusable (not positive and finite) instead of
// hanging, and the drawing then leaves the ticks out.
TEST_F(TickSpacingTest, DegenerateInputsEndAtOnce) {
  EXPECT_EQ(tick_spacing(0, 148), 0.0);
  EXPECT_TRUE(std::isinf(tick_spacing(20, 0)));
  EXPECT_LT(tick_spacing(-20, 148), 0.0);
  EXPECT_TRUE(std::isnan(tick_spacing(std::numeric_limits<double>::quiet_NaN(), 148)));
  CurrentGraphState->tick_gap = 0;
  EXPECT_EQ(tick_spacing(20, 148), 0.0);
  // A gap smaller than the power of ten below the smallest denormal.
  CurrentGraphState->tick_gap = 1;
  double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_GE(tick_spacing(tiny, 1), tiny);
  EXPECT_TRUE(std::isinf(tick_spacing(std::numeric_limits<double>::max(), 1)));
}

TEST_F(TickLabelTest, Formats) {
  struct Case {
    double value;
    const char* text;
  };
  const double denormal = std::numeric_limits<double>::denorm_min() * 12345;
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {denormal, "0"},
      {-denormal, "0"},
      {5, "5"},
      {-10, "-10"},
      {500000, "500000"},
      {9999999, "9999999"},
      {-9999999, "-9999999"},
      {10000000, "10000000"},  // whole, but too large for "%.0f"
      {2.5, "2.5"},
      {-0.25, "-0.25"},
      {0.1 * 3, "0.3"},
      {2.999, "3"},  // "3.00": the bare point goes with the zeros
      {0.011, "0.01"},
      {12345678.5, "12345678.5"},
      {0.01, "1.00E-02"},
      {-0.01, "-1.00E-02"},
      {0.005, "5.00E-03"},
      {-0.0002, "-2.00E-04"},
      {5e-10, "5.00E-10"},
  };
  for (const Case& c : cases) {
    char buffer[TickLabelSize];
    int length = format_tick_label(c.value, buffer);
    EXPECT_STREQ(buffer, c.text) << c.value;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.value;
  }
}

TEST_F(TickLabelTest, HugeValuesFitTheBuffer) {
  for (double value : {1e300, -std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    char buffer[TickLabelSize];
    int length = format_tick_label(value, buffer);
    ASSERT_GT(length, 0) << value;
    ASSERT_LT(length, TickLabelSize) << value;
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer))) << value;
  }
  char buffer[TickLabelSize];
  format_tick_label(-std::numeric_limits<double>::max(), buffer);
  EXPECT_EQ(std::string(buffer).substr(0, 4), "-179");
  EXPECT_EQ(std::strlen(buffer), 310u);  // sign and 309 digits, the zero decimals dropped
}

}  // namespace
