// Helpers of the expression-form and lesson-variable tests: a fresh machine
// with the engine's natives bound, data written as LISP text, results compared by their printed form, and the messages and LISP
// errors raised recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "platform/callouts.h"

namespace forms_test {

// Messages reported through the calculator's error reporter.
inline std::vector<int> ReportedErrors;
// Messages of the LISP errors raised.
inline std::vector<std::string> LispErrors;

// The printed form of v, as PRIN1 writes it.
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

// Pushes the datum written at `p` and moves `p` past it. The system's reader
// has no negative numbers, so the tests read their data with this small
// reader of their own: lists with dotted tails, integers with an optional
// minus sign, texts in double quotes, and identifiers ("#" is the pi glyph,
// as the system's reader has it).
inline void push_read(const char*& p) {
  while (*p == ' ') ++p;
  if (*p == '(') {
    ++p;
    int count = 0;
    bool dotted = false;
    for (;;) {
      while (*p == ' ') ++p;
      if (*p == ')' || *p == 0) break;
      if (p[0] == '.' && p[1] == ' ') {
        ++p;
        push_read(p);
        dotted = true;
        continue;
      }
      push_read(p);
      ++count;
    }
    if (*p == ')') ++p;
    if (!dotted) LPUSH(NIL);
    CONSN(count);
    return;
  }
  if (*p == '"') {
    std::string chars;
    for (++p; *p && *p != '"'; ++p) chars += *p;
    if (*p == '"') ++p;
    LPUSH(make_text(chars.c_str()));
    return;
  }
  std::string token;
  while (*p && *p != ' ' && *p != '(' && *p != ')') token += *p++;
  bool number = !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) ||
                                   (token.size() > 1 && token[0] == '-' && std::isdigit(static_cast<unsigned char>(token[1]))));
  if (number) {
    LPUSH(make_integer(std::stol(token)));
  } else if (token.size() == 1) {
    LPUSH(token[0] == '#' ? id::ch(16) : id::ch(static_cast<unsigned char>(token[0])));
  } else {
    LPUSH(intern_name(token.c_str()));
  }
}

// Reads the datum written in `text` and pushes it.
inline void push_datum(const char* text) { push_read(text); }

// Reads the datum written in `text`, keeps it on the stack (so it stays
// reachable) and answers it.
inline LispValue held(const char* text) {
  push_datum(text);
  return slot_value(StackTop);
}

// Pushes the arguments read from their texts, calls `native`, and answers
// the printed form of its one result. Fails the test unless the native
// leaves exactly one value in place of its arguments.
inline std::string call(void (*native)(), std::initializer_list<const char*> arguments) {
  int depth = StackTop;
  for (const char* argument : arguments) push_datum(argument);
  native();
  EXPECT_EQ(StackTop, depth + 1) << "the native must leave exactly one result";
  std::string result = printed(slot_value(StackTop));
  StackTop = depth;
  return result;
}

// The printed value of the form written in `text`.
inline std::string evaluated(const char* text) { return call(EVAL, {text}); }

// One row of a table of native calls: the native, the name a failure shows,
// the texts of its arguments and the printed result expected.
struct NativeCase {
  void (*native)();
  const char* name;
  std::initializer_list<const char*> arguments;
  const char* expected;
};

// Checks every row of a table of native calls, naming the call and its
// arguments in each failure.
inline void check_native_cases(const NativeCase* begin, const NativeCase* end) {
  for (const NativeCase* c = begin; c != end; ++c) {
    std::string shown = c->name;
    for (const char* a : c->arguments) shown += std::string(" ") + a;
    EXPECT_EQ(call(c->native, c->arguments), c->expected) << shown;
  }
}

// A freshly initialised machine with the engine's natives bound.
class FormsTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_callouts();
    ReportedErrors.clear();
    LispErrors.clear();
    callouts.report_error = [](int n) { ReportedErrors.push_back(n); };
    lisp_error_observer = [](const char* message, LispValue) { LispErrors.emplace_back(message); };
    lisp_initialise();
    bind_engine_natives();
  }
  void TearDown() override {
    lisp_error_observer = nullptr;
    reset_callouts();
  }
};

}  // namespace forms_test
