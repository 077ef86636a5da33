// Helpers of the built-in function tests: arguments written as LISP text and
// read with the system's reader, results compared by their printed form,
// and LISP errors recorded (message and culprit) instead of opening the
// break loop.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

// One LISP error as lisp_error received it; the culprit as printed.
struct BuiltinError {
  std::string message;
  std::string culprit;
  bool operator==(const BuiltinError&) const = default;
};
inline std::vector<BuiltinError> BuiltinErrors;

// The printed form of v, as PRIN1 would write it.
inline std::string printed_form(LispValue v) {
  LPUSH(v);
  EXPLODE();
  std::string text;
  for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) {
    text += static_cast<char>(identifier_number(car_of(l)));
  }
  LPOP();
  return text;
}

inline const char* DatumText = "";
inline int datum_source() { return *DatumText ? static_cast<unsigned char>(*DatumText++) : -1; }

// Reads the datum written in `text` and pushes it.
inline void push_datum(const char* text) {
  DatumText = text;
  read_datum(datum_source);
}

// Pushes the arguments (each read from its text), calls `native`, and
// answers the printed form of its one result, which it pops. Fails the test
// when the native does not leave exactly one value in place of its
// arguments.
inline std::string call(void (*native)(), std::initializer_list<const char*> arguments) {
  int depth = StackTop;
  for (const char* argument : arguments) push_datum(argument);
  native();
  EXPECT_EQ(StackTop, depth + 1) << "the native must leave exactly one result";
  std::string result = printed_form(slot_value(StackTop));
  StackTop = depth;
  return result;
}

// The LISP machine with LISP errors recorded.
class BuiltinsTest : public LispTest {
 protected:
  void SetUp() override {
    LispTest::SetUp();
    BuiltinErrors.clear();
    lisp_error_observer = [](const char* message, LispValue culprit) {
      BuiltinErrors.push_back({message, printed_form(culprit)});
    };
  }
  void TearDown() override {
    lisp_error_observer = nullptr;
    LispTest::TearDown();
  }
};
