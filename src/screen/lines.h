// Points, lines, boxes, arcs and circles in the foreground colour, clipped
// to the context's clip rectangle and drawn in its write mode.
#pragma once

#include "screen/graphics_context.h"

// One point, honouring clip and write mode (exclusive-or in mode 3).
void put_pixel(GraphicsContext& context, int x, int y);

// A line from (x1, y1) to (x2, y2) in the context's style and width; the
// pen ends at (x2, y2). In exclusive-or mode the last point is left out so
// that joined lines do not cancel at their joints.
void draw_line(GraphicsContext& context, int x1, int y1, int x2, int y2);
void line_to(GraphicsContext& context, int x, int y);
void line_by(GraphicsContext& context, int dx, int dy);

// An outline from the cursor: right by width, down by height, left, up.
void draw_box(GraphicsContext& context, int width, int height);

// An elliptic arc about (cx, cy) with radii rx, ry, turned by `rotation`
// degrees, from `start` to `end` degrees counter-clockwise, as joined
// lines every 10 degrees (every 20 when both radii are below 50).
void draw_arc(GraphicsContext& context, int cx, int cy, int rx, int ry, int rotation, int start, int end);
// An arc with rx = ry = radius, no rotation, from 0 to 360 degrees.
void draw_circle(GraphicsContext& context, int x, int y, int radius);

// The geometry of an arc: how many vertices it has (the first only places
// the pen, each further one ends a line), and where the vertex of `angle`
// lies, rounded from the cosine table and turned about the centre.
struct ArcVertex {
  int x, y;
};
int arc_vertex_count(int rx, int ry, int start, int end);
ArcVertex arc_vertex(int cx, int cy, int rx, int ry, int rotation, int angle);

// cos and sin of a whole number of degrees, scaled by 16384.
int cosine_fixed(int degrees);
int sine_fixed(int degrees);
