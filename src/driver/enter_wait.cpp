// The message layer's key waits, reading the keyboard plainly until the
// guided key reader of the lesson layer takes them over.
#include "driver/enter_wait.h"

#include "driver/message_box.h"
#include "screen/keyboard.h"

// The key-guide strip is drawn by the guided key reader; until it exists
// there is no strip to bring up to date.
void redraw_key_guides() {}

// Keys typed before the wait are dropped, so that a message cannot be passed
// over by a key meant for something else.
void wait_for_enter_key() {
  flush_keys();
  while (read_key() != EnterKey) {
  }
  close_message_box();
}

void wait_for_any_key() { read_key(); }
