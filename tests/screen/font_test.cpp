// The font: the symbols the system writes by code exist and can be told
// apart, the raised copies stay in the upper part of the cell, and every
// printable glyph is distinct.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "platform/callouts.h"
#include "screen/font.h"
#include "screen/setup.h"

namespace {

using GlyphBits = std::array<std::uint8_t, GlyphHeight>;

GlyphBits bits_of(int code) {
  GlyphBits bits;
  const std::uint8_t* rows = font_glyph(static_cast<std::uint8_t>(code));
  for (int r = 0; r < GlyphHeight; ++r) bits[r] = rows[r];
  return bits;
}

int ink_count(int code) {
  int count = 0;
  for (std::uint8_t row : bits_of(code)) count += __builtin_popcount(row);
  return count;
}

// The lowest row (0 top) holding ink.
int lowest_ink_row(int code) {
  GlyphBits bits = bits_of(code);
  for (int r = GlyphHeight - 1; r >= 0; --r) {
    if (bits[r]) return r;
  }
  return -1;
}

}  // namespace

TEST(FontTest, SymbolsWrittenByCodeHaveInk) {
  const int named[] = {0x01, 0x02, 0x03, 0x04, 0x06, 0x07, 0x09, 0x0B, 0x0C, 0x0F, 0x10, 0x12, 0x18,
                       0x1A, 0x1B, 0x1D, 0x1F, 0x22, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86,
                       0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8D, 0xBE, 0xFF};
  for (int code : named) EXPECT_GT(ink_count(code), 0) << std::hex << code;
}

TEST(FontTest, ControlCodesAndBlanksAreEmpty) {
  for (int code : {0x00, 0x08, 0x0A, 0x0D, 0x20, 0xA0}) EXPECT_EQ(ink_count(code), 0) << std::hex << code;
}

TEST(FontTest, PrintableGlyphsAreAllDifferent) {
  std::set<GlyphBits> seen;
  for (int code = 0x21; code <= 0x7E; ++code) {
    EXPECT_TRUE(seen.insert(bits_of(code)).second) << "full-size " << std::hex << code;
    EXPECT_TRUE(seen.insert(bits_of(code + 0x80)).second) << "raised " << std::hex << code + 0x80;
  }
  for (int code = 0x01; code <= 0x1F; ++code) {
    if (ink_count(code) > 0) {
      EXPECT_TRUE(seen.insert(bits_of(code)).second) << "symbol " << std::hex << code;
    }
  }
}

TEST(FontTest, RaisedCopiesStayInTheUpperPartOfTheCell) {
  for (int code = 0xA1; code <= 0xFE; ++code) {
    EXPECT_LE(lowest_ink_row(code), 6) << std::hex << code;
    EXPECT_LT(ink_count(code), ink_count(code - 0x80) + 8) << "smaller than its full-size character " << std::hex << code;
  }
  // Digits and capitals end on row 4, well above the full-size baseline.
  for (const char* c = "0123456789ABCXYZ"; *c; ++c) EXPECT_EQ(lowest_ink_row(glyph::raised(*c)), 4) << *c;
}

TEST(FontTest, FullSizeLettersShareABaseline) {
  for (const char* c = "ABCXYZ0123acemnx"; *c; ++c) EXPECT_EQ(lowest_ink_row(*c), 7) << *c;
  for (const char* c = "gjpqy"; *c; ++c) EXPECT_EQ(lowest_ink_row(*c), 9) << *c;
}

TEST(FontTest, CursorGlyphs) {
  EXPECT_EQ(ink_count(0x7F), 80);  // the insert cursor covers the cell
  EXPECT_EQ(lowest_ink_row(0x07), 9);
  EXPECT_LE(lowest_ink_row(0x09), 6);
  EXPECT_LE(lowest_ink_row(0x1A), 6);
}

TEST(FontTest, EnterKeyIsMostlyInkAndTheGuideEnterMostlyGround) {
  EXPECT_GT(ink_count(0x8A) + ink_count(0x8B), 110);
  EXPECT_LT(ink_count(0x0B) + ink_count(0x0C), 50);
}

TEST(FontTest, OverlappedArrowLabelsCompose) {
  // Label 13 (left, right, up) writes 0x82 0x83, steps back two cells and
  // writes 0x86 0x87 over them: the union must be the up arrow with both
  // side arrows, and no two parts may collide.
  for (int r = 0; r < GlyphHeight; ++r) {
    EXPECT_EQ(font_glyph(0x82)[r] & font_glyph(0x86)[r], 0) << r;
    EXPECT_EQ(font_glyph(0x83)[r] & font_glyph(0x87)[r], 0) << r;
    EXPECT_EQ(font_glyph(0x83)[r] & font_glyph(0x85)[r], 0) << r;
    EXPECT_EQ(font_glyph(0x83)[r] & font_glyph(0x89)[r], 0) << r;
    // The four-way pair is the side arrows over the up-and-down pair.
    EXPECT_EQ(font_glyph(0x80)[r], font_glyph(0x82)[r] | font_glyph(0x84)[r]) << r;
    EXPECT_EQ(font_glyph(0x81)[r], font_glyph(0x83)[r] | font_glyph(0x85)[r]) << r;
  }
}

TEST(FontTest, CalloutGivesTheFontOnceInstalled) {
  reset_callouts();
  EXPECT_EQ(callouts.font_glyph('A')[4], 0);
  install_screen_callouts();
  EXPECT_EQ(callouts.font_glyph('A'), font_glyph('A'));
  reset_callouts();
}
