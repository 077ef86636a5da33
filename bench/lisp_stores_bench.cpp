// The hottest paths of the LISP machine: pair allocation with its
// collections, and the stack routines.
#include <benchmark/benchmark.h>

#include "lisp/builtins.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

namespace {

// Builds and drops lists of 1000 pairs, so that RECLAIM runs every fifth list.
void BM_ConsAndReclaim(benchmark::State& state) {
  lisp_initialise();
  for (auto _ : state) {
    LPUSH(NIL);
    for (int i = 0; i < 1000; ++i) {
      LPUSH(small_int(i));
      SWAP();
      CONS();
    }
    LPOP();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ConsAndReclaim);

void BM_StackRoutines(benchmark::State& state) {
  lisp_initialise();
  LPUSH(small_int(1));
  LPUSH(small_int(2));
  LPUSH(small_int(3));
  for (auto _ : state) {
    DUP();
    ROT();
    PICK2();
    SWAP();
    NIP(2);
  }
}
BENCHMARK(BM_StackRoutines);

// Making big integers, with INTGC whenever the descriptors run out.
void BM_BigIntegers(benchmark::State& state) {
  lisp_initialise();
  long n = 100000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(make_integer(n++));
  }
}
BENCHMARK(BM_BigIntegers);

}  // namespace
