// The state of a graph area: its world-coordinate limits, its frame on the
// screen, its axis flags and the least gap between tick marks. Two areas
// exist, the lesson's and the calculator's (the F window); CurrentGraphState
// names the one the mapping and drawing routines work on. Also here: the
// F window's drawing colour, the flag that marks the F window as re-created,
// and the identifiers that hold the axis variables and their labels.
#pragma once

#include <cstdint>

#include "lisp/value.h"

// One graph area. Fields in this order.
struct GraphState {
  double xmin;    // left limit in world coordinates
  double ymax;    // top limit
  double xmax;    // right limit
  double ymin;    // bottom limit
  double xrange;  // xmax - xmin, kept by everything that sets limits
  double yrange;  // ymax - ymin
  // The frame in screen pixels (y grows upward, so top > bottom) and its
  // size; drawing happens one pixel inside it.
  std::int16_t left, top, right, bottom;
  std::int16_t width, height;
  std::int16_t tick_gap;  // least distance in pixels between two tick marks
  bool axes_on;           // the axes are drawn with ticks and tick labels
  bool hlabel_on;         // the horizontal axis label is drawn
  bool vlabel_on;         // the vertical axis label is drawn
};

// The limits of a fresh graph area: -10 to 10 on both axes.
inline constexpr double DefaultGraphLimit = 10.0;
// The least gap between tick marks of both areas, in pixels: wide enough
// for a three-character tick label ("-10") with room between neighbours.
inline constexpr int DefaultTickGap = 20;

extern GraphState LessonGraphState;
extern GraphState CalculatorGraphState;
// The area in force; the calculator selects its own while it runs.
extern GraphState* CurrentGraphState;

// Set when the F window has been re-created: the next limit-setting or
// drawing command switches the axes and both labels on and clears it.
extern bool FClosed;

// Puts both records, the selection and FClosed back as the program starts
// with them: the lesson's area in force, the calculator's limits unset (so
// that its first drawing command installs the defaults), its frame the
// graph window's clip, axes and labels on; the lesson's as a lesson member
// starts, framed by the lesson viewport's start rectangle.
void reset_graph_states();

// Selects the calculator's or the lesson's record.
void select_calculator_graph_state();
void select_lesson_graph_state();

// Stores the four limits and the two ranges derived from them.
void set_graph_limits(GraphState& state, double xmin, double xmax, double ymin, double ymax);
// The default limits, -10 to 10 on both axes (ranges 20).
void set_default_graph_limits(GraphState& state);
// Whether the area has no usable limits yet (either range is 0).
bool graph_limits_unset(const GraphState& state);
// Stores the frame (left, top, right, bottom) and its width and height in
// pixels, each edge included.
void set_graph_frame(GraphState& state, int left, int top, int right, int bottom);
// Takes the graph window's clip rectangle, as the screen layer last
// recorded it, as the calculator's frame.
void take_graph_window_frame();
// The state a lesson member starts with: default limits, axes and both
// labels on. The frame is left to the lesson's viewport.
void reset_lesson_graph_state();
// The whole lesson area as a member starts with it: the state above, the
// lesson viewport's start rectangle as its frame, the default tick gap.
GraphState lesson_graph_start_state();

// If FClosed is set: switches axes_on, hlabel_on and vlabel_on of the
// calculator's area (the F window's) on and clears it. Answers whether it
// was set.
bool switch_axes_on_after_fclosed();

// The F window's drawing colour (0 background, 1 cyan, 2 magenta, 3 white).
int graph_drawing_colour();
void set_graph_drawing_colour(int colour);

// The identifiers used as horizontal and vertical variable.
LispValue horizontal_axis_variable();
LispValue vertical_axis_variable();
// Axis variables x and y with the label texts "x" and "y".
void reset_axis_variables();
