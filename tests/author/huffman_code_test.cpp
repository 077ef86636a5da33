// The code tree and the compressed members: the small example byte for
// byte, the one-leaf tree, and random courses built, loaded back through
// the system's loader and the file layer, costed against the optimal
// Huffman cost and rebuilt from files made in another order.
#include "author/huffman_code.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <queue>
#include <random>
#include <string>

#include "author/subcommands.h"
#include "lessons/lesson_file_fixture.h"
#include "lessons/member_loader.h"

namespace {

using namespace lesson_file_test;

ByteCounts counts_of(const std::string& text) {
  ByteCounts counts{};
  count_bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), counts);
  return counts;
}

TEST(HuffmanCode, TheSmallExampleByteForByte) {
  // A counts 2, B and C 1: B and C merge first, then A takes bit 0.
  const HuffmanCode code = build_huffman_code(counts_of("ABAC"));
  EXPECT_EQ(code.tree, AbcTree);
  EXPECT_EQ(code.codes['A'], Bytes{0});
  EXPECT_EQ(code.codes['B'], (Bytes{1, 0}));
  EXPECT_EQ(code.codes['C'], (Bytes{1, 1}));
  const std::string text = "ABAC";
  EXPECT_EQ(compress_member(code, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), 4)), Abac);
}

TEST(HuffmanCode, TiesGoByOrderNumberLeavesBeforeMergedNodes) {
  // Four of weight 1: (A, B) make 256, (C, D) 257, then 256 before 257.
  const HuffmanCode code = build_huffman_code(counts_of("DCBA"));
  EXPECT_EQ(code.tree, tree_of({node(1, 2), node(3, 4), node(5, 6), leaf('A'), leaf('B'), leaf('C'), leaf('D')}));
  // A merged node of the same weight as a leaf comes after it: A (2) and
  // 256 = (B, C) (2) give A bit 0.
  EXPECT_EQ(build_huffman_code(counts_of("AABC")).codes['A'], Bytes{0});
}

TEST(HuffmanCode, OneByteValueGivesOneLeafAndMembersOfTwoBytes) {
  const HuffmanCode code = build_huffman_code(counts_of("ZZZZZ"));
  EXPECT_EQ(code.tree, leaf('Z'));
  const Bytes five(5, 'Z');
  EXPECT_EQ(compress_member(code, five), (Bytes{5, 0}));
  EXPECT_TRUE(build_huffman_code(ByteCounts{}).tree.empty());
}

// The optimal cost of the counts, by the plain rule: the sum of the
// weights of all merged nodes.
std::uint64_t optimal_cost(const ByteCounts& counts) {
  std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> weights;
  for (std::uint64_t c : counts) {
    if (c > 0) weights.push(c);
  }
  std::uint64_t cost = 0;
  while (weights.size() > 1) {
    const std::uint64_t a = weights.top();
    weights.pop();
    const std::uint64_t b = weights.top();
    weights.pop();
    cost += a + b;
    weights.push(a + b);
  }
  return cost;
}

// Each value's depth in a stored tree, read from its bytes; checks that the
// tree is full, reaches each node once and holds each value once.
bool leaf_depths(const Bytes& tree, std::array<int, 256>& depth) {
  depth.fill(-1);
  const int nodes = static_cast<int>(tree.size() / 4);
  std::vector<int> seen(static_cast<std::size_t>(nodes), 0);
  std::vector<std::pair<int, int>> stack{{0, 0}};
  while (!stack.empty()) {
    const auto [at, d] = stack.back();
    stack.pop_back();
    if (at >= nodes || seen[at]++) return false;
    const std::uint8_t* n = tree.data() + 4 * at;
    if ((n[0] | n[1]) == 0) {
      if (depth[n[3]] >= 0) return false;
      depth[n[3]] = d;
      continue;
    }
    stack.push_back({(n[0] << 8) | n[1], d + 1});
    stack.push_back({(n[2] << 8) | n[3], d + 1});
  }
  return std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; });
}

// A member of `length` bytes of one of the distributions the round trip
// covers; a and b are the course's one or two values.
Bytes random_member(std::mt19937& random, int kind, std::size_t length, std::uint8_t a, std::uint8_t b) {
  Bytes member(length);
  std::geometric_distribution<int> skew(0.15);
  for (std::uint8_t& byte : member) {
    switch (kind) {
      case 0:  // uniform
        byte = static_cast<std::uint8_t>(random());
        break;
      case 1:  // skewed
        byte = static_cast<std::uint8_t>(std::min(skew(random), 255));
        break;
      case 2:  // one value
        byte = a;
        break;
      case 3:  // two values
        byte = random() % 3 ? a : b;
        break;
      default:  // every value, in order
        byte = static_cast<std::uint8_t>(&byte - member.data());
        break;
    }
  }
  return member;
}

class CourseRoundTrip : public LessonFileTest {
 protected:
  // Writes the course's lessons as lessons/mNN.bin in the order given.
  void write_course(const std::string& directory, const std::vector<Bytes>& members, const std::vector<int>& order) {
    std::filesystem::create_directories(root + "/" + directory + "/lessons");
    for (int i : order) {
      write_host_file(directory + "/lessons/m" + std::to_string(i) + ".bin",
                      std::string(members[i].begin(), members[i].end()));
    }
  }
  int build(const std::string& directory, const std::string& output) {
    const std::vector<std::string> words = {directory, "-o", output};
    return run_build(words);
  }
};

TEST_F(CourseRoundTrip, MembersComeBackThroughTheLoaderAndCostWhatHuffmanCosts) {
  std::mt19937 random(16);
  for (int course = 0; course < 6; ++course) {
    std::vector<Bytes> members;
    const std::uint8_t a = static_cast<std::uint8_t>(random()), b = static_cast<std::uint8_t>(a + 1 + random() % 255);
    for (int i = 0; i < 5; ++i) {
      const int kind = course < 5 ? course : static_cast<int>(random() % 5);
      // As long as the load area takes them compressed: uniform bytes and
      // all values take 8 bits and more, skewed ones about 4, two values 1,
      // one value none; a course of mixed kinds lengthens some codes.
      static constexpr std::size_t Longest[5] = {12600, 24000, 65535, 65535, 12600};
      const std::size_t longest = course < 5 ? Longest[kind] : 8000;
      members.push_back(random_member(random, kind, i == 0 ? longest : 1 + random() % longest, a, b));
    }
    std::vector<int> order = {0, 1, 2, 3, 4};
    const std::string directory = "course" + std::to_string(course);
    write_course(directory, members, order);
    ASSERT_EQ(build(directory, directory + ".dat"), 0) << course;

    set_lesson_file_name(directory + ".dat");
    ByteCounts counts{};
    for (std::size_t i = 0; i < members.size(); ++i) {
      count_bytes(members[i], counts);
      LessonSegment.fill(0);
      ASSERT_EQ(load_compressed_member(("M" + std::to_string(i)).c_str(), LessonSegment), 0) << course << " " << i;
      ASSERT_TRUE(std::equal(members[i].begin(), members[i].end(), LessonSegment.begin())) << course << " " << i;
    }
    expect_closed();

    // The stored tree, read from the file, against the counts.
    const std::string file = read_host_file(directory + ".dat");
    const Bytes bytes(file.begin(), file.end());
    // "huffman" is the first entry; its data follows the seven entries.
    const std::size_t tree_size = bytes[12 + 14] | (bytes[12 + 15] << 8);
    const Bytes tree(bytes.begin() + 12 + 16 * 7, bytes.begin() + 12 + 16 * 7 + tree_size);
    std::array<int, 256> depth{};
    ASSERT_TRUE(leaf_depths(tree, depth)) << course;
    std::uint64_t bits = 0;
    int values = 0;
    for (int v = 0; v < 256; ++v) {
      EXPECT_EQ(depth[v] >= 0, counts[v] > 0) << v;
      if (counts[v] > 0) bits += counts[v] * static_cast<std::uint64_t>(depth[v]), ++values;
    }
    EXPECT_EQ(tree.size() / 4, static_cast<std::size_t>(2 * values - 1));
    EXPECT_EQ(bits, optimal_cost(counts)) << course;

    // The same files made in another order, at other times.
    std::shuffle(order.begin(), order.end(), random);
    write_course(directory + "b", members, order);
    ASSERT_EQ(build(directory + "b", directory + "b.dat"), 0);
    EXPECT_EQ(read_host_file(directory + "b.dat"), file) << course;
  }
}

}  // namespace
