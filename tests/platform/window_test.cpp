// The desktop window seen from outside: under a virtual X display the test
// card is shown in a 1280x960 window (4 screen pixels across and 4.8 down
// for each frame-buffer pixel), a screenshot of the X screen is taken while
// it waits for its key, and sampling the screenshot at the centre of each
// frame-buffer pixel's area gives back the headless snapshot exactly. The
// calculator is shown the same way, with a line typed into it by a key script.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "platform/snapshot.h"
#include "program_runner.h"
#include "support/frame_probe.h"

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

// Runs the shell command `launch` under a virtual X display of 1280x960
// ($VELMAR names the program, $KEYS the key script `keys_file`), taking a
// screenshot of the X screen every quarter second while it runs (shot_0.png,
// shot_1.png, ... in the scratch directory). Leak checking is off for this
// run: the X and D-Bus libraries under SDL keep allocations to the end of
// the process. Gives what went wrong, or "" when the command ran and ended
// with status 0.
std::string launch_in_window(const ScratchDirectory& scratch, const std::string& launch, const std::string& keys_file) {
  const std::string script =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + launch +
      " 2>\"$DIR/velmar.err\" &\n"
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
                              " KEYS=" + shell_quoted(keys_file) + " xvfb-run -a -s '-screen 0 1280x960x24' sh " +
                              shell_quoted(scratch.file("show.sh")) + " >" + shell_quoted(scratch.file("xvfb.log")) +
                              " 2>&1";
  if (std::system(command.c_str()) != 0) return "xvfb-run failed: " + read_whole_file(scratch.file("xvfb.log"));
  if (read_whole_file(scratch.file("velmar.code")) != "0\n") {
    return "velmar ended with " + read_whole_file(scratch.file("velmar.code")) + read_whole_file(scratch.file("velmar.err"));
  }
  return "";
}

// Runs velmar in a 1280x960 window with `arguments` (already quoted for
// the shell) and the key script `keys_file`, as launch_in_window does.
std::string run_in_window(const ScratchDirectory& scratch, const std::string& arguments,
                          const std::string& keys_file) {
  return launch_in_window(scratch, "\"$VELMAR\" --window=1280x960 --keys=\"$KEYS\" " + arguments, keys_file);
}

// The fewest mismatching frame-buffer pixels of any screenshot against
// `reference`, with the first mismatch of that screenshot and the number of
// screenshots read.
long closest_screenshot(const ScratchDirectory& scratch, const RgbImage& reference, std::string& first,
                        int& shots) {
  long best = FrameWidth * FrameHeight;
  first = "no screenshot was taken";
  shots = 0;
  std::string error;
  for (int i = 0; std::filesystem::exists(scratch.file("shot_" + std::to_string(i) + ".png")); ++i) {
    RgbImage screenshot;
    if (!read_png(scratch.file("shot_" + std::to_string(i) + ".png"), screenshot, error)) continue;
    ++shots;
    std::string this_first;
    long count = mismatches(screenshot, reference, this_first);
    if (count < best) {
      best = count;
      first = this_first;
    }
    if (best == 0) break;
  }
  return best;
}

TEST(DesktopWindow, ShowsTheTestCardExactlyAsTheHeadlessSnapshot) {
  if (!command_exists("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (make deps installs xvfb)";
  ASSERT_TRUE(command_exists("import")) << "ImageMagick's import is missing (make deps installs imagemagick)";
  ScratchDirectory scratch;

  const std::string reference_file = scratch.file("reference.png");
  ProgramRun headless = run_velmar({"--headless", "--test-card", "--snap=" + reference_file});
  ASSERT_EQ(headless.exit_code, 240) << headless.err;
  RgbImage reference;
  std::string error;
  ASSERT_TRUE(read_png(reference_file, reference, error)) << error;

  // The card waits 8 seconds for its key; screenshots are taken meanwhile.
  write_whole_file(scratch.file("wait.keys"), "{wait 8}{Esc}");
  const std::string failure = run_in_window(scratch, "--test-card", scratch.file("wait.keys"));
  ASSERT_EQ(failure, "");

  std::string first;
  int shots = 0;
  EXPECT_EQ(closest_screenshot(scratch, reference, first, shots), 0) << first << " (" << shots << " screenshots)";
}

// The calculator run with no lesson file: a line typed, simplified, and then
// an 8-second wait at the prompt before F9 leaves. The snapshot is taken as
// the wait starts, once the answer stands in the E window.
std::string calculator_keys(const std::string& snapshot_file) {
  return "2x+3x{Enter}SIMP{Enter}{snap " + snapshot_file + "}{wait 8}{F9}";
}

TEST(DesktopWindow, ShowsTheCalculatorAsTheHeadlessSnapshotWithTheAnswerAndPrompt) {
  if (!command_exists("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (make deps installs xvfb)";
  ASSERT_TRUE(command_exists("import")) << "ImageMagick's import is missing (make deps installs imagemagick)";
  ScratchDirectory scratch;
  const std::string lesson_files = shell_quoted(scratch.file("none.dat")) + " " +
                                   shell_quoted(scratch.file("USERS.BKM")) + " " + shell_quoted(scratch.path.string());

  const std::string reference_file = scratch.file("reference.png");
  write_whole_file(scratch.file("headless.keys"), calculator_keys(reference_file));
  ProgramRun headless = run_velmar({"--headless", "--keys=" + scratch.file("headless.keys"), scratch.file("none.dat"),
                                    scratch.file("USERS.BKM"), scratch.path.string()});
  ASSERT_EQ(headless.exit_code, 0) << headless.err;
  RgbImage reference;
  std::string error;
  ASSERT_TRUE(read_png(reference_file, reference, error)) << error;

  // The headless picture holds the typed line, its simplified answer on the
  // line below it, the prompt at the start of the command line under them,
  // and the status line's mode name.
  std::vector<std::uint8_t> frame;
  ASSERT_TRUE(frame_from_snapshot(reference, frame));
  const std::vector<TextPosition> typed = find_text(frame.data(), "2x+3x", 3);
  const std::vector<TextPosition> answer = find_text(frame.data(), "5x", 3);
  const std::vector<TextPosition> prompt = find_text(frame.data(), ">", 3);
  ASSERT_EQ(typed.size(), 1u);
  ASSERT_EQ(answer.size(), 1u);
  ASSERT_FALSE(prompt.empty());
  EXPECT_EQ(answer[0].x, typed[0].x);
  EXPECT_LT(answer[0].y, typed[0].y);
  EXPECT_TRUE(std::any_of(prompt.begin(), prompt.end(), [&](const TextPosition& p) {
    return p.x < 8 && p.y < answer[0].y;
  })) << "no prompt below the answer at (" << answer[0].x << "," << answer[0].y << "); the first prompt is at ("
        << prompt[0].x << "," << prompt[0].y << ")";
  EXPECT_EQ(find_text(frame.data(), "CALC", 0, 3).size(), 1u);

  const std::string window_snapshot = scratch.file("window.png");
  write_whole_file(scratch.file("window.keys"), calculator_keys(window_snapshot));
  const std::string failure = run_in_window(scratch, lesson_files, scratch.file("window.keys"));
  ASSERT_EQ(failure, "");

  // The window's own frame buffer stood as the headless one at that point,
  // and the screen showed it.
  RgbImage shown_frame;
  ASSERT_TRUE(read_png(window_snapshot, shown_frame, error)) << error;
  EXPECT_TRUE(shown_frame.pixels == reference.pixels) << "the window's frame buffer differs from the headless one";
  std::string first;
  int shots = 0;
  EXPECT_EQ(closest_screenshot(scratch, reference, first, shots), 0) << first << " (" << shots << " screenshots)";
}

// `xvfb-run make run`: the sample course's title picture in the window, and
// after Enter the sign-on prompt, each as the headless run shows it; EXIT at
// the prompt ends the run, and make with it, without a failure.
TEST(DesktopWindow, MakeRunShowsTheTitleAndAfterEnterTheSignOnPrompt) {
  if (!command_exists("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (make deps installs xvfb)";
  ASSERT_TRUE(command_exists("import")) << "ImageMagick's import is missing (make deps installs imagemagick)";
  ScratchDirectory scratch;
  const std::string build = std::string(VELMAR_BINARY).substr(0, std::string(VELMAR_BINARY).rfind('/'));
  const std::string course = build + "/courses/sample.dat";

  const ProgramRun users = run_velmar_author({"users", "new", scratch.file("USERS.BKM"), "TEACHER"});
  ASSERT_EQ(users.exit_code, 0) << users.err;
  write_whole_file(scratch.file("headless.keys"), "{snap " + scratch.file("title.png") + "}{Enter}{snap " +
                                                      scratch.file("prompt.png") + "}{Esc}y{Enter}");
  ProgramRun headless = run_velmar({"--headless", "--keys=" + scratch.file("headless.keys"), course,
                                    scratch.file("USERS.BKM"), scratch.path.string()});
  ASSERT_EQ(headless.exit_code, 255) << headless.err;
  RgbImage title, prompt;
  std::string error;
  ASSERT_TRUE(read_png(scratch.file("title.png"), title, error)) << error;
  ASSERT_TRUE(read_png(scratch.file("prompt.png"), prompt, error)) << error;

  write_whole_file(scratch.file("window.keys"), "{wait 5}{Enter}{wait 5}{Esc}y{Enter}");
  const std::string failure = launch_in_window(
      scratch,
      "unset MAKEFLAGS MFLAGS MAKELEVEL; make --no-print-directory -C " + shell_quoted(VELMAR_SOURCE_DIR) +
          " -o build -o deps run BUILD=" + shell_quoted(build) + " RUN_DIR=\"$DIR/run\"" +
          " RUN_OPTIONS=\"--window=1280x960 --keys=$KEYS\" >\"$DIR/make.out\"",
      scratch.file("window.keys"));
  ASSERT_EQ(failure, "") << read_whole_file(scratch.file("make.out"));

  for (const RgbImage* reference : {&title, &prompt}) {
    std::string first;
    int shots = 0;
    EXPECT_EQ(closest_screenshot(scratch, *reference, first, shots), 0)
        << (reference == &title ? "title: " : "sign-on prompt: ") << first << " (" << shots << " screenshots)";
  }
}

}  // namespace
