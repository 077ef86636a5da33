// The graph tool in a fresh calculator run of the built program, headless
// with a key script: the read-outs on the bottom line after each key, and
// the key guides back after Esc, read from the script's snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/snapshot.h"
#include "support/frame_probe.h"
#include "support/run_program.h"

namespace {

// The snapshot `path` as CGA display memory.
std::vector<std::uint8_t> snapshot_frame(const std::string& path) {
  RgbImage image;
  std::string error;
  std::vector<std::uint8_t> frame;
  EXPECT_TRUE(read_png(path, image, error)) << path << ": " << error;
  EXPECT_TRUE(frame_from_snapshot(image, frame)) << path;
  return frame;
}

// Whether `text` stands in colour 3 somewhere on the bottom line.
bool on_bottom_line(const std::vector<std::uint8_t>& frame, const std::string& text) {
  for (const TextPosition& p : find_text(frame.data(), text, 3)) {
    if (p.y <= 11) return true;
  }
  return false;
}

TEST(GraphToolProgram, ReadOutsAfterEachKeyAndTheGuidesAfterEsc) {
  char pattern[] = "/tmp/velmar-graph-tool-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  auto file = [&](const std::string& name) { return (dir / name).string(); };
  // Each snapshot is taken when the program next asks for a key, that is
  // after the key before it has been handled.
  std::ofstream(file("tool.keys")) << "{Alt+F3}{snap " << file("a") << "}{Right}{snap " << file("b")
                                   << "}{Ctrl+Right}{snap " << file("c") << "}{Up}{snap " << file("d")
                                   << "}{Esc}{snap " << file("e") << "}";
  ProgramRun run = run_velmar({"--headless", "--keys=" + file("tool.keys"), file("none.dat"), file("USERS.BKM"),
                               dir.string()});
  EXPECT_EQ(run.exit_code, 240) << run.err;

  const char* const readouts[] = {"(0.0, 0.0)", "(0.1, 0.0)", "(1.5, 0.0)", "(1.5, 0.2)"};
  const char* const shots[] = {"a.png", "b.png", "c.png", "d.png"};
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::uint8_t> frame = snapshot_frame(file(shots[i]));
    EXPECT_TRUE(on_bottom_line(frame, readouts[i])) << shots[i];
    if (i > 0) {
      EXPECT_FALSE(on_bottom_line(frame, readouts[i - 1])) << shots[i] << ": one read-out at a time";
    }
  }
  const std::vector<std::uint8_t> after = snapshot_frame(file("e.png"));
  EXPECT_FALSE(on_bottom_line(after, "(1.5, 0.2)"));
  EXPECT_FALSE(find_text(after.data(), "HELP", 0, 3).empty()) << "the key guides are back";
  std::filesystem::remove_all(dir);
}

}  // namespace
