// Helpers for the numeric evaluation tests: a fresh machine with every
// engine native bound, forms read from LISP text, and the reports of the
// calculator's error reporter recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/lexer.h"
#include "math/numeric.h"
#include "math/random_choice.h"
#include "math/value_tables.h"
#include "parser_support.h"
#include "platform/callouts.h"
#include "platform/clock.h"

namespace numeric_support {

using parser_support::show;

inline std::vector<int> ReportedNumbers;
inline std::vector<std::string> LispErrors;

// The text the reader source hands out, and its position.
inline std::string SourceText;
inline std::size_t SourcePosition = 0;

inline int string_source() {
  if (SourcePosition >= SourceText.size()) return -1;
  return static_cast<unsigned char>(SourceText[SourcePosition++]);
}

// The LISP reader has no negative numbers: "-5" reads as the identifier -
// followed by 5. Rewrites every such pair of list elements below `list`
// into the negative integer, in place.
inline void join_minus_signs(LispValue list) {
  for (LispValue p = list; is_pair(p); p = cdr_of(p)) {
    LispValue next = cdr_of(p);
    if (car_of(p) == id::ch('-') && is_pair(next) && is_integer(car_of(next))) {
      LispValue number = car_of(next);
      long value = is_small_int(number) ? small_int_value(number) : big2long(number);
      car_of(p) = make_integer(-value);
      cdr_of(p) = cdr_of(next);
    } else if (is_pair(car_of(p))) {
      join_minus_signs(car_of(p));
    }
  }
}

// Pushes the datum the LISP reader makes of `text`, with "-5" read as the
// integer -5.
inline void push_read(const std::string& text) {
  SourceText = "(" + text + ")";
  SourcePosition = 0;
  read_datum(string_source);
  join_minus_signs(element(0));
  ValueStack[StackTop] = car_of(element(0));
}

// The value of the form read from `text`, at `variable` = `value`; the
// stack is left as it was.
inline double value_at(const std::string& text, LispValue variable, double value) {
  push_read(text);
  double result = numeric_value_at(element(0), variable, value);
  LPOP();
  return result;
}

inline double value_of(const std::string& text) { return value_at(text, NIL, 0.0); }

// Calls the native `native` on the data read from each text in turn and
// answers its result shown; the stack is left as it was.
inline std::string call_shown(void (*native)(), const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) push_read(argument);
  native();
  std::string out = show(element(0));
  LPOP();
  return out;
}

// The calculator settings as they start: EXPAND and REDUCE on, NEGEXP,
// COMPLEX and DEGREES off, "i" the imaginary unit.
inline void start_settings() {
  value_cell(id::EXPAND) = id::YES;
  value_cell(id::REDUCE) = id::YES;
  value_cell(id::NEGEXP) = NIL;
  value_cell(id::COMPLEX) = NIL;
  value_cell(id::DEGREES) = NIL;
  value_cell(id::IMAGINARY) = id::ch('i');
}

// Sets the angle unit.
inline void use_degrees(bool on) { value_cell(id::DEGREES) = on ? id::YES : NIL; }

// A fresh machine: every engine native bound, radians, outside the
// calculator, a seeded timer sequence, empty random memories and value
// tables, reports recorded.
class NumericTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_callouts();
    ReportedNumbers.clear();
    LispErrors.clear();
    callouts.report_error = [](int n) { ReportedNumbers.push_back(n); };
    callouts.report_error_text = [](const char*) {};
    lisp_error_observer = [](const char* message, LispValue) { LispErrors.emplace_back(message); };
    lisp_initialise();
    bind_engine_natives();
    ParamMode = false;
    InCalculator = false;
    start_settings();
    use_virtual_clock(DefaultTimerSeed);
    reset_repetition_memories();
    clear_value_tables();
    NumericState.cannot_evaluate = false;
  }
  void TearDown() override {
    use_degrees(false);
    lisp_error_observer = nullptr;
    reset_callouts();
  }
};

}  // namespace numeric_support
