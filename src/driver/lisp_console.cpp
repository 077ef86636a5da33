// The LISP developer's console.
//
// The platform's console mode makes the text screen standard output and
// types standard input key by key, so DRIVER, READ and the printer run
// unchanged. The console is the top level: what no catch frame takes ends
// it as it would end the program.
#include "driver/lisp_console.h"

#include "driver/main_loop.h"
#include "driver/messages.h"
#include "driver/settings.h"
#include "lisp/catch.h"
#include "lisp/machine_flags.h"
#include "lisp/machine_stack.h"
#include "lisp/printer.h"
#include "lisp/top_level.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"
#include "platform/console.h"
#include "platform/unwind.h"

namespace {

constexpr int MsgInternalError = 104;

// Runs DRIVER at the top level. A machine-stack exhaustion that no CATCH
// took gets its restart routine here, where the whole stack is free again;
// with no frame to land in, its throw ends the run with 104 like any throw
// that escapes every frame.
void run_top_level_driver() {
  bool exhausted = false;
  try {
    DRIVER();
    LPOP();
    return;
  } catch (const MachineStackExhausted&) {
    exhausted = true;
  } catch (const LispThrow&) {
    // A transfer to a frame that no longer exists.
  }
  if (exhausted) {
    try {
      machine_stack_restart();
    } catch (const LispThrow&) {
    }
  }
  fatal_unwind(MsgInternalError);
}

}  // namespace

// Starts the console mode and the LISP machine as the main loop does, runs
// DRIVER, and turns the way it ended into the exit code.
int run_lisp_console() {
  if (int refused = start_console_mode()) return refused;
  // The error prompt's key wait would swallow a typed line here.
  callouts.wait_for_key = [] {};
  initialise_lisp_machine();
  reset_calculator_settings();
  try {
    run_top_level_driver();
    return 0;
  } catch (const FatalUnwind& unwind) {
    if (unwind.value == MsgInternalError) {
      print_line(message_text(MsgInternalError, InCalculator, 'A').c_str());
    }
    return unwind.value & 0xFF;
  }
}
