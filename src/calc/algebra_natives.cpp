// The FunctionCells of the algebra commands' identifiers, through which the
// command loop and the evaluator call them.
#include "calc/algebra.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

// The commands of their own; the builders, SIMP, CANCEL and the plain
// selectors are bound with the engine's forms and simplifier.
constexpr Binding AlgebraNatives[] = {
    {id::RECIP, RECIP},     {id::SUBS, SUBS},       {id::TERM, TERM},       {id::COEFF, COEFF},
    {id::NTHFACT, NTHFACT}, {id::MOD, MOD},         {id::INT, INT},         {id::VALUE, VALUE},
    {id::RANDOM, RANDOM},   {id::FTORIAL, FTORIAL}, {id::COMBINE, COMBINE}, {id::PERMUTE, PERMUTE},
    {id::TREE, TREE},       {id::TABLE, TABLE},     {id::MAKE, MAKE},       {id::WRITE, WRITE},
};

}  // namespace

// Binds every algebra command to its identifier.
void bind_algebra_natives() {
  for (const Binding& binding : AlgebraNatives) function_cell(binding.identifier) = binding.native;
}
