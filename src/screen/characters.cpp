// put_character: glyph rows are expanded to two bits a pixel through the
// nibble table and shifted into the (up to three) frame-buffer bytes they
// cover, with edge masks for the clip.
#include "screen/characters.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "screen/font.h"
#include "screen/frame_buffer.h"

namespace {

// Each of four font bits becomes a 2-bit pixel of value 3.
constexpr std::array<std::uint8_t, 16> NibbleExpansion = [] {
  std::array<std::uint8_t, 16> table{};
  for (int nibble = 0; nibble < 16; ++nibble) {
    int expanded = 0;
    for (int bit = 3; bit >= 0; --bit) expanded = (expanded << 2) | ((nibble >> bit) & 1 ? 3 : 0);
    table[nibble] = static_cast<std::uint8_t>(expanded);
  }
  return table;
}();

// A glyph row as 16 bits of pixels, leftmost pixel in the top two bits.
constexpr std::uint32_t expand_row(std::uint8_t bits) {
  return (std::uint32_t{NibbleExpansion[bits >> 4]} << 8) | NibbleExpansion[bits & 15];
}

// The 24-bit mask of the pixels from column `first` to `last` (inclusive)
// of the three bytes that start at pixel column `base`.
constexpr std::uint32_t column_mask(int base, int first, int last) {
  const int pixels = last - first + 1;
  return ((1u << (2 * pixels)) - 1) << (22 - 2 * (last - base));
}

// A byte repeated into the three bytes of a glyph row's word.
constexpr std::uint32_t three_bytes(std::uint8_t byte) { return std::uint32_t{byte} * 0x010101u; }

// Stores the bytes of `row` that `cell` covers from the 24-bit word
// `value`; the first of the three is at `first_byte`.
void store_row(std::uint8_t* row, int first_byte, std::uint32_t cell, std::uint32_t value) {
  for (int k = 0; k < 3; ++k) {
    const auto cell_mask = static_cast<std::uint8_t>(cell >> (16 - 8 * k));
    if (cell_mask == 0) continue;
    std::uint8_t& byte = row[first_byte + k];
    byte = static_cast<std::uint8_t>((byte & ~cell_mask) | (static_cast<std::uint8_t>(value >> (16 - 8 * k)) & cell_mask));
  }
}

// The three bytes of one glyph row as they stand in the frame buffer (the
// ones `cell` does not cover read as 0).
std::uint32_t load_row(const std::uint8_t* row, int first_byte, std::uint32_t cell) {
  std::uint32_t value = 0;
  for (int k = 0; k < 3; ++k) {
    if (static_cast<std::uint8_t>(cell >> (16 - 8 * k)) != 0) value |= std::uint32_t{row[first_byte + k]} << (16 - 8 * k);
  }
  return value;
}

}  // namespace

// Draws one glyph at the cursor, or obeys one of the three control codes.
void put_character(GraphicsContext& context, std::uint8_t code) {
  switch (code) {
    case BackspaceCode:
      move_cursor_by(context, -GlyphWidth, 0);
      return;
    case CarriageReturnCode:
      context.cursor_x = context.clip_left;
      return;
    case LineFeedCode:
      move_cursor_by(context, 0, -GlyphHeight);
      return;
    default:
      break;
  }
  const int x = context.cursor_x;
  const int y = context.cursor_y;
  move_cursor_by(context, GlyphWidth, 0);

  const int first_column = std::max(x, static_cast<int>(context.clip_left));
  const int last_column = std::min(x + GlyphWidth - 1, static_cast<int>(context.clip_right));
  const int first_row = std::max(0, y - static_cast<int>(context.clip_top));
  const int last_row = std::min(GlyphHeight - 1, y - static_cast<int>(context.clip_bottom));
  if (first_column > last_column || first_row > last_row) return;

  // The three bytes starting at the byte that holds the first visible
  // column; the glyph's column 0 lies `shift` pixels into them (left of
  // them when its left part is clipped away).
  const int first_byte = first_column / 4;
  const int base = first_byte * 4;
  const int shift = x - base;
  const std::uint32_t cell = column_mask(base, first_column, last_column);
  const std::uint32_t foreground = three_bytes(colour_byte(context.foreground));
  const std::uint32_t background = three_bytes(colour_byte(context.background));
  // With foreground 0 an exclusive-or would change nothing: it inverts.
  const std::uint32_t flip = context.foreground == 0 ? 0xFFFFFFu : foreground;
  const int mode = context.write_mode;
  const std::uint8_t* rows = font_glyph(code);
  std::uint8_t* target = drawing_target();
  for (int r = first_row; r <= last_row; ++r) {
    // shift is -7..3, so the glyph always moves left in the 32-bit word;
    // what leaves the three bytes is clipped anyway.
    const std::uint32_t ink = (expand_row(rows[r]) << (8 - 2 * shift)) & cell;
    std::uint8_t* row = target + RowOffset[y - r];
    switch (mode) {
      case TransparentMode:
        if (ink != 0) store_row(row, first_byte, ink, foreground);
        break;
      case ExclusiveOrMode:
        if (ink != 0) store_row(row, first_byte, ink, load_row(row, first_byte, ink) ^ flip);
        break;
      default:
        store_row(row, first_byte, cell, (foreground & ink) | (background & ~ink));
        break;
    }
  }
}
