// Helpers for the parser tests: a fresh machine with the parser bound, a
// printer-free rendering of forms for structural comparison, and parses of
// C++ strings with or without the SMERROR catch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/char_translation.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "platform/unwind.h"

namespace parser_support {

// Messages reported through SMERROR and texts through report_error_text.
inline std::vector<int> ReportedNumbers;
inline std::vector<std::string> ReportedTexts;
inline std::vector<std::string> LispErrors;

// The form as LISP would print it, from the data alone: identifiers by
// name (the font's special codes as their ASCII spellings), integers in
// decimal, lists with a dotted tail where one is.
inline std::string show(LispValue v) {
  if (is_pair(v)) {
    std::string out = "(";
    for (;;) {
      out += show(car_of(v));
      v = cdr_of(v);
      if (!is_pair(v)) break;
      out += ' ';
    }
    if (v != NIL) out += " . " + show(v);
    return out + ")";
  }
  if (is_small_int(v)) return std::to_string(small_int_value(v));
  if (is_big_int(v)) return big_to_decimal(v);
  if (is_text(v)) return std::string("\"") + text_chars(v) + "\"";
  if (is_identifier(v)) {
    unsigned n = identifier_number(v);
    if (n > 0 && n < 256) return std::string(1, static_cast<char>(to_external_char(static_cast<unsigned char>(n))));
    return identifier_name(v);
  }
  return "?";
}

// Pushes a new text holding `chars`.
inline void push_text(const std::string& chars) { LPUSH(make_text(chars.c_str())); }

// PARSE_EXPRESSION of `chars`, shown, with the stack left as it was. A
// syntax error, a throw that no frame takes here, shows as "uncaught".
inline std::string parsed(const std::string& chars) {
  int depth = StackTop;
  push_text(chars);
  try {
    PARSE_EXPRESSION();
  } catch (const FatalUnwind&) {
    StackTop = depth;
    return "uncaught";
  }
  std::string out = show(element(0));
  LPOP();
  return out;
}

// The native `parser` (EPARSE or PARSE_EXPR_LIST) on `chars`, shown; "NIL"
// is the caught syntax error.
inline std::string parsed_with(void (*parser)(), const std::string& chars) {
  push_text(chars);
  parser();
  std::string out = show(element(0));
  LPOP();
  return out;
}

// A fresh machine: parser natives bound, ParamMode off, outside the
// calculator, recording callouts.
class ParserTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_callouts();
    ReportedNumbers.clear();
    ReportedTexts.clear();
    LispErrors.clear();
    callouts.report_error = [](int n) { ReportedNumbers.push_back(n); };
    callouts.report_error_text = [](const char* text) { ReportedTexts.emplace_back(text); };
    lisp_error_observer = [](const char* message, LispValue) { LispErrors.emplace_back(message); };
    lisp_initialise();
    bind_parser_natives();
    ParamMode = false;
    InCalculator = false;
  }
  void TearDown() override {
    ParamMode = false;
    InCalculator = false;
    lisp_error_observer = nullptr;
    reset_callouts();
  }
};

}  // namespace parser_support
