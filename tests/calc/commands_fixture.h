// A fresh LISP machine with the engine's natives, a cleared stand-in
// screen with its windows as at start, the calculator's start values, and
// recording stand-ins for the message box, the key guides, the Yes/No
// question, the line editor and the help loader, for the tests of the
// command table, the dispatcher and the help.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "calc/calc_screen.h"
#include "calculator_reset.h"
#include "run_line.h"
#include "calc/command_table.h"
#include "calc/defers_flag.h"
#include "calc/dispatch.h"
#include "graph/graph_state.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/forms_support.h"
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

namespace commands_test {

// What the stand-ins saw.
inline std::vector<int> Messages;             // numbers shown in the message box
inline std::vector<std::string> MessageTexts;  // ready-made texts shown there
inline std::uint32_t Mask = 0;
inline int GuideClears = 0;
inline int EnterWaits = 0;
inline int KeyWaits = 0;
inline std::vector<std::string> Questions;
inline bool YesAnswer = false;
inline std::vector<int> MenuRestarts;
inline int HelpPage = -1;
inline std::vector<std::string> LoadedMembers;
inline bool HelpMemberLoads = false;
inline int HelpMemberRuns = 0;
inline std::vector<std::uint32_t> MasksWhileHelpRuns;
// Lines the line editor hands back, one per call; when they run out the
// CALC key is pressed, which leaves the calculator.
inline std::deque<std::string> Lines;
inline std::vector<std::uint32_t> MasksAtLineReads;

inline void record_message(int number) { Messages.push_back(number); }
inline void record_message_text(const char* text) { MessageTexts.emplace_back(text); }
inline std::uint32_t read_mask() { return Mask; }
inline void write_mask(std::uint16_t high, std::uint16_t low) { Mask = (std::uint32_t{high} << 16) | low; }
inline void count_guide_clear() { ++GuideClears; }
inline void count_enter_wait() { ++EnterWaits; }
inline void count_key_wait() { ++KeyWaits; }
inline bool answer_question(const char* question) {
  Questions.emplace_back(question);
  return YesAnswer;
}
inline bool menu_waits() { return false; }
inline void record_menu_restart(int value) { MenuRestarts.push_back(value); }
inline void set_help_page(int page) { HelpPage = page; }
inline bool load_member(const char* name) {
  LoadedMembers.emplace_back(name);
  return HelpMemberLoads;
}
inline void run_member() {
  ++HelpMemberRuns;
  MasksWhileHelpRuns.push_back(Mask);
}
inline void type_line(void*, char* line, int size) {
  MasksAtLineReads.push_back(Mask);
  if (Lines.empty()) lisp_throw(id::QUIT, id::QUIT);
  std::string typed = Lines.front().substr(0, static_cast<std::size_t>(size - 1));
  Lines.pop_front();
  std::copy(typed.begin(), typed.end(), line);
  line[typed.size()] = '\0';
}

}  // namespace commands_test

class CommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    using namespace commands_test;
    reset_calculator_for_test();
    for (LispValue on : {id::SHOW, id::ERROR, id::REDUCE, id::EXPAND, id::CALC_SHOW, id::CALC_ERROR, id::CALC_REDUCE,
                         id::CALC_EXPAND}) {
      value_cell(on) = id::YES;
    }
    for (LispValue off : {id::DEGREES, id::COMPLEX, id::NEGEXP, id::CALC_DEGREES, id::CALC_NEGEXP, id::DIRECTORY,
                          id::LAST_TEXT, id::GRAF_HISTORY, id::DEFER_NAME, id::DEFER_SEQ, id::DEFERCMDS,
                          id::STEPPING, id::TOSTEP, id::NEXT2RUN, id::EDSEQ, id::EDAUX}) {
      value_cell(off) = NIL;
    }
    DefersChanged = false;
    CommandInProgress = nullptr;
    Messages.clear();
    MessageTexts.clear();
    Mask = 0;
    GuideClears = EnterWaits = KeyWaits = 0;
    Questions.clear();
    YesAnswer = false;
    MenuRestarts.clear();
    HelpPage = -1;
    LoadedMembers.clear();
    HelpMemberLoads = false;
    HelpMemberRuns = 0;
    MasksWhileHelpRuns.clear();
    Lines.clear();
    MasksAtLineReads.clear();
    callouts.report_error = report_error;
    callouts.report_error_text = report_error_text;
    callouts.show_message = record_message;
    callouts.show_message_text = record_message_text;
    callouts.key_guide_mask = read_mask;
    callouts.set_key_guide_mask = write_mask;
    callouts.clear_key_guides = count_guide_clear;
    callouts.wait_for_enter = count_enter_wait;
    callouts.wait_for_key = count_key_wait;
    callouts.ask_yes_no = answer_question;
    callouts.menu_active = menu_waits;
    callouts.menu_restart = record_menu_restart;
    callouts.set_help_page = set_help_page;
    callouts.load_help_member = load_member;
    callouts.run_help_member = run_member;
    callouts.edit_line = type_line;
  }

  void TearDown() override {
    DefersChanged = false;
    finish_calculator_test();
  }

  static LispValue expression(const std::string& typed) { return parsed_expression(typed); }

  // Runs `line` as SM does, inside a catch for SMERROR, and answers the
  // result (NIL for an abandoned command). The stack is as before.
  static LispValue run_line(const std::string& line) { return run_line_caught(line); }

  // Runs the calculator from its entry with start QUIT until the scripted
  // lines run out.
  static void run_calculator() {
    const int depth = StackTop;
    LPUSH(id::QUIT);
    enter_calculator();
    EXPECT_EQ(LPOP(), NIL);
    EXPECT_EQ(StackTop, depth);
  }

  static std::string printed(LispValue value) { return forms_test::printed(value); }

  // The current expression, printed.
  static std::string current() { return printed(value_cell(id::DISPLAY)); }

  static const std::uint8_t* screen() { return CgaMemory.data(); }
};
