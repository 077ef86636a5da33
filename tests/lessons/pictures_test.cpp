// The picture runner, row by row of its command table: each list is run in
// one frame and, in a second frame, the primitives the row names are
// called by hand at positions worked out from the bytes; frames and
// contexts must agree. Then the rulings on cut items, clipping, the state
// a list leaves and 16-bit positions, and show_picture with its failures.
#include "lessons/pictures.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "lesson_file_fixture.h"
#include "lessons/member_loader.h"
#include "lessons/picture_list.h"
#include "platform/bios.h"
#include "platform/unwind.h"
#include "screen/characters.h"
#include "screen/flood_fill.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "support/test_names.h"
#include "support/frame_probe.h"

namespace {

using namespace lesson_file_test;
using Frame = std::array<std::uint8_t, FrameBufferSize>;
using Drawing = std::function<void(GraphicsContext&)>;

// Pairs in their three forms, from the packing rules.
std::uint8_t one(int dx, int dy) { return static_cast<std::uint8_t>(0x40 | ((dx & 7) << 3) | (dy & 7)); }
// Seven bits for each step, dx above dy, so each holds -64..63 and anything wider loses its upper
// bits. The top two bits 10 mark the form. For (30, 20) the packed value is 0x0F14 and the bytes
// are 0x8F 0x14.
Bytes two(int dx, int dy) {
  const unsigned packed = ((dx & 0x7Fu) << 7) | (dy & 0x7Fu);
  return {static_cast<std::uint8_t>(0x80 | (packed >> 8)), static_cast<std::uint8_t>(packed)};
}
// Eleven bits for each step, -1024..1023, behind the top bits 11. For (20, 150) the packed value
// is 0x00A096, which gives 0xC0 0xA0 0x96.
Bytes three(int dx, int dy) {
  const unsigned packed = ((dx & 0x7FFu) << 11) | (dy & 0x7FFu);
  return {static_cast<std::uint8_t>(0xC0 | (packed >> 16)), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed)};
}

// The main window's context as the program starts it: clip y 12..199.
GraphicsContext main_window_context() {
  GraphicsContext context = full_screen_context();
  // y counts upwards from the bottom row, so this shuts out rows 0 to 11.
  set_clip(context, 0, 12, ScreenRight, ScreenTop);
  return context;
}

// Runs `list` in a window with the context `start` on a frame of zeros.
Frame run_in_frame(const Bytes& list, const GraphicsContext& start, GraphicsContext& after) {
  Frame frame{};
  set_drawing_target(frame.data());
  Window window{};
  window.context = start;
  run_picture(window, list);
  after = window.context;
  // The target is a bare pointer into the local frame, so it must be put back before the function
  // returns and that frame goes away.
  reset_drawing_target();
  return frame;
}

// Draws by hand from `start` (pen and cursor at (0, 0), as a list starts).
Frame draw_in_frame(const Drawing& draw, GraphicsContext start, GraphicsContext& after) {
  Frame frame{};
  set_drawing_target(frame.data());
  // run_picture starts a list at (0, 0) whatever the window held, so the hand drawing has to start
  // there too or the contexts could not agree.
  set_pen(start, 0, 0);
  move_cursor(start, 0, 0);
  draw(start);
  after = start;
  reset_drawing_target();
  return frame;
}

// Uses EXPECT throughout, so one run reports each field that differs. The clip is not compared.
void expect_same_context(const GraphicsContext& a, const GraphicsContext& b) {
  EXPECT_EQ(a.background, b.background);
  EXPECT_EQ(a.foreground, b.foreground);
  EXPECT_EQ(a.write_mode, b.write_mode);
  EXPECT_EQ(a.pen_x, b.pen_x);
  EXPECT_EQ(a.pen_y, b.pen_y);
  EXPECT_EQ(a.cursor_x, b.cursor_x);
  EXPECT_EQ(a.cursor_y, b.cursor_y);
  EXPECT_EQ(a.line_width, b.line_width);
  EXPECT_EQ(a.line_style, b.line_style);
}

int differing_pixels(const Frame& a, const Frame& b) {
  int count = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    // Each comparison adds 0 or 1, so the sum counts pixels and not bytes of the frame.
    for (int x = 0; x < ScreenWidth; ++x) count += pixel_at(a.data(), x, y) != pixel_at(b.data(), x, y);
  }
  return count;
}

// Writes `text` with put character from the cursor.
void put_text(GraphicsContext& c, const std::string& text) {
  // The cast keeps codes from 0x80 up from turning negative where char is signed.
  for (char ch : text) put_character(c, static_cast<std::uint8_t>(ch));
}

// One list and the hand drawing it must equal. Both run from the same starting context, and the
// resulting contexts are compared as well as the pixels, so `expected` must also leave pen,
// cursor, colours and line settings as the list does.
struct RowCase {
  const char* name;
  Bytes list;
  Drawing expected;
  bool main_window = false;  // else a full-screen context
};

// GoogleTest finds this by its name and argument type and uses it to print a row.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name << ":";
  // Without the cast to int the stream would write each byte as a character.
  for (std::uint8_t b : c.list) *os << ' ' << std::hex << static_cast<int>(b);
}

// To read a row, split the one-byte pairs into 01, three bits of dx and three of dy, both signed:
// 0x51 is 01 010 001, the step (2, 1), and 0x40 is (0, 0). Steps add to the position before them,
// so a dot that should not have been drawn also shows up as a wrong pen.
const RowCase RowCases[] = {
    // 0x00
    {"an end byte ends the list", {0x26, 0x51, 0x00, 0x26, 0x51}, [](GraphicsContext& c) {
       // If the 0x00 did not stop the list, the second dot would land on (4, 2) and take the pen
       // with it.
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"an empty list", {}, [](GraphicsContext&) {}},
    // 0x0F
    {"text with a line break",
     {0x0F, 0xC0, 0x40, 0x96, 'A', 'B', 0x0D, 'C', 'D', 0x00},
     [](GraphicsContext& c) {
       // The pair 0xC0 0x40 0x96 is (8, 150). The 0x0D goes back to the item's own x, 8, and ten
       // rows down, to 140. The item ends with the cursor at its start, not after the last glyph.
       move_cursor(c, 8, 150);
       put_text(c, "AB");
       move_cursor(c, 8, 140);
       put_text(c, "CD");
       move_cursor(c, 8, 150);
     }},
    {"the next text item steps from the previous item's start",
     Bytes{0x0F} + three(20, 150) + Bytes{'X', 'Y', 0} + two(0, -12) + Bytes{'Z', 0},
     [](GraphicsContext& c) {
       move_cursor(c, 20, 150);
       put_text(c, "XY");
       // 150 - 12 = 138, and x is 20 again: the step counts from where "XY" began, not from where
       // its glyphs ended.
       move_cursor(c, 20, 138);
       put_text(c, "Z");
       move_cursor(c, 20, 138);
     }},
    {"text control codes act as put character's",
     Bytes{0x0F} + three(20, 100) + Bytes{'A', 0x08, 'B', 0x0A, 'C', 0x8D, 0x8A, 0},
     [](GraphicsContext& c) {
       move_cursor(c, 20, 100);
       for (std::uint8_t ch : std::array<std::uint8_t, 7>{'A', 0x08, 'B', 0x0A, 'C', 0x8D, 0x8A}) put_character(c, ch);
       // Wherever the codes moved the cursor, the item still leaves it at its start.
       move_cursor(c, 20, 100);
     }},
    // 0x24 and 0x25
    {"background takes b AND 3 itself",
     {0x24, 0x06, 0x2A, one(1, 1), one(3, 2)},
     [](GraphicsContext& c) {
       // 0x06 AND 3 is 2, taken as the colour with no map between. The rectangle's second pair is
       // a size: (1, 1) plus (3, 2) gives the far corner (4, 3), while the pen stays on the first
       // corner.
       set_background(c, 2);
       clear_rectangle(c, 1, 1, 4, 3);
       set_pen(c, 1, 1);
     }},
    {"clear screen maps b AND 7", {0x25, 0x05}, [](GraphicsContext& c) {
       // Here 5 goes through the colour map and comes out as 2; in the next row 2 comes out as 1.
       set_background(c, 2);
       clear_screen(c);
     }},
    {"clear screen with colour index 2", {0x25, 0x02}, [](GraphicsContext& c) {
       set_background(c, 1);
       clear_screen(c);
     }},
    // 0x26
    {"dots under one command byte", {0x26, 0x51, 0x51, 0x00}, [](GraphicsContext& c) {
       put_pixel(c, 2, 1);
       // The second step is taken from the first dot: (2, 1) plus (2, 1).
       put_pixel(c, 4, 2);
       set_pen(c, 4, 2);
     }},
    // 0x2A
    {"filled rectangles from the pen",
     {0x24, 0x03, 0x2A, 0xCA, 0x00, 0x64, one(3, -4), one(-2, 1), one(1, 1)},
     [](GraphicsContext& c) {
       set_background(c, 3);
       // 0xCA 0x00 0x64: 22 bits 0x0A0064, dx 0x140 = 320, dy 100: the
       // rectangle is clamped to the screen's right column.
       clear_rectangle(c, 320, 100, 323, 96);
       // The next corner is counted from the pen, still at (320, 100) and not clamped: the step
       // (-2, 1) gives (318, 101), and the size (1, 1) gives (319, 102).
       clear_rectangle(c, 318, 101, 319, 102);
       set_pen(c, 318, 101);
     }},
    // 0x2C
    {"an arc leaves the pen at its centre",
     {0x2C, 0xC5, 0x00, 0x50, two(30, 20)[0], two(30, 20)[1], 0x00, 0x2D, 0xC0, 0x02, 0xD0, 0x26, 0x51},
     [](GraphicsContext& c) {
       // Centre 0xC5 0x00 0x50 = (160, 80), radii (30, 20), rotation
       // 0x00 0x2D = 45, angles 0xC0 0x02 0xD0 = (0, 720).
       draw_arc(c, 160, 80, 30, 20, 45, 0, 720);
       // The dot that follows shows where the arc left the pen: (160, 80) plus (2, 1) is (162,
       // 81).
       set_pen(c, 160, 80);
       put_pixel(c, 162, 81);
       set_pen(c, 162, 81);
     }},
    // 0x2E
    {"colour through the map, replace", {0x2E, 0x10, 0x26, 0x40}, [](GraphicsContext& c) {
       // The operand's high digit goes through the colour map, and bits 2 and 3 are the write
       // mode. 0x10 gives index 1, colour 2, and mode 0.
       set_foreground(c, 2);
       set_write_mode(c, 0);
       put_pixel(c, 0, 0);
     }},
    {"colour with exclusive or", {0x2E, 0x2C, 0x26, 0x40, 0x40, 0x48}, [](GraphicsContext& c) {
       // 0x2C gives index 2, colour 1, and mode 3. The two dots on (0, 0) cancel each other, so
       // only (1, 0) stays lit.
       set_foreground(c, 1);
       set_write_mode(c, 3);
       put_pixel(c, 0, 0);
       put_pixel(c, 0, 0);
       put_pixel(c, 1, 0);
       set_pen(c, 1, 0);
     }},
    {"colour with write mode 2", {0x2E, 0x38, 0x26, 0x49}, [](GraphicsContext& c) {
       set_foreground(c, 3);
       set_write_mode(c, 2);
       put_pixel(c, 1, 1);
       set_pen(c, 1, 1);
     }},
    // 0x2F
    {"circles leave the pen at their centre",
     {0x2F, 0xC4, 0xE0, 0x62, 0x00, 0x28, one(2, 1), 0x00, 0x05, 0x26, 0x40},
     [](GraphicsContext& c) {
       draw_circle(c, 156, 98, 40);
       // The second centre is a step from the first: (156, 98) plus (2, 1).
       draw_circle(c, 158, 99, 5);
       put_pixel(c, 158, 99);
       set_pen(c, 158, 99);
     }},
    {"a radius's bytes give 64 x (first AND 63) + (second AND 63)", {0x2F, 0xC4, 0xE0, 0x62, 0xC1, 0x45},
     [](GraphicsContext& c) {
       // 0xC1 AND 63 is 1 and 0x45 AND 63 is 5, so the radius is 69; the upper two bits of both
       // bytes are dropped.
       draw_circle(c, 156, 98, 64 + 5);
       set_pen(c, 156, 98);
     }},
    // 0x30
    {"outlines leave the pen at the first corner",
     {0x30, two(10, 20)[0], two(10, 20)[1], two(30, 15)[0], two(30, 15)[1], 0x26, 0x40},
     [](GraphicsContext& c) {
       // The second pair is a size, so the opposite corner is (10 + 30, 20 + 15) = (40, 35).
       draw_line(c, 10, 20, 40, 20);
       draw_line(c, 40, 20, 40, 35);
       draw_line(c, 40, 35, 10, 35);
       draw_line(c, 10, 35, 10, 20);
       put_pixel(c, 10, 20);
       set_pen(c, 10, 20);
     }},
    {"an outline in exclusive or", {0x2E, 0x3C, 0x30, two(10, 20)[0], two(10, 20)[1], one(3, 3)},
     [](GraphicsContext& c) {
       set_foreground(c, 3);
       set_write_mode(c, 3);
       // In exclusive or a pixel drawn twice returns to its old value, so the corners, where two
       // sides meet, also test that the runner draws the same sides as these four lines.
       draw_line(c, 10, 20, 13, 20);
       draw_line(c, 13, 20, 13, 23);
       draw_line(c, 13, 23, 10, 23);
       draw_line(c, 10, 23, 10, 20);
       set_pen(c, 10, 20);
     }},
    // 0x31, 0x35
    {"line style b AND 7 and width b AND 63", {0x31, 0x0C, 0x35, 0x43, 0x39, 0x40, two(40, 10)[0], two(40, 10)[1]},
     [](GraphicsContext& c) {
       // 0x0C AND 7 is 4 and 0x43 AND 63 is 3. No pen is set by hand here: the contexts agree only
       // if draw_line itself ends with the pen where the polyline does.
       set_line_style(c, 4);
       set_line_width(c, 3);
       draw_line(c, 0, 0, 40, 10);
     }},
    // 0x33, 0x37, 0x3B, 0x3C
    {"skips take their bytes whatever they are",
     {0x33, 0x26, 0x51, 0x37, 0x26, 0x3B, 0x00, 0x3C, 0x51, 0x26, 0x51},
     [](GraphicsContext& c) {
       // The 0x26 0x51 after 0x33 must not draw and the 0x00 after 0x3B must not end the list. One
       // dot too many would leave the pen at (4, 2).
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    // 0x38
    {"flood fills with the foreground",
     {0x30, two(10, 10)[0], two(10, 10)[1], two(20, 20)[0], two(20, 20)[1], 0x2E, 0x20, 0x38, one(3, 3)},
     [](GraphicsContext& c) {
       draw_line(c, 10, 10, 30, 10);
       draw_line(c, 30, 10, 30, 30);
       draw_line(c, 30, 30, 10, 30);
       draw_line(c, 10, 30, 10, 10);
       // The colour changes after the box is drawn, so the box keeps the starting colour and
       // bounds the fill. The seed is the pen, left at the corner (10, 10), plus (3, 3), which
       // lies inside.
       set_foreground(c, 1);
       flood_fill(c, 13, 13, 1);
       set_pen(c, 13, 13);
     }},
    // 0x39
    {"a polyline moves by its first pair and draws by the others",
     {0x39, two(10, 10)[0], two(10, 10)[1], two(50, 0)[0], two(50, 0)[1], two(0, 30)[0], two(0, 30)[1]},
     [](GraphicsContext& c) {
       // The first pair only moves to (10, 10); the lines then run to (60, 10) and on to (60, 40).
       set_pen(c, 10, 10);
       line_by(c, 50, 0);
       line_by(c, 0, 30);
     }},
    {"a polyline without a first pair does nothing", {0x39, 0x26, 0x51}, [](GraphicsContext& c) {
       // 0x26 is no pair, so the polyline is dropped without eating it, and it is read as the next
       // command.
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    // 0x3E, 0x3F
    {"the compound width, style and colour", {0x3E, 0x0C, 0xFF, 0x0A, 0x1C}, [](GraphicsContext& c) {
       // Nothing is drawn, so the context comparison carries this row. The last byte, 0x1C, is
       // read as the operand of 0x2E would be: colour 2, write mode 3.
       set_line_width(c, 3);
       set_line_style(c, 2);
       set_foreground(c, 2);
       set_write_mode(c, 3);
     }},
    {"three skipped bytes, then colour", {0x3F, 0x26, 0x51, 0x00, 0x20, 0x26, 0x40}, [](GraphicsContext& c) {
       // The skipped 0x26 0x51 0x00 neither draws nor ends the list; 0x20 is then the colour
       // operand.
       set_foreground(c, 1);
       put_pixel(c, 0, 0);
     }},
    // No-ops and ignored bytes.
    {"no-op bytes take no operand",
     {0x27, 0x28, 0x29, 0x2B, 0x2D, 0x32, 0x34, 0x36, 0x3A, 0x3D, 0x26, 0x51},
     [](GraphicsContext& c) {
       // If 0x3D, the last before the dot, took an operand it would eat the 0x26, and the lone
       // 0x51 would be ignored.
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"other bytes are ignored", {0x01, 0x10, 0x20, 0x24, 0x01, 0x51, 0xFF, 0x26, 0x51}, [](GraphicsContext& c) {
       // 0x24 takes one operand and does not repeat over pairs, so the 0x51 after it is a stray
       // byte.
       set_background(c, 1);
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    // Only an item's first pair is the repetition test.
    {"a block without its size does nothing", {0x2A, 0x51, 0x26, 0x51}, [](GraphicsContext& c) {
       // The corner pair was read, but an item that is not whole must not move the pen either;
       // otherwise the dot would land on (4, 2).
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"an arc without its angles does nothing",
     {0x2C, 0x51, 0x52, 0x00, 0x10, 0x26, 0x51},
     [](GraphicsContext& c) {
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"a number's bytes may be 0", {0x2F, 0x51, 0x00, 0x00}, [](GraphicsContext& c) {
       // Inside an item 0x00 0x00 is the radius 0, not an end byte, so the pen still goes to the
       // centre.
       draw_circle(c, 2, 1, 0);
       set_pen(c, 2, 1);
     }},
    {"an item cut by the end does nothing", {0x26, 0x51, 0x2F, 0x51, 0x00}, [](GraphicsContext& c) {
       // The circle has only one of its radius's two bytes, so the pen stays on the dot and does
       // not move to (4, 2).
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"a text without its NUL does nothing", {0x26, 0x51, 0x0F, 0x51, 'A', 'B'}, [](GraphicsContext& c) {
       // The cursor has to stay at (0, 0) too, which the context comparison checks: the text's
       // pair must not move it.
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"a pair cut by the end does nothing", {0x26, 0x51, 0xC0, 0x40}, [](GraphicsContext& c) {
       // 0xC0 opens a three-byte pair and only one byte follows.
       put_pixel(c, 2, 1);
       set_pen(c, 2, 1);
     }},
    {"a setting cut by the end does nothing", {0x2E}, [](GraphicsContext&) {}},
    {"the compound cut by the end does nothing", {0x3E, 0x0C, 0xFF, 0x0A}, [](GraphicsContext&) {}},
    // In the main window only clear screen and clear rectangle reach the
    // bottom 12 rows.
    {"the main window clips all but the two clears",
     {0x24, 0x02, 0x2A, 0x40, two(20, 20)[0], two(20, 20)[1], 0x26, one(1, 1), 0x39, one(0, 2), two(30, 0)[0],
      two(30, 0)[1], 0x0F, two(4, 11)[0], two(4, 11)[1], 'A', 0},
     [](GraphicsContext& c) {
       // The hand drawing goes through the same clipped context, so the dot at (1, 1) and the line
       // on row 3 are cut on both sides, while the cleared square from (0, 0) to (20, 20) is whole
       // on both.
       set_background(c, 2);
       clear_rectangle(c, 0, 0, 20, 20);
       put_pixel(c, 1, 1);
       set_pen(c, 1, 3);
       line_by(c, 30, 0);
       // A glyph hanging below y 12 from its top row at 11.
       move_cursor(c, 4, 11);
       put_text(c, "A");
       move_cursor(c, 4, 11);
     },
     true},
    {"clear screen ignores the main window's clip", {0x25, 0x03}, [](GraphicsContext& c) {
       set_background(c, 3);
       clear_screen(c);
     },
     true},
};

// Puts the shared drawing target back after each row, so that a later test does not start with a
// pointer into an old frame.
class RunPictureTest : public testing::TestWithParam<RowCase> {
 protected:
  void TearDown() override { reset_drawing_target(); }
};

// Runs the row's list and its hand drawing from equal contexts on separate blank frames, then
// compares the pixels and the contexts left behind.
TEST_P(RunPictureTest, DrawsWhatThePrimitivesDraw) {
  const RowCase& c = GetParam();
  const GraphicsContext start = c.main_window ? main_window_context() : full_screen_context();
  GraphicsContext ran{}, drawn{};
  std::vector<std::uint8_t> list(c.list);  // exactly its size, on the heap
  const Frame run = run_in_frame(list, start, ran);
  const Frame hand = draw_in_frame(c.expected, start, drawn);
  EXPECT_EQ(differing_pixels(run, hand), 0);
  expect_same_context(ran, drawn);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunPictureTest, testing::ValuesIn(RowCases),
                         NameFromPrintedCase());

TEST(RunPicture, EveryListDrawsSomethingWhereTheCasesSaySo) {
  // The hand drawings above are not all empty: a mistake that drew nothing
  // on both sides would pass unseen.
  int drawn = 0;
  for (const RowCase& c : RowCases) {
    GraphicsContext after{};
    // Rows meant for the main window also use the full-screen context here, since the question is
    // only whether the drawing leaves a mark.
    const Frame frame = draw_in_frame(c.expected, full_screen_context(), after);
    drawn += differing_pixels(frame, Frame{}) > 0;
  }
  // The bound is below the number of rows because some, such as the empty list and the cut
  // settings, rightly draw nothing.
  EXPECT_GE(drawn, 25);
}

TEST(RunPicture, PositionsWrapAsSixteenBitFields) {
  // Forty steps of 1023 to the right: 40920 is -24616 as a 16-bit value.
  Bytes list = {0x39};
  // All forty pairs hang on the single 0x39; the first moves the pen and the others draw, but each
  // adds to the position.
  for (int i = 0; i < 40; ++i) append(list, three(1023, -1024));
  GraphicsContext after{};
  run_in_frame(list, full_screen_context(), after);
  EXPECT_EQ(after.pen_x, static_cast<std::int16_t>(40 * 1023));
  // -40960 lies below the 16-bit range and wraps to 24576.
  EXPECT_EQ(after.pen_y, static_cast<std::int16_t>(-40 * 1024));
  Bytes text = {0x0F};
  // Each pair is followed at once by its NUL, so the texts are empty and only the cursor moves. As
  // each item steps from the start of the one before, the steps add up.
  for (int i = 0; i < 40; ++i) append(text, three(-1024, 1023) + Bytes{0});
  run_in_frame(text, full_screen_context(), after);
  EXPECT_EQ(after.cursor_x, static_cast<std::int16_t>(-40 * 1024));
  EXPECT_EQ(after.cursor_y, static_cast<std::int16_t>(40 * 1023));
}

TEST(RunPicture, TheListsStateStaysInTheWindow) {
  // Colours, write mode, width, style and pen stay; the cursor is where the
  // list left it (show_picture and opcode 29 put it back themselves).
  GraphicsContext start = full_screen_context();
  // A cursor away from the origin shows that the list does not count from it: the text pair (2, 2)
  // must end at (2, 2), not at (102, 102).
  move_cursor(start, 100, 100);
  GraphicsContext after{};
  // In order: background 1, then 0x1C for colour 2 and mode 3, style 3, width 9, a dot at (1, 1)
  // and an empty text at (2, 2).
  run_in_frame({0x24, 0x01, 0x2E, 0x1C, 0x31, 0x03, 0x35, 0x09, 0x26, 0x49, 0x0F, 0x52, 0}, start, after);
  EXPECT_EQ(after.background, 1);
  EXPECT_EQ(after.foreground, 2);
  EXPECT_EQ(after.write_mode, 3);
  EXPECT_EQ(after.line_style, 3);
  EXPECT_EQ(after.line_width, 9);
  EXPECT_EQ(after.pen_x, 1);
  EXPECT_EQ(after.pen_y, 1);
  EXPECT_EQ(after.cursor_x, 2);
  EXPECT_EQ(after.cursor_y, 2);
}

// Kept outside the test because the plain function below has no object in which to store it.
bool menu_item_recorded = false;
void note_menu_item(int, int) { menu_item_recorded = true; }

TEST(RunPicture, TheMenuMarkerIsAGlyphInPictures) {
  reset_callouts();
  callouts.record_menu_item = note_menu_item;
  menu_item_recorded = false;
  GraphicsContext after{};
  // The text is the single byte 0x8D at (0, 0); the hook set above must not be called for it.
  run_in_frame({0x0F, 0x40, 0x8D, 0}, full_screen_context(), after);
  EXPECT_FALSE(menu_item_recorded);
  // The callouts are shared, so the hook must not stay set for later tests.
  reset_callouts();
}

// The pairs of the format, read through the walker.
TEST(PicturePairs, ThreeFormsAndTheEdgeExamples) {
  struct Case {
    Bytes bytes;
    int dx, dy;
  };
  // The top two bits choose the form, and a step whose own top bit is set is negative. 0x7A is 01
  // 111 010: dx 7 reads as -1 and dy is 2. 0xA0 0x40 packs to 0x2040, where both seven-bit halves
  // are 64 and read as -64.
  const Case cases[] = {
      {{0x7A}, -1, 2},          {{0x40}, 0, 0},           {{0x64}, -4, -4},         {{0x5B}, 3, 3},
      {{0xC0, 0x08, 0x01}, 1, 1}, {{0xDF, 0xFF, 0xFF}, 1023, -1}, {{0xFF, 0xFF, 0xFF}, -1, -1},
      {{0xE0, 0x04, 0x00}, -1024, 1024 - 2048}, {{0x9F, 0xBF}, 63, 63}, {{0xA0, 0x40}, -64, -64},
  };
  for (const Case& c : cases) {
    Bytes list = {0x26};
    append(list, c.bytes);
    PictureWalk walk{list};
    PictureItem item;
    ASSERT_TRUE(next_picture_item(walk, item));
    EXPECT_EQ(item.action, PictureAction::Dot);
    EXPECT_EQ(item.pairs[0].dx, c.dx) << int(c.bytes[0]);
    EXPECT_EQ(item.pairs[0].dy, c.dy) << int(c.bytes[0]);
    // The item must end just past the pair, which shows that the form took the right number of
    // bytes; for 0xC0 0x08 0x01 behind the command that is 4.
    EXPECT_EQ(item.end, static_cast<int>(list.size()));
  }
}

// show_picture: the member read as length and list, the cursor put back,
// and each failure's number with the file closed first.
class ShowPictureTest : public LessonFileTest {
 protected:
  void SetUp() override {
    LessonFileTest::SetUp();
    // The main window and CgaMemory outlive a test, so both are cleared here, and the drawing
    // target is put back so that drawings land in CgaMemory.
    reset_windows();
    CgaMemory.fill(0);
    reset_drawing_target();
  }
  void TearDown() override {
    reset_windows();
    LessonFileTest::TearDown();
  }

  // The number show_picture unwinds with, or 0 when it returns.
  int show(const char* name) {
    // Only FatalUnwind is turned into a number; another exception would pass through and fail the
    // test.
    try {
      show_picture(MainWindow, name);
    } catch (const FatalUnwind& unwind) {
      return unwind.value;
    }
    return 0;
  }
};

TEST_F(ShowPictureTest, DrawsTheMemberAndPutsTheCursorBack) {
  // The length 0x0004 comes first, high byte leading, then one dot command with the pair (8, 150).
  write_lesson_file(lesson_file({{"title", {0x00, 0x04, 0x26, 0xC0, 0x40, 0x96}}}));
  move_cursor(MainWindow.context, 40, 60);
  // Capitals find the member stored as "title".
  EXPECT_EQ(show("TITLE"), 0);
  expect_closed();
  EXPECT_EQ(pixel_at(CgaMemory.data(), 8, 150), 3);
  EXPECT_EQ(MainWindow.context.cursor_x, 40);
  EXPECT_EQ(MainWindow.context.cursor_y, 60);
  // Only the cursor is put back; the pen stays where the list left it.
  EXPECT_EQ(MainWindow.context.pen_x, 8);
}

TEST_F(ShowPictureTest, ReadsTwoPlusLBytesWhateverTheDirectorySays) {
  Bytes file = lesson_file({{"title", {0x00, 0x02, 0x26, 0x51}}});
  // The entry is written again with size 1, though the member has four bytes. The data starts at
  // 12 + 32 = 44, behind the header and the single directory entry. The dot must still be drawn,
  // so the member's own length decides how much is read.
  const Bytes entry = directory_entry_bytes("title", 12 + 32, 1);
  std::copy(entry.begin(), entry.end(), file.begin() + 12);
  write_lesson_file(file);
  EXPECT_EQ(show("title"), 0);
  EXPECT_EQ(MainWindow.context.pen_x, 2);
  EXPECT_EQ(MainWindow.context.pen_y, 1);
}

TEST_F(ShowPictureTest, FailuresUnwindWithTheirNumbersAndTheFileClosed) {
  struct Case {
    const char* name;
    Bytes file;  // empty: none
    int number;
  };
  // 0x07D1 is 2001, one above the limit. The filler 0x27 is a no-op that draws nothing, so the
  // length alone decides the result.
  Bytes long_list(2 + 2001, 0x27);
  long_list[0] = 0x07;
  long_list[1] = 0xD1;
  // 0x07D0 is 2000, the longest list accepted, so this row must return normally.
  Bytes widest(2 + 2000, 0x27);
  widest[0] = 0x07;
  widest[1] = 0xD0;
  const Case cases[] = {
      {"no file", {}, dos_error::FileNotFound},
      {"no member", lesson_file({{"menu", {0, 0}}}), MemberMissingNumber},
      {"a list above 2000", lesson_file({{"title", long_list}}), BadPictureNumber},
      {"fewer bytes than L", lesson_file({{"title", {0x00, 0x05, 0x26, 0x51}}}), BadPictureNumber},
      {"no length", lesson_file({{"title", {0x00}}}), BadPictureNumber},
      {"a member past the end", [] {
         Bytes file = lesson_file({{"title", {0x00, 0x01, 0x27}}});
         // The offset lies far past the end of the file and does not fit a signed 32-bit number;
         // it must still end as a bad picture.
         const Bytes entry = directory_entry_bytes("title", 0x90000000u, 3);
         std::copy(entry.begin(), entry.end(), file.begin() + 12);
         return file;
       }(),
       BadPictureNumber},
      {"a list of 2000", lesson_file({{"title", widest}}), 0},
  };
  for (const Case& c : cases) {
    // Removes the previous row's file; otherwise a row with no file of its own would open that
    // one.
    std::remove(FileName);
    if (!c.file.empty()) write_lesson_file(c.file);
    // The counts start again for each row, so opens and closes of earlier rows do not mix in.
    FileOpens = FileCloses = 0;
    EXPECT_EQ(show("title"), c.number) << c.name;
    expect_closed();
  }
}

TEST_F(ShowPictureTest, AFailingReadUnwindsWithLastDosError) {
  write_lesson_file(lesson_file({{"title", {0x00, 0x02, 0x26, 0x51}}}));
  // The header's and the directory's reads pass; the member's fail.
  host_file_calls.read = [](int fd, void* buffer, std::size_t count) -> ssize_t {
    // Seeking by 0 from the current place only reports the position. Reads that start below 44
    // reach the real file; the member's data begins at 44.
    if (::lseek(fd, 0, SEEK_CUR) < 12 + 32) return ::read(fd, buffer, count);
    // Set before returning -1, as a real failing read does, because the expected number is worked
    // out from this errno value.
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(show("title"), dos_error_for_errno(EIO));
  expect_closed();
}

}  // namespace
