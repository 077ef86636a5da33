// The BIOS teletype: the 80x25 text screen in text mode, the 40x20 grid of
// the system font in graphics mode, controls, wrapping and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/cga_colours.h"
#include "platform/display_state.h"
#include "platform_fixture.h"

namespace {

// A font in which every glyph is a frame: top and bottom rows full, the
// rows between with their outer pixels set. 'I' is a single middle column.
const std::uint8_t* test_glyph(std::uint8_t code) {
  static const std::uint8_t frame[10] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  static const std::uint8_t column[10] = {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
  return code == 'I' ? column : frame;
}

class Teletype : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    callouts.font_glyph = test_glyph;
  }
  void type(const std::string& text, int colour = 3) {
    for (char c : text) bios_teletype(static_cast<std::uint8_t>(c), colour);
  }
  std::string text_row(int row) { return std::string(TextScreen[row].data(), TextColumns); }
  std::string trimmed_row(int row) {
    std::string line = text_row(row);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  int pixel(int x, int row) { return cga_pixel_value(CgaMemory.data(), x, row); }
};

TEST_F(Teletype, TextModeObeysCarriageReturnLineFeedAndBackspace) {
  bios_set_video_mode(3);
  type("AB\rC\nD\bE");
  EXPECT_EQ(trimmed_row(0), "CB");
  EXPECT_EQ(trimmed_row(1), " E");
  EXPECT_EQ(teletype_row(), 1);
  EXPECT_EQ(teletype_column(), 2);
  type("\r\b");  // backspace stops at the left edge
  EXPECT_EQ(teletype_column(), 0);
}

TEST_F(Teletype, TextModeWrapsAtColumn80AndScrollsAtTheBottom) {
  bios_set_video_mode(3);
  type(std::string(80, 'x') + "y");
  EXPECT_EQ(trimmed_row(1), "y");
  bios_set_video_mode(3);
  for (char letter = 'A'; letter <= 'Z'; ++letter) type(std::string(1, letter) + "\r\n");
  EXPECT_EQ(trimmed_row(0), "C");
  EXPECT_EQ(trimmed_row(23), "Z");
  EXPECT_EQ(trimmed_row(24), "");
  EXPECT_EQ(teletype_row(), 24);
}

TEST_F(Teletype, GraphicsModeDrawsTheSystemFontOnA40By20Grid) {
  bios_set_video_mode(4);
  CgaMemory.fill(0xFF);  // the cell is replaced, not drawn over
  type("AI", 3);
  // 'A' in the cell at x 0..7, rows 0..9.
  EXPECT_EQ(pixel(0, 0), 3);
  EXPECT_EQ(pixel(7, 0), 3);
  EXPECT_EQ(pixel(0, 4), 3);
  EXPECT_EQ(pixel(3, 4), 0);
  EXPECT_EQ(pixel(7, 9), 3);
  // 'I' in the next cell: only column x 11.
  EXPECT_EQ(pixel(11, 5), 3);
  EXPECT_EQ(pixel(10, 5), 0);
  EXPECT_EQ(pixel(12, 5), 0);
  EXPECT_EQ(pixel(16, 5), 3);  // untouched beyond the two cells
  EXPECT_EQ(pixel(3, 10), 3);
  type("\r\nI", 1);
  EXPECT_EQ(pixel(3, 15), 1);
  EXPECT_EQ(pixel(2, 15), 0);
}

TEST_F(Teletype, GraphicsModeWrapsAfter40ColumnsAndScrollsAfter20Lines) {
  bios_set_video_mode(4);
  type(std::string(40, 'I') + "I");
  EXPECT_EQ(pixel(3, 10), 3);  // the 41st character starts line 2
  EXPECT_EQ(teletype_row(), 1);
  bios_set_video_mode(4);
  type("I");  // line 1, then 19 more lines and one line feed past the bottom
  for (int line = 0; line < 19; ++line) type("\r\n");
  EXPECT_EQ(teletype_row(), 19);
  type("\r\n");
  EXPECT_EQ(teletype_row(), 19);
  EXPECT_EQ(pixel(3, 5), 0);  // line 1 scrolled off the top
  for (int row = 190; row < 200; ++row) EXPECT_EQ(pixel(0, row), 0);
  bios_set_video_mode(4);
  for (int line = 0; line < 19; ++line) type("\r\n");
  type("I\r\n");  // written on the last line, then scrolled up one line
  EXPECT_EQ(pixel(3, 185), 3);
  EXPECT_EQ(pixel(3, 195), 0);
}

TEST_F(Teletype, EchoCopiesEveryCharacterToStandardError) {
  platform_options.echo_text = true;
  bios_set_video_mode(3);
  testing::internal::CaptureStderr();
  type("hi\r\n");
  bios_set_video_mode(4);
  type("ok");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "hi\r\nok");
}

}  // namespace
