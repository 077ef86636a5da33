// Transcripts of the LISP developer's console, velmar --lisp: typed lines
// on standard input, the text screen on standard output.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_directory.h"

namespace {

// The lines of the console's output, split at its CR LF line ends.
std::vector<std::string> output_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(out.substr(start, end - start));
  }
  if (start < out.size()) lines.push_back(out.substr(start));
  return lines;
}

// Whether `wanted` occur as whole lines of `lines`, in this order.
::testing::AssertionResult has_lines_in_order(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < lines.size() && lines[at] != w) ++at;
    if (at == lines.size()) return ::testing::AssertionFailure() << "missing line \"" << w << "\"";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

int count_lines(const std::vector<std::string>& lines, const std::string& wanted) {
  int n = 0;
  for (const std::string& l : lines) n += l == wanted;
  return n;
}

struct Transcript {
  const char* name;
  const char* input;
  int exit_code;
  std::vector<std::string> lines;  // whole output lines, in order
};

// Names the case by its name in test listings.
void PrintTo(const Transcript& c, std::ostream* os) { *os << c.name; }

class LispConsoleTest : public testing::TestWithParam<Transcript> {};

TEST_P(LispConsoleTest, Transcript) {
  const Transcript& t = GetParam();
  ProgramRun run = run_velmar({"--lisp"}, t.input);
  EXPECT_EQ(run.exit_code, t.exit_code) << run.out << run.err;
  EXPECT_TRUE(has_lines_in_order(output_lines(run.out), t.lines)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Console, LispConsoleTest,
    testing::Values(
        Transcript{"Values",
                   "(CONS 1 2)\n(QUOTE (A B . C))\n(TIMES 100 100)\n(FACT 10)\n(DIVIDE (MINUS 7) 2)\n12.5\n"
                   "(CAR 7)\n(NTH (QUOTE (A B C)) 2)\n(EVAND (QUOTE (1 2)))\nQUIT\n",
                   0,
                   {"Welcome to NOLAK", "", "(1 . 2)", "(A B . C)", "10000", "3628800", "(-3 . -1)",
                    "12.500000", "7", "(B C)", "T"}},
        Transcript{"NumberPrintsItself", "5\nQUIT\n", 0, {"5"}},
        Transcript{"QuitListEndsProgram", "(QUIT)\n5\n", 255, {"Welcome to NOLAK"}},
        Transcript{"EndOfInputEnds", "5\n", 0, {"5"}},
        Transcript{"NothingTyped", "", 0, {"Welcome to NOLAK"}},
        Transcript{"SetqKeepsValue", "(SETQ X (QUOTE (1 2)))\nX\nQUIT\n", 0, {"(1 2)", "(1 2)"}},
        Transcript{"TranslatedCharactersPrintBack", "\"A*B#\"\nQUIT\n", 0, {"\"A*B#\""}},
        // An error opens a DRIVER of its own; QUIT there lets APPLY go on
        // with NIL.
        Transcript{"UndefinedFunction", "(FOO 1)\nQUIT\n6\nQUIT\n", 0,
                   {"Welcome to NOLAK", "FOO undefined function for APPLY", "Welcome to NOLAK", "NIL", "6"}},
        Transcript{"NumericErrorShowsTwoBlanks", "(PLUS 1 (QUOTE A))\nQUIT\nQUIT\n", 0,
                   {"A  non-numeric argument for PLUS/DIFFERENCE"}},
        Transcript{"CatchAndThrow", "(CATCH (QUOTE A) (QUOTE (LIST 1 (THROW (QUOTE A) 2))))\nQUIT\n", 0, {"2"}},
        Transcript{"UncaughtThrowEnds", "(THROW (QUOTE A) 1)\n5\n", 104, {"INTERNAL ERROR; RESTART PROGRAM."}},
        // A runaway recursion fills the ValueStack: the restart lands in the
        // CATCH of SKIP with BACK_CNT; without a frame it ends the run.
        Transcript{"RunawayCaught", "(SETQ X (QUOTE (EVAL X)))\n(CATCH (QUOTE SKIP) (QUOTE (EVAL X)))\n7\nQUIT\n", 0,
                   {"BACK_CNT", "7"}},
        Transcript{"RunawayUncaught", "(SETQ X (QUOTE (EVAL X)))\n(EVAL X)\n", 104,
                   {"INTERNAL ERROR; RESTART PROGRAM."}}),
    [](const testing::TestParamInfo<Transcript>& info) { return std::string(info.param.name); });

// Errors inside the break loop nest further loops; each QUIT leaves one.
TEST(LispConsole, BreakLoopsNest) {
  ProgramRun run = run_velmar({"--lisp"}, "(FOO)\n(BAR)\nQUIT\nQUIT\nQUIT\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  std::vector<std::string> lines = output_lines(run.out);
  EXPECT_EQ(count_lines(lines, "Welcome to NOLAK"), 3) << run.out;
  EXPECT_TRUE(has_lines_in_order(lines, {"FOO undefined function for APPLY", "BAR undefined function for APPLY",
                                         "NIL", "NIL"}))
      << run.out;
}

// The banner: a new line, the greeting, the build-date line, an empty line,
// then the prompt.
TEST(LispConsole, BannerAndPrompt) {
  ProgramRun run = run_velmar({"--lisp"}, "QUIT\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("\r\nWelcome to NOLAK\r\nBuilt " VELMAR_BUILD_DATE "\r\n\r\n> ", 0), 0u) << run.out;
}

// ---- natives that read keys or lines, at the end of the input ------------------------

const std::string SmRefusal =
    "SM cannot run in the LISP console, which shows no calculator screen (velmar --batch runs the calculator)";

struct ReadingCase {
  const char* name;
  const char* input;
  std::vector<std::string> lines;  // whole output lines, in order
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class ConsoleReadingNatives : public testing::TestWithParam<ReadingCase> {};

// Each native ends when the input does, with exit 0, a short output and at
// most a line or two on standard error: nothing repeats.
TEST_P(ConsoleReadingNatives, EndWithTheInput) {
  const ReadingCase& c = GetParam();
  ProgramRun run = run_velmar({"--lisp"}, c.input);
  EXPECT_FALSE(run.killed) << "the run flooded its output or hung";
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_LT(run.err.size(), 1024u) << run.err.substr(0, 200);
  EXPECT_LT(run.out.size(), 4096u) << run.out.substr(0, 200);
  EXPECT_TRUE(has_lines_in_order(output_lines(run.out), c.lines)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    EndOfInput, ConsoleReadingNatives,
    testing::Values(
        // The calculator's loop has no screen here: one LISP error, then its
        // break loop, which the end of the input ends.
        ReadingCase{"SmRefusesOnce", "(SM)\n", {SmRefusal}},
        ReadingCase{"SmWithAStartRefusesOnce", "(SM (QUOTE QUIT))\nQUIT\n5\n", {SmRefusal, "NIL", "5"}},
        ReadingCase{"SmreadAtTheEnd", "(SMREAD)\n", {"Welcome to NOLAK"}},
        ReadingCase{"SmreadReadsALine", "(SMREAD)\n2x+3x\n", {"\"2x+3x\""}},
        ReadingCase{"PauseAtTheEnd", "(PAUSE 1)\n", {"Welcome to NOLAK"}},
        ReadingCase{"PauseWaitsForEnter", "(PAUSE 1)\n\n7\n", {"NIL", "7"}},
        ReadingCase{"ReadAtTheEnd", "(READ)\n", {"Welcome to NOLAK"}},
        ReadingCase{"ReadReadsADatum", "(READ)\n(A B)\n", {"(A B)"}},
        ReadingCase{"ReadLineAtTheEnd", "(READ_LINE)\n", {"Welcome to NOLAK"}},
        ReadingCase{"DriverAtTheEnd", "(DRIVER)\n", {"Welcome to NOLAK", "Welcome to NOLAK"}},
        ReadingCase{"DriverQuitGoesBack", "(DRIVER)\nQUIT\n8\n", {"QUIT", "8"}},
        ReadingCase{"MenuWithoutItems", "(DO_MENU)\n", {"0"}},
        ReadingCase{"KeyTestTakesNoKey", "(KEY_TEST)\n", {"NIL"}},
        // A window is moved with the arrow keys until Enter.
        ReadingCase{"MovingAWindowAtTheEnd", "(DOSM \"MOVE E\")\n", {"Welcome to NOLAK"}},
        ReadingCase{"MovingAWindowEndsWithEnter", "(DOSM \"MOVE E\")\n\n5\n", {"NIL", "5"}},
        // Messages are lines of the console; nothing waits after them.
        ReadingCase{"MessagesAreLines", "(DOSM \"MOVE\")\n6\n", {"Use E, T, or F for the window name.", "NIL", "6"}}),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// ---- the file layer -----------------------------------------------------------------------

class LispConsoleFiles : public TempDirectoryTest {};

TEST_F(LispConsoleFiles, DskinLoadsALispFileOfTheCurrentDirectory) {
  write_host_file("SETUP.LSP", "(SETQ ZZ 5)\n(SETQ YY (QUOTE (A B)))\n");
  ProgramRun run = run_velmar({"--lisp"},
                              "(DSKIN (QUOTE setup) (QUOTE lsp))\nZZ\nYY\n(DSKIN (QUOTE NONE) (QUOTE LSP))\n9\n",
                              root);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // DSKIN answers its name argument; a file that is not there is message
  // 121, and the console goes on.
  EXPECT_TRUE(has_lines_in_order(output_lines(run.out), {"setup", "5", "(A B)", "Cannot find that file.", "NONE", "9"}))
      << run.out;
}

}  // namespace
