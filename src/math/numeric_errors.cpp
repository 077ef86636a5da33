// The evaluation state, the invalid classes of doubles, the mathematics
// error hook and the library calls whose failures reach it.
//
// The C library of this platform has no matherr callback, so every call is
// checked as it returns: errno and the floating-point exception flags are
// cleared before it and read after it, and a failure is reported to the hook
// with the function's name and the value the library returned.
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>

#include "math/numeric.h"

NumericEvaluationState NumericState{
    NIL, 0.0, 0, MathErrorType::None, nullptr, 0.0, false,
    std::bit_cast<double>(HugeMarkerBits), std::bit_cast<double>(DenormalMarkerBits),
};

// Sorts a double into valid, class A (huge, infinite, NaN) or class B
// (denormal) by its exponent field.
InvalidClass invalid_class(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  unsigned exponent = static_cast<unsigned>((bits >> 52) & 0x7FF);
  if (exponent >= 0x7FE) return InvalidClass::A;
  if (exponent == 0 && (bits & 0x000FFFFFFFFFFFFFULL) != 0) return InvalidClass::B;
  return InvalidClass::Valid;
}

// The test every caller of the evaluator makes on a result.
bool value_failed(double d) { return NumericState.error_flag != 0 || is_invalid(d); }

// Notes the failure for the callers; the evaluation goes on with the value.
double math_error_hook(MathErrorType type, const char* function, double return_value) {
  NumericState.recorded_error = type;
  NumericState.error_function = function;
  NumericState.error_return_value = return_value;
  NumericState.error_flag = static_cast<int>(type);
  return return_value;
}

// The walk's own reports are domain errors.
double report_domain_error(const char* function, double return_value) {
  return math_error_hook(MathErrorType::Domain, function, return_value);
}

namespace {

// Clears what a library call may raise, just before the call.
void clear_library_errors() {
  errno = 0;
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Reads what the library call just made raised and reports it under
// `function`; answers the library's result.
double checked_result(const char* function, double result) {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  int error = errno;
  if (error == EDOM || (raised & FE_INVALID)) return math_error_hook(MathErrorType::Domain, function, result);
  if (raised & FE_DIVBYZERO) return math_error_hook(MathErrorType::Singularity, function, result);
  if ((raised & FE_OVERFLOW) || (error == ERANGE && std::fabs(result) > 1.0)) {
    return math_error_hook(MathErrorType::Overflow, function, result);
  }
  // The library reports underflow through errno only when the true result
  // was lost to zero or a denormal, not for every tiny exact result.
  if (error == ERANGE) return math_error_hook(MathErrorType::Underflow, function, result);
  return result;
}

// Runs one library call between the clearing and the reading of the
// library's error reports, and checks its result under `function`'s name.
template <class LibraryCall>
double checked_call(const char* function, LibraryCall call) {
  clear_library_errors();
  return checked_result(function, call());
}

}  // namespace

// Each wrapper brackets exactly one library call.
double checked_sin(double x) {
  return checked_call("sin", [=] { return std::sin(x); });
}

double checked_cos(double x) {
  return checked_call("cos", [=] { return std::cos(x); });
}

double checked_tan(double x) {
  return checked_call("tan", [=] { return std::tan(x); });
}

double checked_asin(double x) {
  return checked_call("asin", [=] { return std::asin(x); });
}

double checked_acos(double x) {
  return checked_call("acos", [=] { return std::acos(x); });
}

double checked_atan(double x) {
  return checked_call("atan", [=] { return std::atan(x); });
}

double checked_exp(double x) {
  return checked_call("exp", [=] { return std::exp(x); });
}

double checked_log(double x) {
  return checked_call("log", [=] { return std::log(x); });
}

double checked_log10(double x) {
  return checked_call("log10", [=] { return std::log10(x); });
}

double checked_pow(double base, double exponent) {
  return checked_call("pow", [=] { return std::pow(base, exponent); });
}
