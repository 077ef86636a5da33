// Roots and radicals: a base to a fractional power n/d once the power rules
// have brought it to a root (of a number, a rational, a radical, a product,
// a variable or a polynomial), and the normalising of a radical term, which
// takes perfect powers out from under the root by counting equal factors.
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

using simplify::is_exact_number;

// Whether a term's power pairs hold a variable.
bool term_has_variables(LispValue term) { return has_variables(cdr_or_nil(term)); }

// (term) -> the canonical value of one term: its coefficient when it has
// no powers, otherwise (IRAT term) for a constant and (POLY term) for a
// term in variables.
void wrap_term() {
  int base = native_enter(1);
  LispValue term = slot_value(base);
  if (cdr_or_nil(term) == NIL) {
    native_return(base, car_or_self(term));
    return;
  }
  LPUSH(term_has_variables(term) ? id::POLY : id::IRAT);
  LPUSH(term);
  LIST2();
  // (head term) is the canonical (head . (term)).
  native_return(base, LPOP());
}

// Appends the factors of the prefix form x to the list in slots head and
// last: the operands of a nested product, -1 and the factors of the
// operand of a negation, else x itself.
void append_prefix_factors(LispValue x, int head, int last) {
  check_machine_stack();
  LPUSH(x);
  const int held = StackTop;
  if (is_prod_form(x)) {
    append_prefix_factors(forms::second(slot_value(held)), head, last);
    append_prefix_factors(forms::third(slot_value(held)), head, last);
  } else if (is_neg_form(x)) {
    LPUSH(small_int(-1));
    forms::append_top(head, last);
    append_prefix_factors(forms::second(slot_value(held)), head, last);
  } else {
    LPUSH(x);
    forms::append_top(head, last);
  }
  LPOP();
}

// (b) -> the list of factors of a radical's base b whose perfect powers
// can be taken out: the prime factors of an integer (with -1 first for a
// negative one), the canonical forms of the factors of a prefix product;
// NIL when b is neither.
void radical_base_factors() {
  int base = native_enter(1, 2);
  const int b = base, head = base + 1, last = base + 2;
  LispValue x = slot_value(b);
  if (is_integer(x)) {
    LPUSH(x);
    prime_factors();
    if (integer_sign(slot_value(b)) < 0) {
      LPUSH(small_int(-1));
      SWAP();
      CONS();
    }
    native_return(base, LPOP());
    return;
  }
  if (!is_prod_form(x) && !(is_neg_form(x) && is_prod_form(forms::second(x)))) {
    native_return(base, NIL);
    return;
  }
  append_prefix_factors(slot_value(b), head, last);
  for (LispValue l = slot_value(head); is_pair(l); l = cdr_of(l)) {
    LPUSH(l);
    const int cell = StackTop;
    LPUSH(car_of(l));
    CANON();
    car_of(slot_value(cell)) = LPOP();
    l = LPOP();
  }
  native_return(base, slot_value(head));
}

// Pushes the own power of c as radical_power_of sees it: c when it is a
// PWR form, the prefix form of a polynomial or radical that is one radical
// power; NIL otherwise. An exponent of 1 counts as none.
void push_own_radical_power(LispValue c) {
  if (is_pwr_form(c)) {
    LPUSH(c);
  } else if (has_head(c, id::POLY) || has_head(c, id::IRAT)) {
    simplify::push_prefix(c);
    if (!is_pwr_form(slot_value(StackTop)) || !is_radical(slot_value(StackTop))) slot_ref(StackTop) = NIL;
  } else {
    LPUSH(NIL);
    return;
  }
  if (slot_value(StackTop) != NIL && forms::third(slot_value(StackTop)) == small_int(1)) slot_ref(StackTop) = NIL;
}

// Pushes the term (1 (b . n/d)) normalised by REDIRAT1; n and d are the
// integers in slots n_slot and d_slot.
void push_normalised_root_term(LispValue b, int n_slot, int d_slot) {
  LPUSH(small_int(1));
  LPUSH(b);
  LPUSH(slot_value(n_slot));
  LPUSH(slot_value(d_slot));
  RATNUM();
  CONS();
  LIST2();
  REDIRAT1();
}

}  // namespace

namespace simplify {

// (x) -> the factors of x
void prefix_factors() {
  int base = native_enter(1, 2);
  append_prefix_factors(slot_value(base), base + 1, base + 2);
  native_return(base, slot_value(base + 1));
}

// (c n d) -> c^(n/d)
void root_power() {
  int base = native_enter(3);
  const int c = base, n = base + 1, d = base + 2;
  LispValue cc = slot_value(c);
  bool even_root = is_small_int(slot_value(d)) ? (small_int_value(slot_value(d)) & 1) == 0
                                                : (big_digits(slot_value(d))[0] & 1) == 0;
  if (is_exact_number(cc) && exact_sign(cc) < 0) {
    if (even_root) {
      if (!setting_on(id::COMPLEX)) {
        LPUSH(id::PWR);
        push_prefix(cc);
        LPUSH(id::QUOT);
        LPUSH(slot_value(n));
        LPUSH(slot_value(d));
        LIST3();
        LIST3();
        UNDEFINED();
        native_return(base, LPOP());
        return;
      }
      // (-c)^(n/d) times (-1)^(n/d), which is i^(2n/d).
      LPUSH(cc);
      exact_negate();
      LPUSH(slot_value(n));
      LPUSH(slot_value(d));
      root_power();
      LPUSH(id::ch('i'));
      LPUSH(slot_value(n));
      LPUSH(small_int(2));
      integer_multiply();
      LPUSH(slot_value(d));
      make_rational();
      PWR();
      PROD();
      native_return(base, LPOP());
      return;
    }
    if (is_integer(cc)) {
      LPUSH(cc);
      exact_negate();
      LPUSH(slot_value(n));
      LPUSH(slot_value(d));
      root_power();
      NEG();
      native_return(base, LPOP());
      return;
    }
  }
  if (is_integer(cc)) {
    LPUSH(cc);
    LPUSH(slot_value(n));
    integer_power();
    slot_ref(c) = LPOP();
    LPUSH(small_int(1));
    LPUSH(slot_value(c));
    LPUSH(small_int(1));
    LPUSH(slot_value(d));
    RATNUM();
    CONS();
    LIST2();
    REDIRAT1();
    native_return(base, LPOP());
    return;
  }
  if (has_head(cc, id::RATNUM)) {
    for (LispValue part : {forms::second(cc), forms::third(cc)}) {
      LPUSH(part);
      LPUSH(slot_value(n));
      LPUSH(slot_value(d));
      root_power();
    }
    QUOT();
    native_return(base, LPOP());
    return;
  }
  push_own_radical_power(cc);
  if (slot_value(StackTop) != NIL) {
    const int power = StackTop;
    push_evaluated(forms::second(slot_value(power)));
    push_evaluated(forms::third(slot_value(power)));
    LPUSH(slot_value(n));
    LPUSH(slot_value(d));
    RATNUM();
    PROD();
    PWR();
    native_return(base, LPOP());
    return;
  }
  LPOP();
  push_prefix(cc);
  LispValue prefix = slot_value(StackTop);
  if (is_prod_form(prefix) || (is_neg_form(prefix) && is_prod_form(forms::second(prefix)))) {
    if (root_factoring) root_factoring();
    push_normalised_root_term(slot_value(StackTop), n, d);
    native_return(base, LPOP());
    return;
  }
  LPOP();
  if (is_identifier(cc) || has_head(cc, id::POLY)) {
    push_normalised_root_term(cc, n, d);
    native_return(base, LPOP());
    return;
  }
  LPUSH(small_int(1));
  LPUSH(cc);
  LPUSH(slot_value(n));
  LPUSH(slot_value(d));
  RATNUM();
  CONS();
  LIST2();
  LPUSH(id::IRAT);
  SWAP();
  LIST2();
  native_return(base, LPOP());
}

// (x) -> the sum of REDIRAT1 of every term of the POLY x, with EXPAND on.
void normalise_radicals() {
  int base = native_enter(1, 2);
  const int walk = base, accumulator = base + 1, saved_expand = base + 2;
  slot_ref(walk) = cdr_or_nil(slot_value(walk));
  slot_ref(accumulator) = small_int(0);
  slot_ref(saved_expand) = value_cell(id::EXPAND);
  value_cell(id::EXPAND) = id::YES;
  while (is_pair(slot_value(walk))) {
    LPUSH(slot_value(accumulator));
    LPUSH(car_of(slot_value(walk)));
    REDIRAT1();
    SUM();
    slot_ref(accumulator) = LPOP();
    slot_ref(walk) = cdr_of(slot_value(walk));
  }
  value_cell(id::EXPAND) = slot_value(saved_expand);
  native_return(base, slot_value(accumulator));
}

}  // namespace simplify

// (term) -> the term with the perfect powers of its radical taken out.
void REDIRAT1() {
  int base = native_enter(1, 5);
  const int term = base, factors = base + 1, outside = base + 2, inside = base + 3, saved_expand = base + 4,
            exponent = base + 5;
  LispValue powers = cdr_or_nil(slot_value(term));
  bool radical = is_pair(powers) && cdr_of(powers) == NIL && has_head(cdr_or_nil(car_of(powers)), id::RATNUM) &&
                 forms::second(cdr_or_nil(car_of(powers))) == small_int(1);
  if (!radical) {
    LPUSH(slot_value(term));
    wrap_term();
    native_return(base, LPOP());
    return;
  }
  slot_ref(exponent) = cdr_or_nil(car_of(powers));
  slot_ref(saved_expand) = value_cell(id::EXPAND);
  value_cell(id::EXPAND) = id::YES;
  LPUSH(car_or_self(car_of(powers)));
  radical_base_factors();
  slot_ref(factors) = LPOP();
  if (slot_value(factors) == NIL) {
    value_cell(id::EXPAND) = slot_value(saved_expand);
    LPUSH(slot_value(term));
    wrap_term();
    native_return(base, LPOP());
    return;
  }
  LispValue d = forms::third(slot_value(exponent));
  long root_degree = is_small_int(d) ? small_int_value(d) : 1L << 30;
  slot_ref(outside) = car_or_self(slot_value(term));
  slot_ref(inside) = small_int(1);
  while (is_pair(slot_value(factors))) {
    long count = 1;
    while (is_pair(cdr_of(slot_value(factors))) &&
           lisp_equal(car_of(slot_value(factors)), car_of(cdr_of(slot_value(factors))))) {
      ++count;
      slot_ref(factors) = cdr_of(slot_value(factors));
    }
    for (int part = 0; part < 2; ++part) {
      long power = part == 0 ? count / root_degree : count % root_degree;
      if (power == 0) continue;
      const int target = part == 0 ? outside : inside;
      LPUSH(slot_value(target));
      LPUSH(car_of(slot_value(factors)));
      LPUSH(make_integer(power));
      PWR();
      PROD();
      slot_ref(target) = LPOP();
    }
    slot_ref(factors) = cdr_of(slot_value(factors));
  }
  value_cell(id::EXPAND) = slot_value(saved_expand);
  LispValue under = slot_value(inside);
  if (under == small_int(0) || under == small_int(1)) {
    native_return(base, under == small_int(0) ? small_int(0) : slot_value(outside));
    return;
  }
  slot_ref(inside) = simplify::base_form(under);
  if (is_exact_number(slot_value(outside))) {
    LPUSH(slot_value(outside));
    LPUSH(slot_value(inside));
    LPUSH(slot_value(exponent));
    CONS();
    LIST2();
    wrap_term();
    native_return(base, LPOP());
    return;
  }
  LPUSH(slot_value(outside));
  LPUSH(small_int(1));
  LPUSH(slot_value(inside));
  LPUSH(slot_value(exponent));
  CONS();
  LIST2();
  wrap_term();
  PROD();
  native_return(base, LPOP());
}
