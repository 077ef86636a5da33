// Doubles back into the expression world: printed and parsed, so that a
// value becomes the exact integer or decimal form a student would have
// typed for it.
#include <cmath>
#include <cstdio>

#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/numeric.h"
#include "math/parser.h"
#include "platform/callouts.h"

// Integral values below the printing limit print as integers; everything
// else with ten significant digits and the exponent letter the parser reads.
void format_double_for_parsing(double d, char* buffer, int size) {
  // Negative zero would print as "-0" and parse as a negation.
  if (d == 0.0) d = 0.0;
  double integral_part = 0.0;
  bool integral = std::modf(d, &integral_part) == 0.0;
  if (std::fabs(d) < numeric_constant::PrintingLimit && integral) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%.0f", d);
  } else {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%.10G", d);
  }
}

// Prints and parses; the parser leaves its result in place of the text.
LispValue double_to_expr(double d) {
  char text[48];
  format_double_for_parsing(d, text, sizeof text);
  LPUSH(make_text(text));
  PARSE_EXPRESSION();
  return LPOP();
}

// The checked conversion the calculator shows decimal values with.
LispValue number_to_expr(double d) {
  if (NumericState.error_flag != 0) {
    callouts.report_error(216);
    return NIL;
  }
  switch (invalid_class(d)) {
    case InvalidClass::A:
      callouts.report_error(169);
      return NIL;
    case InvalidClass::B:
      callouts.report_error(182);
      return NIL;
    case InvalidClass::Valid:
      break;
  }
  return double_to_expr(d);
}
