// What the calculator-screen files share among themselves: error exits,
// KeyGuideMask through the upward-call record, and the showing, clearing
// and repainting of the calculator's windows.
#pragma once

#include <array>
#include <cstdint>

#include "calc/calc_screen.h"
#include "lisp/value.h"
#include "screen/windows.h"

namespace calc_screen {

// Reports calculator error `number` (shown while ERROR is on).
void report(int number);
// Reports `number` and abandons the command (the throw to SMERROR).
[[noreturn]] void abort_command(int number);

// KeyGuideMask as one word, high half << 16 | low half.
std::uint32_t key_mask();
void set_key_mask(std::uint32_t mask);
// Switches bits of the high half on or off.
void enable_high_keys(std::uint16_t bits);
void disable_high_keys(std::uint16_t bits);

// The window a command's letter names (e, f, t in either case), or null.
Window* window_of_letter(unsigned char letter);

// Draws the contents of one of the calculator's windows (E from the
// history, F its graph, T its text); other windows are only cleared.
void draw_window_contents(Window& window);
// Brings the window to the front; a window that was not on the screen is
// opened and its contents drawn.
void show_window(Window& window);
// Repaints the open windows above `window` in the list that overlap it,
// bottom up: after `window` was cleared or closed, what it put back or
// wiped may have covered them.
void repaint_windows_above(Window& window);
// Closes the window and repaints the windows above it that it overlapped.
void close_calculator_window(Window& window);
// Closes the window, gives it the rectangle and opens it there with its
// contents, composed off-screen and shown at once.
void recreate_window(Window& window, int left, int top, int right, int bottom);

// The E and F preparations of MOVE and SIZE: E clears EClosed; F switches
// its axes and labels on after FClosed and enables the graph tool key.
void prepare_window_for_change(Window& window);

// ---- the E window's picture (what a repaint of E draws, kept) ----

// The bottom row of each history position as a redraw of E places it; -1
// for the positions it leaves out.
using EntryRows = std::array<int, HistoryPositions>;

// Clears E's inner area and draws the shown positions from the history, as
// redraw_expression_window does; answers where it placed them.
EntryRows redraw_expression_entries();

// Whether E's frame and inside in the drawing target are exactly what a
// repaint of E would draw now.
bool expression_picture_stands();
// Where the entries of the kept picture stand.
const EntryRows& expression_picture_rows();
// Puts the kept picture into the drawing target when it is what a repaint
// of E would draw now; false when E has to be drawn.
bool put_back_expression_picture();
// Keeps E's frame and inside as the drawing target holds them, with the
// entries at `rows`, for the history that confirm_expression_picture finds.
void capture_expression_picture(const EntryRows& rows);
// The history, E's window record and the display modes are now those that
// the captured picture shows.
void confirm_expression_picture();
// Nothing is known of E's picture.
void forget_expression_picture();
// Forgets a captured picture that was not confirmed.
void forget_unconfirmed_expression_picture();

// The value of a text in a slot as C characters, copied into `buffer`
// (cut to its size); empty for anything but a text.
void copy_text(LispValue text, char* buffer, int size);

}  // namespace calc_screen
