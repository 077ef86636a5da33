// A diagnostic screen drawn through the real primitives and windows: the
// 256 glyphs with their codes, line styles and widths, arcs and circles, a
// flood fill, a framed window with text, and a sample key-guide strip.
#pragma once

// Draws the test card on the display (graphics mode must be set).
void draw_test_card();
