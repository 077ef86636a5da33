// The simplifier on the work a calculator session does most: expanding
// powers of sums, exact rational sums, square roots of integers, and a
// typical typed line parsed, simplified and drawn. bench/compare_sympy.py
// runs the same cases in SymPy and prints the two side by side.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_engine.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/engine_natives.h"
#include "math/forms.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "screen/graphics_context.h"

namespace {

// SIMP of the form parsed once from `text`, which stays at the bottom of
// the stack while the results are dropped.
void simplify_repeatedly(benchmark::State& state, const std::string& text) {
  start_engine();
  push_parsed(text);
  repeat_on_top(state, SIMP);
}

// The text of `prefix` followed by the benchmark's argument.
std::string with_argument(const char* prefix, const benchmark::State& state) {
  std::string text = prefix;
  text += std::to_string(state.range(0));
  return text;
}

void BM_ExpandBinomial(benchmark::State& state) { simplify_repeatedly(state, with_argument("(x+1)^", state)); }
BENCHMARK(BM_ExpandBinomial)->DenseRange(2, 8, 2);

void BM_ExpandTrinomial(benchmark::State& state) { simplify_repeatedly(state, with_argument("(x+y+1)^", state)); }
BENCHMARK(BM_ExpandTrinomial)->DenseRange(2, 6, 2);

// 1/2 + 1/3 + ... + 1/12, a sum of unit fractions with growing
// denominators.
void BM_RationalSum(benchmark::State& state) {
  std::string text = "1/2";
  for (int k = 3; k <= 12; ++k) {
    text += "+1/";
    text += std::to_string(k);
  }
  simplify_repeatedly(state, text);
}
BENCHMARK(BM_RationalSum);

// The square root of n with its perfect squares taken out.
void BM_SquareRoot(benchmark::State& state) { simplify_repeatedly(state, with_argument("&", state)); }
BENCHMARK(BM_SquareRoot)->Arg(12)->Arg(360)->Arg(3600)->Arg(9973);

// The calculator line typed most often in a lesson on polynomials.
constexpr const char* TypicalLine = "(2x^2-3x+1)/(x-1)+(x+1)^2-&12";

void BM_ParseSimplifyLine(benchmark::State& state) {
  start_engine();
  for (auto _ : state) {
    push_parsed(TypicalLine);
    SIMP();
    benchmark::DoNotOptimize(LPOP());
  }
}
BENCHMARK(BM_ParseSimplifyLine);

// The same line parsed, simplified and drawn in two-dimensional form.
void BM_ParseSimplifyDrawLine(benchmark::State& state) {
  start_engine();
  GraphicsContext context = full_screen_context();
  for (auto _ : state) {
    push_parsed(TypicalLine);
    SIMP();
    move_cursor(context, 0, 150);
    draw_expr(context, element(0));
    LPOP();
  }
}
BENCHMARK(BM_ParseSimplifyDrawLine);

}  // namespace
