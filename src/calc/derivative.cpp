// Differentiation: the structural rules of the derivative over prefix
// forms, built with the operation builders, and DIFF around them, which
// checks the form, simplifies the derivative and tidies a quotient by
// factoring and cancelling.
#include "calc/algebra.h"
#include "calc/calculus.h"
#include "calc/calculus_support.h"
#include "calc/factoring.h"
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "platform/callouts.h"

using calculus::push_form;
using calculus::push_fraction;
using calculus::push_func;

namespace {

constexpr int MsgNotAVariable = 116;       // "Parameter must be a variable."
constexpr int MsgIncorrectForm = 148;      // "Incorrect form for differentiation."
constexpr int MsgUnableToDifferentiate = 181;  // "Unable to differentiate."

// Reports `number` unless the derivative is taken quietly.
void report(int number, bool quiet) {
  if (!quiet) callouts.report_error(number);
}

// Whether x is free of the variable of differentiation.
bool free_of_variable(LispValue x) {
  value_cell(id::SLV4VAR) = value_cell(id::DIFFVAR);
  LPUSH(x);
  FREEP();
  return LPOP() != NIL;
}

// ---- the outer derivatives of the built-in functions at u ------------------------------

// 1 / (1 - u^2)^(1/2)
void push_arcsine_outer(int u) {
  LPUSH(small_int(1));
  LPUSH(small_int(1));
  LPUSH(slot_value(u));
  LPUSH(small_int(2));
  EXPT();
  SUB();
  push_fraction(1, 2);
  EXPT();
  DIV();
}

// 1 / (1 + u^2), the sum simplified and back in prefix form
void push_arctangent_outer(int u) {
  LPUSH(small_int(1));
  LPUSH(id::SUM);
  LPUSH(small_int(1));
  push_form(id::PWR, slot_value(u), small_int(2));
  LIST3();
  SIMP();
  DIV();
}

// 1 / (u (u^2 - 1)^(1/2))
void push_arcsecant_outer(int u) {
  LPUSH(small_int(1));
  LPUSH(slot_value(u));
  LPUSH(slot_value(u));
  LPUSH(small_int(2));
  EXPT();
  LPUSH(small_int(1));
  SUB();
  push_fraction(1, 2);
  EXPT();
  MUL();
  DIV();
}

struct OuterDerivative {
  LispValue name;
  void (*push)(int u);
};

constexpr OuterDerivative OuterDerivatives[] = {
    {id::SIN, [](int u) { push_func(id::COS, slot_value(u)); }},
    {id::COS,
     [](int u) {
       push_func(id::SIN, slot_value(u));
       NEGATE();
     }},
    {id::TAN,
     [](int u) {
       push_func(id::SEC, slot_value(u));
       LPUSH(small_int(2));
       EXPT();
     }},
    {id::COT,
     [](int u) {
       push_func(id::CSC, slot_value(u));
       LPUSH(small_int(2));
       EXPT();
       NEGATE();
     }},
    {id::SEC,
     [](int u) {
       push_func(id::SEC, slot_value(u));
       push_func(id::TAN, slot_value(u));
       MUL();
     }},
    {id::CSC,
     [](int u) {
       push_func(id::CSC, slot_value(u));
       push_func(id::COT, slot_value(u));
       MUL();
       NEGATE();
     }},
    {id::LN,
     [](int u) {
       LPUSH(slot_value(u));
       RECIP();
     }},
    {id::ARCSIN, push_arcsine_outer},
    {id::ARCCOS,
     [](int u) {
       push_arcsine_outer(u);
       NEGATE();
     }},
    {id::ARCTAN, push_arctangent_outer},
    {id::ARCCOT,
     [](int u) {
       push_arctangent_outer(u);
       NEGATE();
     }},
    {id::ARCSEC, push_arcsecant_outer},
    {id::ARCCSC,
     [](int u) {
       push_arcsecant_outer(u);
       NEGATE();
     }},
    // EXP has no row of its own in the table of outer derivatives; its
    // outer derivative is itself.
    {id::EXP, [](int u) { push_func(id::EXP, slot_value(u)); }},
};

// The markers that only decorate a shown form: the derivative looks
// through them.
constexpr LispValue MarkerHeads[] = {id::DOT,  id::PAREN, id::HSPACE,  id::DEGREE,
                                     id::BACK, id::CYAN,  id::MAGENTA, id::WHITE};

bool is_marker(LispValue head) {
  for (LispValue marker : MarkerHeads) {
    if (head == marker) return true;
  }
  return false;
}

bool push_derivative(LispValue x, bool quiet);

// Pushes (UNDEFINED (QUOTE x)).
void push_undefined(int x) {
  LPUSH(slot_value(x));
  UNDEFINED();
}

// The derivative of a function application f(u) in slot x.
bool push_function_derivative(int x, bool quiet) {
  const LispValue application = forms::quoted_datum(slot_value(x));
  const LispValue name = car_or_self(application);
  if (free_of_variable(slot_value(x))) {
    LPUSH(small_int(0));
    return true;
  }
  LPUSH(forms::second(application));
  const int u = StackTop;
  bool done = true;
  if (name == id::LOG) {
    // LN(u) / LN(10)
    push_func(id::LN, slot_value(u));
    push_func(id::LN, small_int(10));
    DIV();
    done = push_derivative(slot_value(StackTop), quiet);
    NIP(1);
  } else if (name == id::LOGA) {
    LPUSH(slot_value(x));
    EVAL();
    if (undefp(slot_value(StackTop))) {
      LPOP();
      push_undefined(x);
    } else {
      PREFIX();
      done = push_derivative(slot_value(StackTop), quiet);
      NIP(1);
    }
  } else if (name == id::ABS) {
    // u' u / |u|
    done = push_derivative(slot_value(u), quiet);
    if (done) {
      LPUSH(slot_value(u));
      LPUSH(slot_value(x));
      DIV();
      MUL();
    }
  } else if (is_identifier(name) && identifier_number(name) >= 1 && identifier_number(name) <= 255) {
    LPUSH(name);
    LPUSH(id::DEF);
    GET();
    if (LPOP() != NIL) {
      LPUSH(slot_value(x));
      SIMP();
      done = push_derivative(slot_value(StackTop), quiet);
      NIP(1);
    } else {
      push_undefined(x);
    }
  } else {
    const OuterDerivative* outer = nullptr;
    for (const OuterDerivative& row : OuterDerivatives) {
      if (row.name == name) outer = &row;
    }
    if (outer == nullptr) {
      report(MsgUnableToDifferentiate, quiet);
      LPUSH(NIL);
      done = false;
    } else {
      outer->push(u);
      done = push_derivative(slot_value(u), quiet);
      if (done) {
        MUL();
      } else {
        NIP(1);
      }
    }
  }
  NIP(1);
  return done;
}

// Pushes the derivatives of the two operands of the form in slot x and
// answers whether both exist; on a failure only NIL is left.
bool push_operand_derivatives(int x, bool quiet) {
  if (!push_derivative(forms::second(slot_value(x)), quiet)) return false;
  if (push_derivative(forms::third(slot_value(x)), quiet)) return true;
  NIP(1);
  return false;
}

// The rules by the form of the value in slot x; pushes one value.
bool push_rule_derivative(int x, bool quiet) {
  const LispValue form = slot_value(x);
  if (form == value_cell(id::DIFFVAR)) {
    LPUSH(small_int(1));
    return true;
  }
  if (!is_pair(form) || has_head(form, id::FIXED_POINT) || has_head(form, id::RATNUM)) {
    if (is_integer(form) || is_identifier(form) || is_pair(form)) {
      LPUSH(small_int(0));
      return true;
    }
    report(MsgUnableToDifferentiate, quiet);
    LPUSH(NIL);
    return false;
  }
  const LispValue head = car_of(form);
  if (is_marker(head)) return push_derivative(forms::second(form), quiet);
  switch (head) {
    case id::SUM:
    case id::DIF:
      if (!push_operand_derivatives(x, quiet)) return false;
      if (head == id::SUM) {
        ADD();
      } else {
        SUB();
      }
      return true;
    case id::NEG:
      // The product rule on -1 and u.
      if (!push_derivative(forms::second(form), quiet)) return false;
      LPUSH(small_int(0));
      LPUSH(forms::second(slot_value(x)));
      MUL();
      LPUSH(small_int(-1));
      LPUSH(slot_value(StackTop - 2));
      MUL();
      ADD();
      NIP(1);
      return true;
    case id::PROD:
    case id::QUOT: {
      if (!push_operand_derivatives(x, quiet)) return false;
      const int du = StackTop - 1, dw = StackTop;
      LPUSH(slot_value(du));
      LPUSH(forms::third(slot_value(x)));
      MUL();
      LPUSH(forms::second(slot_value(x)));
      LPUSH(slot_value(dw));
      MUL();
      if (head == id::PROD) {
        ADD();
      } else {
        SUB();
        LPUSH(forms::third(slot_value(x)));
        LPUSH(small_int(2));
        EXPT();
        DIV();
      }
      NIP(2);
      return true;
    }
    case id::PWR: {
      const int u = StackTop + 1, w = StackTop + 2;
      LPUSH(forms::second(form));
      LPUSH(forms::third(form));
      bool done = false;
      if (free_of_variable(slot_value(w))) {
        // w u^(w-1) u'
        LPUSH(slot_value(w));
        LPUSH(slot_value(u));
        LPUSH(slot_value(w));
        LPUSH(small_int(1));
        SUB();
        EXPT();
        MUL();
        done = push_derivative(slot_value(u), quiet);
        if (done) {
          MUL();
        } else {
          NIP(1);
        }
      } else if (push_operand_derivatives(x, quiet)) {
        // u^w (w u'/u + w' ln u)
        const int du = StackTop - 1, dw = StackTop;
        LPUSH(slot_value(u));
        LPUSH(slot_value(w));
        EXPT();
        LPUSH(slot_value(w));
        LPUSH(slot_value(du));
        LPUSH(slot_value(u));
        DIV();
        MUL();
        LPUSH(slot_value(dw));
        push_func(id::LN, slot_value(u));
        MUL();
        ADD();
        MUL();
        NIP(2);
        done = true;
      }
      NIP(2);
      return done;
    }
    case id::FUNC:
      return push_function_derivative(x, quiet);
    case id::INT_FRM:
    case id::INDEFINT: {
      const LispValue e = forms::second(form);
      if (forms::third(form) == value_cell(id::DIFFVAR)) {
        LPUSH(e);
        return true;
      }
      if (calculus::contains(e, value_cell(id::DIFFVAR))) {
        report(MsgUnableToDifferentiate, quiet);
        LPUSH(NIL);
        return false;
      }
      LPUSH(small_int(0));
      return true;
    }
    default:
      report(MsgUnableToDifferentiate, quiet);
      LPUSH(NIL);
      return false;
  }
}

// Pushes the derivative of x, or NIL after a failure.
bool push_derivative(LispValue x, bool quiet) {
  check_machine_stack();
  arithmetic_poll_break();
  LPUSH(x);
  const int held = StackTop;
  const bool done = push_rule_derivative(held, quiet);
  NIP(1);
  return done;
}

// DIFF's steps on x and v in slots base and base + 1; pushes the result.
void differentiate_steps(int base, bool quiet) {
  const int x = base, v = base + 1;
  const LispValue variable = slot_value(v);
  if (!is_identifier(variable) || variable == NIL || is_constant_identifier(variable)) {
    report(MsgNotAVariable, quiet);
    LPUSH(NIL);
    return;
  }
  if (calculus::contains_any(slot_value(x), {id::SENTENCE, id::MAT, id::MAX, id::MIN, id::SIGN, id::WRITE_FORM,
                                              id::UNDEFINED, id::DEFINT, id::DEFINT2})) {
    report(MsgIncorrectForm, quiet);
    LPUSH(NIL);
    return;
  }
  bool undefined = false;
  if (calculus::may_simplify_to_undefined(slot_value(x))) {
    LPUSH(slot_value(x));
    SIMP();
    undefined = undefp(LPOP());
  }
  if (undefined) {
    report(MsgIncorrectForm, quiet);
    LPUSH(NIL);
    return;
  }
  if (!calculus::contains(slot_value(x), slot_value(v))) {
    LPUSH(small_int(0));
    return;
  }
  // The integrator calls DIFF between its own freeness tests: both
  // variables come back afterwards.
  LPUSH(value_cell(id::DIFFVAR));
  LPUSH(value_cell(id::SLV4VAR));
  const int saved = StackTop - 1;
  value_cell(id::DIFFVAR) = slot_value(v);
  value_cell(id::SLV4VAR) = slot_value(v);
  LPUSH(slot_value(x));
  PREFIX();
  const bool done = push_derivative(slot_value(StackTop), quiet);
  NIP(1);
  if (done) {
    SIMP();
    if (is_quot_form(slot_value(StackTop))) {
      FACTOR();
      FACTOR();
      CANCEL();
      SIMP();
    }
  }
  value_cell(id::DIFFVAR) = slot_value(saved);
  value_cell(id::SLV4VAR) = slot_value(saved + 1);
  NIP(2);
}

// The steps with the variables and the modes put back when a throw passes.
void differentiate(int base, bool quiet) {
  calculus::restoring_on_throw({id::DIFFVAR, id::SLV4VAR, id::EXPAND, id::COMPLEX},
                               [&] { differentiate_steps(base, quiet); });
}

}  // namespace

// (x v) -> dx/dv
void DIFF() {
  const int base = native_enter(2);
  differentiate(base, false);
  native_return(base, LPOP());
}

// (x) -> the derivative of x with respect to DIFFVAR
void derivative() {
  const int base = native_enter(1);
  push_derivative(slot_value(base), false);
  native_return(base, LPOP());
}

void push_quiet_derivative(LispValue x, LispValue v) {
  LPUSH(x);
  LPUSH(v);
  const int base = StackTop - 1;
  differentiate(base, true);
  NIP(2);
}
