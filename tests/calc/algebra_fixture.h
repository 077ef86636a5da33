// The algebra commands called as the command loop calls them: the current
// expression and the typed parameters, each read by the parser from its
// text, on the ValueStack; the result shown as data. Builds on the
// calculator-screen fixture (fresh machine, start-up screen and modes,
// recorded errors).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "calc/algebra.h"
#include "calc/calc_screen_fixture.h"
#include "math/parser_support.h"

// What an abandoned command (the throw to SMERROR) shows as.
inline const std::string Abandoned = "abandoned";

class AlgebraTest : public CalcScreenTest {
 protected:
  void SetUp() override {
    CalcScreenTest::SetUp();
    value_cell(id::IMAGINARY) = id::ch('i');
    value_cell(id::RADOUT) = NIL;
  }

  // The errors reported so far.
  static const std::vector<int>& errors() { return calc_screen_test::Errors; }

  // The datum as data: identifiers by name, integers in decimal, lists in
  // parentheses.
  static std::string shown(LispValue v) { return parser_support::show(v); }

  // Calls `native` with the expressions typed in `typed` (the current
  // expression first), each parsed and kept on the ValueStack, and answers
  // its result as data, or Abandoned. An empty text stands for NIL.
  static std::string command(void (*native)(), const std::vector<const char*>& typed) {
    const int depth = StackTop;
    std::vector<LispValue> arguments;
    for (const char* text : typed) arguments.push_back(*text == 0 ? NIL : expression(text));
    LispValue result = NIL;
    switch (arguments.size()) {
      case 1:
        result = run(native, {arguments[0]});
        break;
      case 2:
        result = run(native, {arguments[0], arguments[1]});
        break;
      case 3:
        result = run(native, {arguments[0], arguments[1], arguments[2]});
        break;
      default:
        ADD_FAILURE() << "one to three arguments";
    }
    std::string out = result == id::SMERROR ? Abandoned : shown(result);
    StackTop = depth;
    return out;
  }

  // Calls a command that receives the rest of the line as one text.
  static std::string line_command(void (*native)(), const char* line) {
    const int depth = StackTop;
    LispValue result = run_text(native, line);
    std::string out = result == id::SMERROR ? Abandoned : shown(result);
    StackTop = depth;
    return out;
  }

  // Runs the typed line as the command loop does (DOSM inside a catch for
  // SMERROR) and answers the current expression afterwards, as data.
  static std::string after_line(const char* line) {
    const int depth = StackTop;
    LPUSH(id::SMERROR);
    LPUSH(id::DOSM);
    LPUSH(make_text(line));
    LIST2();
    CATCH();
    StackTop = depth;
    return shown(value_cell(id::DISPLAY));
  }

  // The data of the expression typed as `text`.
  static std::string typed(const char* text) {
    const int depth = StackTop;
    std::string out = shown(expression(text));
    StackTop = depth;
    return out;
  }
};

// One row of a command's table: the typed arguments, the expected result
// as data, and the error it reports (0 for none).
struct CommandCase {
  std::vector<const char*> typed;
  const char* expected;
  int error;
};
