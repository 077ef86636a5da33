// The desktop window seen from outside: under a virtual X display the test
// card is shown in a 1280x960 window (4 screen pixels across and 4.8 down
// for each frame-buffer pixel), a screenshot of the X screen is taken while
// it waits for its key, and sampling the screenshot at the centre of each
// frame-buffer pixel's area gives back the headless snapshot exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/snapshot.h"
#include "program_runner.h"

namespace {

constexpr int WindowWidth = 1280, WindowHeight = 960;
constexpr int FrameWidth = 320, FrameHeight = 200;

bool command_exists(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// How many frame-buffer pixels the screenshot shows in another colour than
// the reference (all of them when it is not the size of the window).
long mismatches(const RgbImage& screenshot, const RgbImage& reference, std::string& first) {
  if (screenshot.width != WindowWidth || screenshot.height != WindowHeight) {
    first = "screenshot is " + std::to_string(screenshot.width) + "x" + std::to_string(screenshot.height);
    return FrameWidth * FrameHeight;
  }
  const double across = double(WindowWidth) / FrameWidth, down = double(WindowHeight) / FrameHeight;
  long count = 0;
  for (int j = 0; j < FrameHeight; ++j) {
    for (int i = 0; i < FrameWidth; ++i) {
      int x = static_cast<int>(std::floor(across * i + across / 2));
      int y = static_cast<int>(std::floor(down * j + down / 2));
      const std::uint8_t* shown = &screenshot.pixels[(std::size_t(y) * WindowWidth + x) * 3];
      const std::uint8_t* wanted = &reference.pixels[(std::size_t(j) * FrameWidth + i) * 3];
      if (shown[0] == wanted[0] && shown[1] == wanted[1] && shown[2] == wanted[2]) continue;
      if (count++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d,%d) shows %02X%02X%02X, wanted %02X%02X%02X", i, j, shown[0],
                      shown[1], shown[2], wanted[0], wanted[1], wanted[2]);
        first = text;
      }
    }
  }
  return count;
}

TEST(DesktopWindow, ShowsTheTestCardExactlyAsTheHeadlessSnapshot) {
  if (!command_exists("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (make deps installs xvfb)";
  ASSERT_TRUE(command_exists("import")) << "ImageMagick's import is missing (make deps installs imagemagick)";
  ScratchDirectory scratch;

  const std::string reference_file = scratch.file("reference.png");
  ProgramRun headless = run_velmar({"--headless", "--test-card", "--snap=" + reference_file}, scratch);
  ASSERT_EQ(headless.exit_code, 240) << headless.standard_error;
  RgbImage reference;
  std::string error;
  ASSERT_TRUE(read_png(reference_file, reference, error)) << error;

  // The card waits 8 seconds for its key; screenshots are taken meanwhile.
  // Leak checking is off for this one run: the X and D-Bus libraries under
  // SDL keep allocations to the end of the process.
  write_whole_file(scratch.file("wait.keys"), "{wait 8}{Esc}");
  const std::string script =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" \"$VELMAR\" --window=1280x960 --test-card --keys=\"$DIR/wait.keys\" 2>\"$DIR/velmar.err\" &\n"
      "pid=$!\n"
      "i=0\n"
      "while kill -0 $pid 2>/dev/null && [ $i -lt 80 ]; do\n"
      "  sleep 0.25\n"
      "  import -window root \"$DIR/shot_$i.png\" 2>/dev/null\n"
      "  i=$((i+1))\n"
      "done\n"
      "wait $pid\n"
      "echo $? >\"$DIR/velmar.code\"\n";
  write_whole_file(scratch.file("show.sh"), script);
  const std::string command = "VELMAR=" + shell_quoted(VELMAR_BINARY) + " DIR=" + shell_quoted(scratch.path.string()) +
                              " xvfb-run -a -s '-screen 0 1280x960x24' sh " + shell_quoted(scratch.file("show.sh")) +
                              " >" + shell_quoted(scratch.file("xvfb.log")) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_whole_file(scratch.file("xvfb.log"));
  EXPECT_EQ(read_whole_file(scratch.file("velmar.code")), "0\n") << read_whole_file(scratch.file("velmar.err"));

  long best = FrameWidth * FrameHeight;
  std::string best_first = "no screenshot was taken";
  int shots = 0;
  for (int i = 0; std::filesystem::exists(scratch.file("shot_" + std::to_string(i) + ".png")); ++i) {
    RgbImage screenshot;
    if (!read_png(scratch.file("shot_" + std::to_string(i) + ".png"), screenshot, error)) continue;
    ++shots;
    std::string first;
    long count = mismatches(screenshot, reference, first);
    if (count < best) {
      best = count;
      best_first = first;
    }
    if (best == 0) break;
  }
  EXPECT_EQ(best, 0) << best_first << " (" << shots << " screenshots)";
}

}  // namespace
