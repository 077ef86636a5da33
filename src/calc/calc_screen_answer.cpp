// The answer input of lesson exercises: one line typed in the student's
// input box, shown back as entered and parsed into STUDENT_INPUT and
// STUDENT_INPUT2.
#include <cstring>

#include "calc/calc_screen.h"
#include "calc/lesson_variables.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/display.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/text_writer.h"

namespace {

// Room for the longest typed line and its terminator.
constexpr int AnswerLineSize = 64;
// Every character may open and close an exponent around itself.
constexpr int ConvertedLineSize = AnswerLineSize * 4 + 1;

constexpr unsigned char RaisedCharacterBit = 0x80;
constexpr unsigned char RaisedBlank = 0xA0;

// The window record the line reader edits in: the input box's context, no
// frame, never opened.
Window AnswerWindow{};

// Raised characters become an exponent: a run of them is written between
// "^(" and ")", a raised blank ends the run, and every character loses its
// raised bit.
void convert_raised_characters(const char* line, char (&converted)[ConvertedLineSize]) {
  bool open = false;
  int out = 0;
  for (const char* at = line; *at != '\0' && out < ConvertedLineSize - 4; ++at) {
    const unsigned char c = static_cast<unsigned char>(*at);
    if (!open && (c & RaisedCharacterBit) && c != RaisedBlank) {
      converted[out++] = '^';
      converted[out++] = '(';
      open = true;
    } else if (open && (!(c & RaisedCharacterBit) || c == RaisedBlank)) {
      converted[out++] = ')';
      open = false;
    }
    converted[out++] = static_cast<char>(c & ~RaisedCharacterBit);
  }
  if (open) converted[out++] = ')';
  converted[out] = '\0';
}

// Clears the input box in `background` and sets `foreground` for its text.
void prepare_box(int foreground, int background) {
  set_foreground(StudentInputBox, foreground);
  set_background(StudentInputBox, background);
  clear_window(StudentInputBox);
}

}  // namespace

// Typed dark on a light box, then shown back light on dark; more than two
// answers count as none.
void read_student_answer() {
  const int base = native_enter(0);
  flush_keys();

  prepare_box(0, 3);
  move_cursor(StudentInputBox, StudentInputBox.clip_left + 1, StudentInputBox.clip_top - 1);
  char line[AnswerLineSize] = {};
  AnswerWindow.context = StudentInputBox;
  callouts.edit_line(&AnswerWindow, line, AnswerLineSize);
  line[AnswerLineSize - 1] = '\0';

  prepare_box(3, 0);
  move_cursor(StudentInputBox, StudentInputBox.clip_left, StudentInputBox.clip_top);
  write_string(StudentInputBox, line);

  char converted[ConvertedLineSize];
  convert_raised_characters(line, converted);
  LPUSH(make_text(converted));
  ParamMode = false;
  PARSE_EXPR_LIST();
  const int answers = StackTop;
  const LispValue list = slot_value(answers);
  if (is_pair(list) && is_pair(cdr_of(list)) && cdr_of(cdr_of(list)) != NIL) slot_ref(answers) = NIL;

  LPUSH(id::STUDENT_INPUT);
  LPUSH(car_or_self(slot_value(answers)));
  assign_lesson_variable();
  LPOP();
  LPUSH(id::STUDENT_INPUT2);
  LPUSH(car_or_self(cdr_or_nil(slot_value(answers))));
  assign_lesson_variable();
  LPOP();
  native_return(base, NIL);
}
