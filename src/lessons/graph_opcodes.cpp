// The opcodes of the lesson's graph area: its viewport (the frame of the
// lesson's GraphState) and range (its limits), the window clipped to the
// viewport, numbers and forms placed at world points, and the graphs: the
// graphing layer's routines on the drawing window and the lesson's area,
// clipped to its frame, in the ink. Unlike the calculator's commands they
// never bring the F window forward nor install default limits; a real
// operand that is not finite draws nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graph/axes.h"
#include "graph/direct_drawing.h"
#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "graph/plotting.h"
#include "lessons/interpreter_state.h"
#include "lessons/lesson_drawing.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "screen/lines.h"
#include "screen/text_writer.h"

namespace {

// The mapping routines work on CurrentGraphState; lesson code maps through
// the lesson's area even inside the calculator.
struct LessonGraphSelected {
  GraphState* previous = CurrentGraphState;
  LessonGraphSelected() { CurrentGraphState = &LessonGraphState; }
  LessonGraphSelected(const LessonGraphSelected&) = delete;
  LessonGraphSelected& operator=(const LessonGraphSelected&) = delete;
  ~LessonGraphSelected() { CurrentGraphState = previous; }
};

// A pixel of the lesson's graph area.
struct Pixel {
  int x, y;
};
Pixel lesson_pixel(double x, double y) {
  const LessonGraphSelected selected;
  return {world_to_pixel_x(x), world_to_pixel_y(y)};
}

// `count` real operands into `values`; whether all are finite.
bool read_finite_reals(int count, double* values) {
  bool finite = true;
  for (int i = 0; i < count; ++i) {
    values[i] = read_real_operand();
    finite = finite && std::isfinite(values[i]);
  }
  return finite;
}

// Whether the world point lies inside the lesson's range.
bool inside_range(double x, double y) {
  const GraphState& state = LessonGraphState;
  return state.xmin <= x && x <= state.xmax && state.ymin <= y && y <= state.ymax;
}

// The window's context clipped to the frame for drawing of its own, in
// the window's ink and line settings; the saved context comes back.
struct FrameDrawing {
  Window& window;
  GraphicsContext saved = window.context;
  explicit FrameDrawing(Window& w) : window(w) {
    const GraphState& state = LessonGraphState;
    set_clip(window.context, state.left, state.top, state.right, state.bottom);
  }
  FrameDrawing(const FrameDrawing&) = delete;
  FrameDrawing& operator=(const FrameDrawing&) = delete;
  ~FrameDrawing() { window.context = saved; }
};

// Pixels per world unit across the frame's inner width and height.
double pixels_per_x() { return (LessonGraphState.width - 2) / LessonGraphState.xrange; }
double pixels_per_y() { return (LessonGraphState.height - 2) / LessonGraphState.yrange; }

// An ellipse about the world point with radii of `rx` and `ry` pixels.
void draw_world_ellipse(Window& window, double x, double y, double rx, double ry) {
  const Pixel centre = lesson_pixel(x, y);
  const double largest = 32767.0;
  if (!std::isfinite(rx) || !std::isfinite(ry)) return;
  const FrameDrawing drawing(window);
  draw_arc(window.context, centre.x, centre.y, static_cast<int>(std::min(std::fabs(rx), largest)),
           static_cast<int>(std::min(std::fabs(ry), largest)), 0, 0, 360);
}

// The axes the opcode names with tick style `style`: 0 the lines, 1 with
// their tick marks, 2 with the ticks' numbers, 3 (and above) with the axis
// label texts too. The area's own flags are left as they were.
void draw_lesson_axes(Window& window, int style, bool horizontal, bool vertical) {
  const LessonGraphSelected selected;
  GraphState& state = LessonGraphState;
  const bool axes_on = state.axes_on, hlabel_on = state.hlabel_on, vlabel_on = state.vlabel_on;
  state.axes_on = style >= 1;
  state.hlabel_on = state.vlabel_on = false;
  if (horizontal) draw_horizontal_axis(window, style >= 2);
  if (vertical) draw_vertical_axis(window, style >= 2);
  if (style >= 3) draw_axis_labels(window, (horizontal ? HorizontalLabel : 0) | (vertical ? VerticalLabel : 0));
  state.axes_on = axes_on;
  state.hlabel_on = hlabel_on;
  state.vlabel_on = vlabel_on;
}

// The mark styles of graph-point.
enum MarkStyle { PlusMark = 0, PixelMark = 1, CrossMark = 2, SquareMark = 3 };
constexpr int MarkReach = 2;

}  // namespace

// ---- the viewport and the range --------------------------------------------------------

// (x0, ytop, x1, ybottom), ordered and held to the screen.
void op_graph_viewport(Window&) {
  int p[4];
  for (int& value : p) value = read_integer_operand();
  const ScreenRect frame = screen_rect_clamped(p[0], p[1], p[2], p[3]);
  set_graph_frame(LessonGraphState, frame.left, frame.top, frame.right, frame.bottom);
}

// (xmin, ymin, xmax, ymax), each pair put in order. Limits that are not
// finite are no range: they are left as they were.
void op_graph_range(Window&) {
  double xmin = read_real_operand(), ymin = read_real_operand();
  double xmax = read_real_operand(), ymax = read_real_operand();
  if (!std::isfinite(xmin) || !std::isfinite(ymin) || !std::isfinite(xmax) || !std::isfinite(ymax)) return;
  if (xmin > xmax) std::swap(xmin, xmax);
  if (ymin > ymax) std::swap(ymin, ymax);
  set_graph_limits(LessonGraphState, xmin, xmax, ymin, ymax);
}

// A gap of 0 would make a tick spacing of 0 and so an endless tick loop.
void op_tick_gap(Window&) { LessonGraphState.tick_gap = static_cast<std::int16_t>(std::max(read_integer_operand(), 1)); }

// A second entry saves nothing, so that leaving gives back the window as it
// was before the first.
void op_enter_viewport(Window& window) {
  if (Interpreter.in_graph_viewport) return;
  Interpreter.saved_window = window;
  const GraphState& graph = LessonGraphState;
  set_clip(window.context, graph.left, graph.top, graph.right, graph.bottom);
  Interpreter.in_graph_viewport = true;
}

void op_leave_viewport(Window& window) { leave_graph_viewport(window); }

// ---- at world points ---------------------------------------------------------------------

// (x, y, n): x and y are world values inside the viewport, pixels outside
// it; n is written in decimal from there.
void op_number_at(Window& window) {
  Pixel at{};
  bool finite = true;
  if (Interpreter.in_graph_viewport) {
    const double x = read_real_operand();
    const double y = read_real_operand();
    finite = std::isfinite(x) && std::isfinite(y);
    if (finite) at = lesson_pixel(x, y);
  } else {
    at.x = read_integer_operand();
    at.y = read_integer_operand();
  }
  const int number = read_integer_operand();
  if (!finite) return;
  char text[8];
  std::snprintf(text, sizeof text, "%d", number);
  move_cursor(window.context, at.x, at.y);
  write_string(window.context, text);
}

// (x, y, form): the form's reference point at the pixel of (x, y); the
// cursor is put back.
void op_graph_show(Window& window) {
  const double x = read_real_operand();
  const double y = read_real_operand();
  read_form_operand();
  if (std::isfinite(x) && std::isfinite(y)) {
    GraphicsContext& context = window.context;
    const int cursor_x = context.cursor_x, cursor_y = context.cursor_y;
    const Pixel at = lesson_pixel(x, y);
    move_cursor(context, at.x, at.y);
    draw_expr(context, element(0));
    move_cursor(context, cursor_x, cursor_y);
  }
  LPOP();
}

// ---- graphs --------------------------------------------------------------------------

// (slot, t0, t1, count): the plot slot over the parameter interval.
void op_graph_plot(Window& window) {
  const int slot = read_integer_operand();
  double interval[2];
  const bool finite = read_finite_reals(2, interval);
  const int count = read_integer_operand();
  if (!finite) return;
  const LessonGraphSelected selected;
  plot_slot(window, slot, count, interval[0], interval[1]);
}

void op_graph_segment(Window& window) {
  double p[4];
  if (!read_finite_reals(4, p)) return;
  const LessonGraphSelected selected;
  draw_segment(window, p[0], p[1], p[2], p[3]);
}

void op_graph_line(Window& window) {
  double p[4];
  if (!read_finite_reals(4, p)) return;
  const LessonGraphSelected selected;
  draw_whole_line(window, p[0], p[1], p[2], p[3]);
}

// (x, y): the region around the point filled with the ink.
void op_graph_fill(Window& window) {
  double p[2];
  if (!read_finite_reals(2, p)) return;
  const LessonGraphSelected selected;
  fill_region(window, p[0], p[1], window.context.foreground);
}

// (x, y, style): a mark when the point is inside the range: 0 the plus
// sign, 1 one pixel, 2 a diagonal cross, 3 a hollow 5 x 5 square; any
// other style as 0.
void op_graph_point(Window& window) {
  double p[2];
  const bool finite = read_finite_reals(2, p);
  const int style = read_integer_operand();
  if (!finite || !inside_range(p[0], p[1])) return;
  const LessonGraphSelected selected;
  if (style != PixelMark && style != CrossMark && style != SquareMark) {
    draw_point_mark(window, p[0], p[1]);
    return;
  }
  const Pixel at = lesson_pixel(p[0], p[1]);
  const FrameDrawing drawing(window);
  GraphicsContext& context = window.context;
  set_line_style(context, 1);
  set_line_width(context, 1);
  if (style == PixelMark) {
    put_pixel(context, at.x, at.y);
  } else if (style == CrossMark) {
    draw_line(context, at.x - MarkReach, at.y - MarkReach, at.x + MarkReach, at.y + MarkReach);
    draw_line(context, at.x - MarkReach, at.y + MarkReach, at.x + MarkReach, at.y - MarkReach);
  } else {
    draw_outline(context, {at.x - MarkReach, at.y + MarkReach, at.x + MarkReach, at.y - MarkReach});
  }
}

// (x): the vertical line at x across the range.
void op_graph_vline(Window& window) {
  double x;
  if (!read_finite_reals(1, &x)) return;
  const LessonGraphSelected selected;
  draw_whole_line(window, x, LessonGraphState.ymin, x, LessonGraphState.ymax);
}

// (b, v, style): a line across the range, horizontal at y = v for b 0,
// else vertical at x = v, in that line style.
void op_graph_guide(Window& window) {
  const int vertical = read_byte_operand();
  double v;
  const bool finite = read_finite_reals(1, &v);
  const int style = read_integer_operand();
  if (!finite) return;
  const GraphState& state = LessonGraphState;
  const bool inside = vertical ? state.xmin <= v && v <= state.xmax : state.ymin <= v && v <= state.ymax;
  if (!inside) return;
  const Pixel low = lesson_pixel(vertical ? v : state.xmin, vertical ? state.ymin : v);
  const Pixel high = lesson_pixel(vertical ? v : state.xmax, vertical ? state.ymax : v);
  const FrameDrawing drawing(window);
  set_line_style(window.context, style);
  draw_line(window.context, low.x, low.y, high.x, high.y);
}

// (x1, y1, x2, y2): the outline of the world rectangle with those corners.
void op_graph_box(Window& window) {
  double p[4];
  if (!read_finite_reals(4, p)) return;
  const LessonGraphSelected selected;
  draw_segment(window, p[0], p[1], p[2], p[1]);
  draw_segment(window, p[2], p[1], p[2], p[3]);
  draw_segment(window, p[2], p[3], p[0], p[3]);
  draw_segment(window, p[0], p[3], p[0], p[1]);
}

// (x, y, rx, ry): the radii in world units on their axes.
void op_graph_ellipse(Window& window) {
  double p[4];
  if (!read_finite_reals(4, p)) return;
  draw_world_ellipse(window, p[0], p[1], p[2] * pixels_per_x(), p[3] * pixels_per_y());
}

// (x, y, radius): the radius in x units on both axes.
void op_graph_circle(Window& window) {
  double p[3];
  if (!read_finite_reals(3, p)) return;
  const double radius = p[2] * pixels_per_x();
  draw_world_ellipse(window, p[0], p[1], radius, radius);
}

// (b, x, y, form): the form with its left edge (b 0), its middle (1) or its
// right edge (2) at the point, its reference row there; the cursor is put
// back.
void op_graph_label(Window& window) {
  const int alignment = read_byte_operand();
  double p[2];
  const bool finite = read_finite_reals(2, p);
  read_form_operand();
  if (finite) {
    GraphicsContext& context = window.context;
    const int width = expr_width(element(0));
    const Pixel at = lesson_pixel(p[0], p[1]);
    const int left = alignment == 1 ? at.x - width / 2 : alignment == 2 ? at.x - width + 1 : at.x;
    const FrameDrawing drawing(window);
    move_cursor(context, left, at.y);
    draw_expr(context, element(0));
  }
  LPOP();
}

void op_graph_axes(Window& window) { draw_lesson_axes(window, read_byte_operand(), true, true); }
void op_graph_x_axis(Window& window) { draw_lesson_axes(window, read_byte_operand(), true, false); }
void op_graph_y_axis(Window& window) { draw_lesson_axes(window, read_byte_operand(), false, true); }
