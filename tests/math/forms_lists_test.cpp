// Selectors, DIFSUBST and LEXEQP, the multiset list functions, the
// recorded PUT, and what the engine binder sets up.
#include "forms_support.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "math/forms.h"

using namespace forms_test;

namespace {

// Covers the helpers that the rest of the form code leans on: taking forms apart, rewriting
// differences, treating lists as multisets, and the state that binding leaves in identifier cells.
// Most tests are tables of printed results. The last three instead read the global cells (PROPS,
// arities and function cells) directly, because the effect of those functions lies there and not
// just in a return value.
class FormUtilities : public FormsTest {};

using Case = NativeCase;

// A form without the wanted part is read as if it had a neutral one: the denominator and the
// exponent default to 1, and the numerator and the base to the whole form. Callers can thus split
// x into x over 1 or x to the power 1 without testing the head. LS and RS both return the whole
// form when there is no relation, matching the view of an expression e as e = e.
TEST_F(FormUtilities, Selectors) {
  const Case cases[] = {
      {NUMER, "NUMER", {"(QUOT x 2)"}, "x"},
      {DENOM, "DENOM", {"(QUOT x 2)"}, "2"},
      {NUMER, "NUMER", {"(RATNUM 3 4)"}, "3"},
      {DENOM, "DENOM", {"(RATNUM 3 4)"}, "4"},
      {NUMER, "NUMER", {"(RPOL (POLY (1)) (POLY (2)))"}, "(POLY (1))"},
      {DENOM, "DENOM", {"(RPOL (POLY (1)) (POLY (2)))"}, "(POLY (2))"},
      {NUMER, "NUMER", {"(SUM x 1)"}, "(SUM x 1)"},
      {DENOM, "DENOM", {"(SUM x 1)"}, "1"},
      {BASE, "BASE", {"(PWR x 3)"}, "x"},
      {EXPONENT, "EXPONENT", {"(PWR x 3)"}, "3"},
      {BASE, "BASE", {"y"}, "y"},
      {EXPONENT, "EXPONENT", {"y"}, "1"},
      {LS, "LS", {"(SENTENCE LTC x 2)"}, "x"},
      {RS, "RS", {"(SENTENCE LTC x 2)"}, "2"},
      {LS, "LS", {"(SUM x 1)"}, "(SUM x 1)"},
      {RS, "RS", {"(SUM x 1)"}, "(SUM x 1)"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// The rewrite goes into every level: in (DIF (DIF a b) c) the inner difference becomes (SUM a (NEG
// b)) and the outer one adds (NEG c). A negative integer is written as NEG of its absolute value,
// but subtracting -3 or (NEG y) gives a plain addend and not a double negation. Quoted function
// arguments are rewritten too, and a list with a dotted tail keeps that tail.
TEST_F(FormUtilities, DifsubstWritesDifferencesAsSums) {
  const Case cases[] = {
      {DIFSUBST, "DIFSUBST", {"-3"}, "(NEG 3)"},
      {DIFSUBST, "DIFSUBST", {"3"}, "3"},
      {DIFSUBST, "DIFSUBST", {"(DIF x 3)"}, "(SUM x (NEG 3))"},
      {DIFSUBST, "DIFSUBST", {"(DIF x y)"}, "(SUM x (NEG y))"},
      {DIFSUBST, "DIFSUBST", {"(DIF x -3)"}, "(SUM x 3)"},
      {DIFSUBST, "DIFSUBST", {"(DIF x (NEG y))"}, "(SUM x y)"},
      {DIFSUBST, "DIFSUBST", {"(DIF (DIF a b) c)"}, "(SUM (SUM a (NEG b)) (NEG c))"},
      {DIFSUBST, "DIFSUBST", {"(PROD -2 (DIF x 1))"}, "(PROD (NEG 2) (SUM x (NEG 1)))"},
      {DIFSUBST, "DIFSUBST", {"(FUNC (QUOTE (SIN (DIF x 1))))"}, "(FUNC (QUOTE (SIN (SUM x (NEG 1)))))"},
      {DIFSUBST, "DIFSUBST", {"(SUM a . b)"}, "(SUM a . b)"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// Order and nesting position do not matter in the matching rows, but the operators and the number
// of occurrences do: (SUM x x) differs from (SUM x y), and a PROD differs from a SUM of the same
// operands. A difference matches its sum form, as (DIF x y) and (SUM (NEG y) x) show. The answer
// is the identifier YES or NIL.
TEST_F(FormUtilities, LexeqpComparesTheSymbolsUsed) {
  const Case cases[] = {
      {LEXEQP, "LEXEQP", {"(SUM x y)", "(SUM y x)"}, "YES"},
      {LEXEQP, "LEXEQP", {"(DIF x y)", "(SUM (NEG y) x)"}, "YES"},
      {LEXEQP, "LEXEQP", {"(PROD 2 (SUM a b))", "(PROD (SUM b a) 2)"}, "YES"},
      {LEXEQP, "LEXEQP", {"(SUM x y)", "(SUM x z)"}, "NIL"},
      {LEXEQP, "LEXEQP", {"(PROD 2 x)", "(SUM 2 x)"}, "NIL"},
      {LEXEQP, "LEXEQP", {"(SUM x x)", "(SUM x y)"}, "NIL"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// Occurrences are paired one to one, and the order comes from the first list. INTERSECT of (a b a
// c) and (a a d) keeps both a's; LISTDIF with (a d) removes the first a, ignores the unmatched d,
// and leaves (b a c). Elements match by structure, so equal sums count as the same. When LISTDIF
// removes everything it returns (1) and not NIL, as fits a list of factors whose product is then
// 1; callers must not test for an empty result.
TEST_F(FormUtilities, MultisetIntersectionAndDifference) {
  const Case cases[] = {
      {INTERSECT, "INTERSECT", {"(a b a c)", "(a a d)"}, "(a a)"},
      {INTERSECT, "INTERSECT", {"(a b a)", "(b a)"}, "(a b)"},
      {INTERSECT, "INTERSECT", {"(x)", "NIL"}, "NIL"},
      {INTERSECT, "INTERSECT", {"((SUM x 1) 2)", "(3 (SUM x 1))"}, "((SUM x 1))"},
      {LISTDIF, "LISTDIF", {"(a b a c)", "(a d)"}, "(b a c)"},
      {LISTDIF, "LISTDIF", {"(a b a c)", "(a a)"}, "(b c)"},
      {LISTDIF, "LISTDIF", {"(a)", "(a)"}, "(1)"},
      {LISTDIF, "LISTDIF", {"((SUM x 1) 2)", "((SUM x 1))"}, "(2)"},
      {LISTDIF, "LISTDIF", {"(a b)", "NIL"}, "(a b)"},
  };
  check_native_cases(std::begin(cases), std::end(cases));
}

// Guards against destructive list work. Both functions get the same two lists, so a cell
// overwritten by either would show in the text printed at the end. Each LPOP discards a result
// that is not needed here.
TEST_F(FormUtilities, ListArgumentsAreNotChanged) {
  LispValue a = held("(a b a c)");
  LispValue b = held("(a a d)");
  LPUSH(a);
  LPUSH(b);
  INTERSECT();
  LPOP();
  LPUSH(a);
  LPUSH(b);
  LISTDIF();
  LPOP();
  EXPECT_EQ(printed(a), "(a b a c)");
  EXPECT_EQ(printed(b), "(a a d)");
}

// record_put returns the stored value and makes it visible to GET, and it also adds (identifier
// property value) to the front of PROPS. The exact lists expected here require PROPS to be empty
// when the test starts.
TEST_F(FormUtilities, RecordedPutKeepsTheTriplesNewestFirst) {
  EXPECT_EQ(call(record_put, {"x", "COLOR", "RED"}), "RED");
  EXPECT_EQ(call(GET, {"x", "COLOR"}), "RED");
  EXPECT_EQ(printed(value_cell(id::PROPS)), "((x COLOR RED))");
  EXPECT_EQ(call(record_put, {"y", "SIZE", "3"}), "3");
  EXPECT_EQ(printed(value_cell(id::PROPS)), "((y SIZE 3) (x COLOR RED))");
}

// The arity table is set by the binder and not derived from how the identifiers are used. The
// relations in the table carry 255, while constants and variables such as e and x have 0.
TEST_F(FormUtilities, EngineBinderSetsStartArities) {
  const struct {
    LispValue identifier;
    int arity;
  } cases[] = {
      {id::SUM, 2},      {id::PWR, 2},       {id::SIN, 1},      {id::LOGA, 2},     {id::ch(16), 0},
      {id::ch('e'), 0},  {id::ch('x'), 0},   {id::EQC, 255},    {id::NEC, 255},    {id::LTC, 255},
      {id::DEFINT, 4},   {id::MDERIV2, 3},   {id::SENTENCE, 3}, {id::EQUAL, 2},    {id::KEY_TEST, 0},
      {id::SUBST, 1},    {id::GET_SUBST, 1}, {id::RATNUM, 2},   {id::SUMDIF, 2},   {id::NIL, 0},
      {id::YES, 0},      {id::CONS, 0},      {id::V0, 0},       {id::QUOTE, 1},    {id::NULL_, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(arity_of(c.identifier), c.arity) << identifier_name(c.identifier);
  // arity_of gives access to the stored entry itself, so it can be assigned. This gives f an arity
  // by hand, and binding again must put it back to 0: a second bind resets the state and does not
  // merely add to it.
  arity_of(id::ch('f')) = 1;
  bind_engine_natives();
  EXPECT_EQ(arity_of(id::ch('f')), 0);
}

TEST_F(FormUtilities, EngineBinderBindsTheFormsNatives) {
  for (LispValue head : {id::FUNC, id::RATNUM, id::SENTENCE, id::UNDEFINED, id::WRITE_FORM, id::MAT, id::DERIV1,
                         id::IPOINT, id::FIXED_POINT, id::DOT, id::PAREN, id::HSPACE, id::DEGREE, id::BACK, id::CYAN,
                         id::MAGENTA, id::WHITE, id::PREFIX, id::SIMP, id::CANON, id::MAKEPOLY, id::MKPOLY, id::NUMER,
                         id::DENOM, id::BASE, id::EXPONENT, id::LS, id::RS, id::ADD, id::SUB, id::MUL, id::DIV,
                         id::EXPT, id::NEGATE, id::NUMP, id::INTEGER_Q, id::RAT_Q, id::FRACTION_Q, id::NEG_Q,
                         id::POSITIVE_Q, id::CONST_Q, id::EVENP, id::ODDP, id::UNDEFP, id::SENTP, id::FREEP,
                         id::UNIVARATEP, id::DIFSUBST, id::LEXEQP, id::INTERSECT, id::LISTDIF, id::GET_ALGREAD,
                         id::EVAL_SUBST, id::GET_SUBST, id::GET_EVAL, id::CLEAR_SUBST, id::CLEAR_VALUE}) {
    // Checks that a native is present, not which one; calling the natives is left to the tests
    // that know their arguments.
    EXPECT_NE(function_cell(head), nullptr) << identifier_name(head);
  }
  // These names serve as tags, kinds or value holders and must have an empty function cell. A list
  // headed by POLY or RPOL is therefore data with no native behind its head.
  for (LispValue marker : {id::POLY, id::IRAT, id::RPOL, id::INTEGER, id::VARIABLE, id::PROPS, id::SUMDIF, id::LIMIT}) {
    EXPECT_EQ(function_cell(marker), nullptr) << identifier_name(marker);
  }
}

}  // namespace
