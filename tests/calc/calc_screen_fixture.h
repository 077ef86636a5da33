// A fresh LISP machine with the engine's natives, a cleared stand-in
// screen with the windows and graph areas as at start, the calculator's
// start values, and recording stand-ins for the error reporter and the key
// reader, for every calculator-screen test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "calc/calc_screen.h"
#include "calculator_reset.h"
#include "graph/graph_state.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/keyguide_service.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

namespace calc_screen_test {

inline std::vector<int> Errors;
inline std::vector<std::string> Notices;
inline std::uint32_t Mask = 0;
inline std::deque<std::uint8_t> Keys;
inline std::vector<std::uint32_t> MasksAtKeyReads;
inline int EnterWaits = 0;
inline std::string TypedLine;

inline void record_error(int number) { Errors.push_back(number); }
inline void record_notice(const char* text) { Notices.emplace_back(text); }
inline std::uint32_t read_mask() { return Mask; }
inline void write_mask(std::uint16_t high, std::uint16_t low) { Mask = (std::uint32_t{high} << 16) | low; }
inline void count_enter_wait() { ++EnterWaits; }
// The next scripted key; Enter once the script is used up.
inline std::uint8_t next_key(void*) {
  MasksAtKeyReads.push_back(Mask);
  if (Keys.empty()) return EnterKey;
  std::uint8_t key = Keys.front();
  Keys.pop_front();
  return key;
}
inline void type_line(void*, char* line, int size) {
  std::string typed = TypedLine.substr(0, static_cast<std::size_t>(size - 1));
  std::copy(typed.begin(), typed.end(), line);
  line[typed.size()] = '\0';
}

}  // namespace calc_screen_test

class CalcScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    using namespace calc_screen_test;
    reset_calculator_for_test();
    select_calculator_graph_state();
    for (LispValue on : {id::SHOW, id::ERROR, id::REDUCE, id::EXPAND}) value_cell(on) = id::YES;
    for (LispValue off : {id::DEGREES, id::COMPLEX, id::NEGEXP, id::DIRECTORY, id::LAST_TEXT, id::GRAF_HISTORY}) {
      value_cell(off) = NIL;
    }
    Errors.clear();
    Notices.clear();
    Keys.clear();
    MasksAtKeyReads.clear();
    EnterWaits = 0;
    Mask = 0x47016100;
    TypedLine.clear();
    callouts.report_error = record_error;
    callouts.report_error_text = record_notice;
    callouts.key_guide_mask = read_mask;
    callouts.set_key_guide_mask = write_mask;
    callouts.wait_for_enter = count_enter_wait;
    callouts.read_guided_key = next_key;
    callouts.edit_line = type_line;
    open_window(ExpressionWindow);
    open_window(GraphingWindow);
  }

  void TearDown() override {
    finish_calculator_test();
  }

  static LispValue expression(const std::string& typed) { return parsed_expression(typed); }

  // Runs a native on the given arguments (pushed first to last) and answers
  // its result; an abandoned command (the throw to SMERROR, which no frame
  // takes here) answers the identifier SMERROR.
  static LispValue run(void (*native)(), std::initializer_list<LispValue> arguments) {
    const int depth = StackTop;
    for (LispValue argument : arguments) LPUSH(argument);
    try {
      native();
    } catch (const FatalUnwind&) {
      StackTop = depth;
      return id::SMERROR;
    }
    LispValue result = LPOP();
    EXPECT_EQ(StackTop, depth) << "the native left the stack unbalanced";
    StackTop = depth;
    return result;
  }

  // A native of one text argument on `text`.
  static LispValue run_text(void (*native)(), const std::string& text) {
    return run(native, {make_text(text.c_str())});
  }

  // Makes the typed expression current, as the dispatcher's DISPLAY does.
  static LispValue display(const std::string& typed) {
    const int depth = StackTop;
    expression(typed);
    make_current_expression();
    LispValue result = LPOP();
    StackTop = depth;
    return result;
  }

  static const std::uint8_t* screen() { return CgaMemory.data(); }
  static bool shows(const std::string& text, int x, int y, int colour = 3) {
    return text_at(screen(), text, x, y, colour);
  }
  static std::vector<TextPosition> places_of(const std::string& text, int colour = 3) {
    return find_text(screen(), text, colour);
  }
};
