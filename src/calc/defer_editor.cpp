// EDD, the line editor of a defer: a cursor walks the defer's lines (EDSEQ
// from the cursor on, EDAUX before it, nearest first), one key at a time.
// Every step builds new list cells and never changes the stored lines, so
// leaving without saving (X, or a hot key that leaves) leaves the defer as
// it was.
#include <cstdint>

#include "calc/defers.h"
#include "calc/defers_flag.h"
#include "calc/dispatch.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/batch_input.h"
#include "platform/callouts.h"
#include "screen/sound.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

namespace {

constexpr int MsgDeferNameIncorrect = 146;

// The keys live while the editor waits: the letters, EXIT, CALC and
// Ctrl-Break.
constexpr std::uint16_t EditorKeysHigh = 0x3000 | 0x0100 | 0x0400 | 0x8000;
constexpr std::uint16_t EditorKeysLow = 0x0000;

// Moves the first element of `from` to the front of `to`, both value cells.
void move_first(LispValue from, LispValue to) {
  LPUSH(car_of(value_cell(from)));
  LPUSH(value_cell(to));
  CONS();
  value_cell(to) = LPOP();
  value_cell(from) = cdr_of(value_cell(from));
}

// Shows the line at the cursor, or past the last one the text of END.
void show_cursor_line() {
  raise_window(CommandLineWindow);
  SETPROMPT();
  LPOP();
  const LispValue line = value_cell(id::EDSEQ);
  const LispValue shown = is_pair(line) ? car_of(line) : value_cell(id::END);
  write_string(CommandLineWindow.context, is_text(shown) ? text_chars(shown) : "END");
}

// One key through the key-guide filter, upper case.
unsigned char read_editor_key() {
  callouts.set_key_guide_mask(EditorKeysHigh, EditorKeysLow);
  batch_keys_one_per_line(true);
  const std::uint8_t key = callouts.read_guided_key(&CommandLineWindow);
  batch_keys_one_per_line(false);
  return static_cast<unsigned char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}

// Q: the lines before the cursor, in order, then those from it on, replace
// the defer (which goes when there are none).
void save_edit(int name) {
  LPUSH(value_cell(id::EDSEQ));
  for (LispValue before = value_cell(id::EDAUX); is_pair(before); before = cdr_of(before)) {
    LPUSH(car_of(before));
    SWAP();
    CONS();
    // EDAUX stays in its value cell, so `before` remains reachable.
  }
  LPUSH(slot_value(name));
  CLRDFR_AUX();
  LPOP();
  define_defer(slot_value(name), element(0));
  LPOP();
  set_defers_changed(true);
}

// Runs the editor's keys until X or Q; answers nothing.
void edit_loop(int name) {
  for (;;) {
    show_cursor_line();
    switch (read_editor_key()) {
      case 'X':
        return;
      case 'Q':
        save_edit(name);
        return;
      case 'D':
        if (is_pair(value_cell(id::EDSEQ))) value_cell(id::EDSEQ) = cdr_of(value_cell(id::EDSEQ));
        break;
      case 'I':
        SETPROMPT();
        LPOP();
        SMREAD();
        LPUSH(value_cell(id::EDSEQ));
        CONS();
        value_cell(id::EDSEQ) = LPOP();
        break;
      case 'P':
        if (is_pair(value_cell(id::EDAUX))) move_first(id::EDAUX, id::EDSEQ);
        break;
      case 'N':
        if (is_pair(value_cell(id::EDSEQ))) move_first(id::EDSEQ, id::EDAUX);
        break;
      default:
        error_beep();
        break;
    }
  }
}

// The editing state and the mask go back however the editor is left.
void leave_editor(std::uint32_t mask) {
  value_cell(id::EDSEQ) = NIL;
  value_cell(id::EDAUX) = NIL;
  batch_keys_one_per_line(false);
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(mask >> 16), static_cast<std::uint16_t>(mask & 0xFFFF));
}

}  // namespace

// (text) -> NIL
void EDD() {
  const int base = native_enter(1, 1);
  const int name = base + 1;
  end_defer_recording(true);
  int position = 0;
  frame_slot(base, 1) = read_defer_name(base, position, false);
  if (!is_text(slot_value(name))) {
    report_error(MsgDeferNameIncorrect);
    native_return(base, NIL);
    return;
  }
  value_cell(id::EDAUX) = NIL;
  value_cell(id::EDSEQ) = find_defer(slot_value(name));
  const std::uint32_t mask = callouts.key_guide_mask();
  try {
    edit_loop(name);
  } catch (...) {
    leave_editor(mask);
    throw;
  }
  leave_editor(mask);
  native_return(base, NIL);
}
