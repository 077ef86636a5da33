// The 16-bit tagged word that is every LISP datum, and the small helpers that
// read and build its encodings. The encodings are part of the interface: code
// everywhere tests tags and reads small integers by subtracting the bias.
#pragma once

#include <cstdint>

using LispValue = std::uint16_t;

namespace tag {
inline constexpr LispValue Mask = 0xE000;
inline constexpr LispValue Payload = 0x1FFF;
inline constexpr LispValue Identifier = 0x0000;
inline constexpr LispValue SmallInt = 0x2000;
inline constexpr LispValue BigInt = 0x4000;
inline constexpr LispValue Pair = 0x6000;
inline constexpr LispValue Text = 0x8000;
inline constexpr LispValue Float = 0xA000;
inline constexpr LispValue Unused = 0xC000;
// Never a datum: the no-common-kind answer of numeric coercion and the moved
// mark of text compaction.
inline constexpr LispValue Special = 0xE000;
}  // namespace tag

inline constexpr LispValue NIL = 0;
inline constexpr int SmallIntBias = 0x1000;
inline constexpr int SmallIntMax = 4095;

constexpr LispValue tag_of(LispValue v) { return v & tag::Mask; }
constexpr unsigned payload_of(LispValue v) { return v & tag::Payload; }

constexpr bool is_identifier(LispValue v) { return tag_of(v) == tag::Identifier; }
constexpr bool is_small_int(LispValue v) { return tag_of(v) == tag::SmallInt; }
constexpr bool is_big_int(LispValue v) { return tag_of(v) == tag::BigInt; }
constexpr bool is_integer(LispValue v) { return is_small_int(v) || is_big_int(v); }
constexpr bool is_pair(LispValue v) { return tag_of(v) == tag::Pair; }
constexpr bool is_text(LispValue v) { return tag_of(v) == tag::Text; }
constexpr bool is_float(LispValue v) { return tag_of(v) == tag::Float; }
constexpr bool is_number(LispValue v) { return is_integer(v) || is_float(v); }
constexpr bool is_atom(LispValue v) { return !is_pair(v); }

// The small integer word of n; n must lie in -4095..4095.
constexpr LispValue small_int(int n) {
  return static_cast<LispValue>(tag::SmallInt | ((n + SmallIntBias) & tag::Payload));
}
// The value of a small integer word.
constexpr int small_int_value(LispValue v) {
  return static_cast<int>(payload_of(v)) - SmallIntBias;
}
constexpr bool fits_small_int(long long n) { return n >= -SmallIntMax && n <= SmallIntMax; }

constexpr LispValue make_tagged(LispValue tag_bits, unsigned payload) {
  return static_cast<LispValue>(tag_bits | (payload & tag::Payload));
}
constexpr LispValue pair_value(unsigned pair_number) { return make_tagged(tag::Pair, pair_number); }
constexpr LispValue identifier_value(unsigned number) { return static_cast<LispValue>(number); }
// A character is the one-character identifier of its code.
constexpr LispValue character(unsigned char c) { return static_cast<LispValue>(c); }
