// The opcodes of keys, waits, key guides and menus.
#include <algorithm>

#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/menus.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/value_stack.h"
#include "screen/sound.h"
#include "screen/timing.h"

namespace {

// No wait of lesson code lasts longer: a wait that cannot be cut short
// must not hold the student for hours.
constexpr double LongestWait = 60.0;

}  // namespace

void op_reject_beep(Window&) { error_beep(); }

void op_wait_enter(Window&) { wait_for_enter(); }

// A negative or NaN time waits nothing.
void op_wait(Window&) {
  const double seconds = read_real_operand();
  if (seconds > 0) wait_seconds(std::min(seconds, LongestWait));
}

// Any key the mask with Enter lets through; the key itself is dropped.
void op_wait_key(Window& window) {
  switch_keys_on(keys::Enter);
  read_guided_key(window, false);
  switch_keys_off(keys::Enter);
  clear_key_guides();
}

// (k, v): k 0 makes v the help entry.
void op_key_guide(Window&) {
  const int k = read_byte_operand();
  set_key_guide(k, read_word_operand());
}

void op_menu(Window&) {
  DO_MENU();
  LPOP();
}

void op_forget_items(Window&) { clear_menu_items(); }

void op_item_here(Window& window) { record_menu_item(window.context.cursor_x, window.context.cursor_y); }

// Items count from 0, the resting place.
void op_to_menu_item(Window& window) {
  const int item = read_integer_operand();
  if (item < 0 || item >= MenuItems.count) return;
  const MenuPosition& at = MenuItems.positions[static_cast<std::size_t>(item)];
  move_cursor(window.context, at.x, at.y);
}
