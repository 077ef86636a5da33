// Small helpers that the forms code builds and reads lists with. Values
// being built live in ValueStack slots, so a collection in the middle of a
// build keeps them; the readers never allocate.
#pragma once

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"

namespace forms {

// The 2nd, 3rd and 4th elements of a list, by the CAR and CDR rules.
inline LispValue second(LispValue x) { return car_or_self(cdr_or_nil(x)); }
inline LispValue third(LispValue x) { return car_or_self(cdr_or_nil(cdr_or_nil(x))); }
inline LispValue fourth(LispValue x) { return car_or_self(cdr_or_nil(cdr_or_nil(cdr_or_nil(x)))); }

// The datum quoted in (head (QUOTE datum)).
inline LispValue quoted_datum(LispValue form) { return second(second(form)); }

// Pushes the list (a b), (a b c) ... of the values on top of the stack; the
// elements must already be pushed, first deepest.
inline void list_of_top(int count) {
  LPUSH(NIL);
  CONSN(count);
}

// Pushes (head (QUOTE datum)) for the value on top, replacing it.
inline void wrap_quoted(LispValue head) {
  // datum -> (QUOTE datum) -> (head (QUOTE datum))
  LPUSH(NIL);
  CONS();
  LPUSH(id::QUOTE);
  SWAP();
  CONS();
  LPUSH(NIL);
  CONS();
  LPUSH(head);
  SWAP();
  CONS();
}

// Appends the value on top of the stack to the list whose first pair is in
// slot `head` and last pair in slot `last`, and pops it.
inline void append_top(int head, int last) {
  LPUSH(NIL);
  CONS();
  if (slot_value(head) == NIL) {
    slot_ref(head) = slot_value(StackTop);
  } else {
    cdr_of(slot_value(last)) = slot_value(StackTop);
  }
  slot_ref(last) = LPOP();
}

// Leaves the frame at `base` of a two-operand native with its undefined
// operand, the first if both are; answers whether it did. Undefined values
// pass through arithmetic unchanged.
inline bool returned_undefined_operand(int base) {
  for (int i = 0; i < 2; ++i) {
    if (undefp(slot_value(base + i))) {
      native_return(base, slot_value(base + i));
      return true;
    }
  }
  return false;
}

}  // namespace forms
