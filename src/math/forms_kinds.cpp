// The kind of a value, the payload of a form, the sets of heads the engine
// tests for, and the raising of two operands to a common canonical level.
#include <array>

#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// The canonical kinds in level order, with the conversion that raises a
// lower operand to each level.
struct LevelEntry {
  LispValue kind;
  void (*raise_to)();
};

constexpr std::array<LevelEntry, 6> LevelTable = {{
    {id::INTEGER, to_integer},
    {id::RATNUM, to_ratnum},
    {id::IRAT, to_irat},
    {id::POLY, to_poly},
    {id::RPOL, to_rpol},
    {id::SENTENCE, to_sentence},
}};

constexpr std::array<LispValue, 6> ArithmeticHeads = {id::PWR, id::QUOT, id::PROD, id::DIF, id::SUM, id::UNDEFINED};

constexpr std::array<LispValue, 18> SpecialHeads = {
    id::FIXED_POINT, id::INT_FRM, id::SENTENCE, id::WRITE_FORM, id::SUBSCRIPT, id::SIMP,
    id::BACK,        id::WHITE,   id::MAGENTA,  id::CYAN,       id::SIGMA,     id::LIMIT,
    id::INDEFINT,    id::DEFINT,  id::DEFINT2,  id::DERIV1,     id::MDERIV2,   id::MDERIV3,
};

constexpr std::array<LispValue, 6> Relations = {id::EQC, id::NEC, id::LTC, id::LEC, id::GTC, id::GEC};

// Whether `value` is one of the identifiers of `set`.
template <std::size_t N>
bool member_of(const std::array<LispValue, N>& set, LispValue value) {
  for (LispValue v : set) {
    if (v == value) return true;
  }
  return false;
}

// Replaces the value in `slot` by the result of the one-argument `native`.
void rewrite_slot(int slot, void (*native)()) {
  LPUSH(slot_value(slot));
  native();
  slot_ref(slot) = LPOP();
}

}  // namespace

// The kind used by the arithmetic's dispatch.
LispValue expr_kind(LispValue x) {
  if (is_pair(x)) return car_of(x);
  if (is_integer(x)) return id::INTEGER;
  if (is_identifier(x)) return id::VARIABLE;
  return x;
}

// The kind of a value as the LISP function kind_of reports it.
LispValue kind_of(LispValue x) {
  if (is_integer(x)) return id::INTEGER;
  if (is_identifier(x)) return id::VARIABLE;
  return car_or_self(x);
}

// (x) -> its kind.
void kind_of() {
  check_machine_stack();
  slot_ref(StackTop) = kind_of(slot_value(StackTop));
}

// The payload of a form without its tag.
LispValue strip_tag(LispValue x) {
  if (!is_pair(x) || car_of(x) == id::FUNC) return x;
  if (car_of(x) == id::MAT || car_of(x) == id::UNDEFINED) return forms::quoted_datum(x);
  return cdr_of(x);
}

// (x) -> its payload.
void strip_tag() {
  check_machine_stack();
  slot_ref(StackTop) = strip_tag(slot_value(StackTop));
}

// The level of a canonical kind, -1 for any other kind.
int level_of_kind(LispValue kind) {
  for (std::size_t level = 0; level < LevelTable.size(); ++level) {
    if (LevelTable[level].kind == kind) return static_cast<int>(level);
  }
  return -1;
}

// Brings the operands in the two slots to the level of the higher one.
LispValue coerce_pair(int first_slot, int second_slot) {
  check_machine_stack();
  for (int slot : {first_slot, second_slot}) {
    LispValue kind = expr_kind(slot_value(slot));
    if (kind == id::VARIABLE || kind == id::FUNC) rewrite_slot(slot, to_poly);
  }
  LispValue first_kind = expr_kind(slot_value(first_slot));
  LispValue second_kind = expr_kind(slot_value(second_slot));
  if (first_kind == id::UNDEFINED) {
    slot_ref(second_slot) = NIL;
    return id::UNDEFINED;
  }
  if (second_kind == id::UNDEFINED) {
    slot_ref(first_slot) = slot_value(second_slot);
    slot_ref(second_slot) = NIL;
    return id::UNDEFINED;
  }
  int first_level = level_of_kind(first_kind);
  int second_level = level_of_kind(second_kind);
  if (first_level < 0 || second_level < 0) {
    if (first_level >= 0) rewrite_slot(first_slot, PREFIX);
    if (second_level >= 0) rewrite_slot(second_slot, PREFIX);
    return id::PREFIX;
  }
  LispValue kind = first_kind;
  if (first_level < second_level) {
    rewrite_slot(first_slot, LevelTable[second_level].raise_to);
    kind = second_kind;
  } else if (second_level < first_level) {
    rewrite_slot(second_slot, LevelTable[first_level].raise_to);
  }
  slot_ref(first_slot) = strip_tag(slot_value(first_slot));
  slot_ref(second_slot) = strip_tag(slot_value(second_slot));
  return kind;
}

// Whether the head is one of PWR QUOT PROD DIF SUM UNDEFINED.
bool is_arithmetic_head(LispValue head) { return member_of(ArithmeticHeads, head); }

// Whether the arithmetic leaves forms with this head alone.
bool is_special_head(LispValue head) { return member_of(SpecialHeads, head); }

// Whether x is one of the six relation identifiers.
bool is_relation(LispValue x) { return member_of(Relations, x); }

// The relation that holds when both sides change sign.
LispValue mirrored_relation(LispValue relation) {
  switch (relation) {
    case id::LTC: return id::GTC;
    case id::GTC: return id::LTC;
    case id::LEC: return id::GEC;
    case id::GEC: return id::LEC;
    default: return relation;
  }
}

// Whether x is pi, e or i, which are numbers rather than variables.
bool is_constant_identifier(LispValue x) {
  return x == id::ch(16) || x == id::ch('#') || x == id::ch('e') || x == id::ch('i');
}
