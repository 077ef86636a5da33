// Random and malformed matrix forms through every matrix command and the
// arithmetic (SUM, DIF, PROD, QUOT, NEG, PWR): nothing crashes or reads past
// a list, every command leaves one result, a refusal reports exactly one
// error, and every matrix that comes back is well formed and holds prefix
// forms only. Fixed seed, a bounded number of forms.
#include <random>
#include <string>
#include <vector>

#include "matrix_fixture.h"

namespace {

class FormMaker {
 public:
  explicit FormMaker(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // A small element: numbers, letters, sums, quotients (one by zero),
  // relations, functions and now and then a matrix.
  std::string element(int depth) {
    static const char* const atoms[] = {"0", "1", "-2", "3", "x", "y", "e", "i", "(QUOT 1 2)", "(QUOT 1 0)",
                                        "(SENTENCE EQC x 1)", "(FUNC (QUOTE (SIN x)))", "(PWR x 2)",
                                        "\"t\"", "(SUM x 1)", "(NEG y)"};
    if (depth > 0 && below(6) == 0) return matrix(depth - 1);
    return atoms[below(static_cast<int>(std::size(atoms)))];
  }

  // A matrix form, well formed about half the time; otherwise with wrong
  // dimensions, a wrong element count, a dotted tail or another shape.
  std::string matrix(int depth) {
    static const char* const dimensions[] = {"1", "2", "3", "4", "0", "-1", "5", "x", "(SUM 1 1)", "100000"};
    const bool proper = below(2) == 0;
    if (!proper) malformed_made = true;
    const int rows = 1 + below(3), columns = 1 + below(4);
    std::string r = proper ? std::to_string(rows) : dimensions[below(10)];
    std::string c = proper ? std::to_string(columns) : dimensions[below(10)];
    int count = rows * columns;
    if (!proper) count = below(3) == 0 ? count + below(3) - 1 : below(14);
    if (!proper && below(8) == 0) {
      static const char* const shapes[] = {"(MAT)", "(MAT 5)", "(MAT (QUOTE 5))", "(MAT (QUOTE (1 1 2)) 3)",
                                           "(MAT (QUOTE (1)))"};
      return shapes[below(5)];
    }
    std::string text = "(MAT (QUOTE (" + r + " " + c;
    for (int k = 0; k < count; ++k) text += " " + element(depth);
    if (!proper && below(6) == 0) text += " . 7";
    return text + ")))";
  }

  // A typed parameter: a fitting index, an unfitting one, or no number.
  std::string parameter() {
    static const char* const typed[] = {"1", "2", "3", "4", "0", "-1", "5", "x", "(QUOT 1 2)", "100000000000"};
    return typed[below(10)];
  }

  // An operand of the arithmetic.
  std::string operand(int depth) { return below(3) == 0 ? element(depth) : matrix(depth); }

  // Set once a malformed matrix form was made; the caller clears it.
  bool malformed_made = false;

 private:
  std::mt19937 random_;
};

// Whether a matrix form that comes back holds prefix forms only and, when
// it was built from well-formed matrices (`from_sound`), is well formed.
void expect_sound(LispValue result, bool from_sound, const std::string& input) {
  if (!is_mat_form(result)) return;
  if (from_sound) {
    EXPECT_TRUE(is_matrix(result)) << input << "\n-> " << parser_support::show(result);
  }
  for (LispValue head : {id::POLY, id::RATNUM, id::IRAT, id::RPOL}) {
    EXPECT_FALSE(contains_head(result, head)) << input << "\n-> " << parser_support::show(result);
  }
}

constexpr int Forms = 1500;

TEST_F(MatrixTest, CommandsSurviveRandomAndMalformedForms) {
  FormMaker maker(20241);
  struct Command {
    void (*native)();
    int parameters;
  };
  const Command commands[] = {{DET, 0},   {INVERSE, 0}, {TRANSPOSE, 0}, {MATRIX_TRACE, 0}, {SELECT, 2},
                              {EXROW, 2}, {MULROW, 2},  {ELEM, 3},      {ADDROW, 3},       {MATRIX, 2}};
  for (int n = 0; n < Forms; ++n) {
    const std::string current = maker.matrix(1);
    for (const Command& command : commands) {
      std::vector<std::string> texts{current};
      for (int p = 0; p < command.parameters; ++p) texts.push_back(maker.parameter());
      std::string input;
      for (const std::string& t : texts) input += t + " ";
      calc_screen_test::Errors.clear();
      const int depth = StackTop;
      std::vector<LispValue> values;
      for (const std::string& t : texts) values.push_back(datum(t.c_str()));
      LispValue result = NIL;
      switch (values.size()) {
        case 1: result = run(command.native, {values[0]}); break;
        case 3: result = run(command.native, {values[0], values[1], values[2]}); break;
        default: result = run(command.native, {values[0], values[1], values[2], values[3]}); break;
      }
      LPUSH(result);
      if (result == NIL) {
        EXPECT_EQ(errors().size(), 1u) << input;
      } else {
        EXPECT_NE(result, id::SMERROR) << input;
        EXPECT_TRUE(errors().empty()) << input;
        // Every command but GETELEMENT builds its matrix afresh.
        expect_sound(result, command.native != SELECT, input);
      }
      StackTop = depth;
    }
    // ROW on the form as the current expression, with a random line.
    const int depth = StackTop;
    value_cell(id::DISPLAY) = datum(current.c_str());
    std::string line = maker.parameter();
    for (int k = maker.below(6); k > 0; --k) line += " " + std::string(maker.below(2) ? "x" : "2");
    calc_screen_test::Errors.clear();
    ParamMode = true;
    const LispValue result = run_text(ROW, line);
    LPUSH(result);
    EXPECT_EQ(result == NIL, errors().size() == 1u) << current << " ROW " << line;
    expect_sound(result, true, current + " ROW " + line);
    StackTop = depth;
  }
}

TEST_F(MatrixTest, ArithmeticSurvivesRandomAndMalformedForms) {
  FormMaker maker(777);
  static const char* const heads[] = {"SUM", "DIF", "PROD", "QUOT"};
  static const char* const exponents[] = {"2", "3", "0", "-1", "(QUOT 1 2)", "x"};
  for (int n = 0; n < Forms; ++n) {
    std::string form;
    maker.malformed_made = false;
    switch (maker.below(3)) {
      case 0: form = "(NEG " + maker.operand(1) + ")"; break;
      case 1: form = "(PWR " + maker.operand(1) + " " + exponents[maker.below(6)] + ")"; break;
      default:
        form = std::string("(") + heads[maker.below(4)] + " " + maker.operand(1) + " " + maker.operand(1) + ")";
        break;
    }
    const int depth = StackTop;
    const LispValue input = datum(form.c_str());
    const LispValue result = run(SIMP, {input});
    LPUSH(result);
    EXPECT_NE(result, id::SMERROR) << form;
    expect_sound(result, !maker.malformed_made, form);
    StackTop = depth;
  }
}

}  // namespace
