// Helpers of the built-in function tests: arguments written as LISP text and
// read with the system's reader, results compared by their printed form,
// and tables of calls checked one by one.
#pragma once

#include <initializer_list>
#include <string>

#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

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

// One call of a native on arguments written as text, and the printed form
// of the result it must give.
struct NativeCase {
  void (*native)();
  const char* name;
  std::initializer_list<const char*> arguments;
  const char* result;
};

// Names a call in a failure message: the native's name, then its arguments.
inline std::string call_description(const char* name, std::initializer_list<const char*> arguments) {
  std::string description = name;
  for (const char* argument : arguments) description += std::string(" ") + argument;
  return description;
}

// Makes every call of the table and checks each result.
inline void expect_cases(std::initializer_list<NativeCase> cases) {
  for (const NativeCase& c : cases) {
    EXPECT_EQ(call(c.native, c.arguments), c.result) << call_description(c.name, c.arguments);
  }
}
