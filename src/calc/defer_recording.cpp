// Recording defers (DEFER, STOP), the end of a recording, the defers check
// before the calculator is left, and deleting defers (CLRDFR).

#include "calc/defers.h"
#include "calc/defers_flag.h"
#include "calc/dispatch.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"

namespace {

constexpr int MsgDeferNameIncorrect = 146;
constexpr const char* SaveDefersQuestion = "Want to save defers?";

// Whether the text names the defer being recorded.
bool is_recorded_name(LispValue name) {
  const LispValue recorded = value_cell(id::DEFER_NAME);
  if (!is_text(name) || !is_text(recorded)) return false;
  return same_defer_name(text_chars(name), text_chars(recorded));
}

}  // namespace

// The lines come newest first; they are defined in typed order, replacing
// a defer of the same name that a recorded line may have made meanwhile.
void end_defer_recording(bool drop_newest) {
  if (value_cell(id::DEFER_NAME) == NIL) return;
  set_defers_changed(true);
  LPUSH(value_cell(id::DEFER_NAME));
  const LispValue seq = value_cell(id::DEFER_SEQ);
  LPUSH(drop_newest ? cdr_or_nil(seq) : seq);
  REVERSE();
  value_cell(id::DEFER_NAME) = NIL;
  value_cell(id::DEFER_SEQ) = NIL;
  if (element(0) != NIL) {
    LPUSH(element(1));
    CLRDFR_AUX();
    LPOP();
    define_defer(element(1), element(0));
  }
  LPOP();
  LPOP();
}

// No line ended the recording when the calculator is left, so every line
// is kept.
bool defers_check_says_stay() {
  end_defer_recording(false);
  if (!defers_changed()) return false;
  const bool save_first = callouts.ask_yes_no(SaveDefersQuestion);
  set_defers_changed(save_first);
  return save_first;
}

// (text) -> NIL
void DEFER() {
  const int base = native_enter(1, 1);
  end_defer_recording(true);
  int position = 0;
  frame_slot(base, 1) = read_defer_name(base, position, false);
  if (!is_text(slot_value(base + 1))) {
    report_error(MsgDeferNameIncorrect);
    native_return(base, NIL);
    return;
  }
  LPUSH(slot_value(base + 1));
  CLRDFR_AUX();
  LPOP();
  value_cell(id::DEFER_NAME) = slot_value(base + 1);
  value_cell(id::DEFER_SEQ) = NIL;
  native_return(base, NIL);
}

// () -> NIL
void STOP() {
  const int base = native_enter(0);
  end_defer_recording(true);
  native_return(base, NIL);
}

// (text) -> NIL
void CLRDFR() {
  const int base = native_enter(1, 1);
  int position = 0;
  frame_slot(base, 1) = read_defer_name(base, position, true);
  const LispValue name = slot_value(base + 1);
  if (name == NIL) {
    report_error(MsgDeferNameIncorrect);
    native_return(base, NIL);
    return;
  }
  if (name == id::ALL) {
    end_defer_recording(true);
    value_cell(id::DEFERCMDS) = NIL;
  } else {
    if (is_recorded_name(name)) end_defer_recording(true);
    LPUSH(slot_value(base + 1));
    CLRDFR_AUX();
    LPOP();
  }
  if (value_cell(id::DEFERCMDS) == NIL) set_defers_changed(false);
  native_return(base, NIL);
}
