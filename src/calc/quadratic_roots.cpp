// The quadratic formula over prefix forms, with the simplifier doing the
// arithmetic in complex mode so that a negative discriminant gives roots in i.
#include "calc/quadratic_roots.h"

#include "calc/calculus_support.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"

namespace {

// Pushes the simplified (QUOT (head (NEG b) d) (PROD 2 a)), simplified
// twice more when it holds no variables.
void push_root(LispValue head, int a, int b, int d) {
  LPUSH(id::QUOT);
  LPUSH(head);
  LPUSH(id::NEG);
  LPUSH(slot_value(b));
  LIST2();
  LPUSH(slot_value(d));
  LIST3();
  calculus::push_form(id::PROD, small_int(2), slot_value(a));
  LIST3();
  SIMP();
  if (!has_variables(slot_value(StackTop))) {
    SIMP();
    SIMP();
  }
}

}  // namespace

// (a b c) -> (root1 root2)
void quadratic_roots() {
  const int base = native_enter(3, 1);
  const int a = base, b = base + 1, c = base + 2, d = base + 3;
  const LispValue saved_complex = value_cell(id::COMPLEX);
  calculus::restoring_on_throw({id::COMPLEX, id::EXPAND}, [&] {
    value_cell(id::COMPLEX) = id::YES;
    // d = (b^2 - 4ac)^(1/2)
    LPUSH(id::PWR);
    LPUSH(id::DIF);
    calculus::push_form(id::PWR, slot_value(b), small_int(2));
    LPUSH(id::PROD);
    LPUSH(small_int(4));
    calculus::push_form(id::PROD, slot_value(a), slot_value(c));
    LIST3();
    LIST3();
    calculus::push_fraction(1, 2);
    LIST3();
    SIMP();
    slot_ref(d) = LPOP();
    push_root(id::SUM, a, b, d);
    push_root(id::DIF, a, b, d);
    LIST2();
  });
  value_cell(id::COMPLEX) = saved_complex;
  native_return(base, LPOP());
}
