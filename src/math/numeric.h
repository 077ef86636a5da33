// Numeric evaluation: prefix forms walked to IEEE doubles with the C
// mathematics library, for decimal values, graphs and tables, numeric
// command parameters and the lessons' numeric comparisons of answers; and
// doubles turned back into exact integer or decimal forms by printing and
// parsing them.
//
// Numeric failures never throw. A failed library call or a rule of the walk
// that cannot give a value reports to the mathematics error hook, which sets
// the error flag; the walk goes on with the reported value. Callers inspect
// the flag (value_failed) after the value was produced.
//
// Functions declared `void NAME()` follow the native convention: arguments
// on the ValueStack, first deepest, one result left. Routines with machine
// arguments keep their LISP arguments on the ValueStack while they work.
#pragma once

#include <cstdint>

#include "lisp/value.h"

// ---- constants of the evaluator ---------------------------------------------------

namespace numeric_constant {
inline constexpr double Pi = 3.141592653589793;
// The base of natural logarithms as the system stores it: ten digits.
inline constexpr double E = 2.718281828;
inline constexpr double OneDegree = 0.017453292519943295;
inline constexpr double OneRadian = 57.29577951308232;
// Sines and cosines beyond this magnitude are taken as exactly 1.
inline constexpr double SnapToOne = 0.9999995231628417;
// Results below this magnitude are taken as exactly 0.
inline constexpr double SnapToZero = 9.999999999999999e-06;
inline constexpr double HalfPi = 1.5707963267948966;
// Exponents from here up give the class-A marker.
inline constexpr double LargestLong = 2147483647.0;
// The overflow value of the mathematics library the system was built for;
// comparisons of sampled values skip it.
inline constexpr double LibraryOverflow = 1.7976929999999997e+308;
// Integral values below this magnitude are printed without exponent.
inline constexpr double PrintingLimit = 100000000000.0;
}  // namespace numeric_constant

// ---- the evaluation state ---------------------------------------------------------

// Error types of the mathematics error hook, in the numbering of the C
// library's matherr: types 3 and above are range and precision errors.
enum class MathErrorType : int {
  None = 0,
  Domain = 1,
  Singularity = 2,
  Overflow = 3,
  Underflow = 4,
  TotalLoss = 5,
  PartialLoss = 6,
};

// One set, program-wide; it lives between evaluations so that callers can
// look at the outcome of the last one.
struct NumericEvaluationState {
  // The variable being plotted, tabulated or sampled (NIL for none) and its
  // current value.
  LispValue variable;
  double variable_value;
  // 0 when no error; non-zero after a report to the hook or a form the walk
  // has no rule for.
  int error_flag;
  // The type, function name and return value of the last report.
  MathErrorType recorded_error;
  const char* error_function;
  double error_return_value;
  // Set when the walk met a form it has no rule for. Only callers clear it.
  bool cannot_evaluate;
  // Set at the start of every evaluation: all 64 bits set (class A), and
  // the low 32 bits set under a zero high word (class B).
  double huge_marker;
  double denormal_marker;
};

extern NumericEvaluationState NumericState;

// ---- invalid values ---------------------------------------------------------------

// Class A: exponent field 0x7FE or more (from 2^1023 up, infinities, NaNs).
// Class B: non-zero with exponent field 0 (denormals).
enum class InvalidClass { Valid, A, B };

InvalidClass invalid_class(double d);
inline bool is_invalid(double d) { return invalid_class(d) != InvalidClass::Valid; }
// Whether the last evaluation set the error flag or `d` is invalid.
bool value_failed(double d);

// The two markers as bit patterns.
inline constexpr std::uint64_t HugeMarkerBits = 0xFFFFFFFFFFFFFFFFULL;
inline constexpr std::uint64_t DenormalMarkerBits = 0x00000000FFFFFFFFULL;

// ---- the mathematics error hook ------------------------------------------------------

// Records a failed operation: its type, the function's name and the value it
// is to return; sets the error flag. Answers the value the operation gives.
double math_error_hook(MathErrorType type, const char* function, double return_value);
// A domain error reported by the walk itself, with its function name and
// value; answers the value.
double report_domain_error(const char* function, double return_value);

// The library functions with their domain and range errors detected per
// call (errno and the floating-point exception flags) and reported to the
// hook under the function's name. Each answers the library's result.
double checked_sin(double x);
double checked_cos(double x);
double checked_tan(double x);
double checked_asin(double x);
double checked_acos(double x);
double checked_atan(double x);
double checked_exp(double x);
double checked_log(double x);
double checked_log10(double x);
double checked_pow(double base, double exponent);

// ---- evaluation -----------------------------------------------------------------------

// The value of `expression` with `variable` (an identifier, or NIL) taken as
// `value`. Polls for a user break, sets the markers and the evaluation
// variable, clears the error flag and the recorded error, walks the form,
// and promotes a recorded error of type 3 or more to the error flag.
double numeric_value_at(LispValue expression, LispValue variable, double value);
// numeric_value_at(expression, NIL, 0.0).
double numeric_value(LispValue expression);

// The value of the trigonometric function `name` (SIN ... ARCCOT) at x, in
// the angle unit of DEGREES, with the snapping of sines and cosines.
double trigonometric_value(LispValue name, double x);
// Whether `name` is one of SIN, COS, TAN, SEC, CSC, COT and their inverses.
bool is_trigonometric_name(LispValue name);

// ---- doubles back to expressions ---------------------------------------------------------

// The message a value of the last evaluation is refused with: 216 when the
// evaluation failed, 169 for class A, 182 for class B; 0 for a usable value.
int numeric_refusal(double d);
// The integer or decimal prefix form of d, or NIL after reporting error 216
// (the last evaluation failed), 169 (class A) or 182 (class B). The result
// is on no root: the caller pushes it before allocating.
LispValue number_to_expr(double d);
// The integer or decimal prefix form of d without any check: d printed with
// "%.0f" when it is integral and below the printing limit, else "%.10G", and
// the text parsed. The result is on no root.
LispValue double_to_expr(double d);
// The text double_to_expr parses, written into `buffer` (at least 32
// bytes).
void format_double_for_parsing(double d, char* buffer, int size);

// ---- LISP natives -------------------------------------------------------------------------

// (a b) -> YES or NIL: the numeric values of a and b, after PREFIX and the
// substitution of lesson variables, compared exactly: equal, a > b, a >= b,
// a < b, a <= b, not equal.
void EQP();
void GTP();
void GEP();
void LTP();
void LEP();
void NEP();
// (e1 e2 v t) -> YES when e1 and e2 agree to within 10^t at the sample
// points that both can evaluate (at least one), taking v as the variable.
void EQEXPRP();
// (a b) -> a random integer between the truncated values of a and b.
void RAND();
// (list) -> a random element of the list; NIL for an empty list.
void CHOOSE();
// (r c) -> the entry at row r, column c of value table 1 / 2 as an
// evaluated number; NIL when there is no such entry or it is not finite.
void TAB1();
void TAB2();
// ((FUNC (QUOTE (name a ...)))) -> the value of (name a ...).
void SIMPTAB();

// The sample points of EQEXPRP, in order.
inline constexpr double SamplePoints[9] = {
    -14579.0, -7.0, -1.0, -0.5, 0.0, 0.7071069999999999, 1.0, numeric_constant::Pi, 120557.0,
};

// Binds the natives above to their identifiers.
void bind_numeric_natives();
