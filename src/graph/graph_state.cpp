// The two graph areas, their limits and frames, FClosed, the F window's
// drawing colour and the axis variables.
#include "graph/graph_state.h"

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "screen/windows.h"

namespace {

// Where the lesson's graphs go before lesson code says otherwise: the
// lesson viewport's start rectangle.
constexpr int LessonFrameLeft = 10;
constexpr int LessonFrameTop = 199;
constexpr int LessonFrameRight = 309;
constexpr int LessonFrameBottom = 190;

}  // namespace

// The lesson's area as a lesson member starts with it.
GraphState lesson_graph_start_state() {
  GraphState state{};
  set_default_graph_limits(state);
  set_graph_frame(state, LessonFrameLeft, LessonFrameTop, LessonFrameRight, LessonFrameBottom);
  state.tick_gap = DefaultTickGap;
  state.axes_on = state.hlabel_on = state.vlabel_on = true;
  return state;
}

namespace {

// The calculator's area at program start: no limits yet, framed by the
// graph window's clip.
GraphState start_calculator_state() {
  GraphState state{};
  set_graph_frame(state, GraphWindowClip.left, GraphWindowClip.top, GraphWindowClip.right, GraphWindowClip.bottom);
  state.tick_gap = DefaultTickGap;
  state.axes_on = state.hlabel_on = state.vlabel_on = true;
  return state;
}

}  // namespace

GraphState LessonGraphState = lesson_graph_start_state();
GraphState CalculatorGraphState = start_calculator_state();
GraphState* CurrentGraphState = &LessonGraphState;
bool FClosed = false;

// Both areas, the selection and FClosed as at program start.
void reset_graph_states() {
  LessonGraphState = lesson_graph_start_state();
  CalculatorGraphState = start_calculator_state();
  CurrentGraphState = &LessonGraphState;
  FClosed = false;
}

// The calculator's entry selects its own area for as long as it runs.
void select_calculator_graph_state() { CurrentGraphState = &CalculatorGraphState; }

// Leaving the calculator gives the lessons their area back.
void select_lesson_graph_state() { CurrentGraphState = &LessonGraphState; }

// Limits and ranges change together, so that no routine sees one without
// the other.
void set_graph_limits(GraphState& state, double xmin, double xmax, double ymin, double ymax) {
  state.xmin = xmin;
  state.xmax = xmax;
  state.ymin = ymin;
  state.ymax = ymax;
  state.xrange = xmax - xmin;
  state.yrange = ymax - ymin;
}

// -10 to 10 on both axes.
void set_default_graph_limits(GraphState& state) {
  set_graph_limits(state, -DefaultGraphLimit, DefaultGraphLimit, -DefaultGraphLimit, DefaultGraphLimit);
}

// A zero range means the limits were never set (or were cleared).
bool graph_limits_unset(const GraphState& state) { return state.xrange == 0.0 || state.yrange == 0.0; }

// Width and height count both edges, as the screen layer counts its clip.
void set_graph_frame(GraphState& state, int left, int top, int right, int bottom) {
  state.left = static_cast<std::int16_t>(left);
  state.top = static_cast<std::int16_t>(top);
  state.right = static_cast<std::int16_t>(right);
  state.bottom = static_cast<std::int16_t>(bottom);
  state.width = static_cast<std::int16_t>(right - left + 1);
  state.height = static_cast<std::int16_t>(top - bottom + 1);
}

// The screen layer records the graph window's clip each time the window's
// rectangle is set; the calculator's frame follows it.
void take_graph_window_frame() {
  set_graph_frame(CalculatorGraphState, GraphWindowClip.left, GraphWindowClip.top, GraphWindowClip.right,
                  GraphWindowClip.bottom);
}

// Every lesson member starts with a fresh set of limits and all axis parts
// shown; the frame belongs to the lesson's viewport.
void reset_lesson_graph_state() {
  set_default_graph_limits(LessonGraphState);
  LessonGraphState.axes_on = LessonGraphState.hlabel_on = LessonGraphState.vlabel_on = true;
}

// A re-created F window shows its axes and labels again from the next
// command that draws in it.
bool switch_axes_on_after_fclosed() {
  if (!FClosed) return false;
  CalculatorGraphState.axes_on = CalculatorGraphState.hlabel_on = CalculatorGraphState.vlabel_on = true;
  FClosed = false;
  return true;
}

// The drawing colour is the F window's foreground colour.
int graph_drawing_colour() { return GraphWindow.context.foreground; }

// Only the two colour bits are kept, as by every colour setter.
void set_graph_drawing_colour(int colour) { set_foreground(GraphWindow.context, colour); }

// The horizontal variable, from HORIZONTAL_AXIS.
LispValue horizontal_axis_variable() { return value_cell(id::HORIZONTAL_AXIS); }

// The vertical variable, from VERTICAL_AXIS.
LispValue vertical_axis_variable() { return value_cell(id::VERTICAL_AXIS); }

// The value cells are roots, so each new text is safe the moment it is made.
void reset_axis_variables() {
  value_cell(id::HORIZONTAL_AXIS) = id::ch('x');
  value_cell(id::VERTICAL_AXIS) = id::ch('y');
  value_cell(id::HORIZONTAL_LABEL) = make_text("x");
  value_cell(id::VERTICAL_LABEL) = make_text("y");
}
