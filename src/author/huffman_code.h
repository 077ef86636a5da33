// The shared code tree of a course and the compression of its members.
//
// Leaves are the byte values that occur, weighted by their counts over all
// compressed members. Each node has an order number: a leaf its byte
// value, a merged node 256, 257, ... as made. The two nodes of least
// (weight, order number) are merged again and again, the first becoming
// the bit-0 child. The stored tree numbers its nodes root first, then
// breadth first, bit-0 child before bit-1 child.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using ByteCounts = std::array<std::uint64_t, 256>;

struct HuffmanCode {
  std::vector<std::uint8_t> tree;  // the "huffman" member; empty when no byte occurs
  // Each byte value's code, one bit per element, from the root.
  std::array<std::vector<std::uint8_t>, 256> codes;
};

// Adds the counts of `bytes` to `counts`.
void count_bytes(std::span<const std::uint8_t> bytes, ByteCounts& counts);

HuffmanCode build_huffman_code(const ByteCounts& counts);

// A compressed member: N (little-endian), then each byte's code, most
// significant bit first, the last byte filled with 0 bits. Every byte of
// `bytes` must have a code (or the tree be a single leaf).
std::vector<std::uint8_t> compress_member(const HuffmanCode& code, std::span<const std::uint8_t> bytes);
