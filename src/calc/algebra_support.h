// What the algebra commands share: their message numbers, the two ways a
// command ends after an error, and the reading of whole-number parameters.
#pragma once

#include "calc/calc_screen.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "platform/callouts.h"

namespace algebra {

// Message numbers of the commands' errors.
inline constexpr int MsgCannotUnderstand = 127;    // "Cannot understand expression."
inline constexpr int MsgParameterNotPositive = 117; // "Parameter should be positive integer."
inline constexpr int MsgNoSuchTerm = 138;          // "Term/coefficient does not exist."
inline constexpr int MsgDoesNotApply = 139;        // "Command does not apply to expression."
inline constexpr int MsgHasVariables = 140;        // "Expression contains variables."
inline constexpr int MsgBadTree = 147;             // "Incorrect expression for TREE."
inline constexpr int MsgSameLimits = 151;          // "Limits must be different."
inline constexpr int MsgModNeedsPositive = 152;    // "MOD requires positive integers."
inline constexpr int MsgBadFactorial = 164;        // "Incorrect expression for FCTORIAL."
inline constexpr int MsgBadTable = 174;            // "Incorrect expression for TABLE."
inline constexpr int MsgBadRandomBound = 187;      // "Must be 0 or positive integers < 32768."
inline constexpr int MsgContainsI = 199;           // "Expression contains i."
inline constexpr int MsgIncorrectParameter = 203;  // "Incorrect parameter."
inline constexpr int MsgRecipOfMatrix = 211;       // "RECIPROCAL does not apply to matrices."
inline constexpr int MsgNumericFails = 216;        // "Numerical evaluation fails."

// Reports error `number` and leaves the frame at `base` with NIL: the
// command has no effect.
inline void return_error(int base, int number) {
  callouts.report_error(number);
  native_return(base, NIL);
}

// Reports error `number` and abandons the command.
[[noreturn]] inline void abort_command(int number) {
  callouts.report_error(number);
  lisp_throw(id::SMERROR, NIL);
}

// The value of an integer parameter when it is a whole number from `least`
// up to `most`; false for anything else (a form, a number out of range).
inline bool integer_in_range(LispValue v, long least, long most, long& value) {
  if (!is_integer(v)) return false;
  double d = integer_to_double(v);
  if (d < static_cast<double>(least) || d > static_cast<double>(most)) return false;
  value = is_small_int(v) ? small_int_value(v) : big2long(v);
  return true;
}

// Replaces the value in `slot` by the same with the student's stored
// values put in (REPLACE).
inline void put_in_stored_values(int slot) {
  LPUSH(slot_value(slot));
  REPLACE();
  slot_ref(slot) = LPOP();
}

// The largest count the factorial and counting commands take: their
// products outgrow the big-integer store long before it.
inline constexpr long LargestCount = 2147483647L;

}  // namespace algebra
