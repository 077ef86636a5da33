// The arithmetic built-ins: small, big and floating numbers, the sign rules
// of truncating division, normalised results, errors with their culprits,
// big integers cross-checked against 128-bit and decimal reference
// arithmetic on random values, and behaviour under a full digit pool.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "builtins_support.h"
#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"

namespace {

using Arithmetic = LispTest;
using Int128 = __int128;

// Pushes the integer v, normalised.
void push_integer(Int128 v) {
  // The sign is split off first because the digit bytes hold only a magnitude.
  bool negative = v < 0;
  // Negating after the conversion to unsigned keeps even the lowest Int128 value defined, since
  // its magnitude does not fit the signed type.
  unsigned __int128 magnitude =
      negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  std::uint8_t bytes[16];
  int length = 0;
  // Bytes go out least significant first: 4096 becomes 0x00, 0x10 with length 2. Zero never enters
  // the loop and is passed on with length 0. Sixteen bytes are enough for any 128-bit magnitude.
  while (magnitude != 0) {
    bytes[length++] = static_cast<std::uint8_t>(magnitude & 0xFF);
    magnitude >>= 8;
  }
  LPUSH(make_integer_from_magnitude(bytes, length, negative));
}

// The value of an integer of at most 16 digit bytes.
Int128 integer_value(LispValue v) {
  if (is_small_int(v)) return small_int_value(v);
  EXPECT_TRUE(is_big_int(v));
  const BigDescriptor& d = big_descriptor(v);
  // Fifteen bytes are 120 bits, so the sum built below stays within the signed 128-bit range.
  EXPECT_LE(d.length, 15);
  Int128 value = 0;
  // The digits are stored least significant first, so folding starts at the top byte. Bytes 0x00,
  // 0x10 give 16 * 256 + 0 = 4096.
  for (int i = d.length - 1; i >= 0; --i) value = value * 256 + big_digits(v)[i];
  return d.sign ? -value : value;
}

// The stream library has no output for __int128, so values are compared and reported as text.
// Digits come out lowest first and the sign is appended last, so that one reversal puts everything
// in order: -70 collects "07-" and becomes "-70".
std::string decimal(Int128 v) {
  if (v == 0) return "0";
  bool negative = v < 0;
  unsigned __int128 m = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  std::string digits;
  while (m != 0) {
    digits += static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  }
  if (negative) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// Whether v is in normal form: small exactly when it fits.
void expect_normalised(LispValue v, const std::string& context) {
  // A big integer must have no zero byte on top, and a two-byte one must be at least 0x1000. So
  // 4095 has to be small, and 4096 is the first magnitude that may be big.
  if (is_big_int(v)) {
    const BigDescriptor& d = big_descriptor(v);
    ASSERT_GE(d.length, 2) << context;
    EXPECT_NE(big_digits(v)[d.length - 1], 0) << context;
    if (d.length == 2) {
      EXPECT_GE(big_digits(v)[1], 0x10) << context;
    }
  } else {
    EXPECT_TRUE(is_small_int(v)) << context;
  }
}

// Calls a native on integer arguments and answers its result's printed form.
std::string on_integers(void (*native)(), std::initializer_list<Int128> arguments) {
  // The depth is noted before the arguments go on, because a native replaces its arguments by one
  // result. Resetting StackTop to it afterwards drops that result, even if the native left the
  // wrong number of elements.
  int depth = StackTop;
  for (Int128 a : arguments) push_integer(a);
  native();
  EXPECT_EQ(StackTop, depth + 1);
  // The result is turned into text while it is still on the stack.
  std::string result = printed_form(element(0));
  StackTop = depth;
  return result;
}

// The arguments crowd around the points where the representation changes: 4095 to 4096 between
// small and big, and 65535 to 65536 where a third digit byte is needed. DIVIDE answers a pair of
// quotient and remainder, truncated towards zero, so the remainder takes the dividend's sign: -7
// by 2 is (-3 . -1), since -3 * 2 - 1 = -7.
TEST_F(Arithmetic, SmallBigAndFloatingOperations) {
  struct Case {
    void (*native)();
    const char* name;
    std::initializer_list<Int128> arguments;
    const char* result;
  };
  const Case cases[] = {
      {PLUS, "PLUS", {2, 3}, "5"},
      {PLUS, "PLUS", {4095, 4095}, "8190"},
      {PLUS, "PLUS", {-4095, -4095}, "-8190"},
      {PLUS, "PLUS", {4096, -1}, "4095"},
      {PLUS, "PLUS", {100000, -100000}, "0"},
      {PLUS, "PLUS", {65535, 1}, "65536"},
      {DIFFERENCE, "DIFFERENCE", {10000, 9999}, "1"},
      {DIFFERENCE, "DIFFERENCE", {3, 10}, "-7"},
      {DIFFERENCE, "DIFFERENCE", {-4095, 4095}, "-8190"},
      {DIFFERENCE, "DIFFERENCE", {70000, 70000}, "0"},
      {TIMES, "TIMES", {100, 100}, "10000"},
      {TIMES, "TIMES", {-4095, 4095}, "-16769025"},
      {TIMES, "TIMES", {64, 64}, "4096"},
      {TIMES, "TIMES", {0, 100000}, "0"},
      {TIMES, "TIMES", {100000, -100000}, "-10000000000"},
      {DIVIDE, "DIVIDE", {7, 2}, "(3 . 1)"},
      {DIVIDE, "DIVIDE", {-7, 2}, "(-3 . -1)"},
      {DIVIDE, "DIVIDE", {7, -2}, "(-3 . 1)"},
      {DIVIDE, "DIVIDE", {-7, -2}, "(3 . -1)"},
      {DIVIDE, "DIVIDE", {10000, -3}, "(-3333 . 1)"},
      {DIVIDE, "DIVIDE", {-10000, 3}, "(-3333 . -1)"},
      {DIVIDE, "DIVIDE", {-10000, -3}, "(3333 . -1)"},
      {DIVIDE, "DIVIDE", {10000, 3}, "(3333 . 1)"},
      {DIVIDE, "DIVIDE", {3, 10000}, "(0 . 3)"},
      {DIVIDE, "DIVIDE", {-3, 10000}, "(0 . -3)"},
      {DIVIDE, "DIVIDE", {100000000, 10000}, "(10000 . 0)"},
      {DIVIDE, "DIVIDE", {-4095, -1}, "(4095 . 0)"},
      {QUOTIENT, "QUOTIENT", {-7, 2}, "-3"},
      {QUOTIENT, "QUOTIENT", {10000, -3}, "-3333"},
      {REMAINDER, "REMAINDER", {-7, 2}, "-1"},
      {REMAINDER, "REMAINDER", {10000, -3}, "1"},
      {MINUS, "MINUS", {5}, "-5"},
      {MINUS, "MINUS", {-4095}, "4095"},
      {MINUS, "MINUS", {70000}, "-70000"},
      {MINUS, "MINUS", {0}, "0"},
      {PLUS1, "PLUS1", {4095}, "4096"},
      {PLUS1, "PLUS1", {-4096}, "-4095"},
      {PLUS1, "PLUS1", {65535}, "65536"},
      {SUB1, "SUB1", {-4095}, "-4096"},
      {SUB1, "SUB1", {4096}, "4095"},
      {SUB1, "SUB1", {0}, "-1"},
      {IABS, "IABS", {-5}, "5"},
      {IABS, "IABS", {5}, "5"},
      {IABS, "IABS", {-70000}, "70000"},
      {IABS, "IABS", {70000}, "70000"},
      {IPWR, "IPWR", {2, 10}, "1024"},
      {IPWR, "IPWR", {3, 0}, "1"},
      {IPWR, "IPWR", {5, 1}, "5"},
      {IPWR, "IPWR", {7, 2}, "49"},
      {IPWR, "IPWR", {-3, 3}, "-27"},
      {IPWR, "IPWR", {-2, 64}, "18446744073709551616"},
      {IPWR, "IPWR", {10, 21}, "1000000000000000000000"},
      {IPWR, "IPWR", {100000, 0}, "1"},
  };
  for (const Case& c : cases) {
    std::string args;
    for (Int128 a : c.arguments) args += " " + decimal(a);
    EXPECT_EQ(on_integers(c.native, c.arguments), c.result) << c.name << args;
  }
  // None of these calls may report an error, even one whose printed result is right.
  EXPECT_TRUE(LispErrors.empty());
}

// Printed text cannot tell a small 1 from a big one, so these checks look at the values
// themselves. Each operation works on big operands whose result may shrink: 10000 - 9999 must come
// back as the small integer 1.
TEST_F(Arithmetic, ResultsAreNormalised) {
  push_integer(100);
  push_integer(100);
  TIMES();
  EXPECT_TRUE(is_big_int(element(0)));
  push_integer(9999);
  DIFFERENCE();
  EXPECT_EQ(element(0), small_int(1));
  push_integer(-70000);
  push_integer(69999);
  PLUS();
  EXPECT_EQ(element(0), small_int(-1));
  // 2^40 by 2^36 leaves 16 and 0, so both halves of the pair have to shrink from big operands to
  // small integers.
  push_integer(Int128(1) << 40);
  push_integer(Int128(1) << 36);
  DIVIDE();
  EXPECT_EQ(printed_form(element(0)), "(16 . 0)");
  EXPECT_EQ(car_of(element(0)), small_int(16));
  EXPECT_EQ(cdr_of(element(0)), small_int(0));
}

// One floating operand is enough to make the result floating. Division then gives the full
// quotient with a small 0 as remainder, which is why REMAINDER of 7 and 2.0 prints 0 and not
// 0.000000.
TEST_F(Arithmetic, FloatingNumbers) {
  expect_cases({
      {PLUS, "PLUS", {"1.5", "2"}, "3.500000"},
      {PLUS, "PLUS", {"100000", "0.5"}, "100000.500000"},
      {DIFFERENCE, "DIFFERENCE", {"2", "0.25"}, "1.750000"},
      {TIMES, "TIMES", {"1.5", "1.5"}, "2.250000"},
      {TIMES, "TIMES", {"2.0", "2"}, "4.000000"},
      {DIVIDE, "DIVIDE", {"7.0", "2"}, "(3.500000 . 0)"},
      {DIVIDE, "DIVIDE", {"1", "4.0"}, "(0.250000 . 0)"},
      {QUOTIENT, "QUOTIENT", {"7", "2.0"}, "3.500000"},
      {REMAINDER, "REMAINDER", {"7", "2.0"}, "0"},
      {MINUS, "MINUS", {"2.5"}, "-2.500000"},
      {PLUS1, "PLUS1", {"2.5"}, "3.500000"},
      {SUB1, "SUB1", {"2.5"}, "1.500000"},
      {IABS, "IABS", {"2.5"}, "2.500000"},
      {IPWR, "IPWR", {"1.5", "2"}, "2.250000"},
      {IPWR, "IPWR", {"2.0", "10"}, "1024.000000"},
  });
  // Floating arithmetic always makes a new floating number, even of 0.
  push_datum("0.5");
  // Equal operands give zero, the value for which a shortcut to the small integer 0 would show up.
  push_datum("0.5");
  DIFFERENCE();
  EXPECT_TRUE(is_float(element(0)));
  EXPECT_EQ(float_value(element(0)), 0.0);
  EXPECT_TRUE(LispErrors.empty());
}

// Each case fixes the value left on the stack and the exact list of errors, so a second report of
// the same fault fails too. PLUS, TIMES and DIVIDE name their second argument as the culprit even
// when the first is the non-number: TIMES of A and 2 reports 2. DIVIDE and the two natives that
// share its messages leave NIL; the others leave the first argument.
TEST_F(Arithmetic, NonNumbersAreErrorsThatLeaveTheFirstArgument) {
  struct Case {
    void (*native)();
    const char* name;
    std::initializer_list<const char*> arguments;
    const char* result;
    std::vector<RecordedLispError> errors;
  };
  const char* plus = " non-numeric argument for PLUS/DIFFERENCE";
  const char* minus = " non-numeric argument for MINUS";
  const char* times = " non-numeric argument for TIMES";
  const char* divide = " non-numeric argument for DIVIDE";
  const char* by_zero = " attempt to divide by zero in DIVIDE";
  const char* minusp = " non-numeric argument for MINUSP";
  const Case cases[] = {
      {PLUS, "PLUS", {"A", "1"}, "A", {{plus, "1"}}},
      {PLUS, "PLUS", {"1", "A"}, "1", {{plus, "A"}}},
      {PLUS, "PLUS", {"10000", "(1)"}, "10000", {{plus, "(1)"}}},
      {PLUS, "PLUS", {"1.5", "\"T\""}, "1.500000", {{plus, "\"T\""}}},
      // DIFFERENCE is PLUS of a and MINUS of b: the error of the addition
      // names the negated subtrahend.
      {DIFFERENCE, "DIFFERENCE", {"A", "1"}, "A", {{plus, "-1"}}},
      {DIFFERENCE, "DIFFERENCE", {"A", "10000"}, "A", {{plus, "-10000"}}},
      // A non-number subtrahend is reported once, by MINUS.
      {DIFFERENCE, "DIFFERENCE", {"1", "B"}, "1", {{minus, "B"}}},
      {DIFFERENCE, "DIFFERENCE", {"A", "B"}, "A", {{minus, "B"}}},
      {MINUS, "MINUS", {"A"}, "A", {{minus, "A"}}},
      {TIMES, "TIMES", {"A", "2"}, "A", {{times, "2"}}},
      {TIMES, "TIMES", {"2", "NIL"}, "2", {{times, "NIL"}}},
      {DIVIDE, "DIVIDE", {"A", "2"}, "NIL", {{divide, "2"}}},
      {DIVIDE, "DIVIDE", {"2", "A"}, "NIL", {{divide, "A"}}},
      {DIVIDE, "DIVIDE", {"5", "0"}, "NIL", {{by_zero, "0"}}},
      {DIVIDE, "DIVIDE", {"10000", "0"}, "NIL", {{by_zero, "0"}}},
      {DIVIDE, "DIVIDE", {"5", "0.0"}, "NIL", {{by_zero, "0.000000"}}},
      {DIVIDE, "DIVIDE", {"2.5", "0"}, "NIL", {{by_zero, "0"}}},
      {QUOTIENT, "QUOTIENT", {"5", "0"}, "NIL", {{by_zero, "0"}}},
      {REMAINDER, "REMAINDER", {"5", "A"}, "NIL", {{divide, "A"}}},
      {PLUS1, "PLUS1", {"A"}, "A", {{plus, "1"}}},
      {SUB1, "SUB1", {"A"}, "A", {{plus, "-1"}}},
      // IABS asks MINUSP, which reports a non-number once.
      {IABS, "IABS", {"A"}, "A", {{minusp, "A"}}},
      {IABS, "IABS", {"NIL"}, "NIL", {{minusp, "NIL"}}},
  };
  for (const Case& c : cases) {
    // The log is emptied for each case, because the comparison below is with the whole list.
    LispErrors.clear();
    const std::string description = call_description(c.name, c.arguments);
    EXPECT_EQ(call(c.native, c.arguments), c.result) << description;
    EXPECT_EQ(LispErrors, c.errors) << description;
  }
}

// A negative power is expected to end in a restart with error 176 instead of returning a value, so
// nothing is read from the stack afterwards.
TEST_F(Arithmetic, IpwrWithANegativePowerOverflowsTheValueStack) {
  for (int n : {-1, -2, -5}) {
    ReportedErrors.clear();
    // Every power starts from an empty stack and an empty error list, so what the previous restart
    // left behind cannot count for this one.
    clear_value_stack();
    LPUSH(small_int(2));
    LPUSH(small_int(n));
    EXPECT_TRUE(ends_in_restart([] { IPWR(); })) << n;
    EXPECT_EQ(ReportedErrors, std::vector<int>{176}) << n;
  }
}

TEST_F(Arithmetic, RandomIntegersAgreeWith128BitArithmetic) {
  // The fixed seed makes the generator give the same sequence on every run, so a failing pair of
  // operands can be reproduced.
  std::mt19937_64 random(20240611);
  // Values of 0 to 7 digit bytes, so that products fit in 127 bits, with
  // the small/big boundary and its neighbours drawn often.
  auto draw = [&random]() -> Int128 {
    // These are the last small value, the first big one and the places where a magnitude gains a
    // digit byte, which uniform random bytes would rarely hit.
    static const Int128 edges[] = {0, 1, 255, 256, 4095, 4096, 4097, 65535, 65536, 16777215, 16777216};
    Int128 v;
    if (random() % 4 == 0) {
      v = edges[random() % std::size(edges)];
    } else {
      // Lengths run from 0 to 7. Two 7-byte values multiply to at most 112 bits, well inside
      // Int128, and length 0 gives zero.
      int length = static_cast<int>(random() % 8);
      v = 0;
      for (int i = 0; i < length; ++i) v = v * 256 + static_cast<Int128>(random() & 0xFF);
    }
    return random() % 2 ? -v : v;
  };
  for (int round = 0; round < 4000; ++round) {
    Int128 a = draw();
    Int128 b = draw();
    const std::string context = decimal(a) + " " + decimal(b);
    struct Binary {
      void (*native)();
      const char* name;
      Int128 expected;
    };
    const Binary binaries[] = {
        {PLUS, "PLUS", a + b}, {DIFFERENCE, "DIFFERENCE", a - b}, {TIMES, "TIMES", a * b}};
    for (const Binary& op : binaries) {
      push_integer(a);
      push_integer(b);
      op.native();
      // A depth of exactly 1 relies on the stack being empty before the operands were pushed,
      // which is why every check ends by clearing it.
      ASSERT_EQ(StackTop, 1);
      EXPECT_EQ(decimal(integer_value(element(0))), decimal(op.expected)) << op.name << " " << context;
      expect_normalised(element(0), std::string(op.name) + " " + context);
      clear_value_stack();
    }
    // A zero divisor would report an error and break the check for an empty error log at the end.
    // The C++ / and % also truncate towards zero, so they serve directly as the reference.
    if (b != 0) {
      push_integer(a);
      push_integer(b);
      DIVIDE();
      ASSERT_EQ(StackTop, 1);
      LispValue pair = element(0);
      EXPECT_EQ(decimal(integer_value(car_of(pair))), decimal(a / b)) << "DIVIDE " << context;
      EXPECT_EQ(decimal(integer_value(cdr_of(pair))), decimal(a % b)) << "DIVIDE " << context;
      expect_normalised(car_of(pair), "quotient " + context);
      expect_normalised(cdr_of(pair), "remainder " + context);
      clear_value_stack();
    }
    struct Comparison {
      void (*native)();
      const char* name;
      bool expected;
    };
    const Comparison comparisons[] = {{LESSP, "LESSP", a < b},
                                      {GREATERP, "GREATERP", a > b},
                                      {EQN, "EQN", a == b},
                                      {EQUAL, "EQUAL", a == b}};
    // Comparisons answer the identifier YES or NIL. EQN and EQUAL have to agree for integers,
    // including big ones held in separate descriptors.
    for (const Comparison& op : comparisons) {
      push_integer(a);
      push_integer(b);
      op.native();
      EXPECT_EQ(element(0), op.expected ? id::YES : NIL) << op.name << " " << context;
      clear_value_stack();
    }
    // The next calls form a chain in which each works on the result before it: -a, then its
    // absolute value, then one up and two down. For a = 4095 the last three give 4096, 4095 and
    // 4094, crossing the small/big boundary both ways.
    push_integer(a);
    MINUS();
    EXPECT_EQ(decimal(integer_value(element(0))), decimal(-a)) << "MINUS " << context;
    IABS();
    EXPECT_EQ(decimal(integer_value(element(0))), decimal(a < 0 ? -a : a)) << "IABS " << context;
    PLUS1();
    SUB1();
    SUB1();
    EXPECT_EQ(decimal(integer_value(element(0))), decimal((a < 0 ? -a : a) - 1)) << "PLUS1/SUB1 " << context;
    // This pushes a above the result of the chain, so element(0) is MINUSP's answer and the
    // clearing removes both.
    push_integer(a);
    MINUSP();
    EXPECT_EQ(element(0), a < 0 ? id::YES : NIL) << "MINUSP " << context;
    clear_value_stack();
  }
  EXPECT_TRUE(LispErrors.empty());
  // The random rounds should also exercise the collector. Without a single collection they would
  // say nothing about operands that live through one.
  EXPECT_GT(CollectorRunCount.intgc, 0) << "the digit pool should have been collected on the way";
}

// ---- decimal reference arithmetic for numbers beyond 128 bits ---------------

// Decimal digits, most significant first, with a leading '-' when negative.
struct Decimal {
  // The flag may be set beside the digits "0", for instance after multiplying -5 by 0. Comparisons
  // therefore go through text_of, which drops the sign of zero.
  bool negative;
  std::string digits;
};

// Small integers are converted by the standard library and big ones by the program's own
// big_to_decimal, so the large-number tests depend on that conversion for operands and results
// alike.
Decimal decimal_of(LispValue v) {
  std::string text = is_small_int(v) ? std::to_string(small_int_value(v)) : std::string(big_to_decimal(v));
  if (text[0] == '-') return {true, text.substr(1)};
  return {false, text};
}

std::string text_of(const Decimal& d) { return (d.negative && d.digits != "0" ? "-" : "") + d.digits; }

// Without leading zeros the longer number is the larger, and equal lengths compare correctly as
// text: "99" is below "100" by length alone. Both arguments must therefore be stripped.
int compare_digits(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// A string of zeros only, or an empty one, becomes "0", so zero has a single spelling.
std::string strip_zeros(std::string s) {
  std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

// Digits are added from the right, and the shorter number simply stops contributing. The carry in
// the loop condition allows one more digit at the end: 99 + 1 collects "001" and reverses to 100.
std::string add_digits(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int s = carry;
    if (i < a.size()) s += a[a.size() - 1 - i] - '0';
    if (i < b.size()) s += b[b.size() - 1 - i] - '0';
    out += static_cast<char>('0' + s % 10);
    carry = s / 10;
  }
  std::reverse(out.begin(), out.end());
  return strip_zeros(out);
}

// a - b for a >= b.
std::string subtract_digits(const std::string& a, const std::string& b) {
  // A digit that falls below zero borrows ten from the next. For 100 - 1 the digits collected are
  // 9, 9, 0, which reverse to "099" and are stripped to "99". With a smaller than b a last borrow
  // would be lost, hence the precondition.
  std::string out;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = a[a.size() - 1 - i] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = d < 0;
    out += static_cast<char>('0' + d + 10 * borrow);
  }
  std::reverse(out.begin(), out.end());
  return strip_zeros(out);
}

// Partial products are summed per column first and carried afterwards. 12 * 34 gives the columns
// 0, 3, 10, 8, and carrying from the right makes 0408, stripped to 408. The product never needs
// more columns than both lengths together.
std::string multiply_digits(const std::string& a, const std::string& b) {
  std::vector<int> product(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
  }
  for (std::size_t k = product.size() - 1; k > 0; --k) {
    product[k - 1] += product[k] / 10;
    product[k] %= 10;
  }
  std::string out;
  for (int d : product) out += static_cast<char>('0' + d);
  return strip_zeros(out);
}

// Equal signs add the magnitudes. Otherwise the smaller is taken from the larger, whose sign the
// result keeps, so subtract_digits gets its operands in the order it needs: -5 + 3 becomes -(5 -
// 3).
Decimal add(const Decimal& a, const Decimal& b) {
  if (a.negative == b.negative) return {a.negative, add_digits(a.digits, b.digits)};
  if (compare_digits(a.digits, b.digits) >= 0) return {a.negative, subtract_digits(a.digits, b.digits)};
  return {b.negative, subtract_digits(b.digits, a.digits)};
}

Decimal multiply(const Decimal& a, const Decimal& b) {
  return {a.negative != b.negative, multiply_digits(a.digits, b.digits)};
}

// Pushes a random integer of exactly `length` digit bytes.
void push_random_integer(std::mt19937_64& random, int length) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  // Setting the top bit keeps the highest byte from being zero, so the number really has the
  // requested length. The length must be at least 1 for back() to exist.
  bytes.back() = static_cast<std::uint8_t>(bytes.back() | 0x80);
  LPUSH(make_integer_from_magnitude(bytes.data(), length, random() % 2 == 0));
}

TEST_F(Arithmetic, LargeIntegersAgreeWithDecimalArithmetic) {
  std::mt19937_64 random(77);
  // The pairs mix equal and very unequal lengths, with one-byte and two-byte divisors among them.
  // Division is also run the other way round, where a shorter dividend must give quotient 0.
  const std::pair<int, int> sizes[] = {{17, 3},  {40, 40},   {100, 7}, {200, 150},
                                       {300, 2}, {511, 511}, {64, 1}};
  for (int round = 0; round < 3; ++round) {
    for (auto [length_a, length_b] : sizes) {
      clear_value_stack();
      push_random_integer(random, length_a);
      push_random_integer(random, length_b);
      // The operand pushed first lies deeper, so a is element(1) and b is element(0). Their
      // decimal forms are taken once and serve as reference for all the operations below.
      const Decimal a = decimal_of(element(1));
      const Decimal b = decimal_of(element(0));
      const std::string context = std::to_string(length_a) + "x" + std::to_string(length_b);

      // Picking element 1 twice copies both operands in order: a b becomes a b a, then a b a b.
      // The native uses up the copies and leaves the originals for the next operation.
      PICK(1);
      PICK(1);
      PLUS();
      EXPECT_EQ(text_of(decimal_of(element(0))), text_of(add(a, b))) << "PLUS " << context;
      LPOP();
      PICK(1);
      PICK(1);
      DIFFERENCE();
      // The reference subtracts by adding b with its sign turned round.
      EXPECT_EQ(text_of(decimal_of(element(0))), text_of(add(a, {!b.negative, b.digits})))
          << "DIFFERENCE " << context;
      LPOP();
      PICK(1);
      PICK(1);
      TIMES();
      EXPECT_EQ(text_of(decimal_of(element(0))), text_of(multiply(a, b))) << "TIMES " << context;
      LPOP();
      // Division in both directions, checked as a = q * b + r with |r| < |b|
      // and r of the sign of a.
      for (int direction = 0; direction < 2; ++direction) {
        // Direction 0 stacks copies of a and b. Direction 1 picks b and then a, which by then lies
        // one place deeper, at index 2, so b is divided by a.
        PICK(direction == 0 ? 1 : 0);
        PICK(direction == 0 ? 1 : 2);
        // Dividend and divisor are read before the call, because DIVIDE replaces them by the pair.
        const Decimal dividend = decimal_of(element(1));
        const Decimal divisor = decimal_of(element(0));
        DIVIDE();
        const Decimal q = decimal_of(car_of(element(0)));
        const Decimal r = decimal_of(cdr_of(element(0)));
        EXPECT_EQ(text_of(add(multiply(q, divisor), r)), text_of(dividend)) << "DIVIDE " << context;
        EXPECT_LT(compare_digits(r.digits, divisor.digits), 0) << "DIVIDE " << context;
        // Zero has no sign to check, so the sign rules for remainder and quotient apply only to
        // nonzero values.
        if (r.digits != "0") {
          EXPECT_EQ(r.negative, dividend.negative) << "DIVIDE " << context;
        }
        if (q.digits != "0") {
          EXPECT_EQ(q.negative, dividend.negative != divisor.negative) << "DIVIDE " << context;
        }
        expect_normalised(car_of(element(0)), "quotient " + context);
        expect_normalised(cdr_of(element(0)), "remainder " + context);
        LPOP();
      }
    }
  }
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(Arithmetic, DivisionNeedingDigitCorrections) {
  // Dividends and divisors made of 0xFF and 0x00 runs drive the quotient
  // digit estimate to its corrections and the add-back step.
  struct Case {
    std::vector<std::uint8_t> dividend;
    std::vector<std::uint8_t> divisor;
  };
  // Bytes are listed least significant first, so the first divisor is 0x800001.
  const Case cases[] = {
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, {0x01, 0x00, 0x80}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0x01}},
      {{0x00, 0x00, 0x00, 0xFF, 0x7F}, {0xFF, 0xFF, 0x7F}},
      {{0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x7F}, {0x01, 0x00, 0x00, 0x80}},
      {{0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
      {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    Int128 a = 0;
    Int128 b = 0;
    for (int i = static_cast<int>(c.dividend.size()) - 1; i >= 0; --i) a = a * 256 + c.dividend[i];
    for (int i = static_cast<int>(c.divisor.size()) - 1; i >= 0; --i) b = b * 256 + c.divisor[i];
    // The neighbours of each divisor move it across nearby limits. 0xFFFFFF + 1, for example, is
    // one byte longer and has only zeros below its top byte.
    for (Int128 divisor : {b, b - 1, b + 1}) {
      push_integer(a);
      push_integer(divisor);
      DIVIDE();
      EXPECT_EQ(decimal(integer_value(car_of(element(0)))), decimal(a / divisor))
          << decimal(a) << "/" << decimal(divisor);
      EXPECT_EQ(decimal(integer_value(cdr_of(element(0)))), decimal(a % divisor))
          << decimal(a) << "/" << decimal(divisor);
      clear_value_stack();
    }
  }
}

// Fills the digit pool with unreachable big integers until fewer than
// `left` bytes remain.
void fill_digit_pool_leaving(int left) {
  while (BigDigitPoolSize - BigNums.fill >= left + 4) allocate_big(4);
  while (BigDigitPoolSize - BigNums.fill >= left) allocate_big(1);
}

// With the pool full of garbage, each operation must collect before it can store its result. It
// passes only if the operands still read correctly after that collection and the result is right.
TEST_F(Arithmetic, OperandsAndResultsSurviveACollectionOfTheDigitPool) {
  std::mt19937_64 random(5);
  push_random_integer(random, 300);
  push_random_integer(random, 100);
  const Decimal a = decimal_of(element(1));
  const Decimal b = decimal_of(element(0));
  struct Step {
    void (*native)();
    const char* name;
  };
  for (const Step step : {Step{TIMES, "TIMES"}, Step{PLUS, "PLUS"}, Step{DIVIDE, "DIVIDE"}}) {
    fill_digit_pool_leaving(2);
    // The count is taken after the filling, so the increase checked below can come only from the
    // step itself.
    int runs = CollectorRunCount.intgc;
    PICK(1);
    PICK(1);
    step.native();
    EXPECT_GT(CollectorRunCount.intgc, runs) << step.name;
    if (step.native == TIMES) {
      EXPECT_EQ(text_of(decimal_of(element(0))), text_of(multiply(a, b)));
    }
    if (step.native == PLUS) {
      EXPECT_EQ(text_of(decimal_of(element(0))), text_of(add(a, b)));
    }
    if (step.native == DIVIDE) {
      const Decimal q = decimal_of(car_of(element(0)));
      const Decimal r = decimal_of(cdr_of(element(0)));
      EXPECT_EQ(text_of(add(multiply(q, b), r)), text_of(a));
    }
    // Dropping the result uncovers the original operands for the next step and leaves its digits
    // as garbage for a later collection.
    LPOP();
  }
  // The operands themselves are intact after all the collections.
  EXPECT_EQ(text_of(decimal_of(element(1))), text_of(a));
  EXPECT_EQ(text_of(decimal_of(element(0))), text_of(b));
}

TEST_F(Arithmetic, QuotientSurvivesTheCollectionRunForTheRemainder) {
  std::mt19937_64 random(9);
  push_random_integer(random, 200);
  push_random_integer(random, 100);
  const Decimal a = decimal_of(element(1));
  const Decimal b = decimal_of(element(0));
  // Room for the quotient (about 101 bytes) but not for the remainder too.
  fill_digit_pool_leaving(110);
  // A 200-byte number divided by a 100-byte one leaves a remainder of up to 100 bytes. If the
  // quotient's digits were lost while that is stored, q * b + r would no longer give a.
  DIVIDE();
  const Decimal q = decimal_of(car_of(element(0)));
  const Decimal r = decimal_of(cdr_of(element(0)));
  EXPECT_EQ(text_of(add(multiply(q, b), r)), text_of(a));
  EXPECT_LT(compare_digits(r.digits, b.digits), 0);
}

TEST_F(Arithmetic, NumbersAsLargeAsTheDigitPool) {
  std::mt19937_64 random(3);
  // 512 by 512 bytes: operands and product fill the pool exactly.
  push_random_integer(random, 512);
  push_random_integer(random, 512);
  const Decimal a = decimal_of(element(1));
  const Decimal b = decimal_of(element(0));
  TIMES();
  // Both operands have their top bit set, so the product is at least 2^8190 and needs all 1024
  // bytes.
  EXPECT_EQ(big_descriptor(element(0)).length, 1024);
  EXPECT_EQ(text_of(decimal_of(element(0))), text_of(multiply(a, b)));
  clear_value_stack();
  // A result that cannot fit takes the large-number failure.
  LPUSH(small_int(2));
  // 2^20000 takes 2501 digit bytes, more than the 2048 that the operands and product above occupy
  // together. The power is built with make_integer because it is beyond the small range.
  LPUSH(make_integer(20000));
  EXPECT_TRUE(ends_in_restart([] { IPWR(); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{145});
}

// The reference multiplies by the base one factor at a time in decimal, independently of the way
// IPWR reaches its result. The largest value here, 2^1000, needs 126 digit bytes.
TEST_F(Arithmetic, PowersAgreeWithRepeatedDecimalMultiplication) {
  for (auto [base, power] : {std::pair{2, 1000}, std::pair{3, 500}, std::pair{7, 333}, std::pair{10, 100}}) {
    Decimal expected{false, "1"};
    for (int i = 0; i < power; ++i) expected = multiply(expected, {false, std::to_string(base)});
    LPUSH(small_int(base));
    LPUSH(small_int(power));
    IPWR();
    EXPECT_EQ(text_of(decimal_of(element(0))), text_of(expected)) << base << "^" << power;
    clear_value_stack();
  }
}

TEST_F(Arithmetic, CommonKinds) {
  push_datum("2.5");
  push_datum("10000");
  push_datum("\"T\"");
  // The last datum pushed is element(0), so the indexes run against the order of pushing.
  const LispValue floating = element(2), big = element(1), text = element(0);
  const LispValue small = small_int(3);
  struct Case {
    LispValue a, b, kind;
  };
  // A float on either side makes the pair floating, otherwise a big integer makes it big, and two
  // small ones stay small. Any operand that is not a number gives Special, whichever side it is
  // on.
  const Case cases[] = {
      {small, small, tag::SmallInt},    {small, big, tag::BigInt},     {big, small, tag::BigInt},
      {big, big, tag::BigInt},          {small, floating, tag::Float}, {floating, big, tag::Float},
      {floating, floating, tag::Float}, {small, text, tag::Special},   {id::ch('A'), small, tag::Special},
      {NIL, NIL, tag::Special},
  };
  for (const Case& c : cases) EXPECT_EQ(common_numeric_kind(c.a, c.b), c.kind) << c.a << " " << c.b;
  // The number is pinned here as well, so a change to the tag's value fails even if the kinds
  // above still agree with each other.
  EXPECT_EQ(static_cast<int>(tag::Special), 0xE000);
}

}  // namespace
