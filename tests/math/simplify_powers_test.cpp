// Powers through SIMP: zero and one, integer powers of numbers, of the
// imaginary unit and of sums, negative and rational exponents, roots of
// integers, rationals and variables with COMPLEX on and off, symbolic
// exponents, and the radical normalising of REDIRAT1 and prime_factors.
#include "simplify_support.h"

using namespace simplify_test;

namespace {

// Each test compares printed prefix forms, so the order and nesting of terms count as much as
// their value. Most rows go through simplified_text, which parses typed text, runs SIMP and puts
// StackTop back; expressions written as data go through simplified_form or call. The fixture turns
// EXPAND and REDUCE on and NEGEXP and COMPLEX off before a test, and a test that needs other
// settings calls apply before it simplifies. Tests that work on the value stack directly pop each
// result before they push the next operand.
class SimplifyPowers : public SimplifyTest {};

TEST_F(SimplifyPowers, PowersOfTheImaginaryUnit) {
  // The exponent counts modulo 4: 4097 = 4*1024 + 1 gives i, and 4099 = 4*1024 + 3 gives -i.
  const TextCase cases[] = {
      {"i^0", "1"},  {"i^1", "i"},  {"i^2", "-1"},  {"i^3", "(NEG i)"},    {"i^4", "1"},
      {"i^5", "i"},  {"i^6", "-1"}, {"i^4097", "i"}, {"i^4099", "(NEG i)"}, {"i*i*i", "(NEG i)"},
      {"(2i)^2", "-4"},
  };
  // Integer powers of i must come out the same with COMPLEX off and on, so every row runs under
  // both.
  for (bool complex : {false, true}) {
    apply(Settings{.complex = complex});
    for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input << " complex " << complex;
  }
}

TEST_F(SimplifyPowers, ProductsMarkPowersOfTheImaginaryUnit) {
  // COEFI is -1 after a product in which a power of i came out with an
  // integer exponent (the product is then evaluated once more), else 0.
  push_datum("(POLY (1) (1 (i . 1)))");
  // The operands are 1 + i and i. Their product i + i^2 becomes -1 + i, so a power of i has turned
  // into the plain term -1.
  push_datum("(POLY (1 (i . 1)))");
  PROD();
  EXPECT_EQ(printed(slot_value(StackTop)), "(POLY (-1) (1 (i . 1)))");
  EXPECT_EQ(value_cell(id::COEFI), small_int(-1));
  LPOP();
  // (x + 1) * y has no i in it, so this product must also replace the -1 that the first one left
  // in COEFI.
  push_datum("(POLY (1 (x . 1)) (1))");
  push_datum("(POLY (1 (y . 1)))");
  PROD();
  EXPECT_EQ(value_cell(id::COEFI), small_int(0));
  LPOP();
}

TEST_F(SimplifyPowers, ZeroOneAndIntegerPowers) {
  // Zero is split by exponent: 0^0 is undefined as a power, 0^(-1) as the quotient 1/0, a positive
  // number gives 0, and 0^x stays because the sign of x is unknown. Negative exponents turn the
  // base over, so (2/3)^-2 is 9/4.
  const TextCase cases[] = {
      {"0^0", "(UNDEFINED (QUOTE (PWR 0 0)))"},
      {"0^(-1)", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"0^(1/2)", "0"},
      {"0^2", "0"},
      {"0^x", "(PWR 0 x)"},
      {"1^x", "1"},
      {"x^0", "1"},
      {"x^1", "x"},
      {"2^10", "1024"},
      {"(-2)^3", "-8"},
      {"(1/2)^3", "(QUOT 1 8)"},
      {"(2/3)^-2", "(QUOT 9 4)"},
      {"2^-2", "(QUOT 1 4)"},
      {"x^-1", "(QUOT 1 x)"},
      {"(x^2)^3", "(PWR x 6)"},
      {"(x-1)^2", "(SUM (DIF (PWR x 2) (PROD 2 x)) 1)"},
      {"(x/y)^2", "(QUOT (PWR x 2) (PWR y 2))"},
      {"(x+y)^0", "1"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyPowers, RootsOfNumbers) {
  // Whole powers leave the root and the rest stays inside: 8^(3/2) = 2^(9/2) = 2^4 * 2^(1/2),
  // hence 16 times the root of 2, and 32^(1/4) = 2^(5/4) keeps one factor 2 outside. Odd roots of
  // negative numbers are real, so (-8)^(1/3) is -2 even with COMPLEX off.
  const TextCase cases[] = {
      {"&12", "(PROD 2 (PWR 3 (QUOT 1 2)))"},
      {"&8", "(PROD 2 (PWR 2 (QUOT 1 2)))"},
      {"&4", "2"},
      {"&1", "1"},
      {"&(1/4)", "(QUOT 1 2)"},
      {"&(3/4)", "(PROD (QUOT 1 2) (PWR 3 (QUOT 1 2)))"},
      {"&72", "(PROD 6 (PWR 2 (QUOT 1 2)))"},
      {"&2*&2", "2"},
      {"&2*&3", "(PWR 6 (QUOT 1 2))"},
      {"&2*&6", "(PROD 2 (PWR 3 (QUOT 1 2)))"},
      {"&12*&3", "6"},
      {"3&2+&2", "(PROD 4 (PWR 2 (QUOT 1 2)))"},
      {"&2-&2", "0"},
      {"(1+&2)^2", "(SUM (PROD 2 (PWR 2 (QUOT 1 2))) 3)"},
      {"(&3)^2", "3"},
      {"8^(3/2)", "(PROD 16 (PWR 2 (QUOT 1 2)))"},
      {"16^(1/4)", "2"},
      {"32^(1/4)", "(PROD 2 (PWR 2 (QUOT 1 4)))"},
      {"4^(2/3)", "(PROD 2 (PWR 2 (QUOT 1 3)))"},
      {"(-8)^(1/3)", "-2"},
      {"(-1/8)^(1/3)", "(QUOT -1 2)"},
      {"4^(-1/2)", "(QUOT 1 2)"},
      {"(&3)^(1/2)", "(PWR 3 (QUOT 1 4))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyPowers, EvenRootsOfNegativeNumbersNeedComplex) {
  const struct {
    const char* input;
    const char* real;
    const char* complex;
  } cases[] = {
      {"&(-4)", "(UNDEFINED (QUOTE (PWR -4 (QUOT 1 2))))", "(PROD 2 i)"},
      // RADOUT keeps its start value, on: the square root is written last.
      {"&(-2)", "(UNDEFINED (QUOTE (PWR -2 (QUOT 1 2))))", "(PROD i (PWR 2 (QUOT 1 2)))"},
      {"&(-1)", "(UNDEFINED (QUOTE (PWR -1 (QUOT 1 2))))", "i"},
      {"&(-1/4)", "(UNDEFINED (QUOTE (PWR (QUOT -1 4) (QUOT 1 2))))", "(PROD (QUOT 1 2) i)"},
      {"&(-4)+1", "(UNDEFINED (QUOTE (PWR -4 (QUOT 1 2))))", "(SUM 1 (PROD 2 i))"},
      {"(-27)^(1/3)", "-3", "-3"},
  };
  // Each input runs under both settings. With COMPLEX off the undefined root swallows the sum
  // around it, so &(-4)+1 prints only the root; the cube root of -27 is real and must not change.
  for (const auto& c : cases) {
    apply(Settings{.complex = false});
    EXPECT_EQ(simplified_text(c.input), c.real) << c.input;
    apply(Settings{.complex = true});
    EXPECT_EQ(simplified_text(c.input), c.complex) << c.input;
  }
}

TEST_F(SimplifyPowers, RootsOfVariables) {
  // (&x)^2 collapses to x, but (x^2)^(1/2) must keep both powers: at x = -3 it is 3, not x.
  const TextCase cases[] = {
      {"&x", "(PWR x (QUOT 1 2))"},
      {"(&x)^2", "x"},
      {"x^(1/2)*x^(1/2)", "x"},
      {"x^(3/2)", "(PWR x (QUOT 3 2))"},
      {"x^(3/2)/x", "(PWR x (QUOT 1 2))"},
      {"(x^(1/2))^(1/2)", "(PWR x (QUOT 1 4))"},
      {"(x^2)^(1/2)", "(PWR (PWR x 2) (QUOT 1 2))"},
      {"&x*&y", "(PWR (PROD x y) (QUOT 1 2))"},
      {"&x+&x", "(PROD 2 (PWR x (QUOT 1 2)))"},
      {"&(x+1)", "(PWR (SUM x 1) (QUOT 1 2))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyPowers, SymbolicExponents) {
  // Powers of one base combine by adding exponents: (y+1) + (2-y) leaves the number 3, and x +
  // (-x) leaves 0, so the whole product is 1. The printed order of a symbolic sum, such as z
  // before y, is part of the expectation.
  const TextCase cases[] = {
      {"2^x", "(PWR 2 x)"},
      {"x^y*x^z", "(PWR x (SUM z y))"},
      {"x^y/x^y", "1"},
      {"(x^y)^z", "(PWR x (PROD y z))"},
      {"(x^2)^y", "(PWR x (PROD 2 y))"},
      {"(2x)^y", "(PROD (PWR 2 y) (PWR x y))"},
      {"e^ln(x)", "x"},
      {"e^ln(x+1)", "(SUM x 1)"},
      {"x^(y+1)", "(PWR x (SUM y 1))"},
      // Exponents that come to numbers are numbers again, so the powers meet.
      {"x^(y+1)*x^(2-y)", "(PWR x 3)"},
      {"x^(y+1)*x^(2-y)-x^3", "0"},
      {"x^(y+2)/x^y", "(PWR x 2)"},
      {"2^x*2^(-x)", "1"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_text(c.input), c.expected) << c.input;
}

TEST_F(SimplifyPowers, FormsThePowerRulesLeaveAlone) {
  // These rows are prefix forms and bypass the parser. A base or exponent that is a WRITE_FORM or
  // MAT form stays in its PWR unchanged, while an undefined operand on either side replaces the
  // whole power.
  const TextCase cases[] = {
      {"(PWR (WRITE_FORM (QUOTE (x))) 2)", "(PWR (WRITE_FORM (QUOTE (x))) 2)"},
      {"(PWR 2 (WRITE_FORM (QUOTE (x))))", "(PWR 2 (WRITE_FORM (QUOTE (x))))"},
      {"(PWR (MAT (QUOTE (1 1 x))) (QUOT 1 2))", "(PWR (MAT (QUOTE (1 1 x))) (QUOT 1 2))"},
      {"(PWR (QUOT 1 0) 2)", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {"(PWR 2 (QUOT 1 0))", "(UNDEFINED (QUOTE (QUOT 1 0)))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(simplified_form(c.input), c.expected) << c.input;
}

TEST_F(SimplifyPowers, UnexpandedProductsArePoweredFactorByFactor) {
  // Only EXPAND differs from the start values here. The numeric factors still multiply out to 4,
  // but the x factors stay as a written product and the square of a sum is not multiplied out.
  apply(Settings{.expand = false});
  EXPECT_EQ(simplified_text("(2x)^2"), "(PROD 4 (PROD x x))");
  EXPECT_EQ(simplified_text("(x+1)^2"), "(PROD (SUM x 1) (SUM x 1))");
}

TEST_F(SimplifyPowers, NegexpKeepsNegativePowers) {
  // With NEGEXP on, a variable or a sum keeps its negative exponent instead of moving under a
  // quotient. Numbers are still inverted, so (3x^2)^-1 splits into 1/3 and x^-2.
  apply(Settings{.negexp = true});
  EXPECT_EQ(simplified_text("x^-2"), "(PWR x -2)");
  EXPECT_EQ(simplified_text("(3x^2)^-1"), "(PROD (QUOT 1 3) (PWR x -2))");
  EXPECT_EQ(simplified_text("(x+1)^-1"), "(PWR (SUM x 1) -1)");
  EXPECT_EQ(simplified_text("2^-1"), "(QUOT 1 2)");
}

TEST_F(SimplifyPowers, RedirationTakesOutPerfectPowers) {
  // Each input is a coefficient followed by bases with rational exponents, so (2 (12 RATNUM 1 2))
  // is 2 * 12^(1/2) = 2 * 2 * 3^(1/2), giving coefficient 4. In a product under the root, equal
  // factors pair up as written: 2 * 2 * x gives up a 2, while 4 * x keeps its 4 inside.
  const TextCase cases[] = {
      {"(2 (12 RATNUM 1 2))", "(IRAT (4 (3 RATNUM 1 2)))"},
      {"(1 (8 RATNUM 1 3))", "2"},
      {"(1 (72 RATNUM 1 2))", "(IRAT (6 (2 RATNUM 1 2)))"},
      {"(3 (5 RATNUM 1 2))", "(IRAT (3 (5 RATNUM 1 2)))"},
      {"((RATNUM 1 2) (8 RATNUM 1 2))", "(IRAT (1 (2 RATNUM 1 2)))"},
      {"(1 (x RATNUM 1 2))", "(POLY (1 (x RATNUM 1 2)))"},
      {"(1 (2 RATNUM 2 3))", "(IRAT (1 (2 RATNUM 2 3)))"},
      {"(5)", "5"},
      {"(1 ((PROD (PROD 2 2) x) RATNUM 1 2))", "(POLY (2 (x RATNUM 1 2)))"},
      {"(1 ((PROD x x) RATNUM 1 2))", "x"},
      {"(1 ((PROD 4 x) RATNUM 1 2))", "(POLY (1 ((POLY (4 (x . 1))) RATNUM 1 2)))"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(REDIRAT1, {c.input}), c.expected) << c.input;
}

TEST_F(SimplifyPowers, PrimeFactors) {
  // Factors come in ascending order with repeats, and the sign is dropped, so -12 gives the list
  // for 12. 0 and 1 have no prime factors and come back as one-element lists. 4294967297 is 2^32 +
  // 1, just past 32 bits.
  const TextCase cases[] = {
      {"12", "(2 2 3)"},
      {"8", "(2 2 2)"},
      {"1", "(1)"},
      {"2", "(2)"},
      {"4", "(2 2)"},
      {"6", "(2 3)"},
      {"97", "(97)"},
      {"-12", "(2 2 3)"},
      {"0", "(0)"},
      {"4095", "(3 3 5 7 13)"},
      {"4294967297", "(641 6700417)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(call(prime_factors, {c.input}), c.expected) << c.input;
}

TEST_F(SimplifyPowers, PrimeFactorsOfIntegersBeyondMachineWords) {
  // 3^41 needs more than 64 bits; 2^70 * 3 has 70 factors 2.
  LPUSH(make_text("3^41"));
  PARSE_EXPRESSION();
  // prime_factors takes its argument from the top of the stack, so EVAL must first turn the parsed
  // power into an integer.
  EVAL();
  prime_factors();
  std::string threes = "(";
  // Only the first factor goes without a leading space, matching how a list prints.
  for (int n = 0; n < 41; ++n) threes += n == 0 ? "3" : " 3";
  EXPECT_EQ(printed(slot_value(StackTop)), threes + ")");
  LPOP();
  LPUSH(make_text("2^70*3"));
  PARSE_EXPRESSION();
  EVAL();
  prime_factors();
  std::string twos = "(";
  // The trailing space is wanted, since the single factor 3 always follows the last 2.
  for (int n = 0; n < 70; ++n) twos += "2 ";
  EXPECT_EQ(printed(slot_value(StackTop)), twos + "3)");
  LPOP();
}

}  // namespace
