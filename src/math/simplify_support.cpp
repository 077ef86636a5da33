// What the simplifier's files share besides numbers and term lists: the
// break poll, demotion, the readers of forms the rules test with, the hooks
// that later parts of the calculator fill, and the binding of the natives.
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"
#include "platform/callouts.h"
#include "screen/keyboard.h"

MatrixArithmetic matrix_arithmetic = {nullptr, nullptr, nullptr, nullptr, nullptr};

void (*root_factoring)() = nullptr;

// Hands a pending Ctrl-Break to the hot-key layer's poll.
void arithmetic_poll_break() {
  if (BreakFlag) callouts.poll_break();
}

// (x) -> the lowest-level form of x.
void demote() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (!is_pair(x) || is_func_form(x) || undefp(x)) return;
  LispValue integer = to_integer(x);
  if (integer != NIL) {
    native_return(base, integer);
    return;
  }
  LPUSH(x);
  to_ratnum();
  if (slot_value(StackTop) != NIL) {
    // An RPOL of two integers gives its RATNUM unreduced: reduce it.
    LPUSH(forms::second(slot_value(StackTop)));
    LPUSH(forms::third(slot_value(StackTop - 1)));
    make_rational();
    native_return(base, LPOP());
    return;
  }
  LPOP();
  for (void (*convert)() : {to_poly, to_rpol}) {
    LPUSH(slot_value(base));
    convert();
    if (slot_value(StackTop) != NIL) {
      native_return(base, LPOP());
      return;
    }
    LPOP();
  }
}

namespace simplify {

// Whether the prefix form of the canonical x would be built from integers:
// numbers, and polynomials, radicals and quotients whose every part is.
bool canonical_built_from_integers(LispValue x) {
  check_machine_stack();
  if (is_exact_number(x)) return true;
  if (has_head(x, id::POLY) || has_head(x, id::IRAT)) {
    for (LispValue terms = cdr_of(x); is_pair(terms); terms = cdr_of(terms)) {
      LispValue term = car_of(terms);
      if (!is_exact_number(car_or_self(term))) return false;
      for (LispValue powers = cdr_or_nil(term); is_pair(powers); powers = cdr_of(powers)) {
        LispValue pair = car_of(powers);
        if (!canonical_built_from_integers(car_or_self(pair)) || !canonical_built_from_integers(cdr_or_nil(pair))) {
          return false;
        }
      }
    }
    return true;
  }
  if (has_head(x, id::RPOL)) {
    return canonical_built_from_integers(forms::second(x)) && canonical_built_from_integers(forms::third(x));
  }
  return built_from_integers(x);
}

// A unit polynomial in one variable or function, as that variable or
// function; anything else itself.
LispValue base_form(LispValue x) {
  if (!has_head(x, id::POLY) && !has_head(x, id::IRAT)) return x;
  LispValue terms = cdr_of(x);
  if (!is_pair(terms) || cdr_of(terms) != NIL) return x;
  LispValue term = car_of(terms);
  if (car_or_self(term) != small_int(1)) return x;
  LispValue powers = cdr_or_nil(term);
  if (!is_pair(powers) || cdr_of(powers) != NIL) return x;
  LispValue pair = car_of(powers);
  if (cdr_or_nil(pair) != small_int(1)) return x;
  LispValue variable = car_or_self(pair);
  return is_identifier(variable) || is_func_form(variable) ? variable : x;
}

// The value on top demoted when it is a constant polynomial or quotient.
void demote_exact_top() {
  LispValue x = slot_value(StackTop);
  if (!has_head(x, id::POLY) && !has_head(x, id::IRAT) && !has_head(x, id::RPOL)) return;
  DUP();
  demote();
  if (is_exact_number(slot_value(StackTop))) {
    NIP(1);
  } else {
    LPOP();
  }
}

// Whether an exponent is a negative exact number.
bool negative_exponent(LispValue x) { return is_exact_number(x) && exact_sign(x) < 0; }

// Pushes PREFIX(x).
void push_prefix(LispValue x) {
  LPUSH(x);
  PREFIX();
}

// Pushes EVAL(x).
void push_evaluated(LispValue x) {
  LPUSH(x);
  EVAL();
}

// Pushes the relation whose payload coerce_pair left, as a SENTENCE again.
void push_sentence(LispValue payload) {
  LPUSH(id::SENTENCE);
  LPUSH(payload);
  CONS();
}

// (b e) -> (POLY (1 (b . e)))
void power_term_poly() {
  CONS();
  LIST1();
  LPUSH(small_int(1));
  SWAP();
  CONS();
  LIST1();
  LPUSH(id::POLY);
  SWAP();
  CONS();
}

// Appends (b . e) of the first base of the power list in slot `powers` and
// the exponent on top.
void append_power_of_first_base(int powers, int head, int last) {
  LPUSH(car_or_self(car_of(slot_value(powers))));
  SWAP();
  CONS();
  forms::append_top(head, last);
}

// Leaves the frame with native(a, b).
void return_call(int base, void (*native)(), LispValue a, LispValue b) {
  LPUSH(a);
  LPUSH(b);
  native();
  native_return(base, LPOP());
}

// Leaves the frame with the combination of two relations.
void return_sentence_result(int base, void (*combine)()) {
  push_sentence(slot_value(base));
  push_sentence(slot_value(base + 1));
  combine();
  native_return(base, LPOP());
}

}  // namespace simplify

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

constexpr Binding SimplifierNatives[] = {
    {id::SUM, SUM},       {id::DIF, DIF},       {id::PROD, PROD},     {id::QUOT, QUOT},
    {id::PWR, PWR},       {id::NEG, NEG},       {id::CANCEL, CANCEL}, {id::REDIRAT1, REDIRAT1},
    {id::SIN, SIN},       {id::COS, COS},       {id::TAN, TAN},       {id::SEC, SEC},
    {id::CSC, CSC},       {id::COT, COT},       {id::ARCSIN, ARCSIN}, {id::ARCCOS, ARCCOS},
    {id::ARCTAN, ARCTAN}, {id::ARCSEC, ARCSEC}, {id::ARCCSC, ARCCSC}, {id::ARCCOT, ARCCOT},
    {id::LOG, LOG},       {id::LN, LN},         {id::LOGA, LOGA},     {id::EXP, EXP},
    {id::ABS, ABS},       {id::SIGN, SIGN},     {id::MIN, MIN},       {id::MAX, MAX},
};

}  // namespace

// Binds the simplifier's natives to the identifiers of the same names.
void bind_simplifier_natives() {
  for (const Binding& binding : SimplifierNatives) function_cell(binding.identifier) = binding.native;
}
