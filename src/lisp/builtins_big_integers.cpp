// Integer arithmetic on sign-and-magnitude numbers with base-256 magnitudes,
// least significant byte first, as the BigDigitPool stores them.
//
// Operands are copied out of the pool into local magnitudes before anything
// is built: building a result may run the big-integer collector, which
// compacts the pool and moves every digit. Results go straight onto the
// ValueStack, where the collector sees them.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "lisp/arithmetic.h"
#include "lisp/equality.h"
#include "lisp/exhaustion.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

namespace {

// Room for a product of two stored numbers, which together cannot hold more
// digits than the pool, plus the carry byte of a sum.
constexpr int MagnitudeCapacity = 2 * BigDigitPoolSize + 2;

// A signed integer being worked on: `length` significant digit bytes (no
// high zero bytes; 0 for the value zero).
struct Magnitude {
  int length;
  bool negative;
  std::array<std::uint8_t, MagnitudeCapacity> digit;
};

// Drops high zero bytes.
void trim(Magnitude& m) {
  while (m.length > 0 && m.digit[m.length - 1] == 0) --m.length;
}

// Digit bytes of a big integer that lie inside the pool.
int stored_length(const BigDescriptor& d) {
  int start = d.digits % BigDigitPoolSize;
  return std::min<int>(d.length, BigDigitPoolSize - start);
}

// Copies an integer's sign and magnitude out of its store; anything that is
// not an integer reads as zero.
void read_integer(LispValue v, Magnitude& out) {
  out.length = 0;
  out.negative = false;
  if (is_small_int(v)) {
    int n = small_int_value(v);
    out.negative = n < 0;
    unsigned magnitude = static_cast<unsigned>(n < 0 ? -n : n);
    out.digit[0] = static_cast<std::uint8_t>(magnitude & 0xFF);
    out.digit[1] = static_cast<std::uint8_t>(magnitude >> 8);
    out.length = 2;
  } else if (is_big_int(v)) {
    const BigDescriptor& d = big_descriptor(v);
    out.length = stored_length(d);
    out.negative = d.sign != 0;
    std::memcpy(out.digit.data(), big_digits(v), static_cast<std::size_t>(out.length));
  }
  trim(out);
}

// The normalised integer of a magnitude; one too long for the pool can never
// be stored and takes the pool's failure at once.
LispValue build_integer(Magnitude& m) {
  trim(m);
  if (m.length > BigDigitPoolSize) big_digit_pool_exhausted();
  return make_integer_from_magnitude(m.digit.data(), m.length, m.negative && m.length > 0);
}

// -1, 0 or 1 comparing the magnitudes only.
int compare_magnitudes(const Magnitude& a, const Magnitude& b) {
  if (a.length != b.length) return a.length < b.length ? -1 : 1;
  for (int i = a.length - 1; i >= 0; --i) {
    if (a.digit[i] != b.digit[i]) return a.digit[i] < b.digit[i] ? -1 : 1;
  }
  return 0;
}

// out = |a| + |b|; out may be either operand.
void add_magnitudes(const Magnitude& a, const Magnitude& b, Magnitude& out) {
  const Magnitude& longer = a.length >= b.length ? a : b;
  const Magnitude& shorter = a.length >= b.length ? b : a;
  int longer_length = longer.length;
  int shorter_length = shorter.length;
  unsigned carry = 0;
  for (int i = 0; i < longer_length; ++i) {
    unsigned sum = longer.digit[i] + (i < shorter_length ? shorter.digit[i] : 0u) + carry;
    out.digit[i] = static_cast<std::uint8_t>(sum & 0xFF);
    carry = sum >> 8;
  }
  out.length = longer_length;
  if (carry) out.digit[out.length++] = static_cast<std::uint8_t>(carry);
}

// out = |a| - |b| where |a| >= |b|; out may be either operand.
void subtract_magnitudes(const Magnitude& a, const Magnitude& b, Magnitude& out) {
  int a_length = a.length;
  int b_length = b.length;
  int borrow = 0;
  for (int i = 0; i < a_length; ++i) {
    int difference = a.digit[i] - (i < b_length ? b.digit[i] : 0) - borrow;
    borrow = difference < 0 ? 1 : 0;
    out.digit[i] = static_cast<std::uint8_t>(difference + (borrow << 8));
  }
  out.length = a_length;
  trim(out);
}

// out = |a| * |b|; out must be neither operand.
void multiply_magnitudes(const Magnitude& a, const Magnitude& b, Magnitude& out) {
  out.length = a.length + b.length;
  std::fill_n(out.digit.begin(), out.length, std::uint8_t{0});
  for (int i = 0; i < a.length; ++i) {
    unsigned carry = 0;
    unsigned ai = a.digit[i];
    if (ai == 0) continue;
    for (int j = 0; j < b.length; ++j) {
      unsigned t = ai * b.digit[j] + out.digit[i + j] + carry;
      out.digit[i + j] = static_cast<std::uint8_t>(t & 0xFF);
      carry = t >> 8;
    }
    for (int k = i + b.length; carry != 0; ++k) {
      unsigned t = out.digit[k] + carry;
      out.digit[k] = static_cast<std::uint8_t>(t & 0xFF);
      carry = t >> 8;
    }
  }
  trim(out);
}

// The divisor and dividend of a long division, shifted; kept out of the
// machine stack for its size.
std::array<int, MagnitudeCapacity> ShiftedDivisor;
std::array<int, MagnitudeCapacity + 1> ShiftedDividend;

// quotient = |u| / |v| and remainder = |u| mod |v| for a non-zero v, by long
// division in base 256 (each quotient digit estimated from the top two
// digits and corrected at most twice). Outputs must be distinct from inputs.
void divide_magnitudes(const Magnitude& u, const Magnitude& v, Magnitude& quotient, Magnitude& remainder) {
  quotient.length = 0;
  remainder.length = 0;
  if (compare_magnitudes(u, v) < 0) {
    remainder.length = u.length;
    std::copy_n(u.digit.begin(), u.length, remainder.digit.begin());
    return;
  }
  const int n = v.length;
  const int m = u.length - n;
  if (n == 1) {
    unsigned divisor = v.digit[0];
    unsigned rest = 0;
    for (int i = u.length - 1; i >= 0; --i) {
      unsigned current = rest * 256 + u.digit[i];
      quotient.digit[i] = static_cast<std::uint8_t>(current / divisor);
      rest = current % divisor;
    }
    quotient.length = u.length;
    trim(quotient);
    remainder.digit[0] = static_cast<std::uint8_t>(rest);
    remainder.length = 1;
    trim(remainder);
    return;
  }

  // Shift both so that the divisor's top digit has its high bit set, which
  // keeps the digit estimates within two of the truth.
  const int shift = std::countl_zero(v.digit[n - 1]);
  std::array<int, MagnitudeCapacity>& vn = ShiftedDivisor;
  std::array<int, MagnitudeCapacity + 1>& un = ShiftedDividend;
  for (int i = n - 1; i > 0; --i) {
    vn[i] = ((v.digit[i] << shift) | (shift ? v.digit[i - 1] >> (8 - shift) : 0)) & 0xFF;
  }
  vn[0] = (v.digit[0] << shift) & 0xFF;
  un[u.length] = shift ? u.digit[u.length - 1] >> (8 - shift) : 0;
  for (int i = u.length - 1; i > 0; --i) {
    un[i] = ((u.digit[i] << shift) | (shift ? u.digit[i - 1] >> (8 - shift) : 0)) & 0xFF;
  }
  un[0] = (u.digit[0] << shift) & 0xFF;

  for (int j = m; j >= 0; --j) {
    int top = un[j + n] * 256 + un[j + n - 1];
    int qhat = top / vn[n - 1];
    int rhat = top % vn[n - 1];
    while (qhat >= 256 || qhat * vn[n - 2] > rhat * 256 + un[j + n - 2]) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= 256) break;
    }
    // Multiply and subtract qhat times the divisor from the current window.
    int borrow = 0;
    for (int i = 0; i < n; ++i) {
      int product = qhat * vn[i];
      int t = un[i + j] - borrow - (product & 0xFF);
      un[i + j] = t & 0xFF;
      borrow = (product >> 8) - (t >> 8);
    }
    int t = un[j + n] - borrow;
    un[j + n] = t & 0xFF;
    if (t < 0) {
      // The estimate was one too large: add the divisor back.
      --qhat;
      int carry = 0;
      for (int i = 0; i < n; ++i) {
        int s = un[i + j] + vn[i] + carry;
        un[i + j] = s & 0xFF;
        carry = s >> 8;
      }
      un[j + n] = (un[j + n] + carry) & 0xFF;
    }
    quotient.digit[j] = static_cast<std::uint8_t>(qhat);
  }
  quotient.length = m + 1;
  trim(quotient);

  // The remainder is left in the low n digits (un[n] is 0 by now).
  for (int i = 0; i < n; ++i) {
    int high_bits = shift ? un[i + 1] << (8 - shift) : 0;
    remainder.digit[i] = static_cast<std::uint8_t>(((un[i] >> shift) | high_bits) & 0xFF);
  }
  remainder.length = n;
  trim(remainder);
}

// out = a + b with signs; out may be either operand.
void add_signed(const Magnitude& a, const Magnitude& b, Magnitude& out) {
  if (a.negative == b.negative) {
    bool negative = a.negative;
    add_magnitudes(a, b, out);
    out.negative = negative;
  } else if (compare_magnitudes(a, b) >= 0) {
    bool negative = a.negative;
    subtract_magnitudes(a, b, out);
    out.negative = negative;
  } else {
    bool negative = b.negative;
    subtract_magnitudes(b, a, out);
    out.negative = negative;
  }
}

// Work areas of the stack entry points. They do not nest (none of them calls
// back into LISP code), so one set serves all; keeping them out of the
// machine stack leaves its reserve to the recursion of native code.
Magnitude OperandA;
Magnitude OperandB;
Magnitude ResultQ;
Magnitude ResultR;

// Replaces the two operands on top with the one value built from `result`.
void replace_two_by(Magnitude& result) {
  LispValue built = build_integer(result);
  slot_ref(StackTop - 1) = built;
  LPOP();
}

}  // namespace

// Whether two big integers have the same sign, length and digit bytes.
bool big_integers_equal(LispValue a, LispValue b) {
  const BigDescriptor& da = big_descriptor(a);
  const BigDescriptor& db = big_descriptor(b);
  int length = stored_length(da);
  if (da.sign != db.sign || length != stored_length(db) || da.length != db.length) return false;
  return std::memcmp(big_digits(a), big_digits(b), static_cast<std::size_t>(length)) == 0;
}

// A number as a double; 0.0 for anything else.
double number_to_double(LispValue v) {
  if (is_float(v)) return float_value(v);
  if (is_integer(v)) return integer_to_double(v);
  return 0.0;
}

// The sign of an integer; big integers are never zero.
int integer_sign(LispValue integer) {
  if (is_small_int(integer)) {
    int n = small_int_value(integer);
    return (n > 0) - (n < 0);
  }
  if (!is_big_int(integer)) return 0;
  return big_descriptor(integer).sign ? -1 : 1;
}

// Orders two integers by sign, then by magnitude.
int integer_compare(LispValue a, LispValue b) {
  if (is_small_int(a) && is_small_int(b)) {
    int x = small_int_value(a);
    int y = small_int_value(b);
    return (x > y) - (x < y);
  }
  read_integer(a, OperandA);
  read_integer(b, OperandB);
  bool a_negative = OperandA.negative && OperandA.length > 0;
  bool b_negative = OperandB.negative && OperandB.length > 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  int by_magnitude = compare_magnitudes(OperandA, OperandB);
  return a_negative ? -by_magnitude : by_magnitude;
}

// a b -> a + b
void integer_add() {
  read_integer(element(1), OperandA);
  read_integer(element(0), OperandB);
  add_signed(OperandA, OperandB, ResultQ);
  replace_two_by(ResultQ);
}

// a b -> a - b
void integer_subtract() {
  read_integer(element(1), OperandA);
  read_integer(element(0), OperandB);
  OperandB.negative = !OperandB.negative;
  add_signed(OperandA, OperandB, ResultQ);
  replace_two_by(ResultQ);
}

// a b -> a * b
void integer_multiply() {
  read_integer(element(1), OperandA);
  read_integer(element(0), OperandB);
  multiply_magnitudes(OperandA, OperandB, ResultQ);
  ResultQ.negative = OperandA.negative != OperandB.negative;
  replace_two_by(ResultQ);
}

// a b -> quotient remainder
void integer_divide() {
  read_integer(element(1), OperandA);
  read_integer(element(0), OperandB);
  if (OperandB.length == 0) {
    ResultQ.length = 0;
    ResultQ.negative = false;
    ResultR = OperandA;
  } else {
    divide_magnitudes(OperandA, OperandB, ResultQ, ResultR);
    ResultQ.negative = OperandA.negative != OperandB.negative;
    ResultR.negative = OperandA.negative;
  }
  // The quotient goes onto the stack before the remainder is built, so that
  // the collector a second allocation may run keeps it.
  slot_ref(StackTop - 1) = build_integer(ResultQ);
  slot_ref(StackTop) = build_integer(ResultR);
}

// a -> -a, a new big integer of the other sign.
void integer_negate() {
  read_integer(element(0), OperandA);
  OperandA.negative = !OperandA.negative;
  slot_ref(StackTop) = build_integer(OperandA);
}
