// Binds the defer commands and the defers' internal natives to their
// identifiers.
#include "calc/defers.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

// Each row pairs the Lisp identifier, id::X, with the C++ function X; a native without a row is
// not bound here. RUN, CLRDFR_AUX and DODEFER are also called directly from C++, bypassing these
// cells.
constexpr Binding DeferNatives[] = {
    {id::DEFER, DEFER}, {id::STOP, STOP},     {id::RUN, RUN},       {id::STEP, STEP},
    {id::REPEAT, REPEAT}, {id::HALT, HALT},   {id::GO, GO},         {id::EDD, EDD},
    {id::CLRDFR, CLRDFR}, {id::DDIR, DDIR},   {id::SAVE, SAVE},     {id::LOAD, LOAD},
    {id::DEF_DEFER, DEF_DEFER}, {id::CLRDFR_AUX, CLRDFR_AUX}, {id::DODEFER, DODEFER},
};

}  // namespace

void bind_defer_natives() {
  // Assignment replaces whatever function the cell held, so binding a second time leaves the same
  // result.
  for (const Binding& binding : DeferNatives) function_cell(binding.identifier) = binding.native;
}
