// The conic equations CIRCLE, ELLIPSE and HYPER, and direct drawing with
// POINT, LINE, SEGMENT and FILL: the pixels they reach, the clipping to the
// limits, what they refuse, and that a redraw takes them away.
#include <string>
#include <vector>

#include "graph/direct_drawing.h"
#include "graph/graph_commands_fixture.h"

namespace {

using DrawingCommandsTest = GraphCommandsTest;

TEST_F(DrawingCommandsTest, ConicEquations) {
  struct Case {
    const char* line;
    const char* equation;
  };
  // Parameters are simplified before the equation is built. A centre of 0 drops its DIF, a
  // negative one turns it into SUM, and a semi-axis of 1 drops its QUOT. 2-2 counts as 0, a radius
  // of -2 squares to 4, and a letter without a value stays as (PWR r 2).
  const Case cases[] = {
      {"CIRCLE 0 0 2", "(SENTENCE EQC (SUM (PWR x 2) (PWR y 2)) 4)"},
      {"CIRCLE 1 -2 3", "(SENTENCE EQC (SUM (PWR (DIF x 1) 2) (PWR (SUM y 2) 2)) 9)"},
      {"CIRCLE a b r", "(SENTENCE EQC (SUM (PWR (DIF x a) 2) (PWR (DIF y b) 2)) (PWR r 2))"},
      {"CIRCLE 2-2 1/2 -2", "(SENTENCE EQC (SUM (PWR x 2) (PWR (DIF y (QUOT 1 2)) 2)) 4)"},
      {"ELLIPSE 0 0 3 2", "(SENTENCE EQC (SUM (QUOT (PWR x 2) 9) (QUOT (PWR y 2) 4)) 1)"},
      {"ELLIPSE 1 1 1 -1", "(SENTENCE EQC (SUM (PWR (DIF x 1) 2) (PWR (DIF y 1) 2)) 1)"},
      {"HYPER 0 0 3 2", "(SENTENCE EQC (DIF (QUOT (PWR x 2) 9) (QUOT (PWR y 2) 4)) 1)"},
      {"HYP -1 0 1 5", "(SENTENCE EQC (DIF (PWR (SUM x 1) 2) (QUOT (PWR y 2) 25)) 1)"},
  };
  for (const Case& c : cases) {
    Errors().clear();
    // Resets the current expression, so a command that stored nothing could not pass on the
    // equation of the case before.
    make_current("0");
    run_line(c.line);
    EXPECT_TRUE(Errors().empty()) << c.line;
    EXPECT_EQ(current(), c.equation) << c.line;
  }
}

TEST_F(DrawingCommandsTest, ConicsUseTheirParametersStoredValuesAndRefuseAZeroSemiAxis) {
  make_current("3");
  run_line("STO r");
  run_line("CIRCLE 0 0 r");
  EXPECT_EQ(current(), "(SENTENCE EQC (SUM (PWR x 2) (PWR y 2)) 9)");
  // 1-1 becomes zero by simplification, so the test for zero must follow it. The semi-axes end up
  // squared as divisors, where zero has no meaning.
  for (const char* line : {"ELLIPSE 0 0 0 2", "ELLIPSE 0 0 2 0", "HYPER 0 0 1-1 2", "HYPER 1 2 3 0"}) {
    Errors().clear();
    make_current("x");
    run_line(line);
    EXPECT_EQ(Errors(), std::vector<int>{203}) << line;
    EXPECT_EQ(current(), "x") << line;
  }
}

TEST_F(DrawingCommandsTest, PointIsAPlusSignOfFivePixels) {
  set_graph_drawing_colour(2);
  run_line("POINT 1 1");
  for (auto [x, y] : {std::pair{251, 142}, {250, 142}, {252, 142}, {251, 141}, {251, 143}}) {
    EXPECT_TRUE(drawn(x, y, 2)) << x << "," << y;
  }
  // The axes use another colour, so this counts the mark alone: the centre and its four arms.
  EXPECT_EQ(count_in_frame(2), 5);
  // At the frame's corner only the part inside shows.
  run_line("POINT -10 -10");
  EXPECT_TRUE(drawn(169, 73, 2));
  EXPECT_FALSE(drawn(168, 73, 2));
  EXPECT_FALSE(drawn(169, 72, 2));
}

TEST_F(DrawingCommandsTest, LineRunsAcrossTheWholeArea) {
  run_line("SCALE 10");
  const Frame before = frame();
  // The two points give the line its direction, not its ends; through (0, 0) and (1, 1) it reaches
  // both corners of the area.
  run_line("LINE 0 0 1 1");
  EXPECT_TRUE(drawn(169, 73));
  EXPECT_TRUE(drawn(318, 198));
  EXPECT_TRUE(drawn(244, 136));
  EXPECT_EQ(changed_outside_frame(before), 0);
  // Points far outside: the line stays straight, from (-10, -0.5) to
  // (10, 0.5), because it is cut in world coordinates before mapping.
  CgaMemory.fill(0);
  run_line("LINE -100000 -5000 100000 5000");
  EXPECT_TRUE(drawn(169, 132));
  EXPECT_TRUE(drawn(318, 139));
  EXPECT_TRUE(drawn(244, 136));
  // A line that misses the limits draws nothing.
  CgaMemory.fill(0);
  // The vertical line x = 20 lies right of the limit at 10.
  run_line("LINE 20 0 20 1");
  EXPECT_EQ(count_in_frame(), 0);
}

TEST_F(DrawingCommandsTest, SegmentIsCutAtTheLimits) {
  run_line("SEGMENT 0 0 20 5");
  EXPECT_TRUE(drawn(244, 136));  // (0, 0)
  EXPECT_TRUE(drawn(318, 152));  // (10, 2.5), where the limits cut it
  EXPECT_EQ(count_in(170, 198, 243, 73), 0) << "nothing left of its start";
  CgaMemory.fill(0);
  run_line("SEGMENT 1 1 2 2");
  EXPECT_TRUE(drawn(251, 142));
  EXPECT_TRUE(drawn(259, 148));
  // This pixel is further along the same diagonal, where LINE with these points would go on.
  EXPECT_FALSE(drawn(266, 154)) << "nothing beyond its end";
}

TEST_F(DrawingCommandsTest, FillFillsTheRegionAroundAPointStrictlyInside) {
  run_line("LIMS -10 10 -10 10");
  run_line("FILL 1 2 2");
  // The first quadrant, bounded by the axes and the frame, less its tick
  // marks, tick labels and axis labels.
  EXPECT_TRUE(drawn(251, 148, 2));
  EXPECT_TRUE(drawn(317, 197, 2));
  // The quadrant is about 74 by 62 pixels, some 4500, so a bound of 3000 leaves room for ticks and
  // labels.
  EXPECT_GT(count_in_frame(2), 60 * 50);
  EXPECT_EQ(count_in(169, 134, 318, 73, 2), 0) << "below the horizontal axis";
  EXPECT_EQ(graph_drawing_colour(), 3);
  // Each point sits on a limit, which does not count as inside. FILL then does nothing and gives
  // no message, unlike a bad colour.
  for (const char* line : {"FILL 10 0 2", "FILL -10 5 2", "FILL 3 10 2", "FILL 0 -10 1"}) {
    const Frame before = frame();
    Errors().clear();
    run_line(line);
    EXPECT_TRUE(Errors().empty()) << line;
    EXPECT_TRUE(frame() == before) << line;
  }
}

TEST_F(DrawingCommandsTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    std::vector<int> messages;
    const char* text;  // a message given as text, or ""
  };
  const Case cases[] = {
      {"LINE 1 1 1 1", {203}, ""},        {"FILL 1 2 7", {128}, ""},   {"FILL 1 2 -1", {128}, ""},
      {"POINT a 1", {216}, ""},           {"POINT 1/0 1", {169}, ""},  {"SEGMENT 0 0 0^0 1", {216}, ""},
      {"FILL 1 1 1E-400", {216}, ""},     {"POINT 1", {}, "POINT needs 2 parameter(s)."},
      {"LINE 1 2 3", {}, "LINE needs 4 parameter(s)."},
  };
  // The pass without limits comes first because limits stay set once given. It shows that a
  // refused command does not install the defaults or draw axes either.
  for (bool limits_set : {false, true}) {
    if (limits_set) run_line("LIMS -10 10 -10 10");
    for (const Case& c : cases) {
      Errors().clear();
      commands_test::MessageTexts.clear();
      const Observed before = observe();
      run_line(c.line);
      EXPECT_EQ(Errors(), c.messages) << c.line;
      // Texts are compared where the case gives one; the other cases expect a numbered message.
      if (*c.text) {
        EXPECT_EQ(commands_test::MessageTexts, std::vector<std::string>{c.text}) << c.line;
      }
      EXPECT_TRUE(observe() == before) << c.line << (limits_set ? " with limits" : " before any limits");
    }
  }
  // The truncated colour 3.9 is 3.
  run_line("FILL 1 2 3.9");
  EXPECT_TRUE(drawn(251, 148, 3));
}

TEST_F(DrawingCommandsTest, ARedrawTakesDirectDrawingAway) {
  set_graph_drawing_colour(2);
  for (const char* line : {"POINT 5 5", "LINE 0 0 1 1", "SEGMENT 0 0 20 5", "FILL -5 5 2"}) run_line(line);
  EXPECT_GT(count_in_frame(2), 1000);
  // The redraw clears the area and replays the graph list, and direct drawing is not on that list.
  run_line("ZOOM 1");
  EXPECT_EQ(count_in_frame(2), 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DrawingCommandsTest, RoutinesWorkOnAnyWindowAndTheAreaInForce) {
  // The lesson's area in the main window, as lesson code draws.
  select_lesson_graph_state();
  set_graph_frame(LessonGraphState, 20, 150, 119, 51);
  // 98 units across columns 21..119 and rows 52..150 make one unit one pixel, so (10, 10) falls on
  // 31, 62 and the segment at y = 90 on row 142.
  set_graph_limits(LessonGraphState, 0, 98, 0, 98);
  set_foreground(MainWindow.context, 1);
  draw_point_mark(MainWindow, 10, 10);
  EXPECT_TRUE(drawn(31, 62, 1));
  EXPECT_TRUE(draw_whole_line(MainWindow, 0, 0, 1, 1));
  EXPECT_TRUE(drawn(21, 52, 1));
  EXPECT_TRUE(drawn(119, 150, 1));
  // Two equal points give no direction, and the result tells the caller so.
  EXPECT_FALSE(draw_whole_line(MainWindow, 3, 3, 3, 3));
  draw_segment(MainWindow, 0, 90, 200, 90);
  EXPECT_TRUE(drawn(119, 142, 1));
  EXPECT_FALSE(drawn(120, 142, 1));
  fill_region(MainWindow, 90, 10, 2);
  EXPECT_TRUE(drawn(118, 52, 2));
  // The fill takes its colour as an argument and leaves the window's foreground alone.
  EXPECT_EQ(MainWindow.context.foreground, 1);
  // The selected state is shared by the drawing routines, so the calculator's is put back.
  select_calculator_graph_state();
}

}  // namespace
