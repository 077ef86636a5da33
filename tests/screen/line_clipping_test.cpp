// Lines that reach far outside the clip rectangle are stepped only where
// they can be drawn; what they draw must be what stepping through every
// point from the first end and clipping each one draws. Random lines of
// every direction, style, width and write mode from fixed seeds, each
// compared over the whole frame buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "pixel_reference.h"
#include "screen_fixture.h"
#include "support/test_names.h"

namespace {

// One point of a line, honouring clip and write mode.
void plot_point(const GraphicsContext& context, int x, int y) {
  if (x < context.clip_left || x > context.clip_right || y < context.clip_bottom || y > context.clip_top) return;
  store_pixel(x, y, context.write_mode == ExclusiveOrMode ? get_pixel(x, y) ^ context.foreground : context.foreground);
}

// The line point by point from (x1, y1): midpoint steps along the major
// axis from half the major delta, the style pattern rotated by one bit a
// point, spans across the line for wide lines, the last point left out in
// exclusive-or mode.
void line_point_by_point(const GraphicsContext& context, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
  const std::uint8_t style = LineStylePatterns[context.line_style & 7];
  std::uint16_t pattern = static_cast<std::uint16_t>(style << 8 | style);
  int x = x1, y = y1, error = major / 2;
  for (int i = 0; i <= major; ++i) {
    const bool drawn = pattern & 0x8000;
    pattern = static_cast<std::uint16_t>(pattern << 1 | pattern >> 15);
    if (drawn && !(i == major && context.write_mode == ExclusiveOrMode)) {
      if (context.line_width <= 1) {
        plot_point(context, x, y);
      } else {
        const int first = -(context.line_width / 2);
        for (int k = first; k < first + context.line_width; ++k) {
          plot_point(context, x_major ? x : x + k, x_major ? y + k : y);
        }
      }
    }
    error -= minor;
    int& major_coordinate = x_major ? x : y;
    int& minor_coordinate = x_major ? y : x;
    major_coordinate += (x_major ? x2 >= x1 : y2 >= y1) ? 1 : -1;
    if (error < 0) {
      minor_coordinate += (x_major ? y2 >= y1 : x2 >= x1) ? 1 : -1;
      error += major;
    }
  }
}

// How far the ends of the lines of a case may lie from the clip.
struct LineCase {
  const char* name;
  int reach;  // ends at most this far outside the screen
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name << " (ends up to " << c.reach << " outside)"; }

const LineCase LineCases[] = {
    {"inside the screen", 0},
    {"just outside", 20},
    {"far outside", 3000},
};

class LineClipping : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineClipping, LinesDrawWhatSteppingEveryPointDraws) {
  const int reach = GetParam().reach;
  std::mt19937 random(0x11AE0000u + static_cast<unsigned>(reach));
  auto between = [&random](int low, int high) { return draw_between(random, low, high); };
  for (int trial = 0; trial < 400; ++trial) {
    GraphicsContext line_context = random_context(random);
    set_line_style(line_context, between(0, 7));
    set_line_width(line_context, between(0, 3));
    const int x1 = between(-reach, ScreenRight + reach), y1 = between(-reach, ScreenTop + reach);
    // Every third line is steep or flat with a small minor delta, like the
    // strokes of parentheses and fraction bars.
    const int x2 = trial % 3 == 0 ? x1 + between(-3, 3) : between(-reach, ScreenRight + reach);
    const int y2 = trial % 3 == 1 ? y1 + between(-3, 3) : between(-reach, ScreenTop + reach);
    ASSERT_TRUE(draw_the_same(
        random, [&] { draw_line(line_context, x1, y1, x2, y2); },
        [&] { line_point_by_point(line_context, x1, y1, x2, y2); }))
        << "line (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << "), style " << line_context.line_style
        << ", width " << line_context.line_width << ", mode " << line_context.write_mode << ", clip ("
        << line_context.clip_left << ", " << line_context.clip_top << ", " << line_context.clip_right << ", "
        << line_context.clip_bottom << ")";
    EXPECT_EQ(line_context.pen_x, static_cast<std::int16_t>(x2));
    EXPECT_EQ(line_context.pen_y, static_cast<std::int16_t>(y2));
  }
}

// The case's name, made a test name.
std::string line_case_name(const ::testing::TestParamInfo<LineCase>& info) { return test_name_from(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Reaches, LineClipping, ::testing::ValuesIn(LineCases), line_case_name);

}  // namespace
