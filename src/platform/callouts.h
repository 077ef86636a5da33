// The one record of upward calls. A lower subsystem that must reach code
// above it (the LISP machine reporting through the calculator's SMERROR, the
// stores clearing the calculator's history, the printer showing a message)
// calls through this record, which the driver fills at start-up. Until an
// owner fills its entry, the default reports on standard error (or, for a
// file operation, fails). Tests may install recording entries of their own.
#pragma once

#include <cstdint>

struct Callouts {
  // ---- owned by the calculator ----
  // The calculator's error reporter SMERROR: shows message `number` of the
  // message table while the ERROR mode is on.
  void (*report_error)(int number);
  // Resets the calculator's history count after the history identifiers were
  // cleared by the pair-space exhaustion.
  void (*clear_history_count)();
  // WRESTORE: brings back the calculator's saved windows (stack-exhaustion
  // recovery).
  void (*restore_calculator_windows)();
  // The text counterpart of report_error: shows a ready-made message text
  // while the ERROR mode is on.
  void (*report_error_text)(const char* text);

  // ---- owned by the driver (message layer, file layer, key reader) ----
  // Shows message `number` in the message box and waits for Enter.
  void (*show_message)(int number);
  // The program's wait-for-key prompt (the LISP error routine waits on it).
  void (*wait_for_key)();
  // The file layer; each answers -1 on failure with its DOS error recorded.
  int (*file_open)(const char* name, int mode);
  int (*file_create)(const char* name);
  int (*file_read)(int handle, void* buffer, int count);
  int (*file_write)(int handle, const void* buffer, int count);
  int (*file_close)(int handle);
  // Runs inside a failing DOS call (the critical-error handler); the call
  // is retried when it returns.
  void (*critical_error)(int code);

  // ---- owned by the screen layer ----
  // The 10 rows (top first, high bit leftmost) of a glyph of the system font.
  const std::uint8_t* (*font_glyph)(std::uint8_t code);

  // ---- owned by the menus (lesson content) ----
  // Records a menu item at the text cursor (x, y) where the text writer met
  // the menu marker byte 0x8D.
  void (*record_menu_item)(int x, int y);

  // ---- owned by the windows' users (calculator E, F, T windows) ----
  // Redraws the contents of `window`, a pointer to the screen layer's
  // Window record (the platform cannot name its type), when it is repainted
  // after a raise; false when its owner has no routine for it, and the
  // screen layer then draws its frame and clears it.
  bool (*repaint_window)(void* window);

  // ---- owned by the hot-key layer (lesson content) ----
  // The break poll of long computations, called once BreakFlag is set: in
  // the calculator it asks whether to go on and, on No, throws to SMERROR.
  void (*poll_break)();
};

extern Callouts callouts;

// Puts every entry back to its default.
void reset_callouts();
