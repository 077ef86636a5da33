// PWR: a base raised to an exponent, by the first of eleven rules that
// applies: zero and undefined operands, displayed rows, powers of one,
// powers of powers, products and relations raised to integers, negative
// exponents, integer powers (exact, of the imaginary unit, of variables,
// multiplied out), rational exponents with their roots, and symbolic
// exponents.
#include "lisp/arithmetic.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

using simplify::is_exact_number;

// Leaves the frame at `base` with the prefix form (PWR b' e') of the two
// operands in slots base and base+1.
void return_prefix_power(int base) {
  LPUSH(id::PWR);
  simplify::push_prefix(slot_value(base));
  simplify::push_prefix(slot_value(base + 1));
  LIST3();
  native_return(base, LPOP());
}

// Leaves the frame at `base` with (UNDEFINED (QUOTE form)) for the form
// on top of the stack.
void return_undefined_top(int base) {
  UNDEFINED();
  native_return(base, LPOP());
}

// Replaces the value in `slot` by the number it denotes, when it denotes
// one; anything else stays.
void demote_number(int slot) {
  LispValue x = slot_value(slot);
  if (!is_pair(x) || has_head(x, id::RATNUM)) return;
  if (!has_head(x, id::POLY) && !has_head(x, id::IRAT) && !has_head(x, id::RPOL)) return;
  LPUSH(x);
  demote();
  if (is_exact_number(slot_value(StackTop))) slot_ref(slot) = slot_value(StackTop);
  LPOP();
}

// Pushes x^(c*e) for the base x and exponent c of the prefix power `power`
// and the exponent in slot e_slot, both parts simplified.
void push_combined_power(LispValue power, int e_slot) {
  LPUSH(power);
  const int held = StackTop;
  simplify::push_evaluated(forms::second(slot_value(held)));
  simplify::push_evaluated(forms::third(slot_value(held)));
  LPUSH(slot_value(e_slot));
  PROD();
  PWR();
  NIP(1);
}

// The prefix form of b when it is a power of b's own with an exponent other
// than 1: b itself when it is a PWR form, the prefix form of a radical;
// NIL otherwise. Leaves the answer pushed.
void push_own_power(LispValue b) {
  if (is_pwr_form(b)) {
    LPUSH(b);
  } else if (has_head(b, id::IRAT) || has_head(b, id::POLY)) {
    simplify::push_prefix(b);
    LispValue prefix = slot_value(StackTop);
    if (!is_pwr_form(prefix) || !is_radical(prefix)) slot_ref(StackTop) = NIL;
  } else {
    LPUSH(NIL);
    return;
  }
  if (forms::third(slot_value(StackTop)) == small_int(1)) slot_ref(StackTop) = NIL;
}

// Pushes the term (1 (b . e)) as a POLY, b in its base form.
void push_power_term(LispValue b, LispValue e) {
  LPUSH(simplify::base_form(b));
  LPUSH(e);
  simplify::power_term_poly();
}

// Rule 8 with NEGEXP: the negative power kept. A single-term polynomial
// has its coefficient and each of its factors raised to e.
void return_kept_negative_power(int base) {
  const int b = base, e = base + 1;
  LispValue bb = slot_value(b);
  bool single_term = (has_head(bb, id::POLY) || has_head(bb, id::IRAT)) && is_pair(cdr_of(bb)) &&
                     cdr_of(cdr_of(bb)) == NIL && simplify::base_form(bb) == bb;
  if (!single_term) {
    push_power_term(slot_value(b), slot_value(e));
    native_return(base, LPOP());
    return;
  }
  // The coefficient raised to e, times (1 . pairs with exponents times e).
  LPUSH(car_or_self(car_of(cdr_of(slot_value(b)))));
  LPUSH(slot_value(e));
  PWR();
  LPUSH(cdr_or_nil(car_of(cdr_of(slot_value(b)))));
  PUSHNIL(2);
  const int walk = StackTop - 2, head = StackTop - 1, last = StackTop;
  while (is_pair(slot_value(walk))) {
    LispValue pair = car_of(slot_value(walk));
    LPUSH(car_or_self(pair));
    LPUSH(cdr_or_nil(pair));
    LPUSH(slot_value(e));
    PROD();
    CONS();
    forms::append_top(head, last);
    slot_ref(walk) = cdr_of(slot_value(walk));
  }
  LPUSH(small_int(1));
  LPUSH(slot_value(head));
  CONS();
  LIST1();
  LPUSH(id::POLY);
  SWAP();
  CONS();
  slot_ref(walk) = LPOP();
  LPOP();
  LPOP();
  PROD();
  native_return(base, LPOP());
}

// Rule 9: b to the non-negative integer power n.
void return_integer_power(int base) {
  const int b = base, e = base + 1;
  LispValue bb = slot_value(b);
  LispValue n = slot_value(e);
  if (n == small_int(0)) {
    native_return(base, small_int(1));
    return;
  }
  if (n == small_int(1)) {
    native_return(base, bb);
    return;
  }
  if (is_integer(bb)) {
    LPUSH(bb);
    LPUSH(n);
    simplify::integer_power();
    native_return(base, LPOP());
    return;
  }
  if (has_head(bb, id::RATNUM)) {
    LPUSH(bb);
    LPUSH(n);
    simplify::rational_power();
    native_return(base, LPOP());
    return;
  }
  if (bb == value_cell(id::IMAGINARY)) {
    // i^n = (-1)^(n div 2) * i^(n mod 2)
    bool odd_power, odd_half;
    if (is_small_int(n)) {
      int k = small_int_value(n);
      odd_power = (k & 1) != 0;
      odd_half = ((k >> 1) & 1) != 0;
    } else {
      odd_power = (big_digits(n)[0] & 1) != 0;
      odd_half = (big_digits(n)[0] & 2) != 0;
    }
    LPUSH(small_int(odd_half ? -1 : 1));
    LPUSH(odd_power ? bb : small_int(1));
    PROD();
    native_return(base, LPOP());
    return;
  }
  if ((is_identifier(bb) || is_func_form(bb)) && simplify::setting_on(id::EXPAND)) {
    push_power_term(bb, n);
    native_return(base, LPOP());
    return;
  }
  // Multiplied out: b times itself n - 1 times.
  LPUSH(bb);
  LPUSH(n);
  const int result = StackTop - 1, count = StackTop;
  while (integer_compare(slot_value(count), small_int(1)) > 0) {
    LPUSH(slot_value(result));
    LPUSH(slot_value(b));
    PROD();
    slot_ref(result) = LPOP();
    LPUSH(slot_value(count));
    LPUSH(small_int(1));
    integer_subtract();
    slot_ref(count) = LPOP();
  }
  native_return(base, slot_value(result));
}

// Rule 10: b to a positive RATNUM power n/d.
void return_rational_power(int base) {
  const int b = base, e = base + 1;
  if (is_mat_form(slot_value(b))) {
    return_prefix_power(base);
    return;
  }
  LispValue n = forms::second(slot_value(e));
  LispValue d = forms::third(slot_value(e));
  if (integer_compare(n, d) > 0) {
    // b^(n/d) = b^(n div d) * b^((n mod d)/d)
    LPUSH(n);
    LPUSH(d);
    integer_divide();
    const int remainder = StackTop;
    LPUSH(slot_value(b));
    LPUSH(slot_value(remainder - 1));
    PWR();
    LPUSH(slot_value(b));
    LPUSH(slot_value(remainder));
    LPUSH(forms::third(slot_value(e)));
    make_rational();
    PWR();
    PROD();
    native_return(base, LPOP());
    return;
  }
  LispValue bb = slot_value(b);
  if (!is_func_form(bb) && !is_identifier(bb) && n != small_int(1)) {
    LPUSH(bb);
    LPUSH(n);
    PWR();
    LPUSH(small_int(1));
    LPUSH(d);
    RATNUM();
    PWR();
    native_return(base, LPOP());
    return;
  }
  LPUSH(bb);
  demote();
  LPUSH(forms::second(slot_value(e)));
  LPUSH(forms::third(slot_value(e)));
  simplify::root_power();
  native_return(base, LPOP());
}

// Rule 11: b to an exponent that is neither an integer nor a RATNUM.
void return_symbolic_power(int base) {
  const int b = base, e = base + 1;
  simplify::push_prefix(slot_value(b));
  const int prefix = StackTop;
  LispValue pb = slot_value(prefix);
  if (is_pwr_form(pb) && forms::third(pb) != small_int(1)) {
    push_combined_power(pb, e);
    native_return(base, LPOP());
    return;
  }
  if (is_pair(slot_value(e)) && is_arithmetic_head(car_of(slot_value(e)))) {
    LPUSH(id::PWR);
    LPUSH(slot_value(prefix));
    LPUSH(slot_value(e));
    LIST3();
    native_return(base, LPOP());
    return;
  }
  if (is_prod_form(pb)) {
    for (int part = 0; part < 2; ++part) {
      LispValue factor = part == 0 ? forms::second(slot_value(prefix)) : forms::third(slot_value(prefix));
      simplify::push_evaluated(factor);
      LPUSH(slot_value(e));
      PWR();
    }
    PROD();
    native_return(base, LPOP());
    return;
  }
  LispValue ee = slot_value(e);
  if (slot_value(b) == id::ch('e') && is_func_form(ee) && car_or_self(forms::quoted_datum(ee)) == id::LN) {
    simplify::push_evaluated(forms::second(forms::quoted_datum(ee)));
    native_return(base, LPOP());
    return;
  }
  push_power_term(slot_value(b), slot_value(e));
  native_return(base, LPOP());
}

}  // namespace

// (b e) -> b^e
void PWR() {
  int base = native_enter(2);
  const int b = base, e = base + 1;
  arithmetic_poll_break();
  // Rule 1: powers of zero.
  if (slot_value(b) == small_int(0)) {
    LispValue ee = slot_value(e);
    if (!is_exact_number(ee)) {
      return_prefix_power(base);
      return;
    }
    int sign = simplify::exact_sign(ee);
    if (sign > 0) {
      native_return(base, small_int(0));
      return;
    }
    LPUSH(sign == 0 ? id::PWR : id::QUOT);
    LPUSH(sign == 0 ? small_int(0) : small_int(1));
    LPUSH(small_int(0));
    LIST3();
    return_undefined_top(base);
    return;
  }
  // Rule 2: undefined operands.
  if (forms::returned_undefined_operand(base)) return;
  demote_number(b);
  demote_number(e);
  frame_slot(base, 0) = simplify::base_form(slot_value(b));
  // Rule 3: a row of displayed items is only shown, never computed.
  if (contains_head(slot_value(b), id::WRITE_FORM) || contains_head(slot_value(e), id::WRITE_FORM)) {
    return_prefix_power(base);
    return;
  }
  // Rule 4: one to any power is one.
  if (slot_value(b) == small_int(1)) {
    native_return(base, small_int(1));
    return;
  }
  // Rule 5: (x^c)^e = x^(c*e).
  push_own_power(slot_value(b));
  if (slot_value(StackTop) != NIL) {
    push_combined_power(slot_value(StackTop), e);
    native_return(base, LPOP());
    return;
  }
  LPOP();
  // Rule 6: a prefix product to an integer power, factor by factor.
  if (is_prod_form(slot_value(b)) && is_integer(slot_value(e))) {
    simplify::push_evaluated(forms::second(slot_value(b)));
    LPUSH(slot_value(e));
    PWR();
    simplify::push_evaluated(forms::third(slot_value(b)));
    LPUSH(slot_value(e));
    PWR();
    PROD();
    native_return(base, LPOP());
    return;
  }
  // Rule 7: an equation raised side by side; other relations undefined.
  if (sentp(slot_value(b))) {
    LispValue s = slot_value(b);
    if (forms::second(s) == id::EQC) {
      LPUSH(id::SENTENCE);
      LPUSH(id::EQC);
      LPUSH(forms::third(s));
      LPUSH(slot_value(e));
      PWR();
      LPUSH(forms::fourth(slot_value(b)));
      LPUSH(slot_value(e));
      PWR();
      forms::list_of_top(4);
      native_return(base, LPOP());
      return;
    }
    LPUSH(id::PWR);
    simplify::push_prefix(slot_value(b));
    simplify::push_prefix(slot_value(e));
    LIST3();
    return_undefined_top(base);
    return;
  }
  // Rule 8: negative exponents.
  if (simplify::negative_exponent(slot_value(e))) {
    if (simplify::setting_on(id::NEGEXP) && (!simplify::canonical_built_from_integers(slot_value(b)) ||
                                             !simplify::canonical_built_from_integers(slot_value(e)))) {
      return_kept_negative_power(base);
      return;
    }
    LPUSH(small_int(1));
    LPUSH(slot_value(b));
    LPUSH(slot_value(e));
    NEG();
    PWR();
    QUOT();
    native_return(base, LPOP());
    return;
  }
  if (is_integer(slot_value(e))) {
    return_integer_power(base);
    return;
  }
  if (has_head(slot_value(e), id::RATNUM)) {
    return_rational_power(base);
    return;
  }
  return_symbolic_power(base);
}
