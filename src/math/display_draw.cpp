// Drawing expressions at the cursor: atoms, the arithmetic forms with their
// parentheses, fractions, powers in their three shapes, functions, relations
// and the marker forms. Texts, matrices and the calculus forms are drawn by
// their own files through the same dispatch.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/display_layout.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "screen/characters.h"
#include "screen/font.h"
#include "screen/lines.h"

namespace {

using namespace display;

// An atom: an identifier's print name, an integer's decimal digits. A
// floating value draws nothing.
void draw_atom(GraphicsContext& context, LispValue x) {
  if (is_identifier(x)) {
    put_chars(context, identifier_name(x));
  } else if (is_small_int(x)) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", small_int_value(x));
    put_chars(context, digits);
  } else if (is_big_int(x)) {
    // The decimal text lives in the scratch area, which drawing never uses.
    put_chars(context, big_to_decimal(x));
  } else if (is_text(x)) {
    draw_text(context, x);
  }
}

// A function's name with A-Z lowered: SIN is written sin.
void put_lowered_name(GraphicsContext& context, LispValue name) {
  for (const char* c = identifier_name(name); *c != 0; ++c) {
    char ch = *c;
    put_char(context, static_cast<unsigned char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch));
  }
}

// A numerator centred over a bar, the denominator centred under it.
void draw_quotient(GraphicsContext& context, LispValue quot) {
  int x0 = context.cursor_x, y0 = context.cursor_y;
  int numerator_width = width_of(element_at(quot, 1));
  int denominator_width = width_of(element_at(quot, 2));
  int bar = std::max(numerator_width, denominator_width);

  Box numerator = box_of(element_at(quot, 1));
  move_cursor(context, x0 + 1 + (bar - numerator_width) / 2, y0 + numerator.height - numerator.raise - 5);
  draw_form(context, element_at(quot, 1));

  set_pen(context, x0, y0 - 5);
  line_by(context, bar, 0);

  Box denominator = box_of(element_at(quot, 2));
  move_cursor(context, x0 + 1 + (bar - denominator_width) / 2, y0 - denominator.raise - 6);
  draw_form(context, element_at(quot, 2));

  move_cursor(context, x0 + bar + 2, y0);
}

// sin²(x): the lower-case name, the exponent raised, the argument list.
void draw_trigonometric_power(GraphicsContext& context, LispValue power) {
  int y0 = context.cursor_y;
  LispValue base = looked_through(element_at(power, 1));
  put_lowered_name(context, function_name(base));
  cursor_to_row(context, y0 + 5);
  draw_form(context, element_at(power, 2));
  cursor_to_row(context, y0);
  base = looked_through(element_at(power, 1));
  draw_argument_list(context, cdr_or_nil(quoted_payload(base)));
}

// The radical sign: a short rising stroke, a long one to one pixel above
// the base's box, and a bar over the whole base.
void draw_radical(GraphicsContext& context, LispValue power) {
  int x0 = context.cursor_x, y0 = context.cursor_y;
  Box base = box_of(element_at(power, 1));
  int base_width = width_of(element_at(power, 1));
  set_pen(context, x0, y0);
  move_pen_by(context, 0, 5 - (base.height - base.raise));
  line_by(context, 3, -4);
  line_by(context, 5, base.height);
  line_by(context, base_width, 0);
  move_cursor(context, x0 + 9, y0);
  draw_form(context, element_at(power, 1));
}

// A base with its exponent raised so that the exponent's box ends 5 pixels
// above the base's reference row.
void draw_power(GraphicsContext& context, LispValue power) {
  if (is_trigonometric_power(power)) return draw_trigonometric_power(context, power);
  if (is_radical_power(power)) return draw_radical(context, power);
  int y0 = context.cursor_y;
  draw_part(context, element_at(power, 1), 5, true);
  Box base = box_of(element_at(power, 1));
  Box exponent = box_of(element_at(power, 2));
  cursor_to_row(context, y0 + base.raise + exponent.height - exponent.raise - 5);
  draw_part(context, element_at(power, 2), 4, false);
  cursor_to_row(context, y0);
}

// |x|: bars as high as the box of x.
void draw_absolute_value(GraphicsContext& context, LispValue argument_holder) {
  int x0 = context.cursor_x;
  Box inner = box_of(element_at(argument_holder, 1));
  int top = context.cursor_y + inner.raise;
  set_pen(context, x0, top);
  line_by(context, 0, -inner.height);
  move_cursor(context, x0 + 3, context.cursor_y);
  draw_form(context, element_at(argument_holder, 1));
  move_cursor_by(context, 1, 0);
  set_pen(context, context.cursor_x, top);
  line_by(context, 0, -inner.height);
  move_cursor_by(context, 2, 0);
}

// A FUNC form: log with its base lowered, |x|, a user function as named,
// a built-in function in lower case; then the argument list.
void draw_function(GraphicsContext& context, LispValue func) {
  LispValue name = function_name(func);
  if (name == NIL) return;
  LispValue payload = quoted_payload(func);
  if (name == id::LOGA) {
    int y0 = context.cursor_y;
    put_chars(context, "log");
    cursor_to_row(context, y0 - 5);
    draw_form(context, element_at(payload, 1));
    cursor_to_row(context, y0);
    draw_argument_list(context, cdr_or_nil(cdr_of(payload)));
    return;
  }
  if (name == id::ABS) return draw_absolute_value(context, payload);
  if (std::strlen(identifier_name(name)) == 1) {
    put_chars(context, identifier_name(name));
  } else {
    put_lowered_name(context, name);
  }
  draw_argument_list(context, cdr_of(payload));
}

// A relation: the sides with the relation's character between them, 4
// pixels apart.
void draw_sentence(GraphicsContext& context, LispValue sentence) {
  draw_form(context, element_at(sentence, 2));
  move_cursor_by(context, 4, 0);
  unsigned char relation = relation_character(element_at(sentence, 1));
  if (relation != 0) {
    put_char(context, relation);
  } else {
    move_cursor_by(context, 8, 0);
  }
  move_cursor_by(context, 4, 0);
  draw_form(context, element_at(sentence, 3));
}

// A row of texts and expressions, each item starting with the colours in
// force at the start; the colour escapes of one WRITE_FORM do not leak into
// the next.
void draw_write_form(GraphicsContext& context, LispValue write_form) {
  ColourStack.depth = 0;
  WriteFormLineY = context.cursor_y;
  int foreground = context.foreground, background = context.background;
  LispValue items = quoted_payload(write_form);
  for (int i = 0; i < ListWalkLimit && is_pair(items); ++i, items = cdr_of(items)) draw_form(context, car_of(items));
  set_foreground(context, foreground);
  set_background(context, background);
}

// The form drawn in the colour its marker names.
void draw_coloured(GraphicsContext& context, LispValue marked, int colour) {
  int foreground = set_foreground(context, colour);
  draw_form(context, element_at(marked, 1));
  set_foreground(context, foreground);
}

// A decimal typed by the user, shown through the number format.
void draw_fixed_point(GraphicsContext& context, LispValue fixed_point) {
  double value = numeric_value(element_at(fixed_point, 1));
  char text[FloatTextSize];
  format_float(value, text);
  put_chars(context, text);
}

// Any form that is not an atom.
void draw_compound(GraphicsContext& context, LispValue form) {
  switch (car_of(form)) {
    case id::NEG:
      put_char(context, '-');
      draw_part(context, element_at(form, 1), 2, true);
      return;
    case id::SUM:
    case id::DIF:
    case id::SUMDIF: {
      LispValue head = car_of(form);
      draw_part(context, element_at(form, 1), 1, false);
      put_char(context, head == id::SUM ? '+' : head == id::DIF ? '-' : glyph::PlusOrMinus);
      draw_part(context, element_at(form, 2), 2, true);
      return;
    }
    case id::PROD:
      draw_part(context, element_at(form, 1), 2, false);
      if (starts_with_digit(element_at(form, 2))) put_char(context, glyph::Dot);
      draw_part(context, element_at(form, 2), 3, true);
      return;
    case id::QUOT:
      return draw_quotient(context, form);
    case id::PWR:
      return draw_power(context, form);
    case id::FTORIAL:
      draw_part(context, element_at(form, 1), 2, true);
      put_char(context, '!');
      return;
    case id::PAREN:
      return draw_parenthesised(context, element_at(form, 1));
    case id::SENTENCE:
      return draw_sentence(context, form);
    case id::FIXED_POINT:
      return draw_fixed_point(context, form);
    case id::FUNC:
      return draw_function(context, form);
    case id::BACK:
      return draw_coloured(context, form, 0);
    case id::CYAN:
      return draw_coloured(context, form, 1);
    case id::MAGENTA:
      return draw_coloured(context, form, 2);
    case id::WHITE:
      return draw_coloured(context, form, 3);
    case id::MAT:
      return draw_matrix(context, form);
    case id::SUBSCRIPT: {
      int y0 = context.cursor_y;
      draw_form(context, element_at(form, 1));
      cursor_to_row(context, y0 - 5);
      draw_form(context, element_at(form, 2));
      cursor_to_row(context, y0);
      return;
    }
    case id::DOT:
      draw_form(context, element_at(form, 1));
      put_char(context, glyph::Dot);
      return;
    case id::DEGREE:
      draw_form(context, element_at(form, 1));
      put_char(context, glyph::Degree);
      return;
    case id::HSPACE:
      return;
    case id::IPOINT:
      return draw_argument_list(context, cdr_of(form));
    case id::UNDEFINED:
      return draw_form(context, quoted_payload(form));
    case id::WRITE_FORM:
      return draw_write_form(context, form);
    default:
      draw_calculus_form(context, form);
      return;
  }
}

}  // namespace

namespace display {

// The relation characters, shared by the drawn and the one-line text forms.
unsigned char relation_character(LispValue relation) {
  switch (relation) {
    case id::EQC:
      return '=';
    case id::LTC:
      return '<';
    case id::GTC:
      return '>';
    case id::NEC:
      return glyph::NotEqual;
    case id::LEC:
      return glyph::LessOrEqual;
    case id::GEC:
      return glyph::GreaterOrEqual;
    default:
      return 0;
  }
}


void draw_form(GraphicsContext& context, LispValue x) {
  check_machine_stack();
  LispValue resolved = looked_through(x);
  if (is_pair(resolved)) {
    draw_compound(context, resolved);
  } else {
    draw_atom(context, resolved);
  }
}

void draw_part(GraphicsContext& context, LispValue x, int strength, bool minus) {
  if (needs_parens(x, strength, minus)) {
    draw_parenthesised(context, x);
  } else {
    draw_form(context, x);
  }
}

void put_char(GraphicsContext& context, unsigned char code) { put_character(context, code); }

void put_chars(GraphicsContext& context, const char* chars) {
  for (; *chars != 0; ++chars) put_character(context, static_cast<std::uint8_t>(*chars));
}

void cursor_to_row(GraphicsContext& context, int y) { move_cursor(context, context.cursor_x, y); }

void draw_left_paren(GraphicsContext& context, Box inner) {
  int third = inner.height / 3;
  set_pen(context, context.cursor_x + 3, context.cursor_y + inner.raise);
  line_by(context, -2, -third);
  line_by(context, 0, -third);
  line_by(context, 2, -third);
  move_cursor_by(context, 8, 0);
}

void draw_right_paren(GraphicsContext& context, Box inner) {
  int third = inner.height / 3;
  set_pen(context, context.cursor_x + 3, context.cursor_y + inner.raise);
  line_by(context, 2, -third);
  line_by(context, 0, -third);
  line_by(context, -2, -third);
  move_cursor_by(context, 8, 0);
}

void draw_parenthesised(GraphicsContext& context, LispValue x) {
  int y0 = context.cursor_y;
  Box inner = box_of(x);
  draw_left_paren(context, inner);
  draw_form(context, x);
  cursor_to_row(context, y0);
  draw_right_paren(context, inner);
}

void draw_argument_list(GraphicsContext& context, LispValue list) {
  int y0 = context.cursor_y;
  Box row = row_box(list);
  draw_left_paren(context, row);
  for (int i = 0; i < ListWalkLimit && is_pair(list); ++i, list = cdr_of(list)) {
    if (i > 0) put_char(context, ',');
    draw_form(context, car_of(list));
  }
  cursor_to_row(context, y0);
  draw_right_paren(context, row);
}

}  // namespace display

void (*drawn_expression_observer)(LispValue expression) = nullptr;

void draw_expr(GraphicsContext& context, LispValue expression) {
  display::MeasureScope scope;
  LPUSH(expression);
  if (drawn_expression_observer) drawn_expression_observer(slot_value(StackTop));
  display::draw_form(context, slot_value(StackTop));
  LPOP();
}

void draw_operand(GraphicsContext& context, LispValue expression, int strength, bool minus) {
  display::MeasureScope scope;
  LPUSH(expression);
  if (drawn_expression_observer) drawn_expression_observer(slot_value(StackTop));
  display::draw_part(context, slot_value(StackTop), strength, minus);
  LPOP();
}
