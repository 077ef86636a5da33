// The mapping between world coordinates and screen pixels of the graph area
// in force (CurrentGraphState). Drawing happens one pixel inside the
// area's frame: xmin lands on the inner left column, ymin on the inner
// bottom row; screen rows grow upward like world y, so nothing is mirrored.
#pragma once

#include <cstdint>

// The column of world x: (x - xmin) scaled by inner width / xrange (0 when
// xrange is 0), moved half a pixel away from zero by the sign of x itself,
// put after the inner left column, kept within -32767..32767 and truncated
// toward zero.
std::int16_t world_to_pixel_x(double x);
// The row of world y, the same way with ymin, yrange and the inner height
// above the inner bottom row.
std::int16_t world_to_pixel_y(double y);

// The world x at the middle of the stretch of x values that map to
// `column` (the graph tool's read-out), 0 for the column of the origin;
// xmin when xrange or the inner width is 0.
double pixel_to_world_x(int column);
// The world y at the middle of the stretch of y values that map to `row`.
double pixel_to_world_y(int row);
