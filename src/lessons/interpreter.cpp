// INTERPRET's main loop, the catches around nested runs, and the break
// check of loops.
#include "lessons/interpreter.h"

#include "lessons/code_stream.h"
#include "lessons/hot_keys.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lessons/opcode_table.h"
#include "lessons/yes_no.h"
#include "lisp/catch.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "screen/keyboard.h"

namespace {

// Offsets are 16-bit.
constexpr long OffsetMask = 0xFFFF;

// The innermost run's stack base.
int RunStackBase = 0;

// What a run puts back however it ends: the code position and the stack
// base of the run around it.
struct RunScope {
  KeptCodePosition position;
  int outer_base = RunStackBase;
  RunScope() { RunStackBase = StackTop; }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
  ~RunScope() { RunStackBase = outer_base; }
};

// INTERPRET with a throw to SMERROR taken as BACK_CNT while the calculator
// is not running (its own command frames take them while it is).
void interpret_guarded() {
  if (InCalculator) {
    INTERPRET();
    return;
  }
  if (catch_native(id::SMERROR, INTERPRET)) slot_ref(StackTop) = id::BACK_CNT;
}

// The break question outside the calculator; No leaves the page forward.
// A Ctrl-Break struck while the question waited stays set: the loop asks
// again at its next turn.
void ask_whether_to_continue() {
  const KeyMask remembered = KeyGuideMask;
  switch_keys_off(keys::CtrlBreak);
  flush_keys();
  BreakFlag = false;
  const bool go_on = ask_yes_no(ContinueQuestion);
  flush_keys();
  KeyGuideMask = remembered;
  DrawnKeyGuideMask = KeyGuideMask;
  if (!go_on) lisp_throw(id::SKIP, id::SKIP_CNT);
}

}  // namespace

Window& lesson_drawing_window() { return InCalculator ? PopupWindow : MainWindow; }

// Values a run leaves above the stack it started on (an evaluation no jump
// took) are its own and go when it returns.
void interpret_at(int offset) {
  check_machine_stack();
  const RunScope scope;
  Window& window = lesson_drawing_window();
  CodePosition = offset & OffsetMask;
  for (;;) {
    const int opcode = take_code_byte();
    if (!valid_opcode(opcode)) bad_code(BadOpcodeNumber);
    if (opcode == ReturnOpcode) break;
    Opcodes[static_cast<std::size_t>(opcode)].run(window);
  }
  if (StackTop > RunStackBase) StackTop = RunStackBase;
}

int run_stack_base() { return RunStackBase; }

// (offset) -> NIL
void INTERPRET() {
  const int base = native_enter(1);
  const LispValue start = slot_value(base);
  const long offset = is_integer(start) ? big2long(start) : 0;
  frame_slot(base, 0) = NIL;
  interpret_at(static_cast<int>(offset & OffsetMask));
  native_return(base, NIL);
}

LispValue interpret_under_skip(int offset) {
  LPUSH(make_integer(offset));
  catch_native(id::SKIP, interpret_guarded);
  return LPOP();
}

void evaluate_guarded() {
  if (InCalculator) {
    EVAL();
    return;
  }
  if (catch_native(id::SMERROR, EVAL)) slot_ref(StackTop) = NIL;
}

// A key waiting is looked at (which is when a Ctrl-Break typed meanwhile
// registers) unless a break is pending already; the flag is read whatever
// the mask says.
void check_for_break() {
  if (!BreakFlag) key_waiting();
  if (!BreakFlag) return;
  if (InCalculator) {
    run_hot_key(HotKey::Break);
    return;
  }
  ask_whether_to_continue();
}
