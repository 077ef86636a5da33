// The solver's small steps on its state: the freeness test, equations
// built and recorded, solutions kept without duplicates, and the split of
// an equation into the sides the isolation works on.
#include "calc/solving_internal.h"
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/equality.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/simplifier.h"

namespace solving {

bool free_of_variable(LispValue x) {
  LPUSH(x);
  FREEP();
  return LPOP() != NIL;
}

void push_equation(LispValue lhs, LispValue rhs) {
  LPUSH(id::SENTENCE);
  LPUSH(id::EQC);
  LPUSH(lhs);
  LPUSH(rhs);
  LIST4();
}

// Takes the new item from the stack top, where the caller must have left it: the old list goes
// above it, CONS joins the two, and the pop leaves the stack one item shorter. The newest entry
// comes first.
void push_onto(LispValue identifier) {
  LPUSH(value_cell(identifier));
  CONS();
  value_cell(identifier) = LPOP();
}

void record_step() {
  push_equation(value_cell(id::SLV4LS), value_cell(id::SLV4RS));
  push_onto(id::SSTEPS);
}

void add_solution(LispValue lhs, LispValue rhs) {
  push_equation(lhs, rhs);
  const LispValue solution = element(0);
  // An equation containing UNDEFINED is refused without a search of the known solutions.
  bool keep = !contains_head(solution, id::UNDEFINED);
  for (LispValue known = value_cell(id::SOLUTIONS); keep && is_pair(known); known = cdr_of(known)) {
    keep = !lisp_equal(car_of(known), solution);
  }
  if (keep) {
    push_onto(id::SOLUTIONS);
  } else {
    // push_equation left the equation on the stack; a refused one must be dropped here to keep the
    // stack level.
    LPOP();
  }
}

void split_sides(LispValue lhs, LispValue rhs) {
  // Slots: the two sides.
  const int base = StackTop + 1;
  LPUSH(lhs);
  LPUSH(rhs);
  // Testing the right side first keeps the given order when both sides are free.
  if (free_of_variable(slot_value(base + 1))) {
    value_cell(id::SLV4LS) = slot_value(base);
    value_cell(id::SLV4RS) = slot_value(base + 1);
  } else if (free_of_variable(slot_value(base))) {
    // Only the left side is free, so the sides swap: 5 = x becomes x = 5.
    value_cell(id::SLV4LS) = slot_value(base + 1);
    value_cell(id::SLV4RS) = slot_value(base);
  } else {
    LPUSH(slot_value(base));
    EVAL();
    LPUSH(slot_value(base + 1));
    EVAL();
    DIF();
    PREFIX();
    const LispValue difference = LPOP();
    // Sides whose difference reduces to 0 are recorded as the variable equal to itself.
    if (difference == small_int(0)) {
      value_cell(id::SLV4LS) = value_cell(id::SLV4VAR);
      value_cell(id::SLV4RS) = value_cell(id::SLV4VAR);
    } else {
      value_cell(id::SLV4LS) = difference;
      value_cell(id::SLV4RS) = small_int(0);
    }
  }
  LPOP();
  LPOP();
}

}  // namespace solving
