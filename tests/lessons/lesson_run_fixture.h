// Running lesson code in-process as a run of the program runs it: lesson
// source assembled with the authoring tool's assembler, the system set up
// as start-up sets it up (headless, a key script typed), the bytes put in
// LessonSegment as the member "lesson", and the member started with
// load_and_run_member. The screen is read with the frame probes.
//
// The assembler lays out a LISP machine of its own: every source is
// assembled before the system is set up, never while lesson code runs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "author/lesson_assembler.h"
#include "driver/main_loop.h"
#include "driver/member_start.h"
#include "driver/program_state.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "graph/graph_state.h"
#include "lessons/hot_keys.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guides.h"
#include "lessons/lesson_hooks.h"
#include "lessons/load_areas.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/value_stack.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/clock.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/keyguide_service.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/setup.h"
#include "screen/video_mode.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

namespace lesson_run {

// The LISP errors met on the way (none is expected).
inline std::vector<std::string> LispErrors;
inline void record_lisp_error(const char* message, LispValue) { LispErrors.emplace_back(message); }

// The bytes of `source`, or a test failure naming its errors.
inline CodeBytes assembled(const std::string& source) {
  const Assembly assembly = assemble_lesson(source, {});
  for (const LessonSourceError& e : assembly.errors) ADD_FAILURE() << lesson_source_error_line("source", e);
  return assembly.bytes;
}

// How a run ended: normally (0), through FatalRestart (its value), or with
// the key script used up (the platform's exit 240 as KeysRanOut).
inline constexpr int KeysRanOut = 1240;

class LessonRunTest : public ::testing::Test {
 protected:
  void TearDown() override {
    remove_interrupt_handlers();
    close_all_windows();
    InCalculator = false;
    DeferRunning = false;
    lisp_error_observer = nullptr;
    reset_hot_key_hooks();
    reset_lesson_hooks();
    reset_platform();
    reset_callouts();
    if (!folder.empty()) {
      ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
    }
  }

  // Makes a fresh folder under /tmp for the files the test writes, which
  // TearDown removes with all it holds once the system is put away.
  void make_folder() {
    char pattern[] = "/tmp/velmar-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }

  // Sets the system up as a run of the program does, with `code` as the
  // member "lesson" and `keys` (key-script syntax) typed from now on.
  void start_system(const CodeBytes& code, const std::string& keys = "", std::uint32_t seed = 1) {
    reset_platform();
    reset_callouts();
    reset_hot_key_hooks();
    reset_lesson_hooks();
    reset_key_guide_service();
    reset_windows();
    reset_drawing_target();
    CgaMemory.fill(0);
    use_virtual_clock(seed);
    Arguments = ProgramArguments{};
    Arguments.lesson_file = "NONE.DAT";
    set_up_screen_and_callouts();
    initialise_lisp_machine();
    reset_interpreter();
    reset_calculator_settings();
    reset_graph_states();
    enter_graphics_mode();
    InCalculator = false;
    DeferRunning = false;
    LispErrors.clear();
    lisp_error_observer = record_lisp_error;
    LessonSegment.fill(0);
    std::copy(code.begin(), code.end(), LessonSegment.begin());
    LessonLength = static_cast<int>(code.size());
    CurrentMemberName.fill('\0');
    std::strcpy(CurrentMemberName.data(), "lesson");
    type_keys(keys);
  }

  // Assembles `source` and sets the system up with it.
  void start(const std::string& source, const std::string& keys = "", std::uint32_t seed = 1) {
    start_system(assembled(source), keys, seed);
  }

  static void type_keys(const std::string& script) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
    play_key_script(events);
  }

  // Starts the member as the course starts one (by default the member put
  // in LessonSegment); answers how the run ended.
  static int run_member(const char* name = "lesson") {
    try {
      load_and_run_member(name);
    } catch (const FatalUnwind& unwind) {
      return unwind.value;
    } catch (const PlatformExit&) {
      return KeysRanOut;
    }
    return 0;
  }

  static const std::uint8_t* frame() { return CgaMemory.data(); }
  static int pixel(int x, int y) { return pixel_at(CgaMemory.data(), x, y); }
  // Whether `text` stands anywhere on the screen in `colour`.
  static bool shows(const std::string& text, int colour = 3) { return !find_text(frame(), text, colour).empty(); }

  std::string folder;  // the fresh folder of make_folder; empty when none was made
};

}  // namespace lesson_run
