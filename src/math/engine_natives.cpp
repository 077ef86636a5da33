// The one place where the engine's groups of natives are bound, and the
// start values of the arity bytes.
#include "math/engine_natives.h"

#include <cstdint>

#include "calc/algebra.h"
#include "calc/calculus.h"
#include "calc/calculator_natives.h"
#include "calc/defers.h"
#include "calc/lesson_variables.h"
#include "calc/matrices.h"
#include "calc/solving.h"
#include "graph/graph_commands.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "math/simplifier.h"
#include "math/parser.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

// The natives of the expression forms.
constexpr Binding FormsNatives[] = {
    {id::FUNC, FUNC},
    {id::RATNUM, RATNUM},
    {id::SENTENCE, SENTENCE},
    {id::UNDEFINED, UNDEFINED},
    {id::WRITE_FORM, WRITE_FORM},
    {id::MAT, MAT},
    {id::DERIV1, DERIV1},
    {id::IPOINT, IPOINT},
    {id::FIXED_POINT, marker_argument},
    {id::DOT, marker_argument},
    {id::PAREN, marker_argument},
    {id::HSPACE, marker_argument},
    {id::DEGREE, marker_argument},
    {id::BACK, marker_argument},
    {id::CYAN, marker_argument},
    {id::MAGENTA, marker_argument},
    {id::WHITE, marker_argument},
    {id::PREFIX, PREFIX},
    {id::SIMP, SIMP},
    {id::CANON, CANON},
    {id::MAKEPOLY, MAKEPOLY},
    {id::MKPOLY, MKPOLY},
    {id::NUMER, NUMER},
    {id::DENOM, DENOM},
    {id::BASE, BASE},
    {id::EXPONENT, EXPONENT},
    {id::LS, LS},
    {id::RS, RS},
    {id::ADD, ADD},
    {id::SUB, SUB},
    {id::MUL, MUL},
    {id::DIV, DIV},
    {id::EXPT, EXPT},
    {id::NEGATE, NEGATE},
    {id::NUMP, NUMP},
    {id::INTEGER_Q, INTEGER_Q},
    {id::RAT_Q, RAT_Q},
    {id::FRACTION_Q, FRACTION_Q},
    {id::NEG_Q, NEG_Q},
    {id::POSITIVE_Q, POSITIVE_Q},
    {id::CONST_Q, CONST_Q},
    {id::EVENP, EVENP},
    {id::ODDP, ODDP},
    {id::UNDEFP, UNDEFP},
    {id::SENTP, SENTP},
    {id::FREEP, FREEP},
    {id::UNIVARATEP, UNIVARATEP},
    {id::DIFSUBST, DIFSUBST},
    {id::LEXEQP, LEXEQP},
    {id::INTERSECT, INTERSECT},
    {id::LISTDIF, LISTDIF},
};

struct StartArity {
  LispValue identifier;
  std::uint8_t arity;
};

// No fixed number of arguments: the decoder yields the bare identifier.
constexpr std::uint8_t NoArity = 255;

// The arities of the identifiers that the lesson decoder's operator table
// names, each once.
constexpr StartArity StartArities[] = {
    {id::SUM, 2},         {id::DIF, 2},         {id::PROD, 2},       {id::QUOT, 2},
    {id::PWR, 2},         {id::SIN, 1},         {id::COS, 1},        {id::TAN, 1},
    {id::LOG, 1},         {id::LN, 1},          {id::LOGA, 2},       {id::ARCTAN, 1},
    {id::EXP, 1},         {id::ch(16), 0},      {id::ch('e'), 0},    {id::WRITE_FORM, 1},
    {id::SIGN, 1},        {id::NEG, 1},         {id::SIMP, 1},       {id::ABS, 1},
    {id::FUNC, 1},        {id::ARCCOS, 1},      {id::ARCSIN, 1},     {id::SEC, 1},
    {id::CSC, 1},         {id::COT, 1},         {id::MIN, 2},        {id::MAX, 2},
    {id::BACK, 1},        {id::CYAN, 1},        {id::MAGENTA, 1},    {id::WHITE, 1},
    {id::FIXED_POINT, 1}, {id::QUOTE, 1},       {id::LIST, 1},       {id::ARCSEC, 1},
    {id::ARCCSC, 1},      {id::ARG1, 1},        {id::ARG2, 1},       {id::CHOOSE, 1},
    {id::DEFINT, 4},      {id::DERIV1, 2},      {id::DIFF, 2},       {id::EQC, NoArity},
    {id::GEC, NoArity},   {id::GTC, NoArity},   {id::INDEFINT, 2},   {id::LEC, NoArity},
    {id::LIMIT, 4},       {id::LTC, NoArity},   {id::MDERIV2, 3},    {id::MDERIV3, 3},
    {id::NEC, NoArity},   {id::RAND, 2},        {id::NIL, 0},        {id::ARCCOT, 1},
    {id::SENTENCE, 3},    {id::SIGMA, 4},       {id::SUBSCRIPT, 2},  {id::TAB1, 2},
    {id::TAB2, 2},        {id::UNDEF, 1},       {id::SUBST, 1},      {id::CANCEL, 1},
    {id::FACTOR, 1},      {id::EVAND, 1},       {id::CONST_Q, 1},    {id::EQP, 2},
    {id::EQUAL, 2},       {id::EVENP, 1},       {id::FRACTION_Q, 1}, {id::GEP, 2},
    {id::GTP, 2},         {id::INTEGER_Q, 1},   {id::LEP, 2},        {id::LTP, 2},
    {id::MEMB_COL, 4},    {id::MEMB_ROW, 4},    {id::MENU_TEST, 1},  {id::NEG_Q, 1},
    {id::NEP, 2},         {id::NONNULL, 1},     {id::NOT, 1},        {id::NULL_, 1},
    {id::NUMP, 1},        {id::ODDP, 1},        {id::ONEP, 1},       {id::EVOR, 1},
    {id::POSITIVE_Q, 1},  {id::RAT_Q, 1},       {id::SENTP, 1},      {id::YES, 0},
    {id::UNDEFP, 1},      {id::UNIVARATEP, 1},  {id::IDP, 1},        {id::ZEROP, 1},
    {id::BASE, 1},        {id::CLEAR_SUBST, 1}, {id::CLEAR_VALUE, 1}, {id::DENOM, 1},
    {id::EXPONENT, 1},    {id::GET_ALGREAD, 1}, {id::GET_EVAL, 1},   {id::GET_SUBST, 1},
    {id::LS, 1},          {id::NUMER, 1},       {id::RS, 1},         {id::RATNUM, 2},
    {id::LEXEQP, 2},      {id::EQEXPRP, 4},     {id::KEY_TEST, 0},   {id::DOT, 1},
    {id::PAREN, 1},       {id::HSPACE, 1},      {id::DEGREE, 1},     {id::DEFINT2, 4},
    {id::SUMDIF, 2},
};

// Binds the natives of the expression forms.
void bind_forms_natives() {
  for (const Binding& binding : FormsNatives) function_cell(binding.identifier) = binding.native;
}

}  // namespace

// Every identifier 0, then the operator table's arities.
void set_start_arities() {
  for (int n = 0; n < IdentifierCapacity; ++n) Identifiers.arity[n] = 0;
  for (const StartArity& start : StartArities) arity_of(start.identifier) = start.arity;
}

// Binds every group of the engine's natives and sets the arities.
void bind_engine_natives() {
  bind_forms_natives();
  bind_lesson_variable_natives();
  bind_numeric_natives();
  bind_simplifier_natives();
  bind_parser_natives();
  bind_algebra_natives();
  bind_defer_natives();
  bind_calculus_natives();
  bind_matrix_natives();
  bind_solving_natives();
  bind_graph_natives();
  bind_calculator_natives();
  set_start_arities();
}
