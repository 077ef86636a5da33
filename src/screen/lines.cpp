// Midpoint lines with rotating style patterns, and arcs built from them
// with the fixed-point cosine table.
#include "screen/lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "screen/frame_buffer.h"

namespace {

// cos(0°) .. cos(90°), scaled by 16384 (0x4000 is 1.0).
constexpr std::int16_t CosineTable[91] = {
    16384, 16382, 16374, 16362, 16344, 16322, 16294, 16262, 16225, 16182,
    16135, 16083, 16026, 15964, 15897, 15826, 15749, 15668, 15582, 15491,
    15396, 15296, 15191, 15082, 14968, 14849, 14726, 14598, 14466, 14330,
    14189, 14044, 13894, 13741, 13583, 13421, 13255, 13085, 12911, 12733,
    12551, 12365, 12176, 11982, 11786, 11585, 11381, 11174, 10963, 10749,
    10531, 10311, 10087, 9860,  9630,  9397,  9162,  8923,  8682,  8438,
    8192,  7943,  7692,  7438,  7182,  6924,  6664,  6402,  6138,  5872,
    5604,  5334,  5063,  4790,  4516,  4240,  3964,  3686,  3406,  3126,
    2845,  2563,  2280,  1997,  1713,  1428,  1143,  857,   572,   286,
    0,
};

constexpr int FixedOne = 16384;

// value × fixed / 16384, rounded half away from zero.
int scale_rounded(long value, int fixed) {
  long product = value * fixed;
  return static_cast<int>(product >= 0 ? (product + FixedOne / 2) / FixedOne : -((-product + FixedOne / 2) / FixedOne));
}

// Draws one point of the foreground colour if it lies inside the clip.
void plot(const GraphicsContext& context, int x, int y) {
  if (x < context.clip_left || x > context.clip_right || y < context.clip_bottom || y > context.clip_top) return;
  if (context.write_mode == ExclusiveOrMode) {
    store_pixel(x, y, get_pixel(x, y) ^ context.foreground);
  } else {
    store_pixel(x, y, context.foreground);
  }
}

// One line point: a pixel, or for wide lines a span across the line
// (vertical when the line is closer to horizontal), centred on the point.
void plot_line_point(const GraphicsContext& context, int x, int y, bool x_major) {
  int width = context.line_width;
  if (width <= 1) {
    plot(context, x, y);
    return;
  }
  int first = -(width / 2);
  for (int k = first; k < first + width; ++k) {
    if (x_major) {
      plot(context, x, y + k);
    } else {
      plot(context, x + k, y);
    }
  }
}

// A solid one-pixel line along a row or a column, not exclusive-ored,
// covers exactly the run of pixels between its ends: that run, cut to the
// clip, is filled byte-wise. False for every other line.
bool draw_solid_run(const GraphicsContext& context, int x1, int y1, int x2, int y2) {
  if ((x1 != x2 && y1 != y2) || context.line_width > 1 || context.write_mode == ExclusiveOrMode ||
      LineStylePatterns[context.line_style & 7] != 0xFF) {
    return false;
  }
  const int left = std::max(std::min(x1, x2), static_cast<int>(context.clip_left));
  const int right = std::min(std::max(x1, x2), static_cast<int>(context.clip_right));
  const int bottom = std::max(std::min(y1, y2), static_cast<int>(context.clip_bottom));
  const int top = std::min(std::max(y1, y2), static_cast<int>(context.clip_top));
  if (left <= right && bottom <= top) fill_rectangle(left, top, right, bottom, context.foreground);
  return true;
}

}  // namespace

// Folds any angle into the table's first quadrant.
int cosine_fixed(int degrees) {
  int angle = ((degrees % 360) + 360) % 360;
  if (angle <= 90) return CosineTable[angle];
  if (angle <= 180) return -CosineTable[180 - angle];
  if (angle <= 270) return -CosineTable[angle - 180];
  return CosineTable[360 - angle];
}

int sine_fixed(int degrees) { return cosine_fixed(90 - (degrees % 360)); }

void put_pixel(GraphicsContext& context, int x, int y) { plot(context, x, y); }

// Steps from (x1, y1) to (x2, y2) along the major axis, drawing the
// points the rotating style pattern selects.
void draw_line(GraphicsContext& context, int x1, int y1, int x2, int y2) {
  set_pen(context, x2, y2);
  if (draw_solid_run(context, x1, y1, x2, y2)) return;
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int step_x = x2 >= x1 ? 1 : -1;
  const int step_y = y2 >= y1 ? 1 : -1;
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy;
  const int minor = x_major ? dy : dx;

  // Nothing to step through when the line, widened by its span, misses
  // the clip.
  const int reach = context.line_width > 1 ? context.line_width : 0;
  if (std::max(x1, x2) + reach < context.clip_left || std::min(x1, x2) - reach > context.clip_right ||
      std::max(y1, y2) + reach < context.clip_bottom || std::min(y1, y2) - reach > context.clip_top) {
    return;
  }

  // A point whose coordinate along the major axis lies outside the clip is
  // never drawn (a wide line's span runs along the other axis): the steps
  // before the first point that can be are taken at once, and stepping
  // stops after the last.
  const int major_start = x_major ? x1 : y1;
  const int major_step = x_major ? step_x : step_y;
  const int clip_low = x_major ? context.clip_left : context.clip_bottom;
  const int clip_high = x_major ? context.clip_right : context.clip_top;
  const int first_step = std::max(0, major_step > 0 ? clip_low - major_start : major_start - clip_high);
  const int last_step = std::min(major, major_step > 0 ? clip_high - major_start : major_start - clip_low);
  if (first_step > last_step) return;

  const std::uint8_t style_byte = LineStylePatterns[context.line_style & 7];
  std::uint16_t pattern = static_cast<std::uint16_t>(style_byte << 8 | style_byte);
  const bool skip_last = context.write_mode == ExclusiveOrMode;
  // After k steps the error term is major / 2 - k * minor + m * major for
  // the m minor-axis steps taken, which keeps it within [0, major).
  const long long behind = static_cast<long long>(first_step) * minor - major / 2;
  const int minor_steps = behind <= 0 ? 0 : static_cast<int>((behind + major - 1) / major);
  int error = static_cast<int>(static_cast<long long>(major) * minor_steps - behind);
  int x = x1 + step_x * (x_major ? first_step : minor_steps);
  int y = y1 + step_y * (x_major ? minor_steps : first_step);
  const int turn = first_step % 16;
  if (turn != 0) pattern = static_cast<std::uint16_t>(pattern << turn | pattern >> (16 - turn));
  for (int i = first_step;; ++i) {
    const bool drawn = pattern & 0x8000;
    pattern = static_cast<std::uint16_t>(pattern << 1 | pattern >> 15);
    const bool last = i == major;
    if (drawn && !(last && skip_last)) plot_line_point(context, x, y, x_major);
    if (i == last_step) break;
    error -= minor;
    if (x_major) {
      x += step_x;
      if (error < 0) {
        y += step_y;
        error += major;
      }
    } else {
      y += step_y;
      if (error < 0) {
        x += step_x;
        error += major;
      }
    }
  }
}

void line_to(GraphicsContext& context, int x, int y) { draw_line(context, context.pen_x, context.pen_y, x, y); }

void line_by(GraphicsContext& context, int dx, int dy) { line_to(context, context.pen_x + dx, context.pen_y + dy); }

void draw_box(GraphicsContext& context, int width, int height) {
  cursor_to_pen(context);
  line_by(context, width, 0);
  line_by(context, 0, -height);
  line_by(context, -width, 0);
  line_by(context, 0, height);
}

namespace {

// The angle step of an arc: 10 degrees, 20 when both radii are below 50.
int arc_step(int rx, int ry) { return rx < 50 && ry < 50 ? 20 : 10; }

// The end angle an arc runs to: above the start, 360 added if needed.
int arc_end(int start, int end) { return end <= start ? end + 360 : end; }

}  // namespace

int arc_vertex_count(int rx, int ry, int start, int end) {
  if (start == end) return 0;
  const int span = arc_end(start, end) - start;
  const int step = arc_step(rx, ry);
  return (span + step - 1) / step + 1;
}

ArcVertex arc_vertex(int cx, int cy, int rx, int ry, int rotation, int angle) {
  int dx = scale_rounded(rx, cosine_fixed(angle));
  int dy = scale_rounded(ry, sine_fixed(angle));
  if (rotation != 0) {
    const int turn_cos = cosine_fixed(rotation);
    const int turn_sin = sine_fixed(rotation);
    const int turned_x = scale_rounded(dx, turn_cos) - scale_rounded(dy, turn_sin);
    const int turned_y = scale_rounded(dx, turn_sin) + scale_rounded(dy, turn_cos);
    dx = turned_x;
    dy = turned_y;
  }
  return {cx + dx, cy + dy};
}

// Joins the arc's vertices with line_to; the first only places the pen.
void draw_arc(GraphicsContext& context, int cx, int cy, int rx, int ry, int rotation, int start, int end) {
  if (start == end) return;
  end = arc_end(start, end);
  const int step = arc_step(rx, ry);
  for (int angle = start;; angle = std::min(angle + step, end)) {
    const ArcVertex vertex = arc_vertex(cx, cy, rx, ry, rotation, angle);
    if (angle == start) {
      set_pen(context, vertex.x, vertex.y);
    } else {
      line_to(context, vertex.x, vertex.y);
    }
    if (angle == end) break;
  }
}

void draw_circle(GraphicsContext& context, int x, int y, int radius) {
  draw_arc(context, x, y, radius, radius, 0, 0, 360);
}
