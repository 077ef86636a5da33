// World coordinates to pixels and back, on the calculator's default area
// (frame 169..318 by 73..198: inner left 170, inner width 148, inner bottom
// 74, inner height 124) and on areas chosen to reach the edge cases.
#include <cmath>
#include <limits>

#include "graph/graph_fixture.h"

namespace {

using PixelMappingTest = GraphTest;

TEST_F(PixelMappingTest, DefaultAreaColumnsAndRows) {
  use_calculator_defaults();
  struct Case {
    double world;
    int column, row;
  };
  const Case cases[] = {
      // Below zero the half pixel is taken off, so the low limit lands on
      // the frame itself and -5 one pixel short of where rounding puts it.
      {-10, 169, 73},
      {-5, 206, 104},
      {-0.01, 243, 135},
      {0, 244, 136},
      {0.01, 244, 136},
      {5, 281, 167},
      {10, 318, 198},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world_to_pixel_x(c.world), c.column) << c.world;
    EXPECT_EQ(world_to_pixel_y(c.world), c.row) << c.world;
  }
}

TEST_F(PixelMappingTest, HalfPixelFollowsTheSignOfTheWorldCoordinate) {
  use_calculator_defaults();
  // x = 1 lies left of xmin = 5: its offset is -29.6, yet it gains the
  // half pixel because x itself is positive: 170 - 29.1 = 140.9.
  set_graph_limits(CalculatorGraphState, 5, 25, -10, 10);
  EXPECT_EQ(world_to_pixel_x(1), 140);
  // x = 0 gets no half pixel at all: 170 - 37 = 133.
  EXPECT_EQ(world_to_pixel_x(0), 133);
  // x = -1: 170 - 44.4 - 0.5 = 125.1.
  EXPECT_EQ(world_to_pixel_x(-1), 125);
}

TEST_F(PixelMappingTest, ResultsAreTruncatedTowardZero) {
  use_calculator_defaults();
  set_graph_frame(CalculatorGraphState, 0, 199, 149, 0);  // inner left 1, inner width 148
  set_graph_limits(CalculatorGraphState, 0, 20, 0, 20);
  // 1 - 7.4 - 0.5 = -6.9, which truncates to -6 (not down to -7).
  EXPECT_EQ(world_to_pixel_x(-1), -6);
  EXPECT_EQ(world_to_pixel_x(20), 149);
}

TEST_F(PixelMappingTest, ZeroRangeMapsEverythingToTheInnerEdge) {
  select_calculator_graph_state();  // limits unset: both ranges 0
  EXPECT_EQ(world_to_pixel_x(123.0), 170);
  EXPECT_EQ(world_to_pixel_x(0.0), 170);
  EXPECT_EQ(world_to_pixel_x(-4.0), 169);
  EXPECT_EQ(world_to_pixel_y(7.0), 74);
  EXPECT_EQ(pixel_to_world_x(200), 0.0);
}

TEST_F(PixelMappingTest, FarValuesAreClamped) {
  use_calculator_defaults();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double world;
    int pixel;
  };
  const Case cases[] = {
      {1e300, 32767},
      {-1e300, -32767},
      {infinity, 32767},
      {-infinity, -32767},
      {std::numeric_limits<double>::quiet_NaN(), -32767},
      {4400.0, 32767},  // 170 + 14430 * 7.4 would pass the limit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world_to_pixel_x(c.world), c.pixel) << c.world;
    EXPECT_EQ(world_to_pixel_y(c.world * 10), c.pixel) << c.world;
  }
}

TEST_F(PixelMappingTest, MappingWorksOnTheAreaInForce) {
  use_calculator_defaults();
  set_graph_frame(LessonGraphState, 10, 199, 309, 100);  // inner left 11, inner width 298
  set_graph_limits(LessonGraphState, 0, 298, 0, 98);
  EXPECT_EQ(world_to_pixel_x(5), 281);
  select_lesson_graph_state();
  EXPECT_EQ(world_to_pixel_x(5), 16);
  EXPECT_EQ(world_to_pixel_y(5), 106);
}

// Every column and row inside the area comes back from its world value, for
// limits around zero (with the origin on a pixel boundary and off it), away
// from zero on either side, and tiny or huge.
TEST_F(PixelMappingTest, PixelsRoundTripThroughTheWorld) {
  use_calculator_defaults();
  struct Limits {
    double low, high;
  };
  const Limits cases[] = {
      {-10, 10}, {-3, 17.3}, {2, 9}, {-9, -2}, {-1e-6, 3e-6}, {-1e6, 1e6}, {0, 1}, {-1, 0}, {-0.7, 0.2},
  };
  for (const Limits& limits : cases) {
    set_graph_limits(CalculatorGraphState, limits.low, limits.high, limits.low, limits.high);
    for (int column = 170; column <= 317; ++column) {
      double x = pixel_to_world_x(column);
      EXPECT_EQ(world_to_pixel_x(x), column) << limits.low << ".." << limits.high << " at x " << x;
    }
    for (int row = 74; row <= 197; ++row) {
      double y = pixel_to_world_y(row);
      EXPECT_EQ(world_to_pixel_y(y), row) << limits.low << ".." << limits.high << " at y " << y;
    }
  }
}

TEST_F(PixelMappingTest, WorldValuesOfPixelsLieWithinTheLimits) {
  use_calculator_defaults();
  for (int column = 170; column <= 317; ++column) {
    double x = pixel_to_world_x(column);
    EXPECT_GE(x, -10.0);
    EXPECT_LE(x, 10.0);
  }
  // The origin's own column reads 0 exactly; its neighbours a pixel's
  // width (20 / 148) or so away.
  EXPECT_EQ(pixel_to_world_x(244), 0.0);
  EXPECT_NEAR(pixel_to_world_x(245), 20.0 / 148, 1e-12);
  EXPECT_LT(pixel_to_world_x(243), 0.0);
}

}  // namespace
