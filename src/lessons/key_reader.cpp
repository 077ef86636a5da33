// The guided key reader and the waits and polls built on it.
#include "lessons/key_reader.h"

#include "calc/lesson_variables.h"
#include "lessons/hot_keys.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_table.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "screen/characters.h"
#include "screen/font.h"
#include "screen/keyboard.h"
#include "screen/sound.h"

namespace {

// The hot keys that stay live while Enter is awaited: EXIT, the graph grid
// and CALC, and MENU; in the calculator Ctrl-Break as well, elsewhere BACK,
// SKIP and the page keys.
constexpr KeyMask EnterWaitKeys = {0x0700, 0x0800};
constexpr KeyMask EnterWaitCalculatorKeys = {0x8000, 0x0000};
constexpr KeyMask EnterWaitLessonKeys = {0x000C, 0x0600};

// The cursor glyph for the reader's insert and raise settings.
std::uint8_t cursor_glyph(bool insert, bool raise) {
  if (insert && raise) return glyph::RaisedInsertCursor;
  if (insert) return glyph::InsertCursor;
  if (raise) return glyph::RaisedCursor;
  return glyph::TypingCursor;
}

// Draws `code` at the cursor by exclusive-or and steps back over it, so
// that drawing it twice leaves the window as it was.
void flip_cursor(GraphicsContext& context, std::uint8_t code) {
  put_character(context, code);
  put_character(context, BackspaceCode);
}

// Reads one key with the cursor glyph shown at the window's text cursor.
std::uint8_t read_key_with_cursor(Window& window, bool insert, bool raise) {
  GraphicsContext& context = window.context;
  const std::uint8_t code = cursor_glyph(insert, raise);
  const int mode = set_write_mode(context, ExclusiveOrMode);
  flip_cursor(context, code);
  const std::uint8_t key = read_key();
  flip_cursor(context, code);
  set_write_mode(context, mode);
  return key;
}

}  // namespace

// Refused keys beep and are read again; a hot key that answers 0 reads on.
std::uint8_t read_guided_key(Window& window, bool show_cursor, bool insert, bool raise, RefusedKeys* refused) {
  for (;;) {
    draw_key_guides();
    const std::uint8_t key = show_cursor ? read_key_with_cursor(window, insert, raise) : read_key();
    if (!key_accepted(key, KeyGuideMask)) {
      error_beep();
      if (refused) ++(key_accepted(key, refused->typing) ? refused->typing_keys : refused->other_keys);
      continue;
    }
    const KeyTableEntry& entry = KeyTable[key];
    if (entry.hot_key == HotKey::None) return entry.delivered;
    const std::uint8_t result = run_hot_key(entry.hot_key);
    flush_keys();
    if (result != 0) return result;
  }
}

// The hot keys that hand back a code (HELP, CALC and the page keys during
// sign-on or in the calculator) do not end the wait: it ends only with
// Enter, or through a hot key that leaves.
void wait_for_enter() {
  const KeyMask remembered = KeyGuideMask;
  KeyMask waiting = mask_and(remembered, EnterWaitKeys);
  waiting = mask_or(waiting, InCalculator ? EnterWaitCalculatorKeys : EnterWaitLessonKeys);
  KeyGuideMask = mask_or(waiting, keys::Enter);
  flush_keys();
  while (read_guided_key(MainWindow, false) != key::Enter) {
  }
  KeyGuideMask = remembered;
  clear_key_guides();
}

// The key is read and pushed back, so that its code can be looked up.
bool key_waiting() {
  if (!key_available()) return false;
  const std::uint8_t key = read_key();
  push_back_key(key);
  return key_accepted(key, KeyGuideMask);
}

// A live Ctrl-Break gets the break action; a dead one only a beep.
void poll_break() {
  if (!BreakFlag || !InCalculator) return;
  if (any_live(KeyGuideMask, keys::CtrlBreak)) {
    run_hot_key(HotKey::Break);
  } else {
    error_beep();
    BreakFlag = false;
  }
}

// The counter's new value is the sum of its substituted form and 1.
void count_key(LispValue counter) {
  LPUSH(counter);
  LPUSH(small_int(1));
  LPUSH(id::SUM);
  update_lesson_variable();
  LPOP();
}

// Enter is switched on for the look only.
void KEY_TEST() {
  const int base = native_enter(0);
  switch_keys_on(keys::Enter);
  const bool waiting = key_waiting();
  switch_keys_off(keys::Enter);
  clear_key_guides();
  native_return(base, waiting ? id::YES : NIL);
}
