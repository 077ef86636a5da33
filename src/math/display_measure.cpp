// The box measures of expressions: the width the cursor advances and the
// height and raise of the box, for the arithmetic, function and marker
// forms (texts, matrices and the calculus forms have files of their own).
// Height and raise are measured together so that nested forms are walked
// once per level, not once per measure.
#include <algorithm>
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

namespace {

using namespace display;

// Width of an atom's printed characters.
int atom_width(LispValue x) {
  if (is_identifier(x)) return 8 * static_cast<int>(std::strlen(identifier_name(x)));
  if (is_small_int(x)) {
    char digits[16];
    return 8 * std::snprintf(digits, sizeof digits, "%d", small_int_value(x));
  }
  if (is_big_int(x)) return 8 * static_cast<int>(std::strlen(big_to_decimal(x)));
  if (is_text(x)) return text_width(x);
  return 0;  // floating values draw nothing
}

// Width of a FUNC form: its name and argument list, with the subscripted
// base of LOGA and the bars of ABS.
int function_width(LispValue func) {
  LispValue name = function_name(func);
  if (name == NIL) return 0;
  LispValue payload = quoted_payload(func);
  if (name == id::LOGA) {
    int width = 24 + width_of(element_at(payload, 1));
    return width + argument_list_width(cdr_or_nil(cdr_or_nil(payload)));
  }
  if (name == id::ABS) return width_of(element_at(payload, 1)) + 6;
  return 8 * static_cast<int>(std::strlen(identifier_name(name))) + argument_list_width(cdr_or_nil(payload));
}

// Width of a PWR form in its three shapes.
int power_width(LispValue power) {
  if (is_trigonometric_power(power)) {
    int width = width_of(element_at(power, 1));
    return width + operand_width(element_at(power, 2), 4, false);
  }
  if (is_radical_power(power)) return width_of(element_at(power, 1)) + 9;
  int width = operand_width(element_at(power, 1), 5, true);
  return width + operand_width(element_at(power, 2), 4, false);
}

// Width of a form that is not an atom.
int form_width(LispValue form) {
  switch (car_of(form)) {
    case id::NEG:
    case id::FTORIAL:
      return operand_width(element_at(form, 1), 2, true) + 8;
    case id::SUM:
    case id::DIF:
    case id::SUMDIF: {
      int width = operand_width(element_at(form, 1), 1, false);
      return width + operand_width(element_at(form, 2), 2, true) + 8;
    }
    case id::PROD: {
      int width = operand_width(element_at(form, 1), 2, false);
      width += operand_width(element_at(form, 2), 3, true);
      return starts_with_digit(element_at(form, 2)) ? width + 8 : width;
    }
    case id::QUOT: {
      int numerator = width_of(element_at(form, 1));
      return std::max(numerator, width_of(element_at(form, 2))) + 2;
    }
    case id::PWR:
      return power_width(form);
    case id::PAREN:
      return width_of(element_at(form, 1)) + 16;
    case id::DOT:
    case id::DEGREE:
      return width_of(element_at(form, 1)) + 8;
    case id::BACK:
    case id::CYAN:
    case id::MAGENTA:
    case id::WHITE:
      return width_of(element_at(form, 1));
    case id::UNDEFINED:
      return width_of(quoted_payload(form));
    case id::FIXED_POINT: {
      double value = numeric_value(element_at(form, 1));
      char text[FloatTextSize];
      return 8 * format_float(value, text);
    }
    case id::WRITE_FORM: {
      int width = 0;
      LispValue items = quoted_payload(form);
      for (int i = 0; i < ListWalkLimit && is_pair(items); ++i, items = cdr_of(items)) width += width_of(car_of(items));
      return width;
    }
    case id::IPOINT:
      return argument_list_width(cdr_of(form));
    case id::FUNC:
      return function_width(form);
    case id::SENTENCE: {
      int width = 16 + width_of(element_at(form, 2));
      return width + width_of(element_at(form, 3));
    }
    case id::SUBSCRIPT: {
      int width = width_of(element_at(form, 1));
      return width + width_of(element_at(form, 2));
    }
    case id::MAT:
      return matrix_width(form);
    default: {
      bool known = false;
      int width = calculus_form_width(form, known);
      return known ? width : 0;
    }
  }
}

// Box of a FUNC form: the row of its arguments, with room for the LOGA
// subscript and the ABS bars.
Box function_box(LispValue func) {
  LispValue name = function_name(func);
  if (name == NIL) return AtomBox;
  LispValue payload = quoted_payload(func);
  if (name == id::ABS) {
    Box inner = box_of(element_at(payload, 1));
    return {inner.height + 3, inner.raise + 1};
  }
  Box row = row_box(cdr_of(payload));
  if (name == id::LOGA) row.height += 5;
  return row;
}

// Box of a PWR form: a radical adds its bar, any other power its raised
// exponent.
Box power_box(LispValue power) {
  Box base = box_of(element_at(power, 1));
  if (is_radical_power(power)) return {base.height + 2, base.raise + 2};
  Box exponent = box_of(element_at(power, 2));
  return {base.height + exponent.height - 5, base.raise + exponent.height - 5};
}

// Box of a form that is not an atom.
Box form_box(LispValue form) {
  switch (car_of(form)) {
    case id::NEG:
    case id::FTORIAL:
    case id::DOT:
    case id::PAREN:
    case id::DEGREE:
    case id::BACK:
    case id::CYAN:
    case id::MAGENTA:
    case id::WHITE:
      return box_of(element_at(form, 1));
    case id::SUBSCRIPT: {
      Box base = box_of(element_at(form, 1));
      return {base.height + 5, base.raise};
    }
    case id::UNDEFINED:
      return box_of(quoted_payload(form));
    case id::SUM:
    case id::DIF:
    case id::SUMDIF:
    case id::PROD:
    case id::IPOINT:
      return row_box(cdr_of(form));
    case id::SENTENCE:
      return row_box(cdr_or_nil(cdr_of(form)));
    case id::WRITE_FORM:
      return row_box(quoted_payload(form));
    case id::FUNC:
      return function_box(form);
    case id::QUOT: {
      Box numerator = box_of(element_at(form, 1));
      Box denominator = box_of(element_at(form, 2));
      return {numerator.height + denominator.height + 1, numerator.height - 5};
    }
    case id::PWR:
      return power_box(form);
    case id::MAT:
      return matrix_box(form);
    default: {
      bool known = false;
      Box box = calculus_form_box(form, known);
      return known ? box : AtomBox;
    }
  }
}

}  // namespace

namespace display {

int width_of(LispValue x) {
  check_machine_stack();
  LispValue resolved = looked_through(x);
  if (!is_pair(resolved)) return atom_width(resolved);
  return kept_or_measured(resolved, KeptWidth, &KeptMeasures::width, [resolved] { return form_width(resolved); });
}

Box box_of(LispValue x) {
  check_machine_stack();
  LispValue resolved = looked_through(x);
  if (!is_pair(resolved)) return is_text(resolved) ? text_box(resolved) : AtomBox;
  return kept_or_measured(resolved, KeptBox, &KeptMeasures::box, [resolved] { return form_box(resolved); });
}

int operand_width(LispValue x, int strength, bool minus) {
  int width = width_of(x);
  return needs_parens(x, strength, minus) ? width + 16 : width;
}

Box row_box(LispValue list) {
  if (!is_pair(list)) return AtomBox;
  int raise = 0, below = 0;
  bool first = true;
  for (int i = 0; i < ListWalkLimit && is_pair(list); ++i, list = cdr_of(list)) {
    Box item = box_of(car_of(list));
    raise = first ? item.raise : std::max(raise, item.raise);
    below = first ? item.height - item.raise : std::max(below, item.height - item.raise);
    first = false;
  }
  return {raise + below, raise};
}

int argument_list_width(LispValue list) {
  int width = 16;
  for (int i = 0; i < ListWalkLimit && is_pair(list); ++i, list = cdr_of(list)) {
    if (i > 0) width += 8;
    width += width_of(car_of(list));
  }
  return width;
}

}  // namespace display

int expr_width(LispValue expression) {
  display::MeasureScope scope;
  LPUSH(expression);
  int width = display::width_of(slot_value(StackTop));
  LPOP();
  return width;
}

int expr_height(LispValue expression) {
  display::MeasureScope scope;
  LPUSH(expression);
  int height = display::box_of(slot_value(StackTop)).height;
  LPOP();
  return height;
}

int expr_raise(LispValue expression) {
  display::MeasureScope scope;
  LPUSH(expression);
  int raise = display::box_of(slot_value(StackTop)).raise;
  LPOP();
  return raise;
}
