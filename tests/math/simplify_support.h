// Helpers of the simplifier tests: the forms fixture with the calculator
// settings at their start values, SIMP of typed text (through the parser)
// and of forms written as data, and the settings switched per case.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "forms_support.h"
#include "lisp/catch.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/parser.h"
#include "math/simplifier.h"

namespace simplify_test {

using forms_test::call;
using forms_test::held;
using forms_test::printed;
using forms_test::push_datum;
using forms_test::ReportedErrors;

// The printed SIMP of the expression typed as `text`.
inline std::string simplified_text(const char* text) {
  int depth = StackTop;
  LPUSH(make_text(text));
  PARSE_EXPRESSION();
  SIMP();
  EXPECT_EQ(StackTop, depth + 1) << text;
  std::string result = printed(slot_value(StackTop));
  StackTop = depth;
  return result;
}

// The printed SIMP of the prefix form written as data in `form`.
inline std::string simplified_form(const char* form) { return call(SIMP, {form}); }

// The printed canonical value (EVAL) of the prefix form written in `form`.
inline std::string canonical_form(const char* form) { return call(EVAL, {form}); }

// The settings of the engine, each on or off.
struct Settings {
  bool expand = true;
  bool reduce = true;
  bool negexp = false;
  bool complex = false;
};

inline void apply(const Settings& s) {
  value_cell(id::EXPAND) = s.expand ? id::YES : NIL;
  value_cell(id::REDUCE) = s.reduce ? id::YES : NIL;
  value_cell(id::NEGEXP) = s.negexp ? id::YES : NIL;
  value_cell(id::COMPLEX) = s.complex ? id::YES : NIL;
}

// A fresh machine with the engine bound and the settings at the start
// values the calculator gives them: EXPAND and REDUCE on, NEGEXP and
// COMPLEX off, IMAGINARY the identifier i.
class SimplifyTest : public forms_test::FormsTest {
 protected:
  void SetUp() override {
    forms_test::FormsTest::SetUp();
    apply(Settings{});
    value_cell(id::IMAGINARY) = id::ch('i');
  }
};

// One table row: typed text and its expected simplified form.
struct TextCase {
  const char* input;
  const char* expected;
};

}  // namespace simplify_test
