// PREFIX, the evaluation of the heads that need no arithmetic, SIMP and
// CANON on such forms, user functions, and the expansion settings.
#include "forms_support.h"
#include "lisp/builtins.h"
#include "lisp/collectors.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

class PrefixForms : public FormsTest {};

// The pairs that can still be handed out: the free chain less its last pair.
int free_pairs() {
  int count = 0;
  for (unsigned n = PairSpace.first_free; PairSpace.cdr[n] != NIL; n = payload_of(PairSpace.cdr[n])) ++count;
  return count;
}

// Allocates unreachable pairs until only `left` can still be handed out.
void leave_free_pairs(int left) {
  if (free_pairs() < left) {
    RECLAIM();
    LPOP();
  }
  for (int n = free_pairs() - left; n > 0; --n) allocate_pair(NIL, NIL);
}

struct TextCase {
  const char* input;
  const char* expected;
};

TEST_F(PrefixForms, PrefixOfCanonicalForms) {
  const TextCase cases[] = {
      {"(POLY (3 (x . 2)) (-2 (x . 1)) (5))", "(SUM (DIF (PROD 3 (PWR x 2)) (PROD 2 x)) 5)"},
      {"(POLY (1 (x . 1)))", "x"},
      {"(POLY (-1 (x . 1)))", "(NEG x)"},
      {"(POLY)", "0"},
      {"(POLY (7))", "7"},
      {"(IRAT (2 (3 RATNUM 1 2)))", "(PROD 2 (PWR 3 (QUOT 1 2)))"},
      {"(RATNUM -3 4)", "(QUOT -3 4)"},
      {"(POLY ((RATNUM -1 2) (x . 1)))", "(NEG (PROD (QUOT 1 2) x))"},
      {"(POLY ((RATNUM 3 4) (x . 1)) ((RATNUM -1 4)))", "(DIF (PROD (QUOT 3 4) x) (QUOT 1 4))"},
      {"(POLY (2) (3 (i . 1)))", "(SUM 2 (PROD 3 i))"},
      {"(POLY (1 (x . 1) (y . 1)))", "(PROD x y)"},
      {"(POLY (1 (x . 1) (a . 1)))", "(PROD a x)"},
      // RADOUT starts on: the square root is written last.
      {"(POLY (3 (x . 1) (2 RATNUM 1 2)))", "(PROD (PROD 3 x) (PWR 2 (QUOT 1 2)))"},
      {"(POLY (-1 (x . 2) (y . 3)))", "(NEG (PROD (PWR x 2) (PWR y 3)))"},
      {"(POLY (1 ((FUNC (QUOTE (SIN x))) . 2)))", "(PWR (FUNC (QUOTE (SIN x))) 2)"},
      {"(RPOL (POLY (1 (x . 1))) (POLY (2)))", "(QUOT x 2)"},
      {"(SENTENCE EQC (POLY (1 (x . 1))) (RATNUM 1 2))", "(SENTENCE EQC x (QUOT 1 2))"},
      {"(MAT (QUOTE (1 2 (POLY (1 (x . 1))) (RATNUM 1 2))))", "(MAT (QUOTE (1 2 x (QUOT 1 2))))"},
      {"(SUM x 1)", "(SUM x 1)"},
      {"x", "x"},
      {"12", "12"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(PREFIX, {c.input}), c.expected) << c.input;
}

TEST_F(PrefixForms, NegatedRatnumPrefix) {
  // PREFIX of (RATNUM -3 4) is (QUOT -3 4), and NEGATE of that is (QUOT 3 4).
  push_datum("(RATNUM -3 4)");
  PREFIX();
  NEGATE();
  EXPECT_EQ(printed(slot_value(StackTop)), "(QUOT 3 4)");
}

TEST_F(PrefixForms, ComplexNumberReadsRealPartFirst) {
  // The term list of 2 + 3i sorted greatest first puts the constant first.
  LispValue constant = held("NIL");
  LispValue imaginary = held("((i . 1))");
  EXPECT_GT(compare_power_lists(constant, imaginary), 0);
}

TEST_F(PrefixForms, HeadsThatEvaluateWithoutArithmetic) {
  const TextCase cases[] = {
      {"(FIXED_POINT 3)", "3"},
      {"(DOT 4)", "4"},
      {"(PAREN x)", "x"},
      {"(HSPACE 5)", "5"},
      {"(DEGREE 30)", "30"},
      {"(BACK 1)", "1"},
      {"(CYAN 2)", "2"},
      {"(MAGENTA 3)", "3"},
      {"(WHITE (RATNUM 1 2))", "(RATNUM 1 2)"},
      {"(RATNUM 1 2)", "(RATNUM 1 2)"},
      {"(SENTENCE EQC x 2)", "(SENTENCE EQC x 2)"},
      {"(UNDEFINED (QUOTE (QUOT 1 0)))", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"(WRITE_FORM (QUOTE (\"area\" x)))", "(WRITE_FORM (QUOTE (\"area\" x)))"},
      {"(MAT (QUOTE (1 2 (FIXED_POINT 3) (RATNUM 1 2))))", "(MAT (QUOTE (1 2 3 (QUOT 1 2))))"},
      {"(DERIV1 f 1)", "(DERIV1 f 1)"},
      {"(DERIV1 (FUNC (QUOTE (g x))) 2)", "(DERIV1 (FUNC (QUOTE (g x))) 2)"},
      {"(IPOINT 1 (RATNUM 1 2))", "(IPOINT 1 (QUOT 1 2))"},
      {"(FUNC (QUOTE (f 3)))", "(FUNC (QUOTE (f 3)))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(evaluated(c.input), c.expected) << c.input;
}

TEST_F(PrefixForms, SimpWithoutArithmetic) {
  const TextCase cases[] = {
      {"5", "5"},
      {"(RATNUM 1 2)", "(QUOT 1 2)"},
      {"(FIXED_POINT (RATNUM 3 10))", "(QUOT 3 10)"},
      {"(PAREN (SENTENCE LTC x 2))", "(SENTENCE LTC x 2)"},
      {"(UNDEFINED (QUOTE (QUOT x 0)))", "(UNDEFINED (QUOTE (QUOT x 0)))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(SIMP, {c.input}), c.expected) << c.input;
}

TEST_F(PrefixForms, UserFunctionsPutTheArgumentIntoTheBody) {
  // Undefined: the application stays symbolic.
  EXPECT_EQ(evaluated("(FUNC (QUOTE (f 3)))"), "(FUNC (QUOTE (f 3)))");
  // Defined as x + 1: the body with 3 for x, nothing more.
  push_datum("f");
  push_datum("DEF");
  push_datum("(SUM x 1)");
  PUT();
  LPOP();
  EXPECT_EQ(evaluated("(FUNC (QUOTE (f 3)))"), "(SUM 3 1)");
  EXPECT_EQ(evaluated("(FUNC (QUOTE (f (PWR y 2) 7)))"), "(SUM (PWR y 2) 1)");
  // The body's first variable is the one put in, whatever its letter.
  push_datum("g");
  push_datum("DEF");
  push_datum("(PROD t (SUM t e))");
  PUT();
  LPOP();
  EXPECT_EQ(evaluated("(FUNC (QUOTE (g 2)))"), "(PROD 2 (SUM 2 e))");
}

TEST_F(PrefixForms, BuiltInNamesAreAppliedToTheirEvaluatedArguments) {
  // A name with a native of its own: here CAR, standing for the built-in
  // functions of the simplifier.
  EXPECT_EQ(evaluated("(FUNC (QUOTE (CAR (QUOTE (a b)))))"), "a");
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(PrefixForms, CanonForcesExpandForTheEvaluationOnly) {
  value_cell(id::EXPAND) = NIL;
  EXPECT_EQ(call(CANON, {"EXPAND"}), "YES");
  EXPECT_EQ(value_cell(id::EXPAND), NIL);
  EXPECT_EQ(call(CANON, {"(RATNUM 1 2)"}), "(RATNUM 1 2)");
}

TEST_F(PrefixForms, ExpansionSettingsAreSavedForcedAndRestored) {
  value_cell(id::EXPAND) = NIL;
  value_cell(id::REDUCE) = NIL;
  value_cell(id::NEGEXP) = id::YES;
  force_full_expansion();
  EXPECT_EQ(value_cell(id::EXPAND), id::YES);
  EXPECT_EQ(value_cell(id::REDUCE), id::YES);
  EXPECT_EQ(value_cell(id::NEGEXP), NIL);
  EXPECT_EQ(value_cell(id::TMPEXP), NIL);
  EXPECT_EQ(value_cell(id::TMPTR), NIL);
  EXPECT_EQ(value_cell(id::TMPREP), id::YES);
  restore_expansion_settings();
  EXPECT_EQ(value_cell(id::EXPAND), NIL);
  EXPECT_EQ(value_cell(id::REDUCE), NIL);
  EXPECT_EQ(value_cell(id::NEGEXP), id::YES);
}

TEST_F(PrefixForms, PrefixKeepsWhatACollectionWouldFree) {
  // With only k pairs left, the collector runs at the allocation after the
  // k-th one of PREFIX; for every k the result must still be the right form.
  push_datum("(POLY (3 (x . 2)) (-2 (x . 1)) (5))");
  const int poly = StackTop;
  int collected = 0;
  for (int left = 0; left < 40; ++left) {
    leave_free_pairs(left);
    int runs = CollectorRunCount.reclaim;
    LPUSH(slot_value(poly));
    PREFIX();
    if (CollectorRunCount.reclaim != runs) ++collected;
    EXPECT_EQ(printed(slot_value(StackTop)), "(SUM (DIF (PROD 3 (PWR x 2)) (PROD 2 x)) 5)") << left;
    LPOP();
  }
  EXPECT_GE(collected, 10);
}

}  // namespace
