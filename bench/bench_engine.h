// What the engine's benchmarks share: a fresh machine with the engine bound
// and the calculator's start settings, typed text parsed onto the stack,
// and the loop that times work on a copy of the value on top.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/lexer.h"
#include "math/parser.h"

// A fresh machine with the engine bound and the calculator's start
// settings, outside the calculator (nothing is drawn).
inline void start_engine() {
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
inline void push_parsed(const std::string& text) {
  LPUSH(make_text(text.c_str()));
  PARSE_EXPRESSION();
}

// `work` on a copy of the value on top of the stack, again and again; the
// value is dropped afterwards.
template <class Work>
void repeat_on_top(benchmark::State& state, Work work) {
  for (auto _ : state) {
    DUP();
    work();
    benchmark::DoNotOptimize(LPOP());
  }
  LPOP();
}
