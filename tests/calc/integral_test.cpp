// Integration: the rules as built before simplification, the integral
// forms' natives with the constant of integration, DEFINT's bracket drawn
// only in the calculator, SIMPSON, and INTVAR, SLV4VAR, INTCONST and the
// modes put back on every way out.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc_screen.h"
#include "calc/calculus_fixture.h"
#include "calc/calculus_support.h"
#include "screen/frame_buffer.h"

namespace {

using calculus_test::leave_free_pairs;

// Both fields are printed data text and are compared as strings, so expected must match the exact
// shape and order the natives leave, down to unsimplified pieces such as (SUM 3 1).
struct DataCase {
  const char* input;
  const char* expected;
};

// Adds two helpers to the calculus fixture: one runs the rules directly, so a result shows what
// they build before SIMP reshapes it, and the other copies display memory so that two moments can
// be compared.
class Integral : public CalculusTest {
 protected:
  // The unsimplified antiderivative of the form written as data, with
  // respect to x.
  static std::string built(const char* data) {
    // The native gets nothing but the form as its argument; the variable reaches it through these
    // cells. Setting both on each call keeps one case from running with the variable a previous
    // test left.
    value_cell(id::INTVAR) = id::ch('x');
    value_cell(id::SLV4VAR) = id::ch('x');
    return on_data(integral, {data});
  }

  // The screen as it is now.
  static std::array<std::uint8_t, 16384> screen_copy() {
    // 16384 bytes is the whole of CGA display memory. The array is returned by value, so later
    // drawing does not change a copy already taken.
    std::array<std::uint8_t, 16384> copy{};
    std::memcpy(copy.data(), CgaMemory.data(), copy.size());
    return copy;
  }
};

// Constant factors move to the front from either side of a product or quotient. For 2/x^3 the 2
// comes out, the rest becomes x to the -3, and the power rule gives x^(-3+1)/(-3+1) with both sums
// left standing. An exponent of -1, written as a number or as (NEG 1), must go to the logarithm,
// because the power rule would divide by -1+1 = 0. A symbolic exponent n takes the power rule.
TEST_F(Integral, LinearityPowersAndQuotients) {
  const DataCase cases[] = {
      {"x", "(QUOT (PWR x 2) 2)"},
      {"5", "(PROD 5 x)"},
      {"y", "(PROD y x)"},
      {"(SUM x 1)", "(SUM (QUOT (PWR x 2) 2) (PROD 1 x))"},
      {"(DIF x y)", "(DIF (QUOT (PWR x 2) 2) (PROD y x))"},
      {"(NEG x)", "(PROD -1 (QUOT (PWR x 2) 2))"},
      {"(PROD 3 x)", "(PROD 3 (QUOT (PWR x 2) 2))"},
      {"(PROD x 3)", "(PROD 3 (QUOT (PWR x 2) 2))"},
      {"(QUOT 3 x)", "(PROD 3 (FUNC (QUOTE (LN (FUNC (QUOTE (ABS x)))))))"},
      {"(QUOT x 2)", "(PROD (QUOT 1 2) (QUOT (PWR x 2) 2))"},
      {"(QUOT 2 (PWR x 3))", "(PROD 2 (QUOT (PWR x (SUM -3 1)) (SUM -3 1)))"},
      {"(PWR x -1)", "(FUNC (QUOTE (LN (FUNC (QUOTE (ABS x))))))"},
      {"(PWR x (NEG 1))", "(FUNC (QUOTE (LN (FUNC (QUOTE (ABS x))))))"},
      {"(PWR x 3)", "(QUOT (PWR x (SUM 3 1)) (SUM 3 1))"},
      {"(PWR x n)", "(QUOT (PWR x (SUM n 1)) (SUM n 1))"},
      // The exponential rule needs a constant multiple of x.
      {"(PWR e (PROD 2 x))", "(QUOT (PWR e (PROD 2 x)) (PROD 2 (FUNC (QUOTE (LN e)))))"},
      {"(PWR 2 x)", "(QUOT (PWR 2 (PROD 1 x)) (PROD 1 (FUNC (QUOTE (LN 2)))))"},
      {"(PWR e (PWR x 2))", "(INT_FRM (PWR e (PWR x 2)) x)"},
      {"(PWR x x)", "(INT_FRM (PWR x x) x)"},
      {"(PROD x (FUNC (QUOTE (SIN x))))", "(INT_FRM (PROD x (FUNC (QUOTE (SIN x)))) x)"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(built(c.input), c.expected) << c.input;
}

// Covers the functions applied to plain x. The antiderivatives are themselves written as function
// data, which is why the logarithm of an absolute value nests one FUNC form inside another.
TEST_F(Integral, EachRowOfTheTable) {
  const DataCase cases[] = {
      {"SIN", "(NEG (FUNC (QUOTE (COS x))))"},
      {"COS", "(FUNC (QUOTE (SIN x)))"},
      {"TAN", "(PROD -1 (FUNC (QUOTE (LN (FUNC (QUOTE (ABS (FUNC (QUOTE (COS x))))))))))"},
      {"COT", "(FUNC (QUOTE (LN (FUNC (QUOTE (ABS (FUNC (QUOTE (SIN x)))))))))"},
      {"SEC", "(FUNC (QUOTE (LN (FUNC (QUOTE (ABS (SUM (FUNC (QUOTE (SEC x))) (FUNC (QUOTE (TAN x))))))))))"},
      {"CSC", "(FUNC (QUOTE (LN (FUNC (QUOTE (ABS (FUNC (QUOTE (TAN (QUOT x 2))))))))))"},
      {"LN", "(DIF (PROD x (FUNC (QUOTE (LN x)))) x)"},
      {"ARCSIN", "(SUM (PROD x (FUNC (QUOTE (ARCSIN x)))) (PWR (DIF 1 (PWR x 2)) (QUOT 1 2)))"},
      {"ARCCOS", "(DIF (PROD x (FUNC (QUOTE (ARCCOS x)))) (PWR (DIF 1 (PWR x 2)) (QUOT 1 2)))"},
      {"ARCTAN", "(DIF (PROD x (FUNC (QUOTE (ARCTAN x)))) (PROD (QUOT 1 2) (FUNC (QUOTE (LN (SUM 1 (PWR x 2)))))))"},
      {"ARCCOT", "(SUM (PROD x (FUNC (QUOTE (ARCCOT x)))) (PROD (QUOT 1 2) (FUNC (QUOTE (LN (SUM 1 (PWR x 2)))))))"},
      {"ARCSEC",
       "(DIF (PROD x (FUNC (QUOTE (ARCSEC x)))) (FUNC (QUOTE (LN (FUNC (QUOTE (ABS (SUM x (PWR (DIF (PWR x 2) 1) "
       "(QUOT 1 2))))))))))"},
      {"ARCCSC",
       "(SUM (PROD x (FUNC (QUOTE (ARCCSC x)))) (FUNC (QUOTE (LN (FUNC (QUOTE (ABS (SUM x (PWR (DIF (PWR x 2) 1) "
       "(QUOT 1 2))))))))))"},
      {"EXP", "(FUNC (QUOTE (EXP x)))"},
  };
  for (const DataCase& c : cases) {
    // The table holds bare names; the wrapper turns SIN into (FUNC (QUOTE (SIN x))), the shape in
    // which the rules receive a function call.
    const std::string form = std::string("(FUNC (QUOTE (") + c.input + " x)))";
    EXPECT_EQ(built(form.c_str()), c.expected) << c.input;
  }
  // ABS has no integral; LOG is rewritten with natural logarithms.
  EXPECT_EQ(built("(FUNC (QUOTE (ABS x)))"), "(INT_FRM (FUNC (QUOTE (ABS x))) x)");
  // Since LOG x is LN x / LN 10, the constant 1/LN 10 stands in front and the rest is the LN row's
  // x LN x - x.
  EXPECT_EQ(built("(FUNC (QUOTE (LOG x)))"),
            "(PROD (QUOT 1 (FUNC (QUOTE (LN 10)))) (DIF (PROD x (FUNC (QUOTE (LN x)))) x))");
}

// The shape of the argument picks the path. A pure multiple such as 3x puts (QUOT 1 3) in front,
// while 3x+1 goes through the substitution and ends as a quotient by 3. For x^2 the derivative 2x
// still contains x, so it cannot be divided out and the integral stays. A trigonometric pair needs
// the same argument in both factors: SIN 2x with COS 2x is solved and gets a further division by
// 2, but SIN x with COS 2x is left alone.
TEST_F(Integral, ConstantMultiplesAndLinearArguments) {
  const DataCase cases[] = {
      {"(FUNC (QUOTE (SIN (PROD 3 x))))", "(PROD (QUOT 1 3) (NEG (FUNC (QUOTE (COS (PROD 3 x))))))"},
      {"(FUNC (QUOTE (COS (NEG x))))", "(PROD (QUOT 1 -1) (FUNC (QUOTE (SIN (NEG x)))))"},
      {"(FUNC (QUOTE (COS (PROD a x))))", "(PROD (QUOT 1 a) (FUNC (QUOTE (SIN (PROD a x)))))"},
      // A linear argument: integrated in TT, put back, divided by t'.
      {"(FUNC (QUOTE (SIN (SUM (PROD 3 x) 1))))", "(QUOT (NEG (FUNC (QUOTE (COS (SUM (PROD 3 x) 1))))) 3)"},
      {"(FUNC (QUOTE (EXP (DIF 1 x))))", "(QUOT (FUNC (QUOTE (EXP (DIF 1 x)))) -1)"},
      // Not linear: the integral stays, with no trace of TT.
      {"(FUNC (QUOTE (SIN (PWR x 2))))", "(INT_FRM (FUNC (QUOTE (SIN (PWR x 2)))) x)"},
      // A name without an integral fails whole, substituted or not.
      {"(FUNC (QUOTE (FOO (SUM x 1))))", "(INT_FRM (FUNC (QUOTE (FOO (SUM x 1)))) x)"},
      {"(FUNC (QUOTE (FOO x)))", "(INT_FRM (FUNC (QUOTE (FOO x))) x)"},
      // The trigonometric pairs, in either order.
      {"(PROD (FUNC (QUOTE (SEC x))) (FUNC (QUOTE (TAN x))))", "(FUNC (QUOTE (SEC x)))"},
      {"(PROD (FUNC (QUOTE (COT x))) (FUNC (QUOTE (CSC x))))", "(NEG (FUNC (QUOTE (CSC x))))"},
      {"(PROD (FUNC (QUOTE (COS x))) (FUNC (QUOTE (SIN x))))", "(PROD (QUOT 1 2) (PWR (FUNC (QUOTE (SIN x))) 2))"},
      {"(PROD (FUNC (QUOTE (SIN (PROD 2 x)))) (FUNC (QUOTE (COS (PROD 2 x)))))",
       "(QUOT (PROD (QUOT 1 2) (PWR (FUNC (QUOTE (SIN (PROD 2 x)))) 2)) 2)"},
      {"(PROD (FUNC (QUOTE (SIN x))) (FUNC (QUOTE (COS (PROD 2 x)))))",
       "(INT_FRM (PROD (FUNC (QUOTE (SIN x))) (FUNC (QUOTE (COS (PROD 2 x))))) x)"},
  };
  for (const DataCase& c : cases) {
    // One run serves both checks, so the search for the working variable looks at the same text
    // that was compared.
    const std::string result = built(c.input);
    EXPECT_EQ(result, c.expected) << c.input;
    EXPECT_EQ(result.find("TT"), std::string::npos) << c.input;
  }
  EXPECT_EQ(value_cell(id::INTVAR), id::ch('x'));
  EXPECT_EQ(value_cell(id::SLV4VAR), id::ch('x'));
}

// An input that is already undefined comes back as it is, without a second wrapper. A matrix is
// different: the whole integral, variable included, is put inside the undefined form. Text is no
// error and simply remains as an unsolved integral.
TEST_F(Integral, UndefinedFormsAndMatrices) {
  EXPECT_EQ(built("(UNDEFINED (QUOTE (QUOT 1 0)))"), "(UNDEFINED (QUOTE (QUOT 1 0)))");
  EXPECT_EQ(built("(MAT (QUOTE (1 1 x)))"), "(UNDEFINED (QUOTE (INDEFINT (MAT (QUOTE (1 1 x))) x)))");
  EXPECT_EQ(built("\"text\""), "(INT_FRM \"text\" x)");
  // INTEGRATE builds the form without a check; simplifying it gives the
  // undefined integral of the matrix. DEFINT refuses a matrix.
  EXPECT_EQ(on_data(INTEGRATE, {"(MAT (QUOTE (1 1 x)))", "x"}), "(INDEFINT (MAT (QUOTE (1 1 x))) x)");
  EXPECT_EQ(simplified_data("(INDEFINT (MAT (QUOTE (1 1 x))) x)"),
            "(UNDEFINED (QUOTE (INDEFINT (MAT (QUOTE (1 1 x))) x)))");
  EXPECT_EQ(on_data(MKDEFINT, {"(MAT (QUOTE (1 1 x)))", "0", "1", "x"}), "NIL");
  // The error list grows until it is cleared, so exactly one entry also shows that the matrix
  // cases before MKDEFINT reported nothing.
  EXPECT_EQ(errors(), std::vector<int>{123});
}

// The letter e is refused as a variable although it is a single letter. In DEFINT the upper limit
// comes first: x^2 with 3 and 0 gives 27/3 - 0 = 9. DEFINT2 takes an antiderivative and just puts
// the limits in, so x^2 with 3 and 1 gives 3^2 - 1^2. An unsolved definite integral comes back as
// DEFINT, not as INT_FRM.
TEST_F(Integral, TheFormsAndTheConstantOfIntegration) {
  const DataCase cases[] = {
      {"(INDEFINT (PWR x 2) x)", "(SUM (PROD (QUOT 1 3) (PWR x 3)) C)"},
      {"(INDEFINT (QUOT 1 x) x)", "(SUM (FUNC (QUOTE (LN (FUNC (QUOTE (ABS x)))))) C)"},
      // Not a one-letter variable: the integral stays.
      {"(INDEFINT x 3)", "(INT_FRM x 3)"},
      {"(INDEFINT x e)", "(INT_FRM x e)"},
      {"(INDEFINT x (SUM y 1))", "(INT_FRM x (SUM y 1))"},
      {"(INDEFINT (PWR e (PWR x 2)) x)", "(INT_FRM (PWR e (PWR x 2)) x)"},
      // An integral the rules do not solve is tried again when simplified.
      {"(INT_FRM (PWR x 2) x)", "(SUM (PROD (QUOT 1 3) (PWR x 3)) C)"},
      {"(DEFINT (PWR x 2) 3 0 x)", "9"},
      {"(DEFINT x b a x)", "(DIF (PROD (QUOT 1 2) (PWR b 2)) (PROD (QUOT 1 2) (PWR a 2)))"},
      {"(DEFINT x (QUOT 1 0) 0 x)", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"(DEFINT (PWR e (PWR x 2)) 1 0 x)", "(DEFINT (PWR e (PWR x 2)) 1 0 x)"},
      // The bracket's value is left as arithmetic for a further SIMP.
      {"(DEFINT2 (PWR x 2) 3 1 x)", "(DIF (PWR 3 2) (PWR 1 2))"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(simplified_data(c.input), c.expected) << c.input;
  // A constant of 0 is how a caller asks for a bare antiderivative, as the added term then
  // vanishes in simplification.
  value_cell(id::INTCONST) = small_int(0);
  EXPECT_EQ(simplified_data("(INDEFINT (PWR x 2) x)"), "(PROD (QUOT 1 3) (PWR x 3))");
  // A definite integral must not show the constant, yet the user's k has to be in the cell again
  // afterwards for the next indefinite integral.
  value_cell(id::INTCONST) = id::ch('k');
  EXPECT_EQ(simplified_data("(DEFINT (PWR x 2) 3 0 x)"), "9");
  EXPECT_EQ(value_cell(id::INTCONST), id::ch('k'));
  // A constant that no antiderivative can take leaves the integral.
  forms_test::push_datum("(SENTENCE EQC x 1)");
  // LPOP hands over the datum just read and at the same time takes it off the stack, so the depth
  // is unchanged.
  value_cell(id::INTCONST) = LPOP();
  EXPECT_EQ(simplified_data("(INDEFINT (PWR x 2) x)"), "(INDEFINT (PWR x 2) x)");
}

// MKDEFINT takes the integrand, lower limit, upper limit and variable, but the form it builds
// stores the upper limit first: 0 and 1 go in, 1 and 0 come out. Swapping them would change the
// sign of the integral.
TEST_F(Integral, DefintWithDegreesOnGivesTheNotice) {
  value_cell(id::DEGREES) = id::YES;
  EXPECT_EQ(on_data(MKDEFINT, {"x", "0", "1", "x"}), "(DEFINT x 1 0 x)");
  // Error 212 is only a notice: the form has been built, unlike the refusal of a matrix, which
  // returns NIL.
  EXPECT_EQ(errors(), std::vector<int>{212});
  value_cell(id::DEGREES) = NIL;
  // Without this the notice from the first call would still be in the list and the check for no
  // errors would fail.
  calc_screen_test::Errors.clear();
  EXPECT_EQ(on_data(MKDEFINT, {"(PWR x 2)", "a", "(PROD 2 b)", "t"}), "(DEFINT (PWR x 2) (PROD 2 b) a t)");
  EXPECT_TRUE(errors().empty());
}

// Drawing is a side effect of simplifying a DEFINT and needs both InCalculator and SHOW; switching
// off either one is enough to stop it. The value is 1/2 in each case, so the flags may affect the
// screen but not the result.
TEST_F(Integral, TheBracketIsDrawnOnlyInTheCalculator) {
  struct DrawCase {
    bool in_calculator;
    bool show;
    bool drawn;
  };
  const DrawCase cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const DrawCase& c : cases) {
    InCalculator = c.in_calculator;
    value_cell(id::SHOW) = c.show ? id::YES : NIL;
    // The clearing has to come before the first copy. Its own changes are then not counted as
    // drawing, and a bracket left from an earlier case cannot hide an identical one drawn over it.
    clear_window(ExpressionWindow.context);
    const auto before = screen_copy();
    EXPECT_EQ(simplified_data("(DEFINT x 1 0 x)"), "(QUOT 1 2)");
    const auto after = screen_copy();
    EXPECT_EQ(before != after, c.drawn) << "calculator " << c.in_calculator << " SHOW " << c.show;
    // Drawing is not making current: the history stays as it was.
    EXPECT_EQ(HistoryCount, 0);
  }
}

// The errors separate the causes: 118 for a panel count that is not an acceptable whole number,
// 119 for a form that is not a DEFINT, 115 for limits or an integrand with something that cannot
// become a number, and 216 for a point where evaluation fails.
TEST_F(Integral, SimpsonChecksItsArgumentsAndWorksInRadians) {
  struct SimpsonCase {
    const char* form;
    const char* panels;
    const char* expected;
    int error;
  };
  // Simpson's rule is exact up to cubics, so these results can be compared exactly. For x^3 from
  // -1 to 2 one panel uses the points -1, 0.5 and 2: 3/6 * (-1 + 4 * 0.125 + 8) = 3.75, printed as
  // 375/100. With 1/x from -1 to 1 the middle point is 0, and from 0 to 1 the first one is.
  const SimpsonCase cases[] = {
      {"(DEFINT (PWR x 2) 3 0 x)", "4", "9", 0},
      {"(DEFINT (PWR x 3) 2 -1 x)", "1", "(FIXED_POINT (QUOT 375 100))", 0},
      {"(DEFINT 5 2 0 x)", "1", "10", 0},
      {"(DEFINT (PWR x 2) 3 0 x)", "0", "NIL", 118},
      {"(DEFINT (PWR x 2) 3 0 x)", "101", "NIL", 118},
      {"(DEFINT (PWR x 2) 3 0 x)", "x", "NIL", 118},
      {"(DEFINT (PWR x 2) 3 0 x)", "(FIXED_POINT (QUOT 25 10))", "NIL", 118},
      {"(PWR x 2)", "4", "NIL", 119},
      {"(DEFINT (PWR x 2) a 0 x)", "4", "NIL", 115},
      {"(DEFINT (PROD x y) 1 0 x)", "4", "NIL", 115},
      {"(DEFINT (PWR e (PWR x 2)) 1 0 y)", "4", "NIL", 115},
      {"(DEFINT (INT_FRM (PWR e (PWR x 2)) x) 1 0 x)", "4", "NIL", 115},
      // Any point that cannot be evaluated fails the whole sum.
      {"(DEFINT (QUOT 1 x) 1 -1 x)", "4", "NIL", 216},
      {"(DEFINT (QUOT 1 x) 1 0 x)", "2", "NIL", 216},
  };
  for (const SimpsonCase& c : cases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(on_data(SIMPSON, {c.form, c.panels}), c.expected) << c.form << " " << c.panels;
    // An error of 0 in the table means an empty list: success must be silent, and a failure must
    // report once and not again for each further point.
    std::vector<int> expected_errors;
    if (c.error != 0) expected_errors.push_back(c.error);
    EXPECT_EQ(errors(), expected_errors) << c.form << " " << c.panels;
  }
  // sin from 0 to pi is 2 in radians; in degrees it would be near 0.
  value_cell(id::DEGREES) = id::YES;
  const std::string value = on_data(SIMPSON, {"(DEFINT (FUNC (QUOTE (SIN x))) # 0 x)", "10"});
  // Only the leading digit is compared because the sum is approximate. Simpson's rule slightly
  // overestimates this integral, so the digits start with 2 and not with 1.9.
  EXPECT_EQ(value.rfind("(FIXED_POINT (QUOT 2", 0), 0u) << value;
  EXPECT_EQ(value_cell(id::DEGREES), id::YES);
}

// Breaks off INDEFINT, DEFINT and SIMPSON at their polls and checks the global cells each time.
// The forms stay on the stack while the natives run again and again on them, and the saved depth
// drops all three at the end.
TEST_F(Integral, EveryWayOutPutsTheStateBack) {
  const int depth = StackTop;
  // The letters q, r and k differ from the integration variable x and the usual constant C, so a
  // working value left behind in a cell is noticed.
  value_cell(id::INTVAR) = id::ch('q');
  value_cell(id::SLV4VAR) = id::ch('r');
  value_cell(id::EXPAND) = NIL;
  value_cell(id::INTCONST) = id::ch('k');
  auto unchanged = [] {
    EXPECT_EQ(value_cell(id::INTVAR), id::ch('q'));
    EXPECT_EQ(value_cell(id::SLV4VAR), id::ch('r'));
    EXPECT_EQ(value_cell(id::EXPAND), NIL);
    EXPECT_EQ(value_cell(id::COMPLEX), NIL);
    EXPECT_EQ(value_cell(id::INTCONST), id::ch('k'));
    EXPECT_EQ(value_cell(id::DEGREES), id::YES);
  };
  value_cell(id::DEGREES) = id::YES;
  forms_test::push_datum("(PWR (FUNC (QUOTE (SIN (SUM (PROD 2 x) 1)))) 3)");
  const LispValue power = element(0);
  // The lower bound keeps the test from passing on work that was hardly interrupted. The cube of a
  // sine with a linear argument is used because it needs both a power reduction and a
  // substitution.
  EXPECT_GT(break_at_every_poll(INDEFINT, {power, id::ch('x')}, unchanged), 5);
  forms_test::push_datum("(QUOT (PWR (FUNC (QUOTE (SIN x))) 2) (FUNC (QUOTE (COS x))))");
  const LispValue quotient = element(0);
  EXPECT_GT(break_at_every_poll(DEFINT, {quotient, small_int(1), small_int(0), id::ch('x')}, unchanged), 2);
  forms_test::push_datum("(DEFINT (PWR e (PWR x 2)) 1 0 x)");
  const LispValue definite = element(0);
  EXPECT_GT(break_at_every_poll(SIMPSON, {definite, small_int(4)}, unchanged), 3);
  StackTop = depth;
}

// The first run gives the reference text. The loop then repeats the same work with 0, 9, 18 and so
// on up to 396 free pairs, 45 runs in all, so that collections strike at different points. A
// partial result that the collector could not reach would be reclaimed and alter the text.
TEST_F(Integral, CollectionsInTheMiddleKeepTheWorkWhole) {
  const int depth = StackTop;
  forms_test::push_datum("(INDEFINT (QUOT (PWR (FUNC (QUOTE (SIN x))) 3) (PWR (FUNC (QUOTE (COS x))) 2)) x)");
  const LispValue form = element(0);
  const std::string expected = shown(run(SIMP, {form}));
  int collected = 0;
  for (int left = 0; left < 400; left += 9) {
    leave_free_pairs(left);
    const int runs = CollectorRunCount.reclaim;
    EXPECT_EQ(shown(run(SIMP, {form})), expected) << left;
    if (CollectorRunCount.reclaim != runs) ++collected;
  }
  // At least 21 of the 45 runs must really have collected, otherwise equal results would prove
  // little.
  EXPECT_GT(collected, 20);
  StackTop = depth;
}

TEST_F(Integral, HighPowersReduceInALoopOrEndWithTheMachinesMessage) {
  // sin^40 finishes; sin^500 outgrows the big-integer store with its
  // multiples and ends in the machine's exhaustion message, abandoning the
  // command with the variables put back.
  value_cell(id::INTCONST) = small_int(0);
  const std::string forty = simplified_data("(INDEFINT (PWR (FUNC (QUOTE (SIN x))) 40) x)");
  // The full answer is too long to spell out; the absence of INT_FRM shows that no part of the
  // integral was left unsolved.
  EXPECT_EQ(forty.find("INT_FRM"), std::string::npos);
  // Set after the first integral, so that the last check can tell a restored q from a leftover x.
  value_cell(id::INTVAR) = id::ch('q');
  const LispValue result = caught(SIMP, {forms_test::held("(INDEFINT (PWR (FUNC (QUOTE (SIN x))) 500) x)")});
  LPOP();
  EXPECT_EQ(result, NIL);
  EXPECT_EQ(value_cell(id::INTVAR), id::ch('q'));
}

}  // namespace
