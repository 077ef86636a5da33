// The decoder: codes across byte boundaries, a member that holds only the
// bits it needs, the one-leaf tree, every kind of damage; and random trees
// and streams in buffers of exactly their size, against a plain decoder
// written here from the format.
#include "lessons/huffman_decode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "lesson_file_fixture.h"
#include "support/test_names.h"

namespace {

using namespace lesson_file_test;

// A 0, B 10, C 110, D 111.
const Bytes DeepTree = tree_of({node(1, 2), leaf('A'), node(3, 4), leaf('B'), node(5, 6), leaf('C'), leaf('D')});

struct DecodeCase {
  const char* name;
  Bytes tree;
  Bytes member;
  std::size_t capacity;
  DecodeFault fault;
  std::string written;  // the bytes written, up to the fault
  int child;            // for ChildOutside
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

const DecodeCase DecodeCases[] = {
    {"four bytes of the small tree", AbcTree, Abac, 100, DecodeFault::None, "ABAC", 0},
    // 111 111 111 110 10 0: the third D runs into the second byte.
    {"codes across a byte boundary", DeepTree, {6, 0, 0xFF, 0xE8}, 6, DecodeFault::None, "DDDCBA", 0},
    {"codes that end inside a byte", DeepTree, {3, 0, 0xBC}, 3, DecodeFault::None, "BDB", 0},
    {"N = 1 reads only its code", AbcTree, {1, 0, 0x80}, 1, DecodeFault::None, "B", 0},
    {"a one leaf tree reads no bits", leaf('Z'), {5, 0}, 5, DecodeFault::None, "ZZZZZ", 0},
    {"a leaf's byte 2 is ignored", Bytes{0, 0, 9, 'Q'}, {2, 0}, 2, DecodeFault::None, "QQ", 0},
    {"N is little endian", leaf('x'), {0x01, 0x01}, 300, DecodeFault::None, std::string(257, 'x'), 0},
    {"the bits run out", AbcTree, {5, 0, 0xFF}, 5, DecodeFault::BitsRunOut, "CCCC", 0},
    {"no bits at all", AbcTree, {1, 0}, 1, DecodeFault::BitsRunOut, "", 0},
    {"a child outside the tree", tree_of({node(1, 9), leaf('A')}), {2, 0, 0x40}, 2, DecodeFault::ChildOutside, "A", 9},
    {"a child in a partial node", Bytes{0, 1, 0, 1, 0, 0}, {1, 0, 0}, 1, DecodeFault::ChildOutside, "", 1},
    {"a looping tree runs out of bits", tree_of({node(1, 1), node(1, 1)}), {1, 0, 0xFF}, 1, DecodeFault::BitsRunOut,
     "", 0},
    {"the root as a child is a loop", tree_of({node(1, 0), leaf('A')}), {1, 0, 0xFF, 0xFF}, 1, DecodeFault::BitsRunOut,
     "", 0},
    // A zero first word marks a leaf, whatever the second word holds.
    {"a zero first word is a leaf", tree_of({node(0, 0x141), leaf('A')}), {3, 0}, 3, DecodeFault::None, "AAA", 0},
    {"N = 0", AbcTree, {0, 0, 0xFF}, 10, DecodeFault::ZeroLength, "", 0},
    {"no length word", AbcTree, {4}, 10, DecodeFault::NoLength, "", 0},
    {"more than the destination holds", AbcTree, Abac, 3, DecodeFault::TooLong, "", 0},
    {"a tree without a whole node", Bytes{0, 0, 0}, Abac, 10, DecodeFault::NoRootNode, "", 0},
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesOrNamesTheFault) {
  const DecodeCase& c = GetParam();
  // Buffers of exactly their size on the heap, so that a read or write
  // outside them is caught.
  std::vector<std::uint8_t> tree(c.tree), member(c.member), destination(c.capacity, '.');
  const DecodeOutcome outcome = huffman_decode(tree, member, destination);
  EXPECT_EQ(outcome.fault, c.fault);
  EXPECT_EQ(outcome.written, static_cast<int>(c.written.size()));
  EXPECT_EQ(std::string(destination.begin(), destination.begin() + outcome.written), c.written);
  // Nothing past what was written changes.
  for (std::size_t i = c.written.size(); i < destination.size(); ++i) EXPECT_EQ(destination[i], '.') << i;
  if (c.fault == DecodeFault::ChildOutside) {
    EXPECT_EQ(outcome.child, c.child);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, DecodeTest, testing::ValuesIn(DecodeCases),
                         NameFromPrintedCase());

// The format read one bit at a time, from scratch: bit k of the stream is
// bit 7 - k % 8 of byte 2 + k / 8.
DecodeOutcome plain_decode(const Bytes& tree, const Bytes& member, std::size_t capacity, Bytes& out) {
  DecodeOutcome outcome;
  const std::size_t nodes = tree.size() / 4;
  if (nodes == 0) return {DecodeFault::NoRootNode};
  if (member.size() < 2) return {DecodeFault::NoLength};
  outcome.length = member[0] + 256 * member[1];
  if (outcome.length == 0) return {DecodeFault::ZeroLength, 0};
  if (static_cast<std::size_t>(outcome.length) > capacity) return {DecodeFault::TooLong, outcome.length};
  std::size_t bit = 0;
  for (int i = 0; i < outcome.length; ++i) {
    std::size_t at = 0;
    while (tree[4 * at] != 0 || tree[4 * at + 1] != 0) {
      if (2 + bit / 8 >= member.size()) {
        outcome.fault = DecodeFault::BitsRunOut;
        return outcome;
      }
      const int b = (member[2 + bit / 8] >> (7 - bit % 8)) & 1;
      ++bit;
      const std::size_t child = tree[4 * at + 2 * b] * 256u + tree[4 * at + 2 * b + 1];
      if (child >= nodes) {
        outcome.fault = DecodeFault::ChildOutside;
        outcome.child = static_cast<int>(child);
        return outcome;
      }
      at = child;
    }
    out.push_back(tree[4 * at + 3]);
    outcome.written = i + 1;
  }
  return outcome;
}

// Random trees (mostly proper ones, some with indices anywhere) and random
// streams, against the plain decoder.
TEST(DecodeFuzz, RandomTreesAndStreamsAgreeWithThePlainDecoder) {
  std::mt19937 random(1616);
  for (int round = 0; round < 200000; ++round) {
    const int nodes = static_cast<int>(random() % 12);
    Bytes tree;
    for (int n = 0; n < nodes; ++n) {
      if (random() % 3 == 0) {
        append(tree, leaf(static_cast<std::uint8_t>(random())));
      } else {
        const int spread = random() % 8 == 0 ? 70000 : nodes + 1;
        append(tree, node(static_cast<int>(random() % spread) & 0xFFFF, static_cast<int>(random() % spread) & 0xFFFF));
      }
    }
    tree.resize(tree.size() + (random() % 5 == 0 ? random() % 4 : 0), static_cast<std::uint8_t>(random()));
    Bytes member(random() % 8);
    for (std::uint8_t& b : member) b = static_cast<std::uint8_t>(random());
    if (member.size() >= 2 && random() % 2) member[1] = 0;
    const std::size_t capacity = random() % 300;

    std::vector<std::uint8_t> heap_tree(tree), heap_member(member), destination(capacity);
    const DecodeOutcome outcome = huffman_decode(heap_tree, heap_member, destination);
    Bytes expected;
    const DecodeOutcome plain = plain_decode(tree, member, capacity, expected);
    ASSERT_EQ(outcome.fault, plain.fault) << round;
    ASSERT_EQ(outcome.written, static_cast<int>(expected.size())) << round;
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), destination.begin())) << round;
  }
}

}  // namespace
