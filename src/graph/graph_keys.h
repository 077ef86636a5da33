// The two graph hot keys: the dot grid (Alt+G) and the graph tool (Alt+F3),
// a cross-hair moved over the F window with the keys while the bottom line
// shows the world coordinates of its pixel. The driver hands both to the
// hot-key layer at start-up.
#pragma once

#include <cstdint>

#include "screen/windows.h"

// Alt+G: puts one pixel, in exclusive-or with colour 1, at every point
// (i * sx, j * sy) within the limits (the limits included), sx and sy being
// the tick spacings of the area; a second press takes them away. In the
// calculator it works on the F window, and refuses with the error beep
// unless F shows (open, FClosed clear); elsewhere on the lesson's area in
// the main window. Refused while a graph is being drawn.
void graph_grid_key();
// The grid alone, in `window` for the area in force; the window record is
// as before afterwards.
void draw_dot_grid(Window& window);

// Alt+F3: the graph tool, live only while the calculator shows F (the
// error beep otherwise, and while a graph is being drawn). Keys are read
// directly: the arrows move the cross-hair one pixel; Ctrl+Left,
// Ctrl+Right, PgUp and PgDn ten pixels; Home takes it back to where it
// started; Enter, Esc and Ctrl-Break leave; other keys beep. The
// cross-hair stays inside the inner area. Answers 0, the key to deliver.
std::uint8_t graph_tool_key();

// The read-out of the graph tool for the pixel (column, row) of the area in
// force, into `out` (at least GraphToolReadoutSize bytes): the world
// coordinates with as many decimals as one pixel's size needs (up to 9),
// cut to 40 characters.
inline constexpr int GraphToolReadoutLength = 40;
inline constexpr int GraphToolReadoutSize = 64;
void graph_tool_readout(int column, int row, char* out);
