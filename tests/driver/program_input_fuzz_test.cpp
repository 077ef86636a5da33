// Random lines typed into the whole program, the LISP console and the batch
// calculator: lines cut short, far too long, deeply nested, with control
// bytes and endings missing. Every run must end by itself with one of the
// program's own exit codes, without flooding its output. Fixed seeds and a
// bounded number of runs; the sanitizer build runs the same program.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "support/run_program.h"

namespace {

// Output far beyond what these inputs can answer means something repeats.
constexpr std::size_t SaneOutput = 1 << 20;

// `count` random lines made of `pieces`, now and then a line of random
// bytes, a far too long line or a deep nesting; the input may end without
// its last line feed.
template <std::size_t N>
std::string random_input(std::mt19937& random, const char* const (&pieces)[N], int count) {
  std::uniform_int_distribution<std::size_t> piece(0, N - 1);
  std::uniform_int_distribution<int> kind(0, 14), length(0, 12), byte(0, 255);
  std::string input;
  for (int line = 0; line < count; ++line) {
    switch (kind(random)) {
      case 0:
        for (int n = length(random) * 5; n > 0; --n) input += static_cast<char>(byte(random));
        break;
      case 1: {
        // Far past the longest line the readers keep: a list of numbers
        // (one long word would take the whole name pool, which ends the
        // console through its system restart, and the rest untried).
        input += "(LIST";
        for (int n = 1500 + length(random) * 500; n > 0; --n) input += " 7";
        input += ")";
        break;
      }
      case 2:
        input += std::string(400, '(') + "1" + std::string(length(random) * 30, ')');
        break;
      default:
        for (int n = length(random); n > 0; --n) input += pieces[piece(random)];
        break;
    }
    input += '\n';
  }
  if (count % 2 == 1 && !input.empty()) input.pop_back();
  return input;
}

void check_run(const ProgramRun& run, const std::set<int>& exit_codes, const std::string& input) {
  EXPECT_FALSE(run.killed) << "flooded its output or hung on " << testing::PrintToString(input.substr(0, 300));
  EXPECT_TRUE(exit_codes.count(run.exit_code)) << "exit " << run.exit_code << " on "
                                               << testing::PrintToString(input.substr(0, 300)) << run.err;
  EXPECT_LT(run.out.size(), SaneOutput);
  EXPECT_LT(run.err.size(), SaneOutput);
}

// Forms of the console: data, built-ins, the natives that read keys and
// lines, and pieces that break a datum off.
const char* const ConsolePieces[] = {
    "(", ")", " ", "(QUOTE ", "(CONS ", "(CAR ", "(LIST ", "(PLUS ", "(TIMES ", "(SETQ X ", "(EVAL ",
    "(READ)", "(READ_LINE)", "(SMREAD)", "(PAUSE 1)", "(SM)", "(DRIVER)", "(DO_MENU)", "(KEY_TEST)",
    "(DOSM \"MOVE E\")", "(DOSM \"x+1\")", "(DSKIN (QUOTE NO) (QUOTE FILE))", "QUIT", "1", "-7", "123456789012",
    "2.5", "A", "x", "\"", "\"text\"", ".", "#", "*", "&", "{", "}", "\t", "\x1b", "\x08", "\x7f",
};

TEST(ProgramInputFuzz, TheLispConsoleEndsWithEveryInput) {
  std::mt19937 random(110201);
  std::uniform_int_distribution<int> lines(0, 30);
  for (int run = 0; run < 25; ++run) {
    const std::string input = random_input(random, ConsolePieces, lines(random));
    // 0 at the end of the input or after QUIT, 255 after (QUIT), 104 after
    // a throw that nothing catches.
    check_run(run_velmar({"--lisp"}, input), {0, 104, 255}, input);
  }
}

// Lines of the calculator: expressions, commands, named keys good and bad.
const char* const BatchPieces[] = {
    "x", "y", "2", "13", "+", "-", "*", "/", "^", "(", ")", " ", "#", "&", "<=", "=",
    "SIMP", "ADD 3", "SUB x", "UNDO", "FCT", "SHOW OFF", "ERROR OFF", "ERROR ON", "STO A", "VDIR", "MOVE E",
    "{F7}", "{F5}", "{F10}", "{Up}", "{Down}", "{Left}", "{Right}", "{Del}", "{Backspace}", "{Ins}",
    "{Esc}", "{F9}", "{F1}", "{PgDn}", "{Enter}", "{Bogus}", "{", "}", "{{", "{wait 1}", "\t", "\r",
};

TEST(ProgramInputFuzz, TheBatchCalculatorEndsWithEveryInput) {
  std::mt19937 random(110202);
  std::uniform_int_distribution<int> lines(0, 40);
  for (int run = 0; run < 25; ++run) {
    const std::string input = random_input(random, BatchPieces, lines(random));
    // 0 when the input has been worked through (or CALC left), 255 when an
    // EXIT question was answered yes.
    check_run(run_velmar({"--batch"}, input), {0, 255}, input);
  }
}

}  // namespace
