// The hot keys: the global keys that the guided key reader runs itself
// (HELP, BACK, SKIP, MENU, CALC, EXIT, the page keys, Enter, Ctrl-Break,
// the screen position keys, the graph keys and the identification box).
// Each either hands a key code back to the reader, reads on, or leaves
// through a THROW or an unwind.
#pragma once

#include <cstdint>

#include "lessons/key_table.h"

// Work that some hot keys enter and that lives elsewhere: the course
// navigation, the lesson interpreter, the calculator, the graph commands,
// the defers and the teacher's screens fill these at start-up. While an
// entry is empty its hot key is refused with the error beep, as a key that
// is not live would be.
struct HotKeyHooks {
  // HELP in a lesson: runs the lesson code at offset `entry` with
  // INTERPRET, keeping the interpreter's code position.
  void (*run_help_entry)(int entry);
  // HELP while signing on: the user-list editing instructions.
  void (*show_user_list_instructions)();
  // MENU outside the calculator: unwinds to MenuRestart[MenuLevel] with
  // `value`; it does not return.
  void (*menu_restart)(int value);
  // CALC in a lesson: the calculator entry, a LISP function that takes its
  // one argument (QUIT) from the ValueStack and leaves one result.
  void (*enter_calculator)();
  // Alt+G: the dot grid of the graph window.
  void (*graph_grid)();
  // Alt+F3: the interactive graph tool; its result is the key to deliver
  // (0 to read on).
  std::uint8_t (*graph_tool)();
  // The defers check of MENU, CALC and EXIT in the calculator: ends a
  // recording in progress and, with defers changed since they were last
  // saved, asks "Want to save defers?". True when the student chose to
  // stay and save first. Without the defers there is nothing unsaved, and
  // the check says leave.
  bool (*defers_check_says_stay)();
  // Whether menu_restart has a restart point to go to now; while it has
  // none, MENU outside the calculator is refused like a dead key. Empty:
  // always.
  bool (*menu_restart_ready)();
};

extern HotKeyHooks hot_key_hooks;
// Empties every hook.
void reset_hot_key_hooks();

// The lesson's help entry: the lesson code offset that HELP runs, 0 for
// none. Lesson code sets it (set_key_guide with k = 0); a page sequence
// clears it.
extern int HelpEntry;

// Where the line editor last started a line: HELP puts the main window's
// text cursor there before the help entry runs. The line editor records it
// each time it starts a line.
struct LinePosition {
  int x, y;
  bool recorded;
};
extern LinePosition LineEditorStart;

// Runs hot key `hot_key` and answers the key code to deliver, or 0 to read
// on. The keys that leave (BACK, SKIP, the page keys in a lesson, MENU and
// EXIT when confirmed, Ctrl-Break answered No) do not return.
std::uint8_t run_hot_key(HotKey hot_key);

// The texts of the identification box (Shift+F10), one a line.
inline constexpr int IdentificationLineCount = 5;
extern const char* const IdentificationLines[IdentificationLineCount];
