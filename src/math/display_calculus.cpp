// The calculus forms: definite and indefinite integrals with their integral
// sign, the evaluation bar of an antiderivative, sums with the sigma sign,
// limits, and derivatives written with primes or in Leibniz notation.
//
// The measured widths of DEFINT and DEFINT2 are those callers lay out with;
// the drawings advance a little further (the "d" and variable of DEFINT, the
// parentheses and lower limit of DEFINT2).
#include <algorithm>

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/display_layout.h"
#include "math/forms.h"
#include "screen/font.h"
#include "screen/lines.h"

namespace {

using namespace display;

// The parts of (DEFINT f u l v) and (DEFINT2 F u l v).
constexpr int Integrand = 1, Upper = 2, Lower = 3, DefiniteVariable = 4;
// The variable of (INT_FRM f v) and (INDEFINT f v).
constexpr int IndefiniteVariable = 2;

// The box of an integral: U above the reference row (the upper limit, or
// the integrand or variable reaching higher), D below it.
Box integral_box(LispValue form, int upper_height, int lower_height, int variable_index) {
  Box integrand = box_of(element_at(form, Integrand));
  Box variable = box_of(element_at(form, variable_index));
  int above = std::max({upper_height, integrand.raise, variable.raise});
  int below = std::max({lower_height + 10, integrand.height - integrand.raise, variable.height - variable.raise});
  return {above + below, above};
}

// The wider of the two limits of a definite integral.
int widest_limit(LispValue form) {
  int upper = width_of(element_at(form, Upper));
  return std::max(upper, width_of(element_at(form, Lower)));
}

// The limits of an integral or evaluation bar at x: the upper one above the
// reference row, the lower one below it.
void draw_limits(GraphicsContext& context, LispValue form, int x, int y0) {
  Box upper = box_of(element_at(form, Upper));
  move_cursor(context, x, y0 + upper.height - upper.raise);
  draw_form(context, element_at(form, Upper));
  Box lower = box_of(element_at(form, Lower));
  move_cursor(context, x, y0 - lower.raise - 10);
  draw_form(context, element_at(form, Lower));
}

// " d" and the variable of integration, unless the variable is the
// integer 0 (an integral shown without it).
void draw_differential(GraphicsContext& context, LispValue form, int variable_index) {
  if (is_small_integer(element_at(form, variable_index), 0)) return;
  put_char(context, ' ');
  put_char(context, 'd');
  draw_form(context, element_at(form, variable_index));
}

// (DEFINT f u l v): the integral sign, the limits beside it, the integrand.
void draw_definite_integral(GraphicsContext& context, LispValue form) {
  int x0 = context.cursor_x, y0 = context.cursor_y;
  int xi = x0 + 10;
  set_pen(context, xi - 3, y0 + 9);
  line_by(context, -3, -3);
  line_by(context, 0, -22);
  line_by(context, -3, -3);
  draw_limits(context, form, xi, y0);
  move_cursor(context, xi + widest_limit(form) + 4, y0);
  draw_form(context, element_at(form, Integrand));
  draw_differential(context, form, DefiniteVariable);
}

// (DEFINT2 F u l v): F in parentheses, a bar, the limits at the bar.
void draw_evaluation_bar(GraphicsContext& context, LispValue form) {
  int y0 = context.cursor_y;
  draw_parenthesised(context, element_at(form, Integrand));
  int x = context.cursor_x;
  set_pen(context, x, y0 + 10);
  line_by(context, 0, -30);
  draw_limits(context, form, x + 3, y0);
  cursor_to_row(context, y0);
}

// (INT_FRM f v), (INDEFINT f v): the integral sign without limits.
void draw_indefinite_integral(GraphicsContext& context, LispValue form) {
  int y0 = context.cursor_y;
  move_cursor_by(context, 8, 0);
  set_pen(context, context.cursor_x, y0 + 10);
  line_by(context, -4, -4);
  line_by(context, 0, -22);
  line_by(context, -4, -4);
  draw_form(context, element_at(form, 1));
  draw_differential(context, form, IndefiniteVariable);
}

// (LIMIT f v a s): "lim" and f on the row, v → a under "lim", with the side
// of approach: "-" from below (s negative), "+" from above (s positive).
void draw_limit(GraphicsContext& context, LispValue form) {
  int x0 = context.cursor_x, y0 = context.cursor_y;
  put_chars(context, "lim ");
  draw_form(context, element_at(form, 1));
  int end_x = context.cursor_x;
  move_cursor(context, x0, y0 - 10);
  draw_form(context, element_at(form, 2));
  put_char(context, glyph::LimitArrow);
  draw_form(context, element_at(form, 3));
  LispValue side = looked_through(element_at(form, 4));
  if (is_small_int(side) && small_int_value(side) != 0) {
    put_char(context, small_int_value(side) < 0 ? '-' : '+');
  } else if (is_big_int(side)) {
    put_char(context, big_descriptor(side).sign != 0 ? '-' : '+');
  }
  move_cursor(context, end_x, y0);
}

// The width of the line under the sigma sign: "b=c", or c alone when the
// index is not an identifier.
int sigma_lower_width(LispValue form) {
  int width = width_of(element_at(form, 3));
  if (is_identifier(looked_through(element_at(form, 2)))) width += width_of(element_at(form, 2)) + 8;
  return width;
}

// (SIGMA a b c d): the upper bound over the sign, "b=c" under it, the
// summand after it.
void draw_sigma(GraphicsContext& context, LispValue form) {
  int x0 = context.cursor_x, y0 = context.cursor_y;
  int upper_width = width_of(element_at(form, 1));
  move_cursor(context, x0 + std::max(0, (24 - upper_width) / 2), y0 + 16);
  draw_form(context, element_at(form, 1));

  set_pen(context, x0 + 22, y0 + 5);
  line_by(context, 0, 2);
  line_by(context, -22, 0);
  line_by(context, 10, -10);
  line_by(context, -10, -10);
  line_by(context, 22, 0);
  line_by(context, 0, 2);

  int lower_width = sigma_lower_width(form);
  move_cursor(context, x0 + std::max(0, (24 - lower_width) / 2), y0 - 15);
  if (is_identifier(looked_through(element_at(form, 2)))) {
    draw_form(context, element_at(form, 2));
    put_char(context, '=');
  }
  draw_form(context, element_at(form, 3));

  move_cursor(context, x0 + 24, y0);
  draw_form(context, element_at(form, 4));
}

// (DERIV1 f n): f with one prime (n is 1) or two; a function's name keeps
// its case and its argument list follows the primes: f'(x).
void draw_prime_derivative(GraphicsContext& context, LispValue form) {
  unsigned char prime = is_small_integer(element_at(form, 2), 1) ? '\'' : glyph::DoublePrime;
  LispValue function = looked_through(element_at(form, 1));
  if (is_identifier(function)) {
    put_chars(context, identifier_name(function));
    put_char(context, prime);
    return;
  }
  LispValue name = is_func_form(function) ? function_name(function) : NIL;
  if (name != NIL) {
    put_chars(context, identifier_name(name));
    put_char(context, prime);
    draw_argument_list(context, cdr_of(quoted_payload(function)));
    return;
  }
  // Any other operand: drawn as it is, then the prime.
  draw_form(context, element_at(form, 1));
  put_char(context, prime);
}

}  // namespace

namespace display {

void push_leibniz_form(LispValue mderiv) {
  // (MDERIVk f n x): d^n f / d x^n as a quotient (k = 2) or the operator
  // d^n / d x^n applied to f (k = 3); n = 1 writes d without a power.
  constexpr LispValue d = id::ch('d');
  bool first_order = is_small_integer(element_at(mderiv, 2), 1);
  bool quotient = car_of(mderiv) == id::MDERIV2;
  LPUSH(d);
  if (!first_order) {
    LPUSH(element_at(mderiv, 2));
    EXPT();
  }
  if (quotient) {
    LPUSH(element_at(mderiv, 1));
    MUL();
  }
  LPUSH(d);
  LPUSH(element_at(mderiv, 3));
  if (!first_order) {
    LPUSH(element_at(mderiv, 2));
    EXPT();
  }
  MUL();
  DIV();
  if (!quotient) {
    LPUSH(element_at(mderiv, 1));
    MUL();
  }
}

int calculus_form_width(LispValue form, bool& known) {
  known = true;
  switch (car_of(form)) {
    case id::DEFINT: {
      int width = width_of(element_at(form, Integrand)) + 36;
      return width + widest_limit(form);
    }
    case id::DEFINT2: {
      int width = width_of(element_at(form, Integrand)) + 4;
      return width + widest_limit(form);
    }
    case id::INT_FRM:
    case id::INDEFINT:
    case id::LIMIT:
      return width_of(element_at(form, 1)) + 32;
    case id::SIGMA:
      return width_of(element_at(form, 4)) + 24;
    case id::DERIV1:
      return width_of(element_at(form, 1)) + 8;
    case id::MDERIV2:
    case id::MDERIV3: {
      push_leibniz_form(form);
      int width = width_of(slot_value(StackTop));
      LPOP();
      return width;
    }
    default:
      known = false;
      return 0;
  }
}

Box calculus_form_box(LispValue form, bool& known) {
  known = true;
  switch (car_of(form)) {
    case id::DEFINT:
    case id::DEFINT2: {
      int upper = box_of(element_at(form, Upper)).height;
      int lower = box_of(element_at(form, Lower)).height;
      return integral_box(form, upper, lower, DefiniteVariable);
    }
    case id::INT_FRM:
    case id::INDEFINT:
      return integral_box(form, 10, 10, IndefiniteVariable);
    case id::LIMIT: {
      int raise = box_of(element_at(form, 1)).raise;
      return {raise + 20, raise};
    }
    case id::SIGMA: {
      int upper = box_of(element_at(form, 1)).height;
      return {upper + 20 + box_of(element_at(form, 3)).height, upper + 5};
    }
    case id::DERIV1:
      return box_of(element_at(form, 1));
    case id::MDERIV2:
    case id::MDERIV3: {
      push_leibniz_form(form);
      Box box = box_of(slot_value(StackTop));
      LPOP();
      return box;
    }
    default:
      known = false;
      return AtomBox;
  }
}

bool draw_calculus_form(GraphicsContext& context, LispValue form) {
  switch (car_of(form)) {
    case id::DEFINT:
      draw_definite_integral(context, form);
      return true;
    case id::DEFINT2:
      draw_evaluation_bar(context, form);
      return true;
    case id::INT_FRM:
    case id::INDEFINT:
      draw_indefinite_integral(context, form);
      return true;
    case id::LIMIT:
      draw_limit(context, form);
      return true;
    case id::SIGMA:
      draw_sigma(context, form);
      return true;
    case id::DERIV1:
      draw_prime_derivative(context, form);
      return true;
    case id::MDERIV2:
    case id::MDERIV3:
      push_leibniz_form(form);
      draw_form(context, slot_value(StackTop));
      LPOP();
      return true;
    default:
      return false;
  }
}

}  // namespace display
