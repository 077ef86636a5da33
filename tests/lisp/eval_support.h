// Helpers of the evaluator and catch tests: forms written as text, values
// compared by their printed form, and LISP errors recorded instead of
// opening the break loop.
#pragma once

#include <string>
#include <vector>

#include "lisp/eval.h"
#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

// One LISP error as lisp_error received it; the culprit as printed.
struct RecordedLispError {
  std::string message;
  std::string culprit;
};
inline std::vector<RecordedLispError> RecordedLispErrors;

// The printed form of v, as PRIN1 would write it.
inline std::string printed(LispValue v) {
  LPUSH(v);
  EXPLODE();
  std::string text;
  for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) {
    text += static_cast<char>(identifier_number(car_of(l)));
  }
  LPOP();
  return text;
}

inline const char* FormSourceText = "";
inline int form_source() { return *FormSourceText ? static_cast<unsigned char>(*FormSourceText++) : -1; }

// Reads the datum written in `text` and pushes it.
inline void push_form(const char* text) {
  FormSourceText = text;
  read_datum(form_source);
}

// Evaluates the form written in `text`; answers its value's printed form
// and leaves the stack as it found it.
inline std::string evaluated(const char* text) {
  push_form(text);
  EVAL();
  std::string result = printed(slot_value(StackTop));
  LPOP();
  return result;
}

// The LISP machine with LISP errors recorded; the break loop never opens.
class EvaluatorTest : public LispTest {
 protected:
  void SetUp() override {
    LispTest::SetUp();
    RecordedLispErrors.clear();
    lisp_error_observer = [](const char* message, LispValue culprit) {
      RecordedLispErrors.push_back({message, printed(culprit)});
    };
  }
  void TearDown() override {
    lisp_error_observer = nullptr;
    LispTest::TearDown();
  }
};
