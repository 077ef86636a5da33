// The display text of floating numbers. Lessons show them with three
// decimals in a field of eight; the calculator shows integral values
// plainly, others with up to four decimals, and very small or long ones in
// exponent form.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lisp/machine_flags.h"
#include "math/display.h"

namespace {

// The IEEE exponent field of a double.
int exponent_field(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<int>((bits >> 52) & 0x7FF);
}

// Writes with a format and answers the length actually kept.
int print_into(char (&buffer)[FloatTextSize], const char* format, double value) {
  std::snprintf(buffer, FloatTextSize, format, value);
  return static_cast<int>(std::strlen(buffer));
}

// The calculator's format: whole numbers below a thousand million without
// decimals; otherwise four decimals with trailing zeros dropped (keeping one
// after the point) when that fits in 9 characters; otherwise "%.3E".
int calculator_text(double value, char (&buffer)[FloatTextSize]) {
  if (exponent_field(value) == 0) value = 0.0;  // zero and denormals
  double whole;
  if (std::fabs(value) < 1000000000.0 && std::modf(value, &whole) == 0.0) return print_into(buffer, "%.0f", value);
  if (std::fabs(value) > 9.999999999999999e-05) {
    int length = print_into(buffer, "%.4f", value);
    while (length > 0 && buffer[length - 1] == '0') buffer[--length] = 0;
    if (length > 0 && buffer[length - 1] == '.' && length < FloatTextSize - 1) {
      buffer[length++] = '0';
      buffer[length] = 0;
    }
    if (length <= 9) return length;
  }
  return print_into(buffer, "%.3E", value);
}

}  // namespace

int format_float_as(double value, FloatFormat format, char (&buffer)[FloatTextSize]) {
  if (format == FloatFormat::Lesson) return print_into(buffer, "%#8.3f", value);
  return calculator_text(value, buffer);
}

int format_float(double value, char (&buffer)[FloatTextSize]) {
  return format_float_as(value, InCalculator ? FloatFormat::Calculator : FloatFormat::Lesson, buffer);
}
