// Random integer matrices against the test's own exact arithmetic: the
// determinant, the inverse by Gauss–Jordan elimination over rationals (and
// A · A⁻¹ simplifying to the identity), sums, differences, scalings,
// quotients, negations and products, fitting and not, the transpose twice
// and the trace. Fixed seed; a few hundred matrices.
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "matrix_fixture.h"

namespace {

// An exact rational with a positive denominator, always reduced.
struct Rational {
  // The default is 0/1, so a fresh Rational is zero; the running sums, zero-filled grids and
  // negations below start from it.
  long n = 0;
  long d = 1;
};

// The denominator must not be 0. A negative one hands its sign to the numerator, then the gcd is
// divided out: (6, -4) becomes (-6, 4) and then -3/2. A numerator of 0 ends as 0/1, because its
// gcd with d is d.
Rational reduced(long n, long d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const long g = std::gcd(n, d);
  return g > 1 ? Rational{n / g, d / g} : Rational{n, d};
}
Rational operator+(Rational a, Rational b) { return reduced(a.n * b.d + b.n * a.d, a.d * b.d); }
Rational operator-(Rational a, Rational b) { return reduced(a.n * b.d - b.n * a.d, a.d * b.d); }
Rational operator*(Rational a, Rational b) { return reduced(a.n * b.n, a.d * b.d); }
// The divisor must not be zero, since its numerator goes into the new denominator; if it is
// negative, reduced moves the sign up.
Rational operator/(Rational a, Rational b) { return reduced(a.n * b.d, a.d * b.n); }
bool is_zero(Rational a) { return a.n == 0; }

// A matrix of rationals, row order.
struct Grid {
  int rows = 0;
  int columns = 0;
  std::vector<Rational> cells;
  // With 3 columns, cell (1, 2) is number 5. Code that fills cells with push_back has to go row by
  // row to match this.
  Rational& at(int i, int j) { return cells[static_cast<std::size_t>(i * columns + j)]; }
  Rational at(int i, int j) const { return cells[static_cast<std::size_t>(i * columns + j)]; }
};

// The simplified prefix form of a rational, as data: an integer, or
// (QUOT n d) with the sign on the numerator.
std::string rational_text(Rational r) {
  if (r.d == 1) return std::to_string(r.n);
  return "(QUOT " + std::to_string(r.n) + " " + std::to_string(r.d) + ")";
}

std::string matrix_text(const Grid& g) {
  // The size comes first, then the cells: a 1 by 2 grid of 1/2 and -3 gives (MAT (QUOTE (1 2 (QUOT
  // 1 2) -3))).
  std::string text = "(MAT (QUOTE (" + std::to_string(g.rows) + " " + std::to_string(g.columns);
  for (Rational r : g.cells) text += " " + rational_text(r);
  return text + ")))";
}

Grid random_grid(std::mt19937& random, int rows, int columns) {
  std::uniform_int_distribution<int> entry(-4, 4);
  Grid g{rows, columns, {}};
  for (int k = 0; k < rows * columns; ++k) g.cells.push_back({entry(random), 1});
  return g;
}

// The determinant by expansion along the first row.
Rational determinant(const Grid& g) {
  // The grid must be square and of order 1 or more; order 1 ends the recursion. The rows 1 2 and 3
  // 4 give 1 * 4 - 2 * 3 = -2.
  const int n = g.rows;
  if (n == 1) return g.at(0, 0);
  Rational total;
  for (int j = 0; j < n; ++j) {
    Grid minor{n - 1, n - 1, {}};
    for (int i = 1; i < n; ++i) {
      for (int k = 0; k < n; ++k) {
        if (k != j) minor.cells.push_back(g.at(i, k));
      }
    }
    const Rational term = g.at(0, j) * determinant(minor);
    total = j % 2 == 0 ? total + term : total - term;
  }
  return total;
}

// The inverse by Gauss–Jordan elimination with the identity alongside.
Grid inverse(Grid a) {
  // The matrix must be square with a nonzero determinant. It is a copy, which the row operations
  // turn into the identity while the same operations turn result into the inverse.
  const int n = a.rows;
  Grid result{n, n, std::vector<Rational>(static_cast<std::size_t>(n * n))};
  for (int i = 0; i < n; ++i) result.at(i, i) = {1, 1};
  for (int column = 0; column < n; ++column) {
    // The rows above already hold earlier pivots, so the search starts on the diagonal. A
    // nonsingular matrix has a nonzero entry there or below, which ends the search without a
    // bound.
    int pivot = column;
    while (is_zero(a.at(pivot, column))) ++pivot;
    for (int k = 0; k < n; ++k) {
      std::swap(a.at(pivot, k), a.at(column, k));
      std::swap(result.at(pivot, k), result.at(column, k));
    }
    // This has to be a copy: the loop overwrites the pivot with 1 when k reaches column, and later
    // cells still need the old value.
    const Rational scale = a.at(column, column);
    for (int k = 0; k < n; ++k) {
      a.at(column, k) = a.at(column, k) / scale;
      result.at(column, k) = result.at(column, k) / scale;
    }
    // Clearing the column above the pivot as well as below it leaves no back substitution to do.
    // Like scale, factor is copied because its own cell becomes 0 midway.
    for (int i = 0; i < n; ++i) {
      if (i == column || is_zero(a.at(i, column))) continue;
      const Rational factor = a.at(i, column);
      for (int k = 0; k < n; ++k) {
        a.at(i, k) = a.at(i, k) - factor * a.at(column, k);
        result.at(i, k) = result.at(i, k) - factor * result.at(column, k);
      }
    }
  }
  return result;
}

// combine gets an index into cells, not a value, so a lambda can read a second grid at the same
// place; a itself supplies only the size.
template <class Combine>
Grid element_wise(const Grid& a, Combine combine) {
  Grid out{a.rows, a.columns, {}};
  for (std::size_t k = 0; k < a.cells.size(); ++k) out.cells.push_back(combine(k));
  return out;
}

Grid product(const Grid& a, const Grid& b) {
  Grid out{a.rows, b.columns, {}};
  for (int i = 0; i < a.rows; ++i) {
    for (int k = 0; k < b.columns; ++k) {
      Rational sum;
      for (int j = 0; j < a.columns; ++j) sum = sum + a.at(i, j) * b.at(j, k);
      out.cells.push_back(sum);
    }
  }
  return out;
}

Grid transposed(const Grid& a) {
  Grid out{a.columns, a.rows, {}};
  for (int j = 0; j < a.columns; ++j) {
    for (int i = 0; i < a.rows; ++i) out.cells.push_back(a.at(i, j));
  }
  return out;
}

constexpr int Trials = 1000;

TEST_F(MatrixTest, SquareMatricesAgreeWithExactArithmetic) {
  std::mt19937 random(1313);
  std::uniform_int_distribution<int> order(1, 3);
  int singular = 0;
  for (int trial = 0; trial < Trials; ++trial) {
    const int n = order(random);
    const Grid g = random_grid(random, n, n);
    const std::string text = matrix_text(g);
    SCOPED_TRACE(text);
    const Rational d = determinant(g);
    EXPECT_EQ(call(DET, {text.c_str()}), rational_text(d));

    // Cleared so that the comparison for a singular matrix sees only what INVERSE reports.
    calc_screen_test::Errors.clear();
    const std::string inverted = call(INVERSE, {text.c_str()});
    if (is_zero(d)) {
      ++singular;
      EXPECT_EQ(inverted, "NIL");
      EXPECT_EQ(errors(), std::vector<int>{150});
    } else {
      const Grid expected = inverse(g);
      EXPECT_EQ(inverted, matrix_text(expected));
      Grid identity{n, n, std::vector<Rational>(static_cast<std::size_t>(n * n))};
      for (int i = 0; i < n; ++i) identity.at(i, i) = {1, 1};
      // The product uses the text INVERSE returned, so this check does not depend on the test's
      // own elimination.
      const std::string check = "(PROD " + text + " " + inverted + ")";
      EXPECT_EQ(simplified(check.c_str()), matrix_text(identity));
    }

    Rational trace;
    for (int i = 0; i < n; ++i) trace = trace + g.at(i, i);
    EXPECT_EQ(call(MATRIX_TRACE, {text.c_str()}), rational_text(trace));
  }
  // The entries are small enough that some matrices come out singular.
  EXPECT_GT(singular, 0);
}

TEST_F(MatrixTest, ArithmeticAgreesWithExactArithmetic) {
  std::mt19937 random(1717);
  std::uniform_int_distribution<int> rows(1, 3), columns(1, 4), scalar(-4, 4);
  int fitting_sums = 0, fitting_products = 0;
  for (int trial = 0; trial < Trials; ++trial) {
    const Grid a = random_grid(random, rows(random), columns(random));
    // Half the time b has a's size or fits as a's right factor.
    Grid b = random_grid(random, rows(random), columns(random));
    if (trial % 4 == 1) b = random_grid(random, a.rows, a.columns);
    // b needs a.columns rows, and the test draws matrices of at most 3 rows, so a 4-column a keeps
    // the b drawn first.
    if (trial % 4 == 2 && a.columns <= 3) b = random_grid(random, a.columns, columns(random));
    const std::string at = matrix_text(a), bt = matrix_text(b);
    SCOPED_TRACE(at + " and " + bt);

    const Grid negated_b = element_wise(b, [&](std::size_t k) { return Rational{} - b.cells[k]; });
    if (a.rows == b.rows && a.columns == b.columns) {
      ++fitting_sums;
      EXPECT_EQ(simplified(("(SUM " + at + " " + bt + ")").c_str()),
                matrix_text(element_wise(a, [&](std::size_t k) { return a.cells[k] + b.cells[k]; })));
      EXPECT_EQ(simplified(("(DIF " + at + " " + bt + ")").c_str()),
                matrix_text(element_wise(a, [&](std::size_t k) { return a.cells[k] - b.cells[k]; })));
    } else {
      EXPECT_EQ(simplified(("(SUM " + at + " " + bt + ")").c_str()), "(SUM " + at + " " + bt + ")");
      // A difference that does not fit still changes form: it comes back as a sum with the second
      // matrix negated cell by cell.
      EXPECT_EQ(simplified(("(DIF " + at + " " + bt + ")").c_str()), "(SUM " + at + " " + matrix_text(negated_b) + ")");
    }
    if (a.columns == b.rows) {
      ++fitting_products;
      EXPECT_EQ(simplified(("(PROD " + at + " " + bt + ")").c_str()), matrix_text(product(a, b)));
    } else {
      EXPECT_EQ(simplified(("(PROD " + at + " " + bt + ")").c_str()), "(PROD " + at + " " + bt + ")");
    }

    // A scalar of 0 gives the number 0, not a matrix: the product's rule
    // for a zero factor comes first.
    int k = scalar(random);
    // The replacement also keeps the division by kr below defined.
    if (k == 0) k = 3;
    const Rational kr{k, 1};
    const std::string kt = std::to_string(k);
    EXPECT_EQ(simplified(("(PROD " + kt + " " + at + ")").c_str()),
              matrix_text(element_wise(a, [&](std::size_t i) { return kr * a.cells[i]; })));
    EXPECT_EQ(simplified(("(PROD " + at + " " + kt + ")").c_str()),
              matrix_text(element_wise(a, [&](std::size_t i) { return kr * a.cells[i]; })));
    EXPECT_EQ(simplified(("(QUOT " + at + " " + kt + ")").c_str()),
              matrix_text(element_wise(a, [&](std::size_t i) { return a.cells[i] / kr; })));
    EXPECT_EQ(simplified(("(NEG " + at + ")").c_str()),
              matrix_text(element_wise(a, [&](std::size_t i) { return Rational{} - a.cells[i]; })));

    // Transposing 4 columns would give 4 rows; for that size the expected answer is NIL with error
    // 179.
    if (a.columns <= 3) {
      const std::string once = call(TRANSPOSE, {at.c_str()});
      EXPECT_EQ(once, matrix_text(transposed(a)));
      EXPECT_EQ(call(TRANSPOSE, {once.c_str()}), at);
    } else {
      calc_screen_test::Errors.clear();
      EXPECT_EQ(call(TRANSPOSE, {at.c_str()}), "NIL");
      EXPECT_EQ(errors(), std::vector<int>{179});
    }
  }
  // The bound is 125. The 250 trials with b redrawn to a's size meet it for sums; for products the
  // redrawn right factors do most of the work, and chance fits add to both.
  EXPECT_GT(fitting_sums, Trials / 8);
  EXPECT_GT(fitting_products, Trials / 8);
}

}  // namespace
