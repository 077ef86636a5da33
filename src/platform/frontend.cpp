// Choosing the front end, starting and finishing a run of the stand-in PC.
#include "platform/frontend.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/desktop_window.h"
#include "platform/display_state.h"
#include "platform/key_feed.h"
#include "platform/options.h"
#include "platform/printer_port.h"
#include "platform/snapshot.h"
#include "platform/unwind.h"

FrontEnd ActiveFrontEnd = FrontEnd::Headless;

namespace {

// Exit code of a run whose key script has run out.
constexpr int KeyScriptEndExit = 240;
// Exit code when the desktop window is closed.
constexpr int WindowClosedExit = 255;

bool RunStarted = false;
bool RunFinished = false;

// Tells a user without a display every way velmar runs without one.
void say_no_display() {
  std::fprintf(stderr,
               "velmar: no display was found to open a window on. Without one, run it\n"
               "  under a virtual display:  xvfb-run velmar ...  (from the source tree: xvfb-run make run)\n"
               "  headless with a key script:  velmar --headless --keys=FILE ...  (types the keys of FILE)\n"
               "  as the calculator in batch mode:  velmar --batch  (standard input in, one line per event out)\n"
               "(--headless alone types no keys: the first key read ends the run.)\n");
}

}  // namespace

int begin_run(FrontEnd front_end) {
  ActiveFrontEnd = front_end;
  RunStarted = true;
  RunFinished = false;
  if (front_end == FrontEnd::Desktop) {
    use_real_clock();
  } else {
    use_virtual_clock(platform_options.seed_given ? platform_options.seed : DefaultTimerSeed);
  }
  if (!platform_options.printer_file.empty()) {
    std::string message;
    if (!connect_printer_file(platform_options.printer_file, platform_options.printer_fail_after, message)) {
      std::fprintf(stderr, "velmar: %s\n", message.c_str());
      return PlatformUsageExit;
    }
  }
  return 0;
}

int start_front_end() {
  std::vector<KeyEvent> script;
  const bool have_script = !platform_options.keys_file.empty();
  if (have_script) {
    std::string message;
    if (!load_key_script_file(platform_options.keys_file, script, message)) {
      std::fprintf(stderr, "velmar: %s\n", message.c_str());
      return PlatformUsageExit;
    }
  }
  FrontEnd chosen = FrontEnd::Headless;
  if (!platform_options.headless && display_available()) {
    int width = platform_options.window_width ? platform_options.window_width : DefaultWindowWidth;
    int height = platform_options.window_height ? platform_options.window_height : DefaultWindowHeight;
    std::string message;
    if (desktop_open(width, height, !have_script, message)) {
      chosen = FrontEnd::Desktop;
    } else {
      std::fprintf(stderr, "velmar: cannot open a window: %s\n", message.c_str());
    }
  }
  if (chosen == FrontEnd::Headless && !platform_options.headless && !have_script) {
    say_no_display();
    return PlatformUsageExit;
  }
  if (int refused = begin_run(chosen)) {
    desktop_close();
    return refused;
  }
  if (chosen == FrontEnd::Desktop && !have_script) {
    stop_key_script();
  } else {
    play_key_script(std::move(script));
  }
  return 0;
}

void finish_platform_run() {
  if (!RunStarted || RunFinished) return;
  RunFinished = true;
  if (!platform_options.snap_file.empty() && !write_frame_snapshot(platform_options.snap_file)) {
    std::fprintf(stderr, "velmar: cannot write the snapshot %s\n", platform_options.snap_file.c_str());
  }
  if (!platform_options.snap_text_file.empty() && !write_text_snapshot(platform_options.snap_text_file)) {
    std::fprintf(stderr, "velmar: cannot write the text snapshot %s\n", platform_options.snap_text_file.c_str());
  }
  if (ActiveFrontEnd == FrontEnd::Console) console_flush_output();
  if (ActiveFrontEnd == FrontEnd::Desktop) desktop_close();
  disconnect_printer();
}

void end_of_key_script() {
  finish_platform_run();
  platform_exit(KeyScriptEndExit);
}

void reset_platform() {
  if (ActiveFrontEnd == FrontEnd::Desktop) desktop_close();
  disconnect_printer();
  ActiveFrontEnd = FrontEnd::Headless;
  RunStarted = false;
  RunFinished = false;
  use_virtual_clock(DefaultTimerSeed);
  reset_display();
  reset_console();
  bios_flush_keys();
  bios_set_keyboard_flags(0);
  ctrl_break_handler = nullptr;
  play_key_script({});
}

void front_end_present(bool now) {
  if (ActiveFrontEnd == FrontEnd::Desktop) desktop_present(now);
}

void front_end_service() {
  if (ActiveFrontEnd == FrontEnd::Desktop) desktop_pump();
  key_script_service();
}

void front_end_idle(int milliseconds) {
  if (ActiveFrontEnd == FrontEnd::Desktop) desktop_wait(milliseconds);
}

void check_window_closed() {
  if (ActiveFrontEnd != FrontEnd::Desktop || !desktop_window_closed()) return;
  finish_platform_run();
  platform_exit(WindowClosedExit);
}
