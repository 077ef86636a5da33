// Transcripts of the batch mode: input lines typed into the calculator and
// the event lines it writes, run through the built program.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

// The longest batch input line that is typed (64 KiB).
constexpr std::size_t BatchLineBound = 64 * 1024;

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
    // Without a lesson data file there is no help: HELP and F1 say so.
    "help_without_lessons",
    "factoring_examples",
    "derivative_examples",
    "integral_examples",
    // A notice does not hold up the command's result: SIMP is the next line.
    "radians_notice",
    "factoring",
    "factor_commands",
    "roots_of_products",
    "derivatives",
    "integrals",
    "definite_integrals",
    "matrix_two_by_two",
    "matrix_sizes_and_indices",
    "matrix_three_by_three",
    "matrix_arithmetic",
    // Sizes that do not fit stay unevaluated; EXPAND off keeps 2A a product.
    "matrix_arithmetic_sizes",
    // Typed sizes, indices and row numbers, stored values put in first.
    "matrix_parameters",
    "solving_linear",
    "solving_even_power",
    "solving_quadratic_formula",
    "solving_products",
    "solving_outcomes",
    "solving_rulings",
    // Steps as built, typed parameters, and what is solved as it stands.
    "solving_steps_and_parameters",
    // EXPAND comes back after the solver, a store that ran out included.
    "solving_restores_expand",
    // Graphs write nothing; the limit and drawing commands only their
    // errors, the conic commands their equations.
    "graph_limits",
    "graph_axes_and_conics",
    "graph_drawing",
    "graph_parameter_messages",
    // The graphed flag counts only the command's own equation.
    "graph_refusals",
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

namespace {

// The decimal digits of the product of `factors`, by long multiplication:
// the oracle of the long answers below.
std::string decimal_product(const std::vector<int>& factors) {
  std::vector<int> digits = {1};  // least significant first
  for (int factor : factors) {
    int carry = 0;
    for (int& digit : digits) {
      const int product = digit * factor + carry;
      digit = product % 10;
      carry = product / 10;
    }
    for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
  }
  std::string text;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += static_cast<char>('0' + *it);
  return text;
}

std::vector<int> one_to(int n) {
  std::vector<int> factors;
  for (int i = 1; i <= n; ++i) factors.push_back(i);
  return factors;
}

struct LongAnswerCase {
  const char* name;
  const char* input;
  std::string answer;  // the digits of the last '=' line
};

void PrintTo(const LongAnswerCase& c, std::ostream* os) { *os << c.name; }

class BatchLongAnswers : public testing::TestWithParam<LongAnswerCase> {};

TEST_P(BatchLongAnswers, CarryTheWholeExpression) {
  const LongAnswerCase& c = GetParam();
  ProgramRun run = run_velmar({"--batch"}, c.input);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::size_t last = run.out.rfind("\n= ", run.out.size() - 2);
  ASSERT_NE(last, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(last + 3), c.answer + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, BatchLongAnswers,
    testing::Values(LongAnswerCase{"Factorial450", "450\nFCT\n", decimal_product(one_to(450))},
                    LongAnswerCase{"TwoToThe3000", "2^3000\nSIMP\n", decimal_product(std::vector<int>(3000, 2))}),
    [](const testing::TestParamInfo<LongAnswerCase>& info) { return std::string(info.param.name); });

TEST(BatchMode, KeysTheCommandLineRefusesAreReportedBeforeTheAnswer) {
  // 41 characters: the command line holds 38, so the last "/11" is lost and
  // the answer is that of a shorter sum; the notice says so first.
  ProgramRun run = run_velmar({"--batch"}, "1/2+1/3+1/4+1/5+1/6+1/7+1/8+1/9+1/10+1/11\nSIMP\n");
  EXPECT_EQ(run.out,
            "! Line too long: 3 key(s) not typed.\n"
            "= 1/2+1/3+1/4+1/5+1/6+1/7+1/8+1/9+1/10+1\n"
            "= 7381/2520\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(BatchMode, LinesPastTheBoundAreSkippedWithTheirNumbers) {
  const std::string huge(std::size_t{1} << 20, 'x');
  const std::string at_bound(BatchLineBound, 'y');
  // Line 1 is far too long, line 2 is typed, line 3 is exactly at the bound
  // (typed, and cut by the command line), line 4 is too long and ends the
  // input without a line feed.
  ProgramRun run = run_velmar({"--batch"}, huge + "\n2+2\n" + at_bound + "\n" + huge);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "= 2+2\n! Line too long: " + std::to_string(BatchLineBound - 38) + " key(s) not typed.\n= " +
                         std::string(38, 'y') + "\n");
  EXPECT_NE(run.err.find("line 1: longer than"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 4: longer than"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("line 3"), std::string::npos) << run.err;
}

}  // namespace
