// LIMS, SCALE and ZOOM, which set the limits and draw the F window again
// under them, and AXES and COLOR.
#include <algorithm>
#include <utility>

#include "calc/algebra_support.h"
#include "calc/calc_screen.h"
#include "graph/axes.h"
#include "graph/graph_command_support.h"
#include "graph/graph_commands.h"
#include "graph/graph_state.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

using namespace graph_command;
using algebra::return_error;

namespace {

// LIMS and ZOOM keep the limits within this distance of the origin; SCALE
// allows more.
constexpr double LimitBound = 1000000.0;
constexpr double LargestScale = 10000000.0;
// The narrowest range ZOOM leaves.
constexpr double LeastZoomedRange = 1e-9;

// Stores the limits and draws the F window again: cleared, the axes (or
// the labels asked for), then every graphed equation under the new limits.
// When bringing F forward already repainted it, it is not drawn twice.
void set_limits_and_redraw(double xmin, double xmax, double ymin, double ymax) {
  set_graph_limits(*CurrentGraphState, xmin, xmax, ymin, ymax);
  if (!bring_graph_window_forward()) redraw_graphing_window();
}

// The F window's label flags that are on, for draw_axis_labels.
int labels_on() {
  const GraphState& state = *CurrentGraphState;
  return (state.hlabel_on ? HorizontalLabel : 0) | (state.vlabel_on ? VerticalLabel : 0);
}

// The print name of a one-letter identifier as a text.
LispValue name_text(LispValue letter) { return make_text(identifier_name(letter)); }

}  // namespace

// (x a b c d) -> NIL
void LIMS() {
  const int base = native_enter(5);
  double limits[4];
  if (!numeric_parameters(base + 1, 4, limits)) {
    native_return(base, NIL);
    return;
  }
  double a = limits[0], b = limits[1], c = limits[2], d = limits[3];
  if (a == b || c == d) {
    return_error(base, MsgSameLimits);
    return;
  }
  if (b < a) std::swap(a, b);
  if (d < c) std::swap(c, d);
  if (a < -LimitBound || b > LimitBound || c < -LimitBound || d > LimitBound) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  set_limits_and_redraw(a, b, c, d);
  native_return(base, NIL);
}

// (x s) -> NIL
void SCALE() {
  const int base = native_enter(2);
  double s = 0.0;
  if (!numeric_parameter(base + 1, s)) {
    native_return(base, NIL);
    return;
  }
  if (!(s > 0.0 && s <= LargestScale)) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  GraphState& state = *CurrentGraphState;
  state.axes_on = state.hlabel_on = state.vlabel_on = true;
  set_limits_and_redraw(-s, s, -s, s);
  native_return(base, NIL);
}

// (x f) -> NIL. Multiplying unset limits (all 0) would refuse every
// factor, so they count as the defaults the first drawing would install.
void ZOOM() {
  const int base = native_enter(2);
  double f = 0.0;
  if (!numeric_parameter(base + 1, f)) {
    native_return(base, NIL);
    return;
  }
  GraphState old = *CurrentGraphState;
  if (graph_limits_unset(old)) set_default_graph_limits(old);
  const double xmin = old.xmin * f, xmax = old.xmax * f;
  const double ymin = old.ymin * f, ymax = old.ymax * f;
  const bool fits = f > 0.0 && xmin >= -LimitBound && ymin >= -LimitBound && xmax <= LimitBound &&
                    ymax <= LimitBound && xmax - xmin >= LeastZoomedRange && ymax - ymin >= LeastZoomedRange;
  if (!fits) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  set_limits_and_redraw(xmin, xmax, ymin, ymax);
  native_return(base, NIL);
}

// (text) -> NIL. Two letters are read and the rest of the text is left
// alone. The old labels are taken off with their old texts before the new
// ones are stored and drawn.
void AXES() {
  const int base = native_enter(1);
  if (!is_text(slot_value(base))) {
    native_return(base, NIL);
    return;
  }
  int position = 0;
  const LispValue first = read_variable_letter(slot_value(base), position);
  const LispValue second = read_variable_letter(slot_value(base), position);
  if (first == second) {
    return_error(base, MsgSameAxes);
    return;
  }
  ensure_graph_limits(GraphingWindow);
  bring_graph_window_forward();
  if (const int drawn = labels_on(); drawn != 0) draw_axis_labels(GraphingWindow, drawn);
  value_cell(id::HORIZONTAL_AXIS) = first;
  value_cell(id::VERTICAL_AXIS) = second;
  value_cell(id::HORIZONTAL_LABEL) = name_text(first);
  value_cell(id::VERTICAL_LABEL) = name_text(second);
  GraphState& state = *CurrentGraphState;
  state.hlabel_on = state.vlabel_on = true;
  draw_axis_labels(GraphingWindow, BothLabels);
  value_cell(id::GRAF_HISTORY) = NIL;
  native_return(base, NIL);
}

// (x c) -> c, the parameter with stored variables put in and simplified.
void COLOR() {
  const int base = native_enter(2);
  simplify_parameter(base + 1);
  const LispValue c = slot_value(base + 1);
  if (!is_small_int(c) || small_int_value(c) < 0 || small_int_value(c) > 3) {
    return_error(base, MsgBadColour);
    return;
  }
  set_graph_drawing_colour(small_int_value(c));
  native_return(base, c);
}
