// The matrix commands and the element-wise arithmetic called as the command
// loop and the simplifier call them: arguments written as LISP data (so
// that malformed matrix forms can be written too) or typed as the student
// types them, results shown as data, errors recorded. Builds on the
// calculator-screen fixture.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "calc/calc_screen_fixture.h"
#include "calc/matrices.h"
#include "calc/matrix_forms.h"
#include "math/forms_support.h"
#include "math/parser_support.h"
#include "math/simplifier.h"
#include "support/test_names.h"

class MatrixTest : public CalcScreenTest {
 protected:
  void SetUp() override {
    CalcScreenTest::SetUp();
    value_cell(id::IMAGINARY) = id::ch('i');
  }

  static const std::vector<int>& errors() { return calc_screen_test::Errors; }
  static std::string shown(LispValue v) { return parser_support::show(v); }

  // Reads the datum and keeps it on the ValueStack.
  static LispValue datum(const char* text) { return forms_test::held(text); }

  // Calls `native` on the arguments written as data and answers its result
  // as data ("abandoned" for a throw to SMERROR); the stack is as before.
  static std::string call(void (*native)(), std::initializer_list<const char*> arguments) {
    const int depth = StackTop;
    std::vector<LispValue> values;
    for (const char* text : arguments) values.push_back(datum(text));
    LispValue result = NIL;
    switch (values.size()) {
      case 1: result = run(native, {values[0]}); break;
      case 2: result = run(native, {values[0], values[1]}); break;
      case 3: result = run(native, {values[0], values[1], values[2]}); break;
      case 4: result = run(native, {values[0], values[1], values[2], values[3]}); break;
      default: ADD_FAILURE() << "one to four arguments";
    }
    std::string out = result == id::SMERROR ? "abandoned" : shown(result);
    StackTop = depth;
    return out;
  }

  // SIMP of the form written as data, shown as data.
  static std::string simplified(const char* text) { return call(SIMP, {text}); }
};
