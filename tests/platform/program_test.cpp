// The platform seen from outside the program: refusals end with 64 before
// the program starts, a key script that runs out ends it with 240, and the
// test card can be snapped headless.
#include <gtest/gtest.h>

#include "platform/snapshot.h"
#include "program_runner.h"

namespace {

// The system's own words: no lesson file, so the calculator alone would run.
std::vector<std::string> with_words(const ScratchDirectory& scratch, std::vector<std::string> options) {
  options.push_back(scratch.file("none.dat"));
  options.push_back(scratch.file("USERS.BKM"));
  options.push_back(scratch.file("defers"));
  return options;
}

TEST(PlatformProgram, RefusalsEndWith64AndSayWhy) {
  ScratchDirectory scratch;
  write_whole_file(scratch.file("bad.keys"), "ab\n {Enter}{Entre}");
  struct Case {
    std::vector<std::string> options;
    std::string said;
  };
  const Case cases[] = {
      {{"--headless", "--keys=" + scratch.file("bad.keys")}, scratch.file("bad.keys") + ":2:9: unknown key name {Entre}"},
      {{"--keys=" + scratch.file("missing.keys")}, "cannot read the key script"},
      {{}, "no display was found"},
      {{"--window=640x480"}, "xvfb-run"},
      {{"--headless", "--printer=" + scratch.file("no/dir/lpt")}, "cannot write the printer file"},
      {{"--seed=x"}, "--seed=x"},
      {{"--window=640"}, "--window=640"},
      {{"--printer-fail-after=-1"}, "--printer-fail-after=-1"},
      {{"--keys="}, "--keys="},
      {{"--headless=yes"}, "--headless=yes"},
  };
  for (const Case& c : cases) {
    ProgramRun run = run_velmar(with_words(scratch, c.options));
    EXPECT_EQ(run.exit_code, 64) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

TEST(PlatformProgram, TestCardSnapsHeadlessAndEndsWhenTheKeysRunOut) {
  ScratchDirectory scratch;
  const std::string snap = scratch.file("card.png");
  ProgramRun run = run_velmar({"--headless", "--test-card", "--snap=" + snap});
  EXPECT_EQ(run.exit_code, 240) << run.err;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(read_png(snap, width, height, rgb));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  std::size_t lit = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) lit += rgb[i] || rgb[i + 1] || rgb[i + 2];
  EXPECT_GT(lit, 1000u) << "the test card draws something";
}

TEST(PlatformProgram, TestCardEndsWith0AfterAKey) {
  ScratchDirectory scratch;
  write_whole_file(scratch.file("one.keys"), "{wait 3}{Esc}");
  ProgramRun run = run_velmar({"--test-card", "--keys=" + scratch.file("one.keys")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
