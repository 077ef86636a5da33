// Helpers of the evaluator and catch tests: forms written as text, values
// compared by their printed form, and LISP errors recorded instead of
// opening the break loop.
#pragma once

#include <ostream>
#include <string>

#include "lisp/eval.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

// Evaluates the form written in `text`; answers its value's printed form
// and leaves the stack as it found it.
inline std::string evaluated(const char* text) {
  push_datum(text);
  EVAL();
  std::string result = printed_form(slot_value(StackTop));
  LPOP();
  return result;
}

// The LISP machine with LISP errors recorded; the break loop never opens.
using EvaluatorTest = LispTest;

// A form written as text and the printed form of the value it must give.
struct FormCase {
  const char* form;
  const char* value;
};

// Names the case by its form in test listings.
inline void PrintTo(const FormCase& c, std::ostream* os) { *os << c.form; }
