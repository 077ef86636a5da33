// The FunctionCells of the matrix commands' identifiers, and the
// simplifier's hook for arithmetic with matrices.
#include "calc/matrices.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "math/simplifier.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

constexpr Binding MatrixNatives[] = {
    {id::MATRIX, MATRIX}, {id::ROW, ROW},         {id::ELEM, ELEM},           {id::SELECT, SELECT},
    {id::EXROW, EXROW},   {id::MULROW, MULROW},   {id::ADDROW, ADDROW},       {id::DET, DET},
    {id::INVERSE, INVERSE}, {id::TRANSPOSE, TRANSPOSE}, {id::MATRIX_TRACE, MATRIX_TRACE},
};

}  // namespace

// Binds every matrix command and fills the simplifier's matrix hook.
void bind_matrix_natives() {
  for (const Binding& binding : MatrixNatives) function_cell(binding.identifier) = binding.native;
  matrix_arithmetic = {matrix_add, matrix_multiply, matrix_scale, matrix_divide, matrix_negate};
}
