// The evaluator and the list-walking control functions.
//
// Values being worked on stay in ValueStack slots of the native's frame,
// never only in C++ locals, because every evaluation may allocate and so run
// a collector. Lists are walked along their CDRs with a loop; only the
// evaluation of an element recurses.
#include "lisp/eval.h"

#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/top_level.h"
#include "lisp/value_stack.h"

namespace {

// CADR and CAR of CDDR by the system's rules: the CAR of an atom is the
// atom, the CDR of an atom NIL.
LispValue second_of(LispValue form) { return car_or_self(cdr_or_nil(form)); }
LispValue third_of(LispValue form) { return car_or_self(cdr_or_nil(cdr_or_nil(form))); }

// Leaves the native whose frame starts at `base` with the value already on
// top as its result.
void return_top(int base) { NIP(StackTop - base); }

// Evaluates the forms of the list in slot `walk` one after another, leaving
// the last value on top (NIL for no forms), until `stop` says a value ends
// the walk; answers whether it did.
template <class Stop>
bool evaluate_each(int walk, Stop stop) {
  LPUSH(NIL);
  while (is_pair(slot_value(walk))) {
    LispValue form = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    slot_ref(StackTop) = form;
    EVAL();
    if (stop(slot_value(StackTop))) return true;
  }
  return false;
}

}  // namespace

// (form) -> value
void EVAL() {
  int base = native_enter(1);
  LispValue form = slot_value(base);
  if (!is_pair(form)) {
    if (is_identifier(form)) slot_ref(base) = value_cell(form);
    return;
  }
  switch (car_of(form)) {
    case id::QUOTE:
      slot_ref(base) = second_of(form);
      return;
    case id::SETQ:
      LPUSH(second_of(form));
      LPUSH(third_of(form));
      EVAL();
      SET();
      return_top(base);
      return;
    case id::LIST:
      LPUSH(cdr_of(form));
      EVLIS();
      return_top(base);
      return;
    default:
      LPUSH(car_of(form));
      LPUSH(cdr_of(form));
      EVLIS();
      APPLY();
      return_top(base);
      return;
  }
}

// (function arguments) -> result
void APPLY() {
  check_machine_stack();
  LispValue function = element(1);
  NativeFunction native = is_identifier(function) ? function_cell(function) : nullptr;
  if (!native) {
    // Both arguments stay on the stack while the error is reported.
    lisp_error("undefined function for APPLY", function);
    native_return(StackTop - 1, NIL);
    return;
  }
  LispValue arguments = LPOP();
  LPOP();
  for (; is_pair(arguments); arguments = cdr_of(arguments)) LPUSH(car_of(arguments));
  native();
}

// (forms) -> (values). The result list is built in order from its head,
// kept in the frame, and its last pair, so the walk needs no stack per
// element.
void EVLIS() {
  int base = native_enter(1, 2);
  const int walk = base, head = base + 1, last = base + 2;
  if (!is_pair(slot_value(walk))) {
    LPUSH(slot_value(walk));
    EVAL();
    return_top(base);
    return;
  }
  bool more = true;
  while (more) {
    LispValue walked = slot_value(walk);
    LispValue form = is_pair(walked) ? car_of(walked) : walked;
    slot_ref(walk) = cdr_or_nil(walked);
    // A non-NIL atom ending a dotted list is one more element.
    more = slot_value(walk) != NIL;
    LPUSH(form);
    EVAL();
    LPUSH(NIL);
    CONS();
    if (slot_value(head) == NIL) {
      slot_ref(head) = slot_value(StackTop);
    } else {
      cdr_of(slot_value(last)) = slot_value(StackTop);
    }
    slot_ref(last) = LPOP();
  }
  native_return(base, slot_value(head));
}

// (clauses) -> the value of the deciding clause, or NIL
void COND() {
  int base = native_enter(1, 1);
  const int walk = base, body = base + 1;
  while (is_pair(slot_value(walk))) {
    LispValue clause = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    slot_ref(body) = cdr_or_nil(clause);
    LPUSH(car_or_self(clause));
    EVAL();
    if (slot_value(StackTop) == NIL) {
      LPOP();
      continue;
    }
    // The clause decides: its further forms, if any, give the result;
    // without them the test's value on top is the result.
    if (is_pair(slot_value(body))) {
      LPOP();
      evaluate_each(body, [](LispValue) { return false; });
    }
    return_top(base);
    return;
  }
  native_return(base, NIL);
}

// (forms) -> NIL or T
void EVAND() {
  int base = native_enter(1);
  bool failed = evaluate_each(base, [](LispValue v) { return v == NIL; });
  native_return(base, failed ? NIL : id::T);
}

// (forms) -> T or NIL
void EVOR() {
  int base = native_enter(1);
  bool found = evaluate_each(base, [](LispValue v) { return v != NIL; });
  native_return(base, found ? id::T : NIL);
}

// () -> YES: the trace switch on.
void TRACE() {
  int base = native_enter(0);
  value_cell(id::TRACE) = id::YES;
  native_return(base, id::YES);
}

// () -> NIL: the trace switch off.
void UNTRACE() {
  int base = native_enter(0);
  value_cell(id::TRACE) = NIL;
  native_return(base, NIL);
}

// Binds the evaluator and the control natives to their identifiers.
void bind_evaluator_natives() {
  function_cell(id::EVAL) = EVAL;
  function_cell(id::APPLY) = APPLY;
  function_cell(id::EVLIS) = EVLIS;
  function_cell(id::COND) = COND;
  function_cell(id::EVAND) = EVAND;
  function_cell(id::EVOR) = EVOR;
  function_cell(id::TRACE) = TRACE;
  function_cell(id::UNTRACE) = UNTRACE;
  function_cell(id::CATCH) = CATCH;
  function_cell(id::THROW) = THROW;
  function_cell(id::RETRY) = RETRY;
  function_cell(id::DRIVER) = DRIVER;
}
