// Points, lines, segments and fills in world coordinates, and the
// calculator commands POINT, LINE, SEGMENT and FILL that draw them in the F
// window.
#include "graph/direct_drawing.h"

#include <cmath>
#include <limits>

#include "calc/calc_screen.h"
#include "graph/axes.h"
#include "graph/graph_command_support.h"
#include "graph/graph_commands.h"
#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "screen/flood_fill.h"
#include "screen/lines.h"

using namespace graph_command;

namespace {

// The window's context prepared for drawing in the area in force: clipped
// to its frame, solid lines one pixel wide. The caller puts the saved
// context back.
void prepare_drawing(GraphicsContext& context) {
  const GraphState& state = *CurrentGraphState;
  set_clip(context, state.left, state.top, state.right, state.bottom);
  set_line_width(context, 1);
  set_line_style(context, 1);
  set_write_mode(context, ReplaceMode);
}

// The line p + s (q - p) for s in [low, high], cut to the limits (both
// bounds included). Answers false when no part of it lies inside; the two
// points then stay as they were.
bool clip_to_limits(double& x1, double& y1, double& x2, double& y2, double low, double high) {
  const GraphState& state = *CurrentGraphState;
  const double dx = x2 - x1, dy = y2 - y1;
  // Each edge as p * s <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - state.xmin, state.xmax - x1, y1 - state.ymin, state.ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double s = q[i] / p[i];
    if (p[i] < 0.0) {
      if (s > low) low = s;
    } else if (s < high) {
      high = s;
    }
  }
  if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) return false;
  const double start_x = x1 + low * dx, start_y = y1 + low * dy;
  x2 = x1 + high * dx;
  y2 = y1 + high * dy;
  x1 = start_x;
  y1 = start_y;
  return true;
}

// Draws the part of the line between parameters `low` and `high` that lies
// inside the limits.
void draw_clipped(Window& window, double x1, double y1, double x2, double y2, double low, double high) {
  if (!clip_to_limits(x1, y1, x2, y2, low, high)) return;
  const GraphicsContext saved = window.context;
  prepare_drawing(window.context);
  draw_line(window.context, world_to_pixel_x(x1), world_to_pixel_y(y1), world_to_pixel_x(x2), world_to_pixel_y(y2));
  window.context = saved;
}

// The checks every direct drawing command makes before it draws: its
// parameters (from slot `first` on) as numbers, then `refusal`'s test of
// them (a message number, 0 to go on), all before the limits are installed
// and the F window is brought forward, so that a refusal changes nothing.
bool prepare_command(int first, int count, double* values, int (*refusal)(const double*)) {
  if (!numeric_parameters(first, count, values)) return false;
  if (const int message = refusal(values); message != 0) {
    report(message);
    return false;
  }
  ensure_graph_limits(GraphingWindow);
  bring_graph_window_forward();
  return true;
}

int accept_any(const double*) { return 0; }

// Two equal points fix no line.
int refuse_equal_points(const double* v) { return v[0] == v[2] && v[1] == v[3] ? MsgIncorrectParameter : 0; }

// The fill colour, truncated, must be 0 to 3.
int refuse_bad_colour(const double* v) {
  const double colour = std::trunc(v[2]);
  return colour >= 0.0 && colour <= 3.0 ? 0 : MsgBadColour;
}

constexpr double Unbounded = std::numeric_limits<double>::infinity();

}  // namespace

// The centre and its four neighbours.
void draw_point_mark(Window& window, double x, double y) {
  const int column = world_to_pixel_x(x);
  const int row = world_to_pixel_y(y);
  const GraphicsContext saved = window.context;
  prepare_drawing(window.context);
  put_pixel(window.context, column, row);
  put_pixel(window.context, column - 1, row);
  put_pixel(window.context, column + 1, row);
  put_pixel(window.context, column, row - 1);
  put_pixel(window.context, column, row + 1);
  window.context = saved;
}

// Clipped in world coordinates before mapping: the mapping clamps far
// pixels to +-32767, which would bend a line whose ends lie far outside.
bool draw_whole_line(Window& window, double x1, double y1, double x2, double y2) {
  if (x1 == x2 && y1 == y2) return false;
  draw_clipped(window, x1, y1, x2, y2, -Unbounded, Unbounded);
  return true;
}

void draw_segment(Window& window, double x1, double y1, double x2, double y2) {
  draw_clipped(window, x1, y1, x2, y2, 0.0, 1.0);
}

// The fill sets the context's colour; the saved context comes back.
void fill_region(Window& window, double x, double y, int colour) {
  const GraphState& state = *CurrentGraphState;
  if (!(state.xmin < x && x < state.xmax && state.ymin < y && y < state.ymax)) return;
  const GraphicsContext saved = window.context;
  prepare_drawing(window.context);
  flood_fill(window.context, world_to_pixel_x(x), world_to_pixel_y(y), colour);
  window.context = saved;
}

// (x px py) -> NIL
void POINT() {
  const int base = native_enter(3);
  double v[2];
  if (prepare_command(base + 1, 2, v, accept_any)) draw_point_mark(GraphingWindow, v[0], v[1]);
  native_return(base, NIL);
}

// (x x1 y1 x2 y2) -> NIL
void LINE() {
  const int base = native_enter(5);
  double v[4];
  if (prepare_command(base + 1, 4, v, refuse_equal_points)) draw_whole_line(GraphingWindow, v[0], v[1], v[2], v[3]);
  native_return(base, NIL);
}

// (x x1 y1 x2 y2) -> NIL
void SEGMENT() {
  const int base = native_enter(5);
  double v[4];
  if (prepare_command(base + 1, 4, v, accept_any)) draw_segment(GraphingWindow, v[0], v[1], v[2], v[3]);
  native_return(base, NIL);
}

// (x px py c) -> NIL
void FILL() {
  const int base = native_enter(4);
  double v[3];
  if (prepare_command(base + 1, 3, v, refuse_bad_colour)) {
    fill_region(GraphingWindow, v[0], v[1], static_cast<int>(std::trunc(v[2])));
  }
  native_return(base, NIL);
}
