// Factoring, differentiation and integration in process: each benchmark
// runs one command's native on an expression parsed once. The integrals are
// the INDEFINT form simplified, as SIMP after INT$EGRATE does them.
// bench/compare_calculus.py times the same operations through whole batch
// runs beside Maxima and SymPy.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/calculus.h"
#include "calc/factoring.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/forms.h"
#include "math/lexer.h"
#include "math/parser.h"

namespace {

// A fresh machine with the engine bound and the calculator's start settings.
void start_calculus() {
  lisp_initialise();
  bind_engine_natives();
  ParamMode = false;
  InCalculator = false;
  value_cell(id::EXPAND) = id::YES;
  value_cell(id::REDUCE) = id::YES;
  value_cell(id::NEGEXP) = NIL;
  value_cell(id::COMPLEX) = NIL;
  value_cell(id::DEGREES) = NIL;
  value_cell(id::IMAGINARY) = id::ch('i');
  value_cell(id::INTCONST) = id::ch('C');
}

// Pushes the prefix form of the typed text.
void push_parsed(const std::string& text) {
  LPUSH(make_text(text.c_str()));
  PARSE_EXPRESSION();
}

// `native` applied again and again to the expression typed as `text`
// (and, for a native of two arguments, the variable x).
void repeat_on(benchmark::State& state, void (*native)(), const std::string& text, bool with_variable) {
  start_calculus();
  push_parsed(text);
  for (auto _ : state) {
    DUP();
    if (with_variable) LPUSH(id::ch('x'));
    native();
    benchmark::DoNotOptimize(LPOP());
  }
  LPOP();
}

// The form (head e x) built once, simplified again and again.
void simplify_integral_form(benchmark::State& state, LispValue head, const std::string& integrand) {
  start_calculus();
  LPUSH(head);
  push_parsed(integrand);
  LPUSH(id::ch('x'));
  LIST3();
  for (auto _ : state) {
    DUP();
    SIMP();
    benchmark::DoNotOptimize(LPOP());
  }
  LPOP();
}

void BM_FactorDifferenceOfSquares(benchmark::State& state) { repeat_on(state, FACTOR, "x^2-9", false); }
BENCHMARK(BM_FactorDifferenceOfSquares);

void BM_FactorCubic(benchmark::State& state) { repeat_on(state, FACTOR, "x^3-6x^2+11x-6", false); }
BENCHMARK(BM_FactorCubic);

void BM_FactorQuartic(benchmark::State& state) { repeat_on(state, FACTOR, "x^4+x^2+1", false); }
BENCHMARK(BM_FactorQuartic);

void BM_FactorInteger(benchmark::State& state) { repeat_on(state, FACTOR, "360", false); }
BENCHMARK(BM_FactorInteger);

void BM_DiffSine(benchmark::State& state) { repeat_on(state, DIFF, "sin(3x)", true); }
BENCHMARK(BM_DiffSine);

void BM_DiffPowerOfItself(benchmark::State& state) { repeat_on(state, DIFF, "x^x", true); }
BENCHMARK(BM_DiffPowerOfItself);

void BM_DiffQuotient(benchmark::State& state) { repeat_on(state, DIFF, "1/(x+1)^2", true); }
BENCHMARK(BM_DiffQuotient);

void BM_IntegrateSquare(benchmark::State& state) { simplify_integral_form(state, id::INDEFINT, "x^2"); }
BENCHMARK(BM_IntegrateSquare);

void BM_IntegrateSineCubed(benchmark::State& state) { simplify_integral_form(state, id::INDEFINT, "sin(x)^3"); }
BENCHMARK(BM_IntegrateSineCubed);

void BM_IntegrateLinearArgument(benchmark::State& state) {
  simplify_integral_form(state, id::INDEFINT, "sin(3x+1)");
}
BENCHMARK(BM_IntegrateLinearArgument);

void BM_IntegrateReciprocal(benchmark::State& state) { simplify_integral_form(state, id::INDEFINT, "1/x"); }
BENCHMARK(BM_IntegrateReciprocal);

// (DEFINT x 1 0 x) simplified: the antiderivative and its bracket.
void BM_DefiniteIntegral(benchmark::State& state) {
  start_calculus();
  LPUSH(id::DEFINT);
  LPUSH(id::ch('x'));
  LPUSH(small_int(1));
  LPUSH(small_int(0));
  LPUSH(id::ch('x'));
  LPUSH(NIL);
  CONSN(5);
  for (auto _ : state) {
    DUP();
    SIMP();
    benchmark::DoNotOptimize(LPOP());
  }
  LPOP();
}
BENCHMARK(BM_DefiniteIntegral);

// SIMPSON 100 of e^(x^2) from 0 to 1: 201 values of the integrand.
void BM_Simpson(benchmark::State& state) {
  start_calculus();
  LPUSH(id::DEFINT);
  push_parsed("e^(x^2)");
  LPUSH(small_int(1));
  LPUSH(small_int(0));
  LPUSH(id::ch('x'));
  LPUSH(NIL);
  CONSN(5);
  for (auto _ : state) {
    DUP();
    LPUSH(small_int(100));
    SIMPSON();
    benchmark::DoNotOptimize(LPOP());
  }
  LPOP();
}
BENCHMARK(BM_Simpson);

}  // namespace
