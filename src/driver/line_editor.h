// The one-line editor in which every typed line is made: the name at
// sign-on and every calculator command line. It edits the caller's buffer
// inside an input window with insert and overwrite, an exponent mode that
// raises characters, a recall of the previous line and function keys that
// put whole calculator commands into the line. Before every key it sets
// KeyGuideMask so that exactly the editing keys that make sense at the
// cursor are live (and shown in the key-guide strip).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lessons/key_guide_mask.h"
#include "screen/windows.h"

// The character keys the calculator's command line accepts: the letters,
// the blank, the digits and the symbols.
inline constexpr KeyMask CalculatorTypingBits = {0x3000, 0x00E0};
// The character keys of the sign-on name box: the letters, the blank, the
// digits and Ctrl+T, the teacher key.
inline constexpr KeyMask SignOnTypingBits = {0x3000, 0x0070};

// The longest line any input window allows: a clip as wide as the screen
// gives 39 characters. Line buffers of this size (with the terminator)
// hold every line the editor can make.
inline constexpr int LongestEditedLine = 39;
inline constexpr int LineBufferSize = LongestEditedLine + 1;

// A character of the line with bit 7 set is raised (an exponent).
inline constexpr std::uint8_t RaisedBit = 0x80;

// The last line the editor returned, NUL-terminated: Ctrl+Left brings it
// back. It lives for the whole run.
extern std::array<char, LineBufferSize> RecallLine;
// Forgets the recalled line; every lesson member start does this.
void clear_recall_line();

// The help page last shown with PgUp or PgDn (0..7); -1 before any. The
// calculator's general help sets it to 0.
extern int HelpPageIndex;

// The help viewer's work that the editor calls: it lives with the help
// viewer, which fills these at start-up. Until then each reports "No help
// available." (message 166) through the calculator's error reporter, the
// viewer's own answer when the lesson data file holds no help.
struct HelpViewerHooks {
  // Shows help member `member` ("help0" .. "help7").
  void (*show_help)(const char* member);
  // The help for the command word at the start of `line` (F1 on a line
  // that is not empty).
  void (*command_help)(const char* line);
};
extern HelpViewerHooks help_viewer_hooks;
// Puts both hooks back to their defaults.
void reset_help_viewer_hooks();

// How many characters fit in the window's line:
// (clip right - clip left + 5) / 8 - 1, never below 0.
int edit_line_limit(const Window& window);

// Edits `line`, a NUL-terminated text that may hold an initial content,
// in `window` from its text cursor on, and returns when the line is
// finished; the result is in `line`. `typing_bits` are the guide bits of
// the character keys the caller allows; `insert` is the starting insert
// state. The line never grows past the window's limit nor past the buffer.
// A hot key that unwinds (MENU, EXIT, BACK, SKIP) leaves without the finish
// steps: the mask is then the callers' to restore.
void edit_line(Window& window, KeyMask typing_bits, bool insert, std::span<char> line);
