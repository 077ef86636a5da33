// FREEUP: the isolation of the variable in SLV4LS = SLV4RS by inverse
// operations, one step at a time by the head of the left side. The new
// sides are built, not simplified, so that every recorded step shows the
// operation undone; only the variable case, the cross-multiplication of a
// quotient and the final check simplify.
#include "calc/solving.h"
#include "calc/solving_internal.h"
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "platform/callouts.h"

using namespace solving;

namespace {

// What a pass over the left side leaves the loop to do.
enum class Pass { Continue, Stop };

// A safety net far above what any equation the stores can hold needs: each
// pass takes one operation off the left side.
constexpr int PassLimit = 10000;

// Set by a power that holds for every value of the variable; FREEUP
// clears it when it starts.
bool PowerIdentity = false;

LispValue left_side() { return value_cell(id::SLV4LS); }
LispValue right_side() { return value_cell(id::SLV4RS); }
LispValue variable() { return value_cell(id::SLV4VAR); }

// Pops the new right side, then sets the left one; both are set together so
// that neither is left unreachable in between.
void set_sides_from_top(LispValue lhs) {
  value_cell(id::SLV4RS) = element(0);
  value_cell(id::SLV4LS) = lhs;
  LPOP();
}

// Records the new equation and goes on.
Pass record_and_continue() {
  record_step();
  return Pass::Continue;
}

// A number or a decimal: nothing is left to undo.
bool is_number_form(LispValue x) { return nump(x) || has_head(x, id::FIXED_POINT); }

// The variable alone on the left: the right side simplified is a solution,
// unless it is undefined, which means no solution when none was found yet.
Pass isolated_variable() {
  LPUSH(right_side());
  SIMP();
  value_cell(id::SLV4RS) = LPOP();
  if (contains_head(right_side(), id::UNDEFINED)) {
    if (!solutions_found()) set_outcome(NoSolution);
    return Pass::Stop;
  }
  add_solution(variable(), right_side());
  record_step();
  return Pass::Stop;
}

// Slots of the term lists a sum is split into: first and last pair of each.
struct TermLists {
  int keep_head, keep_last, give_head, give_last;
};

// Appends the terms of the sum or difference x to the lists, the terms of
// a subtrahend negated. A term goes to GIVE when it is an atom other than
// the variable, the negation of a free expression, or free of the variable.
void sort_terms(LispValue x, bool negated, const TermLists& lists) {
  check_machine_stack();
  if (is_sum_form(x) || is_dif_form(x)) {
    const bool subtracted = is_dif_form(x);
    sort_terms(forms::second(x), negated, lists);
    sort_terms(forms::third(x), negated != subtracted, lists);
    return;
  }
  LPUSH(x);
  if (negated) NEGATE();
  const LispValue term = element(0);
  const bool given = (!is_pair(term) && term != variable()) ||
                     (is_neg_form(term) && free_of_variable(forms::second(term))) || free_of_variable(term);
  if (given) {
    forms::append_top(lists.give_head, lists.give_last);
  } else {
    forms::append_top(lists.keep_head, lists.keep_last);
  }
}

// Pushes the terms of the list in `slot` added left to right (0 for none).
void push_sum_of(int slot) {
  LispValue terms = slot_value(slot);
  if (!is_pair(terms)) {
    LPUSH(small_int(0));
    return;
  }
  LPUSH(car_of(terms));
  for (terms = cdr_of(slot_value(slot)); is_pair(terms); terms = cdr_of(terms)) {
    LPUSH(car_of(terms));
    ADD();
  }
}

// A sum: the terms free of the variable move to the right side, taken off
// with one subtraction of their sum.
Pass moved_terms() {
  const int base = StackTop + 1;
  PUSHNIL(4);
  const TermLists lists{base, base + 1, base + 2, base + 3};
  sort_terms(left_side(), false, lists);
  value_cell(id::KEEP) = slot_value(lists.keep_head);
  value_cell(id::GIVE) = slot_value(lists.give_head);
  if (slot_value(lists.give_head) == NIL) {
    StackTop = base - 1;
    return Pass::Stop;
  }
  LPUSH(right_side());
  push_sum_of(lists.give_head);
  SUB();
  const LispValue kept = slot_value(lists.keep_head);
  if (is_pair(kept) && cdr_of(kept) == NIL) {
    LPUSH(car_of(kept));
  } else {
    push_sum_of(lists.keep_head);
  }
  // new right side, new left side
  value_cell(id::SLV4LS) = LPOP();
  value_cell(id::SLV4RS) = LPOP();
  StackTop = base - 1;
  return record_and_continue();
}

// The inverse of each trigonometric function and of each inverse one.
LispValue inverse_function(LispValue name) {
  static constexpr LispValue pairs[][2] = {{id::SIN, id::ARCSIN}, {id::COS, id::ARCCOS}, {id::TAN, id::ARCTAN},
                                           {id::CSC, id::ARCCSC}, {id::COT, id::ARCCOT}, {id::SEC, id::ARCSEC}};
  for (const auto& pair : pairs) {
    if (name == pair[0]) return pair[1];
    if (name == pair[1]) return pair[0];
  }
  return NIL;
}

// A function application: a logarithm gives way to a power, a
// trigonometric function to its inverse. When the left side comes out free
// of the variable while the right side is not, the sides change places.
Pass undone_function() {
  const LispValue application = forms::quoted_datum(left_side());
  const LispValue name = car_or_self(application);
  LispValue argument = forms::second(application);
  if (name == id::LOGA) {
    // LOGA(b, u) = r: u = b^r
    LPUSH(forms::second(application));
    LPUSH(right_side());
    EXPT();
    argument = forms::third(application);
  } else if (name == id::LOG || name == id::LN) {
    LPUSH(name == id::LOG ? small_int(10) : id::ch('e'));
    LPUSH(right_side());
    EXPT();
  } else if (inverse_function(name) != NIL) {
    LPUSH(inverse_function(name));
    LPUSH(right_side());
    make_func();
  } else {
    return Pass::Stop;
  }
  set_sides_from_top(argument);
  if (free_of_variable(left_side()) && !free_of_variable(right_side())) {
    const LispValue lhs = left_side();
    value_cell(id::SLV4LS) = right_side();
    value_cell(id::SLV4RS) = lhs;
  }
  return record_and_continue();
}

// Reports at once that both parts of a product or power are free of the
// variable; the isolation of this equation stops there.
Pass both_parts_free() {
  callouts.report_error(MsgVariableMissing);
  return Pass::Stop;
}

// A product: the side is divided by the factor free of the variable.
Pass divided_out() {
  const LispValue u = forms::second(left_side()), w = forms::third(left_side());
  const bool u_free = free_of_variable(u), w_free = free_of_variable(w);
  if (u_free && w_free) return both_parts_free();
  if (!u_free && !w_free) return Pass::Stop;
  LPUSH(right_side());
  LPUSH(u_free ? u : w);
  DIV();
  set_sides_from_top(u_free ? w : u);
  return record_and_continue();
}

// The simplified value of x, compared with the small integer n.
bool simplifies_to(LispValue x, int n) {
  LPUSH(x);
  SIMP();
  return LPOP() == small_int(n);
}

// A free base raised to the variable's power: 1, 0 and -1 make the
// equation hold for every value when the right side is what every power
// of them gives.
bool power_identity(LispValue u, LispValue w) {
  if (contains_head(w, id::UNDEFINED)) return false;
  if (simplifies_to(u, 1)) return simplifies_to(right_side(), 1);
  if (simplifies_to(u, 0)) return simplifies_to(right_side(), 0);
  if (simplifies_to(u, -1)) return simplifies_to(right_side(), -1) || simplifies_to(right_side(), 1);
  return false;
}

// Whether the number 1/w, simplified, has an even denominator: the root
// taken then has a negative twin.
bool even_root(int reciprocal_slot) {
  LPUSH(slot_value(reciprocal_slot));
  SIMP();
  if (!nump(element(0))) {
    LPOP();
    return false;
  }
  DENOM();
  EVAL();
  const bool even = evenp(element(0));
  LPOP();
  return even;
}

// A power: a free exponent is undone by the reciprocal root, with the
// negative root of an even root put at the front of the work list; a free
// base by the logarithm to that base.
Pass undone_power() {
  const LispValue u = forms::second(left_side()), w = forms::third(left_side());
  const bool u_free = free_of_variable(u), w_free = free_of_variable(w);
  if (u_free && w_free) return both_parts_free();
  if (w == small_int(0)) {
    value_cell(id::SLV4LS) = small_int(1);
    return record_and_continue();
  }
  if (u_free) {
    if (power_identity(u, w)) {
      set_outcome(Identity);
      PowerIdentity = true;
      return Pass::Stop;
    }
    // w = LOGA(u, r)
    LPUSH(id::LOGA);
    LPUSH(u);
    LPUSH(right_side());
    LIST3();
    forms::wrap_quoted(id::FUNC);
    set_sides_from_top(w);
    return record_and_continue();
  }
  if (!w_free) return Pass::Stop;
  // Slots: u, then 1/w.
  const int base = StackTop + 1;
  LPUSH(u);
  LPUSH(small_int(1));
  LPUSH(w);
  DIV();
  LPUSH(right_side());
  LPUSH(slot_value(base + 1));
  EXPT();
  set_sides_from_top(slot_value(base));
  record_step();
  if (even_root(base + 1)) {
    LPUSH(right_side());
    NEGATE();
    push_equation(slot_value(base), element(0));
    NIP(1);
    push_onto(id::SLV4LIST);
  }
  StackTop = base - 1;
  return Pass::Continue;
}

// A quotient: equal to 0 exactly when its numerator is; otherwise both
// sides are multiplied by both denominators and simplified, and split
// again as the equation was at the start.
Pass undone_quotient() {
  LPUSH(right_side());
  NUMER();
  const bool right_numerator_zero = LPOP() == small_int(0);
  if (right_numerator_zero) {
    LPUSH(forms::second(left_side()));
    NUMER();
    if (free_of_variable(element(0))) {
      // The impossible 1 = 0.
      slot_ref(StackTop) = small_int(1);
      value_cell(id::SLV4RS) = small_int(0);
    }
    value_cell(id::SLV4LS) = LPOP();
    return record_and_continue();
  }
  const int base = StackTop + 1;
  LPUSH(left_side());
  NUMER();
  LPUSH(right_side());
  DENOM();
  MUL();
  SIMP();
  LPUSH(left_side());
  DENOM();
  LPUSH(right_side());
  NUMER();
  MUL();
  SIMP();
  split_sides(slot_value(base), slot_value(base + 1));
  StackTop = base - 1;
  return record_and_continue();
}

// One step by the head of the left side.
Pass isolation_step() {
  const LispValue lhs = left_side();
  if (is_number_form(lhs)) return Pass::Stop;
  if (lhs == variable()) return isolated_variable();
  if (!is_pair(lhs)) return Pass::Stop;
  switch (car_of(lhs)) {
    case id::DIF:
      // u - w as u + (-w); not a step of its own.
      LPUSH(id::SUM);
      LPUSH(forms::second(lhs));
      LPUSH(forms::third(lhs));
      NEGATE();
      LIST3();
      value_cell(id::SLV4LS) = LPOP();
      return Pass::Continue;
    case id::SUM:
      return moved_terms();
    case id::FUNC:
      return undone_function();
    case id::NEG:
      LPUSH(right_side());
      NEGATE();
      set_sides_from_top(forms::second(lhs));
      return Pass::Continue;
    case id::PROD:
      return divided_out();
    case id::PWR:
      return undone_power();
    case id::QUOT:
      return undone_quotient();
    default:
      return Pass::Stop;
  }
}

}  // namespace

bool solving::isolation_found_identity() { return PowerIdentity; }

// (lhs) -> SLV4LS = SLV4RS where the isolation stops. A pass that leaves
// both sides as they were ends it too, so it ends on every input.
void FREEUP() {
  // Slots: lhs, then the sides before the pass.
  const int base = native_enter(1, 2);
  PowerIdentity = false;
  for (int pass = 0; pass < PassLimit; ++pass) {
    frame_slot(base, 1) = left_side();
    frame_slot(base, 2) = right_side();
    if (isolation_step() == Pass::Stop) break;
    if (lisp_equal(left_side(), slot_value(base + 1)) && lisp_equal(right_side(), slot_value(base + 2))) break;
  }
  push_equation(left_side(), right_side());
  native_return(base, LPOP());
}
