// The term order (base classes, bases, power lists) and the display order
// of a term's factors.
#include "forms_support.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

// Pins two separate orders. The term order decides where terms stand in canonical sums, by
// comparing power lists pair by pair and, inside those, bases by class and then within the class.
// The display order rearranges the factors of a single term by rank and depends on the global
// RADOUT, so the tests that use it set that cell first. The two must not be mixed, as the constant
// i already shows: it has base class 0 but display rank 1.
class TermOrder : public FormsTest {};

TEST_F(TermOrder, BaseClasses) {
  const struct {
    const char* base;
    int expected;
  } cases[] = {
      {"5", 0},  {"-5000", 0}, {"(RATNUM 1 2)", 0}, {"i", 0}, {"a", 1}, {"e", 1}, {"H", 1}, {"L", 1},
      {"N", 1},  {"q", 1},     {"I", 2},            {"J", 2}, {"K", 2}, {"O", 2}, {"R", 2}, {"x", 2},
      {"j", 2},  {"k", 2},     {"o", 2},            {"r", 2}, {"z", 2}, {"FOO", 2},
      {"(FUNC (QUOTE (SIN x)))", 3},                {"(POLY (1 (x . 1)) (1))", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base_class(held(c.base)), c.expected) << c.base;
    // held leaves its value on the stack, so it is popped before the next row.
    LPOP();
  }
  EXPECT_EQ(base_class(id::ch('#')), 1);
  EXPECT_EQ(base_class(id::ch(16)), 1);
}

// The comparison functions must return exactly -1, 0 or 1, since the rows are checked with
// EXPECT_EQ and not by sign alone.
struct OrderCase {
  const char* first;
  const char* second;
  int expected;
};

// Different classes settle the matter at once, so a comes before x. Within a class the rule
// depends on the kind: numbers go by value, so 2/3 follows 3/5 because 2*5 = 10 exceeds 3*3 = 9.
// The constant i comes before the numbers of its own class. Functions go by the numbering of their
// names and then by argument, so this order is not alphabetical.
TEST_F(TermOrder, CompareBases) {
  const OrderCase cases[] = {
      {"x", "y", -1},
      {"y", "x", 1},
      {"x", "x", 0},
      {"a", "x", -1},  // class 1 before class 2
      {"x", "b", 1},
      {"2", "x", -1},
      {"2", "3", -1},
      {"3", "2", 1},
      {"(RATNUM 1 2)", "1", -1},
      {"(RATNUM 2 3)", "(RATNUM 3 5)", 1},
      {"i", "2", -1},
      {"2", "i", 1},
      {"i", "i", 0},
      {"i", "a", -1},
      {"(FUNC (QUOTE (SIN x)))", "x", 1},
      {"(FUNC (QUOTE (SIN x)))", "(FUNC (QUOTE (COS x)))", -1},  // SIN is numbered before COS
      {"(FUNC (QUOTE (SIN x)))", "(FUNC (QUOTE (SIN y)))", -1},
      {"(FUNC (QUOTE (SIN x)))", "(FUNC (QUOTE (SIN x)))", 0},
      {"(POLY (1 (x . 1)) (1))", "(POLY (1 (x . 1)) (2))", -1},
      {"(POLY (1 (x . 1)) (2))", "(POLY (1 (x . 1)) (2))", 0},
      {"(POLY (1 (x . 2)))", "x", 1},
      {"(POLY (1 (x . 1)) (1))", "x", 1},
  };
  for (const OrderCase& c : cases) {
    LispValue a = held(c.first);
    LispValue b = held(c.second);
    EXPECT_EQ(compare_bases(a, b), c.expected) << c.first << " vs " << c.second;
    StackTop -= 2;
  }
}

// The rows agree with a walk from the front that compares bases first and exponents second. For
// ((x . 1) (y . 1)) against ((y . 2)), x comes before y and the answer is -1 before any exponent
// is read. A list that runs out first is the smaller one, except against a leading i. Exponents
// may be fractions: x to the 1/2 comes before x.
TEST_F(TermOrder, ComparePowerLists) {
  const OrderCase cases[] = {
      {"((x . 2))", "((x . 1))", 1},
      {"((x . 1))", "((x . 2))", -1},
      {"NIL", "((x . 1))", -1},
      {"((x . 1))", "NIL", 1},
      {"((i . 1))", "NIL", -1},  // a term in i sorts after the constant term
      {"NIL", "((i . 1))", 1},
      {"((x . 1) (y . 1))", "((y . 2))", -1},
      {"((x . 1))", "((x . 1) (y . 1))", -1},
      {"((x . 1) (y . 1))", "((x . 1) (y . 1))", 0},
      {"((a . 1) (x . 1))", "((x . 1))", -1},
      {"((x RATNUM 1 2))", "((x . 1))", -1},
      {"NIL", "NIL", 0},
  };
  for (const OrderCase& c : cases) {
    LispValue p = held(c.first);
    LispValue q = held(c.second);
    EXPECT_EQ(compare_power_lists(p, q), c.expected) << c.first << " vs " << c.second;
    StackTop -= 2;
  }
}

// Tries 100 ordered pairs, each base with itself included, where the equation can hold only for 0.
// A sort that relies on this comparison needs the property; without it, the same terms could end
// up in an order that depends on how they were entered.
TEST_F(TermOrder, ComparisonIsAntisymmetric) {
  const char* bases[] = {"3", "(RATNUM 1 2)", "i", "a", "e", "x", "y", "(FUNC (QUOTE (SIN x)))",
                         "(FUNC (QUOTE (LN x)))", "(POLY (1 (x . 1)) (1))"};
  for (const char* first : bases) {
    for (const char* second : bases) {
      LispValue a = held(first);
      LispValue b = held(second);
      EXPECT_EQ(compare_bases(a, b), -compare_bases(b, a)) << first << " vs " << second;
      StackTop -= 2;
    }
  }
}

// The rank comes from the base while RADOUT is NIL, so a square root of 2 ranks 0 like any numeric
// base and x cubed ranks 2 like x.
TEST_F(TermOrder, DisplayRanks) {
  value_cell(id::RADOUT) = NIL;  // square roots rank like other bases
  const struct {
    const char* pair;
    int rank;
  } cases[] = {
      {"(2 RATNUM 1 2)", 0}, {"(a . 1)", 1}, {"(i . 2)", 1}, {"(q . 1)", 1},
      {"(x . 3)", 2},        {"(K . 1)", 2}, {"((FUNC (QUOTE (SIN x))) . 1)", 3},
      {"((POLY (1 (x . 1)) (1)) RATNUM 1 2)", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display_rank(held(c.pair)), c.rank) << c.pair;
    LPOP();
  }
}

// Factors of equal rank keep their incoming order: y stays before x, although the term order would
// put x first. Sorting with an unstable method would break this.
TEST_F(TermOrder, DisplayOrderIsStableByRank) {
  value_cell(id::RADOUT) = NIL;
  EXPECT_EQ(call(display_order, {"((y . 1) (x . 1) (a . 1) (2 RATNUM 1 2))"}),
            "((2 RATNUM 1 2) (a . 1) (y . 1) (x . 1))");
  EXPECT_EQ(call(display_order, {"(((FUNC (QUOTE (SIN x))) . 1) (x . 2) (3 RATNUM 1 2))"}),
            "((3 RATNUM 1 2) (x . 2) ((FUNC (QUOTE (SIN x))) . 1))");
  EXPECT_EQ(call(display_order, {"NIL"}), "NIL");
}

// With RADOUT on, a factor with exponent 1/2 moves behind the others, whether the exponent is a
// RATNUM or a QUOT. The two roots keep their order between themselves, so the numeric one still
// precedes y.
TEST_F(TermOrder, SquareRootsGoLastWithRadicalOutput) {
  // The pairs are dotted: (y QUOT 1 2) is y with the exponent (QUOT 1 2), not a list of four
  // items.
  const char* factors = "((3 RATNUM 1 2) (x . 1) (y QUOT 1 2))";
  value_cell(id::RADOUT) = NIL;
  EXPECT_EQ(call(display_order, {factors}), "((3 RATNUM 1 2) (x . 1) (y QUOT 1 2))");
  // On whenever it is not NIL: YES, the lessons' T, and its start value,
  // the identifier itself.
  for (LispValue on : {id::YES, id::T, id::RADOUT}) {
    value_cell(id::RADOUT) = on;
    EXPECT_EQ(call(display_order, {factors}), "((x . 1) (3 RATNUM 1 2) (y QUOT 1 2))") << on;
  }
  // RADOUT is still on here from the last pass of the loop. An exponent of 1/3 keeps the ordinary
  // rank of its base, so the special rule covers square roots and not every radical.
  EXPECT_EQ(display_rank(held("(x RATNUM 1 3)")), 2);
}

}  // namespace
