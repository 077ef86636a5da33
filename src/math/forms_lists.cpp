// Utilities on forms and lists of factors: differences rewritten as sums,
// comparison by the printed symbols, multiset intersection and difference,
// and the property assignment that is recorded in PROPS.
#include <array>

#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/printer.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// Whether x is an integer above 0.
bool positive_integer(LispValue x) {
  if (is_small_int(x)) return small_int_value(x) > 0;
  return is_big_int(x) && big_descriptor(x).sign == 0;
}

// Removes from the list in `slot`, which this file built, its first element
// EQUAL to x; answers whether there was one.
bool remove_first_equal(int slot, LispValue x) {
  LispValue previous = NIL;
  for (LispValue l = slot_value(slot); is_pair(l); previous = l, l = cdr_of(l)) {
    if (!lisp_equal(car_of(l), x)) continue;
    if (previous == NIL) {
      slot_ref(slot) = cdr_of(l);
    } else {
      cdr_of(previous) = cdr_of(l);
    }
    return true;
  }
  return false;
}

// Pushes a fresh copy of the proper part of list l.
void push_copy(LispValue l) {
  LPUSH(l);
  LPUSH(NIL);
  APPEND();
}

// Counts the characters of x's printed form, after DIFSUBST, by code.
std::array<int, 256> printed_symbol_counts(int slot) {
  std::array<int, 256> counts{};
  LPUSH(slot_value(slot));
  DIFSUBST();
  EXPLODE();
  for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) {
    ++counts[identifier_number(car_of(l)) % counts.size()];
  }
  LPOP();
  return counts;
}

}  // namespace

// (x) -> x with every difference a - b written as a + (-b) and every
// negative integer -n as (NEG n).
void DIFSUBST() {
  int base = native_enter(1, 2);
  LispValue x = slot_value(base);
  if (!is_pair(x)) {
    if (is_integer(x) && !positive_integer(x) && x != small_int(0)) {
      LPUSH(id::NEG);
      LPUSH(x);
      MINUS();
      LIST2();
      native_return(base, LPOP());
      return;
    }
    native_return(base, x);
    return;
  }
  if (is_dif_form(x)) {
    LPUSH(id::SUM);
    LPUSH(forms::second(x));
    DIFSUBST();
    LPUSH(forms::third(slot_value(base)));
    DIFSUBST();
    if (positive_integer(slot_value(StackTop))) {
      LPUSH(id::NEG);
      SWAP();
      LIST2();
    } else {
      NEGATE();
    }
    LIST3();
    native_return(base, LPOP());
    return;
  }
  // Any other form: its head, then each element rewritten; a dotted tail
  // stays as it is.
  const int walk = base, head = base + 1, last = base + 2;
  LPUSH(car_of(x));
  forms::append_top(head, last);
  slot_ref(walk) = cdr_of(x);
  while (is_pair(slot_value(walk))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    DIFSUBST();
    forms::append_top(head, last);
  }
  cdr_of(slot_value(last)) = slot_value(walk);
  native_return(base, slot_value(head));
}

// (a b) -> YES when a and b are written with the same symbols the same
// number of times.
void LEXEQP() {
  int base = native_enter(2);
  bool same = printed_symbol_counts(base) == printed_symbol_counts(base + 1);
  native_return(base, same ? id::YES : NIL);
}

// (a b) -> the elements of a found in b, each match using up one
// occurrence in b.
void INTERSECT() {
  int base = native_enter(2, 3);
  const int walk = base, remaining = base + 1, head = base + 2, last = base + 3;
  push_copy(slot_value(remaining));
  slot_ref(remaining) = LPOP();
  while (is_pair(slot_value(walk))) {
    LispValue element = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    if (!remove_first_equal(remaining, element)) continue;
    LPUSH(element);
    forms::append_top(head, last);
  }
  native_return(base, slot_value(head));
}

// (a b) -> a without one occurrence of each element of b; (1) when
// nothing is left.
void LISTDIF() {
  int base = native_enter(2, 1);
  const int result = base + 2;
  push_copy(slot_value(base));
  slot_ref(result) = LPOP();
  for (LispValue l = slot_value(base + 1); is_pair(l); l = cdr_of(l)) remove_first_equal(result, car_of(l));
  if (slot_value(result) == NIL) {
    LPUSH(small_int(1));
    LIST1();
    slot_ref(result) = LPOP();
  }
  native_return(base, slot_value(result));
}

// (v ind val) -> val, after PUT and after recording (v ind val) at the
// front of PROPS. A PROPS that holds no list yet starts empty.
void record_put() {
  int base = native_enter(3);
  for (int i = 0; i < 3; ++i) LPUSH(slot_value(base + i));
  PUT();
  LPOP();
  for (int i = 0; i < 3; ++i) LPUSH(slot_value(base + i));
  LIST3();
  LispValue recorded = value_cell(id::PROPS);
  LPUSH(is_pair(recorded) ? recorded : NIL);
  CONS();
  value_cell(id::PROPS) = LPOP();
  native_return(base, slot_value(base + 2));
}
