// A randomized check of the simplifier against numeric evaluation: random
// small prefix forms (integers, rationals, two or three variables, sums,
// differences, products, quotients, negations, integer and rational powers)
// are simplified with SIMP, and at several points the numeric value of the
// result must equal the numeric value of the input. Points where either is
// undefined are skipped.
//
// Variables take positive values only, and rational exponents are put only
// on positive atoms: for those, the power laws the simplifier applies, such
// as (x^a)^b = x^(ab), hold in the real numbers, so every difference found
// is a fault and not a choice of branch.
//
// The seed is fixed and the number of forms bounded, so the run is the same
// every time and takes a few seconds, under the sanitizers too. A failure
// prints the form reduced to a smallest one that still differs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/machine_stack.h"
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
    switch (pick(0, 9)) {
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
      default:
        return operator_node(NodeKind::Pwr, {positive_form(std::min(depth - 1, 2)), rational_exponent()});
    }
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  char variable() { return "xyz"[pick(0, variables_ - 1)]; }

  Node leaf() {
    switch (pick(0, 5)) {
      case 0:
        return integer_node(pick(-5, 9));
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

// The largest magnitude among the values of all subforms of the form on
// top at the point (at least 1): the scale of the rounding errors that the
// evaluation of the unsimplified form can carry.
double operand_scale(const Point& point) {
  double scale = 1.0;
  DUP();
  substitute_point(point);
  // Subforms of the substituted form on top, so reachable while they wait.
  std::vector<LispValue> pending{element(0)};
  while (!pending.empty()) {
    LispValue form = pending.back();
    pending.pop_back();
    double v = numeric_value(form);
    if (!value_failed(v)) scale = std::max(scale, std::fabs(v));
    if (is_pair(form)) {
      for (LispValue rest = cdr_of(form); is_pair(rest); rest = cdr_of(rest)) {
        if (is_pair(car_of(rest))) pending.push_back(car_of(rest));
      }
    }
  }
  LPOP();
  return scale;
}

// Whether two values agree: relatively, with an absolute floor scaled to
// the operands so that results equal to 0 compare sanely.
bool values_agree(double input, double result, double scale) {
  double tolerance = 1e-9 * std::max(std::fabs(input), std::fabs(result)) + 1e-11 * scale;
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
        double scale = operand_scale(point);
        SWAP();
        Evaluation result = value_at_point(point);
        if (input.failed || result.failed) continue;
        ++outcome.points_compared;
        if (!values_agree(input.value, result.value, scale)) {
          std::ostringstream detail;
          detail.precision(17);
          detail << "at x=" << point.numerator[0] << "/" << point.denominator[0] << " y=" << point.numerator[1] << "/"
                 << point.denominator[1] << " z=" << point.numerator[2] << "/" << point.denominator[2]
                 << ": input " << input.value << ", simplified " << result.value;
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
  std::printf("%d forms compared at %d points, %d exhausted a store\n", compared, points_compared, exhausted);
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
