// The decoder of compressed members.
//
// The code tree ("huffman") is an array of 4-byte nodes, node 0 the root.
// An internal node holds the indices of its bit-0 and bit-1 children as
// big-endian words; a leaf has a zero first word and its byte value in
// byte 3. A compressed member is N (little-endian, 1..65535), then the
// codes of the N bytes, most significant bit of each byte first, with no
// alignment between codes.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int TreeNodeSize = 4;
inline constexpr int MostTreeNodes = 525;
inline constexpr int CompressedLengthSize = 2;

// The decoded length N a compressed member announces.
constexpr int compressed_length(const std::uint8_t* member) { return member[0] | (member[1] << 8); }

enum class DecodeFault : std::uint8_t {
  None,
  NoRootNode,    // the tree holds no whole node
  NoLength,      // the member is shorter than its length word
  ZeroLength,    // N = 0
  TooLong,       // N is more than the destination holds
  ChildOutside,  // a child index names no whole node of the tree
  BitsRunOut,    // the member ends before the N-th code
};

struct DecodeOutcome {
  DecodeFault fault = DecodeFault::None;
  int length = 0;   // N, once read
  int written = 0;  // bytes written to the destination
  int child = 0;    // the index of ChildOutside
};

// Decodes `member` with `tree` straight into `destination`, walking the
// tree one bit at a time. Reads nothing outside the two inputs and writes
// nothing outside the destination; on a fault the bytes before the fault
// are written. A root that is a leaf gives N copies of its byte and reads
// no bits.
DecodeOutcome huffman_decode(std::span<const std::uint8_t> tree, std::span<const std::uint8_t> member,
                             std::span<std::uint8_t> destination);
