// The LISP developer's console.
//
// The platform's console mode makes the text screen standard output and
// types standard input key by key, so DRIVER, READ and the printer run
// unchanged. The console is the top level: what no catch frame takes ends
// it as it would end the program.
#include "driver/lisp_console.h"

#include <string>

#include "driver/file_layer.h"
#include "driver/main_loop.h"
#include "driver/messages.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "lisp/printer.h"
#include "lisp/stores.h"
#include "lisp/top_level.h"
#include "lisp/value_stack.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/console.h"
#include "platform/unwind.h"

namespace {

constexpr int MsgInternalError = 104;
// The teletype colour of the console's own lines.
constexpr int ConsoleColour = 3;

// Writes a line on the console's screen, the teletype, whatever LISP file
// is selected for output.
void write_console_line(const std::string& text) {
  for (char c : text) bios_teletype(static_cast<std::uint8_t>(c), ConsoleColour);
  bios_teletype('\r', ConsoleColour);
  bios_teletype('\n', ConsoleColour);
}

// The console shows no message box: a message is a line of its own, and
// nothing waits for Enter after it (the wait would take a typed line).
void show_message_line(int number) { write_console_line(message_text(number, InCalculator, CurrentDrive)); }
void show_message_text_line(const char* text) { write_console_line(text); }

// SM, the calculator's command loop, draws and reads on the calculator's
// screen, which the console does not show: it answers with a LISP error,
// once, rather than read lines nobody could see the answers to.
void SM_WITHOUT_SCREEN() {
  const int base = native_enter(1);
  lisp_error("cannot run in the LISP console, which shows no calculator screen (velmar --batch runs the calculator)",
             id::SM);
  native_return(base, NIL);
}

// The system set up as a run sets it up, with the console's own way of
// showing messages; the file layer watches no disk, since no lesson data
// file was opened first.
void set_up_console_system() {
  set_up_screen_and_callouts();
  // The error prompt's key wait would swallow a typed line here.
  callouts.wait_for_key = [] {};
  callouts.show_message = show_message_line;
  callouts.show_message_text = show_message_text_line;
  watch_no_disks();
}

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
  set_up_console_system();
  initialise_lisp_machine();
  reset_calculator_settings();
  function_cell(id::SM) = SM_WITHOUT_SCREEN;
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
