// Transcripts of the batch mode: input lines typed into the calculator and
// the event lines it writes, run through the built program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_program.h"

namespace {

// The whole content of a file of the batch transcripts.
std::string transcript_file(const std::string& name) {
  std::ifstream in(std::string(VELMAR_TEST_DATA) + "/batch/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

const char* const Transcripts[] = {
    "simplify_and_undo",
    "exponents_and_history",
    "error_mode",
    "command_words",
    "parameter_messages",
    "history_and_undo",
    "calculator_modes",
    "stored_variables",
    "one_letter_functions",
    "if_command",
    "window_commands",
    "wide_expression",
    "algebra_builders",
    "algebra_parts",
    "algebra_numbers",
    // The sides of a relation are built, not simplified; SIMP finishes them.
    "sentence_sides",
};

}  // namespace

TEST(BatchMode, TranscriptsGiveTheirEventLinesAndEndWithZero) {
  for (const char* name : Transcripts) {
    const std::string input = transcript_file(std::string(name) + ".in");
    ASSERT_FALSE(input.empty()) << name;
    ProgramRun run = run_velmar({"--batch"}, input);
    EXPECT_EQ(run.out, transcript_file(std::string(name) + ".out")) << name;
    EXPECT_EQ(run.exit_code, 0) << name;
  }
}

TEST(BatchMode, AnUnknownKeyNameSkipsItsLineWithItsNumber) {
  ProgramRun run = run_velmar({"--batch"}, "x\n{Bogus}y\nz\n");
  EXPECT_EQ(run.out, "= x\n= z\n");
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
  EXPECT_EQ(run.exit_code, 0);
}

TEST(BatchMode, EmptyInputLeavesTheCalculatorAtOnce) {
  ProgramRun run = run_velmar({"--batch"}, "");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(BatchMode, AWrongWordCountGivesTheUsage) {
  ProgramRun run = run_velmar({"--batch", "a.dat"}, "");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("Usage: VELMAR"), std::string::npos);
}
