// Reading, checking and building matrix forms.
#include "calc/matrix_forms.h"

#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// A dimension that lies from 1 to `most`, or 0.
int dimension(LispValue v, int most) {
  if (!is_small_int(v)) return 0;
  const int n = small_int_value(v);
  return n >= 1 && n <= most ? n : 0;
}

// The data list of (MAT (QUOTE data)), or NIL when the form has another
// shape.
LispValue matrix_data(LispValue x) {
  if (!is_mat_form(x)) return NIL;
  LispValue quoted = cdr_of(x);
  if (!is_pair(quoted) || cdr_of(quoted) != NIL) return NIL;
  quoted = car_of(quoted);
  if (!has_head(quoted, id::QUOTE) || !is_pair(cdr_of(quoted)) || cdr_of(cdr_of(quoted)) != NIL) return NIL;
  return car_of(cdr_of(quoted));
}

// The elements after the two dimensions of a data list.
LispValue data_elements(LispValue data) { return cdr_or_nil(cdr_or_nil(data)); }

}  // namespace

// The elements are counted only up to one more than the largest matrix
// holds, so a long or circular list ends the count at once.
bool read_matrix_shape(LispValue x, MatrixShape& shape) {
  const LispValue data = matrix_data(x);
  if (!is_pair(data) || !is_pair(cdr_of(data))) return false;
  MatrixShape read{dimension(car_of(data), MatrixMaxRows), dimension(car_of(cdr_of(data)), MatrixMaxColumns)};
  if (read.rows == 0 || read.columns == 0) return false;
  int count = 0;
  LispValue rest = data_elements(data);
  for (; is_pair(rest) && count <= read.count(); rest = cdr_of(rest)) ++count;
  if (count != read.count() || rest != NIL) return false;
  shape = read;
  return true;
}

LispValue matrix_element(LispValue x, int index) {
  LispValue rest = data_elements(matrix_data(x));
  for (int i = 0; i < index && is_pair(rest); ++i) rest = cdr_of(rest);
  return car_or_self(rest);
}

bool matrix_element_holds(LispValue x, LispValue head) {
  for (LispValue rest = data_elements(matrix_data(x)); is_pair(rest); rest = cdr_of(rest)) {
    if (contains_head(car_of(rest), head)) return true;
  }
  return false;
}

// e11 ... erc -> (e11 ... erc) -> (r c e11 ... erc) -> (MAT (QUOTE (r c ...)))
void build_matrix_from_top(const MatrixShape& shape) {
  forms::list_of_top(shape.count());
  LPUSH(small_int(shape.columns));
  SWAP();
  CONS();
  LPUSH(small_int(shape.rows));
  SWAP();
  CONS();
  forms::wrap_quoted(id::MAT);
}

void push_element_value(int matrix_slot, int index) {
  LPUSH(matrix_element(slot_value(matrix_slot), index));
  EVAL();
}
