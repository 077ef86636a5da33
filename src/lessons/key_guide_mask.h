// KeyGuideMask: which key guides and hot keys are live, as two 16-bit words,
// and the copy that records what the guide strip currently shows. Clearing
// the drawn copy forces the strip to be drawn again.
#pragma once

#include <cstdint>

struct KeyMask {
  std::uint16_t high;
  std::uint16_t low;
};

extern KeyMask KeyGuideMask;
extern KeyMask DrawnKeyGuideMask;

// Sets the live mask and clears the drawn copy.
void set_key_guide_mask(std::uint16_t high, std::uint16_t low);
