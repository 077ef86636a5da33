// Identifier value cells and property lists, the identifier table as a
// list, and the conversions between characters and their codes.
//
// A property list is a list of (indicator . value) pairs, newest first. PUT
// keeps it free of duplicate indicators (as long as they are identifiers)
// by removing an old entry before putting the new one in front.
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/stores.h"

// (v x) -> x, stored in the value cell of the identifier v. An address
// object (ADDRESS . n) would write machine memory; it is refused like any
// other non-identifier.
void SET() {
  int base = native_enter(2);
  LispValue v = slot_value(base);
  if (is_identifier(v)) {
    value_cell(v) = slot_value(base + 1);
  } else {
    lisp_error("not ID for SET", v);
  }
  native_return(base, slot_value(base + 1));
}

// (v) -> the property list of the identifier v; v itself after the error.
void PLIST() {
  check_machine_stack();
  LispValue& v = slot_ref(StackTop);
  if (is_identifier(v)) {
    v = plist_of(v);
  } else {
    lisp_error("not ID for PLIST", v);
  }
}

// (v l) -> l, stored as the property list of the identifier v.
void SETPLIST() {
  int base = native_enter(2);
  LispValue v = slot_value(base);
  if (is_identifier(v)) {
    plist_of(v) = slot_value(base + 1);
  } else {
    lisp_error("not ID for SETPLIST", v);
  }
  native_return(base, slot_value(base + 1));
}

// (v ind) -> the CDR of the first pair on v's property list whose CAR is EQ
// ind, skipping elements that are not pairs; NIL when there is none or v is
// not an identifier.
void GET() {
  check_machine_stack();
  LispValue indicator = LPOP();
  LispValue& v = slot_ref(StackTop);
  LispValue found = NIL;
  if (is_identifier(v)) {
    for (LispValue l = plist_of(v); is_pair(l); l = cdr_of(l)) {
      LispValue entry = car_of(l);
      if (is_pair(entry) && car_of(entry) == indicator) {
        found = cdr_of(entry);
        break;
      }
    }
  }
  v = found;
}

// (v ind val) -> val. When v's property list has an entry whose CAR is EQUAL
// ind, the first entry whose CAR is EQ ind is removed as DELATQ does; then a
// non-NIL val goes to the front as (ind . val). Nothing happens when v is not
// an identifier.
void PUT() {
  int base = native_enter(3);
  const LispValue v = slot_value(base);
  if (is_identifier(v)) {
    bool has_entry = false;
    for (LispValue l = plist_of(v); is_pair(l); l = cdr_of(l)) {
      LispValue entry = car_of(l);
      if (is_pair(entry) && lisp_equal(car_of(entry), slot_value(base + 1))) {
        has_entry = true;
        break;
      }
    }
    if (has_entry) {
      PICK(1);
      LPUSH(plist_of(v));
      DELATQ();
      plist_of(v) = LPOP();
    }
    if (slot_value(base + 2) != NIL) {
      PICK(1);
      PICK(1);
      CONS();
      LPUSH(plist_of(v));
      CONS();
      plist_of(v) = LPOP();
    }
  }
  native_return(base, slot_value(base + 2));
}

// (v ind) -> NIL, after removing v's property ind: PUT of v, ind and NIL.
void REMPROP() {
  check_machine_stack();
  LPUSH(NIL);
  PUT();
}

// () -> the list of every existing identifier in number order, from NIL.
void OBLIST() {
  int base = native_enter(0, 1);
  for (int n = Identifiers.count - 1; n >= 0; --n) {
    frame_slot(base, 0) = allocate_pair(identifier_value(static_cast<unsigned>(n)), slot_value(base));
  }
  native_return(base, slot_value(base));
}

// (n) -> the one-character identifier of code n modulo 256 (NIL for 0). n
// must be a small integer; after the error it is left unchanged.
void ASCII() {
  check_machine_stack();
  LispValue& n = slot_ref(StackTop);
  if (is_small_int(n)) {
    n = character(static_cast<unsigned char>(small_int_value(n) & 0xFF));
  } else {
    lisp_error("not integer for ASCII", n);
  }
}

// (c) -> the code of the one-character identifier c; c is left unchanged
// after the error when it is no such identifier.
void CHRVAL() {
  check_machine_stack();
  LispValue& c = slot_ref(StackTop);
  if (is_identifier(c) && c >= 1 && c <= 255) {
    c = small_int(c);
  } else {
    lisp_error("not character for CHRVAL", c);
  }
}
