// The bit-by-bit tree walk: the current byte and its remaining bits stay in
// locals, every child index is checked against the tree's whole nodes, and
// every input byte against the member's end, so that a damaged tree or
// stream ends as a fault instead of a read outside. A looping tree needs no
// test of its own: each step takes a bit, so the walk ends when the bits
// run out.
#include "lessons/huffman_decode.h"

DecodeOutcome huffman_decode(std::span<const std::uint8_t> tree, std::span<const std::uint8_t> member,
                             std::span<std::uint8_t> destination) {
  DecodeOutcome outcome;
  const unsigned nodes = static_cast<unsigned>(tree.size() / TreeNodeSize);
  if (nodes == 0) {
    outcome.fault = DecodeFault::NoRootNode;
    return outcome;
  }
  if (member.size() < CompressedLengthSize) {
    outcome.fault = DecodeFault::NoLength;
    return outcome;
  }
  const int length = compressed_length(member.data());
  outcome.length = length;
  if (length == 0) {
    outcome.fault = DecodeFault::ZeroLength;
    return outcome;
  }
  if (static_cast<std::size_t>(length) > destination.size()) {
    outcome.fault = DecodeFault::TooLong;
    return outcome;
  }

  const std::uint8_t* const root = tree.data();
  const std::uint8_t* next = member.data() + CompressedLengthSize;
  const std::uint8_t* const end = member.data() + member.size();
  std::uint8_t* const out = destination.data();
  unsigned current = 0;
  int bits = 0;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t* node = root;
    while ((node[0] | node[1]) != 0) {
      if (bits == 0) {
        if (next == end) {
          outcome.fault = DecodeFault::BitsRunOut;
          outcome.written = i;
          return outcome;
        }
        current = *next++;
        bits = 8;
      }
      const std::uint8_t* child_field = node + ((current & 0x80) ? 2 : 0);
      current <<= 1;
      --bits;
      const unsigned child = (static_cast<unsigned>(child_field[0]) << 8) | child_field[1];
      if (child >= nodes) {
        outcome.fault = DecodeFault::ChildOutside;
        outcome.written = i;
        outcome.child = static_cast<int>(child);
        return outcome;
      }
      node = root + TreeNodeSize * child;
    }
    out[i] = node[3];
  }
  outcome.written = length;
  return outcome;
}
