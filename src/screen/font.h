// The system's 8x10 font: 256 glyphs, 10 bytes each, one byte per row from
// the top down, the high bit the leftmost pixel.
#pragma once

#include <cstdint>

inline constexpr int GlyphWidth = 8;
inline constexpr int GlyphHeight = 10;
inline constexpr int GlyphCount = 256;

// Codes the system writes by number.
namespace glyph {
inline constexpr std::uint8_t ArrowUp = 0x01;
inline constexpr std::uint8_t ArrowDown = 0x02;
inline constexpr std::uint8_t ArrowLeft = 0x03;
inline constexpr std::uint8_t ArrowRight = 0x04;
inline constexpr std::uint8_t Degree = 0x06;
inline constexpr std::uint8_t TypingCursor = 0x07;
inline constexpr std::uint8_t RaisedCursor = 0x09;
inline constexpr std::uint8_t GuideEnterLeft = 0x0B;
inline constexpr std::uint8_t GuideEnterRight = 0x0C;
inline constexpr std::uint8_t PlusOrMinus = 0x0F;
inline constexpr std::uint8_t Pi = 0x10;
inline constexpr std::uint8_t SquareRoot = 0x12;
inline constexpr std::uint8_t Dot = 0x18;
inline constexpr std::uint8_t RaisedInsertCursor = 0x1A;
inline constexpr std::uint8_t LessOrEqual = 0x1B;
inline constexpr std::uint8_t GreaterOrEqual = 0x1D;
inline constexpr std::uint8_t NotEqual = 0x1F;
inline constexpr std::uint8_t DoublePrime = 0x22;
inline constexpr std::uint8_t InsertCursor = 0x7F;
inline constexpr std::uint8_t EnterKeyLeft = 0x8A;
inline constexpr std::uint8_t EnterKeyRight = 0x8B;
inline constexpr std::uint8_t MenuBox = 0x8D;
inline constexpr std::uint8_t LimitArrow = 0xBE;
// The small raised copy of an ASCII character 0x20-0x7E.
constexpr std::uint8_t raised(char ascii) { return static_cast<std::uint8_t>(static_cast<std::uint8_t>(ascii) + 0x80); }
}  // namespace glyph

// The 10 rows of glyph `code`.
const std::uint8_t* font_glyph(std::uint8_t code);
