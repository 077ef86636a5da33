// Factoring, differentiation and integration in process: each benchmark
// runs one command's work on an expression parsed once. The integrals are
// their forms simplified, as SIMP after INT$EGRATE or DEFINT does them.
// bench/compare_calculus.py times the same operations through whole batch
// runs beside Maxima and SymPy.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_engine.h"
#include "calc/calculus.h"
#include "calc/factoring.h"
#include "math/forms.h"

namespace {

// FACTOR of the typed expression.
void factor(benchmark::State& state, const std::string& text) {
  start_engine();
  push_parsed(text);
  repeat_on_top(state, FACTOR);
}

// DIFF of the typed expression with respect to x.
void differentiate(benchmark::State& state, const std::string& text) {
  start_engine();
  push_parsed(text);
  repeat_on_top(state, [] {
    LPUSH(id::ch('x'));
    DIFF();
  });
}

// Pushes (head e upper lower x) for the typed integrand e, or (head e x)
// without limits.
void push_integral_form(LispValue head, const std::string& integrand, bool definite) {
  LPUSH(head);
  push_parsed(integrand);
  int count = 3;
  if (definite) {
    LPUSH(small_int(1));
    LPUSH(small_int(0));
    count = 5;
  }
  LPUSH(id::ch('x'));
  LPUSH(NIL);
  CONSN(count);
}

// SIMP of the integral form of the typed integrand.
void integrate(benchmark::State& state, LispValue head, const std::string& integrand) {
  start_engine();
  push_integral_form(head, integrand, head == id::DEFINT);
  repeat_on_top(state, SIMP);
}

void BM_FactorDifferenceOfSquares(benchmark::State& state) { factor(state, "x^2-9"); }
BENCHMARK(BM_FactorDifferenceOfSquares);

void BM_FactorCubic(benchmark::State& state) { factor(state, "x^3-6x^2+11x-6"); }
BENCHMARK(BM_FactorCubic);

void BM_FactorQuartic(benchmark::State& state) { factor(state, "x^4+x^2+1"); }
BENCHMARK(BM_FactorQuartic);

void BM_FactorInteger(benchmark::State& state) { factor(state, "360"); }
BENCHMARK(BM_FactorInteger);

void BM_DiffSine(benchmark::State& state) { differentiate(state, "sin(3x)"); }
BENCHMARK(BM_DiffSine);

void BM_DiffPowerOfItself(benchmark::State& state) { differentiate(state, "x^x"); }
BENCHMARK(BM_DiffPowerOfItself);

void BM_DiffQuotient(benchmark::State& state) { differentiate(state, "1/(x+1)^2"); }
BENCHMARK(BM_DiffQuotient);

void BM_IntegrateSquare(benchmark::State& state) { integrate(state, id::INDEFINT, "x^2"); }
BENCHMARK(BM_IntegrateSquare);

void BM_IntegrateSineCubed(benchmark::State& state) { integrate(state, id::INDEFINT, "sin(x)^3"); }
BENCHMARK(BM_IntegrateSineCubed);

void BM_IntegrateLinearArgument(benchmark::State& state) { integrate(state, id::INDEFINT, "sin(3x+1)"); }
BENCHMARK(BM_IntegrateLinearArgument);

void BM_IntegrateReciprocal(benchmark::State& state) { integrate(state, id::INDEFINT, "1/x"); }
BENCHMARK(BM_IntegrateReciprocal);

// The antiderivative of x and its bracket from 0 to 1.
void BM_DefiniteIntegral(benchmark::State& state) { integrate(state, id::DEFINT, "x"); }
BENCHMARK(BM_DefiniteIntegral);

// SIMPSON 100 of e^(x^2) from 0 to 1: 201 values of the integrand.
void BM_Simpson(benchmark::State& state) {
  start_engine();
  push_integral_form(id::DEFINT, "e^(x^2)", true);
  repeat_on_top(state, [] {
    LPUSH(small_int(100));
    SIMPSON();
  });
}
BENCHMARK(BM_Simpson);

}  // namespace
