// The score line's own formatter.
#include "driver/score_line.h"

#include <cstdio>

namespace {

constexpr std::string_view Flags = "-+ #0";
constexpr std::string_view RealConversions = "fFeEgG";
constexpr int MostDigits = 2;

// A conversion read from the format: where its text ends, and the format
// text to hand on when it is a real one.
struct Conversion {
  std::size_t end;  // one past its last character
  bool real;
  std::string directive;  // "%", the flags, width, precision and letter (no 'l')
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `at`, at most two of them; false when a third follows.
bool read_digits(std::string_view format, std::size_t& at, std::string& directive) {
  int digits = 0;
  while (at < format.size() && is_digit(format[at])) {
    if (++digits > MostDigits) return false;
    directive += format[at++];
  }
  return true;
}

// Reads the conversion that starts with the '%' at `start` (not "%%"). A
// conversion that is not a real one ends at the character that showed it,
// which is written with it.
Conversion read_conversion(std::string_view format, std::size_t start) {
  Conversion conversion{start + 1, false, "%"};
  std::size_t& at = conversion.end;
  while (at < format.size() && Flags.find(format[at]) != std::string_view::npos) conversion.directive += format[at++];
  bool bounded = read_digits(format, at, conversion.directive);
  if (bounded && at < format.size() && format[at] == '.') {
    conversion.directive += format[at++];
    bounded = read_digits(format, at, conversion.directive);
  }
  if (bounded && at < format.size() && format[at] == 'l') ++at;
  if (at >= format.size()) return conversion;
  conversion.real = bounded && RealConversions.find(format[at]) != std::string_view::npos;
  conversion.directive += format[at++];
  return conversion;
}

}  // namespace

std::string format_score_line(std::string_view format, const ScoreValues& values) {
  std::string line;
  int used = 0;
  // Width and precision of at most 99 keep a piece within 99 + 1 + 99 and
  // the 309 digits of the largest double.
  char piece[512];
  for (std::size_t at = 0; at < format.size() && line.size() < ScoreLineLimit;) {
    if (format[at] != '%') {
      line += format[at++];
      continue;
    }
    if (at + 1 < format.size() && format[at + 1] == '%') {
      line += '%';
      at += 2;
      continue;
    }
    const Conversion conversion = read_conversion(format, at);
    if (conversion.real && used < ScoreValueCount) {
      std::snprintf(piece, sizeof piece, conversion.directive.c_str(), values[static_cast<std::size_t>(used++)]);
      line += piece;
    } else {
      line += format.substr(at, conversion.end - at);
    }
    at = conversion.end;
  }
  if (line.size() > ScoreLineLimit) line.resize(ScoreLineLimit);
  return line;
}
