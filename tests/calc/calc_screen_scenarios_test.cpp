// What only the screen shows of the calculator: the built program is run on
// a key script, headless, and its snapshot is searched for the text drawn
// in the system font.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cga_colours.h"
#include "platform/snapshot.h"
#include "support/frame_probe.h"
#include "support/run_program.h"
#include "support/temp_directory.h"

namespace {

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int FrameBytes = 16384;

using Frame = std::array<std::uint8_t, FrameBytes>;

// The pixel value a snapshot colour stands for: values 1 to 3 show as
// cyan, magenta and white (bright or not) whatever the colour select;
// anything else is the background, value 0.
int pixel_value_of(const std::uint8_t* rgb) {
  for (int value = 1; value <= 3; ++value) {
    for (std::uint8_t intensity : {std::uint8_t{0x00}, std::uint8_t{0x10}}) {
      const RgbColour colour = graphics_pixel_colour(value, intensity);
      if (rgb[0] == colour.red && rgb[1] == colour.green && rgb[2] == colour.blue) return value;
    }
  }
  return 0;
}

// The snapshot PNG packed back into CGA display memory, so that the font
// probes can read it; false when the file is not a 320x200 picture.
bool frame_from_png(const std::string& path, Frame& frame) {
  RgbImage image;
  std::string error;
  if (!read_png(path, image, error) || image.width != ScreenWidth || image.height != ScreenHeight) return false;
  frame.fill(0);
  for (int row = 0; row < ScreenHeight; ++row) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const int value = pixel_value_of(&image.pixels[(static_cast<std::size_t>(row) * ScreenWidth + x) * 3]);
      std::uint8_t& byte = frame[(row & 1) * 8192 + (row / 2) * 80 + x / 4];
      byte = static_cast<std::uint8_t>(byte | (value << (2 * (3 - (x & 3)))));
    }
  }
  return true;
}

class CalculatorScreen : public TempDirectoryTest {
 protected:
  // Runs the calculator alone on `keys` and reads back the picture that
  // the script's {snap shot.png} wrote; the run ends when the keys do.
  void run_and_snap(const std::string& keys) {
    std::remove((root + "/shot.png").c_str());  // no picture of an earlier run
    write_host_file("keys.txt", keys + "{snap " + root + "/shot.png}{Enter}");
    run = run_velmar({"--headless", "--keys=" + root + "/keys.txt", root + "/none.dat", root + "/USERS.BKM",
                      root + "/"});
    ASSERT_TRUE(frame_from_png(root + "/shot.png", frame)) << run.err;
  }

  // Where `text` stands in colour 3, the colour of expressions and lists.
  std::vector<TextPosition> places_of(const std::string& text) { return find_text(frame.data(), text, 3); }

  ProgramRun run;
  Frame frame{};
};

// Each new result goes in at the bottom of the E window, one pixel right of
// its inner left edge; the older ones move up by their height and a gap of
// three rows.
TEST_F(CalculatorScreen, ResultsStackUpwardNewestAtTheBottom) {
  run_and_snap("abc{Enter}y+1{Enter}z{Enter}");
  EXPECT_EQ(places_of("z"), (std::vector<TextPosition>{{2, 35}}));
  EXPECT_EQ(places_of("y+1"), (std::vector<TextPosition>{{2, 48}}));
  EXPECT_EQ(places_of("abc"), (std::vector<TextPosition>{{2, 61}}));
}

// The prompt stands at the left end of the command line and what is typed
// follows it.
TEST_F(CalculatorScreen, ThePromptLeadsTheCommandLine) {
  run_and_snap("ab");
  EXPECT_TRUE(text_at(frame.data(), ">", 1, 22, 3));
  EXPECT_TRUE(text_at(frame.data(), "ab", 9, 22, 3));
}

// After CLR E only what becomes current again is drawn; SHOW OFF keeps
// results out of the window even when it is drawn again from the history.
TEST_F(CalculatorScreen, ClearedAndUnshownResultsStayOffTheWindow) {
  run_and_snap("abc{Enter}y+1{Enter}CLR E{Enter}UNDO{Enter}");
  EXPECT_EQ(places_of("abc"), (std::vector<TextPosition>{{2, 35}}));
  EXPECT_TRUE(places_of("y+1").empty());

  run_and_snap("abc{Enter}SHOW OFF{Enter}y+1{Enter}SHOW ON{Enter}MOVE E 0 199{Enter}");
  EXPECT_EQ(places_of("abc"), (std::vector<TextPosition>{{2, 35}}));
  EXPECT_TRUE(places_of("y+1").empty());
}

// STATUS lists the modes at their start values, one line each, 14 pixels
// apart, and the next command closes the list.
TEST_F(CalculatorScreen, StatusShowsTheStartModes) {
  run_and_snap("STATUS{Enter}");
  const char* const lines[] = {
      "COMPLEX        OFF", "CONSTANT       C",     "ERROR          ON", "EXPAND         ON",
      "NEGEXP         OFF", "RADIANS/DEGREES  RAD", "SHOW           ON", "SIMPREDUCE     ON",
  };
  const std::vector<TextPosition> first = places_of("COLOR            ");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].x, 4);
  int y = first[0].y;
  for (const char* line : lines) {
    y -= 14;
    EXPECT_TRUE(text_at(frame.data(), line, 4, y, 3)) << line;
  }

  run_and_snap("STATUS{Enter}x{Enter}");
  EXPECT_TRUE(places_of("SIMPREDUCE").empty());
}

// STATUS follows the mode commands; a constant of integration taller than
// one line is named, not drawn.
TEST_F(CalculatorScreen, StatusFollowsTheModeCommands) {
  run_and_snap("DEGREES{Enter}NEGEXP ON{Enter}EXPAND OFF{Enter}ERROR OFF{Enter}CON k{Enter}STATUS{Enter}");
  for (const char* line : {"RADIANS/DEGREES  DEG", "NEGEXP         ON", "EXPAND         OFF", "ERROR          OFF",
                           "CONSTANT       k"}) {
    EXPECT_EQ(places_of(line).size(), 1u) << line;
  }

  run_and_snap("CON 1/k{Enter}STATUS{Enter}");
  EXPECT_EQ(places_of("CONSTANT       expression").size(), 1u);
}

// A refused step leaves its message in the error box while the calculator
// goes on reading.
TEST_F(CalculatorScreen, AnErrorStaysInItsBox) {
  run_and_snap("UNDO{Enter}");
  bool found = false;
  for (int colour = 0; colour <= 3; ++colour) {
    if (!find_text(frame.data(), "No history to undo.", colour).empty()) found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
