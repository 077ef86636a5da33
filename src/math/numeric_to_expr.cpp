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

// The evaluation's own failure first, then the value's class.
int numeric_refusal(double d) {
  if (NumericState.error_flag != 0) return 216;
  switch (invalid_class(d)) {
    case InvalidClass::A:
      return 169;
    case InvalidClass::B:
      return 182;
    case InvalidClass::Valid:
      break;
  }
  return 0;
}

// The checked conversion the calculator shows decimal values with.
LispValue number_to_expr(double d) {
  if (const int refusal = numeric_refusal(d); refusal != 0) {
    callouts.report_error(refusal);
    return NIL;
  }
  return double_to_expr(d);
}
