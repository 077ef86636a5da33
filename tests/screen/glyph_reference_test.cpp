// put_character works on whole frame-buffer bytes; what it draws must be
// what drawing the glyph pixel by pixel draws, for every write mode and
// colour pair, at random places cut by random clip rectangles and by the
// screen's edges (fixed seeds), compared over the whole frame buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "screen/characters.h"
#include "screen/font.h"
#include "screen/frame_buffer.h"
#include "pixel_reference.h"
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
  for (int trial = 0; trial < 3000; ++trial) {
    GraphicsContext glyph_context = random_context(random);
    // Around the clip's edges and past the screen's, every alignment.
    const int x = trial % 3 == 0 ? glyph_context.clip_left + draw_between(random, -9, 2)
                  : trial % 3 == 1 ? glyph_context.clip_right + draw_between(random, -9, 2)
                                   : draw_between(random, -10, 322);
    const int y = trial % 2 == 0 ? glyph_context.clip_top + draw_between(random, -2, 11) : draw_between(random, -3, 210);
    move_cursor(glyph_context, x, y);
    const auto code = static_cast<std::uint8_t>(draw_between(random, 0x11, 0xFF));  // no control codes
    GraphicsContext reference_context = glyph_context;
    ASSERT_TRUE(draw_the_same(
        random, [&] { put_character(glyph_context, code); },
        [&] { put_character_by_pixels(reference_context, code); }))
        << "code " << int{code} << " at (" << x << ", " << y << "), mode " << glyph_context.write_mode << ", colours "
        << glyph_context.foreground << " on " << glyph_context.background << ", clip (" << glyph_context.clip_left
        << ", " << glyph_context.clip_top << ", " << glyph_context.clip_right << ", " << glyph_context.clip_bottom
        << ")";
    EXPECT_EQ(glyph_context.cursor_x, reference_context.cursor_x);
  }
}

}  // namespace
