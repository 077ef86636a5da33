// Factoring: the integer factoring and divisor lists, the factors of a
// term and the common factor of a sum, the difference of two squares, the
// sum and polynomial factoring with what it leaves in FACTORED, GCFACTOR,
// PFACTOR with its collecting, FSTEPS, BUILDPROD and product_of_list; and
// the settings and values kept whole through a break or a collection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calculus_fixture.h"
#include "calc/factoring_parts.h"

namespace {

using calculus_test::leave_free_pairs;

// Both sides are Lisp data as printed when the case goes through on_data; with command the input
// is an expression as typed, such as x^2-9.
struct DataCase {
  const char* input;
  const char* expected;
};

class Factoring : public CalculusTest {};

// (PROD (PROD 2 2) 2) ... for `count` copies of `factor`, nested to the left.
std::string nested_product(const std::string& factor, int count) {
  // Starts from the bare factor, so a count of 1 gives no PROD at all, and 3 copies of 2 give
  // (PROD (PROD 2 2) 2).
  std::string out = factor;
  for (int k = 1; k < count; ++k) out = "(PROD " + out + " " + factor + ")";
  return out;
}

TEST_F(Factoring, IntegersBecomeTheProductOfTheirPrimeFactors) {
  // The factor list runs upward; its product is built from the last factor
  // back, so 12 reads 3*2*2.
  const DataCase cases[] = {
      {"0", "0"},
      {"1", "1"},
      {"-1", "-1"},
      {"2", "2"},
      {"4", "(PROD 2 2)"},
      {"12", "(PROD (PROD 3 2) 2)"},
      {"-12", "(PROD -1 (PROD (PROD 3 2) 2))"},
      {"97", "97"},
      {"360", "(PROD (PROD (PROD (PROD (PROD 5 3) 3) 2) 2) 2)"},
      {"4087", "(PROD 67 61)"},
  };
  // A negative number is factored by its size, with -1 set in front of the whole product, so -12
  // holds the same inner product as 12. 0, 1 and -1 come back unchanged.
  for (const DataCase& c : cases) EXPECT_EQ(on_data(FACTOR, {c.input}), c.expected) << c.input;
  // Beyond the small integers: 2^12 and 2^40 * 3.
  const int depth = StackTop;
  // The integer is pushed first so that the stack holds on to it while FACTOR allocates.
  LPUSH(make_integer(4096));
  EXPECT_EQ(shown(run(FACTOR, {element(0)})), nested_product("2", 12));
  LPUSH(make_integer(3L << 40));
  // 3 is the largest prime factor, so it stands innermost and the forty 2s are wrapped around it
  // one by one.
  std::string expected = "3";
  for (int k = 0; k < 40; ++k) expected = "(PROD " + expected + " 2)";
  EXPECT_EQ(shown(run(FACTOR, {element(0)})), expected);
  // Drops both pushed integers at once.
  StackTop = depth;
}

// The sign of the input is ignored, so -18 lists the divisors of 18. In the signed list the
// negatives repeat the upward order after the positives, and 0 gives the one entry 0, without a
// second one for its negative.
TEST_F(Factoring, DivisorListsRunUpwardWithTheNegativesAfter) {
  const DataCase positive[] = {
      {"12", "(1 2 3 4 6 12)"},
      {"-18", "(1 2 3 6 9 18)"},
      {"1", "(1)"},
      {"0", "(0)"},
      {"97", "(1 97)"},
      {"64", "(1 2 4 8 16 32 64)"},
  };
  for (const DataCase& c : positive) EXPECT_EQ(on_data(factoring::positive_divisors, {c.input}), c.expected) << c.input;
  const DataCase signed_lists[] = {
      {"6", "(1 2 3 6 -1 -2 -3 -6)"},
      {"-1", "(1 -1)"},
      {"0", "(0)"},
  };
  for (const DataCase& c : signed_lists) EXPECT_EQ(on_data(factoring::signed_divisors, {c.input}), c.expected) << c.input;
  // 5000 = 2^3 5^4 is a big integer; its 20 divisors come in order.
  const int depth = StackTop;
  // The count follows from the exponents: (3+1)(4+1) = 20 divisors, which must come out sorted and
  // not grouped by prime.
  LPUSH(make_integer(5000));
  EXPECT_EQ(shown(run(factoring::positive_divisors, {element(0)})),
            "(1 2 4 5 8 10 20 25 40 50 100 125 200 250 500 625 1000 1250 2500 5000)");
  StackTop = depth;
}

// A division gives reciprocal factors, so x/2 becomes x and 1/2, and a minus sign becomes the
// factor -1. A positive whole power is written out as repeated factors; powers such as -2 or 1/2
// stay as one factor. Integers are listed upward here, 12 as 2 2 3.
TEST_F(Factoring, TheFactorsOfATerm) {
  const DataCase cases[] = {
      {"(PROD 2 (PWR x 2))", "(2 x x)"},
      {"(NEG (PROD 2 x))", "(-1 2 x)"},
      {"(QUOT x 2)", "(x (QUOT 1 2))"},
      {"-12", "(-1 2 2 3)"},
      {"(PWR (SUM x 1) 3)", "((SUM x 1) (SUM x 1) (SUM x 1))"},
      {"(QUOT 1 (PROD 2 y))", "(1 (QUOT 1 2) (QUOT 1 y))"},
      {"(QUOT 3 (NEG x))", "(3 -1 (QUOT 1 x))"},
      {"(PWR x (QUOT 1 2))", "((PWR x (QUOT 1 2)))"},
      {"(PWR x -2)", "((PWR x -2))"},
      {"(FUNC (QUOTE (SIN x)))", "((FUNC (QUOTE (SIN x))))"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(on_data(factoring::term_factors, {c.input}), c.expected) << c.input;
}

// A minus is carried into what it subtracts, and two of them cancel: a-(b-c) gives a, NEG b and
// plain c. A subtracted number is negated itself, so x-3 gives -3 and not (NEG 3).
TEST_F(Factoring, TheTermsOfASumAlongItsChain) {
  const DataCase cases[] = {
      {"(DIF (SUM a b) c)", "(a b (NEG c))"},
      {"(DIF a (SUM b c))", "(a (NEG b) (NEG c))"},
      {"(DIF a (DIF b c))", "(a (NEG b) c)"},
      {"(SUM x -3)", "(x -3)"},
      {"(DIF x 3)", "(x -3)"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(on_data(factoring::sum_terms, {c.input}), c.expected) << c.input;
}

// The result is a pair of the factor and the remaining sum, which prints without a dot when the
// sum is a list: 2x^2+4x shares 2 and x and gives (PROD 2 x) with (SUM x 2). For 2+4 the rest is
// the number 1+2 = 3, so the dot shows. NIL means that nothing is shared.
TEST_F(Factoring, TheCommonFactorAndWhatRemains) {
  const DataCase cases[] = {
      {"(SUM (PROD 2 (PWR x 2)) (PROD 4 x))", "((PROD 2 x) SUM x 2)"},
      {"(SUM (PROD 6 x) 9)", "(3 SUM (PROD 2 x) 3)"},
      {"(DIF (NEG (PROD 2 x)) 2)", "(-2 SUM x 1)"},
      {"(SUM (QUOT x 2) (QUOT 1 2))", "((QUOT 1 2) SUM x 1)"},
      {"(SUM (PROD x y) (PROD x z))", "(x SUM z y)"},
      {"(SUM 2 4)", "(2 . 3)"},
      // 1 is never a common factor.
      {"(SUM x 1)", "NIL"},
      {"(SUM (PROD 2 x) 3)", "NIL"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(on_data(factoring::common_factor, {c.input}), c.expected) << c.input;
}

// The result lists the difference before the sum. The squared term without the minus leads in
// both, so -x^2+y^2 gives y-x and y+x; a squared base may itself be a sum, as a+1 is.
TEST_F(Factoring, DifferencesOfTwoSquaresAreFoundByTheirShape) {
  const DataCase cases[] = {
      {"(DIF (PWR x 2) (PWR y 2))", "((DIF x y) (SUM x y))"},
      {"(SUM (NEG (PWR x 2)) (PWR y 2))", "((DIF y x) (SUM y x))"},
      {"(DIF (PWR (SUM a 1) 2) (PWR b 2))", "((DIF (SUM a 1) b) (SUM (SUM a 1) b))"},
      // Numbers are not taken as squares, nor other powers.
      {"(DIF (PWR x 2) 9)", "NIL"},
      {"(DIF (PWR x 3) (PWR y 2))", "NIL"},
      {"(SUM (PWR x 2) (PWR y 2))", "NIL"},
  };
  for (const DataCase& c : cases) {
    EXPECT_EQ(on_data(factoring::square_difference_factors, {c.input}), c.expected) << c.input;
  }
}

TEST_F(Factoring, SumsLeaveTheirProductInFactored) {
  struct SumCase {
    const char* typed;
    const char* expected;
    char variable;
  };
  const SumCase cases[] = {
      {"x^2-9", "(PROD (DIF x 3) (SUM x 3))", 'x'},
      {"t^2+5t+6", "(PROD (SUM t 2) (SUM t 3))", 't'},
      {"2x^2+4x", "(PROD (PROD 2 x) (SUM x 2))", 'x'},
      {"6x^2+x-2", "(PROD (DIF (PROD 2 x) 1) (SUM (PROD 3 x) 2))", 'x'},
      {"1/2x^2+3", "(PROD (QUOT 1 2) (SUM (PWR x 2) 6))", 'x'},
      {"x^2y+y", "(PROD y (SUM (PWR x 2) 1))", 'x'},
  };
  // The factors must not depend on EXPAND, and FACTOR must leave the setting as it found it, so
  // every case runs under both.
  for (bool expand : {true, false}) {
    for (const SumCase& c : cases) {
      value_cell(id::EXPAND) = expand ? id::YES : NIL;
      // Cleared before each case, so that a product or variable left by the case before cannot
      // pass for this one's.
      value_cell(id::FACTORED) = NIL;
      value_cell(id::FACTVAR) = NIL;
      EXPECT_EQ(command(FACTOR, {c.typed}), c.expected) << c.typed << " EXPAND " << expand;
      EXPECT_EQ(shown(value_cell(id::FACTORED)), c.expected) << c.typed;
      // FACTVAR names the variable the sum was factored in: t for t^2+5t+6, and x for x^2y+y,
      // where y is just the common factor.
      EXPECT_EQ(value_cell(id::FACTVAR), id::ch(static_cast<unsigned char>(c.variable))) << c.typed;
      EXPECT_EQ(value_cell(id::EXPAND), expand ? id::YES : NIL) << c.typed;
    }
  }
}

TEST_F(Factoring, ADifferenceOfSquaresIsStoredAsAFactorization) {
  // A value that no factoring of this input could give, so the check below proves that FACTORED
  // was written.
  value_cell(id::FACTORED) = id::ch('q');
  EXPECT_EQ(command(FACTOR, {"x^2-y^2"}), "(PROD (DIF x y) (SUM x y))");
  EXPECT_EQ(shown(value_cell(id::FACTORED)), "(PROD (DIF x y) (SUM x y))");
}

TEST_F(Factoring, AFactoringInsideKeepsTheOuterFactorsApart) {
  // With EXPAND off the rest 2x + 2(x+1) is simplified with the root of the
  // product (x+1)(x+1) in it, whose factoring factors the sum x + 1 and
  // sets FACTORED on the way; the outer factoring's own factors stay.
  value_cell(id::EXPAND) = NIL;
  // By hand: the root is x+1, so the sum is 2x+2(x+1) = 4x+2 = 2(2x+1). If the inner factoring's
  // factors leaked out, x+1 would appear in the result or in FACTORED.
  EXPECT_EQ(on_data(FACTOR, {"(SUM (PROD 2 x) (PROD 2 (PWR (PROD (SUM x 1) (SUM x 1)) (QUOT 1 2))))"}),
            "(PROD 2 (SUM (PROD 2 x) 1))");
  EXPECT_EQ(shown(value_cell(id::FACTORED)), "(PROD 2 (SUM (PROD 2 x) 1))");
}

// FACTOR works through signs, products, quotients and both sides of a relation. x^(7/2) splits
// into three factors x and the rest x^(1/2), but x^(6/3) is just reduced to x^2. 25/10 is reduced
// to 5/2. Functions, matrices, undefined values and texts come back unchanged.
TEST_F(Factoring, EveryFormOfTheArgument) {
  const DataCase cases[] = {
      {"(NEG (DIF (PWR x 2) 1))", "(PROD -1 (PROD (DIF x 1) (SUM x 1)))"},
      {"(PROD (SUM (PROD 2 x) 2) y)", "(PROD (PROD 2 (SUM x 1)) y)"},
      {"(QUOT (DIF (PWR x 2) 1) 6)", "(QUOT (PROD (DIF x 1) (SUM x 1)) (PROD 3 2))"},
      {"(RATNUM 6 35)", "(QUOT (PROD 3 2) (PROD 7 5))"},
      {"(PWR x 3)", "(PROD (PROD x x) x)"},
      {"(PWR x (QUOT 7 2))", "(PROD (PROD (PROD x x) x) (PWR x (QUOT 1 2)))"},
      {"(PWR x (QUOT 6 3))", "(PWR x 2)"},
      {"(PWR x (QUOT 2 3))", "(PWR x (QUOT 2 3))"},
      {"(PWR x y)", "(PWR x y)"},
      {"(PWR x -2)", "(PWR x -2)"},
      {"(SENTENCE LTC (DIF (PWR x 2) 1) 12)", "(SENTENCE LTC (PROD (DIF x 1) (SUM x 1)) (PROD (PROD 3 2) 2))"},
      {"(FIXED_POINT (QUOT 25 10))", "(QUOT 5 2)"},
      {"(FUNC (QUOTE (SIN x)))", "(FUNC (QUOTE (SIN x)))"},
      {"(MAT (QUOTE (1 1 4)))", "(MAT (QUOTE (1 1 4)))"},
      {"(UNDEFINED (QUOTE (QUOT 1 0)))", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"x", "x"},
      {"NIL", "NIL"},
      {"\"text\"", "\"text\""},
  };
  for (const DataCase& c : cases) EXPECT_EQ(on_data(FACTOR, {c.input}), c.expected) << c.input;
  // Forms that cannot be factored, even UNDEFINED, are handed back without an error report.
  EXPECT_TRUE(errors().empty());
}

// The candidates follow the divisor lists, positives before negatives, which fixes the order of
// the factors. For 4x^2-1 the roots 1/2 and -1/2 give 2x-1 and 2x+1. x^4+x^2+1 has no rational
// root yet splits into two quadratics, while x^4+1 and x^3-2 have no split with rational
// coefficients and stay whole.
TEST_F(Factoring, PolynomialsSplitIntoLinearAndQuadraticFactors) {
  const DataCase cases[] = {
      {"x^3-6x^2+11x-6", "(PROD (PROD (DIF x 1) (DIF x 2)) (DIF x 3))"},
      // A repeated root is tried again after it divided.
      {"x^3-x^2-x+1", "(PROD (PROD (DIF x 1) (DIF x 1)) (SUM x 1))"},
      // Roots p/q in lowest terms give the factor qx - p.
      {"4x^2-1", "(PROD (DIF (PROD 2 x) 1) (SUM (PROD 2 x) 1))"},
      // The candidates p run over the divisors of 0: the root 0 alone.
      {"x^2+x+0", "(PROD x (SUM x 1))"},
      {"x^4+x^2+1", "(PROD (SUM (DIF (PWR x 2) x) 1) (SUM (SUM (PWR x 2) x) 1))"},
      {"x^4+1", "(SUM (PWR x 4) 1)"},
      {"x^3-2", "(DIF (PWR x 3) 2)"},
      // Coefficients big enough that a test in doubles would miss a root.
      {"x^2-100000001x+100000000", "(PROD (DIF x 1) (DIF x 100000000))"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(command(FACTOR, {c.input}), c.expected) << c.input;
}

// x^2-2 has real but irrational roots, so the factors hold the square root of 2. x^2+1 has none
// that are real and stays whole unless COMPLEX is on, when i is used.
TEST_F(Factoring, QuadraticsSplitByTheirRootsAsCOMPLEXAllows) {
  struct SplitCase {
    const char* typed;
    bool complex;
    const char* expected;
  };
  const SplitCase cases[] = {
      {"x^2-2", false, "(PROD (DIF x (PWR 2 (QUOT 1 2))) (SUM x (PWR 2 (QUOT 1 2))))"},
      {"x^2+1", false, "(SUM (PWR x 2) 1)"},
      {"x^2+1", true, "(PROD (DIF x i) (SUM x i))"},
      // The leading coefficient stands in front of the linear factors.
      {"3x^2-6", false, "(PROD (PROD 3 (DIF x (PWR 2 (QUOT 1 2)))) (SUM x (PWR 2 (QUOT 1 2))))"},
  };
  for (const SplitCase& c : cases) {
    value_cell(id::COMPLEX) = c.complex ? id::YES : NIL;
    EXPECT_EQ(command(FACTOR, {c.typed}), c.expected) << c.typed << " COMPLEX " << c.complex;
    // FACTOR must leave COMPLEX as it was set, also when it used it for the split.
    EXPECT_EQ(value_cell(id::COMPLEX), c.complex ? id::YES : NIL) << c.typed;
  }
}

// x^2-9 has no common factor and stays whole here, where FACTOR would split it. A quotient is
// treated above and below the line separately, and factors already written as a product are kept.
// FACTORED is set even when nothing could be taken out.
TEST_F(Factoring, GcfactorTakesOutTheCommonFactorOnly) {
  const DataCase cases[] = {
      {"6x+9", "(PROD 3 (SUM (PROD 2 x) 3))"},
      {"x^2-9", "(DIF (PWR x 2) 9)"},
      {"(6x+9)/(2x+4)", "(QUOT (PROD 3 (SUM (PROD 2 x) 3)) (PROD 2 (SUM x 2)))"},
      {"2x(x+2)", "(PROD (PROD 2 x) (SUM x 2))"},
      {"x^4", "(PWR x 4)"},
      {"x^2y-xy", "(PROD (PROD x y) (DIF x 1))"},
  };
  for (const DataCase& c : cases) {
    value_cell(id::FACTORED) = NIL;
    EXPECT_EQ(command(MFACTOR, {c.input}), c.expected) << c.input;
    EXPECT_EQ(shown(value_cell(id::FACTORED)), c.expected) << c.input;
  }
}

// The factors are gathered across the whole product before they are counted: x(x+1)2x gives 2,
// then x^2, then x+1. Primes run upward, so 12 reads 2^2*3 where FACTOR gives 3*2*2. Quotients and
// relations are collected on each side apart, so 12/18 is not reduced.
TEST_F(Factoring, PfactorCollectsEqualFactorsIntoPowers) {
  const DataCase cases[] = {
      {"12", "(PROD (PWR 2 2) 3)"},
      {"3*2*2", "(PROD (PWR 2 2) 3)"},
      {"360", "(PROD (PROD (PWR 2 3) (PWR 3 2)) 5)"},
      {"2^3", "(PWR 2 3)"},
      {"7", "7"},
      {"1", "1"},
      {"-12", "(PROD (PROD -1 (PWR 2 2)) 3)"},
      {"12/18", "(QUOT (PROD (PWR 2 2) 3) (PROD 2 (PWR 3 2)))"},
      // Whole numbers first, then the others as they first appear.
      {"(x+1)(x+1)x", "(PROD (PWR (SUM x 1) 2) x)"},
      {"x(x+1)2x", "(PROD (PROD 2 (PWR x 2)) (SUM x 1))"},
      {"x^3+3x^2+3x+1", "(PWR (SUM x 1) 3)"},
      {"x^2-9=4", "(SENTENCE EQC (PROD (DIF x 3) (SUM x 3)) (PWR 2 2))"},
  };
  for (const DataCase& c : cases) EXPECT_EQ(command(PFACTOR, {c.input}), c.expected) << c.input;
}

// BUILDPROD also accepts something that is already an expression: a list that begins with an
// operator, as (NEG x) does, is returned unchanged and not multiplied up as two factors. A list of
// one gives that item without a PROD.
TEST_F(Factoring, ListsBecomeProducts) {
  const DataCase build[] = {
      {"(2 3 x)", "(PROD (PROD 2 3) x)"},
      {"(x)", "x"},
      {"((SUM x 1))", "(SUM x 1)"},
      {"(NEG x)", "(NEG x)"},
      {"(FIXED_POINT (QUOT 25 10))", "(FIXED_POINT (QUOT 25 10))"},
      {"NIL", "NIL"},
  };
  for (const DataCase& c : build) EXPECT_EQ(on_data(BUILDPROD, {c.input}), c.expected) << c.input;
  // A list kept newest first gives its factors in the order found.
  const DataCase found[] = {
      {"(c b a)", "(PROD (PROD a b) c)"},
      {"(a)", "a"},
      {"NIL", "1"},
  };
  for (const DataCase& c : found) EXPECT_EQ(on_data(product_of_list, {c.input}), c.expected) << c.input;
}

TEST_F(Factoring, FstepsNeedsAFactoredSumAndClearsIt) {
  value_cell(id::FACTORED) = NIL;
  // With FACTORED empty there is nothing to take steps from, so error 210 is reported and NIL
  // returned.
  EXPECT_EQ(command(FSTEPS, {"x+1"}), "NIL");
  EXPECT_EQ(errors(), std::vector<int>{210});
  // The 210 is removed, so that the later check for no errors speaks of the second FSTEPS alone.
  calc_screen_test::Errors.clear();
  // FSTEPS depends on this call: FACTOR leaves the product in FACTORED, and FSTEPS uses it up, so
  // each FSTEPS needs a factoring before it.
  command(FACTOR, {"x^2-9"});
  EXPECT_EQ(command(FSTEPS, {"(x-3)(x+3)"}), "(PROD (DIF x 3) (SUM x 3))");
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(value_cell(id::FACTORED), NIL);
  // The multiplied-out value and the one step went into the history.
  EXPECT_EQ(shown(value_cell(id::DISPLAY)), "(PROD (DOT (PAREN (DIF x 3))) (PAREN (SUM x 3)))");
  EXPECT_EQ(shown(value_cell(id::HISTORY)), "(DIF (PWR x 2) 9)");
  // EXPAND is forced on for the multiplied-out value only.
  value_cell(id::EXPAND) = NIL;
  command(FACTOR, {"x^2-1"});
  // The argument is x, yet x^2-1 reaches the history: the multiplied-out value comes from FACTORED
  // and not from the argument.
  command(FSTEPS, {"x"});
  EXPECT_EQ(shown(value_cell(id::HISTORY)), "(DIF (PWR x 2) 1)");
  EXPECT_EQ(value_cell(id::EXPAND), NIL);
}

TEST_F(Factoring, ABreakAnsweredNoLeavesEveryModeAsItWas) {
  value_cell(id::EXPAND) = NIL;
  value_cell(id::COMPLEX) = NIL;
  const int depth = StackTop;
  LispValue x = expression("x^4-x^3-x^2-x-2");
  // FACTOR is broken off at one poll after another, and the function given here runs after the
  // breaks to see that neither mode was left switched by the abandoned work.
  const int abandoned = break_at_every_poll(FACTOR, {x}, [] {
    EXPECT_EQ(value_cell(id::EXPAND), NIL);
    EXPECT_EQ(value_cell(id::COMPLEX), NIL);
  });
  // Makes sure that the breaks did fall inside the factoring; with none, the mode checks would not
  // have been made.
  EXPECT_GT(abandoned, 5);
  // Shows a factoring carried through to its end: the roots 2 and -1 divide out and leave x^2+1,
  // which stays whole as COMPLEX is off.
  EXPECT_EQ(shown(value_cell(id::FACTORED)), "(PROD (PROD (DIF x 2) (SUM x 1)) (SUM (PWR x 2) 1))");
  StackTop = depth;
}

TEST_F(Factoring, CollectionsInTheMiddleKeepTheWorkWhole) {
  const int depth = StackTop;
  LispValue x = expression("x^4-5x^2+4");
  int collected = 0;
  // Each round starts with a different number of free pairs, 0, 7, 14 and so on up to 294, so that
  // the collector runs at a different point of the same factoring. A value not held on the stack
  // at that point would spoil the product.
  for (int left = 0; left < 300; left += 7) {
    leave_free_pairs(left);
    const int runs = CollectorRunCount.reclaim;
    EXPECT_EQ(shown(run(FACTOR, {x})), "(PROD (PROD (PROD (DIF x 1) (DIF x 2)) (SUM x 1)) (SUM x 2))") << left;
    // The count of collections is compared before and after, because a round with enough free
    // pairs may finish without one and proves nothing.
    if (CollectorRunCount.reclaim != runs) ++collected;
  }
  EXPECT_GT(collected, 20);
  StackTop = depth;
}

}  // namespace
