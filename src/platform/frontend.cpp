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
#include "platform/web_window.h"

// Turns the platform options into one running front end and later takes that run down.
// start_front_end reads the key script, opens a window where it can, then calls begin_run for the
// clock and the printer file. During the run the front_end_ functions forward to ActiveWindow and
// skip the window step while it is null. finish_platform_run does the closing work but does not
// itself end the program, so callers here follow it with platform_exit.
FrontEnd ActiveFrontEnd = FrontEnd::Headless;
const WindowFrontEnd* ActiveWindow = nullptr;

namespace {

// Exit code of a run whose key script has run out.
constexpr int KeyScriptEndExit = 240;
// Exit code when the desktop window is closed.
constexpr int WindowClosedExit = 255;

// begin_run sets the first and clears the second; finish_platform_run works only in that state, so
// an exit before begin_run writes no snapshot.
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

// Tells a user whose window cannot open for want of a library what to do.
void say_library_missing(const std::string& message) {
  std::fprintf(stderr,
               "velmar: the desktop window cannot open: %s.\n"
               "Install SDL2 (apt-get install libsdl2-2.0-0), or run without a window:\n"
               "  --keys=FILE   types the key script FILE into the program, showing nothing\n"
               "  --headless    shows nothing and types no keys (the first key read ends the run)\n"
               "  --batch       the calculator on standard input and output\n",
               message.c_str());
}

// Closes the window of the run, if there is one, as the program ends with
// `exit_code`.
void close_active_window(int exit_code) {
  if (ActiveWindow) ActiveWindow->close(exit_code);
  // With the pointer cleared, a second close does nothing and later present, pump and tone calls
  // reach no window.
  ActiveWindow = nullptr;
}

}  // namespace

int begin_run(FrontEnd front_end) {
  ActiveFrontEnd = front_end;
  RunStarted = true;
  RunFinished = false;
  if (front_end == FrontEnd::Window) {
    use_real_clock();
  } else {
    // seed_given is tested rather than the seed's value, so an explicit seed of 0 is kept. With a
    // window the seed is not used here.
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
  // Loaded before any window opens, so a bad script is refused with nothing to close.
  if (have_script) {
    std::string message;
    if (!load_key_script_file(platform_options.keys_file, script, message)) {
      std::fprintf(stderr, "velmar: %s\n", message.c_str());
      return PlatformUsageExit;
    }
  }
  FrontEnd chosen = FrontEnd::Headless;
  // Tested first, so the web option wins over headless. A web front end that does not open ends
  // the start, even with a key script to play.
  if (platform_options.web) {
    std::string message;
    if (WebWindow.open(0, 0, !have_script, message) != WindowOpening::Opened) {
      std::fprintf(stderr, "velmar: the web front end cannot start: %s\n", message.c_str());
      return PlatformUsageExit;
    }
    chosen = FrontEnd::Window;
    ActiveWindow = &WebWindow;
  } else if (!platform_options.headless && display_available()) {
    // Zero means not given, and each side falls back alone: a width of 800 with height 0 gives 800
    // by DefaultWindowHeight.
    int width = platform_options.window_width ? platform_options.window_width : DefaultWindowWidth;
    int height = platform_options.window_height ? platform_options.window_height : DefaultWindowHeight;
    std::string message;
    switch (DesktopWindow.open(width, height, !have_script, message)) {
      case WindowOpening::Opened:
        chosen = FrontEnd::Window;
        ActiveWindow = &DesktopWindow;
        break;
      case WindowOpening::LibraryMissing:
        say_library_missing(message);
        return PlatformUsageExit;
      // Leaves the choice at Headless: with a key script the run goes on unseen, without one the
      // check below refuses it. A missing library is refused either way.
      case WindowOpening::Failed:
        std::fprintf(stderr, "velmar: cannot open a window: %s\n", message.c_str());
        break;
    }
  }
  if (chosen == FrontEnd::Headless && !platform_options.headless && !have_script) {
    say_no_display();
    return PlatformUsageExit;
  }
  // The window is already open when the printer file is refused, so it must be closed here; a web
  // page hears the refusal code.
  if (int refused = begin_run(chosen)) {
    close_active_window(refused);
    return refused;
  }
  if (chosen == FrontEnd::Window && !have_script) {
    stop_key_script();
  } else {
    // Headless without a script plays an empty one, so the first key read ends the run instead of
    // waiting.
    play_key_script(std::move(script));
  }
  return 0;
}

void finish_platform_run(int exit_code) {
  if (!RunStarted || RunFinished) return;
  // Set before the work, so a nested or repeated call returns at once. A snapshot that fails is
  // only reported; the closing steps still follow.
  RunFinished = true;
  if (!platform_options.snap_file.empty() && !write_frame_snapshot(platform_options.snap_file)) {
    std::fprintf(stderr, "velmar: cannot write the snapshot %s\n", platform_options.snap_file.c_str());
  }
  if (!platform_options.snap_text_file.empty() && !write_text_snapshot(platform_options.snap_text_file)) {
    std::fprintf(stderr, "velmar: cannot write the text snapshot %s\n", platform_options.snap_text_file.c_str());
  }
  if (ActiveFrontEnd == FrontEnd::Console) console_flush_output();
  close_active_window(exit_code);
  disconnect_printer();
}

void end_of_key_script() {
  // Must come first, since platform_exit does not come back.
  finish_platform_run(KeyScriptEndExit);
  platform_exit(KeyScriptEndExit);
}

void reset_platform() {
  // Bypasses finish_platform_run, so a reset writes no snapshots.
  close_active_window(0);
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
  if (ActiveWindow) ActiveWindow->present(now);
}

void front_end_service() {
  if (ActiveWindow) ActiveWindow->pump();
  // Runs without a window too, so headless scripts are serviced.
  key_script_service();
}

void front_end_idle(int milliseconds) {
  // Without a window this returns at once and does not sleep.
  if (ActiveWindow) ActiveWindow->wait(milliseconds);
}

void front_end_tone(int hertz, int milliseconds) {
  if (ActiveWindow) ActiveWindow->tone(hertz, milliseconds);
}

void check_window_closed() {
  // The web front end's closed() answers false, so only the desktop window can end the run here.
  if (!ActiveWindow || !ActiveWindow->closed()) return;
  finish_platform_run(WindowClosedExit);
  platform_exit(WindowClosedExit);
}
