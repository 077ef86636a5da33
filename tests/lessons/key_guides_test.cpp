// The key-guide strip: its guides and labels, the arrow labels, the lazy
// redraw, the calculator's mode notice and the guide switches of lesson
// code.
#include "lessons/key_guides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons_fixture.h"
#include "screen/font.h"

namespace {

using lessons_test::LessonsTest;

// Strip tests share one helper here and take the rest of their setup from LessonsTest. Rows are
// counted upward, so StripBottom is the smaller y.
class KeyGuideStripTest : public LessonsTest {
 protected:
  // Every pixel of the strip's columns left..right has `colour`.
  static bool strip_columns_are(int left, int right, int colour) {
    for (int y = StripBottom; y <= StripTop; ++y) {
      for (int x = left; x <= right; ++x) {
        if (pixel(x, y) != colour) return false;
      }
    }
    return true;
  }
};

// `x` is the left pixel of the label, not of its box, and `width` counts characters of 8 pixels.
struct LabelledGuide {
  KeyMask mask;
  int x, width;
  std::string label;
};

// The arrow guide is left out because its label depends on which arrows are live; it has its own
// test below. The last label is the Enter guide, made of two glyphs.
const std::vector<LabelledGuide> LabelledGuides = {
    {{0x0000, 0x0100}, 6, 4, "HELP"},   {{0x0000, 0x0200}, 49, 4, "BACK"},
    {{0x0000, 0x0400}, 92, 4, "SKIP"},  {{0x0000, 0x0800}, 135, 4, "MENU"},
    {{0x0400, 0x0000}, 178, 4, "CALC"}, {{0x0010, 0x0000}, 221, 5, "ERASE"},
    {{0x0002, 0x0000}, 299, 2, "\x0B\x0C"},
};

TEST_F(KeyGuideStripTest, EachLiveGuideIsABoxWithItsLabel) {
  for (const LabelledGuide& guide : LabelledGuides) {
    SCOPED_TRACE(guide.label);
    CgaMemory.fill(0);
    KeyGuideMask = guide.mask;
    // An empty drawn copy makes the guide's bit count as changed; the frame has just been wiped,
    // so a copy kept from the round before would no longer match it.
    DrawnKeyGuideMask = {0, 0};
    draw_key_guides();
    EXPECT_TRUE(text_at(frame(), guide.label, guide.x, StripTextRow, 0, 3));
    // The box reaches 2 pixels beyond the label on both sides. For HELP, 6 + 8 * 4 + 2 = 40, so
    // the box spans columns 4 to 40, and columns 3 and 41 must stay blank.
    const int right = guide.x + 8 * guide.width + 2;
    EXPECT_EQ(pixel(guide.x - 2, StripTop), 3);
    EXPECT_EQ(pixel(right, StripBottom), 3);
    EXPECT_EQ(pixel(guide.x - 3, 5), 0);
    EXPECT_EQ(pixel(right + 1, 5), 0);
    EXPECT_EQ(DrawnKeyGuideMask, guide.mask);
  }
}

TEST_F(KeyGuideStripTest, AllGuidesAtOnceAndNoneForTheOtherKeys) {
  KeyGuideMask = {0xFFFF, 0xFFFF};
  draw_key_guides();
  for (const LabelledGuide& guide : LabelledGuides) {
    EXPECT_TRUE(text_at(frame(), guide.label, guide.x, StripTextRow, 0, 3)) << guide.label;
  }
  // The keys without a guide (EXIT among them) leave the strip blank.
  CgaMemory.fill(0);
  // These are the complements of the bits that have guides: 0x0412 in the first word, and 0x0F0F
  // in the second, where the low four bits are the arrows.
  KeyGuideMask = {0xFBED, 0xF0F0};
  DrawnKeyGuideMask = {0, 0};
  draw_key_guides();
  EXPECT_TRUE(strip_columns_are(0, ScreenRight, 0));
}

// The cells an arrow label makes, composed from the glyphs as its bytes
// say: a backspace steps back one cell, and glyphs in one cell add up.
std::vector<std::array<std::uint8_t, GlyphHeight>> compose_label(const std::string& bytes) {
  // Two cells are enough, as no arrow label goes beyond the second. The index is unsigned, so a
  // backspace is valid only after a cell has been passed, which holds for the labels in the table
  // below.
  std::vector<std::array<std::uint8_t, GlyphHeight>> cells(2);
  std::size_t cell = 0;
  for (char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code == 8) {
      --cell;
      continue;
    }
    if (code != ' ') {
      const std::uint8_t* rows = font_glyph(code);
      // Or-ing keeps the earlier glyph's dots. With 82 83 \b \b 86 87, cell 0 ends as 82 over 86
      // and cell 1 as 83 over 87.
      for (int r = 0; r < GlyphHeight; ++r) cells[cell][r] |= rows[r];
    }
    ++cell;
  }
  return cells;
}

TEST_F(KeyGuideStripTest, TheArrowGuideShowsExactlyTheLiveArrows) {
  // The index is the arrow bits themselves, so the order of the rows matters. Entry 5 is bits 4
  // and 1 together: glyph 82 of entry 4, a step back, then the pair 86 87 of entry 1. A space
  // keeps the other cell empty where one glyph stands alone.
  const std::vector<std::string> expected = {
      "",
      "\x86\x87",
      "\x88\x89",
      "\x84\x85",
      "\x82 ",
      "\x82\b\x86\x87",
      "\x82\b\x88\x89",
      "\x80\x85",
      " \x83",
      "\x86\x87\b\x83",
      "\x88\x89\b\x83",
      "\x84\x85\b\x83",
      "\x82\x83",
      "\x82\x83\b\b\x86\x87",
      "\x82\x83\b\b\x88\x89",
      "\x80\x81",
  };
  constexpr int ArrowX = 272;
  for (int arrows = 0; arrows < 16; ++arrows) {
    SCOPED_TRACE(arrows);
    CgaMemory.fill(0);
    KeyGuideMask = {0, static_cast<std::uint16_t>(arrows)};
    DrawnKeyGuideMask = {0, 0};
    draw_key_guides();
    if (arrows == 0) {
      // With no arrow live even the box is missing: columns 270 to 290 are the two cells from 272
      // to 287 with the usual margin.
      EXPECT_TRUE(strip_columns_are(ArrowX - 2, ArrowX + 18, 0));
      continue;
    }
    const auto cells = compose_label(expected[arrows]);
    int wrong = 0;
    for (int cell = 0; cell < 2; ++cell) {
      for (int r = 0; r < GlyphHeight; ++r) {
        for (int c = 0; c < GlyphWidth; ++c) {
          // Bit 7 of a glyph row is its leftmost pixel. Guides are dark on light, so ink is colour
          // 0 and the rest of the cell 3.
          const bool ink = (cells[cell][r] >> (7 - c)) & 1;
          // Glyph row 0 is the top one and y grows upward, hence the minus. Mismatches are summed
          // so that a bad label gives one failure instead of up to one per pixel.
          wrong += pixel(ArrowX + 8 * cell + c, StripTextRow - r) != (ink ? 0 : 3);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(KeyGuideStripTest, OnlyGuidesWhoseBitsChangedAreRepainted) {
  // HELP and BACK are both drawn, so that one can change while the other stays.
  KeyGuideMask = {0, 0x0300};
  draw_key_guides();
  // A mark in the HELP box survives a draw with nothing changed...
  store_pixel(5, 5, 1);
  draw_key_guides();
  EXPECT_EQ(pixel(5, 5), 1);
  // ...and a change of BACK alone: BACK goes, HELP is left.
  KeyGuideMask = {0, 0x0100};
  draw_key_guides();
  EXPECT_EQ(pixel(5, 5), 1);
  // Columns 47 to 83 are the whole BACK box, 49 - 2 to 49 + 32 + 2, so its border has to go as
  // well.
  EXPECT_TRUE(strip_columns_are(47, 83, 0));
  // Clearing the drawn copy forces the whole strip again.
  DrawnKeyGuideMask = {0, 0};
  draw_key_guides();
  // The mark lies inside the HELP box, so colour 3 proves that the box was painted over it.
  EXPECT_EQ(pixel(5, 5), 3);
}

TEST_F(KeyGuideStripTest, ClearingTheStripForgetsWhatWasDrawn) {
  // Every bit that has a guide is set, so the strip is as full as it can be before it is cleared.
  KeyGuideMask = {0x0412, 0x0F0F};
  draw_key_guides();
  clear_key_guides();
  EXPECT_TRUE(strip_columns_are(0, ScreenRight, 0));
  EXPECT_EQ(DrawnKeyGuideMask, (KeyMask{0, 0}));
  // The screen above the strip is not touched.
  store_pixel(100, 12, 2);
  clear_key_guides();
  EXPECT_EQ(pixel(100, 12), 2);
}

TEST_F(KeyGuideStripTest, AMenuInTheStripKeepsItAsItIs) {
  MenuCoversStrip = true;
  KeyGuideMask = {0, 0x0100};
  draw_key_guides();
  EXPECT_TRUE(strip_columns_are(0, ScreenRight, 0));
  // The drawn copy must stay empty too. Were the mask recorded as drawn, a later draw would find
  // no change and leave HELP out.
  EXPECT_EQ(DrawnKeyGuideMask, (KeyMask{0, 0}));
}

TEST_F(KeyGuideStripTest, TheCalculatorShowsItsAngleModeAndShowOff) {
  struct Case {
    bool in_calculator, defer_running;
    LispValue degrees, show;
    const char* angle;  // nullptr: no notice
    bool show_off;
  };
  // The notice needs the calculator running with no DEFER_RUNNING state; the last two rows each
  // break one half of that. DEGREES picks DEG or RAD, and a NIL in SHOW adds SHOW OFF.
  const std::vector<Case> cases = {
      {true, false, id::YES, id::YES, "DEG", false},
      {true, false, NIL, id::YES, "RAD", false},
      {true, false, NIL, NIL, "RAD", true},
      {true, false, id::YES, NIL, "DEG", true},
      {true, true, id::YES, NIL, nullptr, false},
      {false, false, id::YES, NIL, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in_calculator << c.defer_running << c.degrees << c.show);
    CgaMemory.fill(0);
    InCalculator = c.in_calculator;
    DeferRunning = c.defer_running;
    value_cell(id::DEGREES) = c.degrees;
    value_cell(id::SHOW) = c.show;
    // Only the Enter guide is live. It stands at 299, well clear of the notice, which ends at 68 +
    // 8 * 8 - 1 = 131.
    KeyGuideMask = {0x0002, 0x0000};
    DrawnKeyGuideMask = {0, 0};
    draw_key_guides();
    if (c.angle) {
      EXPECT_TRUE(text_at(frame(), c.angle, 44, StripTextRow, 1, 0));
    } else {
      EXPECT_TRUE(find_text(frame(), "DEG", 1).empty());
      EXPECT_TRUE(find_text(frame(), "RAD", 1).empty());
    }
    // Comparing the two truth values also checks that SHOW OFF is absent where it is not expected.
    EXPECT_EQ(text_at(frame(), "SHOW OFF", 68, StripTextRow, 2, 0), c.show_off);
    // The Enter guide is drawn as well.
    EXPECT_TRUE(text_at(frame(), "\x0B\x0C", 299, StripTextRow, 0, 3));
  }
}

TEST_F(KeyGuideStripTest, TheNoticeCoversTheGuidesBeneathIt) {
  InCalculator = true;
  value_cell(id::DEGREES) = id::YES;
  KeyGuideMask = {0, 0x0200};
  draw_key_guides();
  // DEG fills columns 44 to 67 and so runs over the start of BACK, whose label begins at 49.
  EXPECT_TRUE(text_at(frame(), "DEG", 44, StripTextRow, 1, 0));
  EXPECT_TRUE(find_text(frame(), "BACK", 0, 3).empty());
}

TEST_F(LessonsTest, LessonCodeSwitchesGuides) {
  struct Case {
    int k, v;
    KeyMask before, after;
    int help_entry;
    bool strip_cleared;
  };
  // A nonzero `v` sets the bit of guide `k` and zero clears it, leaving the other bits alone. For
  // k 0 the value is also stored as HelpEntry. Numbers 5 to 7 change no bit but still empty the
  // drawn copy, 9 does nothing, and 10 changes its bit without touching the drawn copy.
  const std::vector<Case> cases = {
      {0, 0x1234, {0, 0}, {0, 0x0100}, 0x1234, false},
      {0, 0, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFEFF}, 0, false},
      {1, 1, {0, 0}, {0, 0x0200}, 0, true},
      {1, 0, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFDFF}, 0, true},
      {2, 7, {0, 0}, {0, 0x0400}, 0, true},
      {3, 1, {0, 0}, {0, 0x0800}, 0, true},
      {4, 1, {0, 0}, {0x0400, 0}, 0, true},
      {8, 1, {0, 0}, {0x1000, 0}, 0, true},
      {8, 0, {0xFFFF, 0xFFFF}, {0xEFFF, 0xFFFF}, 0, true},
      {5, 1, {0, 0}, {0, 0}, 0, true},
      {6, 1, {0, 0}, {0, 0}, 0, true},
      {7, 1, {0, 0}, {0, 0}, 0, true},
      {9, 1, {0, 0}, {0, 0}, 0, false},
      {10, 1, {0, 0}, {0x0200, 0}, 0, false},
      {10, 0, {0xFFFF, 0xFFFF}, {0xFDFF, 0xFFFF}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k " << c.k << " v " << c.v);
    KeyGuideMask = c.before;
    // The filler is nonzero, so a drawn copy of zero afterwards can only come from set_key_guide.
    DrawnKeyGuideMask = {0x5555, 0x5555};
    HelpEntry = 0;
    set_key_guide(c.k, c.v);
    EXPECT_EQ(KeyGuideMask, c.after);
    EXPECT_EQ(HelpEntry, c.help_entry);
    EXPECT_EQ(DrawnKeyGuideMask == (KeyMask{0, 0}), c.strip_cleared);
  }
}

}  // namespace
