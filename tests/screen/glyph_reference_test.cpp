// put_character works on whole frame-buffer bytes; what it draws must be
// what drawing the glyph pixel by pixel draws, for every write mode and
// colour pair, at random places cut by random clip rectangles and by the
// screen's edges (fixed seeds), compared over the whole frame buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "screen/characters.h"
#include "screen/font.h"
#include "screen/frame_buffer.h"
#include "screen_fixture.h"

namespace {

// The glyph's 80 pixels one by one, each inside the clip drawn as the
// write mode says; the cursor moves 8 pixels right.
void put_character_by_pixels(GraphicsContext& context, std::uint8_t code) {
  const std::uint8_t* rows = font_glyph(code);
  for (int r = 0; r < GlyphHeight; ++r) {
    for (int c = 0; c < GlyphWidth; ++c) {
      const int x = context.cursor_x + c, y = context.cursor_y - r;
      if (x < context.clip_left || x > context.clip_right || y < context.clip_bottom || y > context.clip_top) continue;
      const bool ink = (rows[r] >> (7 - c)) & 1;
      switch (context.write_mode) {
        case TransparentMode:
          if (ink) store_pixel(x, y, context.foreground);
          break;
        case ExclusiveOrMode:
          if (ink) store_pixel(x, y, get_pixel(x, y) ^ (context.foreground == 0 ? 3 : context.foreground));
          break;
        default:
          store_pixel(x, y, ink ? context.foreground : context.background);
          break;
      }
    }
  }
  move_cursor_by(context, GlyphWidth, 0);
}

using GlyphReference = ScreenTest;

TEST_F(GlyphReference, CharactersDrawWhatThePixelsSay) {
  std::mt19937 random(0x61F0A11u);
  auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int trial = 0; trial < 3000; ++trial) {
    GraphicsContext glyph_context = full_screen_context();
    set_clip(glyph_context, between(0, 160), between(100, 199), between(150, 319), between(0, 90));
    set_foreground(glyph_context, between(0, 3));
    set_background(glyph_context, between(0, 3));
    set_write_mode(glyph_context, trial % 4);
    // Around the clip's edges and past the screen's, every alignment.
    const int x = trial % 3 == 0 ? glyph_context.clip_left + between(-9, 2)
                  : trial % 3 == 1 ? glyph_context.clip_right + between(-9, 2)
                                   : between(-10, 322);
    const int y = trial % 2 == 0 ? glyph_context.clip_top + between(-2, 11) : between(-3, 210);
    move_cursor(glyph_context, x, y);
    const auto code = static_cast<std::uint8_t>(between(0x11, 0xFF));  // no control codes

    for (int i = 0; i < FrameBufferSize; ++i) CgaMemory[i] = static_cast<std::uint8_t>(random());
    std::array<std::uint8_t, FrameBufferSize> expected;
    std::memcpy(expected.data(), CgaMemory.data(), FrameBufferSize);
    GraphicsContext reference_context = glyph_context;
    set_drawing_target(expected.data());
    put_character_by_pixels(reference_context, code);
    reset_drawing_target();
    put_character(glyph_context, code);
    ASSERT_EQ(std::memcmp(CgaMemory.data(), expected.data(), FrameBufferSize), 0)
        << "code " << int{code} << " at (" << x << ", " << y << "), mode " << glyph_context.write_mode << ", colours "
        << glyph_context.foreground << " on " << glyph_context.background << ", clip (" << glyph_context.clip_left
        << ", " << glyph_context.clip_top << ", " << glyph_context.clip_right << ", " << glyph_context.clip_bottom
        << ")";
    EXPECT_EQ(glyph_context.cursor_x, reference_context.cursor_x);
  }
}

}  // namespace
