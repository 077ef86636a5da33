// Reading, checking and building matrix forms.
#include "calc/matrix_forms.h"

#include "calc/algebra_support.h"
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

// The elements are read only up to one more than the largest matrix
// holds, so a long or circular list ends the reading at once.
bool read_matrix(LispValue x, MatrixView& view) {
  const LispValue data = matrix_data(x);
  if (!is_pair(data) || !is_pair(cdr_of(data))) return false;
  const MatrixShape shape{dimension(car_of(data), MatrixMaxRows), dimension(car_of(cdr_of(data)), MatrixMaxColumns)};
  if (shape.rows == 0 || shape.columns == 0) return false;
  int count = 0;
  LispValue rest = data_elements(data);
  for (; is_pair(rest) && count < shape.count(); rest = cdr_of(rest)) {
    view.elements[static_cast<std::size_t>(count++)] = car_of(rest);
  }
  if (count != shape.count() || rest != NIL) return false;
  view.shape = shape;
  return true;
}

bool small_integer_elements(const MatrixView& view) {
  for (int k = 0; k < view.shape.count(); ++k) {
    if (!is_small_int(view.at(k))) return false;
  }
  return true;
}

bool matrix_element_holds(const MatrixView& view, LispValue head) {
  for (int k = 0; k < view.shape.count(); ++k) {
    if (contains_head(view.at(k), head)) return true;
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

bool matrix_argument(int base, MatrixView& view) {
  if (read_matrix(slot_value(base), view)) return true;
  algebra::return_error(base, matrix_messages::NotMatrix);
  return false;
}

void push_element_value(LispValue element) {
  LPUSH(element);
  if (!is_small_int(element)) EVAL();
}
