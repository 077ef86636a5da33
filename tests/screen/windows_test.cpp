// Windows: the clip rule, open and close with the save service, the window
// list, raising with repaints, and off-screen composition.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "screen/lines.h"
#include "screen/text_writer.h"
#include "screen_fixture.h"

namespace {

// The windows the repaint callout was asked for, in order.
std::vector<void*> Repainted;

// Stores the bare address, so a test can compare the whole vector with the order it expects. The
// vector is shared by the tests of this file, which is why SetUp empties it.
bool record_repaint(void* window) {
  Repainted.push_back(window);
  return false;
}

// Fills the whole display with a pattern of all four colours.
void paint_background() {
  // Bands three pixels wide step through the colours and shift by one colour from row to row: (0,
  // 0) is 0, (3, 0) and (0, 1) are 1. A byte holds four pixels, so bands and bytes do not line up,
  // and a piece put back a few pixels off changes the picture.
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) store_pixel(x, y, (x / 3 + y) % 4);
  }
}

}  // namespace

// Adds to the screen fixture a store of test windows and a clean window list. Tests may leave
// windows open, because TearDown closes them.
class WindowsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Repainted.clear();
  }
  void TearDown() override {
    // The windows are closed while the list and the objects it points to still exist; the window
    // state is reset after that, and the base fixture goes last.
    close_all_windows();
    reset_windows();
    ScreenTest::TearDown();
  }

  // A framed test window of our own. The fixture keeps it, so that it
  // outlives the window list that TearDown still walks.
  Window& test_window(int left, int top, int right, int bottom, int frame_colour) {
    // The order matters. The clip rule looks at the framed flag, and set_window_rectangle writes
    // clip, cursor and pen into the context, so assigning the context afterwards would wipe them
    // out.
    Window& window = test_windows.emplace_back();
    window.framed = true;
    window.frame_colour = static_cast<std::int16_t>(frame_colour);
    window.context = full_screen_context();
    set_window_rectangle(window, left, top, right, bottom);
    return window;
  }

  // A deque, because emplace_back leaves existing elements where they are. References handed to
  // the tests and pointers in the window list stay valid when more windows are made; a vector
  // could move them.
  std::deque<Window> test_windows;
};

TEST_F(WindowsTest, FixedWindowsStartWithTheirRectanglesAndClips) {
  struct Case {
    const Window* window;
    ScreenRect frame, clip;
    int background, foreground, frame_colour;
  };
  // y grows upwards, so top is the larger number. A framed window's clip lies one pixel inside its
  // frame, MiddleWindow's two pixels (20 to 22, 59 to 57), and the unframed MainWindow's clip is
  // the whole rectangle.
  const std::vector<Case> cases = {
      {&PopupWindow, {0, 199, 319, 24}, {1, 198, 318, 25}, 0, 3, 2},
      {&FullWindow, {0, 199, 319, 24}, {1, 198, 318, 25}, 0, 3, 3},
      {&GraphWindow, {168, 199, 319, 72}, {169, 198, 318, 73}, 0, 3, 1},
      {&MiddleWindow, {20, 59, 299, 30}, {22, 57, 297, 32}, 0, 3, 3},
      {&CommandLineWindow, {0, 23, 319, 12}, {1, 22, 318, 13}, 0, 3, 3},
      {&MessageBox, {0, 121, 319, 108}, {1, 120, 318, 109}, 0, 2, 2},
      {&BottomLine, {0, 11, 319, 0}, {1, 10, 318, 1}, 0, 2, 2},
      {&BottomLineInverse, {0, 11, 319, 0}, {1, 10, 318, 1}, 2, 0, 2},
      {&MainWindow, {0, 199, 319, 12}, {0, 199, 319, 12}, 0, 3, 0},
  };
  for (const Case& c : cases) {
    const Window& w = *c.window;
    EXPECT_EQ(w.frame_left, c.frame.left);
    EXPECT_EQ(w.frame_top, c.frame.top);
    EXPECT_EQ(w.frame_right, c.frame.right);
    EXPECT_EQ(w.frame_bottom, c.frame.bottom);
    ScreenRect clip = get_clip(w.context);
    EXPECT_EQ(clip.left, c.clip.left) << c.frame.left << "," << c.frame.top;
    EXPECT_EQ(clip.top, c.clip.top);
    EXPECT_EQ(clip.right, c.clip.right);
    EXPECT_EQ(clip.bottom, c.clip.bottom);
    EXPECT_EQ(w.context.background, c.background);
    EXPECT_EQ(w.context.foreground, c.foreground);
    EXPECT_EQ(w.frame_colour, c.frame_colour);
    EXPECT_EQ(w.context.cursor_x, c.clip.left);
    EXPECT_EQ(w.context.cursor_y, c.clip.top);
    // Compares addresses, which works because the cases hold pointers to the windows themselves
    // and not copies. MainWindow is the one that must be open from the start.
    EXPECT_EQ(w.open, &w == &MainWindow);
  }
}

TEST_F(WindowsTest, SetRectangleAppliesTheClipRule) {
  struct Case {
    Window* window;
    ScreenRect clip;
  };
  const std::vector<Case> cases = {
      {&PopupWindow, {11, 99, 109, 51}},
      {&MiddleWindow, {12, 98, 108, 52}},  // one pixel further in
      {&MainWindow, {10, 100, 110, 50}},   // unframed
  };
  for (const Case& c : cases) {
    set_window_rectangle(*c.window, 10, 100, 110, 50);
    ScreenRect clip = get_clip(c.window->context);
    EXPECT_EQ(clip.left, c.clip.left);
    EXPECT_EQ(clip.top, c.clip.top);
    EXPECT_EQ(clip.right, c.clip.right);
    EXPECT_EQ(clip.bottom, c.clip.bottom);
    // Setting a rectangle also moves the text cursor and the pen to the clip's top-left corner, so
    // whatever position they had before is lost.
    EXPECT_EQ(c.window->context.cursor_x, c.clip.left);
    EXPECT_EQ(c.window->context.cursor_y, c.clip.top);
    EXPECT_EQ(c.window->context.pen_x, c.clip.left);
    EXPECT_EQ(c.window->context.pen_y, c.clip.top);
  }
}

TEST_F(WindowsTest, PopupRectangleResetsItsColoursAndMode) {
  // All three settings are first moved away from the values expected below, so that the test
  // cannot pass merely because nothing was touched.
  set_foreground(PopupWindow.context, 1);
  set_background(PopupWindow.context, 2);
  set_write_mode(PopupWindow.context, ExclusiveOrMode);
  set_window_rectangle(PopupWindow, 0, 199, 319, 139);
  EXPECT_EQ(PopupWindow.context.foreground, 3);
  EXPECT_EQ(PopupWindow.context.background, 0);
  EXPECT_EQ(PopupWindow.context.write_mode, ReplaceMode);
}

TEST_F(WindowsTest, GraphRectangleIsRecordedForTheGraphs) {
  set_window_rectangle(GraphWindow, 100, 150, 199, 51);
  EXPECT_EQ(GraphWindowClip.left, 101);
  EXPECT_EQ(GraphWindowClip.top, 149);
  EXPECT_EQ(GraphWindowClip.right, 198);
  EXPECT_EQ(GraphWindowClip.bottom, 52);
  // Both edges count: 198 - 101 + 1 = 98 across and 149 - 52 + 1 = 98 down.
  EXPECT_EQ(GraphWindowClip.width, 98);
  EXPECT_EQ(GraphWindowClip.height, 98);
}

TEST_F(WindowsTest, OpenDrawsTheFrameAndClearsAndCloseRestoresExactly) {
  paint_background();
  const std::array<std::uint8_t, CgaMemorySize> before = CgaMemory;
  // Pixel 13 is the second of the byte holding 12 to 15, and 102 the third of the byte holding 100
  // to 103. Pixels 12 and 103 therefore share bytes with the window and must survive both drawing
  // and restoring.
  Window& window = test_window(13, 150, 102, 61, 2);  // edges inside bytes
  open_window(window);
  EXPECT_TRUE(window.open);
  EXPECT_TRUE(window.saved);
  // Two opposite corners and a point on the top and left edges carry the frame colour; the two
  // opposite corners of the clip just inside are cleared to the background.
  EXPECT_EQ(pixel(13, 150), 2);
  EXPECT_EQ(pixel(102, 61), 2);
  EXPECT_EQ(pixel(57, 150), 2);
  EXPECT_EQ(pixel(13, 100), 2);
  EXPECT_EQ(pixel(14, 149), 0);
  EXPECT_EQ(pixel(101, 62), 0);
  EXPECT_EQ(pixel(12, 100), (12 / 3 + 100) % 4) << "outside the window the picture stays";
  // The list runs from bottom to top, so a newly opened window is its last entry.
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &window);
  close_window(window);
  EXPECT_FALSE(window.open);
  EXPECT_FALSE(window.saved);
  EXPECT_TRUE(CgaMemory == before) << "closing gives back exactly what lay under the window";
  EXPECT_EQ(window_list_count(), 1);
}

TEST_F(WindowsTest, OpeningAnOpenWindowOrClosingAClosedOneDoesNothing) {
  Window& window = test_window(40, 100, 80, 60, 3);
  // This window was never opened, so it has no saved area to put back, and nothing may be drawn.
  close_window(window);
  EXPECT_EQ(count_colour(3), 0);
  open_window(window);
  move_cursor(window.context, 42, 98);
  // The letter is a marker inside the window: a second open that cleared again would erase it and
  // change the memory compared below.
  write_string(window.context, "X");
  const std::array<std::uint8_t, CgaMemorySize> drawn = CgaMemory;
  open_window(window);
  EXPECT_TRUE(CgaMemory == drawn) << "a second open neither clears nor saves again";
  // MainWindow and this window; a second open must not list it twice.
  EXPECT_EQ(window_list_count(), 2);
  close_window(window);
  close_window(window);
  EXPECT_EQ(count_colour(3), 0);
}

TEST_F(WindowsTest, MainWindowIsNeverClosed) {
  // Both ways of closing are tried, by name and through the whole list. MainWindow stays open as
  // the single entry, which is why the counts in the other tests start at 1.
  close_window(MainWindow);
  close_all_windows();
  EXPECT_TRUE(MainWindow.open);
  EXPECT_EQ(window_list_count(), 1);
  EXPECT_EQ(window_list_entry(0), &MainWindow);
}

TEST_F(WindowsTest, NestedWindowsCloseInAnyOrder) {
  paint_background();
  const std::array<std::uint8_t, CgaMemorySize> before = CgaMemory;
  // FullWindow spans rows 24 to 199 and so contains both MiddleWindow (30 to 59) and MessageBox
  // (108 to 121). What is saved under those two is FullWindow's interior, so plainly restoring
  // FullWindow first and them afterwards would leave patches of it in the background.
  open_window(FullWindow);
  open_window(MiddleWindow);
  open_window(MessageBox);
  EXPECT_EQ(window_list_count(), 4);
  close_all_windows();
  EXPECT_TRUE(CgaMemory == before);
  EXPECT_FALSE(FullWindow.open);
  EXPECT_FALSE(MessageBox.open);
}

TEST_F(WindowsTest, FrameKeepsColourWidthAndPen) {
  Window& window = test_window(10, 50, 30, 20, 1);
  // Width, pen and colour all differ from what the frame needs, so draw_frame has to work with its
  // own values and leave the context as it found it.
  set_line_width(window.context, 5);
  set_pen(window.context, 15, 25);
  draw_frame(window);
  EXPECT_EQ(window.context.foreground, 3);
  EXPECT_EQ(window.context.line_width, 5);
  EXPECT_EQ(window.context.pen_x, 15);
  EXPECT_EQ(window.context.pen_y, 25);
  // The frame is 21 pixels wide (10 to 30) and 31 high (20 to 50). The two sides add 29 each, as
  // the corners already belong to the top and bottom: 42 + 58 = 100.
  EXPECT_EQ(count_colour(1), 2 * 21 + 2 * 29) << "a one-pixel frame whatever the line width";
  ScreenRect clip = get_clip(window.context);
  EXPECT_EQ(clip.left, 11);
  EXPECT_EQ(clip.top, 49);
}

TEST_F(WindowsTest, RaiseRepaintsTheOverlappingWindowsFromTheBottomUp) {
  callouts.repaint_window = record_repaint;
  // middle meets low in x 80 to 100, y 100 to 150, and top meets low in x 90 to 100, y 80 to 120.
  // chained shares columns 150 to 180 with middle but ends at y 60, below middle's bottom edge at
  // 100.
  Window& low = test_window(0, 150, 100, 50, 1);
  Window& middle = test_window(80, 170, 180, 100, 2);
  Window& apart = test_window(250, 40, 300, 20, 3);     // overlaps nothing
  Window& chained = test_window(150, 60, 200, 30, 1);   // overlaps none of them
  Window& top = test_window(90, 120, 140, 80, 3);
  // The opening order is the stacking order, bottom first, so low starts beneath all the others.
  open_window(low);
  open_window(middle);
  open_window(apart);
  open_window(chained);
  open_window(top);
  EXPECT_TRUE(Repainted.empty()) << "opening repaints nothing";
  raise_window(low);
  // low now on top; below it: middle (overlaps low), apart (no), chained
  // (overlaps neither low nor middle), top (overlaps low). Bottom-up, then
  // low itself.
  const std::vector<void*> expected = {&middle, &top, &low};
  // Compares order as well as content: a window repainted too early would be drawn over by one
  // that belongs beneath it.
  EXPECT_EQ(Repainted, expected);
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &low);
  Repainted.clear();
  raise_window(low);
  EXPECT_TRUE(Repainted.empty()) << "raising the top window changes nothing";
}

TEST_F(WindowsTest, RaiseAlsoRepaintsWindowsDamagedByARepaint) {
  callouts.repaint_window = record_repaint;
  Window& a = test_window(0, 100, 50, 50, 1);
  Window& b = test_window(40, 100, 90, 50, 2);  // overlaps a
  Window& c = test_window(80, 100, 130, 50, 3);  // overlaps b only
  // c is opened first so that raising it has to move it past a and b. b shares x 80 to 90 with c,
  // and a shares x 40 to 50 with b alone.
  open_window(c);
  open_window(a);
  open_window(b);
  raise_window(c);  // list: a, b, c; b overlaps c; a overlaps b
  // a does not overlap c, and nothing below it was repainted: it stays.
  const std::vector<void*> expected = {&b, &c};
  EXPECT_EQ(Repainted, expected);
}

TEST_F(WindowsTest, RaiseOpensAClosedWindow) {
  // The window has not been opened before, so raising must open it and put it at the end of the
  // list.
  raise_window(MiddleWindow);
  EXPECT_TRUE(MiddleWindow.open);
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &MiddleWindow);
}

TEST_F(WindowsTest, DefaultRepaintDrawsTheFrameAndClears) {
  Window& under = test_window(0, 150, 100, 50, 1);
  Window& over = test_window(50, 120, 150, 80, 2);
  open_window(under);
  open_window(over);
  GraphicsContext& inside = under.context;
  set_foreground(inside, 3);
  move_cursor(inside, 2, 148);
  // Five glyphs of 8 pixels cover x 2 to 41, left of over's edge at 50. The text is therefore
  // never hidden by over, and if it is gone after the raise, the repaint removed it.
  write_string(inside, "UNDER");
  raise_window(under);
  EXPECT_TRUE(find_text(CgaMemory.data(), "UNDER", 3).empty()) << "the default repaint clears";
  // x 100 is under's right edge and lies within over's area, so it shows which of the two is on
  // top; (120, 120) is on over's top edge, beyond under's right side.
  EXPECT_EQ(pixel(100, 100), 1) << "under's frame is on top now";
  EXPECT_EQ(pixel(120, 120), 2) << "over's frame outside under stays";
}

TEST_F(WindowsTest, OffScreenCompositionReachesTheDisplayInOneCopy) {
  // Static, because TearDown closes windows after the test body's locals are gone, and the
  // attached memory has to outlive that.
  static std::array<std::uint8_t, FrameBufferSize> memory;
  attach_window_memory(memory.data());
  paint_background();
  begin_off_screen_composition();
  EXPECT_EQ(drawing_target(), memory.data());
  const std::array<std::uint8_t, CgaMemorySize> before = CgaMemory;
  open_window(FullWindow);
  write_string(FullWindow.context, "COMPOSED");
  EXPECT_TRUE(CgaMemory == before) << "nothing reaches the display while composing";
  begin_off_screen_composition();  // nested pairs compose into the same picture
  // Ends the inner pair alone. The display changes at the second show, which matches the first
  // begin.
  show_off_screen_composition();
  EXPECT_TRUE(CgaMemory == before);
  show_off_screen_composition();
  EXPECT_EQ(drawing_target(), display_memory());
  // The cursor was never moved, so the text starts at the clip's top-left corner, (1, 198).
  EXPECT_EQ(find_text(CgaMemory.data(), "COMPOSED", 3, 0), (std::vector<TextPosition>{{1, 198}}));
  close_window(FullWindow);
  // Works only if the composition held the display's picture when FullWindow was opened, since the
  // area under the window was saved from there.
  EXPECT_TRUE(CgaMemory == before) << "the area saved from the composed picture comes back";
}

TEST_F(WindowsTest, ResetDrawingTargetAbandonsAComposition) {
  static std::array<std::uint8_t, FrameBufferSize> memory;
  attach_window_memory(memory.data());
  begin_off_screen_composition();
  reset_drawing_target();
  EXPECT_EQ(drawing_target(), display_memory());
  begin_off_screen_composition();
  EXPECT_EQ(drawing_target(), memory.data()) << "a new composition starts afresh";
  // One show must be enough here. Were the abandoned begin still counted, the target would stay
  // off-screen after it.
  show_off_screen_composition();
  EXPECT_EQ(drawing_target(), display_memory());
}

// The copy has an area of its own: a window composed off-screen between
// the save and the restore does not spoil it.
TEST_F(WindowsTest, SaveAndRestoreScreenKeepTheirCopyApartFromTheWindowMemory) {
  static std::array<std::uint8_t, FrameBufferSize> memory;
  attach_window_memory(memory.data());
  paint_background();
  const std::array<std::uint8_t, CgaMemorySize> before = CgaMemory;
  save_screen();
  clear_screen(context);
  begin_off_screen_composition();
  clear_screen(context);
  show_off_screen_composition();
  // Overwrites the window memory with colour 1 in all pixels. A saved copy kept there would come
  // back as that instead of the background.
  memory.fill(0x55);
  restore_screen();
  EXPECT_TRUE(CgaMemory == before);
}

TEST_F(WindowsTest, ASavedScreenIsPendingUntilItIsRestored) {
  static std::array<std::uint8_t, FrameBufferSize> memory;
  EXPECT_FALSE(saved_screen_pending());
  attach_window_memory(memory.data());
  // A begin and show pair uses the window memory too, so it must not be mistaken for a saved
  // screen.
  begin_off_screen_composition();
  show_off_screen_composition();
  EXPECT_FALSE(saved_screen_pending()) << "composing does not save the screen";
  save_screen();
  EXPECT_TRUE(saved_screen_pending());
  restore_screen();
  EXPECT_FALSE(saved_screen_pending());
}

// Nothing saved: the restore leaves the screen as it is.
TEST_F(WindowsTest, ARestoreWithNothingSavedDoesNothing) {
  paint_background();
  save_screen();
  // Uses up the saved copy. If it could be restored twice, the second restore below would bring
  // the pattern back over the cleared screen.
  restore_screen();
  clear_screen(context);
  const std::array<std::uint8_t, CgaMemorySize> cleared = CgaMemory;
  restore_screen();
  EXPECT_TRUE(CgaMemory == cleared);
}

TEST_F(WindowsTest, FinishingCompositionsShowsWhatWasComposed) {
  static std::array<std::uint8_t, FrameBufferSize> memory;
  attach_window_memory(memory.data());
  finish_off_screen_composition();
  EXPECT_EQ(drawing_target(), display_memory()) << "nothing open: nothing happens";
  begin_off_screen_composition();
  // Two begins are open, yet the single finish below has to end both and copy the picture to the
  // display.
  begin_off_screen_composition();
  store_pixel(5, 5, 3);
  EXPECT_EQ(get_pixel(5, 5), 3) << "drawn into the composition";
  // get_pixel reads the current drawing target, while pixel_at on CgaMemory reads the display
  // itself; the two differ until the composition is finished.
  EXPECT_EQ(pixel_at(CgaMemory.data(), 5, 5), 0);
  finish_off_screen_composition();
  EXPECT_EQ(drawing_target(), display_memory());
  EXPECT_EQ(pixel_at(CgaMemory.data(), 5, 5), 3);
  begin_off_screen_composition();
  EXPECT_EQ(drawing_target(), memory.data()) << "the next composition starts afresh";
  show_off_screen_composition();
}

TEST_F(WindowsTest, ACoveredWindowHasAnOpenOverlappingWindowAboveIt) {
  Window& under = test_window(0, 150, 100, 50, 1);
  Window& apart = test_window(200, 150, 300, 50, 2);
  // over meets under in x 50 to 100, y 80 to 120; apart begins at x 200 and meets neither.
  Window& over = test_window(50, 120, 150, 80, 3);
  EXPECT_FALSE(window_covered(under)) << "not listed";
  open_window(under);
  open_window(apart);
  EXPECT_FALSE(window_covered(under)) << "only a window apart above it";
  open_window(over);
  EXPECT_TRUE(window_covered(under));
  EXPECT_FALSE(window_covered(over));
  EXPECT_FALSE(window_covered(apart)) << "over lies above it but does not meet it";
  // With over closed, apart is still above under in the list, so being lower down is not enough to
  // count as covered.
  close_window(over);
  EXPECT_FALSE(window_covered(under));
  raise_window(under);
  EXPECT_FALSE(window_covered(under));
}
