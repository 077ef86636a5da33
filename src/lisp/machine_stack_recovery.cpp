// The fixed restart routine after the machine stack ran out.
//
// check_machine_stack raises MachineStackExhausted; the exception abandons
// the machine stack down to the innermost CATCH with room to work (or to the
// top level), which calls this routine there. Its system restart is then an
// ordinary throw resolved against the frames still alive.
#include "lisp/catch.h"
#include "lisp/machine_flags.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"

namespace {
constexpr int MsgCannotComplete = 209;
}  // namespace

// Puts the screen and the defer state back in order, reports message 209
// and performs the system restart.
void machine_stack_restart() {
  callouts.restore_calculator_windows();
  DeferRunning = false;
  reset_drawing_target();
  callouts.report_error(MsgCannotComplete);
  system_restart();
}
