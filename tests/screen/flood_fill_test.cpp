// The flood fill: region, clip, the changed foreground and the wrapping
// seed stack.
#include "screen/flood_fill.h"
#include "screen/lines.h"
#include "screen_fixture.h"

using FloodFillTest = ScreenTest;

TEST_F(FloodFillTest, FillsTheInsideOfAnOutline) {
  move_cursor(context, 50, 150);
  draw_box(context, 40, 30);
  flood_fill(context, 60, 140, 2);
  EXPECT_EQ(context.foreground, 2) << "the fill leaves the foreground colour changed";
  EXPECT_EQ(count_colour(2), 39 * 29);
  EXPECT_EQ(pixel(51, 149), 2);
  EXPECT_EQ(pixel(89, 121), 2);
  EXPECT_EQ(pixel(50, 150), 3);
  EXPECT_EQ(pixel(49, 140), 0);
}

TEST_F(FloodFillTest, FillsAConcaveRegionAroundObstacles) {
  // A U shape: the fill must go down one arm, along the bottom and up the
  // other.
  set_background(context, 1);
  clear_rectangle(context, 10, 100, 50, 60);
  set_background(context, 0);
  clear_rectangle(context, 20, 100, 40, 70);
  flood_fill(context, 12, 98, 3);
  EXPECT_EQ(count_colour(3), 41 * 41 - 21 * 31);
  EXPECT_EQ(pixel(48, 98), 3);
  EXPECT_EQ(pixel(30, 90), 0);
}

TEST_F(FloodFillTest, NothingHappensWhenTheSeedHasTheColour) {
  set_foreground(context, 1);
  flood_fill(context, 100, 100, 0);
  EXPECT_EQ(context.foreground, 0);
  EXPECT_EQ(count_colour(0), ScreenWidth * ScreenHeight);
}

TEST_F(FloodFillTest, StaysInsideTheClip) {
  set_clip(context, 100, 120, 140, 80);
  flood_fill(context, 110, 110, 1);
  EXPECT_EQ(count_colour(1), 41 * 41);
  EXPECT_EQ(pixel(99, 100), 0);
  EXPECT_EQ(pixel(141, 100), 0);
  flood_fill(context, 10, 10, 2);  // seed outside the clip
  EXPECT_EQ(count_colour(2), 0);
}

TEST_F(FloodFillTest, RaggedRegionOverflowsTheSeedStackSafely) {
  // Open rows alternate with rows of single-pixel gaps, so that each filled
  // row pushes a seed for every gap above and below it: far more than 512.
  GraphicsContext walls = full_screen_context();
  set_foreground(walls, 1);
  for (int y = 1; y < ScreenHeight; y += 2) {
    for (int x = 1; x < ScreenWidth; x += 2) put_pixel(walls, x, y);
  }
  flood_fill(context, 0, 0, 2);
  // Whatever the lost seeds left unfilled, the fill only ever touched the
  // region and finished; the seed's row is filled.
  EXPECT_EQ(count_colour(1), (ScreenHeight / 2) * (ScreenWidth / 2));
  for (int x = 0; x < ScreenWidth; ++x) EXPECT_EQ(pixel(x, 0), 2) << x;
  EXPECT_GT(count_colour(2), ScreenWidth * 2);
}
