// check --coverage: the opcodes and expression codes that no member's lesson
// code uses along its walk, on small courses built for the purpose, and the
// sample course, which uses them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "lessons/opcode_table.h"
#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

constexpr int CodeKinds = 13;

int valid_opcode_count() {
  int count = 0;
  for (int opcode = 0; opcode < OpcodeLimit; ++opcode) count += valid_opcode(opcode) ? 1 : 0;
  return count;
}

// A course of lesson and help sources, and what check --coverage must say
// of it: lines that stand in its report, lines that must not, and how many
// gaps there are.
struct CoverageCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> sources;  // path in the course, text
  std::vector<std::string> reported;
  std::vector<std::string> not_reported;
  int opcodes_used;  // valid opcodes the code reaches
  int codes_used;    // kinds of expression code its forms use
};

void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.name; }

const std::string Opcode1 = "coverage: no member uses opcode 1 (arc)";
const std::string Return = "coverage: no member uses opcode 106 (return)";
const std::string Set = "coverage: no member uses opcode 113 (set)";
const std::string Axes = "coverage: no member uses opcode 4 (graph-axes)";
const std::string Variables = "coverage: no form is written in expression code 0x60..0x9F (a lesson variable)";
const std::string Texts = "coverage: no form is written in expression code 0xFC (a text)";
const std::string Escaped = "coverage: no form is written in expression code 0x5F (an operator through the escape)";
const std::string Direct = "coverage: no form is written in expression code 0x00..0x5E (an operator)";

const CoverageCase Cases[] = {
    {"an empty lesson", {{"lessons/a.les", "return\n"}}, {Opcode1, Set, Variables, Texts}, {Return}, 1, 0},
    // set V0 {x+1}: a lesson variable, the operator SUM, a letter, a small
    // integer; the help page's graph-axes counts as well.
    {"a lesson and a help page",
     {{"lessons/a.les", "set V0 {x+1}\nreturn\n"}, {"help/help0.les", "graph-axes 2\nreturn\n"}},
     {Opcode1, Texts, Escaped},
     {Return, Set, Axes, Variables, Direct},
     3,
     4},
    // Code past the return that nothing names is never run, so it covers
    // nothing.
    {"code nothing reaches", {{"lessons/a.les", "return\nset V0 \"x\"\n"}}, {Set, Texts, Variables}, {Return}, 1, 0},
    // Answer rules count with their feedback; KEY_TEST needs the escape.
    {"answer rules",
     {{"lessons/a.les",
       "answer-rules r\nanswer 0\nreturn\nr: rules\n  rule (NONNULL (KEY_TEST))\n  feedback \"again\"\nend\n"}},
     {Opcode1, Variables},
     {Texts, Escaped, Direct},
     3,
     3},
};

class CoverageTest : public TempDirectoryTest, public testing::WithParamInterface<CoverageCase> {};

TEST_P(CoverageTest, NamesWhatNoMemberUses) {
  const CoverageCase& c = GetParam();
  for (const auto& [path, text] : c.sources) {
    std::filesystem::create_directories(std::filesystem::path(root + "/c/" + path).parent_path());
    write_host_file("c/" + path, text);
  }
  const ProgramRun build = run_velmar_author({"build", "c", "-o", "c.dat"}, "", root);
  ASSERT_EQ(build.exit_code, 0) << build.err;
  const ProgramRun check = run_velmar_author({"check", "--coverage", "c.dat"}, "", root);
  EXPECT_EQ(check.exit_code, 1) << check.out;
  const std::vector<std::string> lines = output_lines(check.out);
  for (const std::string& line : c.reported) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << " in\n" << check.out;
  }
  for (const std::string& line : c.not_reported) {
    EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end()) << line << " in\n" << check.out;
  }
  const auto gaps = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("coverage: ", 0) == 0; });
  EXPECT_EQ(gaps, valid_opcode_count() - c.opcodes_used + CodeKinds - c.codes_used) << check.out;
}

INSTANTIATE_TEST_SUITE_P(Courses, CoverageTest, testing::ValuesIn(Cases), NameFromPrintedCase());

// Without --coverage nothing is said of it, and the file is clean.
TEST_F(TempDirectoryTest, CheckWithoutCoverageSaysNothingOfIt) {
  std::filesystem::create_directories(root + "/c/lessons");
  write_host_file("c/lessons/a.les", "return\n");
  ASSERT_EQ(run_velmar_author({"build", "c", "-o", "c.dat"}, "", root).exit_code, 0);
  const ProgramRun check = run_velmar_author({"check", "c.dat"}, "", root);
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.out.find("coverage"), std::string::npos) << check.out;
}

// The sample course shows every instruction of the interpreter and every
// way of writing a form.
TEST(SampleCourseCoverage, UsesEveryOpcodeAndExpressionCode) {
  const ProgramRun check = run_velmar_author({"check", "--coverage", VELMAR_SAMPLE_COURSE});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_EQ(check.out.find("coverage"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("error"), std::string::npos) << check.out;
}

}  // namespace
