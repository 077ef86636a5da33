// Random equations and expressions through SOLVEFOR and SSTEPS: relations
// of every kind, functions, quotients, powers, products, matrices and
// undefined parts. Nothing crashes, the solver ends within a fixed budget
// of steps, SLV4ERR is an outcome code, EXPAND is as it was, and a store
// that runs out ends the command, not the program. Fixed seed, bounded.
#include <random>
#include <string>

#include "math/forms_support.h"
#include "solving_fixture.h"

namespace {

class EquationMaker {
 public:
  explicit EquationMaker(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // A random expression as data, at most `depth` operations deep.
  std::string expression(int depth) {
    static const char* const atoms[] = {"x", "x", "x", "y", "0", "1", "2", "-3", "(QUOT 1 2)", "e", "i",
                                        "(FIXED_POINT (QUOT 25 10))"};
    static const char* const specials[] = {"(UNDEFINED (QUOTE (QUOT 1 0)))", "(MAT (QUOTE (1 1 x)))",
                                           "(QUOT x 0)", "(SENTENCE EQC x 1)", "(WRITE_FORM (QUOTE (\"t\")))"};
    static const char* const functions[] = {"SIN", "COS", "TAN", "ARCSIN", "SEC", "LN", "LOG", "ABS", "EXP"};
    static const char* const binary[] = {"SUM", "DIF", "PROD", "QUOT", "PWR"};
    static const char* const exponents[] = {"2", "3", "0", "-1", "(QUOT 1 2)", "(QUOT 2 3)", "x", "4"};
    if (depth == 0 || below(5) == 0) {
      if (below(25) == 0) return specials[below(5)];
      return atoms[below(12)];
    }
    switch (below(6)) {
      case 0: return "(NEG " + expression(depth - 1) + ")";
      case 1:
        if (below(4) == 0) return "(FUNC (QUOTE (LOGA 2 " + expression(depth - 1) + ")))";
        return std::string("(FUNC (QUOTE (") + functions[below(9)] + " " + expression(depth - 1) + ")))";
      default: {
        const char* head = binary[below(5)];
        const std::string right = std::string(head) == "PWR" ? exponents[below(8)] : expression(depth - 1);
        return std::string("(") + head + " " + expression(depth - 1) + " " + right + ")";
      }
    }
  }

  // An equation most of the time; now and then an inequality or a plain
  // expression.
  std::string problem() {
    const int kind = below(10);
    if (kind == 0) return expression(4);
    const char* relation = kind == 1 ? "LTC" : "EQC";
    return std::string("(SENTENCE ") + relation + " " + expression(4) + " " + expression(3) + ")";
  }

  LispValue variable() {
    const int pick = below(20);
    if (pick == 0) return small_int(2);
    if (pick == 1) return id::ch('e');
    return pick < 4 ? id::ch('y') : id::ch('x');
  }

 private:
  std::mt19937 random_;
};

// Far more than any of these equations needs: the solver must end long
// before.
constexpr std::size_t StepBudget = 500;
constexpr int Problems = 700;

TEST_F(SolvingTest, RandomProblemsEndWithAnOutcome) {
  EquationMaker maker(90125);
  int abandoned = 0, solved = 0;
  for (int n = 0; n < Problems; ++n) {
    const std::string text = maker.problem();
    const LispValue v = maker.variable();
    const LispValue expand = maker.below(2) ? id::YES : NIL;
    value_cell(id::EXPAND) = expand;
    value_cell(id::COMPLEX) = maker.below(4) == 0 ? id::YES : NIL;
    const int depth = StackTop;
    const LispValue x = forms_test::held(text.c_str());
    value_cell(id::DISPLAY) = x;
    const bool thrown = run(SOLVEFOR, {x, v}) == id::SMERROR;
    EXPECT_EQ(value_cell(id::EXPAND), expand) << text;
    if (thrown) {
      ++abandoned;
    } else {
      const LispValue code = value_cell(id::SLV4ERR);
      EXPECT_TRUE(is_small_int(code) && small_int_value(code) >= 0 && small_int_value(code) <= 7) << text;
      solved += code == small_int(0);
      int steps = 0;
      for (LispValue s = value_cell(id::SSTEPS); is_pair(s); s = cdr_of(s)) ++steps;
      EXPECT_LT(static_cast<std::size_t>(steps), StepBudget) << text;
      // The driver ran unless a check refused the problem (codes 1 to 4).
      const bool driven = code == small_int(0) || (is_small_int(code) && small_int_value(code) >= 5);
      for (LispValue cleared : {id::SLV4LS, id::SLV4RS, id::KEEP, id::GIVE}) {
        EXPECT_TRUE(!driven || value_cell(cleared) == NIL) << text;
      }
      run(SSTEPS, {value_cell(id::DISPLAY)});
    }
    StackTop = depth;
  }
  // The equations are small: running out of a store stays rare, and many
  // of them are solved.
  EXPECT_LT(abandoned, Problems / 20);
  EXPECT_GT(solved, Problems / 20);
}

}  // namespace
