// The lessons' numeric natives: the exact comparisons EQP ... NEP, the
// sampled comparison EQEXPRP, the value-table look-ups and SIMPTAB.
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "numeric_support.h"
#include "support/test_names.h"

namespace {

using namespace numeric_support;

// Assigns the expression read from `text` to the lesson variable v.
void assign(LispValue v, const std::string& text) {
  LPUSH(v);
  push_read(text);
  assign_lesson_variable();
  LPOP();
}

struct ComparisonCase {
  void (*native)();
  const char* name;
  const char* a;
  const char* b;
  const char* expected;
};

// Names the case in test output.
void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name << " " << c.a << " " << c.b; }

class ComparisonTest : public NumericTest, public testing::WithParamInterface<ComparisonCase> {};

TEST_P(ComparisonTest, ComparesNumericValues) {
  const ComparisonCase& c = GetParam();
  EXPECT_EQ(call_shown(c.native, {c.a, c.b}), c.expected) << c.name << " " << c.a << " " << c.b;
}

const ComparisonCase Comparisons[] = {
    {GTP, "GTP", "3", "(QUOT 5 2)", "YES"},
    {GTP, "GTP", "(QUOT 5 2)", "3", "NIL"},
    {GTP, "GTP", "3", "3", "NIL"},
    {GEP, "GEP", "3", "3", "YES"},
    {GEP, "GEP", "2", "3", "NIL"},
    {LTP, "LTP", "2", "3", "YES"},
    {LTP, "LTP", "3", "3", "NIL"},
    {LEP, "LEP", "3", "3", "YES"},
    {LEP, "LEP", "4", "3", "NIL"},
    {EQP, "EQP", "(QUOT 1 3)", "(FIXED_POINT (QUOT 3333 10000))", "NIL"},
    {EQP, "EQP", "(QUOT 1 2)", "(FIXED_POINT (QUOT 5 10))", "YES"},
    {EQP, "EQP", "(RATNUM 1 2)", "(FIXED_POINT (QUOT 5 10))", "YES"},
    {EQP, "EQP", "(POLY (2))", "2", "YES"},
    {EQP, "EQP", "(SUM (QUOT 1 10) (QUOT 2 10))", "(FIXED_POINT (QUOT 3 10))", "NIL"},
    {NEP, "NEP", "2", "3", "YES"},
    {NEP, "NEP", "2", "(QUOT 4 2)", "NIL"},
    // Failed evaluations are not detected: both sides give 0.
    {EQP, "EQP", "y", "z", "YES"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ComparisonTest, testing::ValuesIn(Comparisons), NameFromPrintedCase{});

TEST_F(NumericTest, ComparisonsSubstituteLessonVariables) {
  assign(id::V0, "(SUM 1 1)");
  assign(id::V1, "(PROD V0 3)");
  EXPECT_EQ(call_shown(EQP, {"V0", "2"}), "YES");
  EXPECT_EQ(call_shown(GTP, {"V1", "V0"}), "YES");
  EXPECT_EQ(call_shown(LTP, {"V1", "V0"}), "NIL");
}

struct SampledCase {
  const char* e1;
  const char* e2;
  const char* variable;
  const char* exponent;
  const char* expected;
};

// Names the case in test output.
void PrintTo(const SampledCase& c, std::ostream* os) { *os << c.e1 << " vs " << c.e2 << " t=" << c.exponent; }

class EqexprpTest : public NumericTest, public testing::WithParamInterface<SampledCase> {};

TEST_P(EqexprpTest, AgreesAtTheSamplePoints) {
  const SampledCase& c = GetParam();
  EXPECT_EQ(call_shown(EQEXPRP, {c.e1, c.e2, c.variable, c.exponent}), c.expected) << c.e1 << " vs " << c.e2;
}

const SampledCase SampledCases[] = {
    {"(PROD 2 x)", "(SUM x x)", "x", "-4", "YES"},
    {"(PWR x 2)", "(PROD x x)", "x", "-4", "YES"},
    {"x", "(SUM x 1)", "x", "-4", "NIL"},
    // Every evaluation of the expression in y fails.
    {"(SUM x 1)", "(SUM y 1)", "x", "-4", "NIL"},
    // Two variables in one expression.
    {"(SUM x y)", "(SUM y x)", "x", "-4", "NIL"},
    // The tolerance is 10^t.
    {"(SUM x (FIXED_POINT (QUOT 1 100000)))", "x", "x", "-4", "YES"},
    {"(SUM x (FIXED_POINT (QUOT 1 100000)))", "x", "x", "-6", "NIL"},
    // Samples where either side fails are skipped: the logarithms agree at
    // the positive sample points only.
    {"(FUNC (QUOTE (LN (PROD 2 x))))", "(SUM (FUNC (QUOTE (LN 2))) (FUNC (QUOTE (LN x))))", "x", "-8", "YES"},
    // The division by zero at the sample 0 is skipped.
    {"(QUOT 1 x)", "(QUOT 2 (PROD 2 x))", "x", "-8", "YES"},
    // No sample can be evaluated: the answer is NIL even for one expression.
    {"(FUNC (QUOTE (LN (NEG (PWR x 2)))))", "(FUNC (QUOTE (LN (NEG (PWR x 2)))))", "x", "-4", "NIL"},
    // The first and the last sample point are -14579 and 120557.
    {"x", "(FUNC (QUOTE (MAX x -14579)))", "x", "-4", "YES"},
    {"x", "(FUNC (QUOTE (MAX x -14578)))", "x", "-4", "NIL"},
    {"x", "(FUNC (QUOTE (MIN x 120557)))", "x", "-4", "YES"},
    {"x", "(FUNC (QUOTE (MIN x 120556)))", "x", "-4", "NIL"},
    // Constants compare at every sample.
    {"(SUM 1 1)", "2", "x", "-4", "YES"},
    {"(SUM 1 1)", "3", "x", "-1", "NIL"},
    // A difference of exactly the tolerance is accepted.
    {"(SUM 1 1)", "3", "x", "0", "YES"},
    // Canonical arguments are turned into prefix forms first.
    {"(POLY (1 (x . 1)) (1))", "(SUM x 1)", "x", "-4", "YES"},
};
INSTANTIATE_TEST_SUITE_P(Cases, EqexprpTest, testing::ValuesIn(SampledCases), NameFromPrintedCase{});

TEST_F(NumericTest, EqexprpSamplePointsInOrder) {
  const double expected[] = {-14579.0, -7.0, -1.0, -0.5, 0.0, 0.7071069999999999, 1.0, 3.141592653589793, 120557.0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(SamplePoints[i], expected[i]) << i;
}

TEST_F(NumericTest, EqexprpSubstitutesLessonVariables) {
  assign(id::STUDENT_INPUT, "(SUM x x)");
  assign(id::V2, "x");
  assign(id::V3, "-4");
  EXPECT_EQ(call_shown(EQEXPRP, {"STUDENT_INPUT", "(PROD 2 x)", "V2", "V3"}), "YES");
  EXPECT_EQ(call_shown(EQEXPRP, {"STUDENT_INPUT", "(PROD 3 x)", "V2", "V3"}), "NIL");
}

TEST_F(NumericTest, TableLookUpsGiveEvaluatedNumbers) {
  ASSERT_TRUE(write_value_table(1, 2, 3, 2.5f));
  ASSERT_TRUE(write_value_table(1, 14, 4, -4.0f));
  ASSERT_TRUE(write_value_table(2, 1, 1, 7.0f));
  EXPECT_EQ(call_shown(TAB1, {"2", "3"}), "(RATNUM 5 2)");
  EXPECT_EQ(call_shown(TAB1, {"14", "4"}), "-4");
  EXPECT_EQ(call_shown(TAB2, {"1", "1"}), "7");
  EXPECT_EQ(call_shown(TAB2, {"2", "3"}), "0");
  // Row and column through lesson variables.
  assign(id::V0, "(SUM 1 1)");
  EXPECT_EQ(call_shown(TAB1, {"V0", "3"}), "(RATNUM 5 2)");
}

TEST_F(NumericTest, TableLookUpsOutsideTheTablesGiveNil) {
  for (const auto& [row, column] : std::vector<std::pair<const char*, const char*>>{
           {"0", "1"}, {"15", "1"}, {"1", "0"}, {"1", "5"}, {"-3", "2"}, {"(QUOT 1 2)", "1"}, {"x", "1"}}) {
    EXPECT_EQ(call_shown(TAB1, {row, column}), "NIL") << row << " " << column;
  }
}

TEST_F(NumericTest, TableEntriesThatAreNoNumberGiveNil) {
  ASSERT_TRUE(write_value_table(2, 3, 1, std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(write_value_table(2, 3, 2, std::numeric_limits<float>::infinity()));
  EXPECT_EQ(call_shown(TAB2, {"3", "1"}), "NIL");
  EXPECT_EQ(call_shown(TAB2, {"3", "2"}), "NIL");
}

TEST_F(NumericTest, SimptabAppliesTheNamedFunction) {
  EXPECT_EQ(call_shown(SIMPTAB, {"(FUNC (QUOTE (LENGTH (QUOTE (1 2 3)))))"}), "3");
  EXPECT_EQ(call_shown(SIMPTAB, {"(FUNC (QUOTE (ABS -3)))"}), "3");
  // Anything but a FUNC form is left as it is.
  EXPECT_EQ(call_shown(SIMPTAB, {"(SUM 1 2)"}), "(SUM 1 2)");
  EXPECT_EQ(call_shown(SIMPTAB, {"(FUNC (QUOTE 5))"}), "(FUNC (QUOTE 5))");
}

}  // namespace
