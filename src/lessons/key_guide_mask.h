// KeyGuideMask: which key guides and hot keys are live, as two 16-bit words,
// and the copy that records what the guide strip currently shows. Clearing
// the drawn copy forces the strip to be drawn again.
//
// Bit n (0..15) of the mask is bit n of the low word; bit n (16..31) is bit
// n - 16 of the high word. The named masks below give each bit its keys.
#pragma once

#include <cstdint>

struct KeyMask {
  std::uint16_t high;
  std::uint16_t low;

  bool operator==(const KeyMask&) const = default;
};

extern KeyMask KeyGuideMask;
extern KeyMask DrawnKeyGuideMask;

// The keys of each mask bit.
namespace keys {
inline constexpr KeyMask Up = {0x0000, 0x0001};
inline constexpr KeyMask Down = {0x0000, 0x0002};
inline constexpr KeyMask Left = {0x0000, 0x0004};
inline constexpr KeyMask Right = {0x0000, 0x0008};
inline constexpr KeyMask Arrows = {0x0000, 0x000F};
inline constexpr KeyMask CtrlT = {0x0000, 0x0010};
inline constexpr KeyMask Blank = {0x0000, 0x0020};
inline constexpr KeyMask Digits = {0x0000, 0x0040};
inline constexpr KeyMask Symbols = {0x0000, 0x0080};
inline constexpr KeyMask Help = {0x0000, 0x0100};
inline constexpr KeyMask Back = {0x0000, 0x0200};
inline constexpr KeyMask Skip = {0x0000, 0x0400};
inline constexpr KeyMask Menu = {0x0000, 0x0800};
inline constexpr KeyMask F7 = {0x0000, 0x1000};
inline constexpr KeyMask F8F10 = {0x0000, 0x2000};
inline constexpr KeyMask F5 = {0x0000, 0x4000};
inline constexpr KeyMask F6 = {0x0001, 0x0000};
inline constexpr KeyMask Enter = {0x0002, 0x0000};
inline constexpr KeyMask PageUp = {0x0004, 0x0000};
inline constexpr KeyMask PageDown = {0x0008, 0x0000};
inline constexpr KeyMask Erase = {0x0010, 0x0000};
inline constexpr KeyMask Insert = {0x0020, 0x0000};
inline constexpr KeyMask Delete = {0x0040, 0x0000};
inline constexpr KeyMask WordErase = {0x0080, 0x0000};
inline constexpr KeyMask Esc = {0x0100, 0x0000};
inline constexpr KeyMask GraphGrid = {0x0200, 0x0000};
inline constexpr KeyMask Calc = {0x0400, 0x0000};
inline constexpr KeyMask YesNo = {0x1000, 0x0000};
inline constexpr KeyMask Letters = {0x2000, 0x0000};
inline constexpr KeyMask GraphTool = {0x4000, 0x0000};
inline constexpr KeyMask CtrlBreak = {0x8000, 0x0000};
}  // namespace keys

// The mask with only bit `bit` (0..31) set.
constexpr KeyMask mask_of_bit(int bit) {
  return bit < 16 ? KeyMask{0, static_cast<std::uint16_t>(1u << bit)}
                  : KeyMask{static_cast<std::uint16_t>(1u << (bit - 16)), 0};
}

// The bits that two masks share, and the bits of either.
constexpr KeyMask mask_and(KeyMask a, KeyMask b) {
  return {static_cast<std::uint16_t>(a.high & b.high), static_cast<std::uint16_t>(a.low & b.low)};
}
constexpr KeyMask mask_or(KeyMask a, KeyMask b) {
  return {static_cast<std::uint16_t>(a.high | b.high), static_cast<std::uint16_t>(a.low | b.low)};
}
constexpr bool mask_empty(KeyMask mask) { return mask.high == 0 && mask.low == 0; }

// Whether any of `keys` is live in `mask`.
constexpr bool any_live(KeyMask mask, KeyMask keys) { return !mask_empty(mask_and(mask, keys)); }
// Whether bit `bit` (0..31) of `mask` is set.
constexpr bool bit_live(KeyMask mask, int bit) { return bit >= 0 && bit < 32 && any_live(mask, mask_of_bit(bit)); }

// Sets the live mask and clears the drawn copy.
void set_key_guide_mask(std::uint16_t high, std::uint16_t low);
// Switches `keys` on or off in KeyGuideMask; the drawn copy is left alone,
// so the strip follows at the next key read.
void switch_keys_on(KeyMask keys);
void switch_keys_off(KeyMask keys);
