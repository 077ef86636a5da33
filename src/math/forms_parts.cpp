// The selectors that take a form apart: numerator and denominator, base and
// exponent, left and right side. Each rewrites its one argument in place.
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// Whether x is a quotient of any kind: RATNUM, RPOL or QUOT.
bool is_any_quotient(LispValue x) {
  return has_head(x, id::RATNUM) || has_head(x, id::RPOL) || is_quot_form(x);
}

// Replaces the argument on top by `part` of it when `applies` to it;
// otherwise by 1 when `otherwise_one`, else it stays.
template <class Applies, class Part>
void select(Applies applies, Part part, bool otherwise_one) {
  check_machine_stack();
  LispValue& x = slot_ref(StackTop);
  if (applies(x)) {
    x = part(x);
  } else if (otherwise_one) {
    x = small_int(1);
  }
}

}  // namespace

// (x) -> the numerator of a quotient, else x.
void NUMER() { select(is_any_quotient, forms::second, false); }

// (x) -> the denominator of a quotient, else 1.
void DENOM() { select(is_any_quotient, forms::third, true); }

// (x) -> the base of a power, else x.
void BASE() { select(is_pwr_form, forms::second, false); }

// (x) -> the exponent of a power, else 1.
void EXPONENT() { select(is_pwr_form, forms::third, true); }

// (x) -> the left side of a SENTENCE, else x.
void LS() { select(sentp, forms::third, false); }

// (x) -> the right side of a SENTENCE, else x.
void RS() { select(sentp, forms::fourth, false); }
