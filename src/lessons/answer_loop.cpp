// The answer loop (opcode 95): the student types answers until the answer
// rules accept one. The rules stand at the answer-rules position: a count,
// then for each rule a form that must not evaluate to NIL and its feedback
// (a count and that many forms), shown in the feedback box when the rule
// fails.
#include "calc/calc_screen.h"
#include "lessons/code_stream.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_reader.h"
#include "lessons/lesson_drawing.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/value_stack.h"

namespace {

// The keys live while feedback is shown: EXIT and MENU.
constexpr KeyMask FeedbackKeys = {0x0100, 0x0800};

// Shows the feedback forms in slots first .. first + count - 1 in the
// feedback box, in its colours, until Enter; the box is cleared again
// afterwards in the window's own colours.
void show_feedback(Window& window, int first, int count) {
  const KeyMask remembered_mask = KeyGuideMask;
  set_key_guide_mask(FeedbackKeys.high, FeedbackKeys.low);
  const GraphicsContext remembered = window.context;
  GraphicsContext& context = window.context;
  const FeedbackBox& box = Interpreter.feedback;
  set_foreground(context, box.ink);
  set_background(context, box.paper);
  set_clip(context, box.left, box.top, box.right, box.bottom);
  clear_window(context);
  move_cursor(context, context.clip_left, context.clip_top);
  draw_forms_down(context, first, count, context.clip_left);
  wait_for_enter();
  set_foreground(context, remembered.foreground);
  set_background(context, remembered.background);
  clear_window(context);
  KeyGuideMask = remembered_mask;
  window.context = remembered;
}

// Runs the rules on the answer just read: true when every rule holds. The
// first that fails shows its feedback; the rules after it are not
// evaluated.
bool answer_accepted(Window& window) {
  if (Interpreter.answer_rules == 0) return true;
  const KeptCodePosition kept;
  CodePosition = Interpreter.answer_rules;
  const int rules = take_code_byte();
  for (int r = 0; r < rules; ++r) {
    read_form_operand();
    evaluate_guarded();
    const bool holds = LPOP() != NIL;
    const int first = read_forms(take_code_byte());
    const int count = StackTop - first + 1;
    if (!holds) show_feedback(window, first, count);
    drop_forms(first);
    if (!holds) return false;
  }
  return true;
}

}  // namespace

// (w): the word has no effect.
void op_answer(Window& window) {
  read_word_operand();
  do {
    read_student_answer();
    LPOP();
  } while (!answer_accepted(window));
}
