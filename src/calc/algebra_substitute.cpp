// SUBSTITUTE: one expression put in for another throughout the current
// expression, walking the form and rebuilding what it changes. The result
// is not simplified, so the student sees the substitution itself.
#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// Whether the one-letter function `name` has a body of its own.
bool has_definition(LispValue name) {
  LPUSH(name);
  LPUSH(id::DEF);
  GET();
  return LPOP() != NIL;
}

// (x p q) -> x with every part equal to q replaced by p.
void substituted() {
  int base = native_enter(3);
  LispValue x = slot_value(base);
  const LispValue p = slot_value(base + 1);
  const LispValue q = slot_value(base + 2);
  if (lisp_equal(x, q)) {
    native_return(base, p);
    return;
  }
  if (!is_pair(x) || has_head(x, id::FIXED_POINT)) {
    native_return(base, x);
    return;
  }
  if (has_head(x, id::UNDEFINED)) {
    // The wrapped expression, no longer marked undefined.
    LPUSH(forms::quoted_datum(x));
    LPUSH(p);
    LPUSH(q);
    substituted();
    native_return(base, LPOP());
    return;
  }
  if (is_mat_form(x)) {
    // (MAT (QUOTE (rows columns e11 ... erc))): the elements only.
    LispValue data = forms::quoted_datum(x);
    LPUSH(car_or_self(data));
    LPUSH(forms::second(data));
    int count = 2;
    for (LispValue e = cdr_or_nil(cdr_or_nil(data)); is_pair(e); e = cdr_of(e)) {
      LPUSH(e);
      int cell = StackTop;
      LPUSH(car_of(e));
      LPUSH(slot_value(base + 1));
      LPUSH(slot_value(base + 2));
      substituted();
      // cell substituted -> substituted, the cell's walk continuing from it
      e = slot_value(cell);
      slot_ref(cell) = LPOP();
      ++count;
    }
    forms::list_of_top(count);
    forms::wrap_quoted(id::MAT);
    native_return(base, LPOP());
    return;
  }
  if (is_func_form(x)) {
    LispValue name = car_or_self(forms::quoted_datum(x));
    if (name == q && !has_definition(name)) {
      LPUSH(slot_value(base));
      UNDEFINED();
      native_return(base, LPOP());
      return;
    }
  }
  if (value_cell(id::RADOUT) != NIL && is_pwr_form(x) && fraction_q(forms::third(x))) {
    LPUSH(id::PWR);
    LPUSH(forms::second(x));
    LPUSH(p);
    LPUSH(q);
    substituted();
    LPUSH(forms::third(slot_value(base)));
    LIST3();
    native_return(base, LPOP());
    return;
  }
  LPUSH(car_of(x));
  LPUSH(p);
  LPUSH(q);
  substituted();
  LPUSH(cdr_of(slot_value(base)));
  LPUSH(slot_value(base + 1));
  LPUSH(slot_value(base + 2));
  substituted();
  CONS();
  native_return(base, LPOP());
}

}  // namespace

// (x p q) -> x with q replaced by p
void SUBS() {
  int base = native_enter(3);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  LPUSH(slot_value(base + 2));
  substituted();
  native_return(base, LPOP());
}
