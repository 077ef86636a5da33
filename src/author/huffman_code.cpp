// Building the tree by repeated merging, numbering it breadth first, and
// writing codes bit by bit.
#include "author/huffman_code.h"

#include <set>
#include <tuple>

namespace {

constexpr int FirstMergedOrder = 256;

struct BuildNode {
  std::uint64_t weight;
  int order;
  int child[2];  // -1 for a leaf
  std::uint8_t value;
};

// Merges the two least nodes until one is left; answers the root's index.
int merge_nodes(std::vector<BuildNode>& nodes) {
  std::set<std::tuple<std::uint64_t, int, int>> waiting;  // weight, order, index
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) waiting.insert({nodes[i].weight, nodes[i].order, i});
  int next_order = FirstMergedOrder;
  while (waiting.size() > 1) {
    const int first = std::get<2>(*waiting.begin());
    waiting.erase(waiting.begin());
    const int second = std::get<2>(*waiting.begin());
    waiting.erase(waiting.begin());
    nodes.push_back({nodes[first].weight + nodes[second].weight, next_order++, {first, second}, 0});
    const int made = static_cast<int>(nodes.size()) - 1;
    waiting.insert({nodes[made].weight, nodes[made].order, made});
  }
  return std::get<2>(*waiting.begin());
}

}  // namespace

void count_bytes(std::span<const std::uint8_t> bytes, ByteCounts& counts) {
  for (std::uint8_t b : bytes) ++counts[b];
}

HuffmanCode build_huffman_code(const ByteCounts& counts) {
  HuffmanCode code;
  std::vector<BuildNode> nodes;
  for (int value = 0; value < 256; ++value) {
    if (counts[value] > 0) nodes.push_back({counts[value], value, {-1, -1}, static_cast<std::uint8_t>(value)});
  }
  if (nodes.empty()) return code;
  const int root = merge_nodes(nodes);

  // Breadth first from the root: each node's stored number is its place in
  // this order, and its code is its parent's code and one bit.
  std::vector<int> order{root};
  std::vector<std::vector<std::uint8_t>> paths(nodes.size());
  for (std::size_t at = 0; at < order.size(); ++at) {
    const BuildNode& node = nodes[order[at]];
    for (int bit = 0; bit < 2 && node.child[0] >= 0; ++bit) {
      paths[node.child[bit]] = paths[order[at]];
      paths[node.child[bit]].push_back(static_cast<std::uint8_t>(bit));
      order.push_back(node.child[bit]);
    }
  }
  std::vector<int> number(nodes.size());
  for (std::size_t at = 0; at < order.size(); ++at) number[order[at]] = static_cast<int>(at);

  code.tree.reserve(order.size() * 4);
  for (int index : order) {
    const BuildNode& node = nodes[index];
    if (node.child[0] < 0) {
      code.tree.insert(code.tree.end(), {0, 0, 0, node.value});
      code.codes[node.value] = paths[index];
    } else {
      const int zero = number[node.child[0]], one = number[node.child[1]];
      code.tree.insert(code.tree.end(), {static_cast<std::uint8_t>(zero >> 8), static_cast<std::uint8_t>(zero),
                                         static_cast<std::uint8_t>(one >> 8), static_cast<std::uint8_t>(one)});
    }
  }
  return code;
}

std::vector<std::uint8_t> compress_member(const HuffmanCode& code, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> member{static_cast<std::uint8_t>(bytes.size()), static_cast<std::uint8_t>(bytes.size() >> 8)};
  int filled = 8;  // bits used of the last byte
  for (std::uint8_t b : bytes) {
    for (std::uint8_t bit : code.codes[b]) {
      if (filled == 8) {
        member.push_back(0);
        filled = 0;
      }
      member.back() = static_cast<std::uint8_t>(member.back() | (bit << (7 - filled)));
      ++filled;
    }
  }
  return member;
}
