// Context setters, the clip rule, clearing, pixels, lines and arcs.
#include <vector>

#include "screen/lines.h"
#include "screen_fixture.h"

using PrimitivesTest = ScreenTest;

// Colours and write mode keep their low two bits and the line style its low three, so 6 becomes 2,
// 7 becomes 3, 5 becomes 1 and 12 becomes 4. The width is stored as given. The returned values
// also pin the defaults of a full-screen context: colour 3 on 0, mode 0, style 1, width 1.
TEST_F(PrimitivesTest, SettersKeepTheirBitsAndAnswerThePreviousValue) {
  EXPECT_EQ(set_foreground(context, 6), 3);
  EXPECT_EQ(context.foreground, 2);
  EXPECT_EQ(set_background(context, 7), 0);
  EXPECT_EQ(context.background, 3);
  EXPECT_EQ(set_write_mode(context, 5), 0);
  EXPECT_EQ(context.write_mode, 1);
  EXPECT_EQ(set_line_style(context, 12), 1);
  EXPECT_EQ(context.line_style, 4);
  EXPECT_EQ(set_line_width(context, 9), 1);
  EXPECT_EQ(context.line_width, 9);
}

// The corners may come in either order. In the first case x 400 clamps to 319, y -5 to 0 and y 250
// to 199, and sorting then gives left 10, top 199, right 319, bottom 0. Top is the larger y
// because y grows upwards.
TEST_F(PrimitivesTest, ClipIsClampedToTheScreenAndOrdered) {
  struct Case {
    int x1, y1, x2, y2;
    ScreenRect expected;
  };
  // A rectangle wholly off the screen does not become empty: the fourth case collapses to the
  // single pixel (0, 0).
  const std::vector<Case> cases = {
      {400, -5, 10, 250, {10, 199, 319, 0}},
      {10, 20, 30, 40, {10, 40, 30, 20}},
      {30, 40, 10, 20, {10, 40, 30, 20}},
      {-100, -100, -50, -50, {0, 0, 0, 0}},
      {319, 199, 0, 0, {0, 199, 319, 0}},
  };
  for (const Case& c : cases) {
    set_clip(context, c.x1, c.y1, c.x2, c.y2);
    ScreenRect clip = get_clip(context);
    EXPECT_EQ(clip.left, c.expected.left) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    EXPECT_EQ(clip.top, c.expected.top);
    EXPECT_EQ(clip.right, c.expected.right);
    EXPECT_EQ(clip.bottom, c.expected.bottom);
  }
}

// The two copies are named source first: pen_to_cursor moves the cursor to the pen, cursor_to_pen
// moves the pen to the cursor. Swapping them would still compile.
TEST_F(PrimitivesTest, CursorAndPenMoves) {
  move_cursor(context, 10, 20);
  move_cursor_by(context, 5, -3);
  EXPECT_EQ(context.cursor_x, 15);
  EXPECT_EQ(context.cursor_y, 17);
  set_pen(context, 1, 2);
  move_pen_by(context, 3, 4);
  EXPECT_EQ(context.pen_x, 4);
  EXPECT_EQ(context.pen_y, 6);
  pen_to_cursor(context);
  EXPECT_EQ(context.cursor_x, 4);
  EXPECT_EQ(context.cursor_y, 6);
  move_cursor(context, 50, 60);
  cursor_to_pen(context);
  EXPECT_EQ(context.pen_x, 50);
  EXPECT_EQ(context.pen_y, 60);
}

TEST_F(PrimitivesTest, ClearRectangleIsClampedToTheScreenNotTheClip) {
  set_background(context, 2);
  set_clip(context, 100, 100, 110, 110);
  // x 330 clamps to 319 and y -20 to 0, which leaves columns 315 to 319 and rows 0 to 3, 20
  // pixels. The clip set above lies elsewhere, so a clear that honoured it would draw nothing
  // here.
  clear_rectangle(context, 330, -20, 315, 3);
  for (int y = 0; y <= 3; ++y) {
    for (int x = 314; x <= 319; ++x) EXPECT_EQ(pixel(x, y), x >= 315 ? 2 : 0) << x << "," << y;
  }
  EXPECT_EQ(pixel(316, 4), 0);
  EXPECT_EQ(count_colour(2), 5 * 4);
}

TEST_F(PrimitivesTest, ClearRectangleEdgesWithinOneByteAndAcrossBytes) {
  set_background(context, 3);
  // With four pixels to a byte, these spans cover part of one byte (5-6), one pixel on each side
  // of a byte boundary (3-4), partial ends around whole bytes (1-13), exactly one byte (4-7) and
  // nearly a whole row (2-317).
  const std::vector<std::pair<int, int>> spans = {{5, 6}, {3, 4}, {0, 0}, {1, 13}, {4, 7}, {2, 317}};
  for (auto [left, right] : spans) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    clear_rectangle(context, left, 50, right, 50);
    for (int x = 0; x < ScreenWidth; ++x) EXPECT_EQ(pixel(x, 50), x >= left && x <= right ? 3 : 0) << left << "-" << right << " at " << x;
    EXPECT_EQ(count_colour(3), right - left + 1);
  }
}

TEST_F(PrimitivesTest, ClearScreenIgnoresTheClipAndClearWindowKeepsToIt) {
  set_background(context, 1);
  set_clip(context, 10, 10, 20, 20);
  clear_screen(context);
  EXPECT_EQ(count_colour(1), ScreenWidth * ScreenHeight);
  set_background(context, 2);
  clear_window(context);
  // Clip edges are inclusive, so 10 to 20 is 11 pixels each way.
  EXPECT_EQ(count_colour(2), 11 * 11);
  EXPECT_EQ(pixel(10, 10), 2);
  EXPECT_EQ(pixel(21, 10), 1);
}

// The first two points miss the clip by one pixel, at the left and at the top. Exclusive-or then
// combines with what is there: 2 ^ 3 = 1. Reading outside the screen answers 0.
TEST_F(PrimitivesTest, PutPixelHonoursClipAndWriteMode) {
  set_clip(context, 10, 10, 20, 20);
  set_foreground(context, 2);
  put_pixel(context, 9, 15);
  put_pixel(context, 15, 21);
  EXPECT_EQ(count_colour(2), 0);
  put_pixel(context, 15, 15);
  EXPECT_EQ(pixel(15, 15), 2);
  EXPECT_EQ(get_pixel(15, 15), 2);
  set_write_mode(context, ExclusiveOrMode);
  set_foreground(context, 3);
  put_pixel(context, 15, 15);
  EXPECT_EQ(pixel(15, 15), 1);
  EXPECT_EQ(get_pixel(-1, 0), 0);
  EXPECT_EQ(get_pixel(0, 200), 0);
}

TEST_F(PrimitivesTest, LineStylesDrawTheirPatternAlongTheLine) {
  // Style byte repeated to 16 bits, one bit per point from the top.
  struct Case {
    int style;
    const char* points;  // the 17 points of (0,50)..(16,50)
  };
  // The highest bit of the style byte is the first point. Seventeen points are one more than the
  // 16-bit pattern holds, so the last one shows that the pattern starts over.
  const std::vector<Case> cases = {
      {0, "................."}, {1, "#################"}, {2, "####....####....#"}, {3, "###..#..###..#..#"},
      {4, "#.#.#.#.#.#.#.#.#"}, {5, "###.#.#.###.#.#.#"}, {6, "##..##..##..##..#"}, {7, "###.###.###.###.#"},
  };
  for (const Case& c : cases) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    set_line_style(context, c.style);
    draw_line(context, 0, 50, 16, 50);
    std::string drawn;
    for (int x = 0; x <= 16; ++x) drawn += pixel(x, 50) == 3 ? '#' : '.';
    EXPECT_EQ(drawn, c.points) << "style " << c.style;
    // The pen reaches the end of the line even for style 0, which draws no point.
    EXPECT_EQ(context.pen_x, 16);
    EXPECT_EQ(context.pen_y, 50);
  }
}

TEST_F(PrimitivesTest, DottedLineOfElevenPointsDrawsEveryOtherOne) {
  set_line_style(context, 4);
  draw_line(context, 0, 0, 10, 0);
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(pixel(x, 0), x % 2 == 0 ? 3 : 0) << x;
}

TEST_F(PrimitivesTest, BresenhamStepsAlongTheMajorAxis) {
  // Ten columns and four rows: the error starts at 5, loses 4 a step and gains 10 at each rise, so
  // y goes up at x 12, 14, 17 and 19 and ends on 14.
  draw_line(context, 10, 10, 20, 14);
  int drawn = 0;
  for (int x = 10; x <= 20; ++x) {
    int in_column = 0;
    for (int y = 5; y <= 20; ++y) in_column += pixel(x, y) == 3;
    EXPECT_EQ(in_column, 1) << x;
    drawn += in_column;
  }
  EXPECT_EQ(drawn, 11);
  EXPECT_EQ(pixel(10, 10), 3);
  EXPECT_EQ(pixel(20, 14), 3);
  // Steep and backwards: one point per row.
  std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
  draw_line(context, 40, 60, 37, 50);
  EXPECT_EQ(count_colour(3), 11);
  EXPECT_EQ(pixel(40, 60), 3);
  EXPECT_EQ(pixel(37, 50), 3);
}

TEST_F(PrimitivesTest, ExclusiveOrLinesLeaveTheirJointDrawnOnce) {
  set_write_mode(context, ExclusiveOrMode);
  draw_line(context, 10, 10, 30, 10);  // A to B
  // line_to starts at the pen, which the first line left on B without drawing it. If both lines
  // drew B, the two exclusive-ors would cancel and leave a hole at the joint.
  line_to(context, 30, 30);            // B to C
  EXPECT_EQ(pixel(30, 10), 3);         // B once
  EXPECT_EQ(pixel(10, 10), 3);         // A
  EXPECT_EQ(pixel(30, 30), 0);         // C is the last point: not drawn
  // Each line spans 21 points and leaves out its last, so 20 + 20.
  EXPECT_EQ(count_colour(3), 40);
  // Drawing the same path again erases it completely.
  draw_line(context, 10, 10, 30, 10);
  line_to(context, 30, 30);
  EXPECT_EQ(count_colour(3), 0);
}

// The counterpart of the exclusive-or rule: in modes that do not combine with the old pixel,
// drawing a joint twice does no harm, so the end point is kept.
TEST_F(PrimitivesTest, LastPointIsDrawnInTheOtherModes) {
  for (int mode : {ReplaceMode, TransparentMode, ReplaceModeToo}) {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    set_write_mode(context, mode);
    draw_line(context, 0, 0, 5, 0);
    EXPECT_EQ(pixel(5, 0), 3) << mode;
  }
}

// A span starts half the width, rounded down, before the line. Width 3 covers offsets -1 to 1,
// here y 49 to 51. Width 4 covers -2 to 1, here x 98 to 101, so an even width has its extra pixel
// on the lower side. The 11 rows of 4 make 44.
TEST_F(PrimitivesTest, WideLinesAreSpansAcrossTheLine) {
  set_line_width(context, 3);
  draw_line(context, 10, 50, 20, 50);  // horizontal: vertical spans
  for (int x = 10; x <= 20; ++x) {
    EXPECT_EQ(pixel(x, 49), 3);
    EXPECT_EQ(pixel(x, 50), 3);
    EXPECT_EQ(pixel(x, 51), 3);
    EXPECT_EQ(pixel(x, 52), 0);
  }
  std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
  set_line_width(context, 4);
  draw_line(context, 100, 100, 100, 110);  // vertical: horizontal spans
  EXPECT_EQ(count_colour(3), 44);
  EXPECT_EQ(pixel(98, 105), 3);
  EXPECT_EQ(pixel(101, 105), 3);
  EXPECT_EQ(pixel(102, 105), 0);
}

// Clipping affects only what is drawn. The pen takes the unclipped end, even from a line that lies
// entirely off the screen, so that a following line_to starts from the right place.
TEST_F(PrimitivesTest, LinesAreClippedPointByPoint) {
  set_clip(context, 10, 10, 20, 20);
  draw_line(context, 0, 15, 319, 15);
  EXPECT_EQ(count_colour(3), 11);
  EXPECT_EQ(context.pen_x, 319);
  draw_line(context, -500, -500, -400, -400);
  EXPECT_EQ(context.pen_x, -400);
  EXPECT_EQ(count_colour(3), 11);
}

TEST_F(PrimitivesTest, BoxGoesRightDownLeftUpFromTheCursor) {
  move_cursor(context, 50, 100);
  draw_box(context, 10, 5);
  EXPECT_EQ(pixel(50, 100), 3);
  EXPECT_EQ(pixel(60, 100), 3);
  EXPECT_EQ(pixel(60, 95), 3);
  EXPECT_EQ(pixel(50, 95), 3);
  // The top and bottom sides have 11 points each. The upright sides span 6 rows but share their
  // corners, which leaves 4 new points each.
  EXPECT_EQ(count_colour(3), 2 * 11 + 2 * 4);
  EXPECT_EQ(context.pen_x, 50);
  EXPECT_EQ(context.pen_y, 100);
}

// Values are scaled so that 16384 is 1.0 and 8192 is one half. Angles are in degrees and wrap, so
// -60 and 420 both answer as 60 does.
TEST_F(PrimitivesTest, CosineTableQuadrants) {
  EXPECT_EQ(cosine_fixed(0), 16384);
  EXPECT_EQ(cosine_fixed(90), 0);
  EXPECT_EQ(cosine_fixed(180), -16384);
  EXPECT_EQ(cosine_fixed(270), 0);
  EXPECT_EQ(cosine_fixed(60), 8192);
  EXPECT_EQ(cosine_fixed(-60), 8192);
  EXPECT_EQ(cosine_fixed(420), 8192);
  EXPECT_EQ(sine_fixed(30), 8192);
  EXPECT_EQ(sine_fixed(-30), -8192);
  EXPECT_EQ(sine_fixed(210), -8192);
}

// The step is 20 degrees only when both radii are below 50, otherwise 10, and the count is one
// more than the number of segments. From 350 to 10 the end becomes 370, a single 20-degree segment
// with 2 vertices. A full turn from 0 to 360 does not count as equal angles.
TEST_F(PrimitivesTest, ArcVerticesFollowTheStepRule) {
  struct Case {
    int rx, ry, start, end, vertices;
  };
  const std::vector<Case> cases = {
      {40, 40, 0, 360, 19},   // radii below 50: 20 degrees, 18 segments
      {60, 60, 0, 360, 37},   // 10 degrees, 36 segments
      {40, 60, 0, 360, 37},   // only one radius below 50
      {10, 10, 0, 90, 6},     // 0 20 40 60 80 90: the last step ends at the end
      {10, 10, 350, 10, 2},   // end not above start: 360 added
      {10, 10, 30, 30, 0},    // equal angles draw nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arc_vertex_count(c.rx, c.ry, c.start, c.end), c.vertices) << c.rx << " " << c.ry << " " << c.start;
  }
}

TEST_F(PrimitivesTest, CircleJoinsItsVerticesAndClosesExactly) {
  draw_circle(context, 160, 100, 40);
  for (int angle = 0; angle <= 360; angle += 20) {
    ArcVertex v = arc_vertex(160, 100, 40, 40, 0, angle);
    EXPECT_EQ(pixel(v.x, v.y), 3) << angle;
  }
  EXPECT_EQ(pixel(200, 100), 3);
  EXPECT_EQ(pixel(120, 100), 3);
  // 90 degrees is no vertex with 20-degree steps: the chord passes below.
  EXPECT_EQ(pixel(160, 140), 0);
  // The vertices at 80 and 100 degrees both round to y 139, since 40 times the sine is 39.39, so
  // the chord between them is level.
  EXPECT_EQ(pixel(160, 139), 3);
  EXPECT_EQ(pixel(160, 100), 0);
  EXPECT_EQ(context.pen_x, 200);
  EXPECT_EQ(context.pen_y, 100);
}

TEST_F(PrimitivesTest, ArcVertexRoundsAndRotates) {
  ArcVertex v = arc_vertex(100, 100, 10, 20, 0, 45);
  EXPECT_EQ(v.x, 107);  // 7.07
  EXPECT_EQ(v.y, 114);  // 14.14
  // The fifth argument turns the whole ellipse about its centre, while the last one is the angle
  // along it.
  v = arc_vertex(100, 100, 10, 20, 90, 0);  // (10, 0) turned a quarter
  EXPECT_EQ(v.x, 100);
  EXPECT_EQ(v.y, 110);
  v = arc_vertex(100, 100, 10, 20, 0, 180);
  EXPECT_EQ(v.x, 90);
  EXPECT_EQ(v.y, 100);
}

// This holds only if both passes touch the same pixels equally often. Where segments share a
// vertex or overlap, the second pass repeats the same flips and restores the ground.
TEST_F(PrimitivesTest, ExclusiveOrCircleDrawnTwiceVanishes) {
  set_write_mode(context, ExclusiveOrMode);
  draw_circle(context, 100, 100, 30);
  EXPECT_GT(count_colour(3), 100);
  draw_circle(context, 100, 100, 30);
  EXPECT_EQ(count_colour(3), 0);
}
