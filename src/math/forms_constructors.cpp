// The list constructors of the forms, and the natives of the heads that are
// not arithmetic: quoted forms that evaluate to themselves, markers that
// evaluate to their argument, matrices, derivative marks, points and
// function applications.
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// Leaves the frame at `base` with (head a b ...) of its `count` arguments.
void return_headed_list(int base, LispValue head, int count) {
  LPUSH(head);
  for (int i = 0; i < count; ++i) LPUSH(slot_value(base + i));
  forms::list_of_top(count + 1);
  native_return(base, LPOP());
}

// Rewrites the `count` arguments of the frame at `base` into prefix forms.
void arguments_to_prefix(int base, int count) {
  for (int i = 0; i < count; ++i) {
    LPUSH(slot_value(base + i));
    PREFIX();
    frame_slot(base, i) = LPOP();
  }
}

}  // namespace

// (n d) -> (RATNUM n d)
void RATNUM() { return_headed_list(native_enter(2), id::RATNUM, 2); }

// (rel lhs rhs) -> (SENTENCE rel lhs rhs)
void SENTENCE() { return_headed_list(native_enter(3), id::SENTENCE, 3); }

// (lhs rel rhs) -> (SENTENCE rel lhs rhs)
void make_sentence() {
  int base = native_enter(3);
  LPUSH(id::SENTENCE);
  LPUSH(slot_value(base + 1));
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 2));
  forms::list_of_top(4);
  native_return(base, LPOP());
}

// (num den) -> (RPOL num den)
void make_rpol() { return_headed_list(native_enter(2), id::RPOL, 2); }

// (name x) -> (FUNC (QUOTE (name x)))
void make_func() {
  int base = native_enter(2);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  LIST2();
  forms::wrap_quoted(id::FUNC);
  native_return(base, LPOP());
}

// (x) -> (UNDEFINED (QUOTE x))
void UNDEFINED() {
  int base = native_enter(1);
  LPUSH(slot_value(base));
  forms::wrap_quoted(id::UNDEFINED);
  native_return(base, LPOP());
}

// (x) -> (WRITE_FORM (QUOTE x))
void WRITE_FORM() {
  int base = native_enter(1);
  LPUSH(slot_value(base));
  forms::wrap_quoted(id::WRITE_FORM);
  native_return(base, LPOP());
}

// (x) -> x: the markers only decorate a shown form and vanish in a value.
void marker_argument() { check_machine_stack(); }

// (data) -> (MAT (QUOTE data')) with every member of data simplified; the
// dimensions are integers and stay so.
void MAT() {
  int base = native_enter(1, 2);
  const int walk = base, head = base + 1, last = base + 2;
  while (is_pair(slot_value(walk))) {
    LispValue member = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    LPUSH(member);
    // A small integer is its own simplified form.
    if (!is_small_int(member)) SIMP();
    forms::append_top(head, last);
  }
  LPUSH(slot_value(head));
  forms::wrap_quoted(id::MAT);
  native_return(base, LPOP());
}

// (f n) -> (DERIV1 f n)
void DERIV1() {
  int base = native_enter(2);
  arguments_to_prefix(base, 2);
  return_headed_list(base, id::DERIV1, 2);
}

// (a b) -> (IPOINT a b)
void IPOINT() {
  int base = native_enter(2);
  arguments_to_prefix(base, 2);
  return_headed_list(base, id::IPOINT, 2);
}

// ((name arg ...)) -> the value of a function application. A user function
// (one with a DEF property) gives its body with the first argument put in
// for the body's first variable, and nothing more; an undefined one-letter
// function stays a symbolic FUNC form; a built-in name is applied to the
// evaluated arguments through EVAL.
void FUNC() {
  int base = native_enter(1, 1);
  const int data = base, body = base + 1;
  LispValue name = car_or_self(slot_value(data));
  if (is_identifier(name)) {
    LPUSH(name);
    LPUSH(id::DEF);
    GET();
    slot_ref(body) = LPOP();
    if (slot_value(body) != NIL) {
      LPUSH(slot_value(body));
      expr_variables();
      LispValue variable = car_or_self(slot_value(StackTop));
      LPOP();
      if (variable == NIL) {
        native_return(base, slot_value(body));
        return;
      }
      LPUSH(forms::second(slot_value(data)));
      LPUSH(variable);
      LPUSH(slot_value(body));
      SUBST();
      native_return(base, LPOP());
      return;
    }
    unsigned number = identifier_number(name);
    if (number >= 1 && number <= 255) {
      LPUSH(slot_value(data));
      forms::wrap_quoted(id::FUNC);
      native_return(base, LPOP());
      return;
    }
  }
  LPUSH(slot_value(data));
  EVAL();
  native_return(base, LPOP());
}
