// SUM, DIF and NEG: the sum of two canonical forms by their common kind,
// the difference as a sum with a negation, and the negation of every kind.
#include "lisp/arithmetic.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

using simplify::return_call;

// The sum of two RPOL payloads (num1 den1) and (num2 den2) in slots a, b:
// over a shared denominator the numerators are added and divided by it;
// otherwise num1*den2 + den1*num2 over den1*den2.
void return_rational_function_sum(int base, int a, int b) {
  if (lisp_equal(forms::second(slot_value(a)), forms::second(slot_value(b)))) {
    LPUSH(car_of(slot_value(a)));
    LPUSH(car_of(slot_value(b)));
    SUM();
    LPUSH(forms::second(slot_value(a)));
    QUOT();
    native_return(base, LPOP());
    return;
  }
  LPUSH(car_of(slot_value(a)));
  LPUSH(forms::second(slot_value(b)));
  PROD();
  LPUSH(forms::second(slot_value(a)));
  LPUSH(car_of(slot_value(b)));
  PROD();
  SUM();
  LPUSH(forms::second(slot_value(a)));
  LPUSH(forms::second(slot_value(b)));
  PROD();
  make_rpol();
  native_return(base, LPOP());
}

// The sum of two operands that are not both canonical: two matrices
// element by element, anything else the prefix sum.
void return_prefix_sum(int base) {
  if (is_mat_form(slot_value(base)) && is_mat_form(slot_value(base + 1)) && matrix_arithmetic.add) {
    return_call(base, matrix_arithmetic.add, slot_value(base), slot_value(base + 1));
    return;
  }
  return_call(base, ADD, slot_value(base), slot_value(base + 1));
}

}  // namespace

// (a b) -> a + b
void SUM() {
  int base = native_enter(2);
  const int a = base, b = base + 1;
  arithmetic_poll_break();
  if (slot_value(a) == small_int(0)) {
    native_return(base, slot_value(b));
    return;
  }
  if (slot_value(b) == small_int(0)) {
    native_return(base, slot_value(a));
    return;
  }
  LispValue kind = coerce_pair(a, b);
  switch (kind) {
    case id::INTEGER:
      return_call(base, integer_add, slot_value(a), slot_value(b));
      return;
    case id::RATNUM:
      return_call(base, simplify::rational_sum, slot_value(a), slot_value(b));
      return;
    case id::POLY:
      LPUSH(slot_value(a));
      LPUSH(slot_value(b));
      simplify::merge_terms();
      MAKEPOLY();
      native_return(base, LPOP());
      return;
    case id::IRAT:
      LPUSH(slot_value(a));
      LPUSH(slot_value(b));
      simplify::merge_terms();
      if (slot_value(StackTop) == NIL) {
        native_return(base, small_int(0));
        return;
      }
      LPUSH(id::IRAT);
      SWAP();
      CONS();
      native_return(base, LPOP());
      return;
    case id::RPOL:
      return_rational_function_sum(base, a, b);
      return;
    case id::SENTENCE:
      simplify::return_sentence_result(base, sentence_sum);
      return;
    case id::UNDEFINED:
      native_return(base, slot_value(a));
      return;
    default:
      return_prefix_sum(base);
      return;
  }
}

// (a b) -> a - b
void DIF() {
  check_machine_stack();
  NEG();
  SUM();
}

// (a) -> -a
void NEG() {
  int base = native_enter(1);
  arithmetic_poll_break();
  LispValue a = slot_value(base);
  if (is_identifier(a) || is_func_form(a)) {
    LPUSH(a);
    to_poly();
    frame_slot(base, 0) = LPOP();
    a = slot_value(base);
  }
  if (is_integer(a)) {
    LPUSH(a);
    integer_negate();
    native_return(base, LPOP());
    return;
  }
  switch (expr_kind(a)) {
    case id::RATNUM:
      LPUSH(a);
      simplify::exact_negate();
      break;
    case id::POLY:
    case id::IRAT:
      LPUSH(a);
      LPUSH(small_int(-1));
      PROD();
      break;
    case id::RPOL:
      LPUSH(forms::second(a));
      NEG();
      LPUSH(forms::third(slot_value(base)));
      make_rpol();
      break;
    case id::SENTENCE:
      // Both sides negated, simplified, and the relation mirrored.
      LPUSH(id::SENTENCE);
      LPUSH(mirrored_relation(forms::second(a)));
      LPUSH(forms::third(a));
      NEG();
      LPUSH(forms::fourth(slot_value(base)));
      NEG();
      forms::list_of_top(4);
      break;
    case id::MAT:
      LPUSH(a);
      if (matrix_arithmetic.negate) {
        matrix_arithmetic.negate();
      } else {
        NEGATE();
      }
      break;
    case id::UNDEFINED:
      LPUSH(a);
      break;
    default:
      LPUSH(a);
      NEGATE();
      break;
  }
  native_return(base, LPOP());
}
