// The three comparison notions of the LISP machine, as plain functions for
// native code of every subsystem. None of them allocates.
//   EQ:    the two words are identical.
//   EQN:   big integers compare by value, everything else as EQ.
//   EQUAL: same tag, and pairs with EQUAL CARs and CDRs; big integers as
//          EQN; everything else as EQ (so two texts with the same characters
//          are not EQUAL unless they are the same text).
#pragma once

#include "lisp/value.h"

// Whether a and b are the same word.
constexpr bool lisp_eq(LispValue a, LispValue b) { return a == b; }

// Whether two big integers hold the same value (sign, length and digits).
bool big_integers_equal(LispValue a, LispValue b);

// EQ, except that big integers compare by value.
inline bool lisp_eqn(LispValue a, LispValue b) {
  return a == b || (is_big_int(a) && is_big_int(b) && big_integers_equal(a, b));
}

// Structural equality: iterative along CDR chains, recursive on CARs with
// the machine-stack check.
bool lisp_equal(LispValue a, LispValue b);
