// The block operations work on whole frame-buffer bytes with masked edge
// bytes; each is compared here with a per-pixel reference that says what
// it means pixel by pixel, on random pictures, rectangles and shifts from
// fixed seeds, over the whole frame buffer byte for byte. Every alignment
// of left edge, width and shift within a byte is tried in each situation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/keyguide_service.h"
#include "screen/blocks.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "screen/save_service.h"
#include "pixel_reference.h"
#include "screen_fixture.h"
#include "support/test_names.h"

namespace {

using Frame = std::array<std::uint8_t, FrameBufferSize>;

// ---- the per-pixel references ---------------------------------------------------

// Copies every pixel of the rectangle whose top-left is (x, y) to the place
// dx, dy away, as if all were read before any is written; a pixel that
// would come from or land outside the screen is left out.
void move_block_by_pixels(int x, int y, int width, int height, int dx, int dy) {
  std::vector<int> picture(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) picture[row * width + column] = get_pixel(x + column, y - row);
  }
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int from_x = x + column, from_y = y - row;
      const int to_x = from_x + dx, to_y = from_y + dy;
      const bool inside = from_x >= 0 && from_x <= ScreenRight && from_y >= 0 && from_y <= ScreenTop && to_x >= 0 &&
                          to_x <= ScreenRight && to_y >= 0 && to_y <= ScreenTop;
      if (inside) store_pixel(to_x, to_y, picture[row * width + column]);
    }
  }
}

// Every pixel of the rectangle, corners ordered and clamped to the screen.
void fill_rectangle_by_pixels(int x1, int y1, int x2, int y2, int colour) {
  const ScreenRect area = screen_rect_clamped(x1, y1, x2, y2);
  for (int y = area.bottom; y <= area.top; ++y) {
    for (int x = area.left; x <= area.right; ++x) store_pixel(x, y, colour);
  }
}

// Every point of a line along a row or a column that lies inside the clip.
void straight_line_by_pixels(const GraphicsContext& context, int x1, int y1, int x2, int y2) {
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; ++i) {
    const int x = x1 + (x2 > x1 ? i : x2 < x1 ? -i : 0);
    const int y = y1 + (y2 > y1 ? i : y2 < y1 ? -i : 0);
    if (x >= context.clip_left && x <= context.clip_right && y >= context.clip_bottom && y <= context.clip_top) {
      store_pixel(x, y, context.foreground);
    }
  }
}

// The pixels of a rectangle, kept to be put back.
struct PixelArea {
  ScreenRect area;
  std::vector<int> pixels;
};

PixelArea save_area_by_pixels(int x1, int y1, int x2, int y2) {
  PixelArea saved{screen_rect_clamped(x1, y1, x2, y2), {}};
  for (int y = saved.area.bottom; y <= saved.area.top; ++y) {
    for (int x = saved.area.left; x <= saved.area.right; ++x) saved.pixels.push_back(get_pixel(x, y));
  }
  return saved;
}

void restore_area_by_pixels(const PixelArea& saved) {
  std::size_t next = 0;
  for (int y = saved.area.bottom; y <= saved.area.top; ++y) {
    for (int x = saved.area.left; x <= saved.area.right; ++x) store_pixel(x, y, saved.pixels[next++]);
  }
}

// ---- situations -------------------------------------------------------------------

// Where the rectangle lies and which way it moves. Its top-left corner and
// its size are drawn at random within these ranges (inclusive), then
// nudged so that left edge, width and shift take every alignment within a
// byte.
struct Situation {
  const char* name;
  int left_low, left_high;    // the rectangle's left column
  int top_low, top_high;      // its top row
  int width_low, width_high;  // its width
  int height_low, height_high;
  int dx_low, dx_high;  // the move's shift
  int dy_low, dy_high;
};

void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.name; }

const Situation Situations[] = {
    {"inside apart", 20, 60, 150, 190, 1, 60, 1, 40, 100, 160, -100, -60},
    {"overlapping rightward", 40, 120, 60, 190, 5, 120, 1, 50, 1, 24, 0, 0},
    {"overlapping leftward", 40, 120, 60, 190, 5, 120, 1, 50, -24, -1, 0, 0},
    {"overlapping upward", 40, 120, 60, 150, 5, 120, 5, 50, -3, 3, 1, 20},
    {"overlapping downward", 40, 120, 80, 190, 5, 120, 5, 50, -3, 3, -20, -1},
    {"overlapping diagonally", 40, 120, 80, 150, 5, 120, 5, 50, -12, 12, -12, 12},
    {"cut by the left edge", -40, 10, 60, 190, 5, 80, 1, 40, -30, 30, -10, 10},
    {"cut by the right edge", 260, 330, 60, 190, 5, 80, 1, 40, -30, 30, -10, 10},
    {"cut by the top edge", 40, 200, 180, 240, 5, 80, 5, 80, -10, 10, -20, 20},
    {"cut by the bottom edge", 40, 200, -10, 30, 5, 80, 5, 60, -10, 10, -20, 20},
    {"the whole screen and more", -20, 0, 199, 230, 320, 360, 200, 240, -9, 9, -9, 9},
    {"landing off the screen", 0, 300, 20, 199, 1, 20, 1, 20, 320, 400, -5, 5},
};

// `value` moved up by the least amount (0..3) that gives it the remainder
// `wanted` modulo 4.
int with_remainder(int value, int wanted) { return value + (((wanted - value) % 4) + 4) % 4; }

// A rectangle by two corners, (x1, y1) its top left.
struct Corners {
  int x1, y1, x2, y2;
};

// A random rectangle of the situation whose left edge and width are
// `left_remainder` and `width_remainder` past a multiple of four.
Corners rectangle_of(std::mt19937& random, const Situation& s, int left_remainder, int width_remainder) {
  const int x1 = with_remainder(draw_between(random, s.left_low, s.left_high), left_remainder);
  const int y1 = draw_between(random, s.top_low, s.top_high);
  const int x2 = x1 + with_remainder(draw_between(random, s.width_low, s.width_high), width_remainder) - 1;
  const int y2 = y1 - draw_between(random, s.height_low, s.height_high) + 1;
  return {x1, y1, x2, y2};
}

// Calls check(rectangle, left remainder, width remainder) with a random
// rectangle of the situation for every alignment of its left edge and its
// width within a byte.
template <typename Check>
void for_every_alignment(std::mt19937& random, const Situation& s, Check check) {
  for (int left_remainder = 0; left_remainder < 4; ++left_remainder) {
    for (int width_remainder = 0; width_remainder < 4; ++width_remainder) {
      check(rectangle_of(random, s, left_remainder, width_remainder), left_remainder, width_remainder);
    }
  }
}

class ByteBlocks : public ScreenTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(ByteBlocks, MoveBlockMovesWhatThePixelsSay) {
  const Situation& s = GetParam();
  std::mt19937 random(0x5EED0001);
  for (int left_remainder = 0; left_remainder < 4; ++left_remainder) {
    for (int width_remainder = 0; width_remainder < 4; ++width_remainder) {
      for (int shift_remainder = 0; shift_remainder < 4; ++shift_remainder) {
        const int x = with_remainder(draw_between(random, s.left_low, s.left_high), left_remainder);
        const int y = draw_between(random, s.top_low, s.top_high);
        const int width = with_remainder(draw_between(random, s.width_low, s.width_high), width_remainder);
        const int height = draw_between(random, s.height_low, s.height_high);
        const int dx = with_remainder(draw_between(random, s.dx_low, s.dx_high), shift_remainder);
        const int dy = draw_between(random, s.dy_low, s.dy_high);
        EXPECT_TRUE(draw_the_same(
            random, [&] { move_block(x, y, width, height, dx, dy); },
            [&] { move_block_by_pixels(x, y, width, height, dx, dy); }))
            << "move_block(" << x << ", " << y << ", " << width << ", " << height << ", " << dx << ", " << dy << ")";
      }
    }
  }
}

TEST_P(ByteBlocks, FillRectangleFillsWhatThePixelsSay) {
  std::mt19937 random(0x5EED0002);
  for_every_alignment(random, GetParam(), [&](Corners r, int left_remainder, int width_remainder) {
    const int colour = draw_between(random, 0, 3);
    // The corners come in either order.
    if ((left_remainder + width_remainder) % 2 == 1) r = {r.x2, r.y2, r.x1, r.y1};
    EXPECT_TRUE(draw_the_same(
        random, [&] { fill_rectangle(r.x1, r.y1, r.x2, r.y2, colour); },
        [&] { fill_rectangle_by_pixels(r.x1, r.y1, r.x2, r.y2, colour); }))
        << "fill_rectangle(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ", " << colour << ")";
  });
}

// Solid one-pixel lines along a row or a column, in both directions, within
// a clip rectangle that the situation's rectangle gives.
TEST_P(ByteBlocks, StraightSolidLinesDrawWhatThePixelsSay) {
  const Situation& s = GetParam();
  std::mt19937 random(0x5EED0004);
  for_every_alignment(random, s, [&](Corners r, int left_remainder, int width_remainder) {
    GraphicsContext line_context = full_screen_context();
    set_clip(line_context, r.x1 + s.dx_low, r.y1 + s.dy_high, r.x2 + s.dx_high, r.y2 + s.dy_low);
    set_foreground(line_context, draw_between(random, 0, 3));
    set_write_mode(line_context, left_remainder % 2 == 0 ? ReplaceMode : TransparentMode);
    const bool along_row = width_remainder % 2 == 0;
    const bool backwards = (left_remainder + width_remainder) % 3 == 0;
    int from_x = r.x1, from_y = r.y1, to_x = along_row ? r.x2 : r.x1, to_y = along_row ? r.y1 : r.y2;
    if (backwards) {
      std::swap(from_x, to_x);
      std::swap(from_y, to_y);
    }
    EXPECT_TRUE(draw_the_same(
        random, [&] { draw_line(line_context, from_x, from_y, to_x, to_y); },
        [&] { straight_line_by_pixels(line_context, from_x, from_y, to_x, to_y); }))
        << "draw_line(" << from_x << ", " << from_y << ", " << to_x << ", " << to_y << ") in clip ("
        << line_context.clip_left << ", " << line_context.clip_top << ", " << line_context.clip_right << ", "
        << line_context.clip_bottom << ")";
  });
}

// The key-guide service saves the area under a window, the picture
// changes, and the area comes back: only its pixels, the neighbours that
// share its edge bytes left as they are.
TEST_P(ByteBlocks, SavedAreasComeBackAsThePixelsSay) {
  std::mt19937 random(0x5EED0003);
  for_every_alignment(random, GetParam(), [&](Corners r, int, int) {
    const std::uint32_t picture_seed = random();
    // Saved from one random picture, put back onto another.
    auto changed_picture = [&] {
      std::mt19937 later(picture_seed);
      fill_randomly(later, drawing_target());
    };
    EXPECT_TRUE(draw_the_same(
        random,
        [&] {
          reset_key_guide_service();
          const int handle = save_area(CgaMemory.data(), r.x1, r.y1, r.x2, r.y2);
          changed_picture();
          restore_area(handle, CgaMemory.data());
          release_area(handle, CgaMemory.data());
        },
        [&] {
          const PixelArea saved = save_area_by_pixels(r.x1, r.y1, r.x2, r.y2);
          changed_picture();
          restore_area_by_pixels(saved);
        }))
        << "area (" << r.x1 << ", " << r.y1 << ") to (" << r.x2 << ", " << r.y2 << ")";
  });
}

// A rectangle of one picture copied into another, and the comparison of
// two pictures within a rectangle.
TEST_P(ByteBlocks, FrameRectanglesCopyAndCompareAsThePixelsSay) {
  std::mt19937 random(0x5EED0005);
  for_every_alignment(random, GetParam(), [&](Corners r, int, int) {
    Frame other;
    fill_randomly(random, other.data());
    const ScreenRect area = screen_rect_clamped(r.x1, r.y1, r.x2, r.y2);
    EXPECT_TRUE(draw_the_same(
        random, [&] { copy_frame_rectangle(other.data(), CgaMemory.data(), r.x1, r.y1, r.x2, r.y2); },
        [&] {
          for (int y = area.bottom; y <= area.top; ++y) {
            for (int x = area.left; x <= area.right; ++x) store_pixel(x, y, pixel_at(other.data(), x, y));
          }
        }))
        << "rectangle (" << r.x1 << ", " << r.y1 << ") to (" << r.x2 << ", " << r.y2 << ")";
    // After the copy the two agree inside the rectangle; one pixel changed
    // inside it is seen, one changed beside it is not.
    EXPECT_TRUE(same_frame_rectangle(other.data(), CgaMemory.data(), r.x1, r.y1, r.x2, r.y2));
    const int inside_x = draw_between(random, area.left, area.right);
    const int inside_y = draw_between(random, area.bottom, area.top);
    const int old_colour = pixel_at(CgaMemory.data(), inside_x, inside_y);
    store_pixel(inside_x, inside_y, old_colour ^ 1);
    EXPECT_FALSE(same_frame_rectangle(other.data(), CgaMemory.data(), r.x1, r.y1, r.x2, r.y2))
        << "pixel (" << inside_x << ", " << inside_y << ") changed inside";
    store_pixel(inside_x, inside_y, old_colour);
    if (area.left > 0) {
      store_pixel(area.left - 1, area.top, pixel_at(CgaMemory.data(), area.left - 1, area.top) ^ 2);
      EXPECT_TRUE(same_frame_rectangle(other.data(), CgaMemory.data(), r.x1, r.y1, r.x2, r.y2))
          << "pixel left of it changed";
    }
  });
}

// The case's name, made a test name.
std::string situation_name(const ::testing::TestParamInfo<Situation>& info) { return test_name_from(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Situations, ByteBlocks, ::testing::ValuesIn(Situations), situation_name);

}  // namespace
