// The live-key mask and its drawn copy.
#include "lessons/key_guide_mask.h"

KeyMask KeyGuideMask = {0, 0};
KeyMask DrawnKeyGuideMask = {0, 0};

// A new mask is drawn afresh at the next key read.
void set_key_guide_mask(std::uint16_t high, std::uint16_t low) {
  KeyGuideMask = {high, low};
  DrawnKeyGuideMask = {0, 0};
}

// Turns the given keys live.
void switch_keys_on(KeyMask keys) { KeyGuideMask = mask_or(KeyGuideMask, keys); }

// Turns the given keys dead.
void switch_keys_off(KeyMask keys) {
  KeyGuideMask.high = static_cast<std::uint16_t>(KeyGuideMask.high & ~keys.high);
  KeyGuideMask.low = static_cast<std::uint16_t>(KeyGuideMask.low & ~keys.low);
}
