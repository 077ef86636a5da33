// The lesson variables: substitution, the stored substituted forms and
// values, and the assignments that lesson code makes.
//
// Substitution walks a form and replaces each lesson variable by its stored
// substituted form. A few heads are carried out on the way: SIMP and
// GET_EVAL simplify, FUNC applications of ABS, RAND and CHOOSE are applied
// (RAND and CHOOSE draw here, once per substitution), and the heads of
// AppliedHeads are applied to their substituted arguments. The head rule is
// looked at in every pair met, argument lists included.
#include "calc/lesson_variables.h"

#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// A head that substitution applies, with the number of arguments its
// native takes. Lesson code may give a different number (the decoder's
// SUBST has one operand); the substituted arguments are cut or padded with
// NIL to this count so the native never reads or removes its caller's slots.
struct AppliedHead {
  LispValue head;
  int arguments;
};

constexpr AppliedHead AppliedHeads[] = {
    {id::FACTOR, 1}, {id::CANCEL, 1}, {id::SUBST, 3}, {id::NUMER, 1}, {id::DENOM, 1},
    {id::LS, 1},     {id::RS, 1},     {id::TAB2, 2},  {id::TAB1, 2},  {id::DIFF, 2},
    {id::BASE, 1},   {id::EXPONENT, 1}, {id::SIGN, 1},
};

// The argument count of an applied head, or -1 for any other value.
int applied_argument_count(LispValue head) {
  for (const AppliedHead& applied : AppliedHeads) {
    if (applied.head == head) return applied.arguments;
  }
  return -1;
}

// Whether substitution treats a pair with this first element as a form of
// its own rather than as a list of elements.
bool is_substitution_head(LispValue head) {
  return head == id::SIMP || head == id::GET_EVAL || head == id::FUNC || applied_argument_count(head) >= 0;
}

// Pushes v's property `indicator`.
void push_property(LispValue v, LispValue indicator) {
  LPUSH(v);
  LPUSH(indicator);
  GET();
}

// Sets v's property `indicator` to the value on top, which stays there.
void put_top_as(LispValue v, LispValue indicator) {
  LPUSH(v);
  LPUSH(indicator);
  PICK2();
  PUT();
  LPOP();
}

// Removes v's SUBST and VALUE.
void forget_results(LispValue v) {
  for (LispValue indicator : {id::SUBST, id::VALUE}) {
    LPUSH(v);
    LPUSH(indicator);
    REMPROP();
    LPOP();
  }
}

// Pushes the list of the substituted elements of `list`, which must be
// reachable from the roots.
void push_substituted_elements(LispValue list) {
  LPUSH(list);
  PUSHNIL(2);
  const int walk = StackTop - 2, head = StackTop - 1, last = StackTop;
  while (is_pair(slot_value(walk))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    EVAL_SUBST();
    forms::append_top(head, last);
  }
  LPUSH(slot_value(head));
  NIP(3);
}

// Replaces the list on top by a list of exactly `count` of its elements,
// cut or padded with NIL.
void fit_to_count(int count) {
  int list_slot = StackTop;
  LispValue walk = slot_value(list_slot);
  for (int i = 0; i < count; ++i) {
    LPUSH(car_or_self(walk));
    walk = cdr_or_nil(walk);
  }
  forms::list_of_top(count);
  NIP(1);
}

// Pushes the substituted form of a FUNC application: ABS applied, RAND and
// CHOOSE evaluated (and so drawn), any other function rebuilt around its
// substituted arguments.
void push_substituted_application(int form_slot) {
  LispValue application = forms::quoted_datum(slot_value(form_slot));
  LispValue name = car_or_self(application);
  push_substituted_elements(cdr_or_nil(application));
  if (name == id::ABS) {
    LPUSH(id::ABS);
    SWAP();
    APPLY();
    PREFIX();
  } else if (name == id::RAND || name == id::CHOOSE) {
    LPUSH(name);
    SWAP();
    CONS();
    EVAL();
    PREFIX();
  } else {
    LPUSH(name);
    SWAP();
    CONS();
    forms::wrap_quoted(id::FUNC);
  }
}

// Pushes the substituted form of a form headed by a substitution head.
void push_substituted_form(int form_slot) {
  LispValue form = slot_value(form_slot);
  LispValue head = car_of(form);
  if (head == id::SIMP || head == id::GET_EVAL) {
    LispValue argument = forms::second(form);
    LPUSH(argument);
    if (is_pair(argument)) {
      EVAL_SUBST();
      SIMP();
    } else {
      GET_EVAL();
    }
  } else if (head == id::FUNC) {
    push_substituted_application(form_slot);
  } else {
    push_substituted_elements(cdr_of(form));
    fit_to_count(applied_argument_count(head));
    LPUSH(car_of(slot_value(form_slot)));
    SWAP();
    APPLY();
    PREFIX();
    EVAL_SUBST();
  }
}

}  // namespace

// Whether v is one of the 64 lesson variables.
bool is_lesson_variable(LispValue v) {
  if (!is_identifier(v)) return false;
  unsigned n = identifier_number(v);
  return n >= FirstLessonVariable && n <= LastLessonVariable;
}

// (x) -> a lesson variable's expression, else x.
void GET_ALGREAD() {
  check_machine_stack();
  LispValue x = slot_value(StackTop);
  if (!is_lesson_variable(x)) return;
  LPUSH(id::PEXPR);
  GET();
}

// (x) -> the substituted form of x. The elements of a list are substituted
// one after another along its CDRs; a tail whose first element is a
// substitution head is substituted as a form and ends the list.
void EVAL_SUBST() {
  int base = native_enter(1, 3);
  const int walk = base, result = base + 1, last = base + 2, tail = base + 3;
  LispValue x = slot_value(base);
  if (is_identifier(x)) {
    if (is_lesson_variable(x)) {
      LPUSH(x);
      GET_SUBST();
      native_return(base, LPOP());
    } else {
      native_return(base, x);
    }
    return;
  }
  if (!is_pair(x)) {
    native_return(base, x);
    return;
  }
  while (is_pair(slot_value(walk)) && !is_substitution_head(car_of(slot_value(walk)))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    EVAL_SUBST();
    forms::append_top(result, last);
  }
  if (is_pair(slot_value(walk))) {
    push_substituted_form(walk);
  } else {
    LPUSH(slot_value(walk));
    EVAL_SUBST();
  }
  slot_ref(tail) = LPOP();
  if (slot_value(result) == NIL) {
    native_return(base, slot_value(tail));
    return;
  }
  cdr_of(slot_value(last)) = slot_value(tail);
  native_return(base, slot_value(result));
}

// (x) -> the stored substituted form of an identifier, computed and stored
// when missing; any other value's substituted form.
void GET_SUBST() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (!is_identifier(x)) {
    LPUSH(x);
    EVAL_SUBST();
    native_return(base, LPOP());
    return;
  }
  push_property(x, id::SUBST);
  if (slot_value(StackTop) != NIL) {
    native_return(base, LPOP());
    return;
  }
  LPOP();
  LPUSH(x);
  GET_ALGREAD();
  EVAL_SUBST();
  put_top_as(slot_value(base), id::SUBST);
  native_return(base, LPOP());
}

// (x) -> the stored value of an identifier, computed and stored when
// missing; SIMP of any other value's substituted form.
void GET_EVAL() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (!is_identifier(x)) {
    LPUSH(x);
    GET_SUBST();
    SIMP();
    native_return(base, LPOP());
    return;
  }
  push_property(x, id::VALUE);
  if (slot_value(StackTop) != NIL) {
    native_return(base, LPOP());
    return;
  }
  LPOP();
  LPUSH(x);
  GET_SUBST();
  SIMP();
  put_top_as(slot_value(base), id::VALUE);
  native_return(base, LPOP());
}

// (v) -> v's substituted form, computed afresh.
void CLEAR_SUBST() {
  check_machine_stack();
  forget_results(slot_value(StackTop));
  GET_SUBST();
}

// (v) -> v's value, computed afresh.
void CLEAR_VALUE() {
  check_machine_stack();
  forget_results(slot_value(StackTop));
  GET_EVAL();
}

// (v e) -> e, assigned as v's expression.
void assign_lesson_variable() {
  int base = native_enter(2);
  LispValue v = slot_value(base);
  if (is_identifier(v)) {
    if (slot_value(base + 1) == NIL) {
      plist_of(v) = NIL;
    } else {
      push_property(v, id::PEXPR);
      bool same = lisp_equal(LPOP(), slot_value(base + 1));
      if (same) {
        forget_results(v);
      } else {
        plist_of(v) = NIL;
        LPUSH(slot_value(base + 1));
        put_top_as(v, id::PEXPR);
        LPOP();
      }
    }
  }
  native_return(base, slot_value(base + 1));
}

// The assignment for native callers: pushes both and pops the result.
void assign_lesson_variable_value(LispValue variable, LispValue expression) {
  LPUSH(variable);
  LPUSH(expression);
  assign_lesson_variable();
  LPOP();
}

namespace {

// Leaves the frame at `base` (variable in its first slot) with the result of
// `function` applied to the `count` values above the variable, assigned to
// the variable. A NIL result, which is what a failed draw leaves, is not
// assigned: the variable keeps what it had.
void return_drawn_assignment(int base, LispValue function, int count) {
  LPUSH(function);
  for (int i = 1; i <= count; ++i) LPUSH(slot_value(base + i));
  forms::list_of_top(count);
  APPLY();
  if (slot_value(StackTop) != NIL) {
    LPUSH(slot_value(base));
    PICK1();
    assign_lesson_variable();
    LPOP();
  }
  native_return(base, LPOP());
}

}  // namespace

// (v a b) -> RAND(a, b), assigned to v.
void assign_random() { return_drawn_assignment(native_enter(3), id::RAND, 2); }

// (v list) -> CHOOSE(list), assigned to v.
void assign_choice() { return_drawn_assignment(native_enter(2), id::CHOOSE, 1); }

// (a b) -> b, with a's three properties copied to it.
void copy_lesson_variable() {
  int base = native_enter(2);
  for (LispValue indicator : {id::PEXPR, id::SUBST, id::VALUE}) {
    push_property(slot_value(base), indicator);
    put_top_as(slot_value(base + 1), indicator);
    LPOP();
  }
  native_return(base, slot_value(base + 1));
}

// (v) -> v's value, which becomes its expression.
void freeze_lesson_variable() {
  int base = native_enter(1);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base));
  GET_EVAL();
  assign_lesson_variable();
  native_return(base, LPOP());
}

// (v e op) -> the simplified (op v e), v's new expression and substituted
// form.
void update_lesson_variable() {
  int base = native_enter(3);
  LPUSH(slot_value(base));
  LPUSH(id::VALUE);
  REMPROP();
  LPOP();
  LPUSH(slot_value(base + 2));
  LPUSH(slot_value(base));
  GET_SUBST();
  LPUSH(slot_value(base + 1));
  GET_SUBST();
  forms::list_of_top(3);
  SIMP();
  put_top_as(slot_value(base), id::PEXPR);
  put_top_as(slot_value(base), id::SUBST);
  native_return(base, LPOP());
}

// A bookmark level or the machine type handed to lesson code.
void set_variable(LispValue identifier, int n) {
  forget_results(identifier);
  LPUSH(make_integer(n));
  put_top_as(identifier, id::PEXPR);
  LPOP();
}

// Binds the six natives that lesson expressions call by name.
void bind_lesson_variable_natives() {
  function_cell(id::GET_ALGREAD) = GET_ALGREAD;
  function_cell(id::EVAL_SUBST) = EVAL_SUBST;
  function_cell(id::GET_SUBST) = GET_SUBST;
  function_cell(id::GET_EVAL) = GET_EVAL;
  function_cell(id::CLEAR_SUBST) = CLEAR_SUBST;
  function_cell(id::CLEAR_VALUE) = CLEAR_VALUE;
}
