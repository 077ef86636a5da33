// LOAD and SAVE of a defer file: twenty defers of ten lines each, the first
// 200 lines of the batch corpus, through the real file layer in a scratch
// directory. SAVE's figure includes its commit to the disk (fsync of the
// file and of its directory); the uncommitted variant leaves those out.
// bench/compare_maxima.py runs the same lines
// as twenty definitions through Maxima's load and stringout.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calc/defers.h"
#include "driver/file_layer.h"
#include "lisp/builtins.h"
#include "lisp/char_translation.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"

namespace {

constexpr int DeferCount = 20;
constexpr int LinesPerDefer = 10;

void quiet_number(int) {}
void quiet_text(const char*) {}
bool always_yes(const char*) { return true; }
void no_notice(int) {}
void no_close() {}
const char* here() { return ""; }
std::uint16_t last_error() { return LastDosError; }

// A fresh machine inside the calculator, with the file layer and nothing
// on the screen, in a scratch directory of its own.
void start_defers() {
  lisp_initialise();
  bind_engine_natives();
  InCalculator = true;
  value_cell(id::ERROR) = id::YES;
  for (LispValue off : {id::DEFERCMDS, id::DEFER_NAME, id::DEFER_SEQ, id::STEPPING}) value_cell(off) = NIL;
  callouts.report_error = quiet_number;
  callouts.report_error_text = quiet_text;
  callouts.show_message = quiet_number;
  callouts.show_message_text = quiet_text;
  callouts.ask_yes_no = always_yes;
  callouts.file_open = file_open;
  callouts.file_open_unwatched = file_open_unwatched;
  callouts.file_read = file_read;
  callouts.file_close = file_close;
  callouts.file_replace = file_replace;
  callouts.last_dos_error = last_error;
  callouts.show_please_wait = no_notice;
  callouts.close_please_wait = no_close;
  callouts.defer_path = here;
  static std::string directory;
  if (directory.empty()) {
    char pattern[] = "/tmp/velmar-bench-XXXXXX";
    if (mkdtemp(pattern)) directory = pattern;
  }
  if (!directory.empty() && chdir(directory.c_str()) != 0) directory.clear();
}

// The twenty defers, D01 ... D20, of the corpus lines in order.
void define_corpus_defers() {
  std::ifstream corpus(VELMAR_BENCH_DIR "/batch_corpus.txt");
  std::string line;
  for (int defer = 1; defer <= DeferCount; ++defer) {
    const std::string name = (defer < 10 ? "D0" : "D") + std::to_string(defer);
    LPUSH(make_text(name.c_str()));
    int lines = 0;
    while (lines < LinesPerDefer && std::getline(corpus, line)) {
      // As typed: the key reader turns # & * _ { } into their glyph codes.
      for (char& c : line) c = static_cast<char>(to_internal_char(static_cast<unsigned char>(c)));
      LPUSH(make_text(line.c_str()));
      ++lines;
    }
    LPUSH(NIL);
    for (int i = 0; i < lines; ++i) CONS();
    DEF_DEFER();
    if (LPOP() == NIL) std::fprintf(stderr, "defer %s refused\n", name.c_str());
  }
}

// Runs a rest-of-line command on `text`.
void run_command(void (*command)(), const char* text) {
  LPUSH(make_text(text));
  command();
  LPOP();
}

void BM_DeferFileSave(benchmark::State& state) {
  start_defers();
  define_corpus_defers();
  state.counters["bytes"] = static_cast<double>(defer_file_bytes().size());
  for (auto _ : state) run_command(SAVE, "BENCH");
}
BENCHMARK(BM_DeferFileSave)->Unit(benchmark::kMicrosecond);

// The same save with the commits to the disk left out, as a write that is
// not made durable (Maxima's stringout) does.
int no_commit(int) { return 0; }
void BM_DeferFileSaveUncommitted(benchmark::State& state) {
  start_defers();
  define_corpus_defers();
  host_file_calls.fsync = no_commit;
  for (auto _ : state) run_command(SAVE, "BENCH");
  reset_host_file_calls();
}
BENCHMARK(BM_DeferFileSaveUncommitted)->Unit(benchmark::kMicrosecond);

void BM_DeferFileLoad(benchmark::State& state) {
  start_defers();
  define_corpus_defers();
  run_command(SAVE, "BENCH");
  for (auto _ : state) run_command(LOAD, "BENCH");
}
BENCHMARK(BM_DeferFileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
