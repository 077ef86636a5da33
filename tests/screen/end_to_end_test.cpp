// A screen composed off-screen from windows, text, lines, a circle and a
// flood fill through the real primitives, checked with the text finder and
// against a stored picture.
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "screen/flood_fill.h"
#include "screen/lines.h"
#include "screen/text_writer.h"
#include "screen/video_mode.h"
#include "screen_fixture.h"

namespace {

const std::string StoredPicture = std::string(VELMAR_TEST_DATA) + "/screen_composition.png";

// Builds the screen: a titled main screen, a graph window with axes, a
// circle and a filled disc, and a message box over it all.
void compose_screen() {
  // Everything up to show_off_screen_composition is drawn off-screen, so the tests may read
  // CgaMemory only after that closing call.
  begin_off_screen_composition();
  GraphicsContext& main = MainWindow.context;
  clear_window(main);
  move_cursor(main, 8, 194);
  write_line(main, "Solve x\xB2-4=0 for x:");
  // The literals are split because a hex escape takes in every hex digit after it: unsplit, \x0F
  // followed by 2 would be read as the single escape \x0F2.
  write_line(main, "  x=\x0F" "2 \x10\x18r\xB2 a\x1B" "b\x1D" "c\x1F" "d");
  write_string(main, "Press \x8A\x8B to go on.");

  open_window(GraphWindow);
  GraphicsContext& graph = GraphWindow.context;
  set_foreground(graph, 1);
  draw_line(graph, 169, 135, 318, 135);
  draw_line(graph, 243, 73, 243, 198);
  set_foreground(graph, 3);
  draw_circle(graph, 243, 135, 40);
  set_foreground(graph, 2);
  draw_circle(graph, 280, 170, 12);
  // The fill spreads through pixels of the seed's colour, so it must come before the dotted line,
  // which crosses this disc (near y 162 at x 280) and would leave unfilled pixels in it.
  flood_fill(graph, 280, 170, 2);
  set_line_style(graph, 4);
  set_foreground(graph, 3);
  draw_line(graph, 169, 80, 318, 190);
  set_line_style(graph, 1);

  set_window_rectangle(MessageBox, 40, 121, 151, 108);
  open_window(MessageBox);
  move_cursor(MessageBox.context, 42, 119);
  write_string(MessageBox.context, "Well done!");
  show_off_screen_composition();
}

}  // namespace

class EndToEndTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    attach_window_memory(memory.data());
    bios_set_colour_select(0x10);
  }
  void TearDown() override {
    // The windows are globals that were handed a pointer into this fixture's array, so they are
    // closed while it still exists and before the next test uses them.
    close_all_windows();
    reset_windows();
    ScreenTest::TearDown();
  }
  std::array<std::uint8_t, FrameBufferSize> memory{};
};

TEST_F(EndToEndTest, ComposedScreenShowsItsTextAndDrawings) {
  compose_screen();
  const std::uint8_t* frame = CgaMemory.data();
  EXPECT_EQ(find_text(frame, "Solve x", 3, 0), (std::vector<TextPosition>{{8, 194}}));
  // Characters are 8 pixels wide, so the seven of "Solve x" starting at 8 put the next one at 8 +
  // 7 * 8 = 64.
  EXPECT_EQ(find_text(frame, "\xB2-4=0", 3, 0), (std::vector<TextPosition>{{64, 194}}));
  EXPECT_EQ(find_text(frame, "x=\x0F" "2", 3, 0), (std::vector<TextPosition>{{16, 184}}));
  EXPECT_EQ(find_text(frame, "\x10\x18r", 3, 0).size(), 1u);
  EXPECT_EQ(find_text(frame, "a\x1B" "b\x1D" "c\x1F" "d", 3, 0).size(), 1u);
  EXPECT_EQ(find_text(frame, "Press ", 3, 0), (std::vector<TextPosition>{{0, 174}})) << "a new line starts at the clip";
  EXPECT_EQ(find_text(frame, "\x8A\x8B", 3, 0), (std::vector<TextPosition>{{48, 174}}));
  EXPECT_EQ(find_text(frame, "Well done!", 2, 0), (std::vector<TextPosition>{{42, 119}}));
  EXPECT_TRUE(find_text(frame, "Well done!", 3).empty());

  EXPECT_EQ(pixel(168, 199), 1) << "graph window frame";
  EXPECT_EQ(pixel(40, 121), 2) << "message box frame";
  EXPECT_EQ(pixel(200, 135), 1) << "the horizontal axis";
  // The circle's rightmost point is 243 + 40 = 283; it reads 3, not the axis's 1, because the
  // circle was drawn later.
  EXPECT_EQ(pixel(283, 135), 3) << "the circle meets the axis";
  EXPECT_EQ(pixel(280, 170), 2) << "the filled disc";
  EXPECT_EQ(pixel(276, 168), 2);
  EXPECT_EQ(pixel(295, 170), 0) << "outside the disc";
  EXPECT_EQ(pixel(169, 80), 3) << "the dotted line starts drawn";
}

TEST_F(EndToEndTest, ComposedScreenMatchesTheStoredPicture) {
  compose_screen();
  const char* update = std::getenv("VELMAR_UPDATE_TEST_DATA");
  // An empty variable counts as unset. A newly written picture ends in a skip, not a pass, since
  // it has been compared with nothing.
  if ((update && *update) || !std::ifstream(StoredPicture)) {
    ASSERT_TRUE(write_frame_png(CgaMemory.data(), CgaColourSelect, StoredPicture));
    GTEST_SKIP() << "wrote " << StoredPicture << "; check it and keep it";
  }
  EXPECT_EQ(count_png_differences(CgaMemory.data(), CgaColourSelect, StoredPicture, 0, 199, 320, 200), 0);
}

TEST_F(EndToEndTest, ClosingTheWindowsGivesBackTheMainScreen) {
  compose_screen();
  // Windows are closed in the reverse of their opening order.
  close_window(MessageBox);
  close_window(GraphWindow);
  EXPECT_EQ(find_text(CgaMemory.data(), "Solve x", 3, 0).size(), 1u);
  // The main screen's text is in colour 3, so any 1 or 2 left would be a remnant of the two
  // windows.
  EXPECT_EQ(count_colour(1), 0);
  EXPECT_EQ(count_colour(2), 0);
}
