// The way back from canonical forms to prefix forms, simplification as
// evaluation followed by that way back, and the saving and forcing of the
// settings that steer expansion.
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// (b . e) -> b' when e is 1, else (PWR b' e'), with the prefix forms of b
// and e.
void power_pair_prefix() {
  int base = native_enter(1);
  LispValue pair = slot_value(base);
  LPUSH(car_or_self(pair));
  PREFIX();
  if (cdr_or_nil(slot_value(base)) != small_int(1)) {
    LPUSH(cdr_or_nil(slot_value(base)));
    PREFIX();
    EXPT();
  }
  native_return(base, LPOP());
}

// (c . powers) -> the prefix form of a term: the coefficient (made positive,
// with the sign put back in front at the end) times the factors in display
// order; a coefficient 1 is left out.
void term_prefix() {
  int base = native_enter(1, 3);
  const int term = base, negative = base + 1, product = base + 2, factors = base + 3;
  LPUSH(car_or_self(slot_value(term)));
  if (neg_q(slot_value(StackTop))) {
    frame_slot(base, 1) = id::YES;
    NEGATE();
  }
  PREFIX();
  slot_ref(product) = LPOP();
  LPUSH(cdr_or_nil(slot_value(term)));
  display_order();
  slot_ref(factors) = LPOP();
  if (is_pair(slot_value(factors)) && slot_value(product) == small_int(1)) {
    LPUSH(car_of(slot_value(factors)));
    power_pair_prefix();
    slot_ref(product) = LPOP();
    slot_ref(factors) = cdr_of(slot_value(factors));
  }
  while (is_pair(slot_value(factors))) {
    LPUSH(slot_value(product));
    LPUSH(car_of(slot_value(factors)));
    power_pair_prefix();
    MUL();
    slot_ref(product) = LPOP();
    slot_ref(factors) = cdr_of(slot_value(factors));
  }
  LPUSH(slot_value(product));
  if (slot_value(negative) != NIL) NEGATE();
  native_return(base, LPOP());
}

// Leaves the frame at `base` with the prefix form of a POLY or IRAT: its
// terms added left to right, 0 for no terms.
void return_polynomial_prefix(int base) {
  LPUSH(cdr_of(slot_value(base)));
  const int terms = StackTop;
  if (!is_pair(slot_value(terms))) {
    native_return(base, small_int(0));
    return;
  }
  LPUSH(car_of(slot_value(terms)));
  term_prefix();
  slot_ref(terms) = cdr_of(slot_value(terms));
  while (is_pair(slot_value(terms))) {
    LPUSH(car_of(slot_value(terms)));
    term_prefix();
    ADD();
    slot_ref(terms) = cdr_of(slot_value(terms));
  }
  native_return(base, LPOP());
}

// Leaves the frame at `base` with a MAT form whose members are in prefix
// form; one whose members are all atoms is that already.
void return_matrix_prefix(int base) {
  LispValue member = forms::quoted_datum(slot_value(base));
  while (is_pair(member) && !is_pair(car_of(member))) member = cdr_of(member);
  if (!is_pair(member)) {
    native_return(base, slot_value(base));
    return;
  }
  LPUSH(forms::quoted_datum(slot_value(base)));
  PUSHNIL(2);
  const int walk = StackTop - 2, head = StackTop - 1, last = StackTop;
  while (is_pair(slot_value(walk))) {
    LispValue member = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    LPUSH(member);
    PREFIX();
    forms::append_top(head, last);
  }
  LPUSH(slot_value(head));
  forms::wrap_quoted(id::MAT);
  native_return(base, LPOP());
}

}  // namespace

// (x) -> the prefix form of x.
void PREFIX() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (!is_pair(x)) {
    native_return(base, x);
    return;
  }
  switch (car_of(x)) {
    case id::RATNUM:
      LPUSH(id::QUOT);
      LPUSH(forms::second(x));
      LPUSH(forms::third(x));
      LIST3();
      break;
    case id::POLY:
    case id::IRAT:
      return_polynomial_prefix(base);
      return;
    case id::RPOL:
      LPUSH(forms::second(x));
      PREFIX();
      LPUSH(forms::third(slot_value(base)));
      PREFIX();
      DIV();
      break;
    case id::SENTENCE:
      LPUSH(id::SENTENCE);
      LPUSH(forms::second(x));
      LPUSH(forms::third(x));
      PREFIX();
      LPUSH(forms::fourth(slot_value(base)));
      PREFIX();
      LIST4();
      break;
    case id::MAT:
      return_matrix_prefix(base);
      return;
    default:
      LPUSH(x);
      break;
  }
  native_return(base, LPOP());
}

// (x) -> PREFIX(EVAL(x))
void SIMP() {
  check_machine_stack();
  EVAL();
  PREFIX();
}

// (x) -> EVAL(x) with EXPAND on. The old setting is put back when the
// evaluation returns; a throw out of it leaves EXPAND on, as every other
// setting a throw passes.
void CANON() {
  int base = native_enter(1, 1);
  frame_slot(base, 1) = value_cell(id::EXPAND);
  value_cell(id::EXPAND) = id::YES;
  LPUSH(slot_value(base));
  EVAL();
  value_cell(id::EXPAND) = slot_value(base + 1);
  native_return(base, LPOP());
}

// Saves the expansion settings and forces full expansion.
void force_full_expansion() {
  value_cell(id::TMPEXP) = value_cell(id::EXPAND);
  value_cell(id::TMPTR) = value_cell(id::REDUCE);
  value_cell(id::TMPREP) = value_cell(id::NEGEXP);
  value_cell(id::EXPAND) = id::YES;
  value_cell(id::REDUCE) = id::YES;
  value_cell(id::NEGEXP) = NIL;
}

// Puts the saved expansion settings back.
void restore_expansion_settings() {
  value_cell(id::EXPAND) = value_cell(id::TMPEXP);
  value_cell(id::REDUCE) = value_cell(id::TMPTR);
  value_cell(id::NEGEXP) = value_cell(id::TMPREP);
}
