// The rule-based integrator over prefix forms: linearity, the elementary
// integrals of the built-in functions, constant multiples and linear
// arguments of the variable (the latter by substituting TT), the
// exponential and power rules, and the trigonometric pairs. Powers and
// quotients of trigonometric functions are in integral_trigonometry.cpp.
//
// Antiderivatives are built with the operation builders and left
// unsimplified; INDEFINT simplifies them.
#include "calc/algebra.h"
#include "calc/calculus.h"
#include "calc/calculus_support.h"
#include "calc/factor_walk.h"
#include "calc/integral_parts.h"
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"

using calculus::push_form;
using calculus::push_fraction;
using calculus::push_func;

namespace {

LispValue variable() { return value_cell(id::INTVAR); }

// Pushes LN(ABS(x)).
void push_log_of_magnitude(LispValue x) {
  push_func(id::ABS, x);
  LPUSH(id::LN);
  SWAP();
  make_func();
}

// Replaces the value on top by its LN(ABS(...)).
void log_of_magnitude_of_top() {
  push_log_of_magnitude(slot_value(StackTop));
  NIP(1);
}

// u f(u) for the function `name`, u in slot u.
void push_times_function(LispValue name, int u) {
  LPUSH(slot_value(u));
  push_func(name, slot_value(u));
  MUL();
}

// (1 - u^2)^(1/2)
void push_root_of_one_minus_square(int u) {
  LPUSH(small_int(1));
  push_form(id::PWR, slot_value(u), small_int(2));
  SUB();
  push_fraction(1, 2);
  EXPT();
}

// (1/2) LN(1 + u^2)
void push_half_log_of_one_plus_square(int u) {
  push_fraction(1, 2);
  LPUSH(small_int(1));
  push_form(id::PWR, slot_value(u), small_int(2));
  ADD();
  LPUSH(id::LN);
  SWAP();
  make_func();
  MUL();
}

// LN(ABS(u + (u^2 - 1)^(1/2)))
void push_log_of_secant_root(int u) {
  LPUSH(slot_value(u));
  push_form(id::PWR, slot_value(u), small_int(2));
  LPUSH(small_int(1));
  SUB();
  push_fraction(1, 2);
  EXPT();
  ADD();
  log_of_magnitude_of_top();
}

struct TableIntegral {
  LispValue name;
  void (*push)(int u);
};

constexpr TableIntegral TableIntegrals[] = {
    {id::SIN,
     [](int u) {
       push_func(id::COS, slot_value(u));
       NEGATE();
     }},
    {id::COS, [](int u) { push_func(id::SIN, slot_value(u)); }},
    {id::TAN,
     [](int u) {
       LPUSH(small_int(-1));
       push_func(id::COS, slot_value(u));
       log_of_magnitude_of_top();
       MUL();
     }},
    {id::COT,
     [](int u) {
       push_func(id::SIN, slot_value(u));
       log_of_magnitude_of_top();
     }},
    {id::SEC,
     [](int u) {
       push_func(id::SEC, slot_value(u));
       push_func(id::TAN, slot_value(u));
       ADD();
       log_of_magnitude_of_top();
     }},
    {id::CSC,
     [](int u) {
       LPUSH(slot_value(u));
       LPUSH(small_int(2));
       DIV();
       LPUSH(id::TAN);
       SWAP();
       make_func();
       log_of_magnitude_of_top();
     }},
    {id::LN,
     [](int u) {
       push_times_function(id::LN, u);
       LPUSH(slot_value(u));
       SUB();
     }},
    {id::ARCSIN,
     [](int u) {
       push_times_function(id::ARCSIN, u);
       push_root_of_one_minus_square(u);
       ADD();
     }},
    {id::ARCCOS,
     [](int u) {
       push_times_function(id::ARCCOS, u);
       push_root_of_one_minus_square(u);
       SUB();
     }},
    {id::ARCTAN,
     [](int u) {
       push_times_function(id::ARCTAN, u);
       push_half_log_of_one_plus_square(u);
       SUB();
     }},
    {id::ARCCOT,
     [](int u) {
       push_times_function(id::ARCCOT, u);
       push_half_log_of_one_plus_square(u);
       ADD();
     }},
    {id::ARCSEC,
     [](int u) {
       push_times_function(id::ARCSEC, u);
       push_log_of_secant_root(u);
       SUB();
     }},
    {id::ARCCSC,
     [](int u) {
       push_times_function(id::ARCCSC, u);
       push_log_of_secant_root(u);
       ADD();
     }},
    // EXP is its own antiderivative, as it is its own derivative.
    {id::EXP, [](int u) { push_func(id::EXP, slot_value(u)); }},
};

// Takes away the work slot under a rule's result, or the work slot alone
// when the rule pushed nothing.
void drop_under_result(bool pushed) {
  if (pushed) {
    NIP(1);
  } else {
    LPOP();
  }
}

// An expression that may stand as an atom of an integrand: an integer or
// an identifier (NIL, texts and floating numbers are none).
bool is_expression_atom(LispValue x) { return is_integer(x) || (is_identifier(x) && x != NIL); }

// The table's entry for f(t): at t itself when t is the variable, 1/k
// times it when t is k times the variable, else by the substitution rule
// when t is linear.
bool push_function_of_argument(LispValue name, int x, int t) {
  if (slot_value(t) == variable()) return integration::push_table_integral(name, t);
  if (!integration::push_constant_multiple(slot_value(t))) return integration::push_substituted_integral(x, t);
  RECIP();
  if (!integration::push_table_integral(name, t)) {
    LPOP();
    return false;
  }
  MUL();
  return true;
}

// A function application f(t) in slot x.
bool push_function_integral(int x) {
  const LispValue application = forms::quoted_datum(slot_value(x));
  const LispValue name = car_or_self(application);
  if (name == id::ABS || name == id::SIGN || name == id::MIN || name == id::MAX) return false;
  LPUSH(forms::second(application));
  const int t = StackTop;
  bool done = true;
  if (is_identifier(name) && identifier_number(name) >= 1 && identifier_number(name) <= 255) {
    LPUSH(name);
    LPUSH(id::DEF);
    GET();
    if (LPOP() != NIL) {
      LPUSH(slot_value(x));
      SIMP();
      integration::push_integral(slot_value(StackTop));
      NIP(1);
    } else {
      LPUSH(slot_value(x));
      UNDEFINED();
    }
  } else if (name == id::LOG) {
    push_func(id::LN, slot_value(t));
    push_func(id::LN, small_int(10));
    DIV();
    integration::push_integral(slot_value(StackTop));
    NIP(1);
  } else if (name == id::LOGA) {
    // The logarithm function rewrites it as a quotient of natural
    // logarithms; one it leaves as it was is no rule's.
    LPUSH(slot_value(x));
    SIMP();
    done = !has_head(slot_value(StackTop), id::FUNC) ||
           car_or_self(forms::quoted_datum(slot_value(StackTop))) != id::LOGA;
    if (done) {
      integration::push_integral(slot_value(StackTop));
      NIP(1);
    } else {
      LPOP();
    }
  } else {
    done = push_function_of_argument(name, x, t);
  }
  drop_under_result(done);
  return done;
}

// The trigonometric pairs sec tan, csc cot and sin cos of one argument t,
// in either order, when t is the variable or a constant multiple of it.
bool push_trigonometric_pair(int x) {
  const LispValue u = forms::second(slot_value(x));
  const LispValue w = forms::third(slot_value(x));
  if (!is_func_form(u) || !is_func_form(w)) return false;
  const LispValue first = forms::quoted_datum(u);
  const LispValue second = forms::quoted_datum(w);
  if (!lisp_equal(forms::second(first), forms::second(second))) return false;
  const LispValue a = car_or_self(first);
  const LispValue b = car_or_self(second);
  auto is_pair_of = [a, b](LispValue f, LispValue g) { return (a == f && b == g) || (a == g && b == f); };
  LispValue entry;
  if (is_pair_of(id::SEC, id::TAN)) {
    entry = id::SEC;
  } else if (is_pair_of(id::CSC, id::COT)) {
    entry = id::CSC;
  } else if (is_pair_of(id::SIN, id::COS)) {
    entry = id::SIN;
  } else {
    return false;
  }
  LPUSH(forms::second(first));
  const int t = StackTop;
  auto push_entry = [](LispValue name, int argument) {
    push_func(name, slot_value(argument));
    if (name == id::CSC) {
      NEGATE();
    } else if (name == id::SIN) {
      LPUSH(small_int(2));
      EXPT();
      push_fraction(1, 2);
      SWAP();
      MUL();
    }
    return true;
  };
  bool done = true;
  if (slot_value(t) == variable()) {
    push_entry(entry, t);
  } else if (integration::push_constant_multiple(slot_value(t))) {
    push_entry(entry, t);
    SWAP();
    DIV();
  } else {
    done = false;
  }
  drop_under_result(done);
  return done;
}

// Pushes (op a b) of the integrals of the two operands of the form in
// slot x.
void push_integrals_combined(int x, void (*op)()) {
  integration::push_integral(forms::second(slot_value(x)));
  integration::push_integral(forms::third(slot_value(x)));
  op();
}

// The rules by the form in slot x; pushes the result and answers true, or
// pushes nothing and answers false.
bool push_rule_integral(int x) {
  const LispValue form = slot_value(x);
  if (is_expression_atom(form) || is_pair(form)) {
    if (integration::is_free(form)) {
      LPUSH(form);
      LPUSH(variable());
      MUL();
      return true;
    }
  }
  if (form == variable()) {
    LPUSH(form);
    LPUSH(small_int(2));
    EXPT();
    LPUSH(small_int(2));
    DIV();
    return true;
  }
  if (!is_pair(form)) return false;
  switch (car_of(form)) {
    case id::SUM:
      push_integrals_combined(x, ADD);
      return true;
    case id::DIF:
      push_integrals_combined(x, SUB);
      return true;
    case id::NEG:
      LPUSH(small_int(-1));
      integration::push_integral(forms::second(form));
      MUL();
      return true;
    case id::PROD: {
      for (int free_operand = 1; free_operand <= 2; ++free_operand) {
        const LispValue f = free_operand == 1 ? forms::second(slot_value(x)) : forms::third(slot_value(x));
        if (!integration::is_free(f)) continue;
        LPUSH(f);
        integration::push_integral(free_operand == 1 ? forms::third(slot_value(x)) : forms::second(slot_value(x)));
        MUL();
        return true;
      }
      return push_trigonometric_pair(x);
    }
    case id::QUOT: {
      const LispValue u = forms::second(form);
      const LispValue w = forms::third(form);
      if (integration::is_free(u) && w == variable()) {
        LPUSH(u);
        push_log_of_magnitude(variable());
        MUL();
        return true;
      }
      if (integration::is_free(w)) {
        LPUSH(w);
        RECIP();
        integration::push_integral(forms::second(slot_value(x)));
        MUL();
        return true;
      }
      if (integration::is_free(u) && is_pwr_form(w) && forms::second(w) == variable() && nump(forms::third(w))) {
        // u times the integral of x^(-k)
        LPUSH(u);
        LPUSH(id::PWR);
        LPUSH(variable());
        LPUSH(forms::third(forms::third(slot_value(x))));
        NEGATE();
        LIST3();
        integration::push_integral(slot_value(StackTop));
        NIP(1);
        MUL();
        return true;
      }
      return integration::push_sine_cosine_quotient(x);
    }
    case id::PWR: {
      const LispValue u = forms::second(form);
      const LispValue w = forms::third(form);
      if (integration::is_free(u)) {
        // The exponential rule: u^(k x) / (k ln u).
        if (!integration::push_constant_multiple(w)) return false;
        const int k = StackTop;
        LPUSH(forms::second(slot_value(x)));
        LPUSH(slot_value(k));
        LPUSH(variable());
        MUL();
        EXPT();
        LPUSH(slot_value(k));
        push_func(id::LN, forms::second(slot_value(x)));
        MUL();
        DIV();
        NIP(1);
        return true;
      }
      if (u == variable()) {
        if (w == small_int(-1) || (is_neg_form(w) && forms::second(w) == small_int(1))) {
          push_log_of_magnitude(variable());
          return true;
        }
        if (!integration::is_free(w)) return false;
        LPUSH(forms::third(form));
        LPUSH(small_int(1));
        ADD();
        const int raised = StackTop;
        LPUSH(variable());
        LPUSH(slot_value(raised));
        EXPT();
        LPUSH(slot_value(raised));
        DIV();
        NIP(1);
        return true;
      }
      if (is_func_form(u) && integration::is_trigonometric_function(car_or_self(forms::quoted_datum(u)))) {
        return integration::push_trigonometric_power(x);
      }
      return false;
    }
    case id::FUNC:
      return push_function_integral(x);
    case id::UNDEFINED:
      LPUSH(form);
      return true;
    case id::MAT:
      push_form(id::INDEFINT, form, variable());
      UNDEFINED();
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace integration {

bool is_free(LispValue x) {
  value_cell(id::SLV4VAR) = variable();
  LPUSH(x);
  FREEP();
  // A matrix answers itself: it counts as free only for FREEP's callers
  // that expect it.
  return LPOP() == id::YES;
}

void push_integral(LispValue x) {
  check_machine_stack();
  arithmetic_poll_break();
  LPUSH(x);
  const int held = StackTop;
  if (!push_rule_integral(held)) push_form(id::INT_FRM, slot_value(held), variable());
  NIP(1);
}

bool push_constant_multiple(LispValue t) {
  LPUSH(t);
  product_factors();
  const int factors = StackTop;
  LPUSH(small_int(1));
  const int k = StackTop;
  bool found = false;
  bool constant = true;
  while (constant && is_pair(slot_value(factors))) {
    const LispValue f = car_of(slot_value(factors));
    slot_ref(factors) = cdr_of(slot_value(factors));
    if (f == variable() && !found) {
      found = true;
    } else if (!is_free(f)) {
      constant = false;
    } else if (slot_value(k) == small_int(1)) {
      slot_ref(k) = f;
    } else {
      LPUSH(slot_value(k));
      LPUSH(f);
      MUL();
      slot_ref(k) = LPOP();
    }
  }
  if (!found || !constant) {
    StackTop = factors - 1;
    return false;
  }
  NIP(1);
  return true;
}

bool push_substituted_integral(int x, int t) {
  push_quiet_derivative(slot_value(t), variable());
  const int slope = StackTop;
  const LispValue derivative_of_t = slot_value(slope);
  if (derivative_of_t == NIL || undefp(derivative_of_t) || !is_free(derivative_of_t)) {
    LPOP();
    return false;
  }
  // The form in TT, integrated with TT as the variable.
  LPUSH(id::TT);
  LPUSH(slot_value(t));
  LPUSH(slot_value(x));
  SUBST();
  LPUSH(value_cell(id::INTVAR));
  LPUSH(value_cell(id::SLV4VAR));
  const int saved = StackTop - 1;
  calculus::restoring_on_throw({id::INTVAR, id::SLV4VAR}, [&] {
    value_cell(id::INTVAR) = id::TT;
    value_cell(id::SLV4VAR) = id::TT;
    push_integral(slot_value(saved - 1));
  });
  value_cell(id::INTVAR) = slot_value(saved);
  value_cell(id::SLV4VAR) = slot_value(saved + 1);
  // slope, form in TT, saved INTVAR, saved SLV4VAR, antiderivative in TT
  if (calculus::contains(slot_value(StackTop), id::INT_FRM)) {
    StackTop = slope - 1;
    return false;
  }
  LPUSH(slot_value(t));
  LPUSH(id::TT);
  LPUSH(slot_value(StackTop - 2));
  SUBST();
  LPUSH(slot_value(slope));
  DIV();
  slot_ref(slope) = LPOP();
  StackTop = slope;
  return true;
}

bool push_table_integral(LispValue name, int u) {
  for (const TableIntegral& row : TableIntegrals) {
    if (row.name == name) {
      row.push(u);
      return true;
    }
  }
  return false;
}

}  // namespace integration

// (x) -> the antiderivative of x
void integral() {
  const int base = native_enter(1);
  integration::push_integral(slot_value(base));
  native_return(base, LPOP());
}
