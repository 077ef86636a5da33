// The one place where the engine's groups of natives are bound, and the
// start values of the arity bytes.
#include "math/engine_natives.h"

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
#include "math/lesson_operators.h"
#include "math/numeric.h"
#include "math/simplifier.h"
#include "math/parser.h"

namespace {

// Connects the identifiers that head LISP forms to the C++ functions that EVAL calls for them. The
// forms group is bound here from a constant table of pairs, while the other groups are bound by
// their own routines, called in turn. The arity bytes are then rebuilt from the lesson operator
// table, a step that can also be run alone without touching the function cells.
struct Binding {
  // Several identifiers may share one native: DOT and PAREN both map to marker_argument, so (DOT
  // 5) and (PAREN 5) both give 5.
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

// Binds the natives of the expression forms.
void bind_forms_natives() {
  // Assigning through function_cell replaces whatever the cell held, so repeating the loop leaves
  // the same bindings.
  for (const Binding& binding : FormsNatives) function_cell(binding.identifier) = binding.native;
}

}  // namespace

// Every identifier 0, then the lesson operator table's arities.
void set_start_arities() {
  // The operator table names only some identifiers, so without this pass the others would keep an
  // arity set earlier.
  for (int n = 0; n < IdentifierCapacity; ++n) Identifiers.arity[n] = 0;
  // Must follow the clearing loop, which would otherwise wipe these values.
  for (const LessonOperator& entry : LessonOperators) arity_of(entry.identifier) = entry.arity;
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
  // Overwrites every arity byte, so an arity set before this call does not survive it.
  set_start_arities();
}
