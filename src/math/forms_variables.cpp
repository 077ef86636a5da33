// The one-character identifiers that occur in an expression: its variables
// (the constants pi, "#", e and i left out) or all of them.
#include <array>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/forms.h"

namespace {

// One mark per one-character identifier.
using MarkTable = std::array<bool, 256>;

// Marks every identifier numbered below 256 reached through the CARs and
// CDRs of x.
void mark_identifiers(LispValue x, MarkTable& marks) {
  check_machine_stack();
  for (;;) {
    if (!is_pair(x)) {
      if (is_identifier(x) && identifier_number(x) < marks.size()) marks[identifier_number(x)] = true;
      return;
    }
    mark_identifiers(car_of(x), marks);
    x = cdr_of(x);
  }
}

// The marks of x's one-character identifiers, constants unmarked unless
// `with_constants`.
MarkTable identifier_marks(LispValue x, bool with_constants) {
  MarkTable marks{};
  mark_identifiers(x, marks);
  if (!with_constants) {
    for (unsigned c = 1; c < marks.size(); ++c) {
      if (is_constant_identifier(id::ch(static_cast<unsigned char>(c)))) marks[c] = false;
    }
  }
  return marks;
}

// Leaves the frame at `base` with the marked identifiers 1..255 in
// ascending order.
void return_marked(int base, const MarkTable& marks) {
  LPUSH(NIL);
  for (unsigned c = marks.size() - 1; c >= 1; --c) {
    if (!marks[c]) continue;
    LPUSH(id::ch(static_cast<unsigned char>(c)));
    SWAP();
    CONS();
  }
  native_return(base, LPOP());
}

}  // namespace

// (x) -> x's variables, ascending.
void expr_variables() {
  int base = native_enter(1);
  return_marked(base, identifier_marks(slot_value(base), false));
}

// (x) -> x's one-character identifiers, ascending.
void expr_identifiers() {
  int base = native_enter(1);
  return_marked(base, identifier_marks(slot_value(base), true));
}

// Whether x holds a variable, constants not counted.
bool has_variables(LispValue x) {
  MarkTable marks = identifier_marks(x, false);
  for (unsigned c = 1; c < marks.size(); ++c) {
    if (marks[c]) return true;
  }
  return false;
}

// Down the CARs, along the CDRs.
bool contains_identifier(LispValue x, LispValue wanted) {
  check_machine_stack();
  for (; is_pair(x); x = cdr_of(x)) {
    if (contains_identifier(car_of(x), wanted)) return true;
  }
  return x == wanted;
}

// (x) -> the single one-character identifier of x, or NIL when it has none
// or several.
void UNIVARATEP() {
  check_machine_stack();
  MarkTable marks = identifier_marks(slot_value(StackTop), true);
  LispValue found = NIL;
  for (unsigned c = 1; c < marks.size(); ++c) {
    if (!marks[c]) continue;
    if (found != NIL) {
      found = NIL;
      break;
    }
    found = id::ch(static_cast<unsigned char>(c));
  }
  slot_ref(StackTop) = found;
}
