// Moving screen rectangles: the block copy and the sliding animation of
// the lesson screens.
#pragma once

#include "screen/graphics_context.h"

// Copies the rectangle whose top-left pixel is (x, y), `width` pixels to
// the right and `height` down, to the place dx, dy away. Overlapping source
// and destination are handled; parts that would come from or go to outside
// the screen are left out.
void move_block(int x, int y, int width, int height, int dx, int dy);

// Moves `block` one pixel at a time along the straight line to its place
// dx, dy away, waiting `delay_units` (delay) between steps; where the block
// would leave `bounds` it is cut short.
void slide_block(ScreenRect block, int dx, int dy, ScreenRect bounds, int delay_units);
