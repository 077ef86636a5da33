// The list functions: reversal, appending, searching, copying with
// deletions and substitutions, the mapping functions and FACT.
//
// Copies are built as a reversed list in a stack slot, one CONS per element,
// and turned around in place at the end onto their tail. Every value a
// function still needs lives in a stack slot across each allocation, so a
// collection in the middle of a copy loses nothing; C++ locals only hold
// values between two allocations.
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/eval.h"
#include "lisp/native.h"
#include "lisp/stores.h"

namespace {

// Conses `value` (reachable from the roots) onto the list in `slot`.
void cons_onto(int slot, LispValue value) { slot_ref(slot) = allocate_pair(value, slot_value(slot)); }

// Turns a freshly built list around in place and ends it with `tail`. Only
// lists this file has just made are reversed this way.
LispValue reverse_onto(LispValue list, LispValue tail) {
  while (is_pair(list)) {
    LispValue next = cdr_of(list);
    cdr_of(list) = tail;
    tail = list;
    list = next;
  }
  return tail;
}

// Applies the function in `function_slot` to the `count` arguments on top
// of the stack, leaving its one result in their place. A native bound to an
// identifier is called directly; anything else goes through APPLY with an
// argument list, which reports it.
void apply_to_arguments(int function_slot, int count) {
  LispValue function = slot_value(function_slot);
  if (is_identifier(function) && function_cell(function) != nullptr) {
    function_cell(function)();
    return;
  }
  LPUSH(NIL);
  CONSN(count);
  LPUSH(slot_value(function_slot));
  SWAP();
  APPLY();
}

// The first tail of l whose CAR is EQ x, or the atom that ends l.
LispValue memq(LispValue x, LispValue l) {
  while (is_pair(l) && car_of(l) != x) l = cdr_of(l);
  return l;
}

// The first element of al that is a pair whose CAR satisfies `matches`.
template <class Matches>
LispValue find_entry(LispValue al, Matches matches) {
  for (; is_pair(al); al = cdr_of(al)) {
    LispValue entry = car_of(al);
    if (is_pair(entry) && matches(car_of(entry))) return entry;
  }
  return NIL;
}

}  // namespace

// (l acc) -> the elements of l reversed in front of acc; a non-NIL atom
// ending l counts as one more element.
void REVX() {
  int base = native_enter(2);
  const int list = base;
  const int result = base + 1;
  while (is_pair(slot_value(list))) {
    cons_onto(result, car_of(slot_value(list)));
    slot_ref(list) = cdr_of(slot_value(list));
  }
  if (slot_value(list) != NIL) cons_onto(result, slot_value(list));
  native_return(base, slot_value(result));
}

// (l) -> REVX of l and NIL.
void REVERSE() {
  check_machine_stack();
  LPUSH(NIL);
  REVX();
}

// (a b) -> a new copy of a's elements (its dotted tail atom becoming one
// more element) followed by b itself.
void APPEND() {
  int base = native_enter(2);
  PICK(1);
  LPUSH(NIL);
  REVX();
  native_return(base, reverse_onto(slot_value(base + 2), slot_value(base + 1)));
}

// (x l) -> the first tail of l whose CAR is EQ x, else the atom ending l.
void MEMQ() {
  check_machine_stack();
  LispValue l = LPOP();
  LispValue& x = slot_ref(StackTop);
  x = memq(x, l);
}

// (x l) -> the first tail of l whose CAR is EQUAL x. The walk goes on until
// the tail is NIL; a non-NIL atom reached as a tail is compared as its own
// CAR.
void MEMBER() {
  check_machine_stack();
  LispValue l = LPOP();
  LispValue& x = slot_ref(StackTop);
  while (l != NIL && !lisp_equal(car_or_self(l), x)) l = cdr_or_nil(l);
  x = l;
}

// (x al) -> the first pair of al whose CAR is EQUAL x, skipping elements
// that are not pairs; NIL when none.
void ASSOC() {
  check_machine_stack();
  LispValue al = LPOP();
  LispValue& x = slot_ref(StackTop);
  LispValue key = x;
  x = find_entry(al, [key](LispValue car) { return lisp_equal(car, key); });
}

// (x al) -> like ASSOC, with EQ.
void ATSOC() {
  check_machine_stack();
  LispValue al = LPOP();
  LispValue& x = slot_ref(StackTop);
  LispValue key = x;
  x = find_entry(al, [key](LispValue car) { return car == key; });
}

// (x al) -> the first element of al whose CDR is EQUAL x; the search stops
// with NIL at the end of al or at the first element that is not a pair.
void RASSOC() {
  check_machine_stack();
  LispValue al = LPOP();
  LispValue& x = slot_ref(StackTop);
  LispValue found = NIL;
  for (; is_pair(al) && is_pair(car_of(al)); al = cdr_of(al)) {
    if (lisp_equal(cdr_of(car_of(al)), x)) {
      found = car_of(al);
      break;
    }
  }
  x = found;
}

// (x al) -> a copy of al without its first element that is a pair whose CAR
// is EQ x; the part after that element is shared, not copied. Without such
// an element the copy is whole; an atom al is its own result.
void DELATQ() {
  int base = native_enter(2, 1);
  const int key = base;
  const int cursor = base + 1;
  const int copy = base + 2;
  LispValue tail = NIL;
  for (;;) {
    LispValue l = slot_value(cursor);
    if (!is_pair(l)) {
      tail = l;
      break;
    }
    LispValue entry = car_of(l);
    if (is_pair(entry) && car_of(entry) == slot_value(key)) {
      tail = cdr_of(l);
      break;
    }
    cons_onto(copy, entry);
    slot_ref(cursor) = cdr_of(slot_value(cursor));
  }
  native_return(base, reverse_onto(slot_value(copy), tail));
}

// (x l) -> a copy of l without every element EQUAL x, ending in l's atom.
void DELETE() {
  int base = native_enter(2, 1);
  const int key = base;
  const int cursor = base + 1;
  const int copy = base + 2;
  while (is_pair(slot_value(cursor))) {
    LispValue element = car_of(slot_value(cursor));
    if (!lisp_equal(element, slot_value(key))) cons_onto(copy, element);
    slot_ref(cursor) = cdr_of(slot_value(cursor));
  }
  native_return(base, reverse_onto(slot_value(copy), slot_value(cursor)));
}

// (new old tree) -> a copy of tree in which every subtree EQUAL old is
// replaced by new. Each tail of a list is a subtree too; the walk goes along
// the CDRs and recurses on the CARs.
void SUBST() {
  int base = native_enter(3, 1);
  const int replacement = base;
  const int old = base + 1;
  const int cursor = base + 2;
  const int copy = base + 3;
  LispValue tail = NIL;
  for (;;) {
    LispValue tree = slot_value(cursor);
    if (lisp_equal(tree, slot_value(old))) {
      tail = slot_value(replacement);
      break;
    }
    if (!is_pair(tree)) {
      tail = tree;
      break;
    }
    LPUSH(slot_value(replacement));
    LPUSH(slot_value(old));
    LPUSH(car_of(tree));
    SUBST();
    cons_onto(copy, slot_value(StackTop));
    LPOP();
    slot_ref(cursor) = cdr_of(slot_value(cursor));
  }
  native_return(base, reverse_onto(slot_value(copy), tail));
}

// (fn l) -> the list of the results of fn applied to (e) for each element e
// of l, in order, ended by the atom that ends l.
void MAPCAR() {
  int base = native_enter(2, 1);
  const int function = base;
  const int cursor = base + 1;
  const int results = base + 2;
  while (is_pair(slot_value(cursor))) {
    LPUSH(car_of(slot_value(cursor)));
    apply_to_arguments(function, 1);
    cons_onto(results, slot_value(StackTop));
    LPOP();
    slot_ref(cursor) = cdr_of(slot_value(cursor));
  }
  native_return(base, reverse_onto(slot_value(results), slot_value(cursor)));
}

// (fn l) -> the atom that ends l, after applying fn to (e) for each element
// e of l for its effect.
void MAPC() {
  int base = native_enter(2);
  const int function = base;
  const int cursor = base + 1;
  while (is_pair(slot_value(cursor))) {
    LPUSH(car_of(slot_value(cursor)));
    apply_to_arguments(function, 1);
    LPOP();
    slot_ref(cursor) = cdr_of(slot_value(cursor));
  }
  native_return(base, slot_value(cursor));
}

// (fn l) -> for a one-element list its element, otherwise fn applied to
// (first element, MAPN of fn and the rest): a right fold. On NIL it recurses
// on the CDR of NIL forever, until the value stack overflows.
void MAPN() {
  int base = native_enter(2);
  LispValue l = slot_value(base + 1);
  if (is_pair(l) && cdr_of(l) == NIL) {
    native_return(base, car_of(l));
    return;
  }
  LPUSH(car_or_self(l));
  LPUSH(slot_value(base));
  LPUSH(cdr_or_nil(l));
  MAPN();
  apply_to_arguments(base, 2);
  NIP(StackTop - base);
}

// (fn l x) -> the list of the results of fn applied to (e x) for each
// element e of l; NIL for an empty l.
void MAP2() {
  int base = native_enter(3, 1);
  const int function = base;
  const int cursor = base + 1;
  const int extra = base + 2;
  const int results = base + 3;
  while (is_pair(slot_value(cursor))) {
    LPUSH(car_of(slot_value(cursor)));
    LPUSH(slot_value(extra));
    apply_to_arguments(function, 2);
    cons_onto(results, slot_value(StackTop));
    LPOP();
    slot_ref(cursor) = cdr_of(slot_value(cursor));
  }
  native_return(base, reverse_onto(slot_value(results), NIL));
}

// (n) -> n!, as 1 * n * (n - 1) * ... * 2 with TIMES; 1 for n below 2.
void FACT() {
  int base = native_enter(1, 1);
  const int factor = base;
  const int product = base + 1;
  slot_ref(product) = small_int(1);
  for (;;) {
    LPUSH(slot_value(factor));
    LPUSH(small_int(2));
    LESSP();
    if (LPOP() != NIL) break;
    LPUSH(slot_value(product));
    LPUSH(slot_value(factor));
    TIMES();
    slot_ref(product) = LPOP();
    LPUSH(slot_value(factor));
    SUB1();
    slot_ref(factor) = LPOP();
  }
  native_return(base, slot_value(product));
}
