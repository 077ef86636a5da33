// The problem loop (opcode 89): each entry of the selected problem table
// run in turn, then the loop's body after it, the page keys moving between
// problems and the other leaving keys thrown on to the page around.
#include "calc/calc_screen.h"
#include "calc/lesson_variables.h"
#include "lessons/code_stream.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/opcode_routines.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

namespace {

// Whether a value caught is one of the keys that leave a page.
bool leaves_page(LispValue caught) {
  return caught == id::BACK_CNT || caught == id::SKIP_CNT || caught == id::PGUP_CNT || caught == id::PGDN_CNT;
}

// PROB_CNT := i, for the lesson reads (its PEXPR) and for the calculator
// (its stored value).
void set_problem_count(int i) {
  LPUSH(id::PROB_CNT);
  LPUSH(small_int(i));
  assign_lesson_variable();
  LPOP();
  LPUSH(id::PROB_CNT);
  LPUSH(small_int(i));
  set_stored_value();
  LPOP();
}

}  // namespace

// (w, then the body of w bytes). An EXIT_PROBGEN thrown by an entry is
// dropped like a normal end and the body runs; lessons end the loop from
// the body.
void op_problems(Window&) {
  const int length = take_code_word();
  const int body = CodePosition;
  const EntryTable& table = EntryTables[static_cast<std::size_t>(Interpreter.problem_table)];
  for (int i = 1; i <= table.count;) {
    set_problem_count(i);
    const KeyMask remembered = KeyGuideMask;
    LispValue caught = interpret_under_skip(table.entries[static_cast<std::size_t>(i - 1)]);
    if (!leaves_page(caught)) caught = interpret_under_skip(body);
    KeyGuideMask = remembered;
    if (caught == id::EXIT_PROBGEN) break;
    if (caught == id::PGUP_CNT) {
      if (--i < 1) lisp_throw(id::SKIP, id::PGUP_CNT);
    } else if (caught == id::PGDN_CNT) {
      if (++i > table.count) lisp_throw(id::SKIP, id::PGDN_CNT);
    } else if (caught == id::BACK_CNT || caught == id::SKIP_CNT) {
      lisp_throw(id::SKIP, caught);
    } else {
      ++i;
    }
  }
  CodePosition = body + length;
}
