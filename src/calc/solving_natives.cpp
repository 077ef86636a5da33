// The FunctionCells of the solver's identifiers.
#include "calc/solving.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

constexpr Binding SolvingNatives[] = {
    {id::SOLVEFOR, SOLVEFOR}, {id::NPSOLVE1, NPSOLVE1}, {id::FREEUP, FREEUP},
    {id::SOL, SOL},           {id::SSTEPS, SSTEPS},
};

}  // namespace

// Binds the solving commands and the solver's steps.
void bind_solving_natives() {
  for (const Binding& binding : SolvingNatives) function_cell(binding.identifier) = binding.native;
}
