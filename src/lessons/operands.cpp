// The operand readers.
#include "lessons/operands.h"

#include <cmath>

#include "calc/lesson_variables.h"
#include "lessons/code_stream.h"
#include "lessons/expression_decoder.h"
#include "lisp/value_stack.h"
#include "math/numeric.h"

namespace {

// Reads operands from the lesson code, passing bytes and words straight through and reducing
// expressions to a double or a 16-bit integer.
constexpr double LargestInteger = 32767.0;
constexpr double SmallestInteger = -32768.0;

}  // namespace

int read_byte_operand() { return take_code_byte(); }

int read_word_operand() { return take_code_word(); }

void read_form_operand() { decode_expression(); }

// The form stays on the stack while it is evaluated and goes afterwards.
double read_real_operand() {
  decode_expression();
  // Substitution comes before numeric_value, so an identifier yields the number of its substituted
  // form.
  if (is_identifier(element(0))) GET_SUBST();
  const double value = numeric_value(element(0));
  LPOP();
  return value;
}

int read_integer_operand() { return integer_from_real(read_real_operand()); }

int integer_from_real(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  // Otherwise 40000.0 gives 32767 and -2.7 gives -2.
  if (std::isnan(value)) return 0;
  if (value >= LargestInteger) return static_cast<int>(LargestInteger);
  if (value <= SmallestInteger) return static_cast<int>(SmallestInteger);
  return static_cast<int>(std::trunc(value));
}
