// Costs of lesson code: a typical page (20 text lines with escapes, 5
// forms, a printed 3-column value table) from INTERPRET to its return; the
// start of a 20 KB member (the settings, the load through the file layer,
// the decoding) to its first key read, and a start of the member already
// loaded (the resets alone); and the judging of a typed answer
// (the line parsed as the answer box parses it, then the rules of the
// authoring guide's question) over bench/answers.txt; and the start of the
// sample course's largest member.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "author/huffman_code.h"
#include "author/lesson_assembler.h"
#include "author/lesson_file_writer.h"
#include "author/lesson_file_view.h"
#include "calc/lesson_variables.h"
#include "driver/main_loop.h"
#include "driver/member_start.h"
#include "driver/program_state.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "graph/graph_state.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/load_areas.h"
#include "lessons/member_directory.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/keyguide_service.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/video_mode.h"
#include "screen/windows.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void ignore_lisp_error(const char*, LispValue) {}

// The system set up as a run sets it up, headless, with `lesson_file` as
// its lesson data file and no keys to type.
void start_system(const std::string& lesson_file) {
  reset_platform();
  reset_callouts();
  reset_key_guide_service();
  reset_windows();
  reset_drawing_target();
  Arguments = ProgramArguments{};
  Arguments.lesson_file = lesson_file;
  set_up_screen_and_callouts();
  initialise_lisp_machine();
  reset_interpreter();
  reset_calculator_settings();
  reset_graph_states();
  enter_graphics_mode();
  InCalculator = false;
  lisp_error_observer = ignore_lisp_error;
  play_key_script({});
}

Bytes assembled(const std::string& source) {
  const Assembly assembly = assemble_lesson(source, {});
  return assembly.errors.empty() ? assembly.bytes : Bytes{};
}

// A page: twenty lines of text with colour escapes, five forms and a value
// table of three columns printed.
std::string typical_page() {
  std::string source = "clear-screen\ncursor-to 0 199\n";
  for (int line = 1; line <= 20; ++line) {
    source += "show \"Line " + std::to_string(line) + " has \\Wwhite\\@, \\Ccyan\\@ and \\Mmagenta\\@ words.\"\n";
  }
  source += "left-margin 168\ncursor-to 168 190\n";
  source += "show {x^2+2x+1} {(a+b)/(c-d)} {sqrt(x+1)} {sin(x)^2} {1/2+1/3}\n";
  source += "cursor-to 168 80\ntable-header 4 \"x\" \"y\" \"z\"\n";
  source += "store-column 1 1 1 2 3 4\nstore-column 1 2 {0.5} {1.5} {2.5} {3.5}\nstore-column 1 3 10 20 30 40\n";
  source += "number-width 3\nnumber-decimals 1\nprint-column 1 1\nprint-column 1 2\nprint-column 1 3\nreturn\n";
  return source;
}

void BM_TypicalPage(benchmark::State& state) {
  const Bytes code = assembled(typical_page());
  if (code.empty()) {
    state.SkipWithError("the page does not assemble");
    return;
  }
  start_system("NONE.DAT");
  std::copy(code.begin(), code.end(), LessonSegment.begin());
  LessonLength = static_cast<int>(code.size());
  for (auto _ : state) {
    lisp_reset();
    interpret_at(0);
  }
}
BENCHMARK(BM_TypicalPage)->Unit(benchmark::kMicrosecond);

// A member of about 20 KB whose first instruction reads a key: a page
// after it that it never reaches, repeated.
Bytes large_member() {
  std::string source = "wait-key\n";
  for (int copy = 0; copy < 16; ++copy) source += typical_page();
  return assembled(source);
}

// A lesson data file of `members` under /tmp, with the tree of their
// bytes; empty when one does not fit the load area or no file is made.
std::string scratch_lesson_file(const std::vector<std::pair<std::string, Bytes>>& members) {
  ByteCounts counts{};
  for (const auto& [name, bytes] : members) count_bytes(bytes, counts);
  const HuffmanCode code = build_huffman_code(counts);
  std::vector<BuiltMember> built = {{"huffman", code.tree}};
  for (const auto& [name, bytes] : members) {
    built.push_back({name, compress_member(code, bytes)});
    if (bytes.empty() || built.back().bytes.size() > static_cast<std::size_t>(MemberAreaSize)) return {};
  }
  char path[] = "/tmp/velmar-bench-XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) return {};
  const Bytes file = lay_out_lesson_file(built);
  const bool written = write(descriptor, file.data(), file.size()) == static_cast<ssize_t>(file.size());
  close(descriptor);
  return written ? path : "";
}

void BM_MemberStart(benchmark::State& state) {
  const Bytes member = large_member();
  const std::string path = scratch_lesson_file({{"big", member}});
  if (path.empty()) {
    state.SkipWithError("the member does not fit the load area");
    return;
  }
  start_system(path);
  for (auto _ : state) {
    CurrentMemberName.fill('\0');
    play_key_script({});
    try {
      load_and_run_member("big");
    } catch (const PlatformExit&) {
      // The first key read: the script has no key.
    }
  }
  state.counters["decoded bytes"] = static_cast<double>(member.size());
  unlink(path.c_str());
}
BENCHMARK(BM_MemberStart)->Unit(benchmark::kMicrosecond);

// A start of the member already in LessonSegment, as the course starts
// "menu" again for each of its screens: every reset of a member start, no
// load; the member returns at once.
void BM_MemberStartSameMember(benchmark::State& state) {
  const std::string path = scratch_lesson_file({{"menu", assembled("return\n")}});
  if (path.empty()) {
    state.SkipWithError("no scratch file");
    return;
  }
  start_system(path);
  CurrentMemberName.fill('\0');
  load_and_run_member("menu");
  for (auto _ : state) load_and_run_member("menu");
  unlink(path.c_str());
}
BENCHMARK(BM_MemberStartSameMember)->Unit(benchmark::kMicrosecond);

// The name and size of the largest compressed member of the lesson data
// file at `path` (empty when it has none or cannot be read).
std::pair<std::string, int> largest_member_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MemoryArchive archive{file};
  const DirectoryEntries entries = directory_entries(read_directory(memory_archive_reader(archive)));
  std::pair<std::string, int> largest{"", 0};
  for (int i = 0; i < entries.count; ++i) {
    const MemberName name = member_name_of(directory_entry(i));
    if (member_kind_of(name.text.data()) != MemberKind::Compressed) continue;
    const int size = entry_size(directory_entry(i));
    if (size > largest.second) largest = {name.text.data(), size};
  }
  return largest;
}

// The largest member of the sample course started as navigation starts
// it, the name differing from the member held, to its first key read: the
// settings reset, the load through the file layer, the decoding, and its
// code up to the key its first page waits for.
void BM_SampleCourseMemberStart(benchmark::State& state) {
  const auto [name, size] = largest_member_of(VELMAR_SAMPLE_COURSE);
  if (name.empty()) {
    state.SkipWithError("no sample course");
    return;
  }
  start_system(VELMAR_SAMPLE_COURSE);
  for (auto _ : state) {
    CurrentMemberName.fill('\0');
    play_key_script({});
    try {
      load_and_run_member(name.c_str());
    } catch (const PlatformExit&) {
      // The first key read: the script has no key.
    }
  }
  state.SetLabel(name);
  state.counters["compressed bytes"] = size;
}
BENCHMARK(BM_SampleCourseMemberStart)->Unit(benchmark::kMicrosecond);

struct JudgedAnswer {
  std::string typed, expected;
};

std::vector<JudgedAnswer> read_answers() {
  std::ifstream in(std::string(VELMAR_BENCH_DIR) + "/answers.txt");
  std::vector<JudgedAnswer> answers;
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    answers.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return answers;
}

// The guide's rules: the answer must read, and agree with V0 in x to
// within 10^-4.
void push_rules() {
  LPUSH(id::NONNULL);
  LPUSH(id::GET_SUBST);
  LPUSH(id::STUDENT_INPUT);
  LIST2();
  LIST2();
  LPUSH(id::EQEXPRP);
  LPUSH(id::STUDENT_INPUT);
  LPUSH(id::V0);
  LPUSH(id::ch('x'));
  LPUSH(small_int(-4));
  LIST5();
}

// One answer judged as the answer loop judges it: the typed line parsed
// into STUDENT_INPUT (more than two answers count as none), then each rule
// evaluated until one fails. Answers whether all held.
bool judge(int rules, LispValue typed) {
  LPUSH(typed);
  ParamMode = false;
  PARSE_EXPR_LIST();
  const LispValue list = element(0);
  if (is_pair(list) && is_pair(cdr_of(list)) && cdr_of(cdr_of(list)) != NIL) slot_ref(StackTop) = NIL;
  LPUSH(id::STUDENT_INPUT);
  LPUSH(car_or_self(element(1)));
  assign_lesson_variable();
  StackTop -= 2;
  for (int r = 0; r < 2; ++r) {
    LPUSH(slot_value(rules + r));
    evaluate_guarded();
    if (LPOP() == NIL) return false;
  }
  return true;
}

void BM_JudgeAnswer(benchmark::State& state) {
  const std::vector<JudgedAnswer> answers = read_answers();
  start_system("NONE.DAT");
  push_rules();
  const int rules = StackTop - 1;
  // The typed texts and the parsed expected forms stay on the stack.
  const int texts = StackTop + 1;
  for (const JudgedAnswer& a : answers) LPUSH(make_text(a.typed.c_str()));
  const int expected = StackTop + 1;
  for (const JudgedAnswer& a : answers) {
    LPUSH(make_text(a.expected.c_str()));
    ParamMode = false;
    PARSE_EXPRESSION();
  }
  const int depth = StackTop;
  int accepted = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    LPUSH(id::V0);
    LPUSH(slot_value(expected + static_cast<int>(i)));
    assign_lesson_variable();
    LPOP();
    if (judge(rules, slot_value(texts + static_cast<int>(i)))) ++accepted;
    StackTop = depth;
    i = (i + 1) % answers.size();
  }
  state.counters["answers"] = static_cast<double>(answers.size());
  state.counters["accepted share"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JudgeAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
