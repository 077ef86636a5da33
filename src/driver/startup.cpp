// Start-up in its fixed order, the outer restart point FatalRestart, and the
// way back to text mode and an exit code.
#include "driver/startup.h"

#include <cstdio>

#include "driver/batch_mode.h"
#include "driver/driver_callouts.h"
#include "driver/lisp_console.h"
#include "driver/main_loop.h"
#include "driver/program_state.h"
#include "lisp/machine_stack.h"
#include "platform/bios.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/setup.h"
#include "screen/test_card.h"
#include "screen/video_mode.h"

// Turns the process arguments into one run and its exit code: help, version, the LISP console, the
// test card, a batch or the full system. For the full system, run_system stores the words in
// Arguments before start_and_run, whose set-up step reads them back. From there control passes
// through the start-up checks and the graphics mode into the main loop, and a FatalUnwind out of
// that loop ends in the same clean-up as a normal return.
ProgramArguments Arguments;
std::uint8_t MachineType = 0;
bool SignedOnOnce = false;

namespace {

// At most this many words are looked at, the program name included.
constexpr int MaxWords = 16;

constexpr const char* VersionText = "VELMAR 1.0 (built " VELMAR_BUILD_DATE ")";

// Writes a start-up message followed by CR LF.
void write_startup_message(const char* text) { std::printf("%s\r\n", text); }

// The text after U= or u= when the word begins that way.
bool user_name_word(const std::string& word, std::string& name) {
  // A bare "U=" still counts as a name word: it answers true and leaves `name` empty.
  if (word.size() >= 2 && (word[0] == 'U' || word[0] == 'u') && word[1] == '=') {
    name = word.substr(2);
    return true;
  }
  return false;
}

bool enhanced_keyboard_word(const std::string& word) {
  return word.size() == 2 && word[0] == '/' && (word[1] == 'K' || word[1] == 'k');
}

// --test-card: shows the diagnostic screen until a key is pressed.
int show_test_card() {
  // A refusal is passed on before the graphics mode is entered, so there is no text mode to
  // restore.
  if (int refused = start_front_end()) return refused;
  install_screen_callouts();
  enter_graphics_mode();
  draw_test_card();
  display_refresh();
  bios_read_key();
  enter_text_mode();
  return 0;
}

}  // namespace

std::string defer_directory(const std::string& word) {
  // "C:" and "D:\X\" come back unchanged, while "DEFER" becomes "DEFER\", so a file name can be
  // appended directly.
  if (!word.empty() && (word.back() == ':' || word.back() == '\\')) return word;
  return word + '\\';
}

bool parse_arguments(const std::vector<std::string>& words, ProgramArguments& arguments) {
  const int count = static_cast<int>(words.size());
  if (count < 4 || count > 6) return false;
  // Clears whatever an earlier parse left; a wrong word count returns before this and leaves
  // `arguments` as it was.
  arguments = ProgramArguments{};
  arguments.lesson_file = words[1];
  arguments.user_list_file = words[2];
  arguments.defer_path = defer_directory(words[3]);
  // The && chain reaches word 5 only when word 4 is no name word and word 5 exists. With "/K
  // U=ANN" word 4 fails and word 5 gives ANN. A word that fits neither option is ignored.
  if (count >= 5 && !user_name_word(words[4], arguments.user_name) && count == 6) {
    user_name_word(words[5], arguments.user_name);
  }
  if (count >= 5) {
    arguments.enhanced_keyboard =
        enhanced_keyboard_word(words[4]) || (count == 6 && enhanced_keyboard_word(words[5]));
  }
  return true;
}

void set_up_screen_and_callouts() {
  install_screen_callouts();
  attach_window_memory(WindowBuffer.data());
  select_enhanced_keyboard(Arguments.enhanced_keyboard);
  register_base_window();
  probe_printer();
  install_interrupt_handlers();
  install_driver_callouts();
  set_lesson_file_name(Arguments.lesson_file);
}

int start_and_run(int (*start_front)(), FirstArrival entry) {
  // The negation is cut to 8 bits, so a model byte of 0xFC is stored as 4.
  MachineType = static_cast<std::uint8_t>(-bios_model_byte());
  // WindowBuffer is a fixed static area: its allocation cannot fail here.
  if (!key_guide_service_present()) {
    write_startup_message("Key guides not installed.");
    return 1;
  }
  if (int refused = start_front()) return refused;
  set_up_screen_and_callouts();
  enter_graphics_mode();

  int result;
  try {
    result = run_main_loop(entry);
  } catch (const FatalUnwind& unwind) {
    // The value the unwind carries becomes the exit code, just as the main loop's own result
    // would.
    result = unwind.value;
  }

  // Both ways out of the main loop meet here, so the text mode comes back and the interrupt
  // handlers are removed either way.
  enter_text_mode();
  remove_interrupt_handlers();
  return result;
}

int run_system(const std::vector<std::string>& words) {
  if (!parse_arguments(words, Arguments)) {
    std::printf("%s", UsageText);
    return 1;
  }
  return start_and_run(start_front_end,
                       platform_options.member.empty() ? FirstArrival::CourseOrCalculator : FirstArrival::OneMember);
}

int velmar_main(int argc, char** argv) {
  std::vector<std::string> words;
  if (int refused = take_platform_options(argc, argv, words, MaxWords)) return refused;
  if (platform_options.help) {
    std::printf("%s\n\n", UsageText);
    print_platform_options();
    return 0;
  }
  if (platform_options.version) {
    std::printf("%s\n", VersionText);
    return 0;
  }
  // Comes after the help and version exits, which do without it, and before every path that runs
  // the system or the console.
  init_machine_stack();
  if (platform_options.lisp_console) return run_lisp_console();
  int result = platform_options.test_card ? show_test_card()
               : platform_options.batch   ? run_batch(words)
                                          : run_system(words);
  finish_platform_run(result);
  return result;
}
