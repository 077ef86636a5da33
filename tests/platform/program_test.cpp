// The platform seen from outside the program: refusals end with 64 before
// the program starts, a key script that runs out ends it with 240, and the
// test card can be snapped headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>

#include "platform/key_script.h"
#include "platform/snapshot.h"
#include "program_runner.h"
#include "support/test_names.h"

namespace {

// The system's own words: no lesson file, so the calculator alone would run.
std::vector<std::string> with_words(const ScratchDirectory& scratch, std::vector<std::string> options) {
  // Nothing in these tests creates the three files, so the words name paths that do not exist when
  // the program starts.
  options.push_back(scratch.file("none.dat"));
  options.push_back(scratch.file("USERS.BKM"));
  options.push_back(scratch.file("defers"));
  return options;
}

TEST(PlatformProgram, RefusalsEndWith64AndSayWhy) {
  ScratchDirectory scratch;
  // In the second line of this script the blank is column 1 and {Enter} fills columns 2 to 8, so
  // the unknown name opens at column 9. That is the 2:9 the first case expects, with both counts
  // starting at 1.
  write_whole_file(scratch.file("bad.keys"), "ab\n {Enter}{Entre}");
  struct Case {
    std::vector<std::string> options;
    std::string said;
  };
  // The case with no options and the one with a valid window size are refused for want of a
  // display, so they hold only where the run finds none. The other cases fail on an option's text
  // or on a file it names.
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
  // The exit code alone cannot tell one refusal from another, as all of them end with 64, so the
  // expected words are searched for too. The message may say more around them.
  for (const Case& c : cases) {
    ProgramRun run = run_velmar(with_words(scratch, c.options));
    EXPECT_EQ(run.exit_code, 64) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

TEST(PlatformProgram, TestCardSnapsHeadlessAndEndsWhenTheKeysRunOut) {
  ScratchDirectory scratch;
  const std::string snap = scratch.file("card.png");
  // No key script is given, so no key can end the card. The run stops with 240 instead, and the
  // snapshot must have been written by then.
  ProgramRun run = run_velmar({"--headless", "--test-card", "--snap=" + snap});
  EXPECT_EQ(run.exit_code, 240) << run.err;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(read_png(snap, width, height, rgb));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  // A pixel counts once however many of its three bytes are non-zero: 0, 170, 170 adds 1. Of the
  // 64000 pixels more than 1000 must be other than black.
  std::size_t lit = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) lit += rgb[i] || rgb[i + 1] || rgb[i + 2];
  EXPECT_GT(lit, 1000u) << "the test card draws something";
}

TEST(PlatformProgram, TestCardEndsWith0AfterAKey) {
  ScratchDirectory scratch;
  // The run has to get through the wait and then end because of Esc. Ending because the script ran
  // out would give 240.
  write_whole_file(scratch.file("one.keys"), "{wait 3}{Esc}");
  ProgramRun run = run_velmar({"--test-card", "--keys=" + scratch.file("one.keys")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

// ---- key scripts past their bound -------------------------------------------------------

TEST(PlatformProgram, KeyScriptsPastTheBoundAreRefusedAtOnce) {
  ScratchDirectory scratch;
  // A regular file one byte past the bound (sparse: it is refused by its
  // size before a byte is read).
  const std::string over = scratch.file("over.keys");
  // truncate does not create a file, so an empty one has to exist first. Growing it adds zero
  // bytes up to one past the limit without writing them.
  write_whole_file(over, "");
  ASSERT_EQ(truncate(over.c_str(), static_cast<off_t>(KeyScriptSizeLimit + 1)), 0);
  struct Case {
    std::string keys;
    std::string input;  // standard input, for a script read from a pipe
  };
  const Case cases[] = {
      {"/dev/zero", ""},  // a device that never ends
      {over, ""},
      {"/dev/stdin", std::string(KeyScriptSizeLimit + 1, 'x')},  // a pipe past the bound
  };
  for (const Case& c : cases) {
    ProgramRun run = run_velmar(with_words(scratch, {"--headless", "--keys=" + c.keys}), c.input);
    EXPECT_EQ(run.exit_code, 64) << c.keys << ": " << run.err;
    EXPECT_NE(run.err.find(c.keys + ": the key script is longer than"), std::string::npos) << run.err;
  }
}

TEST(PlatformProgram, KeyScriptsWithinTheBoundAreTyped) {
  ScratchDirectory scratch;
  // CALC leaves the calculator alone, which ends the run with 0; what comes
  // before it fills the script up to the bound exactly.
  const std::string script = std::string(KeyScriptSizeLimit - 4, '\n') + "{F9}";
  const std::string at_bound = scratch.file("at-bound.keys");
  // {F9} is four characters, so the line feeds and the key come to exactly the limit. A script cut
  // short by even one byte would leave the key incomplete, and the run could not end through it.
  write_whole_file(at_bound, script);
  for (const std::string& keys : {at_bound, std::string("/dev/stdin")}) {
    // Only the pass that reads the pipe gets the script as standard input. The file pass gets
    // none, so its keys can come from the file alone.
    ProgramRun run = run_velmar(with_words(scratch, {"--headless", "--keys=" + keys}), keys == at_bound ? "" : script);
    EXPECT_EQ(run.exit_code, 0) << keys << ": " << run.err;
  }
}

// ---- conflicting options ----------------------------------------------------------------

struct OptionConflict {
  std::vector<std::string> args;
  std::string said;  // what the refusal names
};

void PrintTo(const OptionConflict& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << ' ';
}

class ConflictingOptions : public testing::TestWithParam<OptionConflict> {};

TEST_P(ConflictingOptions, AreRefusedWith64) {
  const OptionConflict& c = GetParam();
  // QUIT matters if a --lisp run is wrongly accepted: the session can read it and end, and the
  // test then fails on the exit code rather than waiting for input.
  ProgramRun run = run_velmar(c.args, "QUIT\n");
  EXPECT_EQ(run.exit_code, 64) << run.err;
  EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "") << "nothing starts";
}

// Two clashing modes are named in a fixed order, so --batch --lisp still reads as --lisp and
// --batch. For a repeated option the later one is named first. Drive letters match regardless of
// case, which makes A:one and a:two clash. Port 65536 is one above the largest there is.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConflictingOptions,
    testing::Values(OptionConflict{{"--lisp", "--batch"}, "--lisp and --batch"},
                    OptionConflict{{"--batch", "--lisp"}, "--lisp and --batch"},
                    OptionConflict{{"--lisp", "--test-card"}, "--lisp and --test-card"},
                    OptionConflict{{"--test-card", "--batch"}, "--batch and --test-card"},
                    OptionConflict{{"--lisp", "a.dat"}, "--lisp takes no words, but 'a.dat'"},
                    OptionConflict{{"--lisp", "a", "b", "c"}, "--lisp takes no words, but 'a'"},
                    OptionConflict{{"--batch", "--keys=any.keys"}, "--keys cannot be used with --batch"},
                    OptionConflict{{"--keys=any.keys", "--lisp"}, "--keys cannot be used with --lisp"},
                    OptionConflict{{"--lisp", "--seed=1", "--seed=2"}, "'--seed=2' conflicts with '--seed=1'"},
                    OptionConflict{{"--lisp", "--snap=a.png", "--snap=b.png"}, "'--snap=b.png' conflicts"},
                    OptionConflict{{"--lisp", "--drive=A:one", "--drive=a:two"}, "'--drive=a:two' conflicts with '--drive=A:one'"},
                    OptionConflict{{"--lisp", "--window=640x480", "--window=320x200"}, "'--window=320x200' conflicts"},
                    OptionConflict{{"--web", "--batch"}, "--web cannot be used with --batch"},
                    OptionConflict{{"--lisp", "--web=127.0.0.1:0"}, "--web cannot be used with --lisp"},
                    OptionConflict{{"--web", "--headless", "a", "b", "c"}, "--web cannot be used with --headless"},
                    OptionConflict{{"--web-allow-remote", "a", "b", "c"}, "--web-allow-remote needs --web"},
                    OptionConflict{{"--web=0.0.0.0:0", "a", "b", "c"}, "is not a loopback address"},
                    OptionConflict{{"--web=[::]:0", "a", "b", "c"}, "Add --web-allow-remote"},
                    OptionConflict{{"--web=127.0.0.1", "a", "b", "c"}, "malformed platform option '--web=127.0.0.1'"},
                    OptionConflict{{"--web=127.0.0.1:65536", "a", "b", "c"}, "malformed platform option"},
                    OptionConflict{{"--web=name.example:80", "a", "b", "c"}, "malformed platform option"},
                    OptionConflict{{"--web", "--web=127.0.0.1:9", "a", "b", "c"}, "'--web=127.0.0.1:9' conflicts with '--web'"},
                    OptionConflict{{"--member=menu", "--batch"}, "--member cannot be used with --batch"},
                    OptionConflict{{"--lisp", "--member=menu"}, "--member cannot be used with --lisp"},
                    OptionConflict{{"--member=menu", "--test-card"}, "--member cannot be used with --test-card"},
                    OptionConflict{{"--member=", "a", "b", "c"}, "malformed platform option '--member='"},
                    OptionConflict{{"--member=a", "--member=b", "a", "b", "c"}, "'--member=b' conflicts with '--member=a'"}),
    NameFromPrintedCase{});

// A repeat is refused only if its value differs. A:one and a:one give the same drive the same
// value, and B:two sets another drive, so nothing in the third case clashes.
TEST(PlatformProgram, RepeatingAnOptionWithTheSameValueOrAnotherDriveIsAccepted) {
  const std::vector<std::string> cases[] = {
      {"--lisp", "--seed=7", "--seed=7"},
      {"--lisp", "--headless", "--headless"},
      {"--lisp", "--drive=A:one", "--drive=B:two", "--drive=a:one"},
  };
  for (const std::vector<std::string>& args : cases) {
    ProgramRun run = run_velmar(args, "QUIT\n");
    EXPECT_EQ(run.exit_code, 0) << testing::PrintToString(args) << run.err;
  }
}

}  // namespace
