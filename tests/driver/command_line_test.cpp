// The command line: word counts, the usage text, U= and /K in words 4 and 5,
// the defer directory, platform options and the start-up refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "driver/program_state.h"
#include "driver/startup.h"
#include "support/run_program.h"

namespace {

constexpr const char* Usage = "Usage: VELMAR <dat_file> <bkm_file> <defer_path> [U=<user_name>]";

struct WordCase {
  std::vector<std::string> words;  // after the program name
  bool accepted;
  std::string user_name;
  bool enhanced_keyboard;
};

TEST(CommandLine, WordRules) {
  const WordCase cases[] = {
      {{"a", "b"}, false, "", false},
      {{"a", "b", "c"}, true, "", false},
      {{"a", "b", "c", "U=ANN"}, true, "ANN", false},
      {{"a", "b", "c", "u=ANN"}, true, "ANN", false},
      {{"a", "b", "c", "U="}, true, "", false},
      {{"a", "b", "c", "/k", "U=ANN"}, true, "ANN", true},
      {{"a", "b", "c", "U=ANN", "/K"}, true, "ANN", true},
      // Word 4 wins: with U= in both, the fourth word's name is taken.
      {{"a", "b", "c", "U=ANN", "U=BOB"}, true, "ANN", false},
      // With six words, word 5 is tested when word 4 does not match.
      {{"a", "b", "c", "X", "u=BOB"}, true, "BOB", false},
      {{"a", "b", "c", "/K"}, true, "", true},
      {{"a", "b", "c", "/KK"}, true, "", false},
      {{"a", "b", "c", "UU=X"}, true, "", false},
      {{"a", "b", "c", "d", "e", "f"}, false, "", false},
  };
  for (const WordCase& c : cases) {
    std::vector<std::string> words = {"velmar"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    ProgramArguments arguments;
    SCOPED_TRACE(testing::PrintToString(c.words));
    ASSERT_EQ(parse_arguments(words, arguments), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(arguments.lesson_file, "a");
    EXPECT_EQ(arguments.user_list_file, "b");
    EXPECT_EQ(arguments.user_name, c.user_name);
    EXPECT_EQ(arguments.enhanced_keyboard, c.enhanced_keyboard);
  }
}

TEST(CommandLine, DeferDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"A:", "A:"},
      {"C:\\DEFERS\\", "C:\\DEFERS\\"},
      {"C:\\DEFERS", "C:\\DEFERS\\"},
      {"defers/", "defers/\\"},
      {"", "\\"},
  };
  for (auto [given, kept] : cases) EXPECT_EQ(defer_directory(given), kept) << given;
}

TEST(CommandLine, WrongWordCountPrintsUsageWithoutLineEnd) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"a"}, {"a", "b"}, {"a", "b", "c", "d", "e", "f"}}) {
    ProgramRun run = run_velmar(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, Usage);
  }
}

TEST(CommandLine, PathsWithBlanksAndEmptyWordsAreWords) {
  // Three words, one of them empty and one with a blank: not a usage error.
  ProgramRun run = run_velmar({"no such lessons.dat", "", "defer dir"});
  EXPECT_NE(run.out, Usage);
}

TEST(CommandLine, PlatformOptionsAreNotWords) {
  ProgramRun run = run_velmar({"--no-keyguides", "a", "b", "c"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "Key guides not installed.\r\n");

  // Two words with a platform option between them are still two words.
  run = run_velmar({"a", "--no-keyguides", "b"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, Usage);
}

TEST(CommandLine, UnknownPlatformOptionIsRefused) {
  for (const char* option : {"--bogus", "--help=yes", "--"}) {
    ProgramRun run = run_velmar({option, "a", "b", "c"});
    EXPECT_EQ(run.exit_code, 64) << option;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(CommandLine, WithoutALessonFileTheCalculatorRunsAlone) {
  // The CALC key leaves the calculator, which ends the run with 0 and no
  // exit screen.
  char keys[] = "/tmp/velmar-keys-XXXXXX";
  int fd = mkstemp(keys);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "{F9}", 4), 4);
  close(fd);
  ProgramRun run = run_velmar({"--headless", std::string("--keys=") + keys, "no-such-lessons.dat", "users.bkm",
                               "defers"});
  unlink(keys);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(CommandLine, WithoutADisplayTheRunExplainsHowToStart) {
  ProgramRun run = run_velmar({"no-such-lessons.dat", "users.bkm", "defers"});
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_NE(run.err.find("xvfb-run"), std::string::npos) << run.err;
}

TEST(CommandLine, HelpAndVersion) {
  ProgramRun help = run_velmar({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind(Usage, 0), 0u);
  EXPECT_NE(help.out.find("--no-keyguides"), std::string::npos);

  ProgramRun version = run_velmar({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("VELMAR", 0), 0u);
}

}  // namespace
