// PFACTOR, which collects equal factors into powers, and FSTEPS, which
// replays the last factorization of a sum one product at a time.
#include <algorithm>
#include <vector>

#include "calc/calculus_support.h"
#include "calc/dispatch.h"
#include "calc/factoring.h"
#include "calc/factoring_parts.h"
#include "lisp/arithmetic.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "platform/callouts.h"

namespace {

constexpr int MsgNothingFactored = 210;  // "No sum or difference was factored."

// Replaces the expression on top by the product of its distinct factors,
// each raised to the number of times it occurs: the whole-number factors
// first, increasing, then the others in the order they first appear.
// Factors 1 are left out (a product of nothing but 1 is 1).
void collect_factors() {
  factoring::term_factors();
  const int list = StackTop;
  const int first = StackTop + 1;
  std::vector<long> counts;
  for (LispValue l = slot_value(list); is_pair(l); l = cdr_of(l)) {
    const LispValue f = car_of(l);
    if (f == small_int(1)) continue;
    bool seen = false;
    for (std::size_t j = 0; j < counts.size() && !seen; ++j) {
      if (lisp_equal(slot_value(first + static_cast<int>(j)), f)) {
        ++counts[j];
        seen = true;
      }
    }
    if (!seen) {
      LPUSH(f);
      counts.push_back(1);
    }
  }
  std::vector<int> order(counts.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<int>(j);
  std::stable_sort(order.begin(), order.end(), [first](int a, int b) {
    const LispValue fa = slot_value(first + a);
    const LispValue fb = slot_value(first + b);
    if (is_integer(fa) != is_integer(fb)) return is_integer(fa);
    return is_integer(fa) && integer_compare(fa, fb) < 0;
  });
  for (int j : order) calculus::push_power(slot_value(first + j), counts[static_cast<std::size_t>(j)]);
  if (order.empty()) LPUSH(small_int(1));
  const int pushed = order.empty() ? 1 : static_cast<int>(order.size());
  LPUSH(NIL);
  CONSN(pushed);
  BUILDPROD();
  slot_ref(list) = LPOP();
  StackTop = list;
}

// Pushes PFACTOR of x.
void push_prime_factored(LispValue x) {
  LPUSH(x);
  PFACTOR();
}

// Shows the value on top as a new current expression, and pops it.
void display_top() {
  DISPLAY();
  LPOP();
}

// Pushes the prime factorization of the value in slot `base`.
void push_prime_factorization(int base) {
  const LispValue x = slot_value(base);
  if (is_quot_form(x) || is_prod_form(x)) {
    push_prime_factored(forms::second(x));
    push_prime_factored(forms::third(slot_value(base)));
    if (is_quot_form(slot_value(base))) {
      DIV();
    } else {
      MUL();
      collect_factors();
    }
  } else if (is_pwr_form(x) && is_integer(forms::second(x)) && is_integer(forms::third(x))) {
    LPUSH(x);
    FACTOR();
    FACTOR();
    collect_factors();
  } else if (has_head(x, id::SENTENCE)) {
    LPUSH(id::SENTENCE);
    LPUSH(forms::second(x));
    push_prime_factored(forms::third(slot_value(base)));
    push_prime_factored(forms::fourth(slot_value(base)));
    forms::list_of_top(4);
  } else {
    LPUSH(x);
    FACTOR();
    if (!undefp(slot_value(StackTop))) collect_factors();
  }
}

}  // namespace

// (x) -> x's prime factorization with powers
void PFACTOR() {
  const int base = native_enter(1);
  calculus::restoring_on_throw({id::EXPAND, id::COMPLEX}, [&] { push_prime_factorization(base); });
  native_return(base, LPOP());
}

// (x) -> x, after showing the steps of FACTORED
void FSTEPS() {
  const int base = native_enter(1, 3);
  const int level = base + 1, accumulated = base + 2, saved_expand = base + 3;
  slot_ref(level) = value_cell(id::FACTORED);
  if (!is_prod_form(slot_value(level))) {
    callouts.report_error(MsgNothingFactored);
    native_return(base, NIL);
    return;
  }
  slot_ref(saved_expand) = value_cell(id::EXPAND);
  calculus::restoring_on_throw({id::EXPAND, id::COMPLEX}, [&] {
    value_cell(id::EXPAND) = id::YES;
    LPUSH(slot_value(level));
    SIMP();
  });
  value_cell(id::EXPAND) = slot_value(saved_expand);
  display_top();

  while (is_prod_form(slot_value(level))) {
    LPUSH(forms::third(slot_value(level)));
    if (slot_value(accumulated) != NIL) {
      LPUSH(slot_value(accumulated));
      MUL();
    }
    slot_ref(accumulated) = LPOP();
    // (PROD (DOT (PAREN left')) (PAREN acc))
    LPUSH(id::PROD);
    LPUSH(id::DOT);
    LPUSH(id::PAREN);
    LPUSH(forms::second(slot_value(level)));
    SIMP();
    LIST2();
    LIST2();
    LPUSH(id::PAREN);
    LPUSH(slot_value(accumulated));
    LIST2();
    LIST3();
    display_top();
    slot_ref(level) = forms::second(slot_value(level));
  }
  value_cell(id::FACTORED) = NIL;
  native_return(base, slot_value(base));
}
