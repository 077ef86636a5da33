// Built-ins that build and take apart pairs, and the binding of every
// built-in to its identifier.
//
// CAR, CDR and their compositions are called constantly by the math engine:
// they rewrite the top of the stack in place. The CAR of an atom is the atom
// itself and the CDR of an atom is NIL, so any chain of them is defined on
// any value.
#include <utility>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/stores.h"

namespace {

// The top element, rewritten in place by one-argument natives.
inline LispValue& top() { return slot_ref(StackTop); }

// The n-th CDR of x, by the CDR rule.
inline LispValue nth_cdr(LispValue x, int n) {
  for (int i = 0; i < n; ++i) x = cdr_or_nil(x);
  return x;
}

}  // namespace

// (a d) -> (a . d). Both arguments stay on the stack while the pair is
// allocated, so a collection keeps them.
void CONS() {
  int base = native_enter(2);
  LispValue pair = allocate_pair(slot_value(base), slot_value(base + 1));
  native_return(base, pair);
}

// (x) -> CAR of x. The one built-in that runs STACK_CHECK, so that the
// check happens often without every push paying for it.
void CAR() {
  check_machine_stack();
  STACK_CHECK();
  top() = car_or_self(top());
}

// (x) -> CDR of x.
void CDR() {
  check_machine_stack();
  top() = cdr_or_nil(top());
}

// (x) -> CAR of CAR of x.
void CAAR() {
  check_machine_stack();
  top() = car_or_self(car_or_self(top()));
}

// (x) -> CAR of CDR of x.
void CADR() {
  check_machine_stack();
  top() = car_or_self(cdr_or_nil(top()));
}

// (x) -> CDR of CAR of x.
void CDAR() {
  check_machine_stack();
  top() = cdr_or_nil(car_or_self(top()));
}

// (x) -> CDR of CDR of x.
void CDDR() {
  check_machine_stack();
  top() = cdr_or_nil(cdr_or_nil(top()));
}

// (x) -> CAR of x.
void FIRST() { CAR(); }

// (x) -> CADR of x.
void SECOND() { CADR(); }

// (x) -> CAR of CDDR of x.
void THIRD() {
  check_machine_stack();
  top() = car_or_self(nth_cdr(top(), 2));
}

// (x) -> CDR of x.
void REST() { CDR(); }

// (x) -> CDR of x: the arguments of an expression form.
void ARGLIST() { CDR(); }

// (form) -> the form's first argument, its 2nd element.
void ARG1() {
  check_machine_stack();
  top() = car_or_self(nth_cdr(top(), 1));
}

// (form) -> the form's second argument, its 3rd element.
void ARG2() {
  check_machine_stack();
  top() = car_or_self(nth_cdr(top(), 2));
}

// (form) -> the form's third argument, its 4th element.
void ARG3() {
  check_machine_stack();
  top() = car_or_self(nth_cdr(top(), 3));
}

// (form) -> the form's fourth argument, its 5th element.
void ARG4() {
  check_machine_stack();
  top() = car_or_self(nth_cdr(top(), 4));
}

// (p v) -> p, after storing v as the CAR of the pair p.
void RPLACA() {
  int base = native_enter(2);
  LispValue p = slot_value(base);
  if (is_pair(p)) {
    car_of(p) = slot_value(base + 1);
  } else {
    lisp_error("not pair for RPLACA", p);
  }
  native_return(base, slot_value(base));
}

// (p v) -> p, after storing v as the CDR of the pair p.
void RPLACD() {
  int base = native_enter(2);
  LispValue p = slot_value(base);
  if (is_pair(p)) {
    cdr_of(p) = slot_value(base + 1);
  } else {
    lisp_error("not pair for RPLACD", p);
  }
  native_return(base, slot_value(base));
}

// (l) -> the number of pairs along the CDR chain of l, up to the first atom.
void LENGTH() {
  int base = native_enter(1);
  long count = 0;
  for (LispValue l = slot_value(base); is_pair(l); l = cdr_of(l)) ++count;
  native_return(base, make_integer(count));
}

// (l n) -> CDR applied n - 1 times to l, stopping early at an atom. n is
// read as a small integer whatever its tag; for n of 0 or less the walk runs
// to the atom that ends l.
void NTH() {
  int base = native_enter(2);
  LispValue l = slot_value(base);
  int steps = small_int_value(slot_value(base + 1)) - 1;
  if (steps < 0) {
    while (is_pair(l)) l = cdr_of(l);
  } else {
    for (; steps > 0 && is_pair(l); --steps) l = cdr_of(l);
  }
  native_return(base, l);
}

// Puts every built-in into the FunctionCell of its identifier.
void bind_builtin_natives() {
  static constexpr std::pair<LispValue, NativeFunction> Bindings[] = {
      {id::CONS, CONS},
      {id::CAR, CAR},
      {id::CDR, CDR},
      {id::CAAR, CAAR},
      {id::CADR, CADR},
      {id::CDAR, CDAR},
      {id::CDDR, CDDR},
      {id::FIRST, FIRST},
      {id::SECOND, SECOND},
      {id::THIRD, THIRD},
      {id::REST, REST},
      {id::ARGLIST, ARGLIST},
      {id::ARG1, ARG1},
      {id::ARG2, ARG2},
      {id::ARG3, ARG3},
      {id::ARG4, ARG4},
      {id::RPLACA, RPLACA},
      {id::RPLACD, RPLACD},
      {id::LENGTH, LENGTH},
      {id::NTH, NTH},

      {id::ATOM, ATOM},
      {id::EMPTYP, EMPTYP},
      {id::PAIRP, PAIRP},
      {id::IDP, IDP},
      {id::TEXTP, TEXTP},
      {id::NULL_, NULL_},
      {id::NOT, NOT},
      {id::NONNULL, NONNULL},
      {id::EQ, EQ},
      {id::NEQ, NEQ},
      {id::EQN, EQN},
      {id::EQUAL, EQUAL},
      {id::ONELEFTP, ONELEFTP},
      {id::IDORDERP, IDORDERP},
      {id::NUMBERP, NUMBERP},
      {id::INTEGERP, INTEGERP},
      {id::ZEROP, ZEROP},
      {id::MINUSP, MINUSP},
      {id::PLUSP, PLUSP},
      {id::ONEP, ONEP},
      {id::LESSP, LESSP},
      {id::GREATERP, GREATERP},

      {id::REVX, REVX},
      {id::REVERSE, REVERSE},
      {id::APPEND, APPEND},
      {id::MEMQ, MEMQ},
      {id::MEMBER, MEMBER},
      {id::ASSOC, ASSOC},
      {id::ATSOC, ATSOC},
      {id::RASSOC, RASSOC},
      {id::DELATQ, DELATQ},
      {id::DELETE, DELETE},
      {id::SUBST, SUBST},
      {id::MAPCAR, MAPCAR},
      {id::MAPC, MAPC},
      {id::MAPN, MAPN},
      {id::MAP2, MAP2},
      {id::FACT, FACT},

      {id::SET, SET},
      {id::PLIST, PLIST},
      {id::SETPLIST, SETPLIST},
      {id::GET, GET},
      {id::PUT, PUT},
      {id::REMPROP, REMPROP},
      {id::OBLIST, OBLIST},
      {id::ASCII, ASCII},
      {id::CHRVAL, CHRVAL},

      {id::PLUS, PLUS},
      {id::MINUS, MINUS},
      {id::DIFFERENCE, DIFFERENCE},
      {id::TIMES, TIMES},
      {id::DIVIDE, DIVIDE},
      {id::QUOTIENT, QUOTIENT},
      {id::REMAINDER, REMAINDER},
      {id::PLUS1, PLUS1},
      {id::SUB1, SUB1},
      {id::IABS, IABS},
      {id::IPWR, IPWR},
  };
  for (const auto& [identifier, native] : Bindings) function_cell(identifier) = native;
}
