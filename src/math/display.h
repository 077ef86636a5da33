// The two-dimensional display of expressions: prefix forms drawn into a
// drawing context of the graphics screen with fractions stacked over a bar,
// raised exponents, radicals, scaled parentheses, matrices, integral, sum
// and limit notation and coloured parts; the three measures of the box an
// expression occupies; the one-line text form that the line editor puts
// into the command line; and the display format of floating numbers.
//
// Every routine here looks through lesson variables: such an identifier is
// replaced by its substituted form (GET_SUBST) wherever it stands, which may
// compute and store that form. The routines therefore allocate, and the
// expression handed to them needs no rooting by the caller: each entry keeps
// its argument on the ValueStack while it works.
//
// Drawing happens at the context's text cursor, the reference point of the
// expression's box: its left edge, and the top pixel row of the plain text
// row in which the atoms of the box stand. y grows upward.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lisp/value.h"
#include "screen/graphics_context.h"

// ---- measures ----------------------------------------------------------------------

// Each entry below (drawing, measuring, the parenthesis tests, the
// one-line text) opens a MeasureScope; while the outermost one lasts, the
// measures of every pair are computed once and then read back, so that
// measuring and drawing a form costs time in proportion to its size. A
// caller that measures and then draws the same forms opens one around all
// of it. A pair collection ends what was kept, since a freed pair may come
// back as part of another form; the forms must not be changed in place
// while a scope is open.
namespace display {
struct MeasureScope {
  MeasureScope();
  ~MeasureScope();
  MeasureScope(const MeasureScope&) = delete;
  MeasureScope& operator=(const MeasureScope&) = delete;
};
}  // namespace display

// How far the cursor advances when the expression is drawn, as callers lay
// it out (a few integral forms and character escapes are drawn wider).
int expr_width(LispValue expression);
// The total vertical extent of the expression's box.
int expr_height(LispValue expression);
// How far the box reaches above the reference row; expr_height minus this
// is how far it reaches below (the reference row included).
int expr_raise(LispValue expression);

// ---- parentheses ---------------------------------------------------------------------

// The binding strength of an expression's kind, 0 (relations, canonical
// forms) to 5 (atoms); higher binds tighter. Lesson variables and colour
// markers are looked through.
int binding_strength(LispValue expression);
// Whether the expression must be parenthesised where `strength` is
// required: it binds less tightly, or `minus` is set and it starts with a
// minus sign.
bool needs_parens(LispValue expression, int strength, bool minus);
// Whether the expression starts with a minus sign when written.
bool starts_with_minus(LispValue expression);
// Whether the expression starts with a digit when written, which puts a
// multiplication dot before it in a product.
bool starts_with_digit(LispValue expression);

// ---- drawing -------------------------------------------------------------------------

// Draws the expression with its reference point at the context's cursor and
// leaves the cursor on the reference row, right of what it drew.
void draw_expr(GraphicsContext& context, LispValue expression);
// draw_expr, inside parentheses scaled to the expression when needs_parens
// says so.
void draw_operand(GraphicsContext& context, LispValue expression, int strength, bool minus);

// Test-only observer. When set, draw_expr and draw_operand hand it each
// expression before they draw it (held on the ValueStack meanwhile), so
// that tests can check the forms a screen shows rather than its pixels.
extern void (*drawn_expression_observer)(LispValue expression);

// ---- what a drawing depends on ---------------------------------------------------------

// Counts the display's steps that read something besides the form itself
// (a lesson variable looked through) or may leave something besides
// pixels (a text, whose escapes set colours, positions and the input box):
// a picture drawn while the count stayed the same depends on nothing but
// its forms and the display modes.
std::uint32_t display_outside_steps();

// ---- colour escapes, answer positions and the input box --------------------------------

// The colours a text escape saved before changing them.
struct ColourPair {
  std::int16_t foreground, background;
};

// The colour pairs saved by the text escapes, popped by "\@". Every
// WRITE_FORM starts it empty. Saves beyond the capacity are counted but not
// kept, so that their pops leave the colours alone.
inline constexpr int ColourStackCapacity = 16;
struct ColourStackRecord {
  std::array<ColourPair, ColourStackCapacity> pairs;
  int depth;
};
extern ColourStackRecord ColourStack;

// Places recorded by the "\O" escape in lesson texts, where the lesson's
// answers are shown.
inline constexpr int AnswerPositionCapacity = 22;
struct AnswerPosition {
  int x, y;
};
struct AnswerPositionTable {
  std::array<AnswerPosition, AnswerPositionCapacity> positions;
  int count;
};
extern AnswerPositionTable AnswerPositions;
// Forgets every recorded answer position.
void clear_answer_positions();

// The drawing context in which the student types a lesson answer; the "\["
// and "\]" escapes of lesson texts place its pen, cursor and clip.
extern GraphicsContext StudentInputBox;

// The reference y of the WRITE_FORM drawn last: the row "\O" records.
extern int WriteFormLineY;

// ---- one-line text form --------------------------------------------------------------

// The work text holds up to 639 characters; the destination gets the first
// LineTextLimit of them.
inline constexpr int LineTextWorkSize = 640;
inline constexpr int LineTextLimit = 42;

// Writes the one-line text form of the expression: exponents as raised
// characters (bit 7 set), a square root as the radical sign, FIXED_POINT
// decimals in the calculator's number format. The whole text stays in the
// work text (expr_line_work_text) until the next call; its first
// LineTextLimit characters go to `destination`, NUL-terminated. A form that
// cannot be written on one line makes the text empty. Answers the length of
// the whole work text.
int expr_line_text(LispValue expression, char (&destination)[LineTextLimit + 1]);
// The whole text the last expr_line_text wrote, NUL-terminated.
const char* expr_line_work_text();
// The same one-line text form written whole into `text`, however long it is
// (the batch mode's answer lines); the work text is left alone. False, with
// `text` empty, for a form that cannot be written on one line.
bool expr_line_whole_text(LispValue expression, std::string& text);

// ---- floating numbers --------------------------------------------------------------

// Room for the longest text either format makes ("%#8.3f" of the largest
// double has 314 characters).
inline constexpr int FloatTextSize = 320;

enum class FloatFormat {
  Lesson,      // "%#8.3f"
  Calculator,  // integral values plain, else four decimals without trailing
               // zeros, else "%.3E"
};

// Writes the display text of `value` in the format of the running program
// (the calculator's while the calculator runs) and answers its length.
int format_float(double value, char (&buffer)[FloatTextSize]);
// The same in a chosen format.
int format_float_as(double value, FloatFormat format, char (&buffer)[FloatTextSize]);
