// Conversions between canonical kinds, and the constructors of forms,
// terms and polynomials.
#include "forms_support.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

// Checks that conversions change the representation and not the value: NIL is the answer where the
// target kind has no direct equivalent, and no arithmetic is done to find one. The later tests
// cover the constructors that the canonical kinds are built with. A term is a list of a
// coefficient and (base . exponent) pairs, so (2 (x . 1)) is 2x and (5) is a constant term.
class FormConversions : public FormsTest {};

using Case = NativeCase;

// A wrapper is opened when it holds exactly one constant term that is an integer. A denominator
// has to be 1 already: (RATNUM 4 1) gives 4, but 6 over 2 as an RPOL gives NIL because the
// division is not carried out. An empty (POLY) gives NIL and not 0, and so does an unevaluated
// (SUM 1 2).
TEST_F(FormConversions, ToInteger) {
  const Case cases[] = {
      {to_integer, "to_integer", {"7"}, "7"},
      {to_integer, "to_integer", {"5000"}, "5000"},
      {to_integer, "to_integer", {"(RATNUM 4 1)"}, "4"},
      {to_integer, "to_integer", {"(RATNUM 1 2)"}, "NIL"},
      {to_integer, "to_integer", {"(POLY (5))"}, "5"},
      {to_integer, "to_integer", {"(IRAT (-2))"}, "-2"},
      {to_integer, "to_integer", {"(POLY ((RATNUM 1 2)))"}, "NIL"},
      {to_integer, "to_integer", {"(POLY (1 (x . 1)))"}, "NIL"},
      {to_integer, "to_integer", {"(POLY (1 (x . 1)) (2))"}, "NIL"},
      {to_integer, "to_integer", {"(POLY)"}, "NIL"},
      {to_integer, "to_integer", {"(RPOL (POLY (6)) (POLY (1)))"}, "6"},
      {to_integer, "to_integer", {"(RPOL (POLY (6)) (POLY (2)))"}, "NIL"},
      {to_integer, "to_integer", {"x"}, "NIL"},
      {to_integer, "to_integer", {"(SUM 1 2)"}, "NIL"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// to_ratnum gives an integer the denominator 1 and joins two constant polynomials, 2 over 3, into
// (RATNUM 2 3). to_irat wraps numbers, variables and functions as a single term, but refuses a
// POLY even when that holds just x. In the printed term (1 (2 RATNUM 1 2)) the inner list is the
// dotted pair 2 . (RATNUM 1 2), that is, 2 to the power 1/2.
TEST_F(FormConversions, ToRatnumAndToIrat) {
  const Case cases[] = {
      {to_ratnum, "to_ratnum", {"3"}, "(RATNUM 3 1)"},
      {to_ratnum, "to_ratnum", {"(RATNUM 1 2)"}, "(RATNUM 1 2)"},
      {to_ratnum, "to_ratnum", {"(POLY (4))"}, "(RATNUM 4 1)"},
      {to_ratnum, "to_ratnum", {"(IRAT ((RATNUM 1 3)))"}, "(RATNUM 1 3)"},
      {to_ratnum, "to_ratnum", {"(RPOL (POLY (2)) (POLY (3)))"}, "(RATNUM 2 3)"},
      {to_ratnum, "to_ratnum", {"(RPOL (POLY (1 (x . 1))) (POLY (3)))"}, "NIL"},
      {to_ratnum, "to_ratnum", {"(POLY (1 (x . 1)))"}, "NIL"},
      {to_ratnum, "to_ratnum", {"x"}, "NIL"},
      {to_irat, "to_irat", {"3"}, "(IRAT (3))"},
      {to_irat, "to_irat", {"(RATNUM 1 2)"}, "(IRAT ((RATNUM 1 2)))"},
      {to_irat, "to_irat", {"x"}, "(IRAT (1 (x . 1)))"},
      {to_irat, "to_irat", {"(FUNC (QUOTE (SIN x)))"}, "(IRAT (1 ((FUNC (QUOTE (SIN x))) . 1)))"},
      {to_irat, "to_irat", {"(IRAT (1 (2 RATNUM 1 2)))"}, "(IRAT (1 (2 RATNUM 1 2)))"},
      {to_irat, "to_irat", {"(POLY (1 (x . 1)))"}, "NIL"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// Zero has two outcomes: the integer 0 becomes (POLY (0)), but (IRAT (0)) becomes the bare integer
// 0, so callers cannot count on a POLY head. An RPOL becomes a polynomial if its denominator is
// (POLY (1)); with (POLY (2)) the answer is NIL and the coefficient is not halved. In the other
// direction (RATNUM 2 3) is split over numerator and denominator, and an IRAT numerator keeps its
// own tag.
TEST_F(FormConversions, ToPolyAndToRpol) {
  const Case cases[] = {
      {to_poly, "to_poly", {"3"}, "(POLY (3))"},
      {to_poly, "to_poly", {"0"}, "(POLY (0))"},
      {to_poly, "to_poly", {"(RATNUM 1 2)"}, "(POLY ((RATNUM 1 2)))"},
      {to_poly, "to_poly", {"x"}, "(POLY (1 (x . 1)))"},
      {to_poly, "to_poly", {"(POLY (2 (x . 1)))"}, "(POLY (2 (x . 1)))"},
      {to_poly, "to_poly", {"(IRAT (2 (3 RATNUM 1 2)))"}, "(POLY (2 (3 RATNUM 1 2)))"},
      {to_poly, "to_poly", {"(IRAT (0))"}, "0"},
      {to_poly, "to_poly", {"(RPOL (POLY (1 (x . 1))) (POLY (1)))"}, "(POLY (1 (x . 1)))"},
      {to_poly, "to_poly", {"(RPOL (POLY (1 (x . 1))) (POLY (2)))"}, "NIL"},
      {to_poly, "to_poly", {"(SENTENCE EQC x 1)"}, "NIL"},
      {to_rpol, "to_rpol", {"3"}, "(RPOL (POLY (3)) (POLY (1)))"},
      {to_rpol, "to_rpol", {"x"}, "(RPOL (POLY (1 (x . 1))) (POLY (1)))"},
      {to_rpol, "to_rpol", {"(RATNUM 2 3)"}, "(RPOL (POLY (2)) (POLY (3)))"},
      {to_rpol, "to_rpol", {"(POLY (1 (x . 1)))"}, "(RPOL (POLY (1 (x . 1))) (POLY (1)))"},
      {to_rpol, "to_rpol", {"(IRAT (1 (2 RATNUM 1 2)))"}, "(RPOL (IRAT (1 (2 RATNUM 1 2))) (POLY (1)))"},
      {to_rpol, "to_rpol", {"(RPOL (POLY (1)) (POLY (2)))"}, "(RPOL (POLY (1)) (POLY (2)))"},
      {to_rpol, "to_rpol", {"(MAT (QUOTE (1 1 x)))"}, "NIL"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// A value that is already a relation is returned as it stands, and a stripped one such as (GEC a
// b) does not get its SENTENCE tag back.
TEST_F(FormConversions, ToSentence) {
  const Case cases[] = {
      {to_sentence, "to_sentence", {"5"}, "(SENTENCE EQC 5 5)"},
      {to_sentence, "to_sentence", {"(SENTENCE LTC x 1)"}, "(SENTENCE LTC x 1)"},
      {to_sentence, "to_sentence", {"(GEC a b)"}, "(GEC a b)"},
  };
  check_native_cases(std::begin(cases), std::end(cases));

  // A plain expression becomes an equation whose two sides are one object.
  push_datum("(SUM x 1)");
  // Works in place on the top stack slot: the argument pushed above is replaced by the sentence,
  // which is then read from the same slot.
  to_sentence();
  LispValue sentence = slot_value(StackTop);
  // The sentence is (SENTENCE EQC lhs rhs), so two cdr steps reach the left side and three the
  // right. EXPECT_EQ compares the values themselves, not their printed text, so two equal copies
  // would fail. Because the sides are shared, code that changes one in place changes the other as
  // well.
  EXPECT_EQ(car_of(cdr_of(cdr_of(sentence))), car_of(cdr_of(cdr_of(cdr_of(sentence)))));
}

// MKPOLY reads coefficients from the highest power down: (1 0 -2) in x has powers 2, 1 and 0, the
// zero is dropped, and the result is ((1 (x . 2)) (-2)). It returns an untagged term list, NIL
// when no coefficient is left. MAKEPOLY adds the tag and turns NIL or a lone zero term into the
// integer 0, but keeps a zero term that follows another. make_term leaves out the power pair for
// exponent 0.
TEST_F(FormConversions, PolynomialConstructors) {
  const Case cases[] = {
      {MAKEPOLY, "MAKEPOLY", {"NIL"}, "0"},
      {MAKEPOLY, "MAKEPOLY", {"((0))"}, "0"},
      {MAKEPOLY, "MAKEPOLY", {"((3))"}, "(POLY (3))"},
      {MAKEPOLY, "MAKEPOLY", {"((1 (x . 1)) (0))"}, "(POLY (1 (x . 1)) (0))"},
      {MKPOLY, "MKPOLY", {"(1 0 -2)", "x"}, "((1 (x . 2)) (-2))"},
      {MKPOLY, "MKPOLY", {"(3 4)", "y"}, "((3 (y . 1)) (4))"},
      {MKPOLY, "MKPOLY", {"(0 0)", "x"}, "NIL"},
      {MKPOLY, "MKPOLY", {"(5)", "x"}, "((5))"},
      {MKPOLY, "MKPOLY", {"NIL", "x"}, "NIL"},
      {make_term, "make_term", {"4", "0", "x"}, "(4)"},
      {make_term, "make_term", {"4", "2", "x"}, "(4 (x . 2))"},
      {make_term, "make_term", {"(RATNUM 1 2)", "1", "t"}, "((RATNUM 1 2) (t . 1))"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// The constructors assemble lists without normalising: (RATNUM 6 4) is not reduced, so lowest
// terms are up to the caller. SENTENCE takes the relation first, while make_sentence takes it
// between the two sides; mixing them up would build a malformed form. The contents of FUNC,
// UNDEFINED and WRITE_FORM are put under QUOTE.
TEST_F(FormConversions, ListConstructors) {
  const Case cases[] = {
      {RATNUM, "RATNUM", {"6", "4"}, "(RATNUM 6 4)"},
      {SENTENCE, "SENTENCE", {"EQC", "x", "2"}, "(SENTENCE EQC x 2)"},
      {make_sentence, "make_sentence", {"x", "LTC", "2"}, "(SENTENCE LTC x 2)"},
      {make_rpol, "make_rpol", {"(POLY (1))", "(POLY (2))"}, "(RPOL (POLY (1)) (POLY (2)))"},
      {make_func, "make_func", {"SIN", "x"}, "(FUNC (QUOTE (SIN x)))"},
      {UNDEFINED, "UNDEFINED", {"(QUOT 1 0)"}, "(UNDEFINED (QUOTE (QUOT 1 0)))"},
      {WRITE_FORM, "WRITE_FORM", {"(\"a\" x)"}, "(WRITE_FORM (QUOTE (\"a\" x)))"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

}  // namespace
