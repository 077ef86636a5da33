// A randomized check of the simplifier against numeric evaluation: random
// small prefix forms (integers, rationals, two or three variables, sums,
// differences, products, quotients, negations, integer and rational powers)
// are simplified with SIMP, and at several points the numeric value of the
// result must equal the numeric value of the input. Points where either is
// undefined are skipped.
//
// Variables take positive values only, and rational exponents are put only
// on forms that are positive everywhere, or, with odd denominators, on
// negative constants: there the power laws the simplifier applies, such as
// (x^a)^b = x^(ab), hold in the real numbers, so every difference found is
// a fault and not a choice of branch.
//
// The two values must agree within the rounding error that their
// evaluations in doubles can carry, bounded by a running error analysis of
// both forms at the point (an absolute allowance scaled to the size of the
// operands, which lets results equal to 0 compare sanely), plus a small
// relative allowance. A point where a form is singular within its rounding
// error (an exact zero computed as rounding noise) has no value to compare.
// A result simplified to an undefined form must come from an input without
// a value at every point.
//
// The seed is fixed and the number of forms bounded, so the run is the same
// every time and takes a few seconds, under the sanitizers too. A failure
// prints the form reduced to a smallest one that still differs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/machine_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "numeric_support.h"
#include "platform/unwind.h"

namespace {

using namespace numeric_support;

// ---- forms as C++ trees, so that a failing one can be cut down ----------------

enum class NodeKind { Integer, Rational, Variable, Sum, Dif, Prod, Quot, Neg, Pwr };

struct Node {
  NodeKind kind;
  int numerator;    // Integer, Rational
  int denominator;  // Rational
  char variable;    // Variable
  std::vector<Node> operands;
};

Node integer_node(int n) { return Node{NodeKind::Integer, n, 1, 0, {}}; }
Node rational_node(int n, int d) { return Node{NodeKind::Rational, n, d, 0, {}}; }
Node variable_node(char v) { return Node{NodeKind::Variable, 0, 1, v, {}}; }
Node operator_node(NodeKind kind, std::vector<Node> operands) { return Node{kind, 0, 1, 0, std::move(operands)}; }

LispValue head_of(NodeKind kind) {
  switch (kind) {
    case NodeKind::Sum:
      return id::SUM;
    case NodeKind::Dif:
      return id::DIF;
    case NodeKind::Prod:
      return id::PROD;
    case NodeKind::Quot:
    case NodeKind::Rational:
      return id::QUOT;
    case NodeKind::Neg:
      return id::NEG;
    default:
      return id::PWR;
  }
}

// Pushes the prefix form of the tree.
void push_node(const Node& node) {
  switch (node.kind) {
    case NodeKind::Integer:
      LPUSH(make_integer(node.numerator));
      return;
    case NodeKind::Variable:
      LPUSH(id::ch(static_cast<unsigned char>(node.variable)));
      return;
    case NodeKind::Rational:
      LPUSH(id::QUOT);
      LPUSH(make_integer(node.numerator));
      LPUSH(make_integer(node.denominator));
      LIST3();
      return;
    default:
      LPUSH(head_of(node.kind));
      for (const Node& operand : node.operands) push_node(operand);
      LPUSH(NIL);
      CONSN(static_cast<int>(node.operands.size()) + 1);
      return;
  }
}

int node_size(const Node& node) {
  int size = 1;
  for (const Node& operand : node.operands) size += node_size(operand);
  return size;
}

// ---- random forms ------------------------------------------------------------------

class FormGenerator {
 public:
  FormGenerator(std::uint32_t seed, int variables) : random_(seed), variables_(variables) {}

  Node form(int depth) {
    if (depth == 0 || chance(25)) return leaf();
    switch (pick(0, 11)) {
      case 0:
      case 1:
        return operator_node(NodeKind::Sum, {form(depth - 1), form(depth - 1)});
      case 2:
        return operator_node(NodeKind::Dif, {form(depth - 1), form(depth - 1)});
      case 3:
      case 4:
        return operator_node(NodeKind::Prod, {form(depth - 1), form(depth - 1)});
      case 5:
        return operator_node(NodeKind::Quot, {form(depth - 1), form(depth - 1)});
      case 6:
        return operator_node(NodeKind::Neg, {form(depth - 1)});
      case 7:
      case 8: {
        // Integer powers of small parts, so that expansions stay small.
        static const int Exponents[] = {-2, -1, 0, 1, 2, 2, 3};
        int exponent = Exponents[pick(0, 6)];
        Node base = form(std::min(depth - 1, exponent >= 2 ? 1 : 2));
        if (exponent == 3 && node_size(base) > 3) exponent = 2;
        return operator_node(NodeKind::Pwr, {std::move(base), integer_node(exponent)});
      }
      case 9:
        return operator_node(NodeKind::Pwr, {positive_form(std::min(depth - 1, 2)), rational_exponent()});
      case 10:
        // Odd roots of negative numbers are real.
        return operator_node(NodeKind::Pwr, {negative_constant(), odd_root_exponent()});
      default:
        // Higher powers of atoms, big integers among them.
        return operator_node(NodeKind::Pwr, {leaf(), integer_node(pick(4, 6))});
    }
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  char variable() { return "xyz"[pick(0, variables_ - 1)]; }

  Node leaf() {
    switch (pick(0, 6)) {
      case 0:
        return integer_node(pick(-5, 9));
      case 6:
        if (chance(70)) return variable_node(variable());
        return integer_node(chance(50) ? 123456789 : -987654);
      case 1: {
        int d = pick(2, 6);
        int n = pick(-7, 7);
        return rational_node(n == 0 ? 1 : n, d);
      }
      default:
        return variable_node(variable());
    }
  }

  Node rational_exponent() {
    static const int Numerators[] = {1, 1, 1, 2, 3, -1};
    static const int Denominators[] = {2, 3, 3, 2, 2, 2};
    int k = pick(0, 5);
    return rational_node(Numerators[k], Denominators[k]);
  }

  Node odd_root_exponent() {
    static const int Numerators[] = {1, 2, 1, -1, 4};
    static const int Denominators[] = {3, 3, 5, 3, 3};
    int k = pick(0, 4);
    return rational_node(Numerators[k], Denominators[k]);
  }

  Node negative_constant() {
    if (chance(50)) return integer_node(-pick(2, 40));
    return rational_node(-pick(1, 30), pick(2, 9));
  }

  // A form whose value is positive at every point: positive atoms combined
  // by sums, products, quotients and powers.
  Node positive_form(int depth) {
    if (depth <= 0 || chance(40)) return positive_leaf();
    switch (pick(0, 4)) {
      case 0:
        return operator_node(NodeKind::Sum, {positive_form(depth - 1), positive_form(depth - 1)});
      case 1:
        return operator_node(NodeKind::Prod, {positive_form(depth - 1), positive_form(depth - 1)});
      case 2:
        return operator_node(NodeKind::Quot, {positive_form(depth - 1), positive_form(depth - 1)});
      case 3:
        return operator_node(NodeKind::Pwr, {positive_form(depth - 1), integer_node(pick(-2, 3))});
      default:
        return operator_node(NodeKind::Pwr, {positive_form(depth - 1), rational_exponent()});
    }
  }

  // An atom whose value is positive at every point: a variable, or a
  // positive integer or rational.
  Node positive_leaf() {
    switch (pick(0, 3)) {
      case 0:
        return integer_node(pick(2, 12));
      case 1:
        return rational_node(pick(1, 7), pick(2, 5));
      default:
        return variable_node(variable());
    }
  }

  std::mt19937 random_;
  int variables_;
};

// ---- evaluation at a point -----------------------------------------------------------

struct Point {
  int numerator[3];
  int denominator[3];
};

// Replaces x, y and z in the form on top by the point's rationals, in place.
void substitute_point(const Point& point) {
  for (int k = 0; k < 3; ++k) {
    LPUSH(id::QUOT);
    LPUSH(small_int(point.numerator[k]));
    LPUSH(small_int(point.denominator[k]));
    LIST3();
    LPUSH(id::ch(static_cast<unsigned char>("xyz"[k])));
    PICK(2);  // the form
    SUBST();
    NIP(1);
  }
}

struct Evaluation {
  double value;
  bool failed;
};

// The numeric value of the form on top at the point; the form stays.
Evaluation value_at_point(const Point& point) {
  DUP();
  substitute_point(point);
  double value = numeric_value(element(0));
  bool failed = value_failed(value);
  LPOP();
  return {value, failed};
}

// A value with a bound on the rounding error its evaluation in doubles can
// carry (a first-order running error analysis).
struct Bounded {
  double value;
  double error;  // infinite when the form is singular within its error
};

constexpr double Epsilon = 0x1p-52;

// The value and error bound of a prefix form of the arithmetic heads at the
// point; NaN when the form holds anything else.
Bounded bounded_value(LispValue form, const Point& point) {
  check_machine_stack();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  if (is_integer(form)) return {number_to_double(form), 0.0};
  if (is_identifier(form)) {
    for (int k = 0; k < 3; ++k) {
      if (form == id::ch(static_cast<unsigned char>("xyz"[k]))) {
        double v = static_cast<double>(point.numerator[k]) / point.denominator[k];
        return {v, Epsilon * std::fabs(v)};
      }
    }
    return {nan, nan};
  }
  if (!is_pair(form)) return {nan, nan};
  LispValue head = car_of(form);
  Bounded a = bounded_value(forms::second(form), point);
  if (head == id::NEG) return {-a.value, a.error};
  Bounded b = bounded_value(forms::third(form), point);
  double v;
  double error;
  switch (head) {
    case id::SUM:
      v = a.value + b.value;
      error = a.error + b.error;
      break;
    case id::DIF:
      v = a.value - b.value;
      error = a.error + b.error;
      break;
    case id::PROD:
      v = a.value * b.value;
      error = std::fabs(a.value) * b.error + std::fabs(b.value) * a.error + a.error * b.error;
      break;
    case id::QUOT:
      if (!(std::fabs(b.value) > 2.0 * b.error)) return {a.value / b.value, infinity};
      v = a.value / b.value;
      error = (a.error + std::fabs(v) * b.error) / (std::fabs(b.value) - b.error);
      break;
    case id::PWR: {
      v = std::pow(a.value, b.value);
      if (a.value == 0.0) {
        // A base that is exactly 0 stays 0; one that is 0 within its error
        // has no reliable power.
        error = a.error == 0.0 ? 0.0 : infinity;
        break;
      }
      if (!(std::fabs(a.value) > 2.0 * a.error)) return {v, infinity};
      // d(a^e) = e a^(e-1) da + a^e ln(a) de, with room for the curvature;
      // the magnitude alone matters, so odd roots of negative bases count.
      double magnitude = std::pow(std::fabs(a.value), b.value);
      double relative = a.error / std::fabs(a.value);
      error = 2.0 * std::fabs(b.value) * magnitude * relative * (1.0 + std::fabs(b.value) * relative) +
              magnitude * std::fabs(std::log(std::fabs(a.value))) * b.error;
      v = magnitude;
      break;
    }
    default:
      return {nan, nan};
  }
  return {v, error + Epsilon * std::fabs(v)};
}

// Whether the two values agree within the error bounds of both
// evaluations, with a small relative allowance besides.
bool values_agree(double input, double result, double input_error, double result_error) {
  double tolerance = 16.0 * (input_error + result_error) + 1e-12 * std::max(std::fabs(input), std::fabs(result));
  return std::fabs(input - result) <= tolerance;
}

// ---- one check ---------------------------------------------------------------------------

struct Outcome {
  enum Kind { Agreed, Differed, Exhausted, LispFailure } kind;
  std::string input;
  std::string simplified;
  std::string detail;
  int points_compared;
};

std::string point_text(const Point& point) {
  std::ostringstream text;
  for (int k = 0; k < 3; ++k) {
    text << (k ? " " : "") << "xyz"[k] << "=" << point.numerator[k] << "/" << point.denominator[k];
  }
  return text.str();
}

// Gives the machine back after a store filled up in the middle of a form.
void fresh_machine() {
  lisp_initialise();
  bind_engine_natives();
  start_settings();
}

// Simplifies the tree's form and compares at the points.
Outcome check(const Node& node, const std::vector<Point>& points) {
  Outcome outcome{Outcome::Agreed, "", "", "", 0};
  LispErrors.clear();
  int mark = StackTop;
  try {
    push_node(node);
    outcome.input = show(element(0));
    DUP();
    SIMP();
    outcome.simplified = show(element(0));
    if (!LispErrors.empty()) {
      outcome.kind = Outcome::LispFailure;
      outcome.detail = LispErrors.front();
    } else {
      for (const Point& point : points) {
        // The input is under the result on the stack.
        SWAP();
        Evaluation input = value_at_point(point);
        Bounded input_bound = bounded_value(element(0), point);
        SWAP();
        Evaluation result = value_at_point(point);
        Bounded result_bound = bounded_value(element(0), point);
        // An undefined result must come from an input without a value.
        bool undefined_result = has_head(element(0), id::UNDEFINED);
        if (undefined_result && !input.failed && std::isfinite(input_bound.error)) {
          std::ostringstream detail;
          detail.precision(17);
          detail << "at " << point_text(point) << ": input " << input.value << ", simplified undefined";
          outcome.kind = Outcome::Differed;
          outcome.detail = detail.str();
          break;
        }
        if (input.failed || result.failed) continue;
        // A form singular within its rounding error has no value to compare.
        if (!std::isfinite(input_bound.error) || !std::isfinite(result_bound.error)) continue;
        ++outcome.points_compared;
        if (!values_agree(input.value, result.value, input_bound.error, result_bound.error)) {
          std::ostringstream detail;
          detail.precision(17);
          detail << "at " << point_text(point) << ": input " << input.value << ", simplified " << result.value;
          outcome.kind = Outcome::Differed;
          outcome.detail = detail.str();
          break;
        }
      }
    }
  } catch (const FatalUnwind&) {
    // A store or the stack ran out: the system restart found no frame.
    outcome.kind = Outcome::Exhausted;
    fresh_machine();
    return outcome;
  } catch (const LispThrow&) {
    outcome.kind = Outcome::Exhausted;
    fresh_machine();
    return outcome;
  }
  while (StackTop > mark) LPOP();
  return outcome;
}

// Every tree one step smaller: an operand in place of its operator, or a
// part replaced by the same step inside it.
std::vector<Node> smaller_trees(const Node& node) {
  std::vector<Node> smaller;
  for (const Node& operand : node.operands) {
    if (operand.kind != NodeKind::Integer || node.kind != NodeKind::Pwr) smaller.push_back(operand);
  }
  for (std::size_t i = 0; i < node.operands.size(); ++i) {
    for (Node& part : smaller_trees(node.operands[i])) {
      Node copy = node;
      copy.operands[i] = std::move(part);
      smaller.push_back(std::move(copy));
    }
  }
  if (node.kind == NodeKind::Variable && node.variable != 'x') smaller.push_back(variable_node('x'));
  return smaller;
}

// Cuts a differing tree down while it keeps differing.
Outcome reduce(Node node, const std::vector<Point>& points, Outcome outcome) {
  bool smaller_found = true;
  while (smaller_found) {
    smaller_found = false;
    for (Node& candidate : smaller_trees(node)) {
      Outcome attempt = check(candidate, points);
      if (attempt.kind == Outcome::Differed || attempt.kind == Outcome::LispFailure) {
        node = std::move(candidate);
        outcome = attempt;
        smaller_found = true;
        break;
      }
    }
  }
  return outcome;
}

// The oracle itself: with SUM bound to the product, a changed value is
// found and cut down to the smallest form that shows it.
TEST_F(NumericTest, OracleFindsAndReducesAChangedValue) {
  const std::vector<Point> points{{{3, 5, 7}, {2, 3, 1}}, {{5, 1, 2}, {4, 3, 3}}};
  Node agreeing = operator_node(NodeKind::Prod, {variable_node('x'), integer_node(2)});
  EXPECT_EQ(check(agreeing, points).kind, Outcome::Agreed);
  function_cell(id::SUM) = function_cell(id::PROD);
  Node differing = operator_node(
      NodeKind::Prod, {operator_node(NodeKind::Sum, {variable_node('y'), integer_node(3)}), variable_node('z')});
  Outcome found = check(differing, points);
  ASSERT_EQ(found.kind, Outcome::Differed);
  Outcome smallest = reduce(differing, points, found);
  EXPECT_EQ(smallest.input, "(SUM x 3)");
}

// ---- the runs ------------------------------------------------------------------------------

struct OracleSettings {
  const char* name;
  bool expand;
  bool reduce;
  bool negexp;
  int variables;
  std::uint32_t seed;
};

void PrintTo(const OracleSettings& s, std::ostream* os) { *os << s.name; }

class SimplifyOracleTest : public NumericTest, public testing::WithParamInterface<OracleSettings> {};

TEST_P(SimplifyOracleTest, SimplifiedFormsKeepTheirValues) {
  const OracleSettings& settings = GetParam();
  // VELMAR_ORACLE_SEED and VELMAR_ORACLE_FORMS explore further by hand; the
  // run under ctest always uses the fixed seed and count.
  const char* seed_text = std::getenv("VELMAR_ORACLE_SEED");
  const char* forms_text = std::getenv("VELMAR_ORACLE_FORMS");
  std::uint32_t seed = settings.seed + (seed_text ? static_cast<std::uint32_t>(std::atol(seed_text)) : 0u);
  const int Forms = forms_text ? std::atoi(forms_text) : 4000;
  std::mt19937 point_random(seed ^ 0x9E3779B9u);
  FormGenerator generator(seed, settings.variables);
  // Positive values with small numerators and denominators, none of them 1,
  // so that no factor vanishes by accident.
  static const int Numerators[] = {1, 1, 2, 5, 3, 7, 3, 5, 11};
  static const int Denominators[] = {3, 2, 3, 4, 2, 3, 1, 1, 7};
  auto point = [&]() {
    Point p{};
    for (int k = 0; k < 3; ++k) {
      int i = std::uniform_int_distribution<int>(0, 8)(point_random);
      p.numerator[k] = Numerators[i];
      p.denominator[k] = Denominators[i];
    }
    return p;
  };
  auto apply_settings = [&]() {
    value_cell(id::EXPAND) = settings.expand ? id::YES : NIL;
    value_cell(id::REDUCE) = settings.reduce ? id::YES : NIL;
    value_cell(id::NEGEXP) = settings.negexp ? id::YES : NIL;
  };

  int compared = 0;
  int exhausted = 0;
  int failures = 0;
  int points_compared = 0;
  for (int n = 0; n < Forms && failures < 3; ++n) {
    apply_settings();
    Node node = generator.form(n % 5 + 1);
    std::vector<Point> points{point(), point(), point(), point()};
    Outcome outcome = check(node, points);
    if (outcome.kind == Outcome::Exhausted) {
      ++exhausted;
      continue;
    }
    ++compared;
    points_compared += outcome.points_compared;
    if (std::getenv("VELMAR_ORACLE_TRACE")) {
      std::printf("%s\n  -> %s (%d points)\n", outcome.input.c_str(), outcome.simplified.c_str(),
                  outcome.points_compared);
    }
    if (outcome.kind == Outcome::Agreed) continue;
    ++failures;
    Outcome smallest = reduce(node, points, outcome);
    ADD_FAILURE() << (smallest.kind == Outcome::LispFailure ? "LISP error " : "value changed ") << smallest.detail
                  << "\n  input:      " << smallest.input << "\n  simplified: " << smallest.simplified
                  << "\n  (found as " << outcome.input << ")";
  }
  // Nearly every form must have been compared, not lost to exhaustion, and
  // most points must have had a value on both sides.
  EXPECT_GE(compared, Forms * 9 / 10) << exhausted << " forms exhausted a store";
  EXPECT_GE(points_compared, compared * 4 / 2) << "too few points had a value";
  RecordProperty("forms_compared", compared);
  RecordProperty("points_compared", points_compared);
  RecordProperty("forms_exhausting_a_store", exhausted);
}

const OracleSettings OracleRuns[] = {
    {"expanded_three_variables", true, true, false, 3, 1001},
    {"expanded_two_variables", true, true, false, 2, 2002},
    {"unexpanded", false, true, false, 2, 3003},
    {"negative_exponents", true, true, true, 2, 4004},
    {"unreduced", true, false, false, 2, 5005},
};
INSTANTIATE_TEST_SUITE_P(Settings, SimplifyOracleTest, testing::ValuesIn(OracleRuns),
                         [](const testing::TestParamInfo<OracleSettings>& info) { return info.param.name; });

}  // namespace
