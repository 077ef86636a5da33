// The calculator's screen and what it keeps between commands: the windows
// E (expressions), F (graphs) and T (text) and the commands that clear,
// remove, raise, move, size, save and restore them; the current expression
// with its ten-step history and UNDO; the modes and the STATUS display; the
// student's stored variables and one-letter functions; and the answer
// input of lesson exercises.
//
// The current expression is the value of DISPLAY; HISTORY, HISTORY1 ...
// HISTORY9 hold the ten before it, newest first (positions 0 to 10).
//
// Natives follow the stack convention; comments give (arguments) -> result.
// A command that cannot go on reports its error through the calculator's
// error reporter and throws to SMERROR with NIL.
#pragma once

#include <array>
#include <cstdint>

#include "lisp/value.h"
#include "screen/windows.h"

// ---- windows -----------------------------------------------------------------------

// The calculator's windows are fixed windows of the screen layer.
inline Window& ExpressionWindow = FullWindow;  // E
inline Window& GraphingWindow = GraphWindow;   // F
inline Window& TextWindow = MiddleWindow;      // T

// Set when E was removed (ZAP E): the calculator's entry does not show it.
extern bool EClosed;

// ---- current expression and history ------------------------------------------------

inline constexpr int HistoryPositions = 11;  // DISPLAY and the ten before it

// 1 where the expression at that position is drawn in the E window.
extern std::array<std::uint8_t, HistoryPositions> ShownFlags;
// How many of positions 1 to 10 hold an earlier expression (0 to 10).
extern int HistoryCount;

// The identifier holding position k (0 DISPLAY, 1 HISTORY, ... 10 HISTORY9).
LispValue history_identifier(int k);

// (x) -> x, or NIL when x was refused: makes x the current expression. An
// expression holding an UNDEFINED form is shown alone in the pop-up window
// (while ERROR is on) and refused with error 157; otherwise x is drawn in
// the E window (while SHOW is on) and the history moves up one place when
// the current expression was not NIL. DISPLAY's work.
void make_current_expression();
// Draws the expression on top of the ValueStack as the newest entry at the
// bottom of the E window, scrolling older ones up, with the notice of how
// much lies beyond the window's right edge. Nothing while SHOW is off.
void draw_new_expression();
// Reports message `number` (shown while ERROR is on) as a notice of the
// running command: unlike an error, it does not make the drawing of the
// command's result wait for Enter, and it stays on top of that drawing
// until the next line is read.
void report_notice(int number);
// Forgets the held notice: a new line starts, or another message took the
// error box.
void forget_held_notice();
// Clears E's inner area and draws the positions whose ShownFlags are set,
// the current expression at the bottom and older ones above it.
void redraw_expression_window();
// () -> the previous expression, which the dispatcher then displays; NIL
// with error 165 when there is no history.
void UNDO();
// Forgets the history count and the shown flags of positions 1 to 10 (the
// pair-space exhaustion empties those positions).
void clear_history_count();

// ---- window commands (the rest of the line, from the window letter) --------------------

// (text) -> NIL: clears the window's contents; the window stays.
void CLR();
// (text) -> NIL: removes the window and forgets what it held.
void ZAP();
// (text) -> NIL: brings the window to the front. SWAP is taken by the
// value-stack routine, so the command's native has this name.
void SWAP_WINDOW();
// (text) -> NIL: moves the window to the coordinates that follow the
// letter, or with the arrow keys when none do.
void MOVE();
// (text) -> NIL: sizes the window to the width and height that follow the
// letter, or with the arrow keys when none do.
void SIZE();
// (current) -> NIL: keeps the layout of E, F and T, the graph state, the
// axis variables and labels and the list of shown windows.
void WSAVE();
// (current) -> NIL: brings back the layout WSAVE kept.
void WRESTORE();
// WRESTORE for native callers (the machine-stack restart).
void restore_calculator_windows();
// Puts the default layout back into the save area, as at program start.
void reset_saved_layout();
// Gives E, T or F the frame with corners (x1, y1) and (x2, y2), re-created
// there when it is on the screen: lesson code's placing of the calculator's
// windows. A frame outside x 0..319, y 24..199 or below the window's
// minimum is refused (false) and nothing changes.
bool place_calculator_window(Window& window, int x1, int y1, int x2, int y2);
// (text) -> NIL: shows the text in the T window.
void TEXT();
// (text) -> NIL: sets the label of the axis whose variable starts the text.
void LABEL();
// Redraws the T window's contents: LAST_TEXT from its top-left corner.
void redraw_text_window();
// Redraws the F window's contents: axes, labels and graphed items.
void redraw_graphing_window();

// The graph keys of the high half of KeyGuideMask: Alt+F3 and Alt+G.
inline constexpr std::uint16_t GraphToolKeyBit = 0x4000;
inline constexpr std::uint16_t GraphGridKeyBit = 0x0200;

// ---- modes ------------------------------------------------------------------------

// (text) -> the new value: ON gives YES, OFF gives NIL.
void COMPLEX();
void ERROR();
void EXPAND();
void NEGEXP();
void REDUCE();
void SHOW();
// () -> YES / NIL, the new value of DEGREES.
void DEGREES();
void RADIANS();
// (current c) -> the constant of integration, c simplified.
void ICONSTANT();
// (current) -> NIL: shows the modes in the pop-up window.
void STATUS();

// ---- variables and one-letter functions ---------------------------------------------

// The variable letter at `position` of `text` (blanks and commas skipped
// first), with `position` moved past it. Reports 158, 191, 200 or 201 and
// throws to SMERROR when there is no usable letter.
LispValue read_variable_letter(LispValue text, int& position);
// (text) -> NIL: stores the current expression in the variable.
void STO();
// (text) -> NIL: forgets the variable, or every variable for ALL.
void CLRVAR();
// () -> NIL: lists the stored variables, oldest first.
void VDIR();
// (text) -> the relation f(v) = expression: defines the one-letter
// function f by the current expression.
void DEF();
// (text) -> NIL: forgets the definition of the one-letter function.
void UNDEF();
// (x) -> x with the stored variables' values put in, and applications of
// undefined one-letter functions made UNDEFINED forms.
void REPLACE();
// (v x) -> x, stored as v's value; DIRECTORY is left alone.
void set_stored_value();
// (x) -> the stored value of x when x is a variable that has one (and not a
// one-letter function), else x.
void stored_value_of();

// The list layout of stored names in the pop-up window (shared with the
// defers' directory): the list in ValueStack slot `list_slot`, identifiers
// or texts, four names to a line, with a pause after every 60 names.
void show_name_list(int list_slot);

// ---- answers of lesson exercises ----------------------------------------------------

// () -> NIL: reads one answer in the student's input box (through the
// calculator's line editor, callouts.edit_line) and leaves its first and
// second expression in STUDENT_INPUT and STUDENT_INPUT2.
void read_student_answer();

// ---- set-up ----------------------------------------------------------------------

// The state each lesson member start gives back: EClosed, FClosed and all
// ShownFlags cleared (the history itself stays).
void reset_calc_screen_state();
// Points callouts.repaint_window and callouts.clear_history_count at the
// calculator's routines.
void install_calc_screen_callouts();
