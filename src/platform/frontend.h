// The front ends of the stand-in PC and the run around them. Headless runs
// show nothing and type a key script; the desktop front end shows the
// display in a window and takes keys from it (or types a key script into
// it in real time); the console writes the teletype to standard output and
// types standard input.
#pragma once

enum class FrontEnd { Headless, Desktop, Console };

extern FrontEnd ActiveFrontEnd;

// Chooses and starts the front end from the platform options: the desktop
// when a display is there and --headless is not given, else headless. Loads
// the key script and opens the printer file first. Answers 0, or
// PlatformUsageExit after saying on standard error what was refused (a bad
// key script, a printer file that cannot be written, no display and
// neither --keys nor --headless).
int start_front_end();

// The end of the run: writes the --snap and --snap-text snapshots, closes
// the window and the printer file. Only the first call does anything.
void finish_platform_run();

// The key script has run out while the program waits for a key: finishes
// the run and ends the program with 240.
[[noreturn]] void end_of_key_script();

// Puts the whole stand-in PC back as at process start (tests): headless,
// virtual clock, empty keyboard and key script, text mode, no printer.
void reset_platform();

// ---- used inside the platform ----
// Shows the display memory (at once, or at the next frame when `now` is
// false).
void front_end_present(bool now);
// Handles window events and the script events that come without being
// asked for; cheap enough to call from every clock and key call.
void front_end_service();
// Waits up to `milliseconds` for something to happen in the window.
void front_end_idle(int milliseconds);
// Ends the program with 255 when the window was closed.
void check_window_closed();
// Sets up the run for `front_end`: printer file, clock, seed. Answers 0 or
// PlatformUsageExit.
int begin_run(FrontEnd front_end);
