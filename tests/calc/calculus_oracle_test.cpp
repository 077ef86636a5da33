// Randomized checks of factoring, differentiation, integration and SIMPSON
// against arithmetic that does not use them:
//   1. products of small factors, multiplied out: FACTOR and SIMP give the
//      multiplied-out form back exactly, and no factor left has degree
//      above 2, nor degree 2 with real roots (COMPLEX off);
//   2. differentiable expressions: the value of DIFF agrees with a
//      five-point central difference of the expression's value;
//   3. integrands of the kinds the rules solve: the antiderivative holds no
//      unsolved integral and the value of its derivative agrees with the
//      integrand;
//   4. smooth definite integrals: SIMPSON agrees with an adaptive
//      Gauss-Kronrod quadrature in long double, within Simpson's error
//      bound and the rounding of the result to ten digits.
// The seeds are fixed and the numbers of cases bounded, so each run is the
// same and takes a few seconds, under the sanitizers too. Points where a
// value is undefined are skipped, and so are points where the difference
// quotient is not stable between the steps h and h/2 (the evaluator snaps
// sines and cosines near 0 and 1, and functions have kinks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calc/calculus_fixture.h"
#include "calc/calculus_support.h"
#include "calc/factor_walk.h"
#include "lisp/equality.h"
#include "lisp/builtins.h"
#include "math/form_building.h"
#include "math/numeric.h"

namespace {

// ---- expressions as C++ trees, with their prefix forms and values ---------------------

enum class Kind { Number, Variable, Sum, Dif, Prod, Quot, Neg, Power, Function };

struct Expr {
  Kind kind = Kind::Number;
  long numerator = 0;    // Number
  long denominator = 1;  // Number
  LispValue name = NIL;  // Function: SIN ... EXP, LOGA (base first), or a letter
  std::vector<Expr> operands;
};

Expr number(long n, long d = 1) { return Expr{Kind::Number, n, d, NIL, {}}; }
Expr variable() { return Expr{Kind::Variable, 0, 1, NIL, {}}; }
Expr node(Kind kind, std::vector<Expr> operands) { return Expr{kind, 0, 1, NIL, std::move(operands)}; }
Expr function(LispValue name, Expr argument) { return Expr{Kind::Function, 0, 1, name, {std::move(argument)}}; }
Expr sum(Expr a, Expr b) { return node(Kind::Sum, {std::move(a), std::move(b)}); }
Expr product(Expr a, Expr b) { return node(Kind::Prod, {std::move(a), std::move(b)}); }
Expr quotient(Expr a, Expr b) { return node(Kind::Quot, {std::move(a), std::move(b)}); }
Expr power(Expr a, Expr b) { return node(Kind::Power, {std::move(a), std::move(b)}); }
Expr constant_e() { return Expr{Kind::Variable, 0, 1, id::ch('e'), {}}; }

// Pushes the prefix form of e in the variable x.
void push_expr(const Expr& e) {
  switch (e.kind) {
    case Kind::Number:
      if (e.denominator == 1) {
        LPUSH(make_integer(e.numerator));
      } else {
        calculus::push_fraction(e.numerator, e.denominator);
      }
      return;
    case Kind::Variable:
      LPUSH(e.name == NIL ? id::ch('x') : e.name);
      return;
    case Kind::Neg:
      LPUSH(id::NEG);
      push_expr(e.operands[0]);
      LIST2();
      return;
    case Kind::Function:
      // (FUNC (QUOTE (name operands ...)))
      LPUSH(e.name);
      for (const Expr& operand : e.operands) push_expr(operand);
      LPUSH(NIL);
      CONSN(static_cast<int>(e.operands.size()) + 1);
      forms::wrap_quoted(id::FUNC);
      return;
    default: {
      const LispValue heads[] = {NIL, NIL, id::SUM, id::DIF, id::PROD, id::QUOT, NIL, id::PWR};
      LPUSH(heads[static_cast<int>(e.kind)]);
      push_expr(e.operands[0]);
      push_expr(e.operands[1]);
      LIST3();
    }
  }
}

// The value of e at x in long double, the system's constants e and pi
// exact.
long double value_of(const Expr& e, long double x) {
  switch (e.kind) {
    case Kind::Number:
      return static_cast<long double>(e.numerator) / static_cast<long double>(e.denominator);
    case Kind::Variable:
      return e.name == id::ch('e') ? std::exp(1.0L) : x;
    case Kind::Sum:
      return value_of(e.operands[0], x) + value_of(e.operands[1], x);
    case Kind::Dif:
      return value_of(e.operands[0], x) - value_of(e.operands[1], x);
    case Kind::Prod:
      return value_of(e.operands[0], x) * value_of(e.operands[1], x);
    case Kind::Quot:
      return value_of(e.operands[0], x) / value_of(e.operands[1], x);
    case Kind::Neg:
      return -value_of(e.operands[0], x);
    case Kind::Power:
      return std::pow(value_of(e.operands[0], x), value_of(e.operands[1], x));
    case Kind::Function: {
      const long double u = value_of(e.operands[0], x);
      switch (e.name) {
        case id::SIN: return std::sin(u);
        case id::COS: return std::cos(u);
        case id::EXP: return std::exp(u);
        default: return NAN;
      }
    }
  }
  return NAN;
}

// ---- shared helpers ---------------------------------------------------------------------

// The machine's messages for a full pair store and a full big-integer
// store: a case that ends with one of them is no case.
bool store_was_exhausted(const std::vector<int>& errors) {
  for (int e : errors) {
    if (e == 175 || e == 144 || e == 145) return true;
  }
  return false;
}

// The value of the prefix form in `slot` at x, NaN when it has none.
double form_value_at(int slot, double x) {
  const double v = numeric_value_at(slot_value(slot), id::ch('x'), x);
  return value_failed(v) || !std::isfinite(v) ? NAN : v;
}

// The five-point central difference of the form in `slot` at x with step h.
double central_difference(int slot, double x, double h) {
  const double f2 = form_value_at(slot, x + 2 * h);
  const double f1 = form_value_at(slot, x + h);
  const double b1 = form_value_at(slot, x - h);
  const double b2 = form_value_at(slot, x - 2 * h);
  return (-f2 + 8 * f1 - 8 * b1 + b2) / (12 * h);
}

class CalculusOracle : public CalculusTest {
 protected:
  void SetUp() override {
    CalculusTest::SetUp();
    value_cell(id::INTCONST) = small_int(0);
    // A defined one-letter function for the expressions to use.
    const int depth = StackTop;
    LPUSH(id::ch('f'));
    LPUSH(id::DEF);
    forms_test::push_datum("(SUM (PWR x 2) (PROD 3 x))");
    PUT();
    StackTop = depth;
  }

  // Whether the derivative in `derivative_slot` agrees with the value of
  // the expression in `form_slot` differentiated numerically, at the
  // points given; answers how many points were compared. `where` names the
  // case in a failure.
  static int compare_derivative(int form_slot, int derivative_slot, const std::vector<double>& points,
                                const std::string& where) {
    int compared = 0;
    for (double p : points) {
      const double h = 1e-3 * std::max(1.0, std::fabs(p));
      const double coarse = central_difference(form_slot, p, h);
      const double fine = central_difference(form_slot, p, h / 2);
      const double exact = form_value_at(derivative_slot, p);
      if (!std::isfinite(coarse) || !std::isfinite(fine) || std::isnan(exact)) continue;
      if (std::fabs(coarse - fine) > 1e-6 * (1 + std::fabs(fine))) continue;
      EXPECT_NEAR(exact, fine, 1e-5 * (1 + std::fabs(fine))) << where << " at x = " << p;
      ++compared;
    }
    return compared;
  }
};

// ---- 1. factoring ---------------------------------------------------------------------------

// A random factor: a small integer, a linear ax + b, an integer quadratic
// with or without real roots, or the square of one of these.
Expr random_factor(std::mt19937& random, bool allow_square = true) {
  std::uniform_int_distribution<int> pick(0, allow_square ? 3 : 2);
  std::uniform_int_distribution<int> small(-5, 5);
  auto nonzero = [&] {
    int v = 0;
    while (v == 0) v = small(random);
    return v;
  };
  switch (pick(random)) {
    case 0:
      return number(std::uniform_int_distribution<int>(2, 12)(random) * (small(random) < 0 ? -1 : 1));
    case 1:
      return sum(product(number(nonzero()), variable()), number(small(random)));
    case 2:
      return sum(sum(product(number(nonzero()), power(variable(), number(2))), product(number(small(random)), variable())),
                 number(nonzero()));
    default:
      return power(random_factor(random, false), number(2));
  }
}

// The degree in x of a canonical form (0 for anything but a polynomial)
// and whether it is a polynomial in x alone with small integer
// coefficients, which then stand in `coefficients` (x^2, x, 1).
int degree_in_x(LispValue canonical, bool& integral, long coefficients[3]) {
  integral = true;
  coefficients[0] = coefficients[1] = coefficients[2] = 0;
  if (!is_pair(canonical) || car_of(canonical) != id::POLY) return 0;
  int degree = 0;
  for (LispValue terms = cdr_of(canonical); is_pair(terms); terms = cdr_of(terms)) {
    const LispValue term = car_of(terms);
    int power = 0;
    bool other = false;
    for (LispValue p = cdr_of(term); is_pair(p); p = cdr_of(p)) {
      const LispValue pair = car_of(p);
      if (car_of(pair) == id::ch('x') && is_small_int(cdr_of(pair))) {
        power = small_int_value(cdr_of(pair));
      } else {
        other = true;
      }
    }
    degree = std::max(degree, power);
    if (other || !is_small_int(car_of(term)) || power > 2) {
      integral = false;
    } else {
      coefficients[2 - power] = small_int_value(car_of(term));
    }
  }
  return degree;
}

TEST_F(CalculusOracle, FactoredProductsMultiplyBackToTheirInput) {
  std::mt19937 random(20240601u);
  for (int round = 0; round < 150; ++round) {
    const int depth = StackTop;
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    Expr e = random_factor(random);
    for (int k = 1; k < count; ++k) e = product(std::move(e), random_factor(random));
    push_expr(e);
    SIMP();
    const int expanded = StackTop;
    const std::string input = shown(slot_value(expanded));
    LPUSH(slot_value(expanded));
    FACTOR();
    const int factored = StackTop;
    LPUSH(slot_value(factored));
    SIMP();
    EXPECT_TRUE(lisp_equal(slot_value(StackTop), slot_value(expanded)))
        << input << " factored " << shown(slot_value(factored)) << " gives back " << shown(slot_value(StackTop));
    LPOP();
    LPUSH(slot_value(factored));
    product_factors();
    while (is_pair(slot_value(StackTop))) {
      const LispValue factor = car_of(slot_value(StackTop));
      slot_ref(StackTop) = cdr_of(slot_value(StackTop));
      LPUSH(factor);
      const std::string shown_factor = shown(factor);
      CANON();
      const LispValue canonical = LPOP();
      const bool has_several_terms = has_head(canonical, id::POLY) && is_pair(cdr_of(cdr_of(canonical)));
      bool integral = false;
      long c[3];
      const int degree = degree_in_x(canonical, integral, c);
      // A monomial (a common factor such as 4x^2) is no polynomial factor.
      if (!has_several_terms) continue;
      EXPECT_LE(degree, 2) << input << ": factor " << shown_factor;
      if (degree == 2 && integral) {
        EXPECT_LT(c[1] * c[1] - 4 * c[0] * c[2], 0) << input << ": factor " << shown_factor;
      }
    }
    StackTop = depth;
  }
}

// ---- 2. differentiation -------------------------------------------------------------------------

// A random differentiable expression of depth up to `depth`, defined for
// x in (0.2, 2.5).
Expr random_differentiable(std::mt19937& random, int depth) {
  std::uniform_int_distribution<int> pick(0, depth <= 0 ? 1 : 14);
  std::uniform_int_distribution<int> small(1, 5);
  auto sub = [&] { return random_differentiable(random, depth - 1); };
  // x^2 + 2: above 1 everywhere, for ln, arcsec and arccsc.
  auto above_one = [&] { return sum(power(sub(), number(2)), number(2)); };
  switch (pick(random)) {
    case 0:
      return variable();
    case 1:
      return product(number(small(random)), variable());
    case 2:
      return sum(sub(), sub());
    case 3:
      return node(Kind::Dif, {sub(), sub()});
    case 4:
      return product(sub(), sub());
    case 5:
      return quotient(sub(), above_one());
    case 6:
      return power(sub(), number(std::uniform_int_distribution<int>(2, 4)(random)));
    case 7:
      return power(variable(), variable());
    case 8: {
      const LispValue names[] = {id::SIN, id::COS, id::TAN, id::ARCTAN, id::ARCCOT, id::EXP};
      return function(names[std::uniform_int_distribution<int>(0, 5)(random)], sub());
    }
    case 9: {
      const LispValue names[] = {id::COT, id::SEC, id::CSC};
      // Away from their poles: the argument stays within (0.3, 1.3).
      return function(names[std::uniform_int_distribution<int>(0, 2)(random)],
                      sum(number(3, 10), quotient(variable(), number(3))));
    }
    case 10: {
      const LispValue names[] = {id::ARCSIN, id::ARCCOS};
      return function(names[std::uniform_int_distribution<int>(0, 1)(random)], quotient(variable(), number(3)));
    }
    case 11: {
      const LispValue names[] = {id::ARCSEC, id::ARCCSC, id::LN, id::LOG};
      return function(names[std::uniform_int_distribution<int>(0, 3)(random)], above_one());
    }
    case 12: {
      Expr loga = function(id::LOGA, number(2));
      loga.operands.push_back(above_one());
      return loga;
    }
    case 13:
      return std::uniform_int_distribution<int>(0, 1)(random) == 0 ? power(constant_e(), sub())
                                                                   : power(number(2), sub());
    default:
      return std::uniform_int_distribution<int>(0, 1)(random) == 0
                 ? function(id::ABS, node(Kind::Dif, {variable(), number(1)}))
                 : function(id::ch('f'), sub());
  }
}

TEST_F(CalculusOracle, DerivativesAgreeWithDifferenceQuotients) {
  std::mt19937 random(7700u);
  std::uniform_real_distribution<double> point(0.2, 2.5);
  int compared = 0;
  int exhausted = 0;
  for (int round = 0; round < 160; ++round) {
    const int depth = StackTop;
    push_expr(random_differentiable(random, 3));
    const int form = StackTop;
    const std::string where = shown(slot_value(form));
    // A defined function has no numeric value of its own: the values come
    // from the form with the definition put in. A derivative too big for
    // the pair store ends with the machine's message and is no case.
    calc_screen_test::Errors.clear();
    LPUSH(caught(SIMP, {slot_value(form)}));
    const int values = StackTop;
    LPUSH(caught(DIFF, {slot_value(form), id::ch('x')}));
    const int derivative_slot = StackTop;
    if (store_was_exhausted(errors())) {
      ++exhausted;
      StackTop = depth;
      continue;
    }
    EXPECT_NE(slot_value(derivative_slot), NIL) << where;
    EXPECT_FALSE(calculus::contains(slot_value(derivative_slot), id::UNDEFINED)) << where;
    std::vector<double> points;
    for (int k = 0; k < 4; ++k) points.push_back(point(random));
    compared += compare_derivative(values, derivative_slot, points, where);
    StackTop = depth;
  }
  EXPECT_GT(compared, 300);
  EXPECT_LT(exhausted, 20);
}

// ---- 3. integration ----------------------------------------------------------------------

// A random integrand of a kind the rules solve. The parts of a sum are of
// the kinds whose sum stays a sum in canonical form: a sum with a quotient
// becomes one quotient, which no rule takes apart.
Expr random_integrand(std::mt19937& random, bool part_of_sum = false) {
  std::uniform_int_distribution<int> small(1, 4);
  // A pair times a constant is a product of three factors, which the
  // rules do not take apart either.
  constexpr int SumKinds[] = {0, 3, 4, 5, 6};
  const int kind = part_of_sum ? SumKinds[std::uniform_int_distribution<int>(0, 4)(random)]
                               : std::uniform_int_distribution<int>(0, 9)(random);
  auto linear = [&] {
    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
      case 0: return variable();
      case 1: return product(number(small(random)), variable());
      default: return sum(product(number(small(random)), variable()), number(small(random)));
    }
  };
  const LispValue trigonometric[] = {id::SIN, id::COS, id::TAN, id::COT, id::SEC, id::CSC};
  switch (kind) {
    case 0: {
      Expr p = number(small(random));
      for (int k = 1; k <= 4; ++k) p = sum(std::move(p), product(number(small(random)), power(variable(), number(k))));
      return p;
    }
    case 1: {
      const long exponents[] = {-3, -2, -1, 2, 3};
      return product(number(small(random)), power(variable(), number(exponents[std::uniform_int_distribution<int>(0, 4)(random)])));
    }
    case 2:
      return quotient(number(small(random)), variable());
    case 3:
      return power(std::uniform_int_distribution<int>(0, 1)(random) == 0 ? constant_e() : number(2),
                   product(number(small(random)), variable()));
    case 4: {
      const LispValue names[] = {id::SIN, id::COS, id::TAN, id::COT, id::SEC, id::CSC, id::LN, id::ARCTAN,
                                 id::ARCCOT, id::EXP, id::LOG};
      return function(names[std::uniform_int_distribution<int>(0, 10)(random)], linear());
    }
    case 5: {
      // The inverse functions of their arguments' domain: x/3 for arcsin
      // and arccos, 1 + x for arcsec and arccsc.
      const LispValue names[] = {id::ARCSIN, id::ARCCOS, id::ARCSEC, id::ARCCSC};
      const int k = std::uniform_int_distribution<int>(0, 3)(random);
      return function(names[k], k < 2 ? quotient(variable(), number(3)) : sum(variable(), number(1)));
    }
    case 6: {
      const LispValue name = trigonometric[std::uniform_int_distribution<int>(0, 5)(random)];
      return power(function(name, linear()), number(std::uniform_int_distribution<int>(1, 6)(random)));
    }
    case 7: {
      const bool sine_over = std::uniform_int_distribution<int>(0, 1)(random) == 0;
      const int m = std::uniform_int_distribution<int>(0, 4)(random);
      const int n = std::uniform_int_distribution<int>(1, 4)(random);
      Expr t = linear();
      Expr top = m == 0 ? number(1) : power(function(sine_over ? id::SIN : id::COS, t), number(m));
      return quotient(std::move(top), power(function(sine_over ? id::COS : id::SIN, t), number(n)));
    }
    case 8: {
      const LispValue pairs[3][2] = {{id::SEC, id::TAN}, {id::CSC, id::COT}, {id::SIN, id::COS}};
      const int k = std::uniform_int_distribution<int>(0, 2)(random);
      Expr t = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? variable() : product(number(small(random)), variable());
      return product(function(pairs[k][0], t), function(pairs[k][1], t));
    }
    default:
      return sum(product(number(small(random)), random_integrand(random, true)), random_integrand(random, true));
  }
}

TEST_F(CalculusOracle, AntiderivativesDifferentiateBackToTheIntegrand) {
  std::mt19937 random(31337u);
  std::uniform_real_distribution<double> point(0.2, 1.4);
  int compared = 0;
  int exhausted = 0;
  for (int round = 0; round < 160; ++round) {
    const int depth = StackTop;
    push_expr(random_integrand(random));
    const int integrand = StackTop;
    const std::string where = shown(slot_value(integrand));
    calc_screen_test::Errors.clear();
    LPUSH(id::INDEFINT);
    LPUSH(slot_value(integrand));
    LPUSH(id::ch('x'));
    LIST3();
    LPUSH(caught(SIMP, {slot_value(StackTop)}));
    const int antiderivative = StackTop;
    if (store_was_exhausted(errors())) {
      ADD_FAILURE() << where << " exhausts a store";
      StackTop = depth;
      continue;
    }
    EXPECT_FALSE(calculus::contains(slot_value(antiderivative), id::INT_FRM))
        << where << " gives " << shown(slot_value(antiderivative));
    LPUSH(caught(DIFF, {slot_value(antiderivative), id::ch('x')}));
    const int derivative_slot = StackTop;
    if (store_was_exhausted(errors())) {
      ++exhausted;
      StackTop = depth;
      continue;
    }
    for (int k = 0; k < 4; ++k) {
      const double p = point(random);
      const double expected = form_value_at(integrand, p);
      const double found = form_value_at(derivative_slot, p);
      if (std::isnan(expected) || std::isnan(found) || std::fabs(expected) > 1e6) continue;
      EXPECT_NEAR(found, expected, 1e-7 * (1 + std::fabs(expected))) << where << " at x = " << p;
      ++compared;
    }
    StackTop = depth;
  }
  EXPECT_GT(compared, 400);
  EXPECT_LT(exhausted, 20);
}

// ---- 4. SIMPSON ----------------------------------------------------------------------------

// Adaptive Gauss-Kronrod (7 and 15 points) in long double.
long double gauss_kronrod(const std::function<long double(long double)>& f, long double a, long double b,
                          int depth = 0) {
  static const long double nodes[8] = {0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
                                       0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
                                       0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
                                       0.207784955007898467600689403773245L, 0.0L};
  static const long double kronrod[8] = {0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
                                         0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
                                         0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
                                         0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
  static const long double gauss[4] = {0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
                                       0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};
  const long double centre = (a + b) / 2;
  const long double half = (b - a) / 2;
  long double k15 = kronrod[7] * f(centre);
  long double g7 = gauss[3] * f(centre);
  for (int i = 0; i < 7; ++i) {
    const long double pair = f(centre - half * nodes[i]) + f(centre + half * nodes[i]);
    k15 += kronrod[i] * pair;
    if (i % 2 == 1) g7 += gauss[i / 2] * pair;
  }
  k15 *= half;
  g7 *= half;
  if (depth > 30 || std::fabs(k15 - g7) < 1e-17L * (1 + std::fabs(k15))) return k15;
  return gauss_kronrod(f, a, centre, depth + 1) + gauss_kronrod(f, centre, b, depth + 1);
}

TEST(GaussKronrod, IntegratesPolynomialsAndTheExponentialExactly) {
  for (int k = 0; k <= 12; ++k) {
    auto f = [k](long double x) { return std::pow(x, static_cast<long double>(k)); };
    EXPECT_NEAR(static_cast<double>(gauss_kronrod(f, 0, 1)), 1.0 / (k + 1), 1e-15) << k;
  }
  auto e = [](long double x) { return std::exp(x); };
  EXPECT_NEAR(static_cast<double>(gauss_kronrod(e, -1, 2)), std::exp(2.0) - std::exp(-1.0), 1e-14);
}

// A smooth integrand with a bound of its fourth derivative over [a, b].
struct SmoothIntegrand {
  Expr expr;
  long double fourth_derivative_bound;
};

SmoothIntegrand random_smooth(std::mt19937& random, long double a, long double b, bool cubic_only) {
  std::uniform_int_distribution<int> small(-3, 3);
  std::uniform_int_distribution<int> pick(0, cubic_only ? 0 : 4);
  const long double reach = std::max(std::fabs(a), std::fabs(b));
  switch (pick(random)) {
    case 0: {
      Expr p = number(small(random));
      for (int k = 1; k <= 3; ++k) p = sum(std::move(p), product(number(small(random)), power(variable(), number(k))));
      return {std::move(p), 0};
    }
    case 1: {
      const int c = small(random);
      Expr p = number(small(random));
      for (int k = 1; k <= 3; ++k) p = sum(std::move(p), product(number(small(random)), power(variable(), number(k))));
      return {sum(std::move(p), product(number(c), power(variable(), number(4)))), 24.0L * std::abs(c)};
    }
    case 2:
    case 3: {
      const int amplitude = std::uniform_int_distribution<int>(1, 5)(random);
      const int k = std::uniform_int_distribution<int>(1, 4)(random);
      const LispValue name = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? id::SIN : id::COS;
      return {product(number(amplitude), function(name, sum(product(number(k), variable()), number(small(random))))),
              amplitude * std::pow(static_cast<long double>(k), 4)};
    }
    default: {
      const int k = std::uniform_int_distribution<int>(1, 2)(random);
      return {power(constant_e(), product(number(k), variable())),
              std::pow(static_cast<long double>(k), 4) * std::exp(k * reach)};
    }
  }
}

TEST_F(CalculusOracle, SimpsonAgreesWithGaussKronrodWithinItsErrorBound) {
  std::mt19937 random(424242u);
  for (int round = 0; round < 120; ++round) {
    const int depth = StackTop;
    // Limits in halves from -2 to 2, lower below upper.
    long lower = std::uniform_int_distribution<int>(-4, 3)(random);
    long upper = std::uniform_int_distribution<int>(static_cast<int>(lower) + 1, 4)(random);
    const long double a = lower / 2.0L;
    const long double b = upper / 2.0L;
    const int n = std::uniform_int_distribution<int>(1, 100)(random);
    const bool cubic = round % 4 == 0;
    SmoothIntegrand integrand = random_smooth(random, a, b, cubic);
    if (!cubic && round % 3 == 0) {
      SmoothIntegrand other = random_smooth(random, a, b, false);
      integrand.expr = sum(std::move(integrand.expr), std::move(other.expr));
      integrand.fourth_derivative_bound += other.fourth_derivative_bound;
    }
    const Expr& e = integrand.expr;
    const long double exact = gauss_kronrod([&e](long double x) { return value_of(e, x); }, a, b);
    const long double magnitude = gauss_kronrod([&e](long double x) { return std::fabs(value_of(e, x)); }, a, b);
    // Composite Simpson on 2n intervals of width h: |error| <= (b - a)/180 h^4 max|f''''|.
    const long double h = (b - a) / (2 * n);
    const long double bound = (b - a) / 180 * h * h * h * h * integrand.fourth_derivative_bound;
    LPUSH(id::DEFINT);
    push_expr(e);
    push_expr(upper % 2 == 0 ? number(upper / 2) : number(upper, 2));
    push_expr(lower % 2 == 0 ? number(lower / 2) : number(lower, 2));
    LPUSH(id::ch('x'));
    LPUSH(NIL);
    CONSN(5);
    const int form = StackTop;
    const std::string where = shown(slot_value(form)) + " with " + std::to_string(n) + " panels";
    LPUSH(slot_value(form));
    LPUSH(make_integer(n));
    SIMPSON();
    const double found = numeric_value(slot_value(StackTop));
    ASSERT_FALSE(value_failed(found)) << where << " gives " << shown(slot_value(StackTop));
    const long double allowed = bound + 2e-9L * (1 + magnitude + std::fabs(exact));
    EXPECT_NEAR(found, static_cast<double>(exact), static_cast<double>(allowed)) << where;
    StackTop = depth;
  }
}

}  // namespace
