// The desktop window's library is loaded only when a window is about to
// open: the program is not linked against SDL2 or the display and sound
// libraries behind it, runs without a window never look for it, and a
// window asked for without it is refused with a message and exit 64. The
// library is made missing with --sdl-library, which points the loader at
// a file that does not exist (or is not SDL2), and a display is named that
// is never reached.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "support/test_names.h"

namespace {

// What a run of the program through the shell left.
struct ShellRun {
  int exit_code = -1;
  std::string out, err;
};

// Runs velmar with `arguments` (quoted here) under the display name
// `display`, with `input` on standard input, in the scratch directory.
ShellRun run_with_display(const ScratchDirectory& scratch, const std::string& display,
                          const std::vector<std::string>& arguments, const std::string& input = "") {
  write_whole_file(scratch.file("input.txt"), input);
  std::string command = "cd " + shell_quoted(scratch.file("")) + " && DISPLAY=" + shell_quoted(display) +
                        " WAYLAND_DISPLAY= " + shell_quoted(VELMAR_BINARY);
  for (const std::string& argument : arguments) command += " " + shell_quoted(argument);
  command += " <input.txt >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ShellRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_whole_file(scratch.file("out.txt"));
  run.err = read_whole_file(scratch.file("err.txt"));
  return run;
}

struct RefusedWindow {
  const char* name;
  std::vector<std::string> options;  // besides --sdl-library
  bool not_sdl;                      // the library is there but is not SDL2
};

void PrintTo(const RefusedWindow& c, std::ostream* out) { *out << c.name; }

const RefusedWindow RefusedWindows[] = {
    {"test card in a window", {"--test-card"}, false},
    {"calculator in a window", {"none.dat", "USERS.BKM", "defers"}, false},
    {"key script typed into a window", {"--test-card", "--keys=one.keys"}, false},
    {"library that is not SDL2", {"--test-card"}, true},
};

class WindowLibrary : public ::testing::TestWithParam<RefusedWindow> {};

TEST_P(WindowLibrary, AWindowWithoutItsLibraryIsRefusedWith64) {
  const RefusedWindow& c = GetParam();
  ScratchDirectory scratch;
  write_whole_file(scratch.file("one.keys"), "{Esc}");
  // The C library's compression neighbour is always there and is no SDL2.
  const std::string library = c.not_sdl ? "libz.so.1" : scratch.file("no-such-libSDL2-2.0.so.0");
  std::vector<std::string> arguments = {"--sdl-library=" + library};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ShellRun run = run_with_display(scratch, ":velmar-test-display", arguments);
  EXPECT_EQ(run.exit_code, 64) << run.err;
  const std::string cause = c.not_sdl ? "the library libz.so.1 is not SDL2: it has no SDL_"
                                      : "the SDL2 library " + library + " cannot be loaded";
  EXPECT_NE(run.err.find("velmar: the desktop window cannot open: " + cause), std::string::npos) << run.err;
  // It says what to do instead.
  EXPECT_NE(run.err.find("apt-get install libsdl2-2.0-0"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
}

// The case's name, made a test name.
std::string refused_window_name(const ::testing::TestParamInfo<RefusedWindow>& info) { return test_name_from(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Refusals, WindowLibrary, ::testing::ValuesIn(RefusedWindows), refused_window_name);

// With a display named and the library missing, every run that opens no
// window goes ahead as if the library were there.
TEST(WindowLibraryNotNeeded, RunsWithoutAWindowNeverLoadIt) {
  ScratchDirectory scratch;
  const std::string missing = "--sdl-library=" + scratch.file("no-such-libSDL2-2.0.so.0");
  ShellRun run = run_with_display(scratch, ":velmar-test-display", {missing, "--batch"}, "2x+3x\nSIMP\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "= 2x+3x\n= 5x\n");
  EXPECT_TRUE(run.err.empty()) << run.err;

  run = run_with_display(scratch, ":velmar-test-display", {missing, "--lisp"}, "(CONS 1 2)\nQUIT\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("(1 . 2)"), std::string::npos) << run.out;
  EXPECT_TRUE(run.err.empty()) << run.err;

  // The test card headless, with no keys: the first key read ends the run.
  run = run_with_display(scratch, ":velmar-test-display", {missing, "--headless", "--test-card"});
  EXPECT_EQ(run.exit_code, 240) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
}

// The program itself needs none of the desktop's libraries: ldd lists no
// SDL2, X11, Wayland or sound library among the ones it loads at start.
TEST(WindowLibraryNotNeeded, TheProgramIsNotLinkedAgainstTheDesktopLibraries) {
  ScratchDirectory scratch;
  const std::string listing = scratch.file("ldd.txt");
  ASSERT_EQ(std::system(("ldd " + shell_quoted(VELMAR_BINARY) + " >" + shell_quoted(listing)).c_str()), 0);
  const std::string libraries = read_whole_file(listing);
  EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  for (const char* unwanted : {"SDL", "libX", "xcb", "wayland", "pulse", "asound", "sndfile", "dbus"}) {
    EXPECT_EQ(libraries.find(unwanted), std::string::npos) << unwanted << " in\n" << libraries;
  }
}

}  // namespace
