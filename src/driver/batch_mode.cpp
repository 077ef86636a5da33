// The batch mode: start-up on the console front end, the LISP set-up and
// the calculator alone, with the batch input and the event lines.
#include "driver/batch_mode.h"

#include <cstdio>

#include "driver/driver_callouts.h"
#include "driver/main_loop.h"
#include "driver/program_state.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "lessons/key_guide_mask.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/stores.h"
#include "platform/batch_input.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/console.h"
#include "platform/key_script.h"
#include "platform/machine.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/printer.h"
#include "screen/setup.h"
#include "screen/video_mode.h"

namespace {

constexpr int StandardInput = 0;

// The key that leaves the calculator (CALC), typed when the input has ended.
BiosKeyWord calc_key_word() {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  parse_key_script("{F9}", events, error);
  return events.front().word;
}

// The batch event writer; a yes/no question also tells the batch input to
// answer it from the next line.
void batch_event_to_output(char kind, const char* text) {
  write_batch_event(kind, text);
  if (kind == '?') batch_question_asked();
}

// The main loop's set-up, then always the calculator alone.
int run_batch_calculator() {
  set_key_guide_mask(0x0100, 0);
  initialise_lisp_machine();
  reset_calculator_settings();
  value_cell(id::LAST_TEXT) = NIL;
  set_key_guide_mask(0x0500, 0);

  int result;
  try {
    result = run_calculator_only();
  } catch (const FatalUnwind& unwind) {
    result = unwind.value;
  } catch (const MachineStackExhausted&) {
    // As in the main loop: the restart routine runs where the machine
    // stack is free again, and with no frame to land in its throw ends
    // the run.
    try {
      machine_stack_restart();
    } catch (const FatalUnwind& unwind) {
      result = unwind.value;
    }
  }
  KeyGuideMask = {0, 0};
  DrawnKeyGuideMask = {0, 0};
  return result;
}

}  // namespace

void write_batch_event(char kind, const char* text) {
  std::FILE* out = ConsoleOutput ? ConsoleOutput : stdout;
  std::fprintf(out, "%c %s\n", kind, text);
  std::fflush(out);
}

int run_batch(const std::vector<std::string>& words) {
  if (words.size() > 1) {
    if (!parse_arguments(words, Arguments)) {
      std::printf("%s", UsageText);
      return 1;
    }
  } else {
    // No words: no lesson data file, and defers in the current directory
    // (an empty prefix).
    Arguments = ProgramArguments{};
  }

  MachineType = static_cast<std::uint8_t>(-bios_model_byte());
  if (!key_guide_service_present()) {
    std::printf("Key guides not installed.\r\n");
    return 1;
  }
  if (int refused = start_console_mode()) return refused;
  start_batch_input(StandardInput, calc_key_word());
  install_screen_callouts();
  attach_window_memory(WindowBuffer.data());
  select_enhanced_keyboard(Arguments.enhanced_keyboard);
  register_base_window();
  probe_printer();
  install_interrupt_handlers();
  install_driver_callouts();
  callouts.batch_event = batch_event_to_output;
  enter_graphics_mode();

  const int result = run_batch_calculator();

  enter_text_mode();
  remove_interrupt_handlers();
  return result;
}
