// The message layer's key waits, through the guided key reader of the
// lesson layer: its strip of key guides and its hot keys serve the wait,
// and its Enter key closes the message box.
#include "driver/enter_wait.h"

#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "platform/batch_input.h"
#include "screen/keyboard.h"

void redraw_key_guides() { draw_key_guides(); }

void wait_for_enter_key() { wait_for_enter(); }

void wait_for_any_key() {
  // In batch mode the next input line answers the wait as a whole.
  batch_question_asked();
  read_key();
}
