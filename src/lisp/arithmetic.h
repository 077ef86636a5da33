// Numeric coercion and integer arithmetic for native code: the pieces the
// arithmetic built-ins are made of, exported for the math engine, which
// builds its canonical arithmetic on them.
//
// Integers are small (-4095..4095, one word) or big (sign and a base-256
// magnitude in the BigDigitPool). Every result is normalised: it is a small
// integer whenever it fits. The entry points that build numbers work on
// values kept on the ValueStack, since building a big integer may run the
// big-integer collector, which frees whatever is not reachable from the
// roots and moves the digits of what is.
#pragma once

#include "lisp/value.h"

// ---- numeric kinds -----------------------------------------------------------------
// The kind of a number (tag::SmallInt, tag::BigInt or tag::Float), or
// tag::Special (0xE000) for anything that is not a number.
constexpr LispValue numeric_kind(LispValue v) { return is_number(v) ? tag_of(v) : tag::Special; }

// The kind two numbers are brought to before a two-argument operation:
// equal kinds stay, small with big gives big, an integer with a floating
// number gives floating; tag::Special (0xE000) when there is no common kind
// because either value is not a number.
constexpr LispValue common_numeric_kind(LispValue a, LispValue b) {
  LispValue ka = numeric_kind(a);
  LispValue kb = numeric_kind(b);
  if (ka == tag::Special || kb == tag::Special) return tag::Special;
  if (ka == tag::Float || kb == tag::Float) return tag::Float;
  if (ka == tag::BigInt || kb == tag::BigInt) return tag::BigInt;
  return tag::SmallInt;
}

// The value of a number as a double (an integer converted exactly as far as
// a double holds it); 0.0 for anything else.
double number_to_double(LispValue v);

// ---- comparisons (no allocation) ---------------------------------------------------
// -1, 0 or 1 as the integer a is below, equal to or above the integer b.
int integer_compare(LispValue a, LispValue b);
// -1, 0 or 1 as the integer is negative, zero or positive.
int integer_sign(LispValue integer);

// ---- integer arithmetic on the ValueStack -------------------------------------
// Each takes its operands from the top of the ValueStack (the first operand
// deeper) and replaces them with the normalised result. The operands must be
// integers; anything else counts as 0. A result too large for the
// BigDigitPool ends in the large-number failure.

// a b -> a + b
void integer_add();
// a b -> a - b
void integer_subtract();
// a b -> a * b
void integer_multiply();
// a b -> quotient remainder (two results) of truncating division: the
// quotient is rounded toward zero and the remainder has the sign of a. The
// caller makes sure b is not zero; if it is, the quotient is 0 and the
// remainder a.
void integer_divide();
// a -> -a
void integer_negate();
