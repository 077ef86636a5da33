// CANCEL: common factors of numerators and denominators removed from a
// prefix form, working down through products, quotients and relations.
// Factors are the operands of nested products (a negation giving -1), and
// two factors are shared when they are EQUAL.
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

// (a b) -> a * b, a factor 1 left out.
void product_of_two() {
  LispValue a = element(1), b = element(0);
  if (b == small_int(1)) {
    LPOP();
  } else if (a == small_int(1)) {
    NIP(1);
  } else {
    MUL();
  }
}

// (factors) -> their product, built left to right; 1 for none.
void product_of_list() {
  int base = native_enter(1, 1);
  const int walk = base, product = base + 1;
  if (!is_pair(slot_value(walk))) {
    native_return(base, small_int(1));
    return;
  }
  slot_ref(product) = car_of(slot_value(walk));
  slot_ref(walk) = cdr_of(slot_value(walk));
  while (is_pair(slot_value(walk))) {
    LPUSH(slot_value(product));
    LPUSH(car_of(slot_value(walk)));
    MUL();
    slot_ref(product) = LPOP();
    slot_ref(walk) = cdr_of(slot_value(walk));
  }
  native_return(base, slot_value(product));
}

// (n d) -> n/d with the factors that n and d share removed: n alone when
// nothing is left of d.
void cancel_quotient() {
  int base = native_enter(2, 3);
  const int n = base, d = base + 1, n_factors = base + 2, d_factors = base + 3, shared = base + 4;
  LPUSH(slot_value(n));
  simplify::prefix_factors();
  slot_ref(n_factors) = LPOP();
  LPUSH(slot_value(d));
  simplify::prefix_factors();
  slot_ref(d_factors) = LPOP();
  LPUSH(slot_value(n_factors));
  LPUSH(slot_value(d_factors));
  INTERSECT();
  slot_ref(shared) = LPOP();
  if (slot_value(shared) == NIL) {
    LPUSH(slot_value(n));
    LPUSH(slot_value(d));
    DIV();
    native_return(base, LPOP());
    return;
  }
  for (int side : {n, d}) {
    LPUSH(slot_value(side == n ? n_factors : d_factors));
    LPUSH(slot_value(shared));
    LISTDIF();
    product_of_list();
    slot_ref(side) = LPOP();
  }
  if (slot_value(d) == small_int(1)) {
    native_return(base, slot_value(n));
    return;
  }
  LPUSH(slot_value(n));
  LPUSH(slot_value(d));
  DIV();
  native_return(base, LPOP());
}

// Pushes the numerator and the denominator of a cancelled prefix form.
void push_parts(LispValue x) {
  if (is_quot_form(x)) {
    LPUSH(forms::second(x));
    LPUSH(forms::third(x));
  } else {
    LPUSH(x);
    LPUSH(small_int(1));
  }
}

}  // namespace

// (x) -> x with shared factors cancelled
void CANCEL() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (!is_pair(x)) return;
  LPUSH(x);
  DENOM();
  LispValue denominator = LPOP();
  if (denominator == small_int(0) || is_mat_form(denominator)) {
    LPUSH(slot_value(base));
    SIMP();
    native_return(base, LPOP());
    return;
  }
  switch (car_of(x)) {
    case id::PROD: {
      LPUSH(forms::second(x));
      CANCEL();
      LPUSH(forms::third(slot_value(base)));
      CANCEL();
      const int second = StackTop;
      push_parts(slot_value(second - 1));
      push_parts(slot_value(second));
      // first-num first-den second-num second-den
      const int den2 = StackTop, num2 = StackTop - 1, den1 = StackTop - 2, num1 = StackTop - 3;
      if (slot_value(den1) == small_int(1) && slot_value(den2) == small_int(1)) {
        LPUSH(slot_value(num1));
        LPUSH(slot_value(num2));
        MUL();
        native_return(base, LPOP());
        return;
      }
      LPUSH(slot_value(num1));
      LPUSH(slot_value(num2));
      product_of_two();
      LPUSH(slot_value(den1));
      LPUSH(slot_value(den2));
      product_of_two();
      cancel_quotient();
      native_return(base, LPOP());
      return;
    }
    case id::QUOT:
      LPUSH(forms::second(x));
      CANCEL();
      LPUSH(forms::third(slot_value(base)));
      CANCEL();
      cancel_quotient();
      native_return(base, LPOP());
      return;
    case id::SENTENCE:
      LPUSH(id::SENTENCE);
      LPUSH(forms::second(x));
      LPUSH(forms::third(x));
      CANCEL();
      LPUSH(forms::fourth(slot_value(base)));
      CANCEL();
      forms::list_of_top(4);
      native_return(base, LPOP());
      return;
    default:
      return;
  }
}
