// The batch mode: start-up on the console front end, the LISP set-up and
// the calculator alone, with the batch input and the event lines.
#include "driver/batch_mode.h"

#include <cstdio>

#include "driver/main_loop.h"
#include "driver/program_state.h"
#include "driver/startup.h"
#include "platform/batch_input.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/console.h"
#include "platform/key_script.h"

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

// The batch front end: the console, with standard input typed line by line.
int start_batch_front_end() {
  if (int refused = start_console_mode()) return refused;
  start_batch_input(StandardInput, calc_key_word());
  return 0;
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

  callouts.batch_event = batch_event_to_output;
  return start_and_run(start_batch_front_end, FirstArrival::CalculatorAlone);
}
