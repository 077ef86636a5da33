// Running the built calculator alone on a key script, headless, and
// reading back the snapshot that the script took, as CGA display memory
// that the font probes can search.
#pragma once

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

namespace calculator_screen_run {

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr int FrameBytes = 16384;

using Frame = std::array<std::uint8_t, FrameBytes>;

// The pixel value a snapshot colour stands for: values 1 to 3 show as
// cyan, magenta and white (bright or not) whatever the colour select;
// anything else is the background, value 0.
inline int pixel_value_of(const std::uint8_t* rgb) {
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
inline bool frame_from_png(const std::string& path, Frame& frame) {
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

}  // namespace calculator_screen_run

class CalculatorScreen : public TempDirectoryTest {
 protected:
  // Runs the calculator alone on `keys` and reads back the picture that
  // the script's {snap shot.png} wrote; the run ends when the keys do.
  void run_and_snap(const std::string& keys) {
    std::remove((root + "/shot.png").c_str());  // no picture of an earlier run
    write_host_file("keys.txt", keys + "{snap " + root + "/shot.png}{Enter}");
    run = run_velmar({"--headless", "--keys=" + root + "/keys.txt", root + "/none.dat", root + "/USERS.BKM",
                      root + "/"});
    ASSERT_TRUE(calculator_screen_run::frame_from_png(root + "/shot.png", frame)) << run.err;
  }

  // Where `text` stands in colour 3, the colour of expressions and lists.
  std::vector<TextPosition> places_of(const std::string& text) { return find_text(frame.data(), text, 3); }

  ProgramRun run;
  calculator_screen_run::Frame frame{};
};
