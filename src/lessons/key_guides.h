// The key-guide strip: the bottom 12 pixel rows of the screen, where
// labelled boxes show which of the main keys are live. It is drawn lazily,
// guide by guide, from the difference between KeyGuideMask and its drawn
// copy; in the calculator it also shows the angle mode and SHOW OFF.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/key_guide_mask.h"
#include "screen/graphics_context.h"

// The strip's rows: y 0..11 across the whole width.
inline constexpr int StripTop = 11;
inline constexpr int StripBottom = 0;
// The row of the text cursor for labels in the strip.
inline constexpr int StripTextRow = 10;

// The strip: a plain context (no window record) over x 0..319, y 0..11.
extern GraphicsContext KeyGuideStrip;

// Set while a menu whose items lie in the strip waits for a choice: the
// strip is then left alone.
extern bool MenuCoversStrip;

// One guide: the mask bits it shows, where its box lies and its label.
struct KeyGuide {
  KeyMask bits;
  int x;      // the label's first cell; the box reaches 2 pixels further out
  int width;  // in characters
  const char* label;  // nullptr for the arrow guide, whose label varies
};
inline constexpr int KeyGuideCount = 8;
extern const std::array<KeyGuide, KeyGuideCount> KeyGuides;

// The arrow guide's labels, indexed by the live arrow bits (low word AND
// 0x000F): arrow glyphs of the font, a backspace stepping back one cell so
// that two glyphs overlap.
extern const std::array<const char*, 16> ArrowLabels;

// Brings the strip up to date with KeyGuideMask.
void draw_key_guides();
// Clears the strip (colour 0) and the drawn copy, so that the next draw
// puts every live guide back.
void clear_key_guides();

// Lesson code's switch of one guide: k = 0 sets the help entry (v, 0 for
// none) and HELP with it; k = 10 switches the graph grid; k = 1..4 and 8
// switch BACK, SKIP, MENU, CALC and the Y/N letters and clear the strip;
// the other k do nothing.
void set_key_guide(int k, int v);
