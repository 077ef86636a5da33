// The walk of numeric evaluation: atoms and constants, arithmetic heads,
// functions, the power rules, snapped trigonometry in both angle units, the
// error flag with its reports, and the invalid classes of doubles.
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "calc/lesson_variables.h"
#include "lisp/builtins.h"
#include "numeric_support.h"
#include "platform/unwind.h"
#include "support/test_names.h"

namespace {

using namespace numeric_support;
using numeric_constant::Pi;

// Exact comparison unless a tolerance is given.
constexpr double Exact = 0.0;
// The library's answer to a domain error.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One form to evaluate, the angle unit to do it in, and both results of the walk: the value and
// the report. The two are independent, since a reported failure can still come with an ordinary
// value such as 0.0.
struct WalkCase {
  const char* form;
  bool degrees;
  double expected;
  double tolerance;
  // The function name reported to the error hook, or nullptr for a clean
  // evaluation.
  const char* reported;
};

// Names the case in test output.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.form; }

class NumericWalkTest : public NumericTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(NumericWalkTest, ValueAndReport) {
  const WalkCase& c = GetParam();
  // The unit must be set before the evaluation, because the trigonometric functions and their
  // inverses depend on it while the form is walked.
  use_degrees(c.degrees);
  double value = value_of(c.form);
  // NaN compares unequal even to itself, so these rows need their own test.
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(value)) << c.form;
  } else if (c.tolerance == Exact) {
    // Equality also suits the rows expecting HUGE_VAL, where a difference of two infinities would
    // be NaN.
    EXPECT_EQ(value, c.expected) << c.form;
  } else {
    EXPECT_NEAR(value, c.expected, c.tolerance) << c.form;
  }
  if (c.reported == nullptr) {
    EXPECT_EQ(NumericState.error_flag, 0) << c.form;
    // A clean evaluation needs both a zero flag and a valid value; value_failed looks at the two
    // together.
    EXPECT_FALSE(value_failed(value)) << c.form;
  } else {
    EXPECT_NE(NumericState.error_flag, 0) << c.form;
    ASSERT_NE(NumericState.error_function, nullptr) << c.form;
    EXPECT_STREQ(NumericState.error_function, c.reported) << c.form;
    // This holds even when the value looks normal, as for "y", which gives 0.0; here the flag
    // decides.
    EXPECT_TRUE(value_failed(value)) << c.form;
  }
}

// The reader turns "#" into identifier 16, the pi glyph.
const WalkCase AtomsAndArithmetic[] = {
    {"7", false, 7.0, Exact, nullptr},
    {"-4095", false, -4095.0, Exact, nullptr},
    {"123456789", false, 123456789.0, Exact, nullptr},
    {"#", false, 3.141592653589793, Exact, nullptr},
    {"e", false, 2.718281828, Exact, nullptr},
    {"i", false, 0.0, Exact, "imaginary"},
    {"y", false, 0.0, Exact, "unbound var"},
    {"\"text\"", false, 0.0, Exact, nullptr},
    {"(SUM 2 3)", false, 5.0, Exact, nullptr},
    {"(DIF 2 3)", false, -1.0, Exact, nullptr},
    {"(PROD 2 (NEG 3))", false, -6.0, Exact, nullptr},
    {"(QUOT 1 4)", false, 0.25, Exact, nullptr},
    {"(RATNUM -3 4)", false, -0.75, Exact, nullptr},
    {"(NEG (SUM 1 1))", false, -2.0, Exact, nullptr},
    {"(UNDEFINED (QUOTE (QUOT 1 0)))", false, 0.0, Exact, "undef"},
    {"(SUM 1 (PROD 2 y))", false, 1.0, Exact, "unbound var"},
};
// A failing operand does not stop the walk: in (SUM 1 (PROD 2 y)) the unbound y counts as 0, so
// the value is 1 + 2 * 0 = 1 with the failure still flagged. A text counts as 0 too, but without a
// report.
INSTANTIATE_TEST_SUITE_P(AtomsAndArithmetic, NumericWalkTest, testing::ValuesIn(AtomsAndArithmetic), NameFromPrintedCase{});

// The marker heads hand on the value of their argument. LOGA takes the base first, so (LOGA 2 8)
// is 3. LN of e is compared with the logarithm of 2.718281828, not with 1, because the stored
// constant has only ten digits. EXP of -1000 gives a plain 0.0 and is still reported, as the
// result is too small for a double.
const WalkCase MarkersAndFunctions[] = {
    {"(FIXED_POINT (QUOT 25 10))", false, 2.5, Exact, nullptr},
    {"(PAREN 4)", false, 4.0, Exact, nullptr},
    {"(HSPACE 4)", false, 4.0, Exact, nullptr},
    {"(DOT 4)", false, 4.0, Exact, nullptr},
    {"(SIMP 4)", false, 4.0, Exact, nullptr},
    {"(BACK 4)", false, 4.0, Exact, nullptr},
    {"(CYAN 4)", false, 4.0, Exact, nullptr},
    {"(MAGENTA 4)", false, 4.0, Exact, nullptr},
    {"(WHITE 4)", false, 4.0, Exact, nullptr},
    {"(INTEGER 4)", false, 4.0, Exact, nullptr},
    {"(VARIABLE 4)", false, 4.0, Exact, nullptr},
    {"(FUNC (QUOTE (MIN 3 (NEG 2))))", false, -2.0, Exact, nullptr},
    {"(FUNC (QUOTE (MAX 3 (NEG 2))))", false, 3.0, Exact, nullptr},
    {"(FUNC (QUOTE (SIGN (NEG 7))))", false, -1.0, Exact, nullptr},
    {"(FUNC (QUOTE (SIGN 0)))", false, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (SIGN (QUOT 1 9))))", false, 1.0, Exact, nullptr},
    {"(FUNC (QUOTE (ABS (NEG 3))))", false, 3.0, Exact, nullptr},
    {"(FUNC (QUOTE (EXP 0)))", false, 1.0, Exact, nullptr},
    {"(FUNC (QUOTE (LOG 1000)))", false, 3.0, Exact, nullptr},
    {"(FUNC (QUOTE (LN e)))", false, std::log(2.718281828), Exact, nullptr},
    {"(FUNC (QUOTE (LOGA 2 8)))", false, 3.0, 1e-15, nullptr},
    {"(FUNC (QUOTE (LN 0)))", false, -HUGE_VAL, Exact, "log"},
    {"(FUNC (QUOTE (LOG (NEG 1))))", false, NaN, Exact, "log10"},
    {"(FUNC (QUOTE (EXP 1000)))", false, HUGE_VAL, Exact, "exp"},
    {"(FUNC (QUOTE (EXP (NEG 1000))))", false, 0.0, Exact, "exp"},
};
INSTANTIATE_TEST_SUITE_P(MarkersAndFunctions, NumericWalkTest, testing::ValuesIn(MarkersAndFunctions), NameFromPrintedCase{});

// A negative base is allowed under a fraction with an odd denominator: the root is taken with its
// sign and then raised to the numerator. For -8 and 2/3 the cube root is -2 and its square 4; for
// -32 and 3/5 the fifth root is -2 and its cube -8; for -27/8 and 4/3 it is -3/2 to the fourth,
// 81/16. Zero to the zero gives 1.0 but counts as a failure.
const WalkCase Powers[] = {
    {"(PWR 2 10)", false, 1024.0, Exact, nullptr},
    {"(PWR 2 (NEG 1))", false, 0.5, Exact, nullptr},
    {"(PWR -2 3)", false, -8.0, Exact, nullptr},
    {"(PWR 0 0)", false, 1.0, Exact, "pow"},
    {"(PWR 0 3)", false, 0.0, Exact, nullptr},
    {"(PWR 1 1000000)", false, 1.0, Exact, nullptr},
    {"(PWR -8 (QUOT 1 3))", false, -2.0, Exact, nullptr},
    {"(PWR -8 (QUOT 2 3))", false, 4.0, 1e-14, nullptr},
    {"(PWR -32 (QUOT 3 5))", false, -8.0, 1e-14, nullptr},
    {"(PWR -8 (QUOT -1 3))", false, -0.5, 1e-15, nullptr},
    {"(PWR (NEG (QUOT 27 8)) (QUOT 4 3))", false, 81.0 / 16.0, 1e-14, nullptr},
    {"(PWR 0 (NEG 1))", false, HUGE_VAL, Exact, "pow"},
};
INSTANTIATE_TEST_SUITE_P(Powers, NumericWalkTest, testing::ValuesIn(Powers), NameFromPrintedCase{});

// Values at the axes are snapped, so SIN of 180 degrees is exactly 0 where the plain library sine
// of the double nearest to pi is about 1.2e-16. At a pole TAN, SEC, CSC and COT give 0.0 and
// report their own name. The inverse functions answer in the chosen unit: ARCSIN of 1 is 90 in
// degrees and half of pi in radians.
const WalkCase Trigonometry[] = {
    // degrees
    {"(FUNC (QUOTE (SIN 30)))", true, 0.5, 1e-15, nullptr},
    {"(FUNC (QUOTE (SIN 180)))", true, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (SIN 90)))", true, 1.0, Exact, nullptr},
    {"(FUNC (QUOTE (SIN 270)))", true, -1.0, Exact, nullptr},
    {"(FUNC (QUOTE (COS 90)))", true, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (COS 180)))", true, -1.0, Exact, nullptr},
    {"(FUNC (QUOTE (COS 60)))", true, 0.5, 1e-15, nullptr},
    {"(FUNC (QUOTE (TAN 90)))", true, 0.0, Exact, "tan"},
    {"(FUNC (QUOTE (TAN 180)))", true, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (TAN 45)))", true, 1.0, 1e-15, nullptr},
    {"(FUNC (QUOTE (SEC 90)))", true, 0.0, Exact, "sec"},
    {"(FUNC (QUOTE (SEC 180)))", true, -1.0, Exact, nullptr},
    {"(FUNC (QUOTE (SEC 60)))", true, 2.0, 1e-14, nullptr},
    {"(FUNC (QUOTE (CSC 0)))", true, 0.0, Exact, "csc"},
    {"(FUNC (QUOTE (CSC 30)))", true, 2.0, 1e-14, nullptr},
    {"(FUNC (QUOTE (COT 0)))", true, 0.0, Exact, "cot"},
    {"(FUNC (QUOTE (COT 180)))", true, 0.0, Exact, "cot"},
    {"(FUNC (QUOTE (COT 45)))", true, 1.0, Exact, nullptr},
    {"(FUNC (QUOTE (COT 135)))", true, -1.0, Exact, nullptr},
    {"(FUNC (QUOTE (COT 90)))", true, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (ARCSIN 1)))", true, 90.0, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOS -1)))", true, 180.0, Exact, nullptr},
    {"(FUNC (QUOTE (ARCTAN 1)))", true, 45.0, 1e-13, nullptr},
    {"(FUNC (QUOTE (ARCCOT 0)))", true, 90.0, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOT -1)))", true, 135.0, 1e-13, nullptr},
    // radians
    {"(FUNC (QUOTE (SIN #)))", false, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (COS #)))", false, -1.0, Exact, nullptr},
    {"(FUNC (QUOTE (SIN (QUOT # 6))))", false, 0.5, 1e-15, nullptr},
    {"(FUNC (QUOTE (TAN (QUOT # 2))))", false, 0.0, Exact, "tan"},
    {"(FUNC (QUOTE (ARCSIN 1)))", false, 1.5707963267948966, Exact, nullptr},
    {"(FUNC (QUOTE (ARCSIN -1)))", false, -1.5707963267948966, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOS 1)))", false, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOS -1)))", false, Pi, Exact, nullptr},
    {"(FUNC (QUOTE (ARCSIN 2)))", false, NaN, Exact, "asin"},
    {"(FUNC (QUOTE (ARCSEC (QUOT 1 2))))", false, 0.0, Exact, "arcsec"},
    {"(FUNC (QUOTE (ARCSEC 2)))", false, std::acos(0.5), Exact, nullptr},
    {"(FUNC (QUOTE (ARCSEC 1)))", false, 0.0, Exact, nullptr},
    {"(FUNC (QUOTE (ARCSEC -1)))", false, Pi, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCSC (NEG (QUOT 1 2)))))", false, 0.0, Exact, "arccsc"},
    {"(FUNC (QUOTE (ARCCSC 1)))", false, 1.5707963267948966, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOT 1)))", false, std::atan(1.0), Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOT -1)))", false, std::atan(-1.0) + Pi, Exact, nullptr},
    {"(FUNC (QUOTE (ARCCOT 0)))", false, 1.5707963267948966, Exact, nullptr},
};
// ARCCOT of a negative argument is moved up by half a turn: the arctangent of -1 is -45 degrees,
// and adding 180 gives 135. ARCSEC and ARCCSC of a magnitude below 1 give 0.0 with a report of
// their own, whereas ARCSIN of 2 lets the library's NaN through under the name "asin".
INSTANTIATE_TEST_SUITE_P(Trigonometry, NumericWalkTest, testing::ValuesIn(Trigonometry), NameFromPrintedCase{});

TEST_F(NumericTest, ConstantsAreTheStoredOnes) {
  EXPECT_EQ(numeric_constant::E, 2.718281828);
  EXPECT_EQ(numeric_constant::Pi, 3.141592653589793);
  // The equality is exact, so half a turn in degrees lands on the stored pi with no rounding
  // difference.
  EXPECT_EQ(numeric_constant::OneDegree * 180.0, numeric_constant::Pi);
  EXPECT_EQ(value_of("e"), 2.718281828);
  // The "#" spelling and the pi glyph are the same constant.
  LPUSH(id::ch('#'));
  // The identifier is pushed directly because the reader would turn "#" into identifier 16, and
  // this spelling would go untested.
  EXPECT_EQ(numeric_value(element(0)), Pi);
  LPOP();
  LPUSH(id::ch(16));
  EXPECT_EQ(numeric_value(element(0)), Pi);
  LPOP();
}

TEST_F(NumericTest, EvaluationVariableTakesTheGivenValue) {
  // A negative base is fine under a whole exponent: -3 squared is 9.
  EXPECT_EQ(value_at("(PWR x 2)", id::ch('x'), -3.0), 9.0);
  EXPECT_EQ(NumericState.error_flag, 0);
  // The variable and its value stay in NumericState after the evaluation has ended.
  EXPECT_EQ(NumericState.variable, id::ch('x'));
  EXPECT_EQ(NumericState.variable_value, -3.0);
  // Variables are case-sensitive.
  EXPECT_EQ(value_at("(SUM X 1)", id::ch('x'), 2.0), 1.0);
  EXPECT_STREQ(NumericState.error_function, "unbound var");
  // An expression in y while x is the variable.
  value_at("(PROD 2 y)", id::ch('x'), 5.0);
  EXPECT_NE(NumericState.error_flag, 0);
  EXPECT_STREQ(NumericState.error_function, "unbound var");
}

TEST_F(NumericTest, ConstantsWinOverTheEvaluationVariable) {
  // The constants are looked up before the evaluation variable, so binding e to 5 changes nothing,
  // and i still fails as imaginary rather than giving 5.
  EXPECT_EQ(value_at("e", id::ch('e'), 5.0), 2.718281828);
  EXPECT_EQ(value_at("i", id::ch('i'), 5.0), 0.0);
  EXPECT_STREQ(NumericState.error_function, "imaginary");
}

// A failure can show in two ways, as an invalid class of the returned double or as the error flag,
// and each row states both. The variable's value matters only for the row whose exponent is x.
struct PowerFailureCase {
  const char* form;
  double variable_value;
  InvalidClass invalid;
  bool flagged;
};

// Names the case in test output.
void PrintTo(const PowerFailureCase& c, std::ostream* os) { *os << c.form; }

class NumericPowerFailureTest : public NumericTest, public testing::WithParamInterface<PowerFailureCase> {};

// The power rules that give a failed value, and how the failure shows.
TEST_P(NumericPowerFailureTest, FailsAsTheRulesSay) {
  const PowerFailureCase& c = GetParam();
  double value = value_at(c.form, id::ch('x'), c.variable_value);
  EXPECT_EQ(invalid_class(value), c.invalid) << c.form;
  EXPECT_EQ(NumericState.error_flag != 0, c.flagged) << c.form;
  // Whichever of the two signs is present, value_failed has to notice it, so callers need not know
  // which rule failed.
  EXPECT_TRUE(value_failed(value)) << c.form;
}

// Under 1/2 and 3/4 the denominators 2 and 4 are even, so a negative base has no real root. The
// limit at 2147483647 is on the exponent and not on the result: a power of 1/2 that large would be
// next to zero, yet it gives the class-A marker too.
const PowerFailureCase PowerFailures[] = {
    // An even root of a negative number: the class-B marker, reported.
    {"(PWR -4 (QUOT 1 2))", 0.0, InvalidClass::B, true},
    {"(PWR -4 (QUOT 3 4))", 0.0, InvalidClass::B, true},
    // A negative base under an exponent with a variable: 1.0, reported.
    {"(PWR -2 x)", 2.0, InvalidClass::Valid, true},
    // An exponent from 2147483647 up: the class-A marker, not reported.
    {"(PWR 2 3000000000)", 0.0, InvalidClass::A, false},
    {"(PWR (QUOT 1 2) 2147483647)", 0.0, InvalidClass::A, false},
};
INSTANTIATE_TEST_SUITE_P(PowerFailures, NumericPowerFailureTest, testing::ValuesIn(PowerFailures), NameFromPrintedCase{});

TEST_F(NumericTest, NegativeBaseUnderDecimalExponentUsesItsSimplifiedDenominator) {
  // 0.5 simplifies to 1/2: an even root.
  double value = value_of("(PWR -8 (FIXED_POINT (QUOT 5 10)))");
  // 5/10 reduces to 1/2, whose even denominator rules out the base -8.
  EXPECT_EQ(invalid_class(value), InvalidClass::B);
  EXPECT_STREQ(NumericState.error_function, "pow");
  // 6/9 simplifies to 2/3: an odd root with an even numerator.
  EXPECT_NEAR(value_of("(PWR -27 (QUOT 6 9))"), 9.0, 1e-12);
  // The failure just before this evaluation leaves no trace, as the flag is cleared at the start
  // of each one.
  EXPECT_EQ(NumericState.error_flag, 0);
}

TEST_F(NumericTest, NegativeBaseExponentFromALessonVariable) {
  LPUSH(id::V0);
  push_read("(QUOT 1 3)");
  assign_lesson_variable();
  LPOP();
  // The exponent rule must see the form the variable stands for: V0 is 1/3, an odd root, so the
  // cube root of -8 is -2. Judged by its bare name, V0 would show no denominator at all.
  EXPECT_DOUBLE_EQ(value_of("(PWR -8 V0)"), -2.0);
  EXPECT_EQ(NumericState.error_flag, 0);
}

TEST_F(NumericTest, LessonVariablesStandForTheirSubstitutedForms) {
  LPUSH(id::V0);
  push_read("(SUM 2 3)");
  assign_lesson_variable();
  LPOP();
  LPUSH(id::V1);
  push_read("(PROD V0 x)");
  assign_lesson_variable();
  LPOP();
  EXPECT_EQ(value_of("V0"), 5.0);
  // Substitution goes through both levels: V0 is 2 + 3 = 5, V1 is V0 times x = 10 for x = 2, and
  // the sum is 11.
  EXPECT_EQ(value_at("(SUM V1 1)", id::ch('x'), 2.0), 11.0);
  EXPECT_EQ(NumericState.error_flag, 0);
  // An unset lesson variable has no value.
  value_of("V7");
  EXPECT_STREQ(NumericState.error_function, "unbound var");
}

// A substitution that draws a random number evaluates numerically itself;
// the evaluation it happens in keeps its variable and its error flag.
TEST_F(NumericTest, SubstitutionInsideTheWalkKeepsTheEvaluationState) {
  LPUSH(id::V0);
  push_read("(SUM (FUNC (QUOTE (RAND 1 9))) x)");
  assign_lesson_variable();
  LPOP();
  // The random number lies between 1 and 9 and x adds 100, so any result from 101 to 109 is right.
  // If the inner evaluation lost the binding of x, the value would fall below that range.
  double value = value_at("(PROD V0 1)", id::ch('x'), 100.0);
  EXPECT_GE(value, 101.0);
  EXPECT_LE(value, 109.0);
  EXPECT_EQ(NumericState.error_flag, 0);
  EXPECT_EQ(NumericState.variable, id::ch('x'));
  // A failure before the substitution is still there after it.
  LPUSH(id::V1);
  push_read("(FUNC (QUOTE (RAND 1 9)))");
  assign_lesson_variable();
  LPOP();
  // The order of the operands matters: y has to fail before V1 is substituted, so that the inner
  // evaluation has a flag it could wrongly clear.
  value_of("(SUM y V1)");
  EXPECT_NE(NumericState.error_flag, 0);
  EXPECT_STREQ(NumericState.error_function, "unbound var");
}

TEST_F(NumericTest, TableEntriesAreReadFromTablesOneAndTwo) {
  // 1.5 and -0.25 are exact in a float as well as in a double, so the values read back can be
  // compared with equality.
  ASSERT_TRUE(write_value_table(1, 2, 3, 1.5f));
  ASSERT_TRUE(write_value_table(2, 14, 4, -0.25f));
  EXPECT_EQ(value_of("(TAB1 2 3)"), 1.5);
  // Indices are cut down to whole numbers, not rounded: 5/2 becomes row 2 and 3.9 becomes column
  // 3, the same entry as above.
  EXPECT_EQ(value_of("(TAB1 (QUOT 5 2) (FIXED_POINT (QUOT 39 10)))"), 1.5);
  EXPECT_EQ(value_of("(TAB2 14 4)"), -0.25);
  // The same place was filled in table 1 only, so the 0 shows that the two tables are kept apart.
  EXPECT_EQ(value_of("(TAB2 2 3)"), 0.0);
  EXPECT_EQ(NumericState.error_flag, 0);
  // Indices outside the table are reported, never read.
  for (const char* form : {"(TAB1 15 1)", "(TAB1 0 1)", "(TAB2 1 5)", "(TAB1 (PWR 10 20) 1)"}) {
    // Rows run from 1 to 14 and columns from 1 to 4. The row 10^20 does not fit an int, and
    // converting such a double is undefined in C++, so it has to be turned away by its value.
    EXPECT_EQ(value_of(form), 0.0) << form;
    EXPECT_NE(NumericState.error_flag, 0) << form;
  }
}

TEST_F(NumericTest, FormsWithoutARuleSetTheCannotEvaluateFlag) {
  for (const char* form : {"(SENTENCE EQC x 1)", "(FUNC (QUOTE (f 3)))", "(MAT (QUOTE (1 1 5)))",
                           "(INDEFINT x x)", "(POLY (1 (x . 1)))", "(DEGREE 30)", "(FUNC (QUOTE 5))"}) {
    // An evaluation does not clear this flag itself, so without the reset the first form would
    // make the check pass for all later ones.
    NumericState.cannot_evaluate = false;
    EXPECT_EQ(value_at(form, id::ch('x'), 1.0), 0.0) << form;
    EXPECT_TRUE(NumericState.cannot_evaluate) << form;
    // Both flags are set: cannot_evaluate says that the walk has no rule for the form, and
    // error_flag makes value_failed reject the 0.0 it returned.
    EXPECT_NE(NumericState.error_flag, 0) << form;
  }
}

TEST_F(NumericTest, CannotEvaluateFlagIsLeftForTheCallerToClear) {
  value_of("(FUNC (QUOTE (f 3)))");
  ASSERT_TRUE(NumericState.cannot_evaluate);
  // The two flags live differently: this good evaluation clears error_flag, while cannot_evaluate
  // stays set from the earlier one.
  EXPECT_EQ(value_of("(SUM 1 2)"), 3.0);
  EXPECT_EQ(NumericState.error_flag, 0);
  EXPECT_TRUE(NumericState.cannot_evaluate);
}

// The error type is kept twice, as recorded_error and as a number in error_flag, and the two must
// agree: domain is 1, singularity 2, overflow 3 and underflow 4.
struct ErrorTypeCase {
  const char* form;
  MathErrorType recorded;
  int flag;
};

// Names the case in test output.
void PrintTo(const ErrorTypeCase& c, std::ostream* os) { *os << c.form; }

class NumericErrorTypeTest : public NumericTest, public testing::WithParamInterface<ErrorTypeCase> {};

// Range errors end the evaluation with their type in the error flag.
TEST_P(NumericErrorTypeTest, FlagCarriesTheType) {
  const ErrorTypeCase& c = GetParam();
  value_of(c.form);
  EXPECT_EQ(NumericState.recorded_error, c.recorded) << c.form;
  EXPECT_EQ(NumericState.error_flag, c.flag) << c.form;
}

// The largest double is about 1.8e308, so both e^800 (about 2.7e347) and 10^400 overflow, and
// their reciprocals are below the smallest denormal and underflow. An unbound variable is filed as
// a domain error.
const ErrorTypeCase ErrorTypes[] = {
    {"(SUM 1 2)", MathErrorType::None, 0},
    {"(FUNC (QUOTE (ARCSIN 3)))", MathErrorType::Domain, 1},
    {"(FUNC (QUOTE (LN 0)))", MathErrorType::Singularity, 2},
    {"(FUNC (QUOTE (EXP 800)))", MathErrorType::Overflow, 3},
    {"(PWR 10 400)", MathErrorType::Overflow, 3},
    {"(FUNC (QUOTE (EXP (NEG 800))))", MathErrorType::Underflow, 4},
    {"(PWR 10 (NEG 400))", MathErrorType::Underflow, 4},
    {"y", MathErrorType::Domain, 1},
};
INSTANTIATE_TEST_SUITE_P(ErrorTypes, NumericErrorTypeTest, testing::ValuesIn(ErrorTypes), NameFromPrintedCase{});

TEST_F(NumericTest, EachEvaluationStartsWithAClearErrorFlag) {
  value_of("(FUNC (QUOTE (LN 0)))");
  ASSERT_NE(NumericState.error_flag, 0);
  // The logarithm's singularity must not leak into this evaluation: value_failed reads the shared
  // flag, and a stale one would make the valid 3.0 look failed.
  double value = value_of("(SUM 1 2)");
  EXPECT_EQ(NumericState.error_flag, 0);
  EXPECT_EQ(NumericState.recorded_error, MathErrorType::None);
  EXPECT_FALSE(value_failed(value));
}

TEST_F(NumericTest, ErrorHookRecordsNameAndValue) {
  value_of("(PWR 0 0)");
  EXPECT_EQ(NumericState.recorded_error, MathErrorType::Domain);
  EXPECT_STREQ(NumericState.error_function, "pow");
  // The hook keeps the value the failing operation gives back, here 1.0, beside its name.
  EXPECT_EQ(NumericState.error_return_value, 1.0);
  // Later reports of the same evaluation replace the record.
  value_of("(SUM (PWR 0 0) (FUNC (QUOTE (ARCSEC 0))))");
  // The left operand reports "pow" first and the right one "arcsec" after it. Only one record is
  // held, so the last report is the one that can be read.
  EXPECT_STREQ(NumericState.error_function, "arcsec");
  EXPECT_EQ(NumericState.error_return_value, 0.0);
}

TEST_F(NumericTest, MarkersAreSetAtEveryEvaluation) {
  // The markers are spoiled first, so that the checks below can pass only if value_of writes them
  // again.
  NumericState.huge_marker = 0.0;
  NumericState.denormal_marker = 0.0;
  value_of("1");
  // The bits are compared because a double with all bits set is a NaN, which no equality of
  // doubles would accept.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(NumericState.huge_marker), 0xFFFFFFFFFFFFFFFFULL);
  // The exponent field is zero and only the low 32 bits of the fraction are set, which makes this
  // a denormal and so class B.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(NumericState.denormal_marker), 0x00000000FFFFFFFFULL);
  EXPECT_EQ(invalid_class(NumericState.huge_marker), InvalidClass::A);
  EXPECT_EQ(invalid_class(NumericState.denormal_marker), InvalidClass::B);
}

// Pushes (NEG (NEG ... 1)) with `depth` negations.
void push_nested_negations(int depth) {
  push_read("1");
  // Each round puts NEG under the form built so far, then conses the form onto NIL and NEG onto
  // that list: 1 becomes (NEG 1), then (NEG (NEG 1)). The form takes one stack slot whatever its
  // depth, so building it does not fill the stack.
  for (int i = 0; i < depth; ++i) {
    LPUSH(id::NEG);
    SWAP();
    LPUSH(NIL);
    CONS();
    CONS();
  }
}

TEST_F(NumericTest, NestedFormsEvaluate) {
  push_nested_negations(301);
  // An odd number of negations leaves the sign reversed.
  EXPECT_EQ(numeric_value(element(0)), -1.0);
  LPOP();
}

// The walk holds one ValueStack slot per level: a form nested deeper than
// the stack ends in the stack's overflow report and the system restart
// (with no catch frame here, the unwind of an uncaught throw), never in a
// crash.
TEST_F(NumericTest, FormsDeeperThanTheStackEndInTheRestart) {
  push_nested_negations(1500);
  bool unwound = false;
  try {
    numeric_value(element(0));
  } catch (const FatalUnwind& unwind) {
    // Only an unwind with this value counts; one with another value would leave the test failing.
    unwound = unwind.value == 104;
  }
  EXPECT_TRUE(unwound);
  // This has to stop the test when it fails, since the next line reads the first entry of the
  // list.
  ASSERT_FALSE(ReportedNumbers.empty());
  EXPECT_EQ(ReportedNumbers[0], 176);
}

struct InvalidCase {
  double value;
  InvalidClass invalid;
};

// Names the case in test output.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << "value " << c.value; }

// The classification needs only the bits of a double, so these tests run without the machine that
// NumericTest sets up.
class InvalidClassTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidClassTest, ClassOfTheExponentField) {
  EXPECT_EQ(invalid_class(GetParam().value), GetParam().invalid) << GetParam().value;
}

// Class A begins at 2^1023, not at infinity, so finite values up to DBL_MAX belong to it; the
// double just below 2^1023 is still valid. Class B is the denormals, from the smallest up to the
// one just below DBL_MIN. The sign plays no part, and zero is valid although its exponent field is
// zero as well.
const InvalidCase InvalidCases[] = {
    {0.0, InvalidClass::Valid},
    {-0.0, InvalidClass::Valid},
    {1.0, InvalidClass::Valid},
    {-1e300, InvalidClass::Valid},
    {DBL_MIN, InvalidClass::Valid},
    {std::nextafter(0x1p1023, 0.0), InvalidClass::Valid},
    {0x1p1023, InvalidClass::A},
    {-0x1p1023, InvalidClass::A},
    {DBL_MAX, InvalidClass::A},
    {1.7976929999999997e+308, InvalidClass::A},
    {HUGE_VAL, InvalidClass::A},
    {-HUGE_VAL, InvalidClass::A},
    {std::numeric_limits<double>::quiet_NaN(), InvalidClass::A},
    {std::numeric_limits<double>::denorm_min(), InvalidClass::B},
    {-std::numeric_limits<double>::denorm_min(), InvalidClass::B},
    {std::nextafter(DBL_MIN, 0.0), InvalidClass::B},
};
INSTANTIATE_TEST_SUITE_P(Doubles, InvalidClassTest, testing::ValuesIn(InvalidCases), NameFromPrintedCase{});

TEST_F(NumericTest, ValueFailedOnFlagOrInvalidValue) {
  // value_failed reads the flag of the last evaluation, so a clean one must come first for the
  // values alone to decide. After "y" has set the flag, the same 2.0 counts as failed.
  value_of("1");
  EXPECT_FALSE(value_failed(2.0));
  EXPECT_TRUE(value_failed(HUGE_VAL));
  EXPECT_TRUE(value_failed(std::numeric_limits<double>::denorm_min()));
  value_of("y");
  EXPECT_TRUE(value_failed(2.0));
}

}  // namespace
