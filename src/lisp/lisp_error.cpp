// The LISP error routine: the report on the text screen and the break loop.
#include "lisp/lisp_error.h"

#include "lisp/printer.h"
#include "lisp/top_level.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"
#include "screen/video_mode.h"

void (*lisp_error_observer)(const char* message, LispValue culprit) = nullptr;

// Waits for a key, switches to text mode (the main loop brings graphics back
// later), shows the culprit and the message, and runs DRIVER until QUIT.
void lisp_error(const char* message, LispValue culprit) {
  if (lisp_error_observer) {
    lisp_error_observer(message, culprit);
    return;
  }
  callouts.wait_for_key();
  enter_text_mode();
  GraphicsActive = false;
  LPUSH(culprit);
  PRIN1();
  LPOP();
  print_chars(" ");
  print_line(message);
  DRIVER();
  LPOP();
}
