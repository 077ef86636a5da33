// Reading forms for the display, with lesson variables and colour markers
// looked through; the binding strengths that decide parentheses; the tests
// for a leading minus sign and a leading digit; and the shapes of powers.
#include <array>
#include <cstring>

#include "calc/lesson_variables.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/display_layout.h"
#include "math/forms.h"

namespace {

// Heads from INTEGER to NEC have contiguous identifier numbers; the
// strength table is indexed by the head minus INTEGER.
constexpr int FirstTableKind = id::INTEGER;
constexpr int LastTableKind = id::NEC;

constexpr std::array<std::uint8_t, LastTableKind - FirstTableKind + 1> StrengthTable = [] {
  std::array<std::uint8_t, LastTableKind - FirstTableKind + 1> table{};
  auto set = [&table](LispValue kind, std::uint8_t strength) { table[kind - FirstTableKind] = strength; };
  for (LispValue kind : {id::INTEGER, id::VARIABLE, id::UNDEFINED, id::PAREN}) set(kind, 5);
  set(id::PWR, 4);
  for (LispValue kind :
       {id::FUNC,    id::WRITE_FORM, id::FIXED_POINT, id::NEG,     id::MAT,     id::DEFINT, id::DERIV1, id::INDEFINT,
        id::INT_FRM, id::DEFINT2,    id::LIMIT,       id::MDERIV2, id::MDERIV3, id::SIGMA,  id::DOT,    id::HSPACE,
        id::DEGREE,  id::SUBSCRIPT,  id::BACK,        id::CYAN,    id::MAGENTA, id::WHITE,  id::SIMP,   id::SIGN,
        id::EXP,     id::SIN,        id::COS,         id::TAN,     id::SEC,     id::CSC,    id::COT,    id::ARCSIN,
        id::ARCCOS,  id::ARCTAN,     id::ARCSEC,      id::ARCCSC,  id::ARCCOT,  id::LOG,    id::LN,     id::LOGA,
        id::ABS,     id::MIN,        id::MAX}) {
    set(kind, 3);
  }
  for (LispValue kind : {id::PROD, id::QUOT, id::FTORIAL}) set(kind, 2);
  for (LispValue kind : {id::SUM, id::DIF, id::SUMDIF}) set(kind, 1);
  // RATNUM, POLY, IRAT, RPOL, SENTENCE, PREFIX and the relations stay 0.
  return table;
}();

// Forms that never start with a digit whatever their first operand.
constexpr std::array<LispValue, 18> NeverDigitHeads = {
    id::QUOT,     id::NEG,     id::MAT,       id::DEFINT,  id::DEFINT2, id::DERIV1,
    id::INDEFINT, id::INT_FRM, id::LIMIT,     id::MDERIV2, id::MDERIV3, id::SENTENCE,
    id::SIGMA,    id::SIMP,    id::SUBSCRIPT, id::FTORIAL, id::PAREN,   id::FUNC,
};

constexpr std::array<LispValue, 12> TrigonometricNames = {
    id::SIN,    id::COS,    id::TAN,    id::SEC,    id::CSC,    id::COT,
    id::ARCSIN, id::ARCCOS, id::ARCTAN, id::ARCSEC, id::ARCCSC, id::ARCCOT,
};

// Whether `value` is one of the identifiers of `set`.
template <std::size_t N>
bool member_of(const std::array<LispValue, N>& set, LispValue value) {
  for (LispValue v : set) {
    if (v == value) return true;
  }
  return false;
}

// Whether x is a form headed by one of the four colour markers.
bool is_colour_marker(LispValue x) {
  if (!is_pair(x)) return false;
  LispValue head = car_of(x);
  return head == id::BACK || head == id::CYAN || head == id::MAGENTA || head == id::WHITE;
}

// Whether an integer is negative.
bool integer_is_negative(LispValue x) {
  if (is_small_int(x)) return small_int_value(x) < 0;
  return is_big_int(x) && big_descriptor(x).sign != 0;
}

// The strength of an expression that has been looked through already.
int strength_of_resolved(LispValue x) {
  LispValue kind = expr_kind(x);
  if (kind >= FirstTableKind && kind <= LastTableKind) return StrengthTable[kind - FirstTableKind];
  // Kinds beyond the table: atoms such as texts and floating values never
  // need parentheses; forms of other heads (IPOINT and the unknown ones)
  // bind like the other display-only forms.
  return is_pair(x) ? 3 : 5;
}

}  // namespace

namespace display {

std::uint32_t OutsideSteps = 0;

LispValue looked_through(LispValue x) {
  for (int step = 0; step < 64 && is_identifier(x) && is_lesson_variable(x); ++step) {
    ++OutsideSteps;
    LPUSH(x);
    GET_SUBST();
    x = LPOP();
  }
  return x;
}

LispValue without_colour(LispValue x) {
  x = looked_through(x);
  for (int step = 0; step < ListWalkLimit && is_colour_marker(x); ++step) x = looked_through(element_at(x, 1));
  return x;
}

LispValue element_at(LispValue list, int index) {
  for (int i = 0; i < index; ++i) list = cdr_or_nil(list);
  return is_pair(list) ? car_of(list) : NIL;
}

LispValue quoted_payload(LispValue form) { return element_at(element_at(form, 1), 1); }

bool is_small_integer(LispValue x, int n) { return looked_through(x) == small_int(n); }

bool radicals_shown() { return value_cell(id::RADOUT) != NIL; }

LispValue function_name(LispValue func_form) {
  LispValue payload = quoted_payload(func_form);
  if (!is_pair(payload) || !is_identifier(car_of(payload))) return NIL;
  return car_of(payload);
}

bool is_trigonometric_power(LispValue power) {
  if (!is_number(looked_through(element_at(power, 2)))) return false;
  LispValue base = looked_through(element_at(power, 1));
  return is_func_form(base) && member_of(TrigonometricNames, function_name(base));
}

bool is_radical_power(LispValue power) {
  if (!radicals_shown()) return false;
  LispValue exponent = looked_through(element_at(power, 2));
  return is_quot_form(exponent) && element_at(exponent, 1) == small_int(1) && element_at(exponent, 2) == small_int(2) &&
         cdr_or_nil(cdr_or_nil(cdr_or_nil(exponent))) == NIL;
}

}  // namespace display

using namespace display;

std::uint32_t display_outside_steps() { return OutsideSteps; }

int binding_strength(LispValue expression) {
  check_machine_stack();
  LPUSH(expression);
  int strength = strength_of_resolved(without_colour(expression));
  LPOP();
  return strength;
}

bool needs_parens(LispValue expression, int strength, bool minus) {
  check_machine_stack();
  MeasureScope scope;
  LPUSH(expression);
  bool parens = strength_of_resolved(without_colour(expression)) < strength || (minus && starts_with_minus(expression));
  LPOP();
  return parens;
}

namespace {

// Where the walk down the first operands of a written form stands: either
// decided, or at the next form to look at.
struct LeadingStep {
  bool decided;
  bool answer;
  LispValue next;
};

// Whether x starts with a minus sign, or the first operand that decides it.
LeadingStep minus_step(LispValue x) {
  if (is_integer(x)) return {true, integer_is_negative(x), NIL};
  if (!is_pair(x)) return {true, false, NIL};
  LispValue head = car_of(x);
  if (head == id::NEG) return {true, true, NIL};
  if (head != id::SUM && head != id::DIF && head != id::SUMDIF && head != id::PROD) return {true, false, NIL};
  return {false, false, without_colour(element_at(x, 1))};
}

// Whether x starts with a digit, or the first operand that decides it.
LeadingStep digit_step(LispValue x) {
  if (is_integer(x)) return {true, !integer_is_negative(x), NIL};
  if (!is_pair(x)) return {true, false, NIL};
  LispValue head = car_of(x);
  if (head == id::FIXED_POINT) return {true, true, NIL};
  if (member_of(NeverDigitHeads, head)) return {true, false, NIL};
  if (head == id::PWR && is_radical_power(x)) return {true, false, NIL};
  if (strength_of_resolved(x) < 2) return {true, false, NIL};
  return {false, false, without_colour(element_at(x, 1))};
}

// Follows first operands from the expression (colours looked through)
// until `step` decides, the way the written form begins; the answer is
// kept (`bit` of the start's kept measures, in `field`) for the rest of
// the display call.
bool leading_answer(LispValue expression, LeadingStep (*step)(LispValue), std::uint8_t bit,
                    bool KeptMeasures::*field) {
  const LispValue start = without_colour(expression);
  return kept_or_measured(start, bit, field, [start, step] {
    LispValue x = start;
    for (int i = 0; i < ListWalkLimit; ++i) {
      const LeadingStep next = step(x);
      if (next.decided) return next.answer;
      x = next.next;
    }
    return false;
  });
}

}  // namespace

bool starts_with_minus(LispValue expression) {
  check_machine_stack();
  MeasureScope scope;
  LPUSH(expression);
  const bool minus = leading_answer(expression, minus_step, KeptMinus, &KeptMeasures::minus);
  LPOP();
  return minus;
}

bool starts_with_digit(LispValue expression) {
  check_machine_stack();
  MeasureScope scope;
  LPUSH(expression);
  const bool digit = leading_answer(expression, digit_step, KeptDigit, &KeptMeasures::digit);
  LPOP();
  return digit;
}
