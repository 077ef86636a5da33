// The equation solver and the matrices: the solving routine on the
// equations of a first lesson on equations, and the determinant, inverse
// and product of 3 × 3 integer matrices. bench/compare_sympy.py --solving
// runs the same work in SymPy and Maxima and prints the three side by side.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "calc/matrices.h"
#include "calc/matrix_forms.h"
#include "calc/solving.h"
#include "bench_engine.h"
#include "lisp/builtins.h"
#include "math/forms.h"

namespace {

// The solving routine on the equation parsed once from `text`.
void solve_repeatedly(benchmark::State& state, const char* text) {
  start_engine();
  push_parsed(text);
  const int equation = StackTop;
  for (auto _ : state) {
    LPUSH(slot_value(equation));
    LPUSH(id::ch('x'));
    solve_for();
    benchmark::DoNotOptimize(LPOP());
  }
  LPOP();
}

BENCHMARK_CAPTURE(solve_repeatedly, linear, "2x+3=7")->Name("BM_SolveFor/linear");
BENCHMARK_CAPTURE(solve_repeatedly, even_power, "x^2=9")->Name("BM_SolveFor/even_power");
BENCHMARK_CAPTURE(solve_repeatedly, quadratic, "x^2+3x=4")->Name("BM_SolveFor/quadratic");
BENCHMARK_CAPTURE(solve_repeatedly, product, "(x-1)(x+2)=0")->Name("BM_SolveFor/product");

// Pushes the 3 × 3 matrix with these elements in row order.
void push_matrix(std::initializer_list<int> elements) {
  for (int e : elements) LPUSH(small_int(e));
  build_matrix_from_top(MatrixShape{3, 3});
}

// A matrix of determinant -11 and one of 1.
void push_first_matrix() { push_matrix({2, 1, 3, 0, 4, 1, 5, 2, 6}); }
void push_second_matrix() { push_matrix({1, 2, 0, 0, 1, 3, 0, 0, 1}); }

// `command` on the first matrix, which stays at the bottom of the stack.
void matrix_command_repeatedly(benchmark::State& state, void (*command)()) {
  start_engine();
  push_first_matrix();
  repeat_on_top(state, command);
}

void BM_Determinant3(benchmark::State& state) { matrix_command_repeatedly(state, DET); }
BENCHMARK(BM_Determinant3);

void BM_Inverse3(benchmark::State& state) { matrix_command_repeatedly(state, INVERSE); }
BENCHMARK(BM_Inverse3);

// SIMP of the product of the two matrices.
void BM_MatrixProduct3(benchmark::State& state) {
  start_engine();
  LPUSH(id::PROD);
  push_first_matrix();
  push_second_matrix();
  LIST3();
  repeat_on_top(state, SIMP);
}
BENCHMARK(BM_MatrixProduct3);

}  // namespace
