// What the files of the expression display share: reading a form's parts
// with lesson variables looked through, the shape tests that choose how a
// power is shown, the box measures as one record, and the small drawing
// steps (characters, parentheses, argument lists) that several forms use.
//
// Values passed between these routines are reachable from a root (the
// expression an entry pushed, a stored substituted form, or a rewritten form
// kept on the ValueStack). Pairs never move, so a pair held in a local stays
// valid; a text can move when anything allocates, so a text is used only
// until the next call that may allocate and then read again from its pair.
#pragma once

#include <cstdint>

#include "lisp/value.h"
#include "screen/graphics_context.h"

namespace display {

// The box of an expression: total height and how far it reaches above the
// reference row.
struct Box {
  int height, raise;
};
inline constexpr Box AtomBox = {10, 0};

// ---- reading forms ---------------------------------------------------------------

// The expression a lesson variable stands for (its substituted form, which
// GET_SUBST computes and stores when missing); any other value itself.
LispValue looked_through(LispValue x);
// looked_through, and then colour markers (BACK, CYAN, MAGENTA, WHITE)
// replaced by what they colour, repeatedly.
LispValue without_colour(LispValue x);
// Element `index` of a list counted from 0, the head of a form (NIL where
// the list is shorter).
LispValue element_at(LispValue list, int index);
// The datum of (head (QUOTE datum)).
LispValue quoted_payload(LispValue form);
// Whether x, looked through, is the small integer n.
bool is_small_integer(LispValue x, int n);
// Whether the value of RADOUT asks for radical signs.
bool radicals_shown();
// The character of a relation identifier (=, <, >, and the not-equal,
// less-or-equal and greater-or-equal glyphs); 0 for anything else.
unsigned char relation_character(LispValue relation);

// Walks at most this many pairs of a list, so that a circular list made by
// LISP code cannot hang the display.
inline constexpr int ListWalkLimit = 5120;

// ---- shapes of powers ---------------------------------------------------------------

// A PWR form (already looked through) whose exponent is a number and whose
// base is a FUNC of one of the twelve trigonometric names: sin²(x).
bool is_trigonometric_power(LispValue power);
// A PWR form (already looked through) with exponent exactly (QUOT 1 2)
// while RADOUT is on: drawn under a radical sign.
bool is_radical_power(LispValue power);
// The function-name identifier of a FUNC form, or NIL when its payload is
// not a list headed by an identifier.
LispValue function_name(LispValue func_form);

// ---- measures ----------------------------------------------------------------------

int width_of(LispValue x);
Box box_of(LispValue x);
// The width of x, plus 16 when it needs parentheses at (strength, minus).
int operand_width(LispValue x, int strength, bool minus);
// The box of a row of the list's elements side by side; an empty row is one
// plain text row.
Box row_box(LispValue list);
// 16, the widths of the list's elements, and 8 for each comma between them.
int argument_list_width(LispValue list);
// The measures of the parts of drawing forms that need their own rules.
int text_width(LispValue text);
Box text_box(LispValue text);
int matrix_width(LispValue mat);
Box matrix_box(LispValue mat);

// Pushes the quotient or product that MDERIV2 / MDERIV3 forms are shown
// as, built with the prefix builders (it is measured and drawn instead).
void push_leibniz_form(LispValue mderiv);

// The count display_outside_steps answers.
extern std::uint32_t OutsideSteps;

// ---- measures kept for one display call ---------------------------------------------

// What is kept of one pair, a form looked through already.
struct KeptMeasures {
  std::uint32_t scope;  // the scope the fields belong to
  std::uint8_t known;   // which of them are filled: the Kept... bits
  bool minus, digit;    // starts_with_minus, starts_with_digit
  int width;
  Box box;
};
inline constexpr std::uint8_t KeptWidth = 1, KeptBox = 2, KeptMinus = 4, KeptDigit = 8;

// The kept measures of the pair `form`, emptied when they belong to an
// earlier scope; nullptr outside every scope.
KeptMeasures* kept_measures(LispValue form);

// The measure `field` (known by `bit`) of the pair `form`: the kept one,
// or measure() kept for the rest of the scope.
template <typename Value, typename Measure>
Value kept_or_measured(LispValue form, std::uint8_t bit, Value KeptMeasures::*field, Measure measure) {
  if (const KeptMeasures* kept = kept_measures(form); kept && (kept->known & bit)) return kept->*field;
  const Value value = measure();
  // Measuring may have begun a fresh scope (a collection): look again.
  if (KeptMeasures* kept = kept_measures(form)) {
    kept->*field = value;
    kept->known |= bit;
  }
  return value;
}

// ---- drawing steps ----------------------------------------------------------------

void draw_form(GraphicsContext& context, LispValue x);
void draw_part(GraphicsContext& context, LispValue x, int strength, bool minus);
// One character at the cursor.
void put_char(GraphicsContext& context, unsigned char code);
// The characters of a NUL-terminated string at the cursor.
void put_chars(GraphicsContext& context, const char* chars);
// Sets the cursor's y, keeping its x.
void cursor_to_row(GraphicsContext& context, int y);
// Parentheses drawn as three strokes spanning a box, each 8 pixels wide.
void draw_left_paren(GraphicsContext& context, Box inner);
void draw_right_paren(GraphicsContext& context, Box inner);
// x inside parentheses scaled to its box.
void draw_parenthesised(GraphicsContext& context, LispValue x);
// "(" a "," b … ")" with parentheses scaled to the row of the elements.
void draw_argument_list(GraphicsContext& context, LispValue list);
// The drawing of a text with its escapes, and of a matrix in brackets.
void draw_text(GraphicsContext& context, LispValue text);
void draw_matrix(GraphicsContext& context, LispValue mat);
// The calculus forms: integrals, the evaluation bar, sums, limits and
// derivatives; false when `form`'s head is none of theirs.
bool draw_calculus_form(GraphicsContext& context, LispValue form);
int calculus_form_width(LispValue form, bool& known);
Box calculus_form_box(LispValue form, bool& known);

}  // namespace display
