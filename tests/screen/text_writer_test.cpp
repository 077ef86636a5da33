// The string writer's control and picture bytes.
#include <vector>

#include "screen/font.h"
#include "screen/text_writer.h"
#include "screen_fixture.h"

namespace {

// The callout is a plain function that gets only a position, so the items are collected in a
// global that SetUp empties before each test.
std::vector<TextPosition> MenuItems;

void record_item(int x, int y) { MenuItems.push_back({x, y}); }

}  // namespace

class TextWriterTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The base must run first: it resets the callouts and would undo the recorder installed below.
    // Its TearDown removes the recorder again.
    ScreenTest::SetUp();
    MenuItems.clear();
    callouts.record_menu_item = record_item;
    window.framed = true;
    window.frame_colour = 3;
    window.context = full_screen_context();
  }
  Window window{};
};

// The frame takes one pixel on each side, so text starts at (1, 198). A new line goes down 10
// pixels and back to x 1, and the B then moves the cursor to 9.
TEST_F(TextWriterTest, NewLineGoesToTheNextTextLineAtTheLeftEdge) {
  set_window_rectangle(window, 0, 199, 319, 100);
  write_string(window.context, "A\nB");
  EXPECT_TRUE(text_at(CgaMemory.data(), "A", 1, 198, 3, 0));
  EXPECT_TRUE(text_at(CgaMemory.data(), "B", 1, 188, 3, 0));
  EXPECT_EQ(window.context.cursor_x, 9);
  EXPECT_EQ(window.context.cursor_y, 188);
}

TEST_F(TextWriterTest, ControlBytesTable) {
  struct Case {
    const char* text;
    int cursor_x, cursor_y;  // afterwards, from (41, 150) in a clip starting at x 21
  };
  // Each character cell is 8 pixels wide. Backspace steps back one cell, and both line-end bytes
  // return to the clip's left edge at 21, not to the starting x of 41.
  const std::vector<Case> cases = {
      {"AB", 57, 150},
      {"AB\b", 49, 150},
      {"AB\r", 21, 150},
      {"AB\n", 21, 140},
      {"\x8A\x8B", 57, 150},
      {"\x8A", 49, 150},
      {"\x8D", 49, 150},
      {"\x02", 49, 150},
      {"", 41, 150},
  };
  for (const Case& c : cases) {
    GraphicsContext text = full_screen_context();
    set_clip(text, 21, 199, 300, 20);
    move_cursor(text, 41, 150);
    write_string(text, c.text);
    EXPECT_EQ(text.cursor_x, c.cursor_x) << c.text;
    EXPECT_EQ(text.cursor_y, c.cursor_y) << c.text;
  }
}

TEST_F(TextWriterTest, EnterPictureIsDrawnThreeOnZeroAndTheColoursComeBack) {
  GraphicsContext text = full_screen_context();
  set_foreground(text, 2);
  set_background(text, 1);
  move_cursor(text, 100, 100);
  write_string(text, "\x8A\x8B");
  // The pair ignores the context's 2 on 1.
  EXPECT_TRUE(text_at(CgaMemory.data(), "\x8A\x8B", 100, 100, 3, 0));
  EXPECT_EQ(text.foreground, 2);
  EXPECT_EQ(text.background, 1);
}

TEST_F(TextWriterTest, LoneEnterHalfIsAnOrdinaryCharacter) {
  GraphicsContext text = full_screen_context();
  set_foreground(text, 2);
  move_cursor(text, 100, 100);
  // The literal is split because a hex escape would otherwise take in the letter A as another
  // digit.
  write_string(text, "\x8A" "A");
  EXPECT_TRUE(text_at(CgaMemory.data(), "\x8A" "A", 100, 100, 2, 0));
}

TEST_F(TextWriterTest, DownArrowIsWrittenInverse) {
  GraphicsContext text = full_screen_context();
  set_foreground(text, 2);
  set_background(text, 1);
  move_cursor(text, 60, 60);
  write_string(text, "\x02");
  // The arrow has fixed colours too, 0 on 3.
  EXPECT_TRUE(text_at(CgaMemory.data(), "\x02", 60, 60, 0, 3));
  EXPECT_EQ(text.foreground, 2);
  EXPECT_EQ(text.background, 1);
}

TEST_F(TextWriterTest, MenuMarkerRecordsTheItemAndWritesABlank) {
  GraphicsContext text = full_screen_context();
  set_background(text, 1);
  move_cursor(text, 0, 119);
  write_string(text, " \x8D\n \x8D Yes\n \x8D No");
  // The marker sits in the second cell, hence x 8, and the lines are 10 pixels apart. It still
  // takes up a cell, so Yes follows three blanks.
  const std::vector<TextPosition> expected = {{8, 119}, {8, 109}, {8, 99}};
  EXPECT_EQ(MenuItems, expected);
  EXPECT_TRUE(text_at(CgaMemory.data(), "   Yes", 0, 109, 3, 1));
  EXPECT_TRUE(find_text(CgaMemory.data(), "\x8D", 3).empty()) << "the box itself is the menu's to draw";
}

TEST_F(TextWriterTest, WriteLineEndsWithCarriageReturnAndLineFeed) {
  set_window_rectangle(window, 30, 150, 200, 50);
  write_line(window.context, "one");
  write_line(window.context, "two");
  EXPECT_TRUE(text_at(CgaMemory.data(), "one", 31, 149, 3, 0));
  EXPECT_TRUE(text_at(CgaMemory.data(), "two", 31, 139, 3, 0));
  EXPECT_EQ(window.context.cursor_x, 31);
  // Two lines of 10 pixels below 149: the cursor waits at the start of a third, empty line.
  EXPECT_EQ(window.context.cursor_y, 129);
}
