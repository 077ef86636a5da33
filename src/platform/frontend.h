// The front ends of the stand-in PC and the run around them. Headless runs
// show nothing and type a key script; the desktop front end shows the
// display in a window and takes keys from it (or types a key script into
// it in real time); the console writes the teletype to standard output and
// types standard input.
#pragma once

#include <string>

// Headless runs show nothing; a window front end shows the display to a
// person and takes their keys; the console is the teletype on standard
// input and output.
enum class FrontEnd { Headless, Window, Console };

extern FrontEnd ActiveFrontEnd;

// How opening a window front end went.
enum class WindowOpening {
  Opened,
  LibraryMissing,  // a library it needs cannot be loaded
  Failed,          // no window could be opened (no display, no support built in)
};

// A front end that shows the display memory to a person and takes their
// keys, as a record of operations: the run chooses one when it starts
// (the desktop window, or the web page with --web).
struct WindowFrontEnd {
  // Opens it `width` x `height` pixels large. With `live_keys` the keys
  // typed into it go to the keyboard buffer; without, a key script types
  // and they are ignored. `message` says what went wrong unless Opened.
  WindowOpening (*open)(int width, int height, bool live_keys, std::string& message);
  // Closes it as the program ends with `exit_code` (a web page is told).
  void (*close)(int exit_code);
  // Shows the display memory or the text screen; unless `now`, at most
  // once a frame (a later call shows the rest).
  void (*present)(bool now);
  // Handles the events waiting: keys, resizing, closing.
  void (*pump)();
  // Waits up to `milliseconds` for an event and handles it.
  void (*wait)(int milliseconds);
  // The person closed it (closing a web page does not count: the program
  // waits for the page to come back).
  bool (*closed)();
  // Plays a square-wave tone.
  void (*tone)(int hertz, int milliseconds);
};

// The window of the run; nullptr while no window front end is in use.
extern const WindowFrontEnd* ActiveWindow;

// Chooses and starts the front end from the platform options: the web
// front end with --web, else the desktop window when a display is there
// and --headless is not given, else headless. Loads the key script and
// opens the printer file first. Answers 0, or PlatformUsageExit after
// saying on standard error what was refused (a bad key script, a printer
// file that cannot be written, a window asked for whose library is
// missing, a web front end that cannot serve, no display and neither
// --keys nor --headless).
int start_front_end();

// The end of the run, which ends the program with `exit_code`: writes the
// --snap and --snap-text snapshots, closes the window (a web page hears
// the exit code) and the printer file. Only the first call does anything.
void finish_platform_run(int exit_code);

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
// Plays a tone where a window can sound it.
void front_end_tone(int hertz, int milliseconds);
// Ends the program with 255 when the window was closed.
void check_window_closed();
// Sets up the run for `front_end`: printer file, clock, seed. Answers 0 or
// PlatformUsageExit.
int begin_run(FrontEnd front_end);
