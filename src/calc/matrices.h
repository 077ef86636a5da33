// The calculator's matrices of up to 3 rows and 4 columns: the commands
// that create and fill them, the row operations, determinant, inverse,
// transpose and trace, and the element-wise arithmetic that the simplifier
// calls when an operand is a matrix.
//
// Natives follow the stack convention: x is the current expression, then
// the typed parameters in order; comments give (arguments) -> result. Typed
// parameters have the student's stored values put in first. Every error is
// reported through the calculator's error reporter and leaves NIL, so the
// current expression stays as it was.
#pragma once

// ---- creating and filling ---------------------------------------------------------------

// (x r c) -> the r × c matrix of zeros; x is not used.
void MATRIX();
// (text) -> the current matrix with row i replaced: the text holds the row
// number and then one expression per column.
void ROW();
// (x i j v) -> x with element (i, j) set to v.
void ELEM();
// (x i j) -> element (i, j) of x.
void SELECT();

// ---- row operations ---------------------------------------------------------------------

// (x i j) -> x with rows i and j exchanged.
void EXROW();
// (x i k) -> x with every element of row i multiplied by k.
void MULROW();
// (x k i j) -> x with row j replaced by k · row i + row j.
void ADDROW();

// ---- square matrices --------------------------------------------------------------------

// (x) -> the determinant of x.
void DET();
// (x) -> the inverse matrix of x.
void INVERSE();
// (x) -> the transpose of x.
void TRANSPOSE();
// (x) -> the sum of x's diagonal.
void MATRIX_TRACE();

// ---- element-wise arithmetic ------------------------------------------------------------
// The operands are evaluated values; each element is computed with the
// canonical arithmetic and stored back as its prefix form. An operand that
// is no well-formed matrix leaves the prefix form of the operation.

// (a b) -> the matrix of the sums of corresponding elements when a and b
// have the same size and no element holds a matrix, else (SUM a b).
void matrix_add();
// (a b) -> the matrix product when a has as many columns as b has rows
// and no element holds a matrix, else (PROD a b).
void matrix_multiply();
// (m s) -> every element of m times the scalar s.
void matrix_scale();
// (m s) -> every element of m divided by the scalar s.
void matrix_divide();
// (m) -> every element of m negated.
void matrix_negate();

// Binds the matrix commands to their identifiers and hands the element-wise
// arithmetic to the simplifier.
void bind_matrix_natives();
