// The LISP functions over the value tables that lesson rules call.
#pragma once

// (value table column count) -> YES when one of the entries count - 1 down
// to 0 of that column of the value table equals the value, else NIL. Table,
// column and count are their evaluated values (GET_EVAL) taken as small
// integers, table and column 1-based; the value is evaluated numerically
// and compared in single precision, as the tables store it. A count beyond
// the table counts to its end; anything that is not a small integer, or a
// table or column outside the tables, gives NIL.
void MEMB_COL();
// The same along a row, stepping through its columns.
void MEMB_ROW();
