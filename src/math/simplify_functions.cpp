// The built-in functions of expressions. Each native receives its
// arguments evaluated, looks at their prefix forms, and gives a simpler
// value where one is known (a function of its own inverse, logarithms of 1
// and of powers of e, absolute values and signs of numbers, the smaller or
// larger of two numbers), an undefined form for logarithms of zero and of
// negative constants, and otherwise the FUNC form rebuilt around the
// prefix arguments.
#include "lisp/arithmetic.h"
#include "lisp/equality.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

// Replaces argument i of the frame at `base` by its prefix form.
void argument_to_prefix(int base, int i) {
  LPUSH(slot_value(base + i));
  PREFIX();
  frame_slot(base, i) = LPOP();
}

// Pushes (FUNC (QUOTE (name a ...))) of the `count` values on top,
// replacing them.
void wrap_application(LispValue name, int count) {
  LPUSH(name);
  const int name_slot = StackTop;
  // name goes in front of the arguments: rotate it down under them.
  for (int i = 0; i < count; ++i) {
    LispValue moved = slot_value(name_slot - i - 1);
    slot_ref(name_slot - i - 1) = slot_value(name_slot - i);
    slot_ref(name_slot - i) = moved;
  }
  forms::list_of_top(count + 1);
  forms::wrap_quoted(id::FUNC);
}

// Leaves the frame at `base` with (FUNC (QUOTE (name a ...))) of its
// `count` prefix arguments.
void return_application(int base, LispValue name, int count) {
  for (int i = 0; i < count; ++i) LPUSH(slot_value(base + i));
  wrap_application(name, count);
  native_return(base, LPOP());
}

// Leaves the frame at `base` with the undefined application.
void return_undefined_application(int base, LispValue name, int count) {
  for (int i = 0; i < count; ++i) LPUSH(slot_value(base + i));
  wrap_application(name, count);
  UNDEFINED();
  native_return(base, LPOP());
}

// Leaves the frame at `base` with the canonical value of the prefix form x.
void return_evaluated(int base, LispValue x) {
  simplify::push_evaluated(x);
  native_return(base, LPOP());
}

// A function undone by its inverse, without regard to the domain: f(g(u))
// is u when g is the inverse of f.
void inverse_undone(LispValue name, LispValue inverse) {
  int base = native_enter(1);
  argument_to_prefix(base, 0);
  LispValue x = slot_value(base);
  if (is_func_form(x) && car_or_self(forms::quoted_datum(x)) == inverse) {
    return_evaluated(base, forms::second(forms::quoted_datum(x)));
    return;
  }
  return_application(base, name, 1);
}

// LOG and LN: undefined at 0 and at negative constants, 0 at 1; LN of a
// power of e is its exponent.
void logarithm(LispValue name) {
  int base = native_enter(1);
  argument_to_prefix(base, 0);
  LispValue x = slot_value(base);
  if (x == small_int(0) || (const_q(x) && neg_q(x))) {
    return_undefined_application(base, name, 1);
    return;
  }
  if (x == small_int(1)) {
    native_return(base, small_int(0));
    return;
  }
  if (name == id::LN) {
    LPUSH(x);
    BASE();
    bool power_of_e = slot_value(StackTop) == id::ch('e');
    LPOP();
    if (power_of_e) {
      LPUSH(slot_value(base));
      EXPONENT();
      EVAL();
      native_return(base, LPOP());
      return;
    }
  }
  return_application(base, name, 1);
}

// The numeric value of the prefix form x, and whether it could be had.
bool numeric_sign(LispValue x, int& sign) {
  double value = numeric_value(x);
  if (value_failed(value)) return false;
  sign = value < 0.0 ? -1 : (value > 0.0 ? 1 : 0);
  return true;
}

// Whether x is one of the constants whose absolute value is itself.
bool positive_constant(LispValue x) { return x == id::ch(16) || x == id::ch('#') || x == id::ch('e'); }

// MIN and MAX: two integers exactly, otherwise by numeric value; the
// first argument on a tie. The chosen argument is given as it came, so
// that arithmetic goes on with it.
void smaller_or_larger(LispValue name, bool smaller) {
  int base = native_enter(2, 2);
  LispValue a = slot_value(base), b = slot_value(base + 1);
  frame_slot(base, 2) = a;
  frame_slot(base, 3) = b;
  if (is_integer(a) && is_integer(b)) {
    int order = integer_compare(a, b);
    bool first = smaller ? order <= 0 : order >= 0;
    native_return(base, first ? a : b);
    return;
  }
  argument_to_prefix(base, 0);
  argument_to_prefix(base, 1);
  double value_a = numeric_value(slot_value(base));
  bool failed = value_failed(value_a);
  double value_b = numeric_value(slot_value(base + 1));
  failed = failed || value_failed(value_b);
  if (failed) {
    return_application(base, name, 2);
    return;
  }
  bool first = smaller ? value_a <= value_b : value_a >= value_b;
  native_return(base, slot_value(first ? base + 2 : base + 3));
}

}  // namespace

// (x) -> sin of x; SIN(ARCSIN(u)) is u.
void SIN() { inverse_undone(id::SIN, id::ARCSIN); }
// (x) -> cos of x; COS(ARCCOS(u)) is u.
void COS() { inverse_undone(id::COS, id::ARCCOS); }
// (x) -> tan of x; TAN(ARCTAN(u)) is u.
void TAN() { inverse_undone(id::TAN, id::ARCTAN); }
// (x) -> sec of x; SEC(ARCSEC(u)) is u.
void SEC() { inverse_undone(id::SEC, id::ARCSEC); }
// (x) -> csc of x; CSC(ARCCSC(u)) is u.
void CSC() { inverse_undone(id::CSC, id::ARCCSC); }
// (x) -> cot of x; COT(ARCCOT(u)) is u.
void COT() { inverse_undone(id::COT, id::ARCCOT); }
// (x) -> arcsin of x; ARCSIN(SIN(u)) is u.
void ARCSIN() { inverse_undone(id::ARCSIN, id::SIN); }
// (x) -> arccos of x; ARCCOS(COS(u)) is u.
void ARCCOS() { inverse_undone(id::ARCCOS, id::COS); }
// (x) -> arctan of x; ARCTAN(TAN(u)) is u.
void ARCTAN() { inverse_undone(id::ARCTAN, id::TAN); }
// (x) -> arcsec of x; ARCSEC(SEC(u)) is u.
void ARCSEC() { inverse_undone(id::ARCSEC, id::SEC); }
// (x) -> arccsc of x; ARCCSC(CSC(u)) is u.
void ARCCSC() { inverse_undone(id::ARCCSC, id::CSC); }
// (x) -> arccot of x; ARCCOT(COT(u)) is u.
void ARCCOT() { inverse_undone(id::ARCCOT, id::COT); }

// (x) -> the common logarithm of x.
void LOG() { logarithm(id::LOG); }
// (x) -> the natural logarithm of x.
void LN() { logarithm(id::LN); }

// (b x) -> log to the base b of x
void LOGA() {
  int base = native_enter(2);
  argument_to_prefix(base, 0);
  argument_to_prefix(base, 1);
  LispValue b = slot_value(base), x = slot_value(base + 1);
  if (b == small_int(0) || x == small_int(0)) {
    return_undefined_application(base, id::LOGA, 2);
    return;
  }
  if (x == small_int(1)) {
    native_return(base, small_int(0));
    return;
  }
  if (is_pwr_form(x) && is_atom(forms::second(x)) && lisp_equal(forms::second(x), b)) {
    return_evaluated(base, forms::third(x));
    return;
  }
  LPUSH(x);
  LN();
  LPUSH(slot_value(base));
  LN();
  QUOT();
  native_return(base, LPOP());
}

// (x) -> e to the power x, kept as the function
void EXP() {
  int base = native_enter(1);
  argument_to_prefix(base, 0);
  return_application(base, id::EXP, 1);
}

// (x) -> |x|. A number built from integers alone loses its sign (read from
// its numeric value when its form does not show it); pi and e are their
// own absolute values, and so is the modulus of i, 1, in complex mode.
void ABS() {
  int base = native_enter(1, 1);
  const int canonical = base + 1;
  frame_slot(base, 1) = slot_value(base);
  argument_to_prefix(base, 0);
  LispValue x = slot_value(base);
  if (built_from_integers(x)) {
    bool negative = neg_q(x);
    int sign;
    if (!simplify::is_exact_number(slot_value(canonical)) && numeric_sign(x, sign)) negative = sign < 0;
    LPUSH(slot_value(canonical));
    if (negative) NEG();
    native_return(base, LPOP());
    return;
  }
  LispValue constant = is_neg_form(x) ? forms::second(x) : x;
  if (positive_constant(constant)) {
    native_return(base, constant);
    return;
  }
  if (constant == id::ch('i') && simplify::setting_on(id::COMPLEX)) {
    native_return(base, small_int(1));
    return;
  }
  return_application(base, id::ABS, 1);
}

// (x) -> -1, 0 or 1 by the sign of x, when its value can be had
void SIGN() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (is_integer(x)) {
    native_return(base, small_int(integer_sign(x)));
    return;
  }
  argument_to_prefix(base, 0);
  int sign;
  if (numeric_sign(slot_value(base), sign)) {
    native_return(base, small_int(sign));
    return;
  }
  return_application(base, id::SIGN, 1);
}

// (a b) -> the smaller of a and b.
void MIN() { smaller_or_larger(id::MIN, true); }
// (a b) -> the larger of a and b.
void MAX() { smaller_or_larger(id::MAX, false); }
