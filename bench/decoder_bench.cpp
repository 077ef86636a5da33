// Costs of decoding compressed members: the system's bit-by-bit tree walk
// on the largest members the load area takes, of three kinds (lesson-like
// bytes of about 5 bits a byte, the batch corpus's text repeated, uniform
// bytes with a 511-node tree); beside it, on the same members, a plain
// table-driven decoder of the same format (11-bit first-level table made
// from the stored tree, the tree walk for longer codes), and their ratio;
// and one whole load of a 14284-byte member through the file layer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "author/huffman_code.h"
#include "author/lesson_file_writer.h"
#include "driver/file_layer.h"
#include "lessons/huffman_decode.h"
#include "lessons/load_areas.h"
#include "lessons/member_loader.h"
#include "platform/callouts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A member and its tree, as a build would make them.
struct Sample {
  Bytes tree;
  Bytes compressed;
  std::size_t length = 0;
};

// The longest prefix of `source` whose compressed form fits the load area.
Sample largest_member(const Bytes& source) {
  ByteCounts counts{};
  count_bytes(source, counts);
  const HuffmanCode code = build_huffman_code(counts);
  std::size_t low = 1, high = std::min<std::size_t>(source.size(), 65535);
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (compress_member(code, std::span(source).first(middle)).size() <= MemberAreaSize) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return {code.tree, compress_member(code, std::span(source).first(low)), low};
}

Bytes lesson_like_bytes() {
  std::mt19937 random(5);
  std::array<std::uint8_t, 256> values{};
  for (int i = 0; i < 256; ++i) values[i] = static_cast<std::uint8_t>(i);
  std::shuffle(values.begin(), values.end(), random);
  std::geometric_distribution<int> skew(0.08);  // about 5 bits a byte
  Bytes bytes(65535);
  for (std::uint8_t& b : bytes) b = values[std::min(skew(random), 255)];
  return bytes;
}

Bytes corpus_bytes() {
  std::ifstream in(VELMAR_BENCH_DIR "/batch_corpus.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string corpus = text.str();
  Bytes bytes;
  while (!corpus.empty() && bytes.size() < 65535) bytes.insert(bytes.end(), corpus.begin(), corpus.end());
  bytes.resize(std::min<std::size_t>(bytes.size(), 65535));
  return bytes;
}

Bytes uniform_bytes() {
  std::mt19937 random(6);
  Bytes bytes(65535);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = i < 256 ? static_cast<std::uint8_t>(i) : random();
  return bytes;
}

const Sample& sample(int kind) {
  static const std::array<Sample, 3> samples = {largest_member(lesson_like_bytes()), largest_member(corpus_bytes()),
                                                largest_member(uniform_bytes())};
  return samples[kind];
}

// The table decoder: each 11-bit prefix leads either to a leaf (its value
// and code length) or, for longer codes, to the node 11 bits down.
constexpr int TableBits = 11;
struct TableEntry {
  std::uint16_t node;  // the leaf's or the inner node's index
  std::uint8_t bits;   // bits the entry takes
  bool leaf;
};

bool is_leaf(const Bytes& tree, unsigned node) { return (tree[4 * node] | tree[4 * node + 1]) == 0; }
unsigned child(const Bytes& tree, unsigned node, unsigned bit) {
  return (tree[4 * node + 2 * bit] << 8) | tree[4 * node + 2 * bit + 1];
}

std::vector<TableEntry> make_table(const Bytes& tree) {
  std::vector<TableEntry> table(1u << TableBits);
  for (unsigned prefix = 0; prefix < table.size(); ++prefix) {
    unsigned node = 0;
    int used = 0;
    while (!is_leaf(tree, node) && used < TableBits) node = child(tree, node, (prefix >> (TableBits - 1 - used++)) & 1);
    table[prefix] = {static_cast<std::uint16_t>(node), static_cast<std::uint8_t>(used), is_leaf(tree, node)};
  }
  return table;
}

// Decodes with the table: a 64-bit window over the stream, refilled by
// bytes, zeros past the member's end.
void table_decode(const Bytes& tree, const std::vector<TableEntry>& table, const Bytes& member, std::uint8_t* out) {
  const int length = member[0] | (member[1] << 8);
  const std::uint8_t* next = member.data() + 2;
  const std::uint8_t* end = member.data() + member.size();
  std::uint64_t window = 0;
  int held = 0;
  for (int i = 0; i < length; ++i) {
    while (held <= 56) {
      window |= static_cast<std::uint64_t>(next < end ? *next++ : 0) << (56 - held);
      held += 8;
    }
    const TableEntry& entry = table[window >> (64 - TableBits)];
    window <<= entry.bits;
    held -= entry.bits;
    unsigned node = entry.node;
    while (!is_leaf(tree, node)) {
      node = child(tree, node, static_cast<unsigned>(window >> 63));
      window <<= 1;
      --held;
    }
    out[i] = tree[4 * node + 3];
  }
}

void BM_TreeWalk(benchmark::State& state) {
  const Sample& s = sample(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> out(s.length);
  for (auto _ : state) {
    huffman_decode(s.tree, s.compressed, out);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.length));
  state.counters["bytes"] = static_cast<double>(s.length);
}

void BM_TableDecoder(benchmark::State& state) {
  const Sample& s = sample(static_cast<int>(state.range(0)));
  const std::vector<TableEntry> table = make_table(s.tree);
  std::vector<std::uint8_t> out(s.length), walked(s.length);
  huffman_decode(s.tree, s.compressed, walked);
  table_decode(s.tree, table, s.compressed, out.data());
  if (out != walked) state.SkipWithError("the table decoder disagrees with the tree walk");
  for (auto _ : state) {
    table_decode(s.tree, table, s.compressed, out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.length));
}

// Both decoders on the same member in the same run: the table's speed over
// the walk's.
void BM_TableOverWalk(benchmark::State& state) {
  const Sample& s = sample(static_cast<int>(state.range(0)));
  const std::vector<TableEntry> table = make_table(s.tree);
  std::vector<std::uint8_t> out(s.length);
  using Clock = std::chrono::steady_clock;
  Clock::duration walk{}, tabled{};
  for (auto _ : state) {
    const auto start = Clock::now();
    huffman_decode(s.tree, s.compressed, out);
    const auto middle = Clock::now();
    table_decode(s.tree, table, s.compressed, out.data());
    benchmark::ClobberMemory();
    walk += middle - start;
    tabled += Clock::now() - middle;
  }
  state.counters["ratio"] = static_cast<double>(walk.count()) / static_cast<double>(tabled.count());
}

// One whole load through the file layer: open, two directory reads, the
// tree and the member read, close, decode.
void BM_LoadThroughTheFileLayer(benchmark::State& state) {
  Bytes source = uniform_bytes();
  Sample s = largest_member(source);
  while (s.compressed.size() < static_cast<std::size_t>(MemberAreaSize)) s.compressed.push_back(0);
  const Bytes file = lay_out_lesson_file({{"huffman", s.tree}, {"member", s.compressed}});
  char path[] = "/tmp/velmar-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
    state.SkipWithError("cannot write the lesson data file");
    return;
  }
  close(fd);
  callouts.file_open = file_open;
  callouts.file_read = file_read;
  callouts.file_seek = file_seek;
  callouts.file_close = file_close;
  set_lesson_file_name(path);
  for (auto _ : state) {
    if (load_compressed_member("member", LessonSegment) != 0) state.SkipWithError("the load failed");
  }
  state.counters["member"] = static_cast<double>(s.compressed.size());
  std::remove(path);
  reset_callouts();
}

// 0: lesson-like, 1: corpus text, 2: uniform.
BENCHMARK(BM_TreeWalk)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableDecoder)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableOverWalk)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadThroughTheFileLayer)->Unit(benchmark::kMicrosecond);

}  // namespace
