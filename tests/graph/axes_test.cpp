// Axes, ticks, tick labels and axis labels on the frame buffer, the default
// limits installed before the first drawing, and the redraw of an area.
// The calculator's default area: frame 169..318 by 73..198, the axes at
// column 244 and row 136, ticks every 5 units (columns 169, 206, 281, 318
// and rows 73, 104, 167, 198).
#include <cstring>
#include <string>

#include "graph/graph_fixture.h"
#include "lisp/identifiers.h"
#include "screen/lines.h"

namespace {

using AxesTest = GraphTest;

// Pixels of y = 0 and x = 0 under the default limits of -10..10. Ten units up or right reach row
// 198 and column 318, so on the positive side a unit is 6.2 rows or 7.4 columns: x = 5 falls on
// 244 + 37 = 281, y = 5 on 136 + 31 = 167.
constexpr int AxisRow = 136;
constexpr int AxisColumn = 244;

// Both ends belong to the run, and one pixel of another colour makes it false, so true rules out
// gaps as well as overdrawing. With x0 > x1 there is nothing to test and the answer is true.
bool row_lit(int y, int x0, int x1, int colour) {
  for (int x = x0; x <= x1; ++x) {
    if (pixel_at(CgaMemory.data(), x, y) != colour) return false;
  }
  return true;
}

// Rows count up from the bottom of the screen, so y0 is the lower end; swapped ends leave the loop
// empty and give true.
bool column_lit(int x, int y0, int y1, int colour) {
  for (int y = y0; y <= y1; ++y) {
    if (pixel_at(CgaMemory.data(), x, y) != colour) return false;
  }
  return true;
}

TEST_F(AxesTest, AxesRunAcrossTheFrameAndNoFurther) {
  use_calculator_defaults();
  draw_axes(GraphWindow, true);
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
  EXPECT_TRUE(column_lit(AxisColumn, 73, 198, AxisColour));
  // Corners go in as left, top, right, bottom, and the top row is the larger number.
  EXPECT_EQ(pixels_outside(169, 198, 318, 73, AxisColour), 0);
  EXPECT_EQ(pixels_outside(169, 198, 318, 73, 3), 0);
}

TEST_F(AxesTest, TicksAtEveryFiveUnits) {
  use_calculator_defaults();
  draw_axes(GraphWindow, false);
  for (int column : {169, 206, 281, 318}) {
    EXPECT_TRUE(column_lit(column, AxisRow - TickReach, AxisRow + TickReach, AxisColour)) << column;
    // One pixel past the end of the tick must be dark, which fixes its length as well as its
    // place.
    EXPECT_EQ(pixel(column, AxisRow + TickReach + 1), 0) << column;
  }
  for (int row : {73, 104, 167, 198}) {
    EXPECT_TRUE(row_lit(row, AxisColumn - TickReach, AxisColumn + TickReach, AxisColour)) << row;
    EXPECT_EQ(pixel(AxisColumn - TickReach - 1, row), 0) << row;
  }
  // Between ticks the axis has nothing across it.
  EXPECT_EQ(pixel(243, AxisRow + 1), 0);
  EXPECT_EQ(pixel(260, AxisRow + 1), 0);
}

TEST_F(AxesTest, TickLabelsBelowAndLeftOfTheirTicksKeptInside) {
  use_calculator_defaults();
  draw_axes(GraphWindow, true);
  struct Label {
    const char* text;
    int x, y;
  };
  // Characters are 8 columns by 10 rows; x and y give the left column and top row. "5" centred
  // under column 281 starts at 277. "10" under 318 would start at 310 and end at 325, so it moves
  // to 302 to end at 317. "-10" level with row 73 moves up until its rows are 74..83.
  const Label labels[] = {
      // Along the horizontal axis, centred under the tick, the end ones
      // pushed inside the inner area (170..317).
      {"-10", 170, 132},
      {"-5", 198, 132},
      {"5", 277, 132},
      {"10", 302, 132},
      // Along the vertical axis, right-aligned left of it, level with the
      // tick, the end ones pushed inside the inner area (74..197).
      {"-10", 216, 83},
      {"-5", 224, 108},
      {"5", 232, 171},
      {"10", 224, 197},
  };
  for (const Label& label : labels) {
    EXPECT_TRUE(shows(label.text, label.x, label.y)) << label.text << " at " << label.x << "," << label.y;
  }
  // No label at the origin, where the axes cross.
  EXPECT_FALSE(shows("0", 240, 132));
  EXPECT_FALSE(shows("0", 232, 140));
}

TEST_F(AxesTest, AxisLabelsBesideTheEndsOfTheAxes) {
  use_calculator_defaults();
  draw_axes(GraphWindow, true);
  EXPECT_TRUE(shows("x", 310, 149));
  EXPECT_TRUE(shows("y", 249, 197));
  EXPECT_EQ(places_of("x").size(), 1u);
  EXPECT_EQ(places_of("y").size(), 1u);
}

TEST_F(AxesTest, DrawingALabelAgainErasesIt) {
  use_calculator_defaults();
  draw_axes(GraphWindow, true);
  // Labels are combined with the picture by exclusive or, so an even number of drawings cancels
  // out. A stray second call takes a label away instead of refreshing it.
  draw_axis_labels(GraphWindow, HorizontalLabel);
  EXPECT_TRUE(places_of("x").empty());
  EXPECT_EQ(lit_pixels(310, 149, 317, 140), 0);
  EXPECT_TRUE(shows("y", 249, 197));

  draw_axis_labels(GraphWindow, VerticalLabel);
  EXPECT_TRUE(places_of("y").empty());

  // Both labels are dark by now, and this third drawing of each brings them back.
  draw_axis_labels(GraphWindow, BothLabels);
  EXPECT_TRUE(shows("x", 310, 149));
  EXPECT_TRUE(shows("y", 249, 197));
}

TEST_F(AxesTest, FlagsChooseWhatIsDrawn) {
  struct Case {
    bool axes_on, hlabel_on, vlabel_on, with_labels;
    bool ticks, tick_labels, hlabel, vlabel;
  };
  // With axes_on off the ticks and their numbers go, yet draw_axes still draws the two lines, as
  // the row and column checks below expect in each case. with_labels governs the numbers alone:
  // the second case loses them but keeps x and y.
  const Case cases[] = {
      {true, true, true, true, true, true, true, true},
      {true, true, true, false, true, false, true, true},
      {false, true, true, true, false, false, true, true},
      {true, false, true, true, true, true, false, true},
      {true, true, false, true, true, true, true, false},
      {false, false, false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Without a fresh start the ticks of the second case would still be lit for the third, which
    // expects none, and labels drawn twice would cancel.
    SetUp();
    use_calculator_defaults();
    CalculatorGraphState.axes_on = c.axes_on;
    CalculatorGraphState.hlabel_on = c.hlabel_on;
    CalculatorGraphState.vlabel_on = c.vlabel_on;
    draw_axes(GraphWindow, c.with_labels);
    SCOPED_TRACE(testing::Message() << "axes " << c.axes_on << " hlabel " << c.hlabel_on << " vlabel "
                                    << c.vlabel_on << " with labels " << c.with_labels);
    EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
    EXPECT_TRUE(column_lit(AxisColumn, 73, 198, AxisColour));
    EXPECT_EQ(pixel(281, AxisRow + TickReach) == AxisColour, c.ticks);
    EXPECT_EQ(shows("5", 277, 132), c.tick_labels);
    EXPECT_EQ(shows("x", 310, 149), c.hlabel);
    EXPECT_EQ(shows("y", 249, 197), c.vlabel);
  }
}

TEST_F(AxesTest, SingleAxesAlone) {
  use_calculator_defaults();
  draw_horizontal_axis(GraphWindow, true);
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
  // Row 100 lies on the vertical axis between its ticks at 73 and 104, so a dark pixel means that
  // axis was not drawn along.
  EXPECT_EQ(pixel(AxisColumn, 100), 0);
  EXPECT_TRUE(shows("5", 277, 132));
  EXPECT_TRUE(places_of("x").empty());

  draw_vertical_axis(GraphWindow, false);
  EXPECT_TRUE(column_lit(AxisColumn, 73, 198, AxisColour));
  EXPECT_TRUE(row_lit(167, AxisColumn - TickReach, AxisColumn + TickReach, AxisColour));
  EXPECT_FALSE(shows("5", 232, 171));
  EXPECT_TRUE(places_of("y").empty());
}

TEST_F(AxesTest, WindowContextIsAsItWas) {
  use_calculator_defaults();
  GraphicsContext& context = GraphWindow.context;
  // These settings would spoil the axes if they leaked into the drawing: colour 2 is not
  // AxisColour, and in exclusive-or mode the second axis would put out the pixel where the two
  // cross.
  set_foreground(context, 2);
  set_write_mode(context, ExclusiveOrMode);
  set_line_style(context, 4);
  set_line_width(context, 3);
  move_cursor(context, 200, 150);
  set_pen(context, 180, 90);
  // Narrower than the frame of 169..318, so the full row expected at the end also shows that this
  // clip is replaced while the axes are drawn.
  set_clip(context, 170, 190, 300, 80);
  const GraphicsContext before = context;

  draw_axes(GraphWindow, true);
  draw_axis_labels(GraphWindow, BothLabels);
  // A byte-for-byte comparison, so cursor, pen and clip must come back along with the drawing
  // settings.
  EXPECT_EQ(std::memcmp(&before, &context, sizeof before), 0);
  EXPECT_EQ(graph_drawing_colour(), 2);
  // Drawn in replace mode and solid lines whatever the window had.
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
}

TEST_F(AxesTest, AxisOutsideTheLimitsDoesNotShow) {
  use_calculator_defaults();
  set_graph_limits(CalculatorGraphState, 1, 11, 2, 12);
  draw_axes(GraphWindow, true);
  // Neither axis crosses the area, so nothing but the two labels appears.
  EXPECT_GT(lit_pixels(170, 197, 177, 188), 0);
  EXPECT_GT(lit_pixels(310, 83, 317, 74), 0);
  // The two boxes are the cells of the labels. Their sum equals the count for the whole frame, so
  // no line or tick is lit elsewhere in it.
  EXPECT_EQ(lit_pixels(169, 198, 318, 73), lit_pixels(170, 197, 177, 188) + lit_pixels(310, 83, 317, 74));
  // The labels stay inside, at the edge nearest their axis.
  EXPECT_TRUE(shows("x", 310, 83));
  EXPECT_TRUE(shows("y", 170, 197));
}

TEST_F(AxesTest, LabelsThatWouldRunIntoEachOtherAreLeftOut) {
  use_calculator_defaults();
  set_graph_limits(CalculatorGraphState, -10000, 10000, -10, 10);
  draw_axes(GraphWindow, true);
  // Ticks every 5000: "-10000" fills 170..217, so "-5000" (186..225) is
  // left out; "5000" at 265..296 leaves no room for "10000" (278..317).
  EXPECT_TRUE(shows("-10000", 170, 132));
  EXPECT_TRUE(places_of("-5000").empty());
  EXPECT_TRUE(shows("5000", 265, 132));
  EXPECT_TRUE(places_of("10000").size() == 1u);  // the tail of "-10000" only
  // Leaving out a label does not leave out its tick.
  for (int column : {169, 206, 281, 318}) EXPECT_EQ(pixel(column, AxisRow + TickReach), AxisColour) << column;
}

TEST_F(AxesTest, TickLabelsGoAboveALowAxis) {
  use_calculator_defaults();
  set_graph_limits(CalculatorGraphState, -10, 10, -1, 19);
  draw_axes(GraphWindow, true);
  // y = 0 lies on row 80; labels below it would leave the area.
  EXPECT_EQ(world_to_pixel_y(0), 80);
  // Below the axis the text would take rows 67..76 and cross the inner edge at 74; above it, rows
  // 84..93 are free.
  EXPECT_TRUE(shows("5", 277, 93));
  EXPECT_TRUE(shows("-5", 198, 93));
}

TEST_F(AxesTest, VerticalTickLabelsGoRightOfAnAxisAtTheLeft) {
  use_calculator_defaults();
  set_graph_limits(CalculatorGraphState, -1, 19, -10, 10);
  draw_axes(GraphWindow, true);
  const int column = world_to_pixel_x(0);
  EXPECT_EQ(column, 177);
  // Left of column 177 the "5" would fill 165..172 and cross the inner edge at 170. On the right
  // the labels line up by their first character, so "5" and "-10" start in the same column.
  EXPECT_TRUE(shows("5", column + TickReach + 2, 171));
  EXPECT_TRUE(shows("-10", column + TickReach + 2, 83));
  // The top one would sit on the vertical label and is left out.
  EXPECT_TRUE(shows("y", column + TickReach + 3, 197));
  EXPECT_FALSE(shows("10", column + TickReach + 2, 197));
}

TEST_F(AxesTest, LabelTextsComeFromTheirIdentifiers) {
  use_calculator_defaults();
  value_cell(id::HORIZONTAL_LABEL) = make_text("time");
  value_cell(id::VERTICAL_LABEL) = NIL;  // not a text: nothing is drawn
  draw_axes(GraphWindow, true);
  // Four characters of 8 columns end at 317, hence the start at 317 - 32 + 1 = 286.
  EXPECT_TRUE(shows("time", 286, 149));
  EXPECT_TRUE(places_of("y").empty());
}

TEST_F(AxesTest, OverlongLabelIsCutAndStaysInside) {
  use_calculator_defaults();
  value_cell(id::HORIZONTAL_LABEL) = make_text(std::string(200, 'w').c_str());
  draw_axes(GraphWindow, true);
  // 200 characters would take 1600 columns where the inner area has 148, so the cut text starts at
  // the inner left edge.
  EXPECT_TRUE(shows("w", 170, 149));
  EXPECT_EQ(pixels_outside(169, 198, 318, 73, AxisColour), 0);
}

TEST_F(AxesTest, LessonAreaIsClippedToItsOwnFrame) {
  select_lesson_graph_state();
  // The area comes from the selected graph state and the pixels go to the window passed in, so the
  // two must be chosen together. The corners are left, top, right, bottom.
  set_graph_frame(LessonGraphState, 10, 150, 159, 51);
  set_default_graph_limits(LessonGraphState);
  draw_axes(MainWindow, true);
  const int row = world_to_pixel_y(0);
  const int column = world_to_pixel_x(0);
  EXPECT_TRUE(row_lit(row, 10, 159, AxisColour));
  EXPECT_TRUE(column_lit(column, 51, 150, AxisColour));
  EXPECT_EQ(pixels_outside(10, 150, 159, 51, AxisColour), 0);
  // Clipping to the lesson's frame is temporary; the main window has its own bounds back
  // afterwards.
  EXPECT_EQ(MainWindow.context.clip_left, 0);
  EXPECT_EQ(MainWindow.context.clip_bottom, 12);
}

TEST_F(AxesTest, GraphWindowsNewPlaceIsFollowed) {
  use_calculator_defaults();
  // The graph area is the window less a border of one pixel: columns 0..159 give 1..158, and rows
  // 100..199 give 101..198.
  set_window_rectangle(GraphWindow, 0, 199, 159, 100);
  draw_axes(GraphWindow, true);
  EXPECT_EQ(CalculatorGraphState.left, 1);
  EXPECT_EQ(CalculatorGraphState.width, 158);
  EXPECT_EQ(pixels_outside(1, 198, 158, 101, AxisColour), 0);
  EXPECT_TRUE(row_lit(world_to_pixel_y(0), 1, 158, AxisColour));
}

TEST_F(AxesTest, UnusableTickSpacingDrawsNoTicks) {
  use_calculator_defaults();
  // A gap of zero would not carry a walk from one tick to the next, so it has to mean no ticks.
  // The axis line does not depend on it.
  CalculatorGraphState.tick_gap = 0;
  draw_axes(GraphWindow, true);
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
  EXPECT_EQ(pixel(281, AxisRow + TickReach), 0);
  // Limits so far from zero that their multiples of the spacing are no
  // longer apart as doubles: the few ticks are drawn and the walk ends.
  SetUp();
  use_calculator_defaults();
  // Doubles near 1e17 are 16 apart, so adding 5 to one gives the same number back, and a walk that
  // waits to pass xmax would not end.
  set_graph_limits(CalculatorGraphState, 1e17, 1e17 + 64, -10, 10);
  draw_axes(GraphWindow, true);
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
  EXPECT_EQ(pixels_outside(169, 198, 318, 73, AxisColour), 0);
}

TEST_F(AxesTest, EnsureInstallsDefaultsAndDrawsOnce) {
  select_calculator_graph_state();
  // The limits are still unset here, which is the condition ensure_graph_limits acts on. FClosed
  // and the flags start out opposite to what the checks below expect.
  FClosed = true;
  CalculatorGraphState.axes_on = CalculatorGraphState.hlabel_on = CalculatorGraphState.vlabel_on = false;
  set_graph_drawing_colour(2);

  ensure_graph_limits(GraphWindow);
  EXPECT_EQ(CalculatorGraphState.xmin, -10);
  EXPECT_EQ(CalculatorGraphState.xmax, 10);
  EXPECT_EQ(CalculatorGraphState.ymin, -10);
  EXPECT_EQ(CalculatorGraphState.ymax, 10);
  EXPECT_EQ(CalculatorGraphState.xrange, 20);
  EXPECT_EQ(CalculatorGraphState.yrange, 20);
  EXPECT_FALSE(FClosed);
  EXPECT_TRUE(CalculatorGraphState.axes_on && CalculatorGraphState.hlabel_on && CalculatorGraphState.vlabel_on);
  EXPECT_TRUE(GraphWindow.open);
  EXPECT_EQ(pixel(168, 199), 1);  // the window's frame
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
  EXPECT_TRUE(shows("5", 277, 132));
  // Visible means drawn an odd number of times, since a second drawing would erase it.
  EXPECT_TRUE(shows("x", 310, 149));
  EXPECT_EQ(graph_drawing_colour(), 2);
}

TEST_F(AxesTest, EnsureOnAnOpenWindowDrawsTheLabelsOnce) {
  select_calculator_graph_state();
  open_window(GraphWindow);
  // Whatever raising repaints, the labels end up drawn once.
  callouts.repaint_window = [](void* window) {
    if (window != &GraphWindow) return false;
    // The repaint sets the limits and draws the labels in the middle of the raise. If
    // ensure_graph_limits then drew them once more, they would vanish, so it must take account of
    // what the raise has done.
    set_default_graph_limits(CalculatorGraphState);
    redraw_graph_area(GraphWindow);
    return true;
  };
  open_window(FullWindow);  // covers the graph window
  ensure_graph_limits(GraphWindow);
  EXPECT_TRUE(shows("x", 310, 149));
  EXPECT_TRUE(shows("y", 249, 197));
}

TEST_F(AxesTest, EnsureLeavesASetAreaAlone) {
  use_calculator_defaults();
  set_graph_limits(CalculatorGraphState, 0, 1, 0, 1);
  FClosed = true;
  CalculatorGraphState.axes_on = false;
  // Once limits are set the call leaves the window, FClosed, the flags and the screen as they are.
  ensure_graph_limits(GraphWindow);
  EXPECT_EQ(CalculatorGraphState.xmax, 1);
  EXPECT_TRUE(FClosed);
  EXPECT_FALSE(CalculatorGraphState.axes_on);
  EXPECT_FALSE(GraphWindow.open);
  EXPECT_EQ(lit_pixels(0, 199, 319, 0), 0);
}

TEST_F(AxesTest, RedrawClearsDrawsAxesAndReplays) {
  use_calculator_defaults();
  // Static so that the hook can use them without a capture; they outlive the test, hence the reset
  // before use.
  static int replays;
  static Window* replayed;
  replays = 0;
  replayed = nullptr;
  replay_graphs_hook = [](Window& window) {
    ++replays;
    replayed = &window;
  };
  // Drawing through a copy leaves the window's own foreground as it was.
  GraphicsContext scribble = GraphWindow.context;
  set_foreground(scribble, 3);
  draw_line(scribble, 170, 190, 300, 80);

  // Without something to clear, the zero count after the redraw would prove nothing.
  ASSERT_GT(count_colour(3), 0);

  redraw_graph_area(GraphWindow);
  EXPECT_EQ(count_colour(3), 0);
  EXPECT_TRUE(row_lit(AxisRow, 169, 318, AxisColour));
  EXPECT_TRUE(shows("x", 310, 149));
  EXPECT_EQ(replays, 1);
  EXPECT_EQ(replayed, &GraphWindow);
}

TEST_F(AxesTest, RedrawWithAxesOffDrawsOnlyTheLabelsAskedFor) {
  use_calculator_defaults();
  CalculatorGraphState.axes_on = false;
  CalculatorGraphState.vlabel_on = false;
  redraw_graph_area(GraphWindow);
  // Unlike draw_axes, the redraw leaves out the axis lines too when axes_on is off.
  EXPECT_EQ(pixel(200, AxisRow), 0);
  EXPECT_TRUE(shows("x", 310, 149));
  EXPECT_TRUE(places_of("y").empty());
}

TEST_F(AxesTest, RedrawWithoutLimitsLeavesTheAreaEmpty) {
  select_calculator_graph_state();
  static int replays;
  replays = 0;
  replay_graphs_hook = [](Window&) { ++replays; };
  // The redraw does not fall back on default limits as ensure_graph_limits does: no axes appear
  // and the hook is not called.
  redraw_graph_area(GraphWindow);
  EXPECT_EQ(lit_pixels(0, 199, 319, 0), 0);
  EXPECT_EQ(replays, 0);
}

}  // namespace
