// The live-key mask and its drawn copy.
#include "lessons/key_guide_mask.h"

KeyMask KeyGuideMask = {0, 0};
KeyMask DrawnKeyGuideMask = {0, 0};

void set_key_guide_mask(std::uint16_t high, std::uint16_t low) {
  KeyGuideMask = {high, low};
  DrawnKeyGuideMask = {0, 0};
}
