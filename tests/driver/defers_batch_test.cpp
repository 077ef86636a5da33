// Defers in batch mode: transcripts of recording, running, stepping,
// editing and the bad names, and whole runs that save and load defer files
// in a scratch directory of their own.
#include <gtest/gtest.h>


#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_names.h"
#include "support/run_program.h"
#include "support/temp_directory.h"

namespace {

std::string data_file(const std::string& name) {
  std::ifstream in(std::string(VELMAR_TEST_DATA) + "/batch/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The names in a directory, sorted, without . and ..

// The input lines joined with their line ends.
std::string lines(std::initializer_list<const char*> typed) {
  std::string joined;
  for (const char* line : typed) joined += std::string(line) + "\n";
  return joined;
}

class DefersBatch : public TempDirectoryTest {
 protected:
  // One batch run without words: the defer directory is the current one.
  ProgramRun batch(const std::string& input) { return run_velmar({"--batch"}, input, root); }
};

}  // namespace

class DefersTranscript : public DefersBatch, public testing::WithParamInterface<const char*> {};

TEST_P(DefersTranscript, GivesItsEventLinesAndEndsWithZero) {
  const std::string name = GetParam();
  const std::string input = data_file(name + ".in");
  ASSERT_FALSE(input.empty()) << name;
  const ProgramRun run = batch(input);
  EXPECT_EQ(run.out, data_file(name + ".out"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Defers, DefersTranscript,
                         testing::Values("defers_recording_and_running", "defers_names", "defers_editing",
                                         "defers_inside_runs"), NameFromPrintedCase());

// The runs that touch no file, each with the exact lines it prints.
struct DoneWhenRun {
  const char* name;
  std::string input;
  std::string output;
};

void PrintTo(const DoneWhenRun& run, std::ostream* os) { *os << run.name; }

class DefersRun : public DefersBatch, public testing::WithParamInterface<DoneWhenRun> {};

TEST_P(DefersRun, PrintsExactlyItsLines) {
  const ProgramRun run = batch(GetParam().input);
  EXPECT_EQ(run.out, GetParam().output);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(names_in_directory(root).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Defers, DefersRun,
    testing::Values(
        DoneWhenRun{"recording_and_running",
                    lines({"5", "DEFER D", "ADD 1", "SIMP", "STOP", "RUN D", "REPEAT D 2", "DEFER 1A", "RUN ZZ",
                           "REPEAT D 0", "GO"}),
                    lines({"= 5", "= 5+1", "= 6", "= 6+1", "= 7", "= 7+1", "= 8", "= 8+1", "= 9",
                           "! Defer name is incorrect.", "! Defer empty or not found.",
                           "! Parameter should be positive integer.", "! Defer empty or not found.",
                           "? Want to save defers?"})},
        DoneWhenRun{"stepping",
                    lines({"5", "DEFER D", "ADD 1", "SIMP", "STOP", "STEP D", "", "", "NEXT STEP D", "GO", "", ""}),
                    lines({"= 5", "= 5+1", "= 6", "= 6+1", "= 7", "= 7+1", "= 8", "? Want to save defers?"})},
        DoneWhenRun{"editing",
                    lines({"5", "DEFER D", "ADD 1", "SIMP", "STOP", "EDD D", "N", "D", "I", "MUL 3", "Q", "RUN D"}),
                    lines({"= 5", "= 5+1", "= 6", "= 6+1", "= (6+1)*3", "? Want to save defers?"})},
        DoneWhenRun{"leaving_while_recording", lines({"5", "DEFER R", "ADD 1"}),
                    lines({"= 5", "= 5+1", "? Want to save defers?"})},
        // The end of the input in the editor leaves it as X does, and the
        // calculator with it.
        DoneWhenRun{"input_ending_in_the_editor", lines({"5", "DEFER D", "ADD 1", "STOP", "EDD D", "D"}),
                    lines({"= 5", "= 5+1", "? Want to save defers?"})}), NameFromPrintedCase());

// The saved file of two defers, newest first.
const std::string SavedT1 =
    "(DEF_DEFER \"P\" '(\r\n\"MUL #\"\r\n))\n\r\n\r(DEF_DEFER \"D\" '(\r\n\"ADD 1\"\r\n\"SIMP\"\r\n))\n\r\n\r";

TEST_F(DefersBatch, SavingAskedBeforeOverwritingThenLoadingAndRefusing) {
  ProgramRun run = batch(lines({"5", "DEFER D", "ADD 1", "SIMP", "STOP", "DEFER P", "MUL #", "STOP", "SAVE T1",
                                "SAVE T1", "Y", "SAVE T1", "N"}));
  EXPECT_EQ(run.out, lines({"= 5", "= 5+1", "= 6", "= 6#", "? Overwrite?", "? Overwrite?"}));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(names_in_directory(root), std::vector<std::string>{"T1.SM"});
  EXPECT_EQ(read_host_file("T1.SM"), SavedT1);

  run = batch(lines({"LOAD T1", "5", "RUN D", "RUN P"}));
  EXPECT_EQ(run.out, lines({"= 5", "= 5+1", "= 6", "= 6#"}));
  EXPECT_EQ(run.exit_code, 0);

  write_host_file("EVIL.SM", "(DEF_DEFER \"A\" '(\"ADD 1\"))\n(SETQ DISPLAY 7)\n");
  write_host_file("CUT.SM", SavedT1.substr(0, 25));
  run = batch(lines({"5", "LOAD EVIL", "RUN A", "LOAD CUT", "RUN P", "SIMP"}));
  EXPECT_EQ(run.out, lines({"= 5", "! Not a defer file; nothing loaded.", "! Defer empty or not found.",
                            "! Not a defer file; nothing loaded.", "! Defer empty or not found.", "= 5"}));
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(DefersBatch, FileNamesAreCheckedBeforeAnythingIsWritten) {
  const ProgramRun run = batch(lines({"5", "SAVE X", "LOAD NOFILE", "LOAD 1ABC", "DEFER D", "ADD 1", "STOP",
                                      "SAVE 1ABC", "SAVE C:\\X\\", "SAVE ABCDEFGHI", "SAVE MY.DEF"}));
  EXPECT_EQ(run.out, lines({"= 5", "! No defers to save.", "! Cannot find that file.", "! File name is incorrect.",
                            "= 5+1", "! File name is incorrect.", "! Use a file name.", "! File name is incorrect."}));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(names_in_directory(root), std::vector<std::string>{"MY.SM"});
  EXPECT_EQ(read_host_file("MY.SM"), "(DEF_DEFER \"D\" '(\r\n\"ADD 1\"\r\n))\n\r\n\r");
}

// Devices are no files: nothing is written and the save is refused.
TEST_F(DefersBatch, DeviceNamesCannotBeSavedTo) {
  const ProgramRun run = batch(lines({"DEFER D", "ADD 1", "STOP", "SAVE NUL", "SAVE CON", "SAVE prn.x"}));
  EXPECT_EQ(run.out, lines({"= 0+1", "! Could not open file.", "! Could not open file.", "! Could not open file.",
                            "? Want to save defers?"}));
  EXPECT_TRUE(names_in_directory(root).empty());
}

// In a calculator-only run a defer file is no program disk: once it is
// gone, loading it again is simply "Cannot find that file.", at once. The
// file is removed between the two loads, once the first has been answered.
TEST_F(DefersBatch, ADeferFileThatDisappearsIsSimplyMissing) {
  write_host_file("GONE.SM", "(DEF_DEFER \"G\" '(\r\n\"ADD 1\"\r\n))\n\r\n\r");
  const std::string script =
      "cd '" + root + "' || exit 1; mkfifo in || exit 1; unset DISPLAY WAYLAND_DISPLAY; "
      "{ '" VELMAR_BINARY "' --batch < in > out 2> err; echo $? > rc; } & "
      "exec 3> in; printf 'LOAD GONE\\nRUN G\\n' >&3; "
      "n=0; until grep -q '^= ' out 2>/dev/null || [ $n -ge 400 ]; do sleep 0.05; n=$((n+1)); done; "
      "rm -f GONE.SM; printf 'LOAD GONE\\nRUN G\\n' >&3; exec 3>&-; wait";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(read_host_file("out"), lines({"= 0+1", "! Cannot find that file.", "= 0+1+1"}));
  EXPECT_EQ(read_host_file("rc"), "0\n");
}
