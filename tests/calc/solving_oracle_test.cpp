// The solver against planted answers: equations written out from roots
// chosen at random (fixed seeds, a few hundred of each kind) with the
// test's own integer arithmetic, and the solutions compared with the roots
// exactly, through the simplifier's planted values, or numerically.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "math/numeric.h"
#include "solving_fixture.h"

namespace {

constexpr int Cases = 400;

// The simplified prefix form of the rational n/d, as data.
std::string rational_text(long n, long d) {
  // d must not be 0. The sign moves to the numerator before reducing, so (4, -6) gives (QUOT -2
  // 3), while (6, 3) gives the plain integer 2.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const long g = std::gcd(n, d);
  if (g > 1) {
    n /= g;
    d /= g;
  }
  if (d == 1) return std::to_string(n);
  return "(QUOT " + std::to_string(n) + " " + std::to_string(d) + ")";
}

// The polynomial with these coefficients of x^2, x and 1, typed.
std::string typed_polynomial(long a2, long a1, long a0) {
  // Zero terms are left out and a plus sign is written only between terms: (1, -3, 2) gives
  // x^2-3x+2 and (-1, 0, 4) gives -x^2+4.
  std::string text;
  auto term = [&](long c, const char* power) {
    if (c == 0) return;
    if (c < 0) {
      text += "-";
    } else if (!text.empty()) {
      text += "+";
    }
    const long magnitude = c < 0 ? -c : c;
    // A coefficient of 1 is dropped before a power but must be written for the constant, whose
    // power text is empty.
    if (magnitude != 1 || *power == 0) text += std::to_string(magnitude);
    text += power;
  };
  term(a2, "x^2");
  term(a1, "x");
  term(a0, "");
  // With no terms at all, a 0 keeps this side of the equation from being blank.
  return text.empty() ? "0" : text;
}

// A linear factor a·x + b, typed in parentheses.
std::string typed_factor(long a, long b) { return "(" + typed_polynomial(0, a, b) + ")"; }


// Every solution once.
void expect_distinct(const SolverRun& run, const std::string& typed) {
  // The tests that compare solutions as sets would not notice a root reported twice; this check
  // does.
  std::set<std::string> distinct(run.solutions.begin(), run.solutions.end());
  EXPECT_EQ(distinct.size(), run.solutions.size()) << typed;
}

// GoogleTest builds a new fixture for each test, so the generator restarts from the same seed and
// a test's equations do not depend on which tests ran before.
class SolvingOracle : public SolvingTest {
 protected:
  std::mt19937 random{4242};
  long between(long low, long high) { return std::uniform_int_distribution<long>(low, high)(random); }
  long nonzero(long low, long high) {
    // The range must hold a number other than 0, or the loop would not end.
    long n = 0;
    while (n == 0) n = between(low, high);
    return n;
  }
};

TEST_F(SolvingOracle, LinearEquationsHaveTheirOneRoot) {
  for (int n = 0; n < Cases; ++n) {
    const long a = between(-6, 6), b = between(-9, 9), d = between(-9, 9);
    long c = between(-6, 6);
    // Equal slopes would leave no single root, so c moves up by one and a - c becomes -1. For
    // 2x+3=-x+9 the root is (9 - 3) / (2 + 1) = 2.
    if (c == a) c = a + 1;
    const std::string typed = typed_polynomial(0, a, b) + "=" + typed_polynomial(0, c, d);
    const SolverRun run = solve(typed);
    EXPECT_EQ(run.outcome, 0) << typed;
    EXPECT_EQ(run.solutions, std::vector<std::string>{rational_text(d - b, a - c)}) << typed;
  }
}

TEST_F(SolvingOracle, WrittenOutQuadraticsGiveTheirRoots) {
  int even_roots = 0, zero_roots = 0;
  for (int n = 0; n < Cases; ++n) {
    const long k = nonzero(-3, 3), r1 = between(-7, 7);
    // Every fourth case has opposite roots, every fifth a zero root.
    const long r2 = n % 4 == 0 ? -r1 : n % 5 == 0 ? 0 : between(-7, 7);
    even_roots += r1 == -r2 && r1 != 0;
    zero_roots += r1 == 0 || r2 == 0;
    // These come from k(x - r1)(x - r2): k = 2 with roots 3 and -1 gives 2x^2-4x-6=0, or 2x^2-4x=6
    // when the constant is typed on the right with its sign turned.
    const long a1 = -k * (r1 + r2), a0 = k * r1 * r2;
    // Every other case has the constant on the right.
    const std::string typed = n % 2 == 0 ? typed_polynomial(k, a1, a0) + "=0"
                                         : typed_polynomial(k, a1, 0) + "=" + typed_polynomial(0, 0, -a0);
    const SolverRun run = solve(typed);
    EXPECT_EQ(run.outcome, 0) << typed;
    // A double root leaves one element here, and expect_distinct then requires the solver to give
    // it once too.
    std::set<std::string> expected{std::to_string(r1), std::to_string(r2)};
    EXPECT_EQ(std::set<std::string>(run.solutions.begin(), run.solutions.end()), expected) << typed;
    expect_distinct(run, typed);
  }
  EXPECT_GT(even_roots, 0);
  EXPECT_GT(zero_roots, 0);
}

TEST_F(SolvingOracle, ProductsOfLinearFactorsSplitIntoTheirRoots) {
  for (int n = 0; n < Cases; ++n) {
    const int count = 2 + n % 2;
    std::string typed;
    std::set<std::string> expected;
    while (static_cast<int>(expected.size()) < count) {
      const long a = nonzero(-3, 3), b = between(-6, 6);
      const std::string root = rational_text(-b, a);
      // Factors such as (x+1) and (2x+2) share the root -1. The repeat is skipped before it is
      // typed, so the product has exactly count different roots.
      if (expected.count(root)) continue;
      expected.insert(root);
      typed += typed_factor(a, b);
    }
    typed += "=0";
    const SolverRun run = solve(typed);
    EXPECT_EQ(run.outcome, 0) << typed;
    EXPECT_EQ(std::set<std::string>(run.solutions.begin(), run.solutions.end()), expected) << typed;
    expect_distinct(run, typed);
  }
}

TEST_F(SolvingOracle, SquaresOfShiftedVariablesTakeBothRoots) {
  for (int n = 0; n < Cases; ++n) {
    // The roots are q - p and -q - p: (x+2)^2=9 gives 1 and -5. With q = 0 they coincide and the
    // set holds one.
    const long p = between(-6, 6), q = between(0, 6);
    const std::string typed = "(" + typed_polynomial(0, 1, p) + ")^2=" + std::to_string(q * q);
    const SolverRun run = solve(typed);
    EXPECT_EQ(run.outcome, 0) << typed;
    std::set<std::string> expected{std::to_string(q - p), std::to_string(-q - p)};
    EXPECT_EQ(std::set<std::string>(run.solutions.begin(), run.solutions.end()), expected) << typed;
    expect_distinct(run, typed);
  }
}

TEST_F(SolvingOracle, IrrationalRootsSatisfyTheEquation) {
  int tried = 0;
  while (tried < Cases) {
    const long a = nonzero(-4, 4), b = between(-9, 9), c = between(-9, 9);
    const long discriminant = b * b - 4 * a * c;
    const long root = std::lround(std::sqrt(static_cast<double>(discriminant)));
    // Only positive discriminants that are no perfect square are kept: x^2+x-1 has 5 and stays,
    // x^2+3x+2 has 1 and is drawn again. Rejected draws do not count as tried.
    if (discriminant <= 0 || root * root == discriminant) continue;
    ++tried;
    const std::string typed = typed_polynomial(a, b, c) + "=0";
    const int depth = StackTop;
    expression(typed);
    // The solver is run directly rather than through solve, because the check needs the solutions
    // as values to evaluate, not as text.
    run(solve_for, {element(0), id::ch('x')});
    StackTop = depth;
    int checked = 0;
    for (LispValue s = value_cell(id::SOLUTIONS); is_pair(s); s = cdr_of(s)) {
      const double r = numeric_value(car_or_self(cdr_of(cdr_of(cdr_of(car_of(s))))));
      ASSERT_FALSE(value_failed(r)) << typed;
      // The tolerance grows with the size of the three terms, since rounding errors do so as well
      // when the terms cancel.
      EXPECT_NEAR(a * r * r + b * r + c, 0.0, 1e-9 * (std::fabs(a * r * r) + std::fabs(b * r) + std::fabs(c)))
          << typed;
      ++checked;
    }
    EXPECT_EQ(checked, 2) << typed;
  }
}

TEST_F(SolvingOracle, ComplexRootsOnlyWithComplexOn) {
  for (int n = 0; n < Cases; ++n) {
    const long p = between(-5, 5), q = nonzero(1, 5);
    // This is (x - p)^2 + q^2, with roots p + qi and p - qi; q is at least 1, so neither is real.
    // For p = 1 and q = 2 it is x^2-2x+5.
    const std::string typed = typed_polynomial(1, -2 * p, p * p + q * q) + "=0";
    // Needed in each round, because the second half of the previous one left COMPLEX on.
    value_cell(id::COMPLEX) = NIL;
    const SolverRun real = solve(typed);
    EXPECT_EQ(real.outcome, 5) << typed;
    EXPECT_TRUE(real.solutions.empty()) << typed;

    value_cell(id::COMPLEX) = id::YES;
    const SolverRun complex = solve(typed);
    EXPECT_EQ(complex.outcome, 0) << typed;
    std::set<std::string> expected;
    for (const char* sign : {"+", "-"}) {
      const int depth = StackTop;
      // The expected roots go through the parser and SIMP, so they take the simplifier's own form,
      // also when p is 0.
      expression(std::to_string(p) + sign + std::to_string(q) + "i");
      SIMP();
      expected.insert(shown(element(0)));
      StackTop = depth;
    }
    EXPECT_EQ(std::set<std::string>(complex.solutions.begin(), complex.solutions.end()), expected) << typed;
    expect_distinct(complex, typed);
  }
  value_cell(id::COMPLEX) = NIL;
}

TEST_F(SolvingOracle, OneOfTwoVariablesIsSolvedFor) {
  for (int n = 0; n < Cases; ++n) {
    const long a = nonzero(-5, 5), b = nonzero(-5, 5), c = between(-9, 9);
    // typed_polynomial writes only x, so the y term is added by hand, with its coefficient even
    // when that is 1: 2x-1y=5.
    std::string typed = typed_polynomial(0, a, 0) + (b < 0 ? "-" : "+") + std::to_string(b < 0 ? -b : b) + "y=" +
                        std::to_string(c);
    const int depth = StackTop;
    expression(typed);
    run(solve_for, {element(0), id::ch('x')});
    StackTop = depth;
    const LispValue solutions = value_cell(id::SOLUTIONS);
    ASSERT_TRUE(is_pair(solutions)) << typed;
    EXPECT_EQ(cdr_of(solutions), NIL) << typed;
    const LispValue rhs = car_or_self(cdr_of(cdr_of(cdr_of(car_of(solutions)))));
    // Comparing values at one random y leaves the form of the right side open. Quarters from -5 to
    // 5 are exact in a double.
    const double y = static_cast<double>(between(-20, 20)) / 4.0;
    EXPECT_NEAR(numeric_value_at(rhs, id::ch('y'), y), (c - b * y) / a, 1e-9) << typed << " at y = " << y;
  }
}

TEST_F(SolvingOracle, IdentitiesAndContradictions) {
  for (int n = 0; n < Cases; ++n) {
    const long a = nonzero(-5, 5), b = between(-9, 9), k = nonzero(-4, 4), m = between(-5, 5);
    // d differs from b, so the contradiction has equal slopes and unequal constants. The odd
    // identities need expanding first, as in 2(x-3)=2x-6.
    const long d = b + nonzero(-3, 3);
    const std::string same = typed_polynomial(0, a, b);
    const std::string identity = n % 2 == 0 ? same + "=" + same
                                            : std::to_string(k) + typed_factor(1, m) + "=" +
                                                  typed_polynomial(0, k, k * m);
    EXPECT_EQ(solve(identity).outcome, 6) << identity;
    const std::string contradiction = same + "=" + typed_polynomial(0, a, d);
    const SolverRun run = solve(contradiction);
    EXPECT_EQ(run.outcome, 5) << contradiction;
    EXPECT_TRUE(run.solutions.empty()) << contradiction;
  }
}

}  // namespace
