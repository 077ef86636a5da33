// Drawing in world coordinates straight into a graph area: a point mark, a
// whole line, a segment and a filled region, in the window's drawing
// colour, clipped to the frame of the area in force (CurrentGraphState).
// Nothing is recorded: a redraw of the area takes them away. The calculator
// draws them in the F window; lesson code in its own area.
#pragma once

#include "screen/windows.h"

// A plus sign of five pixels centred on the pixel of (x, y).
void draw_point_mark(Window& window, double x, double y);
// The straight line through (x1, y1) and (x2, y2) across the whole area;
// false, with nothing drawn, when the two points are the same.
bool draw_whole_line(Window& window, double x1, double y1, double x2, double y2);
// The segment from (x1, y1) to (x2, y2), the part inside the limits.
void draw_segment(Window& window, double x1, double y1, double x2, double y2);
// Flood-fills the region of like-coloured pixels around the pixel of
// (x, y) with `colour` (0 to 3), when the point lies strictly inside the
// limits; otherwise nothing is drawn. The window's drawing colour stays.
void fill_region(Window& window, double x, double y, int colour);
