// The prefix builders ADD, SUB, MUL, DIV, EXPT and NEGATE, which build a
// form for a step without simplifying it, and the side-by-side arithmetic of
// relations that they and the simplifier share.
//
// Relations combine side by side; a plain expression e takes part as the
// equation e = e. A sum takes the inequality's relation when the other
// operand is an equation, and two inequalities of the same direction may be
// added. A difference keeps the first relation when the second is an
// equation and reverses the second when the first is one, since subtracting
// an inequality turns it around. A product or quotient with an equation
// takes the other relation, reversed by a negative plain factor or divisor.
// Any other sum or difference is error 161; any other product or quotient
// is undefined.
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "platform/callouts.h"

namespace {

using forms::returned_undefined_operand;

constexpr int InvalidOperation = 161;
constexpr int IncorrectParameter = 203;

// The relation and sides of a relation.
struct RelationParts {
  LispValue relation, lhs, rhs;
};

// Reads them from a SENTENCE form or from a relation-headed triple.
RelationParts relation_parts(LispValue s) {
  if (has_head(s, id::SENTENCE)) return {forms::second(s), forms::third(s), forms::fourth(s)};
  return {car_or_self(s), forms::second(s), forms::third(s)};
}

// Whether s is a plain expression brought to a relation, e = e with both
// sides the same object, whose expression is negative.
bool is_negative_plain(LispValue s) {
  RelationParts parts = relation_parts(s);
  return parts.relation == id::EQC && parts.lhs == parts.rhs && neg_q(parts.lhs);
}

// Pushes the prefix form of one side of the relation in `slot`.
void push_side(int slot, bool left) {
  RelationParts parts = relation_parts(slot_value(slot));
  LPUSH(left ? parts.lhs : parts.rhs);
  PREFIX();
}

// Leaves the frame at `base` (relations in base and base+1) with
// (SENTENCE relation (op l1 l2) (op r1 r2)), the operands of each side in
// the order first, second, or second, first when `swapped`.
void return_combined(int base, LispValue relation, void (*builder)(), bool swapped) {
  const int first = swapped ? base + 1 : base;
  const int second = swapped ? base : base + 1;
  LPUSH(relation);
  for (bool left : {true, false}) {
    push_side(first, left);
    push_side(second, left);
    builder();
  }
  SENTENCE();
  native_return(base, LPOP());
}

// Leaves the frame at `base` with NIL after reporting error `number`.
void return_error(int base, int number) {
  callouts.report_error(number);
  native_return(base, NIL);
}

// Pushes the relation in `slot` as a prefix SENTENCE form, whichever way it
// was written.
void push_sentence(int slot) {
  LPUSH(id::SENTENCE);
  LPUSH(relation_parts(slot_value(slot)).relation);
  push_side(slot, true);
  push_side(slot, false);
  forms::list_of_top(4);
}

// Leaves the frame at `base` with (UNDEFINED (QUOTE (head s1 s2))), the
// relations as prefix SENTENCE forms.
void return_undefined(int base, LispValue head) {
  LPUSH(head);
  push_sentence(base);
  push_sentence(base + 1);
  LIST3();
  UNDEFINED();
  native_return(base, LPOP());
}

// Leaves the frame at `base` with the relations' combination by
// `combine`, when either operand is a relation; answers whether it did.
bool returned_relation_result(int base, void (*combine)()) {
  if (!sentp(slot_value(base)) && !sentp(slot_value(base + 1))) return false;
  LPUSH(slot_value(base));
  to_sentence();
  LPUSH(slot_value(base + 1));
  to_sentence();
  combine();
  PREFIX();
  native_return(base, LPOP());
  return true;
}

// Leaves the frame at `base` with (head a b) of its two arguments.
void return_binary(int base, LispValue head) {
  LPUSH(head);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  LIST3();
  native_return(base, LPOP());
}

// ADD and SUB: a negative second operand is written with the other head
// and its negation, so that x + -3 is built as x - 3.
void build_sum_or_difference(LispValue head, LispValue other_head, void (*combine)()) {
  int base = native_enter(2);
  if (returned_undefined_operand(base) || returned_relation_result(base, combine)) return;
  if (!neg_q(slot_value(base + 1))) {
    return_binary(base, head);
    return;
  }
  LPUSH(other_head);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  NEGATE();
  LIST3();
  native_return(base, LPOP());
}

// MUL and DIV: relations side by side, else (head a b).
void build_product_or_quotient(LispValue head, void (*combine)()) {
  int base = native_enter(2);
  if (returned_undefined_operand(base) || returned_relation_result(base, combine)) return;
  return_binary(base, head);
}

}  // namespace

// (s1 s2) -> the sum of two relations.
void sentence_sum() {
  int base = native_enter(2);
  LispValue first = relation_parts(slot_value(base)).relation;
  LispValue second = relation_parts(slot_value(base + 1)).relation;
  LispValue relation;
  if (first == id::EQC) {
    relation = second;
  } else if (second == id::EQC) {
    relation = first;
  } else if (first == second && first != id::NEC) {
    relation = first;
  } else {
    return_error(base, InvalidOperation);
    return;
  }
  return_combined(base, relation, ADD, false);
}

// (s1 s2) -> the difference of two relations.
void sentence_difference() {
  int base = native_enter(2);
  LispValue first = relation_parts(slot_value(base)).relation;
  LispValue second = relation_parts(slot_value(base + 1)).relation;
  LispValue relation;
  if (first == id::EQC) {
    relation = mirrored_relation(second);
  } else if (second == id::EQC) {
    relation = first;
  } else {
    return_error(base, InvalidOperation);
    return;
  }
  return_combined(base, relation, SUB, false);
}

// (s1 s2) -> the product of two relations: the inequality's relation,
// reversed by a negative plain factor; the factor is written first.
void sentence_product() {
  int base = native_enter(2);
  LispValue first = relation_parts(slot_value(base)).relation;
  LispValue second = relation_parts(slot_value(base + 1)).relation;
  if (first == id::EQC) {
    bool reverse = is_negative_plain(slot_value(base));
    return_combined(base, reverse ? mirrored_relation(second) : second, MUL, false);
  } else if (second == id::EQC) {
    bool reverse = is_negative_plain(slot_value(base + 1));
    return_combined(base, reverse ? mirrored_relation(first) : first, MUL, true);
  } else {
    return_undefined(base, id::PROD);
  }
}

// (s1 s2) -> the quotient of two relations; only an equation divides.
void sentence_quotient() {
  int base = native_enter(2);
  LispValue first = relation_parts(slot_value(base)).relation;
  LispValue second = relation_parts(slot_value(base + 1)).relation;
  if (second != id::EQC) {
    return_undefined(base, id::QUOT);
    return;
  }
  bool reverse = is_negative_plain(slot_value(base + 1));
  return_combined(base, reverse ? mirrored_relation(first) : first, DIV, false);
}

// (s e) -> the equation s with both sides raised to e.
void sentence_power() {
  int base = native_enter(2);
  if (relation_parts(slot_value(base)).relation != id::EQC) {
    return_error(base, InvalidOperation);
    return;
  }
  LPUSH(id::EQC);
  for (bool left : {true, false}) {
    push_side(base, left);
    LPUSH(slot_value(base + 1));
    EXPT();
  }
  SENTENCE();
  native_return(base, LPOP());
}

// (s) -> s with both sides negated; an inequality is reversed.
void sentence_negation() {
  int base = native_enter(1);
  LPUSH(mirrored_relation(relation_parts(slot_value(base)).relation));
  for (bool left : {true, false}) {
    push_side(base, left);
    NEGATE();
  }
  SENTENCE();
  native_return(base, LPOP());
}

// (a b) -> a + b
void ADD() { build_sum_or_difference(id::SUM, id::DIF, sentence_sum); }

// (a b) -> a - b
void SUB() { build_sum_or_difference(id::DIF, id::SUM, sentence_difference); }

// (a b) -> a * b
void MUL() { build_product_or_quotient(id::PROD, sentence_product); }

// (a b) -> a / b
void DIV() { build_product_or_quotient(id::QUOT, sentence_quotient); }

// (a b) -> a ^ b. A relation as the exponent is error 203 and gives NIL.
void EXPT() {
  int base = native_enter(2);
  if (returned_undefined_operand(base)) return;
  if (sentp(slot_value(base + 1))) {
    return_error(base, IncorrectParameter);
    return;
  }
  if (sentp(slot_value(base))) {
    LPUSH(slot_value(base));
    LPUSH(slot_value(base + 1));
    sentence_power();
    native_return(base, LPOP());
    return;
  }
  return_binary(base, id::PWR);
}

// (x) -> -x: an integer negated, (NEG y) gives y, a quotient or RATNUM its
// numerator negated, a relation both sides negated.
void NEGATE() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (undefp(x)) {
    native_return(base, x);
  } else if (is_integer(x)) {
    LPUSH(x);
    MINUS();
    native_return(base, LPOP());
  } else if (is_neg_form(x)) {
    native_return(base, forms::second(x));
  } else if (is_quot_form(x) || has_head(x, id::RATNUM)) {
    LPUSH(car_of(x));
    LPUSH(forms::second(x));
    NEGATE();
    LPUSH(forms::third(slot_value(base)));
    LIST3();
    native_return(base, LPOP());
  } else if (sentp(x)) {
    LPUSH(x);
    sentence_negation();
    native_return(base, LPOP());
  } else {
    LPUSH(id::NEG);
    LPUSH(x);
    LIST2();
    native_return(base, LPOP());
  }
}
