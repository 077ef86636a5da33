// Relations in the arithmetic: sums and differences side by side with
// error 161 for inequalities that cannot be added, products and quotients
// mirrored by negative plain factors, negation, powers of equations, and
// undefined products, quotients and powers of inequalities.
#include "simplify_support.h"

using namespace simplify_test;

namespace {

// Puts arithmetic on forms (SENTENCE op left right) and checks the relation that comes back. Most
// cases run SIMP and compare the printed form, while the sums that must fail run through EVAL,
// which gives NIL. ReportedErrors is shared by these calls, so tests either expect it empty or
// clear it before each form.
class SimplifyRelations : public SimplifyTest {};

TEST_F(SimplifyRelations, RelationsCombineSideBySide) {
  // The operation is applied to each side, and a negative factor or divisor mirrors the operator,
  // as LTC becomes GTC. Sums, products and quotients leave their sides unreduced, as in (SUM 2 3),
  // while the NEG and PWR rows give finished numbers.
  const TextCase cases[] = {
      {"(SUM (SENTENCE EQC x 2) 3)", "(SENTENCE EQC (SUM x 3) (SUM 2 3))"},
      {"(SUM 3 (SENTENCE EQC x 2))", "(SENTENCE EQC (SUM 3 x) (SUM 3 2))"},
      {"(PROD (SENTENCE LTC x 2) -1)", "(SENTENCE GTC (PROD -1 x) (PROD -1 2))"},
      {"(PROD (SENTENCE LTC x 2) 3)", "(SENTENCE LTC (PROD 3 x) (PROD 3 2))"},
      {"(SUM (SENTENCE LTC x 1) (SENTENCE LTC y 2))", "(SENTENCE LTC (SUM x y) (SUM 1 2))"},
      {"(SUM (SENTENCE EQC x 1) (SENTENCE GEC y 2))", "(SENTENCE GEC (SUM x y) (SUM 1 2))"},
      {"(DIF (SENTENCE EQC x 2) 1)", "(SENTENCE EQC (DIF x 1) (DIF 2 1))"},
      {"(QUOT (SENTENCE LTC x 2) -2)", "(SENTENCE GTC (QUOT x -2) (QUOT 2 -2))"},
      {"(QUOT (SENTENCE LTC x 2) 2)", "(SENTENCE LTC (QUOT x 2) (QUOT 2 2))"},
      {"(NEG (SENTENCE LTC x 1))", "(SENTENCE GTC (NEG x) -1)"},
      {"(NEG (SENTENCE GEC (SUM x 1) y))", "(SENTENCE LEC (DIF (NEG x) 1) (NEG y))"},
      {"(PWR (SENTENCE EQC x 2) 2)", "(SENTENCE EQC (PWR x 2) 4)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_form(c.input), c.expected) << c.input;
  EXPECT_TRUE(ReportedErrors.empty());
}

TEST_F(SimplifyRelations, UndefinedCombinationsOfInequalities) {
  const TextCase cases[] = {
      {"(PWR (SENTENCE LTC x 2) 2)", "(UNDEFINED (QUOTE (PWR (SENTENCE LTC x 2) 2)))"},
      {"(PROD (SENTENCE LTC x 2) (SENTENCE GTC y 1))",
       "(UNDEFINED (QUOTE (PROD (SENTENCE LTC x 2) (SENTENCE GTC y 1))))"},
      {"(QUOT 1 (SENTENCE LTC x 2))", "(UNDEFINED (QUOTE (QUOT (SENTENCE EQC 1 1) (SENTENCE LTC x 2))))"},
      {"(SUM (SENTENCE EQC x 2) (QUOT 1 0))", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_form(c.input), c.expected) << c.input;
  EXPECT_TRUE(ReportedErrors.empty());
}

TEST_F(SimplifyRelations, InvalidSumsReportError161) {
  const char* forms[] = {
      "(SUM (SENTENCE LTC x 1) (SENTENCE GTC y 2))",
      "(SUM (SENTENCE LEC x 1) (SENTENCE LTC y 2))",
      "(DIF (SENTENCE LTC x 1) (SENTENCE LTC y 2))",
  };
  for (const char* form : forms) {
    // Each form must report exactly one 161, so errors from the form before must not remain.
    ReportedErrors.clear();
    EXPECT_EQ(canonical_form(form), "NIL") << form;
    EXPECT_EQ(ReportedErrors, std::vector<int>{161}) << form;
  }
}

TEST_F(SimplifyRelations, TypedRelations) {
  // Here the sums already stand inside the sides when SIMP starts, so one pass reduces 2+3 to 5.
  const TextCase cases[] = {
      {"x=2", "(SENTENCE EQC x 2)"},
      {"x+x=2+3", "(SENTENCE EQC (PROD 2 x) 5)"},
      {"2x<4", "(SENTENCE LTC (PROD 2 x) 4)"},
      {"x^2-1=0", "(SENTENCE EQC (DIF (PWR x 2) 1) 0)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyRelations, ASecondSimplificationSimplifiesTheBuiltSides) {
  push_datum("(SUM (SENTENCE EQC x 2) 3)");
  SIMP();
  // The first SIMP only builds (SUM 2 3) as the right side; the second reduces it to 5.
  SIMP();
  EXPECT_EQ(printed(slot_value(StackTop)), "(SENTENCE EQC (SUM x 3) 5)");
  LPOP();
}

}  // namespace
