// The one record of upward calls. A lower subsystem that must reach code
// above it (the LISP machine reporting through the calculator's SMERROR, the
// stores clearing the calculator's history, the printer showing a message)
// calls through this record, which the driver fills at start-up. Until an
// owner fills its entry, the default reports on standard error (or, for a
// file operation, fails). Tests may install recording entries of their own.
#pragma once

#include <cstdint>

struct DosFindArea;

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
  // Moves the file position (whence 0 from the start, 1 from the current
  // position, 2 from the end); answers the new position or -1.
  std::int32_t (*file_seek)(int handle, std::int32_t offset, int whence);
  // LastDosError: the DOS error number of the last failed file operation,
  // 0 after one that succeeded.
  std::uint16_t (*last_dos_error)();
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

  // ---- owned by the key-guide layer (lesson content), for the calculator ----
  // KeyGuideMask as one word: high half << 16 | low half.
  std::uint32_t (*key_guide_mask)();
  // Sets KeyGuideMask and clears its drawn copy, so that the guide strip is
  // drawn again at the next key read.
  void (*set_key_guide_mask)(std::uint16_t high, std::uint16_t low);
  // Waits for Enter through the key-guide filter.
  void (*wait_for_enter)();
  // Reads one key through the key-guide filter (a refused key beeps, hot
  // keys run) and answers its code; `window`, a screen-layer Window record,
  // is where the key is awaited.
  std::uint8_t (*read_guided_key)(void* window);

  // ---- for the calculator's command loop (filled by the driver) ----
  // Clears the key-guide strip and its drawn copy, so that every live
  // guide is drawn again.
  void (*clear_key_guides)();
  // Asks `question` in the Yes/No strip; true for Yes.
  bool (*ask_yes_no)(const char* question);
  // Whether a course menu waits for a choice (MenuActive): the calculator
  // then offers no MENU key.
  bool (*menu_active)();
  // Unwinds to the restart point of the current course menu level with
  // `value`, as the MENU key does outside the calculator.
  void (*menu_restart)(int value);
  // The line editor on the calculator's command line: edits `line` (a
  // NUL-terminated buffer of `size` bytes, raised characters with bit 7) in
  // `window`, a screen-layer Window record, in overwrite mode.
  void (*edit_line)(void* window, char* line, int size);
  // Shows a ready-made text in the message box (outside the calculator it
  // waits for Enter).
  void (*show_message_text)(const char* text);
  // The help page last shown with PgUp or PgDn, set by the general help.
  void (*set_help_page)(int page);
  // Loads help member `name` of the lesson data file and decodes it into
  // the lesson segment, keeping the lesson's bytes and the interpreter's
  // positions aside; false when it cannot be opened, found or read, and
  // nothing is changed then.
  bool (*load_help_member)(const char* name);
  // Runs the loaded help member's code and puts the lesson's bytes and the
  // interpreter's positions back.
  void (*run_help_member)();

  // ---- for the defers' files (filled by the driver) ----
  // DeferPath: what is put in front of a defer file name without a
  // directory (empty, or ending in ':' or '\').
  const char* (*defer_path)();
  // file_open outside the disk watch, for the student's own files.
  int (*file_open_unwatched)(const char* name, int mode);
  // The crash-safe replace of a whole file with `count` bytes; answers
  // `count` or -1.
  int (*file_replace)(const char* name, const void* bytes, int count);
  // DOS find-first and find-next of normal files in the caller's private
  // transfer area; 0 with a name found, -1 when none (more).
  int (*find_first)(const char* pattern, DosFindArea* area);
  int (*find_next)(DosFindArea* area);
  // The please-wait strip with notice `number`, and its removal.
  void (*show_please_wait)(int number);
  void (*close_please_wait)();

  // ---- owned by the batch mode (driver) ----
  // One event of a headless batch run, written as a line on standard
  // output: '=' an expression made current (its ASCII one-line form), ':'
  // one that has no one-line form (its printed prefix form), '!' an error
  // or notice shown, '?' a yes/no question. Default: ignore_batch_event.
  void (*batch_event)(char kind, const char* text);
};

// The default batch_event: outside batch mode events go nowhere. Callers
// compare against it to skip preparing an event nobody reads.
void ignore_batch_event(char kind, const char* text);

extern Callouts callouts;

// Puts every entry back to its default.
void reset_callouts();
