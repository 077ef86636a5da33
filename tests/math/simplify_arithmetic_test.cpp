// Sums, differences, products and quotients through SIMP: collecting like
// terms, exact rationals and big integers, multiplying out, exact division
// of polynomials, undefined quotients, and the settings EXPAND, REDUCE and
// NEGEXP. Results are compared by their printed prefix forms.
#include "lisp/builtins.h"
#include "lisp/collectors.h"
#include "simplify_support.h"

using namespace simplify_test;

namespace {

// Feeds literal inputs to the simplifier and compares the printed result exactly, so the order of
// terms and the nesting of the two-operand heads count as well as the value. Tables of input and
// expected text go through simplified_text for typed notation and simplified_form for prefix
// forms, while single natives are run with call on canonical operands such as POLY and RATNUM.
// Tests that change settings apply them before the rows that depend on them. The last test first
// fills the pair space and the digit pool, then repeats ordinary sums and products while the
// collectors run.
class SimplifyArithmetic : public SimplifyTest {};

// Two rows need a step of working. The root of 12 is split as 4 times 3, which gives 2 times the
// root of 3, and i^3 is i^2 times i, which is -i.
TEST_F(SimplifyArithmetic, IssueExamples) {
  const TextCase cases[] = {
      {"2x+3x", "(PROD 5 x)"},
      {"(x^2-1)/(x-1)", "(SUM x 1)"},
      {"6/4", "(QUOT 3 2)"},
      {"&12", "(PROD 2 (PWR 3 (QUOT 1 2)))"},
      {"(x+1)^2", "(SUM (SUM (PWR x 2) (PROD 2 x)) 1)"},
      {"i^3", "(NEG i)"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed input tells which row
  // failed.
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

// Like terms are found even when they are not neighbours, as in x^2+x+x^2, and the printed order
// does not follow the typed one: 2+3i and 3i+2 give the same text. Fractions go over a common
// denominator, so 1/2+1/3 is 3/6+2/6, or 5/6.
TEST_F(SimplifyArithmetic, SumsCollectLikeTerms) {
  const TextCase cases[] = {
      {"3+4", "7"},
      {"x-x", "0"},
      {"x+0", "x"},
      {"0+x", "x"},
      {"x+y-x", "y"},
      {"(x+1)+(x-1)", "(PROD 2 x)"},
      {"x+x+x", "(PROD 3 x)"},
      {"1/2+1/3", "(QUOT 5 6)"},
      {"1/2-1/2", "0"},
      {"x/2+x/2", "x"},
      {"2+3i", "(SUM 2 (PROD 3 i))"},
      {"3i+2", "(SUM 2 (PROD 3 i))"},
      {"x^2+x+x^2", "(SUM (PROD 2 (PWR x 2)) x)"},
      {"sin(x)+sin(x)", "(PROD 2 (FUNC (QUOTE (SIN x))))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

// An undefined quotient swallows the arithmetic around it: adding 5 to 1/0 leaves the UNDEFINED
// form of 1/0 alone, without the 5. The sign of a rational ends up on the numerator, so 3/-6
// becomes -1/2, and two negative signs cancel.
TEST_F(SimplifyArithmetic, PrefixFormsFromTheAlgebraCases) {
  const TextCase cases[] = {
      {"(SUM (PROD 2 x) (PROD 3 x))", "(PROD 5 x)"},
      {"(DIF x x)", "0"},
      {"(PWR (SUM x 1) 2)", "(SUM (SUM (PWR x 2) (PROD 2 x)) 1)"},
      {"(QUOT 6 4)", "(QUOT 3 2)"},
      {"(QUOT 4 2)", "2"},
      {"(QUOT -3 -6)", "(QUOT 1 2)"},
      {"(QUOT 3 -6)", "(QUOT -1 2)"},
      {"(QUOT x 0)", "(UNDEFINED (QUOTE (QUOT x 0)))"},
      {"(SUM (QUOT 1 0) 5)", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"(PROD 5 (QUOT 1 0))", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"(QUOT (DIF (PWR x 2) 1) (DIF x 1))", "(SUM x 1)"},
      {"(QUOT 1 (SUM x 1))", "(QUOT 1 (SUM x 1))"},
      {"(NEG (NEG x))", "x"},
      {"(NEG (QUOT 1 2))", "(QUOT -1 2)"},
      {"(NEG (SUM x 1))", "(DIF (NEG x) 1)"},
      {"(DIF 0 x)", "(NEG x)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_form(c.input), c.expected) << c.input;
}

// Multiplying out (2+3i)(2-3i) gives 4-9i^2, and with i^2 equal to -1 that is 13. In (x-y)(x+y)
// the cross terms cancel, and the y term is printed first because y sorts above x.
TEST_F(SimplifyArithmetic, ProductsMultiplyOut) {
  const TextCase cases[] = {
      {"(x+1)(x-1)", "(DIF (PWR x 2) 1)"},
      {"(x+1)(x+2)", "(SUM (SUM (PWR x 2) (PROD 3 x)) 2)"},
      {"(2+3i)(2-3i)", "13"},
      {"i*i", "-1"},
      {"x*0", "0"},
      {"0*(x+1)", "0"},
      {"1*x", "x"},
      {"(1/2)(2/3)", "(QUOT 1 3)"},
      {"x*x", "(PWR x 2)"},
      {"x^2*x^3", "(PWR x 5)"},
      {"2x*3y", "(PROD (PROD 6 x) y)"},
      {"(x-y)(x+y)", "(SUM (NEG (PWR y 2)) (PWR x 2))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyArithmetic, LikeTermsMeetWhateverOrderTheProductsComeIn) {
  // y sorts above x squared, but x times y sorts below x cubed: a product
  // of a sorted list by one term is sorted again before it is merged, so
  // the two x cubed terms still combine.
  EXPECT_EQ(simplified_text("x(y+x^2)+x^3"), simplified_text("x*y+2x^3"));
  // The product gives x*y+x^3, so both terms must meet their opposites. A like term missed by the
  // merge would stay in the result instead of 0.
  EXPECT_EQ(simplified_text("x(y+x^2)-x^3-x*y"), "0");
  EXPECT_EQ(simplified_text("(y+x^2)(x+y)-(y+x^2)(y+x)"), "0");
}

// A numeric divisor becomes a coefficient, so x/2 is printed as 1/2 times x. A rational inside a
// quotient is cleared into the denominator: (1/2)/(x+1) becomes 1/(2x+2). Polynomials that divide
// without remainder lose the quotient, as x^3+1 over x+1 gives x^2-x+1.
TEST_F(SimplifyArithmetic, QuotientsDivideExactlyOrStayQuotients) {
  const TextCase cases[] = {
      {"(x^2+2x+1)/(x+1)", "(SUM x 1)"},
      {"(x*y+y^2)/y", "(SUM y x)"},
      {"(2x+2)/2", "(SUM x 1)"},
      {"x/2", "(PROD (QUOT 1 2) x)"},
      {"x/x", "1"},
      {"(x+1)/(x+1)", "1"},
      {"(x^3+1)/(x+1)", "(SUM (DIF (PWR x 2) x) 1)"},
      {"x/(1/2)", "(PROD 2 x)"},
      {"(1/2)/(x+1)", "(QUOT 1 (SUM (PROD 2 x) 2))"},
      {"1/x+1/y", "(QUOT (SUM y x) (PROD x y))"},
      {"1/(x+1)+1/(x+1)", "(QUOT 2 (SUM x 1))"},
      {"(1/x)/(1/y)", "(QUOT y x)"},
      {"x/(-1)", "(NEG x)"},
      {"0/x", "0"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

// Intermediate values may be far larger than the answer, as in 2^100/2^98, which is 4. The sum
// 1/3000+1/4000 is 4/12000+3/12000, or 7/12000. The numerator and denominator of (10^20+1)/10^20
// are neighbouring integers without a common factor, so that quotient must stay as it is.
TEST_F(SimplifyArithmetic, BigIntegersAndRationals) {
  const TextCase cases[] = {
      {"123456789*987654321", "121932631112635269"},
      {"2^100", "1267650600228229401496703205376"},
      {"2^100/2^98", "4"},
      {"(2^70+1)-2^70", "1"},
      {"100000000000/300000000000", "(QUOT 1 3)"},
      {"4096/8192", "(QUOT 1 2)"},
      {"1/3000+1/4000", "(QUOT 7 12000)"},
      {"(10^20+1)/10^20", "(QUOT 100000000000000000001 100000000000000000000)"},
      {"4095+1", "4096"},
      {"4096-1", "4095"},
      {"-4096/-2", "2048"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

// A decimal is read as a fraction over a power of ten and then reduced: 3.14*2 is 628/100, or
// 157/25, and 1.5E-2 is 15/1000, or 3/200. The last row fixes the grouping of x/2y as x/2 times y,
// not x over 2y.
TEST_F(SimplifyArithmetic, DecimalsAreExact) {
  const TextCase cases[] = {
      {"3.14*2", "(QUOT 157 25)"},
      {"0.1+0.2", "(QUOT 3 10)"},
      {"1.5E-2", "(QUOT 3 200)"},
      {"2E3/4", "500"},
      {"x/2y", "(PROD (PROD (QUOT 1 2) x) y)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

// A result is an integer when the denominator reduces to 1, and otherwise a RATNUM in lowest terms
// with its sign on the numerator: 6 over -4 loses the factor 2 and becomes -3 over 2. A zero
// denominator gives the UNDEFINED form of the quotient.
TEST_F(SimplifyArithmetic, MakeRationalReduces) {
  const struct {
    const char* n;
    const char* d;
    const char* expected;
  } cases[] = {
      {"6", "-4", "(RATNUM -3 2)"},
      {"0", "5", "0"},
      {"-3", "-6", "(RATNUM 1 2)"},
      {"10", "5", "2"},
      {"8192", "4096", "2"},
      {"4096", "12288", "(RATNUM 1 3)"},
      {"7", "1", "7"},
      {"3", "0", "(UNDEFINED (QUOTE (QUOT 3 0)))"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(make_rational, {c.n, c.d}), c.expected) << c.n << "/" << c.d;
}

// With EXPAND off, 2x+3x is not collected, 2*3 stays a product and x^3 is spelled out as repeated
// factors. Plain numbers are still added, and a numeric factor still moves to the front.
TEST_F(SimplifyArithmetic, ExpandOffKeepsProductsUnexpanded) {
  apply(Settings{.expand = false});
  const TextCase cases[] = {
      {"(x+1)*(x+2)", "(PROD (SUM x 1) (SUM x 2))"},
      {"2x+3x", "(SUM (PROD 2 x) (PROD 3 x))"},
      {"x^3", "(PROD (PROD x x) x)"},
      {"2*3", "(PROD 2 3)"},
      {"x*(1/2)", "(PROD (QUOT 1 2) x)"},
      {"1+2", "3"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

// In these rows the setting holds back the step that turns equal numerator and denominator into 1,
// so 2/2 stays, while 6/4 is still brought to lowest terms.
TEST_F(SimplifyArithmetic, ReduceOffKeepsEqualQuotients) {
  apply(Settings{.reduce = false});
  EXPECT_EQ(simplified_text("x/x"), "(QUOT x x)");
  EXPECT_EQ(simplified_text("(x+1)/(x+1)"), "(QUOT (SUM x 1) (SUM x 1))");
  EXPECT_EQ(simplified_text("2/2"), "(QUOT 2 2)");
  EXPECT_EQ(simplified_text("6/4"), "(QUOT 3 2)");
  // Switching the setting back within the test shows that the same input follows the value in
  // force when it is simplified.
  apply(Settings{.reduce = true});
  EXPECT_EQ(simplified_text("x/x"), "1");
}

// Variables and sums in a denominator turn into negative powers, but a rational number keeps its
// QUOT form. Exponents are still added, so x^-1*x is x^0, or 1, and (2x)^-1 splits into 1/2 times
// x^-1.
TEST_F(SimplifyArithmetic, NegexpWritesQuotientsAsNegativePowers) {
  apply(Settings{.negexp = true});
  const TextCase cases[] = {
      {"x/y", "(PROD x (PWR y -1))"},
      {"1/(x+1)", "(PWR (SUM x 1) -1)"},
      {"3/x^2", "(PROD 3 (PWR x -2))"},
      {"x^2/x", "x"},
      {"2/4", "(QUOT 1 2)"},
      {"(2x)^-1", "(PROD (QUOT 1 2) (PWR x -1))"},
      {"x^-1*x", "1"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyArithmetic, NativesKeepTheStackConvention) {
  // Each leaves exactly one result in place of its arguments (checked by
  // call), on operands of every kind.
  EXPECT_EQ(call(SUM, {"(POLY (1 (x . 1)))", "(RATNUM 1 2)"}), "(POLY (1 (x . 1)) ((RATNUM 1 2)))");
  // Order matters here: the first argument is the one subtracted from, and the reverse would give
  // 2.
  EXPECT_EQ(call(DIF, {"5", "7"}), "-2");
  EXPECT_EQ(call(PROD, {"x", "y"}), "(POLY (1 (x . 1) (y . 1)))");
  EXPECT_EQ(call(QUOT, {"1", "x"}), "(RPOL (POLY (1)) (POLY (1 (x . 1))))");
  EXPECT_EQ(call(NEG, {"x"}), "(POLY (-1 (x . 1)))");
  EXPECT_EQ(call(PWR, {"x", "3"}), "(POLY (1 (x . 3)))");
  EXPECT_EQ(call(SUM, {"(RATNUM 1 2)", "(RATNUM 1 2)"}), "1");
  // Each operand is a root of 2, written as a coefficient and a pair of base 2 and exponent 1/2.
  // The coefficients 1 and -1 cancel, and the answer must be the plain integer 0, not an IRAT
  // without terms.
  EXPECT_EQ(call(SUM, {"(IRAT (1 (2 RATNUM 1 2)))", "(IRAT (-1 (2 RATNUM 1 2)))"}), "0");
}

// A constant polynomial falls to its number, and 4 over 6 is also reduced to 2/3 on the way. A
// denominator of 1 drops the RPOL. Atoms and forms such as FUNC or UNDEFINED come back unchanged.
TEST_F(SimplifyArithmetic, DemoteGivesTheLowestLevel) {
  const TextCase cases[] = {
      {"(POLY (3))", "3"},
      {"(POLY ((RATNUM 1 2)))", "(RATNUM 1 2)"},
      {"(RPOL (POLY (4)) (POLY (6)))", "(RATNUM 2 3)"},
      {"(RPOL (POLY (1 (x . 1))) (POLY (1)))", "(POLY (1 (x . 1)))"},
      {"(IRAT (1 (2 RATNUM 1 2)))", "(POLY (1 (2 RATNUM 1 2)))"},
      {"x", "x"},
      {"(FUNC (QUOTE (SIN x)))", "(FUNC (QUOTE (SIN x)))"},
      {"(UNDEFINED (QUOTE (QUOT 1 0)))", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"7", "7"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(demote, {c.input}), c.expected) << c.input;
}

// ---- collections in the middle of the arithmetic --------------------------------------

// Holds a list of `count` pairs in the value cell of V35 so that only the
// rest of the pair space is free: the arithmetic then runs the collector
// many times, and any value it kept only in a machine variable is lost.
void occupy_pairs(int count) {
  LPUSH(NIL);
  for (int n = 0; n < count; ++n) {
    // The new element is pushed above the list, so SWAP brings the list back on top as the tail
    // for CONS. The stack depth is the same after each round.
    LPUSH(small_int(n % 100));
    SWAP();
    CONS();
  }
  value_cell(id::V35) = LPOP();
  // The list is already in the value cell when the collector runs, so it is kept. The LPOP after
  // it drops the value that RECLAIM leaves on the stack.
  RECLAIM();
  LPOP();
}

// Holds a big integer of `bytes` digit bytes in V34 so that the digit pool
// is nearly full and big-integer arithmetic compacts it often.
void occupy_digits(int bytes) {
  LispValue big = allocate_big(bytes);
  for (int i = 0; i < bytes; ++i) big_digits(big)[i] = 0x5A;
  // Until this store the integer is known only to a C++ variable, so no allocation may come
  // between allocate_big and this line.
  value_cell(id::V34) = big;
}

TEST_F(SimplifyArithmetic, ResultsSurviveCollectionsDuringTheArithmetic) {
  const TextCase cases[] = {
      {"(x+y+1)^4-(x+y+1)^4", "0"},
      {"(x^2-1)/(x-1)", "(SUM x 1)"},
      {"(x+1)^3", "(SUM (SUM (SUM (PWR x 3) (PROD 3 (PWR x 2))) (PROD 3 x)) 1)"},
      {"&12*&3", "6"},
      {"(1+&2)^2", "(SUM (PROD 2 (PWR 2 (QUOT 1 2))) 3)"},
      {"1/x+1/y", "(QUOT (SUM y x) (PROD x y))"},
      {"(2+3i)^2", "(SUM -5 (PROD 12 i))"},
      {"2^100/2^98", "4"},
      {"1/3000+1/4000", "(QUOT 7 12000)"},
      {"123456789*987654321-123456789*987654320", "123456789"},
  };
  occupy_pairs(PairCount - 250);
  occupy_digits(BigDigitPoolSize - 64);
  // The counts are taken after the filling, because occupy_pairs runs a collection of its own that
  // must not count.
  int reclaims = CollectorRunCount.reclaim;
  int compactions = CollectorRunCount.intgc;
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
  // Without these two checks the rows could pass with no collector having run, and the test would
  // show nothing.
  EXPECT_GT(CollectorRunCount.reclaim, reclaims + 5);
  EXPECT_GT(CollectorRunCount.intgc, compactions);
  // The filler must come through the compactions with its length and its first byte unchanged.
  EXPECT_EQ(big_descriptor(value_cell(id::V34)).length, BigDigitPoolSize - 64);
  EXPECT_EQ(big_digits(value_cell(id::V34))[0], 0x5A);
}

}  // namespace
