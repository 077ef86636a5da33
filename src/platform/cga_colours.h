// The colours of real CGA hardware and how the four pixel values of the
// graphics mode show through the colour-select value.
#pragma once

#include <array>
#include <cstdint>

struct RgbColour {
  std::uint8_t red, green, blue;
};

// The sixteen colours of the CGA's RGBI signal as a CGA monitor shows them
// (colour 6 is brown, not dark yellow).
inline constexpr std::array<RgbColour, 16> CgaHardwareColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Text-mode characters are light grey on black.
inline constexpr RgbColour TextForeground = CgaHardwareColours[7];
inline constexpr RgbColour TextBackground = CgaHardwareColours[0];

// The colour pixel value 0..3 shows as: 0 is the background colour (bits
// 0-3 of the colour select), 1..3 cyan, magenta and white (light grey),
// in their bright versions when bit 4 is set.
constexpr RgbColour graphics_pixel_colour(int value, std::uint8_t colour_select) {
  if (value == 0) return CgaHardwareColours[colour_select & 0x0F];
  int intensity = (colour_select & 0x10) ? 8 : 0;
  return CgaHardwareColours[(2 * value + 1) + intensity];
}

// The value 0..3 of the pixel at column x of screen row `row` (0 the top)
// in display memory laid out as the CGA's.
inline int cga_pixel_value(const std::uint8_t* memory, int x, int row) {
  int offset = (row & 1) * 0x2000 + (row >> 1) * 80 + (x >> 2);
  return (memory[offset] >> (6 - 2 * (x & 3))) & 3;
}
