// The natives of factoring, differentiation and integration, bound before
// the calculator's interim natives fill the commands still waiting.
#include "calc/calculus.h"
#include "calc/factoring.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "math/simplifier.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

constexpr Binding CalculusNatives[] = {
    {id::FACTOR, FACTOR},       {id::MFACTOR, MFACTOR},   {id::PFACTOR, PFACTOR},     {id::FSTEPS, FSTEPS},
    {id::BUILDPROD, BUILDPROD}, {id::DIFF, DIFF},         {id::INTEGRATE, INTEGRATE}, {id::MKDEFINT, MKDEFINT},
    {id::INDEFINT, INDEFINT},   {id::INT_FRM, INT_FRM},   {id::DEFINT, DEFINT},       {id::DEFINT2, DEFINT2},
    {id::SIMPSON, SIMPSON},
};

}  // namespace

void bind_calculus_natives() {
  for (const Binding& binding : CalculusNatives) function_cell(binding.identifier) = binding.native;
  // Roots of products take out the perfect powers of the product's factors.
  root_factoring = FACTOR;
}
