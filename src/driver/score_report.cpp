// Opcode 88: the score report.
#include "driver/score_report.h"

#include <cstring>
#include <string>

#include "calc/lesson_variables.h"
#include "driver/class_log.h"
#include "driver/course_records.h"
#include "driver/message_box.h"
#include "driver/printouts.h"
#include "driver/program_state.h"
#include "driver/score_line.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/operands.h"
#include "lessons/yes_no.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/numeric.h"
#include "screen/printer.h"
#include "screen/text_writer.h"
#include "screen/timing.h"
#include "screen/windows.h"

namespace {

constexpr int MsgCheckPrinter = 28;
constexpr int PrintingX = 1, PrintingY = 10;

// The text a lesson hands over as (WRITE_FORM (QUOTE ("text"))): the first
// element of the second element of the second element of the form, by the
// system's rules (the first element of an atom is the atom, its rest NIL).
// Anything else there is the empty text.
std::string text_of_form(LispValue form) {
  const auto second = [](LispValue v) { return car_or_self(cdr_or_nil(v)); };
  const LispValue text = car_or_self(second(second(form)));
  return is_text(text) ? std::string(text_chars(text)) : std::string();
}

// Reads one form operand and answers its text.
std::string read_text_operand() {
  read_form_operand();
  std::string text = text_of_form(element(0));
  LPOP();
  return text;
}

// The value of the lesson variable or form on top of the stack, as the
// lesson's figures are taken: its stored value, evaluated numerically. The
// form goes.
double value_of_top() {
  GET_EVAL();
  const double value = numeric_value(element(0));
  LPOP();
  return value;
}

double value_of_variable(LispValue variable) {
  LPUSH(variable);
  return value_of_top();
}

// The record of this activity for the class log.
ClassLogRecord class_log_record_for(const ScoreValues& values) {
  ScoreFigures figures{};
  figures.values = values;
  figures.help = value_of_variable(id::HELP_CNT);
  figures.skip = value_of_variable(id::SKIP_CNT);
  figures.back = value_of_variable(id::BACK_CNT);
  figures.elapsed_seconds = elapsed_seconds(Interpreter.timer_start);
  figures.b1 = CurrentUser.b1;
  figures.b2 = CurrentUser.b2;
  figures.b3 = CurrentUser.b3;
  return class_log_record_of(figures);
}

// Offers the sheet until it is printed or the student says No: a printer
// that is not ready, or fails on the way, leaves the offer open.
void offer_score_sheet(const std::string& title, const std::string& heading, const std::string& line) {
  const std::string name(CurrentUser.name.data(), strnlen(CurrentUser.name.data(), CurrentUser.name.size()));
  while (ask_yes_no(PrintScoreQuestion)) {
    if (!probe_printer()) {
      show_error(MsgCheckPrinter);
      continue;
    }
    open_window(BottomLine);
    move_cursor(BottomLine.context, PrintingX, PrintingY);
    write_string(BottomLine.context, "Printing...");
    const bool printed = print_score_sheet(title.c_str(), name.c_str(), heading.c_str(), line.c_str());
    close_window(BottomLine);
    if (printed) return;
  }
}

}  // namespace

void score_report() {
  const KeyMask remembered = KeyGuideMask;
  read_byte_operand();
  const std::string title = read_text_operand();
  const std::string heading = read_text_operand();
  const std::string format = read_text_operand();
  ScoreValues values{};
  const int count = read_byte_operand();
  for (int i = 0; i < count; ++i) {
    read_form_operand();
    const double value = value_of_top();
    if (i < ScoreValueCount) values[static_cast<std::size_t>(i)] = value;
  }
  const std::string line = format_score_line(format, values);
  if (!Arguments.user_name.empty()) append_class_log_record(class_log_record_for(values));
  if (CurrentUser.print_score != 0) offer_score_sheet(title, heading, line);
  KeyGuideMask = remembered;
}
