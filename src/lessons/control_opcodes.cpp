// The opcodes of control: subroutine calls, the entry tables, jumps,
// evaluation, the end of a problem loop, the timer, the deal, the feedback
// box, and the bookmark and score that other parts of the system store.
#include <algorithm>

#include "lessons/code_stream.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/lesson_drawing.h"
#include "lessons/lesson_hooks.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/value_stack.h"
#include "math/random_choice.h"
#include "screen/timing.h"

LessonHooks lesson_hooks{};

void reset_lesson_hooks() { lesson_hooks = LessonHooks{}; }

namespace {

// The number of an entry table, a byte operand; a number above 41 is the
// bad opcode.
int read_table_number() {
  const int table = read_byte_operand();
  if (table >= EntryTableCount) bad_code(BadOpcodeNumber);
  return table;
}

EntryTable& read_table_operand() { return EntryTables[static_cast<std::size_t>(read_table_number())]; }

// A subroutine run: the break check, then the code at `offset`.
void call_subroutine(int offset) {
  check_for_break();
  interpret_at(offset);
}

// Jumps to `target`; a jump back to the jump itself or before it is a loop,
// which the student can always break.
void jump_to(int target, int own_offset) {
  if (target <= own_offset) check_for_break();
  CodePosition = target;
}

// Moves `count` entries of `from`, drawn at random without replacement, to
// the end of `to`: each draw picks one of those remaining and closes the
// gap it leaves.
void draw_entries(EntryTable& from, int count, EntryTable& to) {
  for (int drawn = 0; drawn < count && from.count > 0; ++drawn) {
    const int pick = random_below(from.count);
    to.entries[to.count++] = from.entries[static_cast<std::size_t>(pick)];
    std::copy(from.entries.begin() + pick + 1, from.entries.begin() + from.count, from.entries.begin() + pick);
    --from.count;
  }
}

}  // namespace

// ---- calls and tables ----------------------------------------------------------------

void op_call(Window&) {
  const int count = read_byte_operand();
  for (int i = 0; i < count; ++i) call_subroutine(read_word_operand());
}

// The count is read afresh after each entry: lesson code may change it.
void op_call_entries(Window&) {
  const EntryTable& table = read_table_operand();
  for (int i = 0; i < table.count; ++i) call_subroutine(table.entries[static_cast<std::size_t>(i)]);
}

// (t, n, n words): more than 39 entries is the bad opcode.
void op_entries(Window&) {
  EntryTable& table = read_table_operand();
  const int count = read_byte_operand();
  if (count > EntryTableCapacity) bad_code(BadOpcodeNumber);
  for (int i = 0; i < count; ++i) table.entries[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(read_word_operand());
  table.count = static_cast<std::uint16_t>(count);
}

void op_problem_entries(Window&) { Interpreter.problem_table = read_table_number(); }

void op_answer_rules(Window&) { Interpreter.answer_rules = read_word_operand(); }

// ---- jumps and evaluation ------------------------------------------------------------

void op_jump(Window&) {
  const int own = CodePosition - 1;
  jump_to(read_word_operand(), own);
}

// Takes the value the last evaluation left; below the run's own part of the
// stack there is none, which reads as NIL.
void op_jump_if_nil(Window&) {
  const int own = CodePosition - 1;
  const int target = read_word_operand();
  LispValue value = NIL;
  if (StackTop > run_stack_base()) value = LPOP();
  if (value == NIL) jump_to(target, own);
}

// The value stays on the stack for a following jump-if-nil.
void op_evaluate(Window&) {
  read_form_operand();
  evaluate_guarded();
}

void op_compute(Window&) {
  for (int i = 0; i < 4; ++i) read_real_operand();
}

void op_end_problems(Window&) { lisp_throw(id::SKIP, id::EXIT_PROBGEN); }

// ---- the timer, the bookmark and the score -------------------------------------------

void op_start_timer(Window&) { Interpreter.timer_start = seconds_clock(); }

void op_bookmark(Window&) {
  if (lesson_hooks.save_bookmark) lesson_hooks.save_bookmark(elapsed_seconds(Interpreter.timer_start));
}

// Without the score report its operands are read and dropped.
void op_score(Window&) {
  if (lesson_hooks.score_report) {
    lesson_hooks.score_report();
    return;
  }
  read_byte_operand();
  drop_forms(read_forms(3));
  drop_forms(read_forms(read_byte_operand()));
}

// ---- the feedback box ----------------------------------------------------------------

void op_feedback_box(Window&) {
  FeedbackBox& box = Interpreter.feedback;
  box.left = read_integer_operand();
  box.top = read_integer_operand();
  box.right = read_integer_operand();
  box.bottom = read_integer_operand();
}

void op_feedback_ink(Window&) { Interpreter.feedback.ink = read_integer_operand(); }

void op_feedback_paper(Window&) { Interpreter.feedback.paper = read_integer_operand(); }

// ---- the deal ------------------------------------------------------------------------

// (a, b, c, k): from a copy of table a, b receives min(k, count) entries
// and c the rest, both in the order drawn.
void op_deal(Window&) {
  EntryTable from = read_table_operand();
  EntryTable& first = read_table_operand();
  EntryTable& rest = read_table_operand();
  const int k = read_integer_operand();
  first.count = 0;
  draw_entries(from, std::max(k, 0), first);
  rest.count = 0;
  draw_entries(from, from.count, rest);
}
