// Kinds, payloads, head sets and the raising of two operands to a common
// canonical level.
#include "forms_support.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

// Checks how a value is classified and how two operands are brought together for arithmetic. A
// kind is read from an atom's type or a list's head, kinds in the canonical order have a level,
// and coerce_pair raises the lower operand to the level of the higher one. It rewrites both stack
// slots and returns the common kind, so the tests inspect the slots as well as the return value.
class FormKinds : public FormsTest {};

// Input text and expected printed text for functions of one argument; the input doubles as the
// failure message.
struct TextCase {
  const char* input;
  const char* expected;
};

// The head of a list is its kind, but the same name standing alone is an ordinary atom: SUM is a
// VARIABLE while (SUM 1 2) is a SUM. NIL counts as a VARIABLE too, so callers that treat an empty
// list differently have to test for it first.
TEST_F(FormKinds, KindOfNamesIntegersVariablesAndHeads) {
  const TextCase cases[] = {
      {"5", "INTEGER"},      {"5000", "INTEGER"}, {"-7", "INTEGER"},        {"x", "VARIABLE"},
      {"NIL", "VARIABLE"},   {"SUM", "VARIABLE"}, {"(SUM 1 2)", "SUM"},     {"(POLY (1))", "POLY"},
      {"(FUNC (QUOTE (SIN x)))", "FUNC"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(kind_of, {c.input}), c.expected) << c.input;
}

// A string is neither an integer nor an identifier, and the answer is the very value passed in. A
// caller comparing the result with known kinds simply finds no match.
TEST_F(FormKinds, ExprKindOfOtherAtomsIsTheAtom) {
  LispValue text = held("\"abc\"");
  EXPECT_EQ(expr_kind(text), text);
  EXPECT_EQ(expr_kind(held("(PWR x 2)")), id::PWR);
  EXPECT_EQ(expr_kind(held("12")), id::INTEGER);
  EXPECT_EQ(expr_kind(held("y")), id::VARIABLE);
}

// For most tags the payload is the rest of the list. MAT and UNDEFINED hold their contents under
// QUOTE, which is removed as well, so (MAT (QUOTE (1 1 x))) gives (1 1 x). FUNC is left whole, and
// atoms pass through, so calling this on an untagged number or variable does no harm.
TEST_F(FormKinds, StripTagGivesPayloads) {
  const TextCase cases[] = {
      {"(POLY (3 (x . 2)))", "((3 (x . 2)))"},
      {"(RATNUM 1 2)", "(1 2)"},
      {"(RPOL (POLY (1)) (POLY (2)))", "((POLY (1)) (POLY (2)))"},
      {"(SENTENCE EQC x 2)", "(EQC x 2)"},
      {"(MAT (QUOTE (1 1 x)))", "(1 1 x)"},
      {"(UNDEFINED (QUOTE (QUOT 1 0)))", "(QUOT 1 0)"},
      {"(FUNC (QUOTE (SIN x)))", "(FUNC (QUOTE (SIN x)))"},
      {"7", "7"},
      {"x", "x"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(strip_tag, {c.input}), c.expected) << c.input;
}

// The higher number is the more general kind, which makes raising a comparison of two integers. A
// kind outside the order gets -1, below INTEGER, so -1 has to be tested for before levels are
// compared. VARIABLE is among these, although coerce_pair can still raise a variable to POLY.
TEST_F(FormKinds, LevelsFollowTheCanonicalOrder) {
  const struct {
    LispValue kind;
    int level;
  } cases[] = {
      {id::INTEGER, 0}, {id::RATNUM, 1}, {id::IRAT, 2}, {id::POLY, 3},    {id::RPOL, 4},
      {id::SENTENCE, 5}, {id::MAT, -1},  {id::SUM, -1}, {id::VARIABLE, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(level_of_kind(c.kind), c.level) << identifier_name(c.kind);
}

// Arithmetic and special heads are separate sets, and a head may be outside one without being in
// the other: NEG is not an arithmetic head, and PAREN is not a special one.
TEST_F(FormKinds, HeadSetsAndRelations) {
  for (LispValue head : {id::PWR, id::QUOT, id::PROD, id::DIF, id::SUM, id::UNDEFINED}) {
    EXPECT_TRUE(is_arithmetic_head(head)) << identifier_name(head);
  }
  EXPECT_FALSE(is_arithmetic_head(id::NEG));
  for (LispValue head : {id::FIXED_POINT, id::SENTENCE, id::WRITE_FORM, id::SIMP, id::DERIV1, id::MDERIV3}) {
    EXPECT_TRUE(is_special_head(head)) << identifier_name(head);
  }
  EXPECT_FALSE(is_special_head(id::SUM));
  EXPECT_FALSE(is_special_head(id::PAREN));

  // Mirroring gives the relation that holds once the sides are swapped or negated: x < 2 means 2 >
  // x, and also -x > -2. Equality and inequality are their own mirrors, and mirroring twice gives
  // back the start. It is not logical negation, which would pair LTC with GEC.
  const struct {
    LispValue relation, mirrored;
  } mirrors[] = {{id::LTC, id::GTC}, {id::GTC, id::LTC}, {id::LEC, id::GEC},
                 {id::GEC, id::LEC}, {id::EQC, id::EQC}, {id::NEC, id::NEC}};
  for (const auto& m : mirrors) {
    EXPECT_TRUE(is_relation(m.relation));
    EXPECT_EQ(mirrored_relation(m.relation), m.mirrored) << identifier_name(m.relation);
  }
  EXPECT_FALSE(is_relation(id::SENTENCE));
}

TEST_F(FormKinds, ConstantIdentifiers) {
  // The failure message casts to int because code 16 is a control character that would not print
  // legibly.
  for (unsigned char c : {'\x10', '#', 'e', 'i'}) EXPECT_TRUE(is_constant_identifier(id::ch(c))) << int(c);
  for (unsigned char c : {'x', 'E', 'I', 'p'}) EXPECT_FALSE(is_constant_identifier(id::ch(c))) << c;
}

// Raising two operands: the common kind and both slots afterwards.
struct CoercionCase {
  // The first operand is pushed first and so lies one slot below the second.
  const char* first;
  const char* second;
  const char* kind;
  // Payloads as strip_tag would give them, since the returned kind already names the tag: the
  // integer 2 raised to RATNUM reads (2 1).
  const char* first_after;
  const char* second_after;
};

// The result does not depend on which side is lower: 2 with (RATNUM 1 2) and the reverse both give
// RATNUM, with the operands kept in their slots. A variable or function has no level of its own
// and becomes a one-term polynomial, which pulls the number beside it up to ((2)). Going from IRAT
// to POLY leaves the term list unchanged, while going to RPOL adds the denominator (POLY (1)).
TEST_F(FormKinds, CoercePairRaisesTheLowerOperand) {
  const CoercionCase cases[] = {
      {"2", "3", "INTEGER", "2", "3"},
      {"2", "(RATNUM 1 2)", "RATNUM", "(2 1)", "(1 2)"},
      {"(RATNUM 1 2)", "2", "RATNUM", "(1 2)", "(2 1)"},
      {"x", "2", "POLY", "((1 (x . 1)))", "((2))"},
      {"(FUNC (QUOTE (f x)))", "3", "POLY", "((1 ((FUNC (QUOTE (f x))) . 1)))", "((3))"},
      {"(RATNUM 1 2)", "(IRAT (1 (2 RATNUM 1 2)))", "IRAT", "(((RATNUM 1 2)))", "((1 (2 RATNUM 1 2)))"},
      {"(IRAT (1 (2 RATNUM 1 2)))", "(POLY (1 (x . 1)))", "POLY", "((1 (2 RATNUM 1 2)))", "((1 (x . 1)))"},
      {"(POLY (1 (x . 1)))", "(RPOL (POLY (1)) (POLY (1 (y . 1))))", "RPOL",
       "((POLY (1 (x . 1))) (POLY (1)))", "((POLY (1)) (POLY (1 (y . 1))))"},
      {"5", "(SENTENCE EQC x 2)", "SENTENCE", "(EQC 5 5)", "(EQC x 2)"},
  };
  for (const CoercionCase& c : cases) {
    push_datum(c.first);
    push_datum(c.second);
    // Slots are addressed by index because coerce_pair replaces their contents; values read before
    // the call would still show the old operands.
    int second = StackTop, first = StackTop - 1;
    LispValue kind = coerce_pair(first, second);
    EXPECT_STREQ(identifier_name(kind), c.kind) << c.first << " with " << c.second;
    EXPECT_EQ(printed(slot_value(first)), c.first_after) << c.first << " with " << c.second;
    EXPECT_EQ(printed(slot_value(second)), c.second_after) << c.first << " with " << c.second;
    // Drops both operands, so that the stack does not grow from row to row.
    StackTop = first - 1;
  }
}

// Whichever operand was undefined, it ends up in the first slot and the second becomes NIL. It
// keeps its full UNDEFINED tag, unlike the stripped payloads of the other kinds, so a caller can
// return the first slot as its result.
TEST_F(FormKinds, CoercePairPropagatesTheUndefinedOperand) {
  for (bool undefined_first : {true, false}) {
    const char* undefined = "(UNDEFINED (QUOTE (QUOT 1 0)))";
    push_datum(undefined_first ? undefined : "x");
    push_datum(undefined_first ? "x" : undefined);
    int second = StackTop, first = StackTop - 1;
    EXPECT_EQ(coerce_pair(first, second), id::UNDEFINED);
    EXPECT_EQ(printed(slot_value(first)), undefined);
    EXPECT_EQ(slot_value(second), NIL);
    StackTop = first - 1;
  }
}

// A matrix has no level, so there is no canonical kind to meet at. Both slots then hold complete
// prefix forms and not payloads: the matrix keeps its tag and (RATNUM 1 2) becomes (QUOT 1 2).
TEST_F(FormKinds, CoercePairFallsBackToPrefixFormsForOtherKinds) {
  push_datum("(MAT (QUOTE (1 1 x)))");
  push_datum("(RATNUM 1 2)");
  int second = StackTop, first = StackTop - 1;
  EXPECT_EQ(coerce_pair(first, second), id::PREFIX);
  EXPECT_EQ(printed(slot_value(first)), "(MAT (QUOTE (1 1 x)))");
  EXPECT_EQ(printed(slot_value(second)), "(QUOT 1 2)");
  // Removes the first pair before the next is pushed; the two indices are then taken again from
  // StackTop.
  StackTop = first - 1;

  // A variable made a polynomial for the raising goes back to itself.
  push_datum("x");
  push_datum("(DERIV1 f 1)");
  second = StackTop;
  first = StackTop - 1;
  EXPECT_EQ(coerce_pair(first, second), id::PREFIX);
  EXPECT_EQ(printed(slot_value(first)), "x");
  EXPECT_EQ(printed(slot_value(second)), "(DERIV1 f 1)");
}

}  // namespace
