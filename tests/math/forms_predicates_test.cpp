// The predicates on forms, FREEP and the variables of an expression.
#include "forms_support.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

// Tests questions asked about a form as it is written, without simplifying it first. Most answers
// are YES or NIL, compared as printed text, while the C++ helpers return bool. Several tests
// depend on details of shape, such as which factor comes last or whether a fraction is a QUOT or a
// RATNUM. FREEP also reads the global SLV4VAR, which its test sets beforehand.
class FormPredicates : public FormsTest {};

// Expects exactly YES or NIL according to holds, so a predicate that answered with another non-NIL
// value would fail.
struct PredicateCase {
  void (*native)();
  const char* name;
  const char* input;
  bool holds;
};

// Forms are judged as written: (QUOT 4 2) is not an integer, although its value is 2, and (SUM 1
// 2) is not a number. NEG_Q sees a leading sign in an integer, a NEG or a numerator, and therefore
// misses (QUOT 1 -2) and (PROD -1 x). POSITIVE_Q means neither negative nor zero in that same
// sense, so an unknown x passes. EVENP and ODDP both fail for a non-integer, so neither may be
// used as the negation of the other.
TEST_F(FormPredicates, NumberAndSignPredicates) {
  const PredicateCase cases[] = {
      {NUMP, "NUMP", "3", true},
      {NUMP, "NUMP", "5000", true},
      {NUMP, "NUMP", "(RATNUM 1 2)", true},
      {NUMP, "NUMP", "(QUOT 1 2)", true},
      {NUMP, "NUMP", "(QUOT (NEG 1) (QUOT 2 3))", true},
      {NUMP, "NUMP", "(NEG (QUOT 1 2))", true},
      {NUMP, "NUMP", "(QUOT 1 x)", false},
      {NUMP, "NUMP", "(SUM 1 2)", false},
      {NUMP, "NUMP", "x", false},
      {INTEGER_Q, "INTEGER_Q", "3", true},
      {INTEGER_Q, "INTEGER_Q", "(NEG 3)", true},
      {INTEGER_Q, "INTEGER_Q", "(QUOT 4 2)", false},
      {INTEGER_Q, "INTEGER_Q", "x", false},
      {RAT_Q, "RAT_Q", "(QUOT x 2)", true},
      {RAT_Q, "RAT_Q", "(RATNUM 1 2)", true},
      {RAT_Q, "RAT_Q", "(NEG (QUOT 1 2))", true},
      {RAT_Q, "RAT_Q", "3", false},
      {FRACTION_Q, "FRACTION_Q", "(QUOT 3 4)", true},
      {FRACTION_Q, "FRACTION_Q", "(RATNUM 3 4)", true},
      {FRACTION_Q, "FRACTION_Q", "(NEG (QUOT 3 4))", true},
      {FRACTION_Q, "FRACTION_Q", "(QUOT (NEG 3) 4)", true},
      {FRACTION_Q, "FRACTION_Q", "(QUOT x 4)", false},
      {FRACTION_Q, "FRACTION_Q", "3", false},
      {NEG_Q, "NEG_Q", "-3", true},
      {NEG_Q, "NEG_Q", "-5000", true},
      {NEG_Q, "NEG_Q", "3", false},
      {NEG_Q, "NEG_Q", "5000", false},
      {NEG_Q, "NEG_Q", "(QUOT -1 2)", true},
      {NEG_Q, "NEG_Q", "(RATNUM -1 2)", true},
      {NEG_Q, "NEG_Q", "(QUOT (NEG x) 2)", true},
      {NEG_Q, "NEG_Q", "(QUOT 1 -2)", false},
      {NEG_Q, "NEG_Q", "(NEG x)", true},
      {NEG_Q, "NEG_Q", "(PROD -1 x)", false},
      {POSITIVE_Q, "POSITIVE_Q", "0", false},
      {POSITIVE_Q, "POSITIVE_Q", "3", true},
      {POSITIVE_Q, "POSITIVE_Q", "x", true},
      {POSITIVE_Q, "POSITIVE_Q", "-1", false},
      {EVENP, "EVENP", "4", true},
      {EVENP, "EVENP", "-4", true},
      {EVENP, "EVENP", "(NEG 4)", true},
      {EVENP, "EVENP", "5000", true},
      {EVENP, "EVENP", "7", false},
      {EVENP, "EVENP", "x", false},
      {ODDP, "ODDP", "7", true},
      {ODDP, "ODDP", "-7", true},
      {ODDP, "ODDP", "5001", true},
      {ODDP, "ODDP", "0", false},
      {ODDP, "ODDP", "(QUOT 1 3)", false},
  };
  for (const PredicateCase& c : cases) {
    EXPECT_EQ(call(c.native, {c.input}), c.holds ? "YES" : "NIL") << c.name << " " << c.input;
  }
}

// UNDEFP and SENTP go by the tag: a zero denominator alone is not undefined, and a stripped
// relation is not a sentence. CONST_Q looks inside the form and accepts the constants e, i and #
// as well as functions of numbers, but one variable is enough to fail.
TEST_F(FormPredicates, KindPredicatesAndConstants) {
  const PredicateCase cases[] = {
      {UNDEFP, "UNDEFP", "(UNDEFINED (QUOTE (QUOT 1 0)))", true},
      {UNDEFP, "UNDEFP", "(QUOT 1 0)", false},
      {SENTP, "SENTP", "(SENTENCE EQC x 1)", true},
      {SENTP, "SENTP", "(EQC x 1)", false},
      {CONST_Q, "CONST_Q", "(SUM 2 e)", true},
      {CONST_Q, "CONST_Q", "(PROD i #)", true},
      {CONST_Q, "CONST_Q", "(FUNC (QUOTE (SIN 3)))", true},
      {CONST_Q, "CONST_Q", "(SUM 2 x)", false},
      {CONST_Q, "CONST_Q", "7", true},
  };
  for (const PredicateCase& c : cases) {
    EXPECT_EQ(call(c.native, {c.input}), c.holds ? "YES" : "NIL") << c.name << " " << c.input;
  }
}

// In a product the radical has to be the last factor: 3 times a root of 2 counts, and the reversed
// product does not. The integer test walks the arithmetic heads, so a root written with (QUOT 1 2)
// passes while the same exponent as (RATNUM 1 2) fails, since canonical tags are not accepted. The
// two answers are independent, as (PWR 2 (QUOT 1 2)) satisfies both.
TEST_F(FormPredicates, RadicalsAndFormsBuiltFromIntegers) {
  const struct {
    const char* input;
    bool radical, from_integers;
  } cases[] = {
      {"(IRAT (1 (2 RATNUM 1 2)))", true, false},
      {"(PWR x (QUOT 1 2))", true, false},
      {"(PWR x (RATNUM 1 3))", true, false},
      {"(PWR 2 (QUOT 1 2))", true, true},
      {"(PWR x 2)", false, false},
      {"(PROD 3 (PWR 2 (RATNUM 1 2)))", true, false},
      {"(PROD (PWR 2 (QUOT 1 2)) 3)", false, true},
      {"3", false, true},
      {"(QUOT 2 3)", false, true},
      {"(PWR 2 -1)", false, true},
      {"(NEG (SUM 1 2))", false, true},
      {"(DIF 4 (PROD 2 3))", false, true},
      {"(SUM 1 x)", false, false},
      {"(FUNC (QUOTE (SIN 1)))", false, false},
  };
  for (const auto& c : cases) {
    LispValue x = held(c.input);
    EXPECT_EQ(is_radical(x), c.radical) << c.input;
    EXPECT_EQ(built_from_integers(x), c.from_integers) << c.input;
    LPOP();
  }
}

TEST_F(FormPredicates, HeadTests) {
  LispValue sum = held("(SUM 1 2)");
  EXPECT_TRUE(is_sum_form(sum));
  EXPECT_FALSE(is_prod_form(sum));
  EXPECT_TRUE(is_func_form(held("(FUNC (QUOTE (f x)))")));
  EXPECT_TRUE(is_mat_form(held("(MAT (QUOTE (1 1 0)))")));
  EXPECT_TRUE(is_poly_form(held("(POLY (1))")));
  // The bare identifier NEG is an atom and has no head, so it must not be taken for a negation.
  EXPECT_FALSE(is_neg_form(held("NEG")));
}

// NIL does not prove that the variable occurs: relations and derivatives answer NIL even here,
// where x is absent from them. A matrix is handed back as it is, which is neither YES nor NIL;
// inside a sum that non-NIL value counts as true, and the sum answers YES although the matrix
// holds x. Callers should test for NIL rather than compare with YES.
TEST_F(FormPredicates, FreepOfTheSolversVariable) {
  // FREEP takes the variable from this global cell and not as an argument, so a stale value would
  // change every answer below.
  value_cell(id::SLV4VAR) = id::ch('x');
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"y", "YES"},
      {"x", "NIL"},
      {"3", "YES"},
      {"(FIXED_POINT (QUOT 314 100))", "YES"},
      {"(RATNUM 1 2)", "YES"},
      {"(SUM y 2)", "YES"},
      {"(SUM y x)", "NIL"},
      {"(PWR x 2)", "NIL"},
      {"(NEG y)", "YES"},
      {"(NEG x)", "NIL"},
      {"(FUNC (QUOTE (SIN y)))", "YES"},
      {"(FUNC (QUOTE (SIN x)))", "NIL"},
      {"(FUNC (QUOTE (LOGA 2 x)))", "NIL"},
      {"(FUNC (QUOTE (MAX x 2)))", "NIL"},
      {"(FUNC (QUOTE (MIN 1 2)))", "YES"},
      {"(INDEFINT y t)", "YES"},
      {"(MAT (QUOTE (1 1 x)))", "(MAT (QUOTE (1 1 x)))"},
      {"(SUM (MAT (QUOTE (1 1 x))) 1)", "YES"},
      {"(SENTENCE EQC y 1)", "NIL"},
      {"(DERIV1 f 1)", "NIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(FREEP, {c.input}), c.expected) << c.input;
}

// Both lists come back sorted and without duplicates: (SUM z a) gives (a z), and x used twice is
// listed once. Heads and function names are not counted, but a dotted tail is. expr_variables
// leaves out the constants that expr_identifiers keeps. UNIVARATEP follows the longer list: it
// returns the single identifier, so (PROD 2 e) gives e, and NIL for none or several.
TEST_F(FormPredicates, VariablesOfAnExpression) {
  const struct {
    const char* input;
    const char* variables;
    const char* identifiers;
    const char* univariate;
  } cases[] = {
      {"(SUM (PROD e x) (PWR y i))", "(x y)", "(e i x y)", "NIL"},
      {"(SUM z a)", "(a z)", "(a z)", "NIL"},
      {"(SUM x (PROD 2 x))", "(x)", "(x)", "x"},
      {"(PROD 2 e)", "NIL", "(e)", "e"},
      {"(FUNC (QUOTE (SIN X)))", "(X)", "(X)", "X"},
      {"3", "NIL", "NIL", "NIL"},
      {"(SUM x . y)", "(x y)", "(x y)", "NIL"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(expr_variables, {c.input}), c.variables) << c.input;
    EXPECT_EQ(call(expr_identifiers, {c.input}), c.identifiers) << c.input;
    EXPECT_EQ(call(UNIVARATEP, {c.input}), c.univariate) << c.input;
  }
  // A search for one given identifier, which may be a constant such as e and may stand in a quoted
  // function argument or a dotted tail.
  struct Occurrence {
    const char* input;
    char wanted;
    bool found;
  };
  const Occurrence occurrences[] = {
      {"x", 'x', true},      {"y", 'x', false},       {"(SUM 1 (PROD 2 x))", 'x', true},
      {"(SUM 1 2)", 'x', false}, {"(SUM y . x)", 'x', true}, {"(PWR e i)", 'e', true},
      {"(FUNC (QUOTE (SIN z)))", 'z', true}, {"NIL", 'x', false},
  };
  for (const Occurrence& o : occurrences) {
    // The cast keeps the character code from going negative where char is signed.
    EXPECT_EQ(contains_identifier(held(o.input), id::ch(static_cast<unsigned char>(o.wanted))), o.found) << o.input;
    LPOP();
  }
  // The pi glyph and "#" are constants too.
  LispValue pi_times_x = held("(PROD 2 x)");
  // Overwrites the 2 in place, which turns the form into the pi glyph times x. The cdr step skips
  // the head PROD.
  car_of(cdr_of(pi_times_x)) = id::ch(16);
  EXPECT_EQ(call(expr_variables, {"(PROD # x)"}), "(x)");
  // x is still a factor, so having a constant beside it is not enough.
  EXPECT_TRUE(const_q(pi_times_x) == false);
  // Now x is replaced as well. With both operands constant the same form passes, which shows that
  // const_q reads the current contents each time.
  car_of(cdr_of(cdr_of(pi_times_x))) = id::ch('#');
  EXPECT_TRUE(const_q(pi_times_x));
}

}  // namespace
