// Integers taken apart: their prime factors as a product, and the sorted
// lists of their divisors that the searches for polynomial factors try.
#include <algorithm>

#include "calc/factoring.h"
#include "calc/factoring_parts.h"
#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/simplifier.h"

namespace {

// Replaces the integer on top of the stack by its magnitude.
void make_top_absolute() {
  if (integer_sign(slot_value(StackTop)) < 0) integer_negate();
}

// Pushes the positive divisors of the magnitude on top of the stack, which
// it replaces, one per slot in increasing order, and answers how many. The
// divisors come from the prime factors: each run of a prime p of length e
// multiplies every divisor found so far by p, p^2 ... p^e.
int push_divisor_slots() {
  make_top_absolute();
  prime_factors();
  const int primes = StackTop;
  PUSHNIL(2);
  const int prime = primes + 1, power = primes + 2;
  const int first = StackTop + 1;
  LPUSH(small_int(1));
  while (is_pair(slot_value(primes))) {
    slot_ref(prime) = car_of(slot_value(primes));
    int run = 0;
    while (is_pair(slot_value(primes)) && integer_compare(car_of(slot_value(primes)), slot_value(prime)) == 0) {
      slot_ref(primes) = cdr_of(slot_value(primes));
      ++run;
    }
    // The list ends with the cofactor that trial division left: 1 for a
    // number that factored completely, 0 for 0.
    if (slot_value(prime) == small_int(1)) continue;
    if (slot_value(prime) == small_int(0)) {
      slot_ref(first) = small_int(0);
      continue;
    }
    const int found = StackTop - first + 1;
    slot_ref(power) = small_int(1);
    for (int k = 0; k < run; ++k) {
      LPUSH(slot_value(power));
      LPUSH(slot_value(prime));
      integer_multiply();
      slot_ref(power) = LPOP();
      for (int j = 0; j < found; ++j) {
        LPUSH(slot_value(first + j));
        LPUSH(slot_value(power));
        integer_multiply();
      }
    }
  }
  const int count = StackTop - first + 1;
  std::sort(&ValueStack[first], &ValueStack[first] + count,
            [](LispValue a, LispValue b) { return integer_compare(a, b) < 0; });
  // The divisors move down over the prime list and the two work slots.
  for (int j = 0; j < count; ++j) slot_ref(primes + j) = slot_value(first + j);
  StackTop = primes + count - 1;
  return count;
}

}  // namespace

namespace factoring {

// (n) -> the positive divisors of |n|, increasing
void positive_divisors() {
  check_machine_stack();
  const int count = push_divisor_slots();
  LPUSH(NIL);
  CONSN(count);
}

// (n) -> the positive divisors of |n|, then their negatives
void signed_divisors() {
  check_machine_stack();
  const int count = push_divisor_slots();
  const int first = StackTop - count + 1;
  if (slot_value(first) != small_int(0)) {
    for (int j = 0; j < count; ++j) {
      LPUSH(slot_value(first + j));
      integer_negate();
    }
  }
  const int total = StackTop - first + 1;
  LPUSH(NIL);
  CONSN(total);
}

// (n) -> n factored into primes
void factor_integer() {
  const int base = native_enter(1);
  const LispValue n = slot_value(base);
  if (n == small_int(-1)) {
    native_return(base, n);
    return;
  }
  const bool negative = integer_sign(n) < 0;
  if (negative) LPUSH(small_int(-1));
  LPUSH(slot_value(base));
  make_top_absolute();
  prime_factors();
  product_of_list();
  if (negative) MUL();
  native_return(base, LPOP());
}

}  // namespace factoring
