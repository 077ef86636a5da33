// What the key-reader, hot-key and menu tests share: a fixture that puts
// the stand-in PC, the LISP machine, the windows and the lesson layer's
// state back as at start, typed keys, a look at the screen from inside a
// key wait, and a CATCH around native code that reads keys.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lessons/hot_keys.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/lessons_natives.h"
#include "lessons/menus.h"
#include "lessons/mode_flags.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/keyguide_service.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

namespace lessons_test {

// The screen, the mask and the keyboard flags as they stood each time a
// Ctrl-Break reached the program: a look into a key wait from inside it.
struct BreakView {
  std::array<std::uint8_t, CgaMemorySize> frame;
  KeyMask mask;
  std::uint8_t keyboard_flags;
  bool menu_covers_strip;
};
inline std::vector<BreakView> break_views;
inline void record_break_view() {
  break_views.push_back({CgaMemory, KeyGuideMask, bios_keyboard_flags(), MenuCoversStrip});
}

// The errors the calculator's error reporter was given.
inline std::vector<int> reported_errors;
inline void record_reported_error(int number) { reported_errors.push_back(number); }

// The errors of the LISP machine met on the way (none is expected).
inline std::vector<std::string> lisp_errors;
inline void record_lisp_error(const char* message, LispValue) { lisp_errors.emplace_back(message); }

// What a test runs inside a CATCH, as the native of KEYS_UNDER_TEST.
inline std::function<LispValue()> body_under_catch;
inline void run_body_under_catch() {
  const int base = native_enter(0);
  const LispValue result = body_under_catch();
  native_return(base, result);
}

class LessonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lisp_initialise();
    reset_platform();
    reset_callouts();
    install_lessons_callouts();
    callouts.report_error = record_reported_error;
    bind_lessons_natives();
    reset_key_guide_service();
    close_all_windows();
    reset_windows();
    reset_drawing_target();
    CgaMemory.fill(0);
    reset_hot_key_hooks();
    KeyGuideMask = {0, 0};
    DrawnKeyGuideMask = {0, 0};
    InCalculator = false;
    DeferRunning = false;
    MenuActive = false;
    SigningOn = false;
    BreakFlag = false;
    MenuCoversStrip = false;
    HelpEntry = 0;
    LineEditorStart = {0, 0, false};
    MenuItems.count = 0;
    LastMenuResult = 0;
    break_views.clear();
    reported_errors.clear();
    lisp_errors.clear();
    lisp_error_observer = record_lisp_error;
  }

  void TearDown() override {
    close_all_windows();
    InCalculator = false;
    DeferRunning = false;
    MenuActive = false;
    SigningOn = false;
    MenuCoversStrip = false;
    lisp_error_observer = nullptr;
    body_under_catch = nullptr;
    reset_hot_key_hooks();
    reset_platform();
    reset_callouts();
  }

  // Types `script` (key-script syntax) from now on; each Ctrl-Break in it
  // records a BreakView.
  static void type_keys(const std::string& script) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
    play_key_script(events);
    ctrl_break_handler = record_break_view;
  }

  static const std::uint8_t* frame() { return CgaMemory.data(); }
  static int pixel(int x, int y) { return pixel_at(CgaMemory.data(), x, y); }

  // Runs `body` as the form of (CATCH tag (KEYS_UNDER_TEST)) and answers
  // what the CATCH left: the body's result or the value thrown to it.
  static LispValue catch_around(LispValue tag, std::function<LispValue()> body) {
    body_under_catch = std::move(body);
    const LispValue name = intern_name("KEYS_UNDER_TEST");
    function_cell(name) = run_body_under_catch;
    const int depth = StackTop;
    LPUSH(tag);
    LPUSH(name);
    LIST1();
    CATCH();
    const LispValue result = LPOP();
    EXPECT_EQ(StackTop, depth);
    return result;
  }
};

// A key code as the reader hands it over, for CATCH bodies.
inline LispValue key_value(std::uint8_t code) { return small_int(code); }

}  // namespace lessons_test
