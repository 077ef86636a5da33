// TABLE: eleven values of the current expression's function, evenly spread
// between two limits, written as a DOMAIN and RANGE table in the pop-up
// window.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "screen/lines.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

using namespace algebra;

namespace {

constexpr int PointCount = 11;
// Limits closer than this are taken as equal.
constexpr double LeastLimitGap = 0.00000001;
// Magnitudes outside [SmallestPlain, LargestPlain] switch a column to the
// exponent format.
constexpr double SmallestPlain = 0.0009765625;
constexpr double LargestPlain = 100000.0;
// Points whose exponent field is at most this (below about 2^-47) are 0.
constexpr unsigned TinyExponentField = 0x3D0;

// Layout inside the pop-up window, from its inner top-left corner.
constexpr int ColumnInset = 3;
constexpr int RangeColumnOffset = 99;
constexpr int FirstRowDrop = 19;
constexpr int RowHeight = 10;
constexpr int TitleDrop = 3;
constexpr int TitleBoxWidth = 98;
constexpr int TitleBoxHeight = 13;

// The IEEE exponent field of d.
unsigned exponent_field(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return static_cast<unsigned>((bits >> 52) & 0x7FF);
}

// d rounded to four decimals the way the table shows them: printed with
// "%.4f" and read back, and very small magnitudes made 0.
double table_point(double d) {
  // "%.4f" of the largest double has 315 characters.
  char text[340];
  std::snprintf(text, sizeof text, "%.4f", d);
  double rounded = std::strtod(text, nullptr);
  return exponent_field(rounded) <= TinyExponentField ? 0.0 : rounded;
}

// Whether a non-zero magnitude needs the exponent format.
bool outside_plain_range(double d) { return d != 0.0 && (std::fabs(d) < SmallestPlain || std::fabs(d) > LargestPlain); }

// Whether v is a lone variable: a one-character identifier that is not a
// constant.
bool is_lone_variable(LispValue v) {
  return is_identifier(v) && v != NIL && identifier_number(v) < 256 && !is_constant_identifier(v);
}

// The variables of x, pushed as a list.
void push_variables(LispValue x) {
  LPUSH(x);
  expr_variables();
}

// Whether `side` has at most one variable and that one is not `lone`.
bool is_function_of_other_variable(LispValue side, LispValue lone) {
  push_variables(side);
  LispValue variables = LPOP();
  if (variables == NIL) return true;
  return cdr_of(variables) == NIL && car_of(variables) != lone;
}

// The expression the table is made of: for an equation with a lone
// variable on one side, the other side (the left case first); for another
// relation nothing; otherwise x itself when it has at most one variable.
// NIL when there is none.
LispValue table_function(LispValue x) {
  if (has_head(x, id::SENTENCE)) {
    if (forms::second(x) != id::EQC) return NIL;
    LispValue lhs = forms::third(x);
    LispValue rhs = forms::fourth(x);
    if (is_lone_variable(lhs) && is_function_of_other_variable(rhs, lhs)) return rhs;
    if (is_lone_variable(rhs) && is_function_of_other_variable(lhs, rhs)) return lhs;
    return NIL;
  }
  push_variables(x);
  LispValue variables = LPOP();
  return (variables == NIL || cdr_of(variables) == NIL) ? x : NIL;
}

// Writes `text` with its top-left at (x, y) of the context.
void write_at(GraphicsContext& context, int x, int y, const char* text) {
  move_cursor(context, x, y);
  write_string(context, text);
}

// The two boxed titles over the columns.
void draw_header(GraphicsContext& context) {
  const int left = context.clip_left;
  const int top = context.clip_top;
  for (int column = 0; column < 2; ++column) {
    const int x = left + ColumnInset + column * RangeColumnOffset;
    write_at(context, x, top - TitleDrop, column == 0 ? "   DOMAIN   " : "   RANGE    ");
    move_cursor(context, x - 2, top - 1);
    draw_box(context, TitleBoxWidth, TitleBoxHeight);
  }
}

// Whether an exponent-format text reads 0.0000E+00, whatever its sign.
bool prints_as_zero(const char* text) {
  while (*text == ' ' || *text == '-') ++text;
  return std::strcmp(text, "0.0000E+00") == 0;
}

// Whether a value the evaluator gave without reporting is still no value:
// an infinity or a NaN other than the evaluator's overflow marker, as a
// division by zero leaves.
bool is_undefined_value(double d) {
  if (!std::isinf(d) && !std::isnan(d)) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits != HugeMarkerBits;
}

// One value of the range column.
struct RangeEntry {
  double value;
  bool failed;
};

}  // namespace

// (x a b) -> NIL, after showing the table
void TABLE() {
  int base = native_enter(3, 1);
  const int function_slot = base + 3;
  double a = numeric_value(slot_value(base + 1));
  bool a_failed = value_failed(a);
  double b = numeric_value(slot_value(base + 2));
  if (a_failed || value_failed(b)) {
    return_error(base, MsgNumericFails);
    return;
  }
  if (std::fabs(b - a) < LeastLimitGap) abort_command(MsgSameLimits);
  if (a > b) std::swap(a, b);

  slot_ref(function_slot) = table_function(slot_value(base));
  if (slot_value(function_slot) == NIL) {
    return_error(base, MsgBadTable);
    return;
  }
  push_variables(slot_value(function_slot));
  const LispValue variable = car_or_self(LPOP());

  NumericState.cannot_evaluate = false;
  numeric_value_at(slot_value(function_slot), variable, a);
  if (NumericState.cannot_evaluate) {
    return_error(base, MsgDoesNotApply);
    return;
  }

  if (PopupWindow.open) close_window(PopupWindow);
  set_window_rectangle(PopupWindow, 0, 199, 200, 62);
  open_window(PopupWindow);
  GraphicsContext& context = PopupWindow.context;
  draw_header(context);

  // x0 .. x4 stepped up from a, x10 .. x6 stepped down from b, x5 between.
  std::array<double, PointCount> points{};
  const double step = (b - a) / 10.0;
  points[0] = a;
  for (int k = 1; k <= 4; ++k) points[k] = points[k - 1] + step;
  points[10] = b;
  for (int k = 9; k >= 6; --k) points[k] = points[k + 1] - step;
  points[5] = (points[4] + points[6]) / 2.0;
  for (double& p : points) p = table_point(p);

  std::array<RangeEntry, PointCount> range{};
  for (int k = 0; k < PointCount; ++k) {
    range[k].value = numeric_value_at(slot_value(function_slot), variable, points[k]);
    range[k].failed = NumericState.error_flag != 0 || is_undefined_value(range[k].value);
  }

  bool domain_exponent = false;
  for (double p : points) {
    if (p != numeric_constant::LibraryOverflow && outside_plain_range(p)) domain_exponent = true;
  }
  bool range_exponent = false;
  for (const RangeEntry& entry : range) {
    if (!entry.failed && !is_invalid(entry.value) && outside_plain_range(entry.value)) range_exponent = true;
  }

  const int left = context.clip_left + ColumnInset;
  for (int k = 0; k < PointCount; ++k) {
    const int y = context.clip_top - FirstRowDrop - k * RowHeight;
    char text[64];
    std::snprintf(text, sizeof text, domain_exponent ? "%11.4E" : "%11.4f", points[k]);
    write_at(context, left, y, text);
    const RangeEntry& entry = range[k];
    if (entry.failed) {
      std::snprintf(text, sizeof text, "Not Defined");
    } else if (invalid_class(entry.value) == InvalidClass::A || std::fabs(entry.value) >= numeric_constant::LibraryOverflow) {
      // The evaluator's overflow marker, or the library's overflow value.
      std::snprintf(text, sizeof text, "Overflow");
    } else if (invalid_class(entry.value) == InvalidClass::B) {
      std::snprintf(text, sizeof text, "Underflow");
    } else {
      std::snprintf(text, sizeof text, range_exponent ? "%11.4E" : "%11.4f", entry.value);
      if (entry.value != 0.0 && prints_as_zero(text)) std::snprintf(text, sizeof text, "Underflow");
    }
    write_at(context, left + RangeColumnOffset, y, text);
  }
  native_return(base, NIL);
}
