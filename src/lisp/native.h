// The convention of native LISP functions, in helpers that keep natives
// readable and safe. A native of n arguments finds them in slots
// base .. base+n-1 of the ValueStack (first argument deepest), may reserve
// locals above them, and leaves through native_return, which does the NIP of
// its arguments and locals. Slots do not move when a collector runs, so a
// native addresses its values by absolute slot and never keeps a LispValue
// only in a C++ local across anything that allocates.
#pragma once

#include "lisp/machine_stack.h"
#include "lisp/value_stack.h"

// Opens the frame of a native with `args` arguments and `locals` NIL locals:
// checks the machine stack and answers the slot of the first argument. With
// too few arguments on the stack the base lies at or below slot 0, whose
// reads give NIL.
inline int native_enter(int args, int locals = 0) {
  check_machine_stack();
  int base = StackTop - args + 1;
  PUSHNIL(locals);
  return base;
}

// Argument or local i of the frame at `base`, readable and writable.
inline LispValue& frame_slot(int base, int i) { return slot_ref(base + i); }

// Leaves the native: pushes `result` and removes everything from `base` up
// under it, as NIP(n + k) does (with its cut-below-the-base error).
inline void native_return(int base, LispValue result) {
  LPUSH(result);
  NIP(StackTop - base);
}
