// The prefix builders and the side-by-side arithmetic of relations.
#include <vector>

#include "forms_support.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

// Feeds argument text to the builders and compares the printed result, so every expectation is
// about the exact prefix form and not about mathematical value. The first two tests cover plain
// operands and the third covers relations, all through the shared check(). The last test calls the
// sentence_ functions directly, on sides that are still canonical. Expected failures show in two
// ways: an UNDEFINED form as the result, or NIL together with a number in ReportedErrors.
class PrefixBuilders : public FormsTest {};

// One row is one builder call. The name serves just the failure message, since the call goes
// through the pointer. The initializer_list does not own its strings' array: that array lives as
// long as the row initialised in place, so a copy of a row must not outlive its table.
struct BuilderCase {
  void (*native)();
  const char* name;
  std::initializer_list<const char*> arguments;
  const char* expected;
  std::vector<int> errors;  // numbers reported through SMERROR
};

// Walks the half-open range [begin, end), so an empty table passes without a call. The message is
// built before the call, and a failing row is therefore named by its input, such as "ADD x -3".
void check(const BuilderCase* begin, const BuilderCase* end) {
  for (const BuilderCase* c = begin; c != end; ++c) {
    std::string shown = c->name;
    for (const char* a : c->arguments) shown += std::string(" ") + a;
    // Cleared for every row, because the list is shared and a number left by an earlier row would
    // fail the comparison below.
    ReportedErrors.clear();
    EXPECT_EQ(call(c->native, c->arguments), c->expected) << shown;
    // The whole vector is compared: a row with an empty list fails if anything is reported, and a
    // row with {161} fails if the number comes twice.
    EXPECT_EQ(ReportedErrors, c->errors) << shown;
  }
}

// Serves as both operand and expected result, which pins that an undefined operand comes back
// unchanged, with its own payload, and is not wrapped in a new form.
constexpr const char* Undefined = "(UNDEFINED (QUOTE (QUOT 1 0)))";

// ADD and SUB fold the sign of the second operand into the choice of head: x + -3 gives (DIF x 3),
// and x - -3 gives (SUM x 3). For a fraction the sign is read from the numerator, so (QUOT 1 -2)
// stays inside a SUM. Nothing is collected: adding 5 to a sum ending in 3 nests a new SUM. The
// last SUB row shows that an undefined operand wins even when the other one is a relation.
TEST_F(PrefixBuilders, SumsAndDifferences) {
  const BuilderCase cases[] = {
      {ADD, "ADD", {"x", "3"}, "(SUM x 3)", {}},
      {ADD, "ADD", {"x", "-3"}, "(DIF x 3)", {}},
      {ADD, "ADD", {"x", "(NEG y)"}, "(DIF x y)", {}},
      {ADD, "ADD", {"x", "(QUOT -1 2)"}, "(DIF x (QUOT 1 2))", {}},
      {ADD, "ADD", {"x", "(RATNUM -1 2)"}, "(DIF x (RATNUM 1 2))", {}},
      {ADD, "ADD", {"x", "(QUOT 1 -2)"}, "(SUM x (QUOT 1 -2))", {}},
      {ADD, "ADD", {"(SUM (PROD 2 x) 3)", "5"}, "(SUM (SUM (PROD 2 x) 3) 5)", {}},
      {ADD, "ADD", {Undefined, "x"}, Undefined, {}},
      {ADD, "ADD", {"x", Undefined}, Undefined, {}},
      {SUB, "SUB", {"x", "3"}, "(DIF x 3)", {}},
      {SUB, "SUB", {"x", "-3"}, "(SUM x 3)", {}},
      {SUB, "SUB", {"x", "(NEG y)"}, "(SUM x y)", {}},
      {SUB, "SUB", {Undefined, "(SENTENCE EQC x 1)"}, Undefined, {}},
  };
  check(std::begin(cases), std::end(cases));
}

// Unlike ADD, MUL leaves signs where they are, so 2 times -3 stays (PROD 2 -3). NEGATE prefers to
// remove or move a sign before it adds one: an integer changes sign, (NEG y) loses its head, and a
// fraction negates its numerator, so (QUOT (NEG x) 4) becomes (QUOT x 4). What remains, a variable
// or a sum, is wrapped in NEG.
TEST_F(PrefixBuilders, ProductsQuotientsPowersAndNegations) {
  const BuilderCase cases[] = {
      {MUL, "MUL", {"x", "y"}, "(PROD x y)", {}},
      {MUL, "MUL", {"2", "-3"}, "(PROD 2 -3)", {}},
      {DIV, "DIV", {"x", "2"}, "(QUOT x 2)", {}},
      {DIV, "DIV", {"x", Undefined}, Undefined, {}},
      {EXPT, "EXPT", {"x", "2"}, "(PWR x 2)", {}},
      {EXPT, "EXPT", {"x", "(QUOT 1 2)"}, "(PWR x (QUOT 1 2))", {}},
      {EXPT, "EXPT", {Undefined, "2"}, Undefined, {}},
      {NEGATE, "NEGATE", {"-5"}, "5", {}},
      {NEGATE, "NEGATE", {"5"}, "-5", {}},
      {NEGATE, "NEGATE", {"4096"}, "-4096", {}},
      {NEGATE, "NEGATE", {"(NEG y)"}, "y", {}},
      {NEGATE, "NEGATE", {"(QUOT 3 4)"}, "(QUOT -3 4)", {}},
      {NEGATE, "NEGATE", {"(QUOT (NEG x) 4)"}, "(QUOT x 4)", {}},
      {NEGATE, "NEGATE", {"(RATNUM -3 4)"}, "(RATNUM 3 4)", {}},
      {NEGATE, "NEGATE", {"x"}, "(NEG x)", {}},
      {NEGATE, "NEGATE", {"(SUM x 1)"}, "(NEG (SUM x 1))", {}},
      {NEGATE, "NEGATE", {Undefined}, Undefined, {}},
  };
  check(std::begin(cases), std::end(cases));
}

// The builders work on left and right sides separately, and the relation of the result must be
// settled first. In 5 - (x < 2), the 5 joins as 5 = 5, the subtracted LTC turns into GTC, and the
// sides give (DIF 5 x) and (DIF 5 2). That turning also explains why LTC minus LTC fails: it
// amounts to adding LTC and GTC, which has no common direction. An equation takes on the other
// operand's relation.
TEST_F(PrefixBuilders, RelationsSideBySide) {
  // Refusals differ by operation. Sums, differences and powers that cannot be formed give NIL and
  // report a number, while products and quotients give an UNDEFINED form and report nothing. That
  // form quotes the operands after widening, so the 6 in 6 / (x < 2) appears as (SENTENCE EQC 6
  // 6). Sides go through the same sign folding as plain operands: adding -2 to an equation gives
  // DIF on both sides, and negating a side of 2 gives -2.
  const BuilderCase cases[] = {
      // An expression joins a relation as e = e.
      {ADD, "ADD", {"(SENTENCE EQC x 1)", "2"}, "(SENTENCE EQC (SUM x 2) (SUM 1 2))", {}},
      {ADD, "ADD", {"3", "(SENTENCE LTC x 1)"}, "(SENTENCE LTC (SUM 3 x) (SUM 3 1))", {}},
      {ADD, "ADD", {"(SENTENCE LTC x 1)", "(SENTENCE LTC y 2)"}, "(SENTENCE LTC (SUM x y) (SUM 1 2))", {}},
      {ADD, "ADD", {"(SENTENCE LTC x 1)", "(SENTENCE GTC y 2)"}, "NIL", {161}},
      {ADD, "ADD", {"(SENTENCE NEC x 1)", "(SENTENCE NEC y 2)"}, "NIL", {161}},
      {ADD, "ADD", {"(SENTENCE EQC x 1)", "-2"}, "(SENTENCE EQC (DIF x 2) (DIF 1 2))", {}},
      {SUB, "SUB", {"(SENTENCE LTC x 2)", "1"}, "(SENTENCE LTC (DIF x 1) (DIF 2 1))", {}},
      // Subtracting an inequality turns it around.
      {SUB, "SUB", {"5", "(SENTENCE LTC x 2)"}, "(SENTENCE GTC (DIF 5 x) (DIF 5 2))", {}},
      {SUB, "SUB", {"(SENTENCE EQC a b)", "(SENTENCE GEC x 2)"}, "(SENTENCE LEC (DIF a x) (DIF b 2))", {}},
      {SUB, "SUB", {"(SENTENCE LTC x 1)", "(SENTENCE LTC y 2)"}, "NIL", {161}},
      // A negative plain factor or divisor reverses an inequality.
      {MUL, "MUL", {"(SENTENCE LTC x 2)", "-1"}, "(SENTENCE GTC (PROD -1 x) (PROD -1 2))", {}},
      {MUL, "MUL", {"-1", "(SENTENCE LTC x 2)"}, "(SENTENCE GTC (PROD -1 x) (PROD -1 2))", {}},
      {MUL, "MUL", {"2", "(SENTENCE LTC x 2)"}, "(SENTENCE LTC (PROD 2 x) (PROD 2 2))", {}},
      {MUL, "MUL", {"(SENTENCE EQC x 2)", "(SENTENCE EQC y 3)"}, "(SENTENCE EQC (PROD x y) (PROD 2 3))", {}},
      {MUL, "MUL", {"(SENTENCE LTC x 1)", "(SENTENCE GTC y 2)"},
       "(UNDEFINED (QUOTE (PROD (SENTENCE LTC x 1) (SENTENCE GTC y 2))))", {}},
      {DIV, "DIV", {"(SENTENCE LTC x 2)", "-2"}, "(SENTENCE GTC (QUOT x -2) (QUOT 2 -2))", {}},
      {DIV, "DIV", {"(SENTENCE EQC x 2)", "y"}, "(SENTENCE EQC (QUOT x y) (QUOT 2 y))", {}},
      {DIV, "DIV", {"6", "(SENTENCE LTC x 2)"}, "(UNDEFINED (QUOTE (QUOT (SENTENCE EQC 6 6) (SENTENCE LTC x 2))))", {}},
      {EXPT, "EXPT", {"(SENTENCE EQC x 2)", "2"}, "(SENTENCE EQC (PWR x 2) (PWR 2 2))", {}},
      {EXPT, "EXPT", {"(SENTENCE LTC x 2)", "2"}, "NIL", {161}},
      {EXPT, "EXPT", {"x", "(SENTENCE EQC y 1)"}, "NIL", {203}},
      {NEGATE, "NEGATE", {"(SENTENCE LTC x 2)"}, "(SENTENCE GTC (NEG x) -2)", {}},
      {NEGATE, "NEGATE", {"(SENTENCE EQC x (NEG y))"}, "(SENTENCE EQC (NEG x) y)", {}},
  };
  check(std::begin(cases), std::end(cases));
}

// These functions take relations directly, without going through ADD, MUL and the others. The
// polynomial (POLY (1 (x . 1))) is one term, coefficient 1 times x to the power 1, and so comes
// out as plain x; (RATNUM 1 2) comes out as (QUOT 1 2).
TEST_F(PrefixBuilders, SentenceArithmeticOnCanonicalSides) {
  // The simplifier hands canonical sides; they are put into prefix form.
  EXPECT_EQ(call(sentence_sum, {"(SENTENCE EQC (POLY (1 (x . 1))) (RATNUM 1 2))", "(SENTENCE EQC 3 3)"}),
            "(SENTENCE EQC (SUM x 3) (SUM (QUOT 1 2) 3))");
  // Negating both sides turns the relation too: x >= 2 becomes -x <= -2, with the integer's sign
  // folded and the variable wrapped in NEG.
  EXPECT_EQ(call(sentence_negation, {"(SENTENCE GEC (POLY (1 (x . 1))) 2)"}), "(SENTENCE LEC (NEG x) -2)");
  // The exponent is passed as a bare integer here, while the base must carry a relation; the power
  // is applied to both sides.
  EXPECT_EQ(call(sentence_power, {"(SENTENCE EQC x 2)", "3"}), "(SENTENCE EQC (PWR x 3) (PWR 2 3))");
  // Stripped sentences, (rel lhs rhs), are taken as well.
  EXPECT_EQ(call(sentence_sum, {"(EQC (POLY (1 (x . 1))) 2)", "(LEC 3 4)"}), "(SENTENCE LEC (SUM x 3) (SUM 2 4))");
  // Although the operands come in stripped, the quoted payload shows them with their SENTENCE tags
  // put back, the same text that MUL gives for tagged operands.
  EXPECT_EQ(call(sentence_product, {"(LTC x 1)", "(GTC y 2)"}),
            "(UNDEFINED (QUOTE (PROD (SENTENCE LTC x 1) (SENTENCE GTC y 2))))");
  // A plain divisor reaches this function as an equation with equal sides. (EQC -2 -2) still
  // counts as the negative number -2, so LTC becomes GTC while both sides are divided by -2.
  EXPECT_EQ(call(sentence_quotient, {"(LTC x 1)", "(EQC -2 -2)"}), "(SENTENCE GTC (QUOT x -2) (QUOT 1 -2))");
}

}  // namespace
