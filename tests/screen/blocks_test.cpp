// Block copies and the slide.
#include "platform/clock.h"
#include "screen/blocks.h"
#include "screen/timing.h"
#include "screen_fixture.h"

namespace {

// A small picture with distinct colours to follow around the screen.
void draw_marker(int x, int y) {
  store_pixel(x, y, 1);
  store_pixel(x + 1, y, 2);
  store_pixel(x + 2, y, 3);
  store_pixel(x, y - 1, 2);
  store_pixel(x + 2, y - 2, 1);
}

bool marker_at(int x, int y) {
  return get_pixel(x, y) == 1 && get_pixel(x + 1, y) == 2 && get_pixel(x + 2, y) == 3 && get_pixel(x, y - 1) == 2 &&
         get_pixel(x + 2, y - 2) == 1;
}

}  // namespace

using BlocksTest = ScreenTest;

TEST_F(BlocksTest, MoveBlockCopiesInEveryDirectionAndAlignment) {
  const int shifts[][2] = {{5, 0}, {-5, 0}, {0, 3}, {0, -3}, {1, 1}, {-2, 2}, {8, -4}, {-4, 8}, {4, 0}};
  for (const auto& shift : shifts) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    draw_marker(40, 100);
    // The block overlaps its destination for every shift here.
    move_block(40, 100, 3, 3, shift[0], shift[1]);
    EXPECT_TRUE(marker_at(40 + shift[0], 100 + shift[1])) << shift[0] << "," << shift[1];
  }
}

TEST_F(BlocksTest, WholeByteMoveOfOverlappingRows) {
  for (int y = 50; y < 70; ++y) store_pixel(16, y, y % 4);
  move_block(16, 69, 8, 20, 0, -5);
  for (int y = 45; y < 65; ++y) EXPECT_EQ(get_pixel(16, y), (y + 5) % 4) << y;
}

TEST_F(BlocksTest, PartsOutsideTheScreenAreLeftOut) {
  draw_marker(0, 199);
  move_block(-10, 250, 400, 300, 3, -2);  // the whole screen and more
  EXPECT_TRUE(marker_at(3, 197));
  move_block(300, 10, 50, 5, 100, 0);  // lands entirely off the screen
  move_block(0, 199, 5, 5, -400, 0);
  EXPECT_TRUE(marker_at(3, 197));
}

TEST_F(BlocksTest, SlideMovesTheBlockToItsPlace) {
  use_virtual_clock(1);
  draw_marker(20, 100);
  const std::uint32_t start = ticks();
  slide_block({20, 100, 22, 98}, 30, -12, {0, 199, 319, 0}, 20);
  EXPECT_TRUE(marker_at(50, 88));
  // 30 steps of 20 delay units: about 0.52 s, 9 or 10 ticks.
  std::uint32_t passed = ticks() - start;
  EXPECT_GE(passed, 9u);
  EXPECT_LE(passed, 11u);
}

TEST_F(BlocksTest, SlideCutsTheBlockAtTheBounds) {
  draw_marker(20, 100);
  slide_block({20, 100, 22, 98}, 10, 0, {0, 199, 31, 0}, 0);
  // Only the columns that stayed inside x <= 31 arrive.
  EXPECT_EQ(get_pixel(30, 100), 1);
  EXPECT_EQ(get_pixel(31, 100), 2);
  EXPECT_EQ(get_pixel(32, 100), 0);
}
