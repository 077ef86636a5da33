// The matrix commands on forms the student cannot type: malformed matrix
// forms from lesson data or the LISP console, elements holding matrices or
// relations, symbolic elements, and the order of the checks. The typed
// sessions are the batch transcripts matrix_*.
#include <ostream>

#include "matrix_fixture.h"

namespace {

// Calls the matrix commands directly and checks both the result and the error numbers recorded.
// The CommandCase tables pass the current expression and the parameters as data, and a refusal is
// NIL with exactly one error. ROW has its own table and test because it takes the matrix from the
// DISPLAY cell and the rest from a line of typed text. The last test first gives two letters
// stored values and then uses them as parameters.
struct CommandCase {
  // Serves only to print the case; `native` is what runs, so the two must be kept in step by hand.
  const char* command;
  void (*native)();
  // The current expression first, then the parameters, all as data.
  std::initializer_list<const char*> arguments;
  const char* expected;
  int error;  // 0 for none
};

// The arguments are printed too, because many cases share a command and its name alone would not
// tell them apart.
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.command;
  for (const char* a : c.arguments) *os << ' ' << a;
}

// Copying a case does not copy its arguments: a copied initializer_list still refers to the array
// made for the table. The tables therefore have to outlive the tests, as they do at namespace
// scope.
class MatrixCommandTest : public MatrixTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(MatrixCommandTest, ResultAndError) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(call(c.native, c.arguments), c.expected);
  if (c.error == 0) {
    EXPECT_TRUE(errors().empty());
  } else {
    // Comparing the whole list makes a second report fail the case as surely as a wrong number.
    EXPECT_EQ(errors(), std::vector<int>{c.error});
  }
}

// Forms that are no matrix: wrong dimensions, too few or too many
// elements, an improper list, a form of another shape.
const CommandCase Malformed[] = {
    {"DET", DET, {"(MAT (QUOTE (2 2 1 2 3)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (1 1 1 2)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (0 1)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (4 1 1 2 3 4)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (1 5 1 2 3 4 5)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (-1 -1 1)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (x 1 1)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (1 1 . 5)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (1 1 7 . 5)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (1)))"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE 5))"}, "NIL", 159},
    {"DET", DET, {"(MAT 5)"}, "NIL", 159},
    {"DET", DET, {"(MAT)"}, "NIL", 159},
    {"DET", DET, {"(MAT (QUOTE (1 1 7)) 8)"}, "NIL", 159},
    {"DET", DET, {"(MAT (LIST (1 1 7)))"}, "NIL", 159},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (1 1)))"}, "NIL", 159},
    {"TRANSPOSE", TRANSPOSE, {"(MAT (QUOTE (1 2 3)))"}, "NIL", 159},
    {"MATRIX_TRACE", MATRIX_TRACE, {"(MAT (QUOTE (2 2 1 2 3 4 5)))"}, "NIL", 159},
    {"ELEM", ELEM, {"(MAT (QUOTE (1 1)))", "1", "1", "5"}, "NIL", 159},
    {"SELECT", SELECT, {"(MAT (QUOTE (1 1 2 3)))", "1", "1"}, "NIL", 159},
    {"EXROW", EXROW, {"(MAT (QUOTE (2 1 1)))", "1", "2"}, "NIL", 159},
    {"MULROW", MULROW, {"(MAT (QUOTE (2 1 1)))", "1", "2"}, "NIL", 159},
    {"ADDROW", ADDROW, {"(MAT (QUOTE (2 1 1)))", "1", "1", "2"}, "NIL", 159},
    {"DET", DET, {"(SUM 1 2)"}, "NIL", 159},
};
// The count alone does not decide. (2 2 1 2 3) has three elements for four places, but (4 1 1 2 3
// 4), (1 5 1 2 3 4 5) and (-1 -1 1) have as many as rows times columns and are still refused, for
// four rows, five columns and negative dimensions. The commands with parameters show the same 159
// for a bad form.
INSTANTIATE_TEST_SUITE_P(Malformed, MatrixCommandTest, testing::ValuesIn(Malformed), NameFromPrintedCase());

// Elements holding matrices or relations, and the order of the checks.
const CommandCase Elements[] = {
    {"DET", DET, {"(MAT (QUOTE (1 1 (MAT (QUOTE (1 1 2))))))"}, "NIL", 203},
    {"DET", DET, {"(MAT (QUOTE (2 2 1 (SUM 1 (MAT (QUOTE (1 1 2)))) 3 4)))"}, "NIL", 203},
    {"DET", DET, {"(MAT (QUOTE (1 1 (SENTENCE EQC x 1))))"}, "NIL", 203},
    // Square comes before the elements.
    {"DET", DET, {"(MAT (QUOTE (1 2 (MAT (QUOTE (1 1 2))) 1)))"}, "NIL", 160},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (1 1 (MAT (QUOTE (1 1 2))))))"}, "NIL", 150},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (1 1 (SENTENCE LTC x 1))))"}, "NIL", 150},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (1 2 1 2)))"}, "NIL", 150},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (1 1 0)))"}, "NIL", 150},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (2 2 x x x x)))"}, "NIL", 150},
    // The elements come before square.
    {"MATRIX_TRACE", MATRIX_TRACE, {"(MAT (QUOTE (1 2 (MAT (QUOTE (1 1 2))) 1)))"}, "NIL", 203},
    {"MATRIX_TRACE", MATRIX_TRACE, {"(MAT (QUOTE (1 2 1 2)))"}, "NIL", 160},
    // A matrix element may still be taken, moved or transposed.
    {"SELECT", SELECT, {"(MAT (QUOTE (1 2 (MAT (QUOTE (1 1 2))) 1)))", "1", "1"}, "(MAT (QUOTE (1 1 2)))", 0},
    {"TRANSPOSE", TRANSPOSE, {"(MAT (QUOTE (1 2 (MAT (QUOTE (1 1 2))) 1)))"},
     "(MAT (QUOTE (2 1 (MAT (QUOTE (1 1 2))) 1)))", 0},
};
// The same 1 by 2 matrix with a matrix element gives 160 from DET but 203 from MATRIX_TRACE, which
// fixes the order of their checks. INVERSE answers 150 for each refusal in this table, the
// singular matrix of four x included, whose determinant x*x - x*x is 0.
INSTANTIATE_TEST_SUITE_P(Elements, MatrixCommandTest, testing::ValuesIn(Elements), NameFromPrintedCase());

// Symbolic and unsimplified elements: what is computed is simplified, what
// is only moved stays as it was.
const CommandCase Symbolic[] = {
    {"DET", DET, {"(MAT (QUOTE (1 1 (SUM 1 1))))"}, "2", 0},
    {"DET", DET, {"(MAT (QUOTE (2 2 x 1 1 x)))"}, "(DIF (PWR x 2) 1)", 0},
    {"DET", DET, {"(MAT (QUOTE (3 3 x 0 0 0 y 0 0 0 z)))"}, "(PROD (PROD x y) z)", 0},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (1 1 x)))"}, "(MAT (QUOTE (1 1 (QUOT 1 x))))", 0},
    {"INVERSE", INVERSE, {"(MAT (QUOTE (2 2 x 0 0 1)))"}, "(MAT (QUOTE (2 2 (QUOT 1 x) 0 0 1)))", 0},
    {"MATRIX_TRACE", MATRIX_TRACE, {"(MAT (QUOTE (2 2 x 5 7 x)))"}, "(PROD 2 x)", 0},
    {"MATRIX_TRACE", MATRIX_TRACE, {"(MAT (QUOTE (1 1 (SUM 2 3))))"}, "5", 0},
    {"TRANSPOSE", TRANSPOSE, {"(MAT (QUOTE (1 3 (SUM 1 1) b c)))"}, "(MAT (QUOTE (3 1 (SUM 1 1) b c)))", 0},
    {"EXROW", EXROW, {"(MAT (QUOTE (2 1 (SUM 1 1) b)))", "2", "1"}, "(MAT (QUOTE (2 1 b (SUM 1 1))))", 0},
    {"EXROW", EXROW, {"(MAT (QUOTE (2 1 a b)))", "2", "2"}, "(MAT (QUOTE (2 1 a b)))", 0},
    {"MULROW", MULROW, {"(MAT (QUOTE (2 2 (SUM 1 1) x 3 4)))", "1", "0"}, "(MAT (QUOTE (2 2 0 0 3 4)))", 0},
    {"MULROW", MULROW, {"(MAT (QUOTE (2 2 1 x (SUM 1 2) 4)))", "1", "x"},
     "(MAT (QUOTE (2 2 x (PWR x 2) (SUM 1 2) 4)))", 0},
    {"ADDROW", ADDROW, {"(MAT (QUOTE (2 1 x y)))", "-1", "2", "1"}, "(MAT (QUOTE (2 1 (SUM (NEG y) x) y)))", 0},
    {"ADDROW", ADDROW, {"(MAT (QUOTE (2 1 x y)))", "2", "1", "1"}, "(MAT (QUOTE (2 1 (PROD 3 x) y)))", 0},
    {"ELEM", ELEM, {"(MAT (QUOTE (1 2 a b)))", "1", "2", "(SUM 1 1)"}, "(MAT (QUOTE (1 2 a (SUM 1 1))))", 0},
    {"MATRIX", MATRIX, {"x", "1", "4"}, "(MAT (QUOTE (1 4 0 0 0 0)))", 0},
    {"MATRIX", MATRIX, {"(MAT (QUOTE (1 1 5)))", "3", "1"}, "(MAT (QUOTE (3 1 0 0 0)))", 0},
};
// ADDROW takes the factor, the source row and the target row: -1, 2, 1 turns row 1 into -y + x.
// Source and target may be the same row, so 2, 1, 1 gives 2x + x = 3x. MULROW leaves (SUM 1 2)
// alone in the row it does not multiply, and MATRIX builds its zeros whatever the current
// expression is.
INSTANTIATE_TEST_SUITE_P(Symbolic, MatrixCommandTest, testing::ValuesIn(Symbolic), NameFromPrintedCase());

// ROW reads the rest of its line and works on the current expression.
struct RowCase {
  const char* current;
  // Typed text, unlike `current`, which is LISP data: x+1 here is parsed to (SUM x 1).
  const char* line;
  const char* expected;
  int error;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << "ROW " << c.line << " on " << c.current; }

class RowTest : public MatrixTest, public testing::WithParamInterface<RowCase> {};

TEST_P(RowTest, ReplacesTheRowOrReports) {
  const RowCase& c = GetParam();
  // run_text passes ROW only the line, so the matrix must already be in DISPLAY when it is called.
  value_cell(id::DISPLAY) = datum(c.current);
  ParamMode = true;
  EXPECT_EQ(shown(run_text(ROW, c.line)), c.expected);
  if (c.error == 0) {
    EXPECT_TRUE(errors().empty());
  } else {
    EXPECT_EQ(errors(), std::vector<int>{c.error});
  }
}

// A form that is no matrix gives 130, even when the line would suit its dimensions. A missing row
// number, 1/0, or row 3 of a two-row matrix gives 120, and too few or too many elements for two
// columns give 203. The row number 3/2 is not refused but cut down to row 1.
const RowCase RowCases[] = {
    {"(MAT (QUOTE (2 2 1 2 3)))", "1 5 6", "NIL", 130},
    {"(MAT (QUOTE (4 1 1 2 3 4)))", "1 5", "NIL", 130},
    {"(SUM 1 2)", "1 5", "NIL", 130},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "2 x y", "(MAT (QUOTE (2 2 1 2 x y)))", 0},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "3/2 x y", "(MAT (QUOTE (2 2 x y 3 4)))", 0},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "  1   x   y  ", "(MAT (QUOTE (2 2 x y 3 4)))", 0},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "1 x+1 y", "(MAT (QUOTE (2 2 (SUM x 1) y 3 4)))", 0},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "", "NIL", 120},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "1/0 x y", "NIL", 120},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "3 x y", "NIL", 120},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "1 x", "NIL", 203},
    {"(MAT (QUOTE (2 2 1 2 3 4)))", "1 x y z", "NIL", 203},
};

// Spaces separate the elements and extra ones do not count, so x+1 written without spaces is one
// element.
INSTANTIATE_TEST_SUITE_P(Lines, RowTest, testing::ValuesIn(RowCases), NameFromPrintedCase());

// A parameter holding a stored value counts as that value.
TEST_F(MatrixTest, ParametersHaveStoredValuesPutIn) {
  // Afterwards n stands for 2 and m for 3. The name is pushed before its value, and the single
  // LPOP drops what set_stored_value leaves, so each round ends with the stack as it began.
  for (auto [name, value] : {std::pair{'n', 2}, std::pair{'m', 3}}) {
    LPUSH(id::ch(name));
    LPUSH(small_int(value));
    set_stored_value();
    LPOP();
  }
  EXPECT_EQ(call(MATRIX, {"0", "n", "m"}), "(MAT (QUOTE (2 3 0 0 0 0 0 0)))");
  // Row 2, column 3 of a matrix with three columns is element (2 - 1)*3 + 3 = 6, which is f.
  EXPECT_EQ(call(SELECT, {"(MAT (QUOTE (2 3 a b c d e f)))", "n", "m"}), "f");
  // The value is put in for n, but the sum is not worked out: ELEM stores (SUM 2 1), not 3.
  EXPECT_EQ(call(ELEM, {"(MAT (QUOTE (1 1 a)))", "1", "1", "(SUM n 1)"}), "(MAT (QUOTE (1 1 (SUM 2 1))))");
  EXPECT_EQ(call(MULROW, {"(MAT (QUOTE (1 1 a)))", "1", "n"}), "(MAT (QUOTE (1 1 (PROD 2 a))))");
  // This has to come before the EXROW call below, which adds an error to the same list.
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(call(MATRIX, {"0", "m", "m"}), "(MAT (QUOTE (3 3 0 0 0 0 0 0 0 0 0)))");
  // The range check sees the stored value: m counts as row 3, and the matrix has only two rows.
  EXPECT_EQ(call(EXROW, {"(MAT (QUOTE (2 1 a b)))", "m", "1"}), "NIL");
  EXPECT_EQ(errors(), std::vector<int>{120});
}

}  // namespace
