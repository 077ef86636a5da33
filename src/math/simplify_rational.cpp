// Exact arithmetic on integers and rationals: the reduced rational of two
// integers, Euclid's greatest common divisor, integer powers, the sum,
// product, quotient and power of exact numbers, and the prime factors of an
// integer. Small operands take a path in machine arithmetic; everything
// else goes through the LISP machine's integer arithmetic on the ValueStack.
#include <cstdint>
#include <cstdlib>

#include "lisp/arithmetic.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

using simplify::exact_denominator;
using simplify::exact_numerator;

// Euclid's algorithm on machine integers.
long long machine_gcd(long long a, long long b) {
  a = std::llabs(a);
  b = std::llabs(b);
  while (b != 0) {
    long long r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Pushes the reduced rational n/d of two machine integers, d not 0.
void push_machine_rational(long long n, long long d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  long long g = machine_gcd(n, d);
  if (g > 1) {
    n /= g;
    d /= g;
  }
  LPUSH(make_integer(static_cast<long>(n)));
  if (d == 1 || n == 0) return;
  LPUSH(make_integer(static_cast<long>(d)));
  RATNUM();
}

// The numerator and denominator of an exact number when both are small
// integers.
bool small_parts(LispValue x, long long& n, long long& d) {
  LispValue numerator = exact_numerator(x), denominator = exact_denominator(x);
  if (!is_small_int(numerator) || !is_small_int(denominator)) return false;
  n = small_int_value(numerator);
  d = small_int_value(denominator);
  return true;
}

// Both operands of a two-operand rational native, in slots base and
// base+1, as small fractions p/q and r/s, when both are.
bool small_operands(int base, long long& p, long long& q, long long& r, long long& s) {
  return small_parts(slot_value(base), p, q) && small_parts(slot_value(base + 1), r, s);
}

// Which part of an exact number a cross product takes.
enum class Part { Numerator, Denominator };

// The numerator or denominator of an exact number.
LispValue exact_part(LispValue x, Part part) {
  return part == Part::Numerator ? exact_numerator(x) : exact_denominator(x);
}

// Pushes the integer product of part `first` of the operand in slot base
// and part `second` of the one in slot base+1: the cross products that the
// rational sum, product and quotient are made of.
void push_parts_product(int base, Part first, Part second) {
  LPUSH(exact_part(slot_value(base), first));
  LPUSH(exact_part(slot_value(base + 1), second));
  integer_multiply();
}

// Replaces the integer in `slot` by its absolute value.
void make_slot_absolute(int slot) {
  if (integer_sign(slot_value(slot)) >= 0) return;
  LPUSH(slot_value(slot));
  integer_negate();
  slot_ref(slot) = LPOP();
}

// (a b) -> the quotient of truncating division, the remainder dropped.
void integer_truncating_quotient() {
  integer_divide();
  LPOP();
}

// The magnitude of an integer as an unsigned 64-bit number, when it fits.
bool magnitude_u64(LispValue integer, std::uint64_t& magnitude) {
  if (is_small_int(integer)) {
    magnitude = static_cast<std::uint64_t>(std::llabs(small_int_value(integer)));
    return true;
  }
  const BigDescriptor& descriptor = big_descriptor(integer);
  if (descriptor.length > 8) return false;
  const std::uint8_t* digits = big_digits(integer);
  magnitude = 0;
  for (int i = descriptor.length - 1; i >= 0; --i) magnitude = (magnitude << 8) | digits[i];
  return true;
}

// The integer of an unsigned 64-bit magnitude.
LispValue integer_from_u64(std::uint64_t magnitude) {
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(magnitude >> (8 * i));
  return make_integer_from_magnitude(bytes, 8, false);
}

// The exponent of an integer power as a machine number; a big exponent is
// beyond anything the stores can hold, so its size only needs to exceed
// that.
long long power_exponent(LispValue n) {
  if (is_small_int(n)) return small_int_value(n);
  return integer_sign(n) < 0 ? -(1LL << 40) : (1LL << 40);
}

// Prime factors of a magnitude that fits in 64 bits, appended to the list
// in slots head and last.
void append_machine_factors(std::uint64_t m, int head, int last) {
  while (m % 2 == 0 && m >= 4) {
    arithmetic_poll_break();
    LPUSH(small_int(2));
    forms::append_top(head, last);
    m /= 2;
  }
  std::uint64_t divisor = 3;
  while (divisor <= m / divisor) {
    arithmetic_poll_break();
    if (m % divisor == 0) {
      LPUSH(integer_from_u64(divisor));
      forms::append_top(head, last);
      m /= divisor;
    } else {
      divisor += 2;
    }
  }
  LPUSH(integer_from_u64(m));
  forms::append_top(head, last);
}

// Whether the integer in `slot` is even.
bool slot_even(int slot) {
  LispValue v = slot_value(slot);
  if (is_small_int(v)) return (small_int_value(v) & 1) == 0;
  return (big_digits(v)[0] & 1) == 0;
}

// Whether `divisor` divides the integer in `slot`: the stack is left as it
// was, and on success the quotient replaces the slot's value.
bool divide_slot_exactly(int slot, LispValue divisor_value) {
  LPUSH(slot_value(slot));
  LPUSH(divisor_value);
  integer_divide();
  bool exact = element(0) == small_int(0);
  if (exact) slot_ref(slot) = element(1);
  LPOP();
  LPOP();
  return exact;
}

// Prime factors of any magnitude by trial division on the LISP machine's
// integers; m_slot holds the magnitude, divisor_slot a work slot.
void append_big_factors(int m_slot, int divisor_slot, int head, int last) {
  while (slot_even(m_slot) && integer_compare(slot_value(m_slot), small_int(4)) >= 0) {
    arithmetic_poll_break();
    divide_slot_exactly(m_slot, small_int(2));
    LPUSH(small_int(2));
    forms::append_top(head, last);
  }
  slot_ref(divisor_slot) = small_int(3);
  for (;;) {
    arithmetic_poll_break();
    std::uint64_t small_m;
    if (magnitude_u64(slot_value(m_slot), small_m) && is_small_int(slot_value(divisor_slot))) {
      // What is left fits in machine arithmetic; the divisor so far is
      // below 4096 and every smaller divisor has been tried.
      std::uint64_t divisor = static_cast<std::uint64_t>(small_int_value(slot_value(divisor_slot)));
      while (divisor <= small_m / divisor) {
        arithmetic_poll_break();
        if (small_m % divisor == 0) {
          LPUSH(integer_from_u64(divisor));
          forms::append_top(head, last);
          small_m /= divisor;
        } else {
          divisor += 2;
        }
      }
      LPUSH(integer_from_u64(small_m));
      forms::append_top(head, last);
      return;
    }
    LPUSH(slot_value(divisor_slot));
    DUP();
    integer_multiply();
    bool beyond = integer_compare(element(0), slot_value(m_slot)) > 0;
    LPOP();
    if (beyond) break;
    if (divide_slot_exactly(m_slot, slot_value(divisor_slot))) {
      LPUSH(slot_value(divisor_slot));
      forms::append_top(head, last);
    } else {
      LPUSH(slot_value(divisor_slot));
      LPUSH(small_int(2));
      integer_add();
      slot_ref(divisor_slot) = LPOP();
    }
  }
  LPUSH(slot_value(m_slot));
  forms::append_top(head, last);
}

}  // namespace

namespace simplify {

// Whether x is an integer or a RATNUM.
bool is_exact_number(LispValue x) { return is_integer(x) || has_head(x, id::RATNUM); }

// The numerator of an exact number or (n d) payload.
LispValue exact_numerator(LispValue x) {
  if (is_integer(x)) return x;
  if (has_head(x, id::RATNUM)) return forms::second(x);
  return car_or_self(x);
}

// The denominator of an exact number or (n d) payload; 1 for an integer.
LispValue exact_denominator(LispValue x) {
  if (is_integer(x)) return small_int(1);
  if (has_head(x, id::RATNUM)) return forms::third(x);
  return forms::second(x);
}

// The sign of an exact number, which its numerator carries.
int exact_sign(LispValue x) {
  LispValue numerator = exact_numerator(x);
  return is_integer(numerator) ? integer_sign(numerator) : 0;
}

// (a b) -> gcd(|a|, |b|)
void integer_gcd() {
  int base = native_enter(2);
  const int a = base, b = base + 1;
  make_slot_absolute(a);
  make_slot_absolute(b);
  while (slot_value(b) != small_int(0)) {
    if (is_small_int(slot_value(a)) && is_small_int(slot_value(b))) {
      long long g = machine_gcd(small_int_value(slot_value(a)), small_int_value(slot_value(b)));
      native_return(base, small_int(static_cast<int>(g)));
      return;
    }
    LPUSH(slot_value(a));
    LPUSH(slot_value(b));
    integer_divide();
    slot_ref(a) = slot_value(b);
    slot_ref(b) = element(0);
    LPOP();
    LPOP();
  }
  native_return(base, slot_value(a));
}

// (a b) -> a / b, exact
void integer_quotient() {
  int base = native_enter(2);
  if (is_small_int(slot_value(base)) && is_small_int(slot_value(base + 1))) {
    push_machine_rational(small_int_value(slot_value(base)), small_int_value(slot_value(base + 1)));
    native_return(base, LPOP());
    return;
  }
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  integer_divide();
  if (element(0) == small_int(0)) {
    LPOP();
    native_return(base, LPOP());
    return;
  }
  LPOP();
  LPOP();
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  make_rational();
  native_return(base, LPOP());
}

// (b n) -> b^n
void integer_power() {
  int base = native_enter(2, 1);
  const int power_base = base, result = base + 2;
  long long n = power_exponent(slot_value(base + 1));
  LispValue b = slot_value(power_base);
  if (n <= 0 || b == small_int(1)) {
    native_return(base, small_int(1));
    return;
  }
  if (b == small_int(0)) {
    native_return(base, small_int(0));
    return;
  }
  if (b == small_int(-1)) {
    native_return(base, small_int(n % 2 == 0 ? 1 : -1));
    return;
  }
  // Squaring from the highest bit of the exponent down.
  int top_bit = 62;
  while (((n >> top_bit) & 1) == 0) --top_bit;
  slot_ref(result) = small_int(1);
  for (int bit = top_bit; bit >= 0; --bit) {
    arithmetic_poll_break();
    LPUSH(slot_value(result));
    DUP();
    integer_multiply();
    if ((n >> bit) & 1) {
      LPUSH(slot_value(power_base));
      integer_multiply();
    }
    slot_ref(result) = LPOP();
  }
  native_return(base, slot_value(result));
}

// (x y) -> x + y
void rational_sum() {
  int base = native_enter(2);
  long long p, q, r, s;
  if (small_operands(base, p, q, r, s)) {
    push_machine_rational(p * s + q * r, q * s);
    native_return(base, LPOP());
    return;
  }
  push_parts_product(base, Part::Numerator, Part::Denominator);
  push_parts_product(base, Part::Denominator, Part::Numerator);
  integer_add();
  push_parts_product(base, Part::Denominator, Part::Denominator);
  make_rational();
  native_return(base, LPOP());
}

// (x y) -> x * y
void rational_product() {
  int base = native_enter(2);
  long long p, q, r, s;
  if (small_operands(base, p, q, r, s)) {
    push_machine_rational(p * r, q * s);
    native_return(base, LPOP());
    return;
  }
  push_parts_product(base, Part::Numerator, Part::Numerator);
  push_parts_product(base, Part::Denominator, Part::Denominator);
  make_rational();
  native_return(base, LPOP());
}

// (x y) -> x / y
void rational_quotient() {
  int base = native_enter(2);
  long long p, q, r, s;
  if (small_operands(base, p, q, r, s) && r != 0) {
    push_machine_rational(p * s, q * r);
    native_return(base, LPOP());
    return;
  }
  push_parts_product(base, Part::Numerator, Part::Denominator);
  push_parts_product(base, Part::Denominator, Part::Numerator);
  make_rational();
  native_return(base, LPOP());
}

// (x k) -> x^k
void rational_power() {
  int base = native_enter(2);
  const int x = base, k = base + 1;
  bool reciprocal = integer_sign(slot_value(k)) < 0;
  if (reciprocal) {
    LPUSH(slot_value(k));
    integer_negate();
    slot_ref(k) = LPOP();
  }
  LPUSH(exact_numerator(slot_value(x)));
  LPUSH(slot_value(k));
  integer_power();
  LPUSH(exact_denominator(slot_value(x)));
  LPUSH(slot_value(k));
  integer_power();
  if (reciprocal) SWAP();
  make_rational();
  native_return(base, LPOP());
}

// (x) -> -x
void exact_negate() {
  int base = native_enter(1);
  if (is_integer(slot_value(base))) {
    LPUSH(slot_value(base));
    integer_negate();
  } else {
    LPUSH(exact_numerator(slot_value(base)));
    integer_negate();
    LPUSH(exact_denominator(slot_value(base)));
    RATNUM();
  }
  native_return(base, LPOP());
}

}  // namespace simplify

// (n d) -> n/d reduced. A zero denominator, which no caller of the
// arithmetic passes, gives the undefined quotient rather than a malformed
// RATNUM.
void make_rational() {
  int base = native_enter(2, 1);
  const int n = base, d = base + 1, g = base + 2;
  if (slot_value(d) == small_int(0)) {
    LPUSH(id::QUOT);
    LPUSH(slot_value(n));
    LPUSH(small_int(0));
    LIST3();
    UNDEFINED();
    native_return(base, LPOP());
    return;
  }
  if (is_small_int(slot_value(n)) && is_small_int(slot_value(d))) {
    push_machine_rational(small_int_value(slot_value(n)), small_int_value(slot_value(d)));
    native_return(base, LPOP());
    return;
  }
  if (integer_sign(slot_value(d)) < 0) {
    for (int slot : {n, d}) {
      LPUSH(slot_value(slot));
      integer_negate();
      slot_ref(slot) = LPOP();
    }
  }
  LPUSH(slot_value(n));
  LPUSH(slot_value(d));
  simplify::integer_gcd();
  slot_ref(g) = LPOP();
  if (slot_value(g) != small_int(1) && slot_value(g) != small_int(0)) {
    for (int slot : {n, d}) {
      LPUSH(slot_value(slot));
      LPUSH(slot_value(g));
      integer_truncating_quotient();
      slot_ref(slot) = LPOP();
    }
  }
  if (slot_value(d) == small_int(1) || slot_value(n) == small_int(0)) {
    native_return(base, slot_value(n));
    return;
  }
  LPUSH(slot_value(n));
  LPUSH(slot_value(d));
  RATNUM();
  native_return(base, LPOP());
}

// (n) -> the prime factors of |n|, ascending, the remainder last.
void prime_factors() {
  int base = native_enter(1, 3);
  const int m = base, divisor = base + 1, head = base + 2, last = base + 3;
  if (!is_integer(slot_value(m))) {
    LPUSH(slot_value(m));
    LIST1();
    native_return(base, LPOP());
    return;
  }
  make_slot_absolute(m);
  std::uint64_t magnitude;
  if (magnitude_u64(slot_value(m), magnitude)) {
    append_machine_factors(magnitude, head, last);
  } else {
    append_big_factors(m, divisor, head, last);
  }
  native_return(base, slot_value(head));
}
