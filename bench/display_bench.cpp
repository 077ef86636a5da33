// Costs of the expression display: laying out and drawing a typical
// calculator result, a fraction with radicals, a matrix and chains of
// powers, as the E window does for each new expression (measures first,
// then the drawing).
#include <benchmark/benchmark.h>

#include <string>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/engine_natives.h"
#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"

namespace {

// A fresh machine holding the datum printed as `text` on the ValueStack.
LispValue fresh_form(const std::string& text) {
  lisp_initialise();
  bind_engine_natives();
  LPUSH(NIL);
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    LPUSH(character(static_cast<unsigned char>(*it)));
    SWAP();
    CONS();
  }
  IMPLODE();
  return element(0);
}

// Measures and draws `expression` at the bottom left of the screen.
void lay_out_and_draw(benchmark::State& state, LispValue expression) {
  GraphicsContext context = full_screen_context();
  for (auto _ : state) {
    int height = expr_height(expression);
    int raise = expr_raise(expression);
    benchmark::DoNotOptimize(expr_width(expression));
    move_cursor(context, 1, 1 + height - raise + 40);
    draw_expr(context, expression);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(display_memory()[0]);
}

// The same for the form printed as `text`.
void lay_out_and_draw(benchmark::State& state, const std::string& text) { lay_out_and_draw(state, fresh_form(text)); }

// 3x^2 - 2x/(x + 1) + sin^2(x) = 5
void BM_CalculatorExpression(benchmark::State& state) {
  lay_out_and_draw(state,
                   "(SENTENCE EQC (SUM (DIF (PROD 3 (PWR x 2)) (QUOT (PROD 2 x) (SUM x 1)))"
                   " (PWR (FUNC (QUOTE (SIN x))) 2)) 5)");
}
BENCHMARK(BM_CalculatorExpression)->Unit(benchmark::kMicrosecond);

// (1 + sqrt 2) / (sqrt 3 - sqrt(x + 1)), radicals drawn under their sign.
void BM_FractionWithRadicals(benchmark::State& state) {
  lay_out_and_draw(state,
                   "(QUOT (SUM 1 (PWR 2 (QUOT 1 2))) (DIF (PWR 3 (QUOT 1 2))"
                   " (PWR (SUM x 1) (QUOT 1 2))))");
}
BENCHMARK(BM_FractionWithRadicals)->Unit(benchmark::kMicrosecond);

// A 3 x 4 matrix with fractions and powers among its elements.
void BM_Matrix(benchmark::State& state) {
  lay_out_and_draw(state,
                   "(MAT (QUOTE (3 4 1 (QUOT 1 2) x (PWR x 2) 0 (SUM x 1) 12 (QUOT y 3)"
                   " (NEG 1) 4 (PROD 2 y) 100)))");
}
BENCHMARK(BM_Matrix)->Unit(benchmark::kMicrosecond);

// x raised to y, and that to y again, state.range(0) times: the chain the
// RAISETO command builds. Laying it out is linear in its length.
void BM_PowerChain(benchmark::State& state) {
  lisp_initialise();
  bind_engine_natives();
  LPUSH(character('x'));
  for (int i = 0; i < state.range(0); ++i) {
    LPUSH(id::PWR);
    SWAP();
    LPUSH(character('y'));
    LIST3();
  }
  lay_out_and_draw(state, element(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PowerChain)->RangeMultiplier(4)->Range(16, 1024)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
