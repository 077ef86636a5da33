// The setters of the GraphicsContext and the clip rule.
#include "screen/graphics_context.h"

#include <algorithm>

namespace {

// Stores a 16-bit field and answers what it held before.
int exchange_field(std::int16_t& field, int value) {
  int previous = field;
  // The cast keeps the low 16 bits, so a line width of 40000 is stored as -25536; the other
  // setters mask first and always fit.
  field = static_cast<std::int16_t>(value);
  return previous;
}

}  // namespace

GraphicsContext full_screen_context() {
  GraphicsContext context{};
  context.background = 0;
  context.foreground = 3;
  context.write_mode = ReplaceMode;
  context.line_width = 1;
  context.line_style = 1;
  set_clip(context, 0, 0, ScreenRight, ScreenTop);
  move_cursor(context, 0, ScreenTop);
  set_pen(context, 0, ScreenTop);
  return context;
}

// The mask wraps instead of clamping: 5 becomes 1 and -1 becomes 3.
int set_background(GraphicsContext& context, int colour) { return exchange_field(context.background, colour & 3); }

int set_foreground(GraphicsContext& context, int colour) { return exchange_field(context.foreground, colour & 3); }

int set_write_mode(GraphicsContext& context, int mode) { return exchange_field(context.write_mode, mode & 3); }

// The width is stored unmasked; plot_line_point draws one pixel for anything up to 1, negatives
// included.
int set_line_width(GraphicsContext& context, int width) { return exchange_field(context.line_width, width); }

// Keeps the style a valid index into the eight LineStylePatterns: 9 becomes 1.
int set_line_style(GraphicsContext& context, int style) { return exchange_field(context.line_style, style & 7); }

// Neither clamped nor clipped, so the cursor may lie off the screen.
void move_cursor(GraphicsContext& context, int x, int y) {
  context.cursor_x = static_cast<std::int16_t>(x);
  context.cursor_y = static_cast<std::int16_t>(y);
}

void move_cursor_by(GraphicsContext& context, int dx, int dy) {
  move_cursor(context, context.cursor_x + dx, context.cursor_y + dy);
}

void set_pen(GraphicsContext& context, int x, int y) {
  context.pen_x = static_cast<std::int16_t>(x);
  context.pen_y = static_cast<std::int16_t>(y);
}

void move_pen_by(GraphicsContext& context, int dx, int dy) { set_pen(context, context.pen_x + dx, context.pen_y + dy); }

// The cursor takes the pen's position; the pen stays put.
void pen_to_cursor(GraphicsContext& context) { move_cursor(context, context.pen_x, context.pen_y); }

// The pen takes the cursor's position, which is how draw_box starts its outline there.
void cursor_to_pen(GraphicsContext& context) { set_pen(context, context.cursor_x, context.cursor_y); }

// A rectangle wholly outside collapses onto the nearest edge instead of becoming empty: x from 400
// to 500 gives left = right = 319.
ScreenRect screen_rect_clamped(int x1, int y1, int x2, int y2) {
  x1 = std::clamp(x1, 0, ScreenRight);
  x2 = std::clamp(x2, 0, ScreenRight);
  y1 = std::clamp(y1, 0, ScreenTop);
  y2 = std::clamp(y2, 0, ScreenTop);
  // Top is the larger y because y grows upward.
  return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

void set_clip(GraphicsContext& context, int x1, int y1, int x2, int y2) {
  ScreenRect clip = screen_rect_clamped(x1, y1, x2, y2);
  context.clip_left = static_cast<std::int16_t>(clip.left);
  context.clip_top = static_cast<std::int16_t>(clip.top);
  context.clip_right = static_cast<std::int16_t>(clip.right);
  context.clip_bottom = static_cast<std::int16_t>(clip.bottom);
}

// Passing these four values back to set_clip in this order restores the same clip.
ScreenRect get_clip(const GraphicsContext& context) {
  return {context.clip_left, context.clip_top, context.clip_right, context.clip_bottom};
}
