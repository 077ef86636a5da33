// The font, packed at compile time from its text-art sheet.
#include "screen/font.h"

#include <array>

namespace {

// Turns a text drawing of the glyphs into packed row bytes during compilation, so that at run time
// font_glyph only computes an offset into a constant table.
constexpr const char* FontSheet[] = {
#include "screen/font_glyphs.inc"
};

constexpr int GlyphsPerBand = 8;
constexpr int BandCount = GlyphCount / GlyphsPerBand;
// Eight glyphs with a blank between neighbours and none after the last: 8 * 9 - 1 = 71 characters.
constexpr int SheetLineLength = GlyphsPerBand * (GlyphWidth + 1) - 1;

static_assert(sizeof(FontSheet) / sizeof(FontSheet[0]) == BandCount * GlyphHeight,
              "the font sheet must hold 32 bands of 10 lines");

// Length of a sheet line.
constexpr int line_length(const char* line) {
  int length = 0;
  while (line[length] != '\0') ++length;
  return length;
}

// Packs the sheet; a malformed line stops the compilation (a throw is not
// allowed in a constant expression).
constexpr std::array<std::uint8_t, GlyphCount * GlyphHeight> pack_font() {
  std::array<std::uint8_t, GlyphCount * GlyphHeight> glyphs{};
  for (int band = 0; band < BandCount; ++band) {
    for (int row = 0; row < GlyphHeight; ++row) {
      const char* line = FontSheet[band * GlyphHeight + row];
      // Checked before any indexing, so the column reads below stay inside the string.
      if (line_length(line) != SheetLineLength) throw "font sheet line of the wrong length";
      for (int slot = 0; slot < GlyphsPerBand; ++slot) {
        int bits = 0;
        for (int column = 0; column < GlyphWidth; ++column) {
          char pixel = line[slot * (GlyphWidth + 1) + column];
          if (pixel != '#' && pixel != '.') throw "font sheet pixel neither '#' nor '.'";
          // Column 0 ends up in bit 7: "#......." packs to 0x80.
          bits = (bits << 1) | (pixel == '#' ? 1 : 0);
        }
        if (slot + 1 < GlyphsPerBand && line[slot * (GlyphWidth + 1) + GlyphWidth] != ' ') throw "glyphs not separated by a blank";
        glyphs[(band * GlyphsPerBand + slot) * GlyphHeight + row] = static_cast<std::uint8_t>(bits);
      }
    }
  }
  return glyphs;
}

constexpr std::array<std::uint8_t, GlyphCount * GlyphHeight> FontGlyphs = pack_font();

}  // namespace

// Every code is in range: 255 starts at byte 2550 of 2560.
const std::uint8_t* font_glyph(std::uint8_t code) { return FontGlyphs.data() + code * GlyphHeight; }
