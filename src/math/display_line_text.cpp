// The one-line text form of an expression, which the line editor puts into
// the command line for editing: exponents become raised characters (bit 7
// set), a square root the radical sign, and parentheses are written where
// the drawing would draw them. Forms that have no one-line form (matrices,
// texts, the calculus and display-only forms) make the whole text empty.
#include <cstdio>
#include <cstring>
#include <string>

#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/display_layout.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "screen/font.h"

namespace {

using namespace display;

// The work text and the state of one writing.
struct LineTextWork {
  char text[LineTextWorkSize];
  int length;
  // Above 0 inside an exponent: characters are written raised.
  int raise_depth;
  // How many parts had no one-line form.
  int unrepresentable;
  // When set, the whole text goes here instead, however long it is.
  std::string* whole;
};

LineTextWork Work{};

// Appends one character, raised inside an exponent; the work text keeps its
// first 639 characters.
void put(unsigned char c) {
  const char shown = static_cast<char>(Work.raise_depth > 0 ? c | 0x80 : c);
  if (Work.whole) {
    *Work.whole += shown;
    return;
  }
  if (Work.length >= LineTextWorkSize - 1) return;
  Work.text[Work.length++] = shown;
}

void put_all(const char* chars) {
  for (; *chars != 0; ++chars) put(static_cast<unsigned char>(*chars));
}

// A function's name with A-Z lowered.
void put_lowered(LispValue name) {
  for (const char* c = identifier_name(name); *c != 0; ++c) {
    char ch = *c;
    put(static_cast<unsigned char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch));
  }
}

void write_form(LispValue x);

// x in parentheses when needs_parens says so at (strength, minus).
void write_part(LispValue x, int strength, bool minus) {
  if (needs_parens(x, strength, minus)) {
    put('(');
    write_form(x);
    put(')');
  } else {
    write_form(x);
  }
}

// "(" a "," b … ")".
void write_argument_list(LispValue list) {
  put('(');
  for (int i = 0; i < ListWalkLimit && is_pair(list); ++i, list = cdr_of(list)) {
    if (i > 0) put(',');
    write_form(car_of(list));
  }
  put(')');
}

// The exponent of a power, raised; a power inside an exponent gets an
// explicit "^" so that it reads back as one.
void write_exponent(LispValue exponent) {
  if (Work.raise_depth > 0) put('^');
  ++Work.raise_depth;
  write_part(exponent, 4, false);
  --Work.raise_depth;
}

void write_power(LispValue power) {
  if (is_trigonometric_power(power)) {
    LispValue base = looked_through(element_at(power, 1));
    put_lowered(function_name(base));
    write_exponent(element_at(power, 2));
    base = looked_through(element_at(power, 1));
    write_argument_list(cdr_of(quoted_payload(base)));
    return;
  }
  if (is_radical_power(power)) {
    put(glyph::SquareRoot);
    write_part(element_at(power, 1), 4, false);
    return;
  }
  write_part(element_at(power, 1), 5, true);
  write_exponent(element_at(power, 2));
}

// log2(8) for LOGA, |x| for ABS, the lower-case name and arguments else.
void write_function(LispValue func) {
  LispValue name = function_name(func);
  if (name == NIL) {
    ++Work.unrepresentable;
    return;
  }
  LispValue payload = quoted_payload(func);
  if (name == id::LOGA) {
    put_all("log");
    write_form(element_at(payload, 1));
    put('(');
    write_form(element_at(payload, 2));
    put(')');
    return;
  }
  if (name == id::ABS) {
    put('|');
    write_form(element_at(payload, 1));
    put('|');
    return;
  }
  put_lowered(name);
  write_argument_list(cdr_of(payload));
}

void write_compound(LispValue form) {
  switch (car_of(form)) {
    case id::NEG:
      put('-');
      write_part(element_at(form, 1), 2, true);
      return;
    case id::SUM:
    case id::DIF: {
      unsigned char sign = car_of(form) == id::SUM ? '+' : '-';
      write_part(element_at(form, 1), 1, false);
      put(sign);
      write_part(element_at(form, 2), 2, true);
      return;
    }
    case id::PROD:
      write_part(element_at(form, 1), 2, false);
      if (starts_with_digit(element_at(form, 2))) put(glyph::Dot);
      write_part(element_at(form, 2), 3, true);
      return;
    case id::QUOT:
      write_part(element_at(form, 1), 2, false);
      put('/');
      write_part(element_at(form, 2), 3, true);
      return;
    case id::PWR:
      return write_power(form);
    case id::SENTENCE: {
      unsigned char relation = relation_character(element_at(form, 1));
      if (relation == 0) {
        ++Work.unrepresentable;
        return;
      }
      write_form(element_at(form, 2));
      put(relation);
      write_form(element_at(form, 3));
      return;
    }
    case id::FIXED_POINT: {
      double value = numeric_value(element_at(form, 1));
      char text[FloatTextSize];
      format_float_as(value, FloatFormat::Calculator, text);
      put_all(text);
      return;
    }
    case id::FUNC:
      return write_function(form);
    default:
      ++Work.unrepresentable;
      return;
  }
}

void write_form(LispValue x) {
  check_machine_stack();
  LispValue resolved = looked_through(x);
  if (is_pair(resolved)) return write_compound(resolved);
  if (is_identifier(resolved)) return put_all(identifier_name(resolved));
  if (is_small_int(resolved)) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", small_int_value(resolved));
    return put_all(digits);
  }
  if (is_big_int(resolved)) return put_all(big_to_decimal(resolved));
  ++Work.unrepresentable;  // texts and floating values
}

// Writes the form from a fresh start into the work text or `whole`. The
// pointer to `whole` is dropped however the writing ends (a machine-stack
// exhaustion unwinds through it).
void write_from_start(LispValue expression, std::string* whole) {
  struct WholeTarget {
    explicit WholeTarget(std::string* target) { Work.whole = target; }
    ~WholeTarget() { Work.whole = nullptr; }
  } target(whole);
  display::MeasureScope scope;
  Work.length = 0;
  Work.raise_depth = 0;
  Work.unrepresentable = 0;
  LPUSH(expression);
  write_form(slot_value(StackTop));
  LPOP();
}

}  // namespace

int expr_line_text(LispValue expression, char (&destination)[LineTextLimit + 1]) {
  write_from_start(expression, nullptr);
  if (Work.unrepresentable > 0) Work.length = 0;
  Work.text[Work.length] = 0;
  int kept = Work.length < LineTextLimit ? Work.length : LineTextLimit;
  std::memcpy(destination, Work.text, static_cast<std::size_t>(kept));
  destination[kept] = 0;
  return Work.length;
}

const char* expr_line_work_text() { return Work.text; }

bool expr_line_whole_text(LispValue expression, std::string& text) {
  text.clear();
  write_from_start(expression, &text);
  if (Work.unrepresentable == 0) return true;
  text.clear();
  return false;
}
