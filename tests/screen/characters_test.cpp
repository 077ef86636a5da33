// put_character: clipping at the edges, the write modes and the controls.
#include <vector>

#include "screen/characters.h"
#include "screen/font.h"
#include "screen_fixture.h"

namespace {

// Whether the glyph pixel at column c, row r of `code` is ink.
bool ink(std::uint8_t code, int c, int r) { return (font_glyph(code)[r] >> (7 - c)) & 1; }

}  // namespace

using CharactersTest = ScreenTest;

TEST_F(CharactersTest, ReplaceModeDrawsAllEightyPixelsAndAdvances) {
  set_background(context, 1);
  set_foreground(context, 2);
  move_cursor(context, 13, 150);
  put_character(context, 'A');
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 8; ++c) EXPECT_EQ(pixel(13 + c, 150 - r), ink('A', c, r) ? 2 : 1) << c << "," << r;
  }
  EXPECT_EQ(count_colour(1) + count_colour(2), 80);
  EXPECT_EQ(context.cursor_x, 21);
  EXPECT_EQ(context.cursor_y, 150);
  EXPECT_TRUE(text_at(CgaMemory.data(), "A", 13, 150, 2, 1));
}

TEST_F(CharactersTest, ClippingAtTheEdges) {
  struct Case {
    int x, y;             // cursor
    ScreenRect clip;      // left, top, right, bottom
    int columns, rows;    // how much of the cell is drawn
    int first_column, first_row;
  };
  const std::vector<Case> cases = {
      {316, 100, {0, 199, 319, 0}, 4, 10, 0, 0},   // right edge of the screen
      {100, 5, {0, 199, 319, 0}, 8, 6, 0, 0},      // bottom: only the top 6 rows
      {-3, 100, {0, 199, 319, 0}, 5, 10, 3, 0},    // left of the screen
      {100, 203, {0, 199, 319, 0}, 8, 6, 0, 4},    // above the screen
      {50, 100, {53, 199, 55, 0}, 3, 10, 3, 0},    // clip inside the cell
      {50, 100, {0, 97, 319, 95}, 8, 3, 0, 3},     // clip rows inside the cell
      {50, 100, {60, 199, 319, 0}, 0, 0, 0, 0},    // entirely left of the clip
      {50, 100, {0, 80, 319, 0}, 0, 0, 0, 0},      // entirely above the clip
  };
  for (const Case& c : cases) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    GraphicsContext text = full_screen_context();
    set_clip(text, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    set_background(text, 1);
    move_cursor(text, c.x, c.y);
    put_character(text, 0x7F);  // the full block: every pixel is ink
    EXPECT_EQ(count_colour(3), c.columns * c.rows) << "cursor " << c.x << "," << c.y;
    if (c.columns > 0) {
      EXPECT_EQ(pixel(c.x + c.first_column, c.y - c.first_row), 3);
      EXPECT_EQ(pixel(c.x + c.first_column + c.columns - 1, c.y - c.first_row - c.rows + 1), 3);
    }
    EXPECT_EQ(text.cursor_x, c.x + 8) << "the cursor moves whether or not anything was drawn";
  }
}

TEST_F(CharactersTest, GlyphShiftedAcrossThreeBytes) {
  // Every alignment within a byte, against a pixel-by-pixel expectation.
  for (int x = 40; x < 44; ++x) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    set_background(context, 0);
    set_foreground(context, 3);
    move_cursor(context, x, 120);
    put_character(context, 'W');
    for (int r = 0; r < 10; ++r) {
      for (int c = -2; c < 10; ++c) {
        bool expected = c >= 0 && c < 8 && ink('W', c, r);
        EXPECT_EQ(pixel(x + c, 120 - r), expected ? 3 : 0) << "x " << x << " c " << c << " r " << r;
      }
    }
  }
}

TEST_F(CharactersTest, WriteModes) {
  struct Case {
    int mode, foreground, under;  // under: colour already on the screen
    int ink_result, ground_result;
  };
  const std::vector<Case> cases = {
      {ReplaceMode, 2, 1, 2, 0},       // ground in the background colour 0
      {ReplaceModeToo, 2, 1, 2, 0},
      {TransparentMode, 2, 1, 2, 1},   // ground left as it was
      {ExclusiveOrMode, 2, 1, 3, 1},   // 1 xor 2
      {ExclusiveOrMode, 0, 1, 2, 1},   // foreground 0 inverts: 1 xor 3
  };
  for (const Case& c : cases) {
    GraphicsContext fill = full_screen_context();
    set_background(fill, c.under);
    clear_screen(fill);
    set_write_mode(context, c.mode);
    set_foreground(context, c.foreground);
    set_background(context, 0);
    move_cursor(context, 80, 80);
    put_character(context, 'H');
    EXPECT_EQ(pixel(81, 78), c.ink_result) << "mode " << c.mode;  // 'H' ink at column 1, row 2
    EXPECT_EQ(pixel(83, 78), c.ground_result) << "mode " << c.mode;
    EXPECT_EQ(pixel(79, 78), c.under) << "outside the cell";
  }
}

TEST_F(CharactersTest, ExclusiveOrTwiceRestores) {
  set_write_mode(context, ExclusiveOrMode);
  move_cursor(context, 30, 30);
  put_character(context, 0x07);
  EXPECT_GT(count_colour(3), 0);
  move_cursor(context, 30, 30);
  put_character(context, 0x07);
  EXPECT_EQ(count_colour(3), 0);
}

TEST_F(CharactersTest, ControlCodesMoveTheCursorAndDrawNothing) {
  set_clip(context, 16, 180, 300, 20);
  move_cursor(context, 100, 150);
  put_character(context, LineFeedCode);
  EXPECT_EQ(context.cursor_x, 100);
  EXPECT_EQ(context.cursor_y, 140);
  put_character(context, CarriageReturnCode);
  EXPECT_EQ(context.cursor_x, 16);
  EXPECT_EQ(context.cursor_y, 140);
  move_cursor(context, 100, 150);
  put_character(context, BackspaceCode);
  EXPECT_EQ(context.cursor_x, 92);
  EXPECT_EQ(context.cursor_y, 150);
  EXPECT_EQ(count_colour(3), 0);
}

TEST_F(CharactersTest, NoWrapPastTheRightEdge) {
  move_cursor(context, 312, 100);
  put_character(context, 'A');
  put_character(context, 'B');
  EXPECT_EQ(context.cursor_x, 328);
  EXPECT_EQ(context.cursor_y, 100);
  EXPECT_TRUE(text_at(CgaMemory.data(), "A", 312, 100, 3, 0));
}
