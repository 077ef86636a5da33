// What factoring, differentiation and integration share: the letters that
// name variables, the search for identifiers anywhere in a form, small
// pushers of forms, and the putting back of settings that a throw passes.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value.h"
#include "lisp/value_stack.h"

namespace calculus {

// Whether v is a one-letter variable: a letter other than the constants e
// and i (pi is no letter).
constexpr bool is_variable_letter(LispValue v) {
  const bool letter = (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z');
  return letter && v != 'e' && v != 'i';
}

// Whether any of `identifiers` occurs anywhere in x: as a head, an atom, or
// inside quoted data. Reads only.
bool contains_any(LispValue x, std::initializer_list<LispValue> identifiers);
inline bool contains(LispValue x, LispValue identifier) { return contains_any(x, {identifier}); }

// Whether simplifying x might give an UNDEFINED form (or report anything):
// false only for forms built of integers, identifiers, sums, differences,
// products, negations, whole positive powers and the functions whose
// simplification is defined wherever their argument is, so that a caller
// that only looks for an UNDEFINED form in x simplified need not simplify.
bool may_simplify_to_undefined(LispValue x);

// Pushes (FUNC (QUOTE (name argument))); `argument` must be reachable.
void push_func(LispValue name, LispValue argument);
// Pushes the prefix form of the fraction n/d, d > 0: the integer n when d
// is 1, else (QUOT n d); the caller passes it in lowest terms.
void push_fraction(long n, long d);
// Pushes (head a b) without simplifying; a and b must be reachable.
void push_form(LispValue head, LispValue a, LispValue b);
// Pushes b to the power k as a prefix form: 1 for k = 0, b for k = 1, else
// (PWR b k).
void push_power(LispValue b, long k);

// The value of a whole number when it fits a long; false for anything
// else (a form, a big integer beyond a long).
bool whole_number(LispValue v, long& value);

// Runs `work`; when a throw (a LISP throw, an exhausted store or stack, a
// break answered No) passes out of it, the identifiers get back the values
// they had on entry before the throw goes on. The caller keeps each saved
// value reachable (in a ValueStack slot) while `work` runs, so it is still
// whole when put back: nothing allocates between the throw and this.
template <class Work>
void restoring_on_throw(std::initializer_list<LispValue> identifiers, Work&& work) {
  std::array<LispValue, 8> saved{};
  std::size_t count = 0;
  for (LispValue identifier : identifiers) {
    if (count < saved.size()) saved[count++] = value_cell(identifier);
  }
  try {
    work();
  } catch (...) {
    count = 0;
    for (LispValue identifier : identifiers) {
      if (count < saved.size()) value_cell(identifier) = saved[count++];
    }
    throw;
  }
}

}  // namespace calculus
