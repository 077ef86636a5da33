// LIMS, SCALE, ZOOM, AXES and COLOR: the limits they store and refuse, the
// redraw under new limits with every graphed equation replayed once in its
// own colour, the axis variables and labels, and the drawing colour.
#include <string>
#include <vector>

#include "graph/graph_commands.h"
#include "graph/graph_commands_fixture.h"

namespace {

// Runs typed command lines through run_line and judges them by what they leave behind: the
// messages in Errors, the fields of CalculatorGraphState, the history of graphed equations and the
// pixels in CgaMemory. Limits holds the four edges, so that case tables can state them and
// limits() can copy the current ones for comparison. Accepted lines are compared with expected
// values, refused ones with an observation taken just before. State carries over from line to line
// within a test, so the order of the lines matters.
struct Limits {
  double xmin, xmax, ymin, ymax;
};

Limits limits() {
  const GraphState& s = CalculatorGraphState;
  return {s.xmin, s.xmax, s.ymin, s.ymax};
}

class LimitCommandsTest : public GraphCommandsTest {
 protected:
  // Compares with room for a few units of rounding, since the limits can come from evaluated
  // expressions and products.
  static void expect_limits(const Limits& expected, const std::string& line) {
    const Limits got = limits();
    EXPECT_DOUBLE_EQ(got.xmin, expected.xmin) << line;
    EXPECT_DOUBLE_EQ(got.xmax, expected.xmax) << line;
    EXPECT_DOUBLE_EQ(got.ymin, expected.ymin) << line;
    EXPECT_DOUBLE_EQ(got.ymax, expected.ymax) << line;
    EXPECT_DOUBLE_EQ(CalculatorGraphState.xrange, expected.xmax - expected.xmin) << line;
    EXPECT_DOUBLE_EQ(CalculatorGraphState.yrange, expected.ymax - expected.ymin) << line;
  }

  // Runs `line`, which must be refused with `message` alone and leave the
  // limits, the graphed items, the picture and the colour as they were.
  static void expect_refused(const char* line, int message) {
    Errors().clear();
    const Observed before = observe();
    run_line(line);
    // Comparing the whole list rejects a missing message and a second one alike.
    EXPECT_EQ(Errors(), std::vector<int>{message}) << line;
    EXPECT_TRUE(observe() == before) << line;
  }
};

TEST_F(LimitCommandsTest, AcceptedLimits) {
  struct Case {
    const char* line;
    Limits after;
  };
  // The rows build on each other and cannot be reordered: ZOOM multiplies the limits left by the
  // row before, so ZOOM 10000 turns -100..100 into -1000000..1000000 and -1..1 into -10000..10000.
  // LIMS takes each pair in either order and stores the smaller end first.
  const Case cases[] = {
      {"LIMS -1 2 -3 4", {-1, 2, -3, 4}},
      {"LIMS 5 -5 10 -10", {-5, 5, -10, 10}},
      {"LIMS -1000000 1000000 -1000000 1000000", {-1e6, 1e6, -1e6, 1e6}},
      {"LIMS 1/2 3/4 0 #", {0.5, 0.75, 0, 3.141592653589793}},
      {"SCALE 10000000", {-1e7, 1e7, -1e7, 1e7}},
      {"SCALE 0.5", {-0.5, 0.5, -0.5, 0.5}},
      {"ZOOM 2", {-1, 1, -1, 1}},  // after SCALE 0.5
      {"LIMS 100 -100 1 -1", {-100, 100, -1, 1}},
      {"ZOOM 10000", {-1e6, 1e6, -1e4, 1e4}},
  };
  for (const Case& c : cases) {
    Errors().clear();
    run_line(c.line);
    EXPECT_TRUE(Errors().empty()) << c.line;
    expect_limits(c.after, c.line);
  }
}

TEST_F(LimitCommandsTest, RefusedParametersChangeNothing) {
  struct Case {
    const char* line;
    int message;
  };
  // Message 151 is for an empty range and 203 for a value out of bounds. LIMS refuses ends beyond
  // 1000000 on either side, while SCALE goes up to 10000000. From -10..10, ZOOM 200000 would reach
  // 2000000 and ZOOM 1E-12 would leave a range of only 2e-11.
  const Case cases[] = {
      {"LIMS 1 1 0 2", 151},       {"LIMS 0 1 2 2", 151},       {"LIMS -2000000 0 0 1", 203},
      {"LIMS 0 1000001 0 1", 203}, {"LIMS 0 1 -1000001 0", 203}, {"LIMS 0 1 0 2000000", 203},
      {"SCALE 0", 203},            {"SCALE -1", 203},           {"SCALE 10000001", 203},
      {"ZOOM 0", 203},             {"ZOOM -1", 203},            {"ZOOM 1E-12", 203},
      {"ZOOM 200000", 203},
      // Parameters that have no value.
      {"LIMS 1/0 1 0 1", 169},     {"SCALE 0^0", 216},          {"ZOOM q", 216},
      {"SCALE 1E-400", 216},       {"LIMS 0 1 0 i", 216},       {"ZOOM sin(x)", 216},
  };
  // Known limits and a drawn curve give a refused line something to disturb.
  run_line("LIMS -10 10 -10 10");
  graph("y=x^2");
  for (const Case& c : cases) expect_refused(c.line, c.message);
}

TEST_F(LimitCommandsTest, ZoomOnUnsetLimitsWorksOnTheDefaults) {
  ASSERT_TRUE(graph_limits_unset(CalculatorGraphState));
  // Unset limits have zero ranges, which no factor could widen, so ZOOM starts from -10..10 and
  // halves that.
  run_line("ZOOM 0.5");
  expect_limits({-5, 5, -5, 5}, "ZOOM 0.5");
  // The narrowest ranges allowed, then one step further.
  run_line("SCALE 10");
  // A range of 20 times 1e-10 is 2e-9, which is still accepted; a further tenth, 2e-10, is not.
  run_line("ZOOM 0.0000000001");
  EXPECT_TRUE(Errors().empty());
  EXPECT_NEAR(CalculatorGraphState.xrange, 2e-9, 1e-22);
  run_line("ZOOM 0.1");
  EXPECT_EQ(Errors(), std::vector<int>{203});
}

TEST_F(LimitCommandsTest, StoredVariablesCountAsTheirValues) {
  make_current("4");
  run_line("STO s");
  run_line("SCALE s");
  expect_limits({-4, 4, -4, 4}, "SCALE s");
  // The minus sign must belong to the first parameter, and 2s must be read as a product, 2 * 4 =
  // 8.
  run_line("LIMS -s s 0 2s");
  expect_limits({-4, 4, 0, 8}, "LIMS -s s 0 2s");
}

// (2, 4) of the parabola lands at (259, 161) under the defaults, at
// (274, 161) under x -5..5, and at (303, 186) under -2.5..2.5, -5..5.
TEST_F(LimitCommandsTest, NewLimitsRedrawTheGraphedEquations) {
  graph("y=x^2");
  // The column is 170 + (2 + 10) * 148 / 20 + 0.5 = 259.3, cut to 259; the row is 74 + (4 + 10) *
  // 124 / 20 + 0.5 = 161.3, cut to 161.
  ASSERT_TRUE(drawn(259, 161));
  run_line("LIMS 5 -5 10 -10");
  EXPECT_TRUE(drawn(274, 161));
  // The old point must vanish, so the redraw has to clear the area before it replays the curve.
  EXPECT_FALSE(drawn(259, 161));
  run_line("ZOOM 0.5");
  EXPECT_TRUE(drawn(303, 186));
  EXPECT_FALSE(drawn(274, 161));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LimitCommandsTest, EachItemIsReplayedOnceInItsOwnColour) {
  run_line("LIMS -10 10 -1 13");
  // Twelve items are one more than the history keeps, and the fifth alone gets colour 2.
  for (int k = 1; k <= 12; ++k) {
    set_graph_drawing_colour(k == 5 ? 2 : 3);
    graph("y=" + std::to_string(k));
  }
  // Colour 1 belongs to none of the items, so a replay in the current colour would be noticed. The
  // screen is blanked so that the lines found below come from the replay.
  set_graph_drawing_colour(1);
  CgaMemory.fill(0);
  run_line("ZOOM 1");
  // y = k lands on row 74 + (k + 1) * 124 / 14, rounded up from k's side.
  auto row_of = [](int k) { return static_cast<int>((k + 1) * 124.0 / 14 + 0.5) + 74; };
  EXPECT_EQ(count_in(FrameLeft, row_of(1), FrameRight, row_of(1)), 0) << "the oldest item was dropped";
  // For k = 2 the row is 3 * 124 / 14 + 0.5 = 27.07, cut to 27, plus 74, which is 101.
  for (int k = 2; k <= 12; ++k) {
    const int colour = k == 5 ? 2 : 3;
    // The whole width must be in the item's colour, without a gap where the vertical axis crosses.
    EXPECT_EQ(count_in(FrameLeft, row_of(k), FrameRight, row_of(k), colour), FrameRight - FrameLeft + 1) << k;
  }
  // The replay switches colours per item and must put the user's own choice back.
  EXPECT_EQ(graph_drawing_colour(), 1);
}

TEST_F(LimitCommandsTest, ACoveredFIsDrawnOnceUnderTheNewLimits) {
  graph("y=x^2");
  raise_window(ExpressionWindow);
  run_line("LIMS 5 -5 10 -10");
  EXPECT_TRUE(drawn(274, 161));
  // The last entry of the list is the window in front, so the command has also raised F.
  EXPECT_TRUE(window_list_entry(window_list_count() - 1) == &GraphingWindow);
}

// A pending Ctrl-Break that the poll leaves pending is polled twice a
// sample (the sampler's own check and the numeric walk's) and twice more
// for the check of the members: a count of the samples taken.
TEST_F(LimitCommandsTest, EveryCommandPlotsEachItemOnce) {
  // Static, so that the lambda can count in it without a capture.
  static int polls = 0;
  callouts.poll_break = [] { ++polls; };
  auto polls_of_zoom = [] {
    polls = 0;
    BreakFlag = true;
    run_line("ZOOM 1");
    // Taken back at once, so that the next command does not meet a pending break.
    BreakFlag = false;
    return polls;
  };
  run_line("SCALE 10");
  const int without_items = polls_of_zoom();  // the parameter's evaluation
  graph("y=1");
  // 102 samples polled twice make 204, plus 2 for the members: 206 above the count without items.
  // A second replay would add as many again.
  EXPECT_EQ(polls_of_zoom(), without_items + 2 + 2 * 102) << "in front";
  raise_window(ExpressionWindow);
  // Raising a covered F must not draw the items in addition to the command's own redraw.
  EXPECT_EQ(polls_of_zoom(), without_items + 2 + 2 * 102) << "covered";
}

TEST_F(LimitCommandsTest, ScaleSwitchesAxesAndLabelsOn) {
  run_line("ZAP F");
  run_line("SWAP F");
  ASSERT_FALSE(CalculatorGraphState.axes_on);
  run_line("SCALE 5");
  EXPECT_TRUE(CalculatorGraphState.axes_on && CalculatorGraphState.hlabel_on && CalculatorGraphState.vlabel_on);
  // The frame is 126 high and 150 wide, so a larger count needs more than two bare axes, such as
  // labels.
  EXPECT_GT(count_in_frame(AxisColour), 126 + 150);
}

TEST_F(LimitCommandsTest, RedrawAfterLimitsClearsAlsoWithTheAxesOff) {
  run_line("LIMS -10 10 -10 10");
  graph("y=x^2");
  // Clearing must not depend on the axes being drawn.
  CalculatorGraphState.axes_on = false;
  run_line("LIMS 5 -5 10 -10");
  EXPECT_FALSE(drawn(259, 161)) << "the old curve is gone";
  EXPECT_TRUE(drawn(274, 161));
}

TEST_F(LimitCommandsTest, AxesChoosesTheVariablesAndForgetsTheGraphs) {
  graph("y=x^2");
  // Text after the second variable is ignored.
  run_line("AXES t,y and the rest");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(horizontal_axis_variable(), id::ch('t'));
  EXPECT_EQ(vertical_axis_variable(), id::ch('y'));
  EXPECT_EQ(value_cell(id::GRAF_HISTORY), NIL);
  EXPECT_EQ(find_text(CgaMemory.data(), "t", AxisColour).size(), 1u);
  EXPECT_TRUE(find_text(CgaMemory.data(), "x", AxisColour).empty()) << "the old label is erased";
  CgaMemory.fill(0);
  run_line("ZOOM 1");
  EXPECT_EQ(count_in_frame(), 0) << "nothing is replayed";
  // The limits are still the defaults, so t = 2 lands on the pixel that x = 2 had.
  graph("y=t^2");
  EXPECT_TRUE(drawn(259, 161));
}

TEST_F(LimitCommandsTest, AxesRefusals) {
  struct Case {
    const char* line;
    int message;
  };
  // Message 202 is for the same variable twice, 158 for a missing one and 191 for something that
  // is not a single variable; e and i have messages of their own.
  const Case cases[] = {
      {"AXES t,t", 202}, {"AXES t", 158}, {"AXES", 158},   {"AXES 1,y", 191},
      {"AXES e,y", 200}, {"AXES x,i", 201}, {"AXES xy,z", 191},
  };
  graph("y=x^2");
  for (const Case& c : cases) {
    expect_refused(c.line, c.message);
    EXPECT_EQ(horizontal_axis_variable(), id::ch('x')) << c.line;
  }
  // Anything but a text does nothing at all.
  const Observed before = observe();
  // Calls the command directly with its argument on the LISP stack; popping the NIL it answers
  // leaves the stack balanced.
  LPUSH(small_int(3));
  AXES();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_TRUE(observe() == before);
}

TEST_F(LimitCommandsTest, ColourIsChosenFromZeroToThree) {
  struct Case {
    const char* line;
    int message;  // 0 when accepted
    int colour;   // the drawing colour afterwards
  };
  // The parameter is evaluated first, so 1+2 counts as 3; the result must then be a whole number
  // from 0 to 3. Here c has no value yet and is refused.
  const Case cases[] = {
      {"COLOR 2", 0, 2},   {"COLOR 0", 0, 0},  {"COLOR 1+2", 0, 3}, {"COLOR 4", 128, 3},
      {"COLOR -1", 128, 3}, {"COLOR 2.5", 128, 3}, {"COLOR c", 128, 3}, {"COLOR 99999", 128, 3},
  };
  for (const Case& c : cases) {
    // Starting each row from 3 lets a refused line show that it left the colour alone.
    set_graph_drawing_colour(3);
    Errors().clear();
    run_line(c.line);
    EXPECT_EQ(Errors(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.line;
    EXPECT_EQ(graph_drawing_colour(), c.colour) << c.line;
  }
  // Once c holds 1, the line refused in the table is accepted, so this has to follow the loop.
  make_current("1");
  run_line("STO c");
  run_line("COLOR c");
  EXPECT_EQ(graph_drawing_colour(), 1);
}

TEST_F(LimitCommandsTest, StatusShowsTheColourByName) {
  run_line("COLOR 2");
  run_line("STATUS");
  EXPECT_FALSE(find_text(CgaMemory.data(), "2 magenta", 3).empty());
}

}  // namespace
