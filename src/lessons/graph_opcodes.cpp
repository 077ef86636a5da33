// The opcodes of the lesson's graph area: its viewport (the frame of the
// lesson's GraphState) and range (its limits), the window clipped to the
// viewport, and numbers and forms placed at world points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "lessons/interpreter_state.h"
#include "lessons/lesson_drawing.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/value_stack.h"
#include "math/display.h"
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
