// The arithmetic built-ins. Two small integers are worked on directly; other
// pairs of numbers are first brought to their common kind (big integers
// through the magnitude arithmetic, floating numbers as IEEE doubles, which
// always give a new floating number). A non-number is reported through
// lisp_error, after which the function leaves its first argument.
#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/stores.h"

namespace {

constexpr LispValue Zero = small_int(0);
constexpr LispValue One = small_int(1);
constexpr LispValue Two = small_int(2);

const char* const NonNumericPlus = " non-numeric argument for PLUS/DIFFERENCE";
const char* const NonNumericMinus = " non-numeric argument for MINUS";
const char* const NonNumericTimes = " non-numeric argument for TIMES";
const char* const NonNumericDivide = " non-numeric argument for DIVIDE";
const char* const DivideByZero = " attempt to divide by zero in DIVIDE";

// Leaves the native whose frame starts at `base` with the value now on top.
void return_top(int base) { NIP(StackTop - base); }

// Divides the two arguments at `base` and leaves quotient and remainder on
// top; false (with nothing pushed) after reporting a non-number or a zero
// divisor.
bool push_quotient_and_remainder(int base) {
  LispValue a = slot_value(base);
  LispValue b = slot_value(base + 1);
  LispValue kind = common_numeric_kind(a, b);
  if (kind == tag::Special) {
    lisp_error(NonNumericDivide, b);
    return false;
  }
  if (b == Zero || (kind == tag::Float && number_to_double(b) == 0.0)) {
    lisp_error(DivideByZero, b);
    return false;
  }
  if (kind == tag::SmallInt) {
    // Both in -4095..4095, so quotient and remainder are small as well.
    int x = small_int_value(a);
    int y = small_int_value(b);
    LPUSH(small_int(x / y));
    LPUSH(small_int(x % y));
  } else if (kind == tag::BigInt) {
    LPUSH(a);
    LPUSH(b);
    integer_divide();
  } else {
    LPUSH(make_float(number_to_double(a) / number_to_double(b)));
    LPUSH(Zero);
  }
  return true;
}

}  // namespace

// (a b) -> a + b
void PLUS() {
  int base = native_enter(2);
  LispValue a = slot_value(base);
  LispValue b = slot_value(base + 1);
  switch (common_numeric_kind(a, b)) {
    case tag::SmallInt:
      native_return(base, make_integer(small_int_value(a) + small_int_value(b)));
      return;
    case tag::BigInt:
      integer_add();
      return;
    case tag::Float:
      native_return(base, make_float(number_to_double(a) + number_to_double(b)));
      return;
    default:
      lisp_error(NonNumericPlus, b);
      native_return(base, slot_value(base));
      return;
  }
}

// (a) -> -a
void MINUS() {
  int base = native_enter(1);
  LispValue a = slot_value(base);
  if (is_small_int(a)) {
    frame_slot(base, 0) = small_int(-small_int_value(a));
  } else if (is_big_int(a)) {
    integer_negate();
  } else if (is_float(a)) {
    frame_slot(base, 0) = make_float(-float_value(a));
  } else {
    lisp_error(NonNumericMinus, a);
  }
}

// (a b) -> a - b, as PLUS of a and MINUS of b. A non-number b is reported
// once, by MINUS, and a is left; the addition is not attempted.
void DIFFERENCE() {
  int base = native_enter(2);
  LispValue a = slot_value(base);
  LispValue b = slot_value(base + 1);
  if (is_small_int(a) && is_small_int(b)) {
    native_return(base, make_integer(small_int_value(a) - small_int_value(b)));
    return;
  }
  if (!is_number(b)) {
    lisp_error(NonNumericMinus, b);
    native_return(base, a);
    return;
  }
  MINUS();
  PLUS();
}

// (a b) -> a * b; small products are formed in 32 bits.
void TIMES() {
  int base = native_enter(2);
  LispValue a = slot_value(base);
  LispValue b = slot_value(base + 1);
  switch (common_numeric_kind(a, b)) {
    case tag::SmallInt:
      native_return(base, make_integer(static_cast<long>(small_int_value(a)) * small_int_value(b)));
      return;
    case tag::BigInt:
      integer_multiply();
      return;
    case tag::Float:
      native_return(base, make_float(number_to_double(a) * number_to_double(b)));
      return;
    default:
      lisp_error(NonNumericTimes, b);
      native_return(base, slot_value(base));
      return;
  }
}

// (a b) -> (quotient . remainder); NIL after an error.
void DIVIDE() {
  int base = native_enter(2);
  if (!push_quotient_and_remainder(base)) {
    native_return(base, NIL);
    return;
  }
  CONS();
  return_top(base);
}

// (a b) -> the CAR of DIVIDE: the quotient, NIL after an error.
void QUOTIENT() {
  int base = native_enter(2);
  if (!push_quotient_and_remainder(base)) {
    native_return(base, NIL);
    return;
  }
  LPOP();
  return_top(base);
}

// (a b) -> the CDR of DIVIDE: the remainder, NIL after an error.
void REMAINDER() {
  int base = native_enter(2);
  if (!push_quotient_and_remainder(base)) {
    native_return(base, NIL);
    return;
  }
  return_top(base);
}

// (a) -> a + 1, as PLUS of a and 1.
void PLUS1() {
  int base = native_enter(1);
  LispValue a = slot_value(base);
  if (is_small_int(a)) {
    frame_slot(base, 0) = make_integer(small_int_value(a) + 1);
    return;
  }
  LPUSH(One);
  PLUS();
}

// (a) -> a - 1, as PLUS of a and -1.
void SUB1() {
  int base = native_enter(1);
  LispValue a = slot_value(base);
  if (is_small_int(a)) {
    frame_slot(base, 0) = make_integer(small_int_value(a) - 1);
    return;
  }
  LPUSH(small_int(-1));
  PLUS();
}

// (a) -> MINUS of a when MINUSP of a, else a. A non-number is reported
// once, by MINUSP, and left unchanged.
void IABS() {
  int base = native_enter(1);
  LispValue a = slot_value(base);
  if (is_small_int(a)) {
    if (small_int_value(a) < 0) frame_slot(base, 0) = small_int(-small_int_value(a));
    return;
  }
  LPUSH(a);
  MINUSP();
  bool negative = LPOP() == id::YES;
  if (negative) MINUS();
}

// (x n) -> x to the power n, by halving n with DIVIDE. n is compared as a
// word with 0, 1 and 2; a negative n never reaches them and recurses until
// the value stack overflows.
void IPWR() {
  int base = native_enter(2);
  LispValue n = slot_value(base + 1);
  if (n == Zero) {
    native_return(base, One);
    return;
  }
  if (n == One) {
    native_return(base, slot_value(base));
    return;
  }
  if (n == Two) {
    PICK(1);
    PICK(2);
    TIMES();
    return_top(base);
    return;
  }
  LPUSH(n);
  LPUSH(Two);
  DIVIDE();
  // (half . remainder) is now in slot base + 2.
  if (cdr_or_nil(slot_value(base + 2)) == Zero) {
    PICK(2);
    LPUSH(car_or_self(slot_value(base + 2)));
    IPWR();
    DUP();
    TIMES();
  } else {
    PICK(2);
    PICK(3);
    PICK(3);
    SUB1();
    IPWR();
    TIMES();
  }
  return_top(base);
}
