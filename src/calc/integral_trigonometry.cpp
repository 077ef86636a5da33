// Powers of the trigonometric functions and quotients of powers of sine
// and cosine. Each reduction formula gives one term and a multiple of a
// smaller integral; the loops here add up the terms, the multiple carried
// along as an exact number, until a closed case is reached, so that a high
// power needs no deep recursion.
#include "calc/algebra.h"
#include "calc/calculus_support.h"
#include "calc/integral_parts.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

using calculus::push_fraction;
using calculus::push_func;

namespace {

// The sum being built, NIL while empty, and the exact multiple that the
// next term gets.
struct Series {
  int sum;
  int multiple;
};

// Pushes a series frame: an empty sum and the multiple 1.
Series push_series() {
  LPUSH(NIL);
  LPUSH(small_int(1));
  return {StackTop - 1, StackTop};
}

// Adds the multiple times the value on top to the sum, and pops it.
void add_term(const Series& s) {
  if (slot_value(s.multiple) != small_int(1)) {
    LPUSH(slot_value(s.multiple));
    PREFIX();
    SWAP();
    MUL();
  }
  if (slot_value(s.sum) == NIL) {
    slot_ref(s.sum) = LPOP();
    return;
  }
  LPUSH(slot_value(s.sum));
  SWAP();
  ADD();
  slot_ref(s.sum) = LPOP();
}

// Multiplies the series' multiple by n/d.
void scale(const Series& s, long n, long d) {
  LPUSH(slot_value(s.multiple));
  LPUSH(make_integer(n));
  LPUSH(make_integer(d));
  make_rational();
  simplify::rational_product();
  slot_ref(s.multiple) = LPOP();
}

// Replaces the series frame on top by its sum.
void finish_series(const Series& s) {
  if (slot_value(s.sum) == NIL) slot_ref(s.sum) = small_int(0);
  LPOP();
}

// Pushes f(t)^k: 1 for k = 0, f(t) for k = 1.
void push_function_power(LispValue name, int t, long k) {
  push_func(name, slot_value(t));
  calculus::push_power(slot_value(StackTop), k);
  NIP(1);
}

// Pushes f(t) g(t).
void push_function_product(LispValue f, LispValue g, int t) {
  push_func(f, slot_value(t));
  push_func(g, slot_value(t));
  MUL();
}

// The term of the reduction formula of f^n, n > 2, without its multiple:
// sin: -sin^(n-1) cos/n; cos: cos^(n-1) sin/n; sec: (1/(n-1)) sin/cos^(n-1);
// csc: (-1/(n-1)) cos/sin^(n-1).
void push_reduction_term(LispValue name, int t, long n) {
  if (name == id::SIN || name == id::COS) {
    const LispValue other = name == id::SIN ? id::COS : id::SIN;
    push_function_power(name, t, n - 1);
    push_func(other, slot_value(t));
    MUL();
    LPUSH(make_integer(n));
    DIV();
    if (name == id::SIN) NEGATE();
    return;
  }
  const LispValue other = name == id::SEC ? id::COS : id::SIN;
  push_fraction(name == id::SEC ? 1 : -1, n - 1);
  push_func(name == id::SEC ? id::SIN : id::COS, slot_value(t));
  push_function_power(other, t, n - 1);
  DIV();
  MUL();
}

// The closed cases f^1 and f^2 (and f^0, which is 1).
void push_low_power(LispValue name, int t, long n) {
  if (n == 0) {
    LPUSH(slot_value(t));
    return;
  }
  if (n == 1) {
    integration::push_table_integral(name, t);
    return;
  }
  if (name == id::SEC) {
    push_func(id::TAN, slot_value(t));
    return;
  }
  if (name == id::CSC) {
    push_func(id::COT, slot_value(t));
    NEGATE();
    return;
  }
  // sin^2: -(cos sin)/2 + t/2; cos^2: (1/2) cos sin + t/2
  if (name == id::SIN) {
    push_function_product(id::COS, id::SIN, t);
    LPUSH(small_int(2));
    DIV();
    NEGATE();
  } else {
    push_fraction(1, 2);
    push_function_product(id::COS, id::SIN, t);
    MUL();
  }
  LPUSH(slot_value(t));
  LPUSH(small_int(2));
  DIV();
  ADD();
}

// Adds the integral of f(t)^n for f SIN, COS, SEC or CSC, t the variable.
void add_reduced_power(LispValue name, int t, long n, const Series& s) {
  while (n > 2) {
    arithmetic_poll_break();
    push_reduction_term(name, t, n);
    add_term(s);
    if (name == id::SIN || name == id::COS) {
      scale(s, n - 1, n);
    } else {
      scale(s, n - 2, n - 1);
    }
    n -= 2;
  }
  push_low_power(name, t, n);
  add_term(s);
}

// Pushes N(t)^a / (c D(t)^b), negated when `negated`.
void push_quotient_term(LispValue numerator, long a, long c, LispValue denominator, long b, int t, bool negated) {
  push_function_power(numerator, t, a);
  LPUSH(make_integer(c));
  push_function_power(denominator, t, b);
  MUL();
  DIV();
  if (negated) NEGATE();
}

// Adds the integral of N(t)^m / D(t)^n, N and D sine and cosine in either
// order, t the variable, by rules A and B until a closed case.
void add_sine_cosine_quotient(LispValue numerator, long m, LispValue denominator, long n, int t, const Series& s) {
  for (;;) {
    arithmetic_poll_break();
    if (m == 0) {
      add_reduced_power(denominator == id::SIN ? id::CSC : id::SEC, t, n, s);
      return;
    }
    if (n == 0) {
      add_reduced_power(numerator, t, m, s);
      return;
    }
    if (m == 1 && n == 1) {
      push_func(denominator, slot_value(t));
      push_func(id::ABS, slot_value(StackTop));
      NIP(1);
      LPUSH(id::LN);
      SWAP();
      make_func();
      if (denominator == id::COS) NEGATE();
      add_term(s);
      return;
    }
    if (m == n || (n != 1 && m > n)) {
      // Rule A: N^(m+1)/((n-1) D^(n-1)) - ((m-n+2)/(n-1)) ∫ N^m/D^(n-2)
      push_quotient_term(numerator, m + 1, n - 1, denominator, n - 1, t, numerator == id::COS);
      add_term(s);
      scale(s, -(m - n + 2), n - 1);
      n -= 2;
    } else {
      // Rule B: N^(m-1)/((m-n) D^(n-1)) + ((m-1)/(m-n)) ∫ N^(m-2)/D^n; for
      // m = 1 the integral has the multiple 0.
      push_quotient_term(numerator, m - 1, m - n, denominator, n - 1, t, numerator == id::SIN);
      add_term(s);
      if (m == 1) return;
      scale(s, m - 1, m - n);
      m -= 2;
    }
  }
}

// Whether name is SIN or COS.
bool is_sine_or_cosine(LispValue name) { return name == id::SIN || name == id::COS; }

// A power of sine or cosine, read: the function, its argument and its
// whole non-negative exponent (1 for the bare function).
struct SineCosinePower {
  LispValue name = NIL;
  LispValue argument = NIL;
  long exponent = 0;
};

bool read_sine_cosine_power(LispValue x, SineCosinePower& power) {
  LispValue application = x;
  power.exponent = 1;
  if (is_pwr_form(x)) {
    application = forms::second(x);
    if (!calculus::whole_number(forms::third(x), power.exponent) || power.exponent < 0) return false;
  }
  if (!is_func_form(application)) return false;
  power.name = car_or_self(forms::quoted_datum(application));
  power.argument = forms::second(forms::quoted_datum(application));
  return is_sine_or_cosine(power.name);
}

// The integral of the form in slot x at its argument t (in slot t, the
// top of the stack, which is taken away): when t is the variable, the
// series that `add` builds; otherwise the substitution rule. False when
// neither applies.
template <class Add>
bool push_at_argument(int x, int t, Add add) {
  bool done = true;
  if (slot_value(t) == value_cell(id::INTVAR)) {
    const Series s = push_series();
    add(s);
    finish_series(s);
  } else {
    done = integration::push_substituted_integral(x, t);
  }
  if (done) {
    NIP(1);
  } else {
    LPOP();
  }
  return done;
}

}  // namespace

namespace integration {

bool is_trigonometric_function(LispValue name) {
  return name == id::SIN || name == id::COS || name == id::TAN || name == id::COT || name == id::SEC ||
         name == id::CSC;
}

bool push_trigonometric_power(int x) {
  const LispValue application = forms::quoted_datum(forms::second(slot_value(x)));
  const LispValue name = car_or_self(application);
  long n = 0;
  if (!calculus::whole_number(forms::third(slot_value(x)), n) || n < 1) return false;
  LPUSH(forms::second(application));
  const int t = StackTop;
  return push_at_argument(x, t, [name, n, t](const Series& s) {
    if (name == id::TAN) {
      add_sine_cosine_quotient(id::SIN, n, id::COS, n, t, s);
    } else if (name == id::COT) {
      add_sine_cosine_quotient(id::COS, n, id::SIN, n, t, s);
    } else {
      add_reduced_power(name, t, n, s);
    }
  });
}

bool push_sine_cosine_quotient(int x) {
  SineCosinePower numerator;
  SineCosinePower denominator;
  const LispValue u = forms::second(slot_value(x));
  if (!read_sine_cosine_power(forms::third(slot_value(x)), denominator)) return false;
  if (u == small_int(1)) {
    numerator.name = denominator.name == id::SIN ? id::COS : id::SIN;
    numerator.argument = denominator.argument;
    numerator.exponent = 0;
  } else if (!read_sine_cosine_power(u, numerator) || numerator.name == denominator.name ||
             !lisp_equal(numerator.argument, denominator.argument)) {
    return false;
  }
  LPUSH(denominator.argument);
  const int t = StackTop;
  return push_at_argument(x, t, [&numerator, &denominator, t](const Series& s) {
    add_sine_cosine_quotient(numerator.name, numerator.exponent, denominator.name, denominator.exponent, t, s);
  });
}

}  // namespace integration
