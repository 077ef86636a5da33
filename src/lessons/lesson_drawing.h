// Drawing helpers that several groups of opcodes share: forms shown one
// under the other, rectangles filled in a colour, and a region filled but
// for a hole in it.
#pragma once

#include "screen/graphics_context.h"
#include "screen/windows.h"

// Reads `count` e operands; their forms stay on the ValueStack from the
// slot answered upward.
int read_forms(int count);
// Drops the forms read_forms left from `first` on.
void drop_forms(int first);

// Draws the forms in slots first .. first + count - 1 one under the other:
// each with its top at the cursor's y and its left edge at `left`, the
// cursor moving down by its height. Answers the widest form's width.
int draw_forms_down(GraphicsContext& context, int first, int count, int left);

// Fills the rectangle with `colour`, clamped to the screen and, with
// `clipped`, to the context's clip.
void fill_rectangle_with(const GraphicsContext& context, ScreenRect rectangle, int colour, bool clipped);
// Fills `region` but for `hole` with `colour`, clamped to the screen.
void fill_around(const GraphicsContext& context, ScreenRect region, ScreenRect hole, int colour);

// The outline of the rectangle in the context's ink and line settings.
void draw_outline(GraphicsContext& context, ScreenRect rectangle);

// An ordered rectangle from two corners.
ScreenRect ordered_rectangle(int x1, int y1, int x2, int y2);

// The window's record as lesson code left it before opcode 57 clipped it
// to the graph viewport, put back (nothing when outside the viewport).
void leave_graph_viewport(Window& window);
