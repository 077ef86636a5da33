// The two graph areas: start values, limits, frames, selection, FClosed,
// the F window's drawing colour and the axis variables.
#include <cstring>

#include "graph/graph_fixture.h"
#include "lisp/identifiers.h"

namespace {

using GraphStateTest = GraphTest;

// Exercises the two global graph areas, LessonGraphState and CalculatorGraphState, and
// CurrentGraphState, the pointer to the one in force. A test calls a setter, a selection or a
// reset and then compares the stored fields, including the sizes and ranges derived from the
// edges. The areas, FClosed, the window colour and the axis variables are shared globals, so the
// tests rely on the fixture for a fresh start. Several first spoil a field, so that a reset which
// skips it is noticed.
void expect_frame(const GraphState& state, int left, int top, int right, int bottom, int width, int height) {
  EXPECT_EQ(state.left, left);
  EXPECT_EQ(state.top, top);
  EXPECT_EQ(state.right, right);
  EXPECT_EQ(state.bottom, bottom);
  EXPECT_EQ(state.width, width);
  EXPECT_EQ(state.height, height);
}

// The ranges are stored beside the limits, so a setter that moves xmax but leaves xrange stale
// fails here.
void expect_limits(const GraphState& state, double xmin, double xmax, double ymin, double ymax) {
  EXPECT_EQ(state.xmin, xmin);
  EXPECT_EQ(state.xmax, xmax);
  EXPECT_EQ(state.ymin, ymin);
  EXPECT_EQ(state.ymax, ymax);
  EXPECT_EQ(state.xrange, xmax - xmin);
  EXPECT_EQ(state.yrange, ymax - ymin);
}

TEST_F(GraphStateTest, StartValues) {
  EXPECT_EQ(CurrentGraphState, &LessonGraphState);
  EXPECT_FALSE(FClosed);

  // The calculator's area waits for its first drawing command to get limits.
  EXPECT_TRUE(graph_limits_unset(CalculatorGraphState));
  // All four limits at 0 make both ranges 0, which is what marks an area as unset.
  expect_limits(CalculatorGraphState, 0, 0, 0, 0);
  // Both edges belong to the frame: 318 - 169 + 1 = 150 columns and 198 - 73 + 1 = 126 rows. Rows
  // grow upwards, so top is the larger number.
  expect_frame(CalculatorGraphState, 169, 198, 318, 73, 150, 126);
  EXPECT_EQ(CalculatorGraphState.tick_gap, DefaultTickGap);
  EXPECT_TRUE(CalculatorGraphState.axes_on);
  EXPECT_TRUE(CalculatorGraphState.hlabel_on);
  EXPECT_TRUE(CalculatorGraphState.vlabel_on);

  expect_limits(LessonGraphState, -10, 10, -10, 10);
  expect_frame(LessonGraphState, 10, 199, 309, 190, 300, 10);
  EXPECT_TRUE(LessonGraphState.axes_on && LessonGraphState.hlabel_on && LessonGraphState.vlabel_on);
}

TEST_F(GraphStateTest, LimitsKeepTheirRanges) {
  GraphState state{};
  // The two axes get different ranges, 10 and 200, so that mixing them up shows.
  set_graph_limits(state, -2.5, 7.5, 100, 300);
  expect_limits(state, -2.5, 7.5, 100, 300);
  EXPECT_FALSE(graph_limits_unset(state));

  set_default_graph_limits(state);
  expect_limits(state, -10, 10, -10, 10);
  EXPECT_EQ(state.xrange, 20);
  EXPECT_EQ(state.yrange, 20);
}

TEST_F(GraphStateTest, LimitsAreUnsetWhenEitherRangeIsZero) {
  struct Case {
    double xmin, xmax, ymin, ymax;
    bool unset;
  };
  // One zero range is enough, whichever axis has it. The last row has a y range of only 1e-9 and
  // still counts as set, so the comparison with zero must have no tolerance that wide.
  const Case cases[] = {
      {0, 0, 0, 0, true}, {1, 1, -1, 1, true}, {-1, 1, 3, 3, true}, {-1, 1, -1, 1, false}, {5, 6, 1e-9, 2e-9, false},
  };
  for (const Case& c : cases) {
    GraphState state{};
    set_graph_limits(state, c.xmin, c.xmax, c.ymin, c.ymax);
    EXPECT_EQ(graph_limits_unset(state), c.unset) << c.xmin << ".." << c.xmax << ", " << c.ymin << ".." << c.ymax;
  }
}

TEST_F(GraphStateTest, FrameCountsBothEdges) {
  GraphState state{};
  set_graph_frame(state, 10, 199, 309, 190);
  expect_frame(state, 10, 199, 309, 190, 300, 10);
}

TEST_F(GraphStateTest, CalculatorFrameFollowsTheGraphWindow) {
  set_window_rectangle(GraphWindow, 100, 150, 219, 60);
  // The graph's frame lies one pixel inside the window on every side: columns 100..219 become
  // 101..218, which is 118 wide, and rows 60..150 become 61..149, which is 89 high.
  take_graph_window_frame();
  expect_frame(CalculatorGraphState, 101, 149, 218, 61, 118, 89);
}

TEST_F(GraphStateTest, SelectionSwitchesTheAreaInForce) {
  select_calculator_graph_state();
  EXPECT_EQ(CurrentGraphState, &CalculatorGraphState);
  select_lesson_graph_state();
  EXPECT_EQ(CurrentGraphState, &LessonGraphState);
}

TEST_F(GraphStateTest, LessonMemberStartKeepsTheViewport) {
  set_graph_limits(LessonGraphState, 0, 1, 0, 1);
  set_graph_frame(LessonGraphState, 20, 150, 120, 50);
  // Limits, frame and switches are now all off their start values; of these only the frame may
  // survive the reset.
  LessonGraphState.axes_on = LessonGraphState.hlabel_on = LessonGraphState.vlabel_on = false;
  reset_lesson_graph_state();
  expect_limits(LessonGraphState, -10, 10, -10, 10);
  expect_frame(LessonGraphState, 20, 150, 120, 50, 101, 101);
  EXPECT_TRUE(LessonGraphState.axes_on && LessonGraphState.hlabel_on && LessonGraphState.vlabel_on);
}

TEST_F(GraphStateTest, FClosedSwitchesTheCalculatorsAxesOnOnce) {
  CalculatorGraphState.axes_on = CalculatorGraphState.hlabel_on = CalculatorGraphState.vlabel_on = false;
  // The lesson area's axes go off too, to show later that FClosed concerns the calculator's area
  // alone.
  LessonGraphState.axes_on = false;

  EXPECT_FALSE(switch_axes_on_after_fclosed());
  EXPECT_FALSE(CalculatorGraphState.axes_on);

  FClosed = true;
  // The call answers whether it acted and uses up the flag, so one closing switches the axes on
  // one time.
  EXPECT_TRUE(switch_axes_on_after_fclosed());
  EXPECT_FALSE(FClosed);
  EXPECT_TRUE(CalculatorGraphState.axes_on && CalculatorGraphState.hlabel_on && CalculatorGraphState.vlabel_on);
  EXPECT_FALSE(LessonGraphState.axes_on);

  // With the flag used up, axes turned off afterwards must stay off.
  CalculatorGraphState.axes_on = false;
  EXPECT_FALSE(switch_axes_on_after_fclosed());
  EXPECT_FALSE(CalculatorGraphState.axes_on);
}

TEST_F(GraphStateTest, DrawingColourIsTheGraphWindowsForeground) {
  EXPECT_EQ(graph_drawing_colour(), 3);
  for (int colour : {0, 1, 2, 3}) {
    set_graph_drawing_colour(colour);
    EXPECT_EQ(graph_drawing_colour(), colour);
    // The colour must reach the window's own context, not merely a copy that the getter reads.
    EXPECT_EQ(GraphWindow.context.foreground, colour);
  }
  // Only the two colour bits count, as with every colour setter.
  set_graph_drawing_colour(6);
  // 6 is binary 110; its low two bits, 10, give colour 2.
  EXPECT_EQ(graph_drawing_colour(), 2);
}

TEST_F(GraphStateTest, AxisVariablesStartAsXAndY) {
  value_cell(id::HORIZONTAL_AXIS) = id::ch('t');
  value_cell(id::VERTICAL_AXIS) = id::ch('s');
  // One label is no text at all and the other is a wrong text, so the reset has to replace both
  // kinds.
  value_cell(id::HORIZONTAL_LABEL) = NIL;
  value_cell(id::VERTICAL_LABEL) = make_text("speed");

  reset_axis_variables();
  EXPECT_EQ(horizontal_axis_variable(), id::ch('x'));
  EXPECT_EQ(vertical_axis_variable(), id::ch('y'));
  // These stop the test before text_chars is applied to something that is not a text.
  ASSERT_TRUE(is_text(value_cell(id::HORIZONTAL_LABEL)));
  ASSERT_TRUE(is_text(value_cell(id::VERTICAL_LABEL)));
  EXPECT_STREQ(text_chars(value_cell(id::HORIZONTAL_LABEL)), "x");
  EXPECT_STREQ(text_chars(value_cell(id::VERTICAL_LABEL)), "y");
}

TEST_F(GraphStateTest, ResetPutsBothAreasBack) {
  // Puts the calculator's area in force with limits set, so the reset has both a selection and
  // limits to undo.
  use_calculator_defaults();
  set_graph_frame(LessonGraphState, 0, 100, 100, 0);
  FClosed = true;
  reset_graph_states();
  EXPECT_EQ(CurrentGraphState, &LessonGraphState);
  EXPECT_TRUE(graph_limits_unset(CalculatorGraphState));
  // Unlike reset_lesson_graph_state, the full reset also puts the lesson frame back.
  expect_frame(LessonGraphState, 10, 199, 309, 190, 300, 10);
  EXPECT_FALSE(FClosed);
}

}  // namespace
