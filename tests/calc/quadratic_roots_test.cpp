// The quadratic formula: numeric, complex and symbolic coefficients, a
// leading coefficient of 0, and the COMPLEX mode put back on every way out.
#include <gtest/gtest.h>

#include <string>

#include "calc/calculus_fixture.h"
#include "calc/calculus_support.h"

namespace {

class QuadraticRoots : public CalculusTest {};

struct RootsCase {
  const char* coefficients[3];
  const char* expected;
};

TEST_F(QuadraticRoots, RootsOfNumericCoefficients) {
  // root1 = (-b + d)/(2a), root2 = (-b - d)/(2a), d = (b^2 - 4ac)^(1/2),
  // in complex mode whatever COMPLEX was.
  const RootsCase cases[] = {
      {{"1", "0", "-4"}, "(2 -2)"},
      {{"1", "-3", "2"}, "(2 1)"},
      {{"2", "1", "-1"}, "((QUOT 1 2) -1)"},
      {{"1", "2", "1"}, "(-1 -1)"},
      {{"1", "0", "1"}, "(i (NEG i))"},
      {{"1", "0", "-2"}, "((PWR 2 (QUOT 1 2)) (NEG (PWR 2 (QUOT 1 2))))"},
  };
  for (bool complex : {false, true}) {
    for (const RootsCase& c : cases) {
      value_cell(id::COMPLEX) = complex ? id::YES : NIL;
      EXPECT_EQ(on_data(quadratic_roots, {c.coefficients[0], c.coefficients[1], c.coefficients[2]}), c.expected)
          << c.coefficients[0] << " " << c.coefficients[1] << " " << c.coefficients[2];
      EXPECT_EQ(value_cell(id::COMPLEX), complex ? id::YES : NIL);
    }
  }
}

TEST_F(QuadraticRoots, ALeadingZeroGivesUndefinedRoots) {
  const int depth = StackTop;
  LispValue roots = run(quadratic_roots, {small_int(0), small_int(1), small_int(1)});
  LPUSH(roots);
  ASSERT_TRUE(is_pair(roots));
  EXPECT_TRUE(undefp(car_of(roots)));
  EXPECT_TRUE(undefp(car_of(cdr_of(roots))));
  StackTop = depth;
}

TEST_F(QuadraticRoots, SymbolicCoefficientsGiveSymbolicRoots) {
  // x^2 + b x + c: the roots hold b and c and nothing undefined; their sum
  // is -b.
  const int depth = StackTop;
  LispValue roots = run(quadratic_roots, {small_int(1), id::ch('b'), id::ch('c')});
  LPUSH(roots);
  ASSERT_TRUE(is_pair(roots));
  LPUSH(id::SUM);
  LPUSH(car_of(roots));
  LPUSH(car_of(cdr_of(roots)));
  LIST3();
  SIMP();
  EXPECT_EQ(shown(LPOP()), "(NEG b)");
  for (LispValue l = roots; is_pair(l); l = cdr_of(l)) {
    EXPECT_TRUE(calculus::contains(car_of(l), id::ch('b')));
    EXPECT_TRUE(calculus::contains(car_of(l), id::ch('c')));
    EXPECT_FALSE(calculus::contains(car_of(l), id::UNDEFINED));
  }
  StackTop = depth;
}

TEST_F(QuadraticRoots, ABreakAnsweredNoLeavesTheModesAsTheyWere) {
  for (LispValue complex : {NIL, id::YES}) {
    value_cell(id::COMPLEX) = complex;
    value_cell(id::EXPAND) = NIL;
    const int abandoned = break_at_every_poll(quadratic_roots, {small_int(3), small_int(5), small_int(7)}, [complex] {
      EXPECT_EQ(value_cell(id::COMPLEX), complex);
      EXPECT_EQ(value_cell(id::EXPAND), NIL);
    });
    EXPECT_GT(abandoned, 3);
  }
}

}  // namespace
