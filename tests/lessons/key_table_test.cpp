// The key table: which mask bit makes each key live, what each key is
// delivered as, and which keys are hot keys.
#include "lessons/key_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the key table by walking codes 0 to 255 and by lists of sample keys. Acceptance goes
// through key_accepted with masks that are empty, full, a single bit from mask_of_bit, or every
// bit but one. The other checks index KeyTable by the typed code and compare its guide bit,
// delivered code or hot-key number. The tests share no changing state, so their order does not
// matter.
constexpr KeyMask AllKeys = {0xFFFF, 0xFFFF};

// Every bit but `bit`.
KeyMask all_but(int bit) {
  const KeyMask only = mask_of_bit(bit);
  // ~ works on int, so the casts cut each half back to 16 bits: a half of 0x0000 gives -1 and
  // becomes 0xFFFF. Without them the braces reject the narrowing.
  return {static_cast<std::uint16_t>(~only.high), static_cast<std::uint16_t>(~only.low)};
}

TEST(KeyTable, WithTheMaskEmptyOnlyTheScreenKeysAndIdentificationPass) {
  for (int code = 0; code < 256; ++code) {
    const bool always = code == 0x0C || code == 0x12 || code == 0xDD;
    EXPECT_EQ(key_accepted(static_cast<std::uint8_t>(code), {0, 0}), always) << std::hex << code;
  }
}

TEST(KeyTable, EachKeyIsLiveThroughItsOwnBit) {
  struct Case {
    int code;
    int bit;
  };
  const std::vector<Case> cases = {
      {0xC8, 0},  {0xD0, 1},  {0xCB, 2},  {0xCD, 3},  {0x14, 4},  {' ', 5},   {'0', 6},   {'9', 6},
      {'!', 7},   {'#', 7},   {'&', 7},   {'_', 7},   {'`', 7},   {'{', 7},   {'|', 7},   {'~', 7},
      {'\\', 7},  {0xBB, 8},  {0xBC, 9},  {0xBD, 10}, {0xBE, 11}, {0xC1, 12}, {0xC2, 13}, {0xC4, 13},
      {0xE8, 13}, {0xE9, 13}, {0xBF, 14}, {0xC0, 16}, {0x86, 17}, {0xC9, 18}, {0xD1, 19}, {0x87, 20},
      {0xD2, 21}, {0xD3, 22}, {0x7F, 23}, {0xF3, 23}, {0x85, 24}, {0xA2, 25}, {0xC3, 26}, {'N', 28},
      {'Y', 28},  {'n', 28},  {'y', 28},  {'A', 29},  {'M', 29},  {'Z', 29},  {'a', 29},  {'x', 29},
      {'z', 29},  {'@', 29},  {0xEA, 30}, {0x88, 31},
  };
  for (const Case& c : cases) {
    const auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(KeyTable[code].guide_bit, c.bit) << std::hex << c.code;
    EXPECT_TRUE(key_accepted(code, mask_of_bit(c.bit))) << std::hex << c.code;
    // Together with the line above, this shows the bit is both enough and needed: a key that a
    // second bit also let through would fail here.
    EXPECT_FALSE(key_accepted(code, all_but(c.bit))) << std::hex << c.code;
  }
}

TEST(KeyTable, ExactlyTheListedKeysCanEverBeLive) {
  // 52 letters and the at sign, 10 digits, the blank, 30 symbols, Ctrl+T,
  // 4 arrows, F1-F10, 14 other special keys and the 3 always accepted.
  int accepted = 0;
  for (int code = 0; code < 256; ++code) accepted += key_accepted(static_cast<std::uint8_t>(code), AllKeys);
  // 53 + 10 + 1 + 30 + 1 + 4 + 10 + 14 + 3 = 126. A key added to or dropped from the table changes
  // this sum.
  EXPECT_EQ(accepted, 126);
  const std::vector<int> refused = {'"', 0x00, 0x01, 0x09, 0x0D, 0x1B, 0xC7, 0xCF, 0xF4, 0x9E, 0xC5, 0xFF};
  for (int code : refused) {
    EXPECT_EQ(KeyTable[code].guide_bit, Refused) << std::hex << code;
    EXPECT_FALSE(key_accepted(static_cast<std::uint8_t>(code), AllKeys)) << std::hex << code;
  }
  // The two bits missing from the list of the test above: no key has either as its guide bit.
  for (int bit : {15, 27}) {
    for (int code = 0; code < 256; ++code) EXPECT_NE(KeyTable[code].guide_bit, bit) << std::hex << code;
  }
}

TEST(KeyTable, SymbolsAreDeliveredAsTheGlyphsTheyStandFor) {
  struct Case {
    int typed, delivered;
  };
  const std::vector<Case> cases = {
      {'#', 0x10}, {'&', 0x12}, {'*', 0x18}, {'_', 0x1F}, {'`', '^'}, {'{', 0x1B}, {'}', 0x1D},
      {'@', 'e'},  {0x14, 0xF4},
      // Everything else comes through unchanged.
      {'a', 'a'},  {'Z', 'Z'},  {'7', '7'},  {'+', '+'},  {'^', '^'}, {'|', '|'},  {' ', ' '},
      {0xC8, 0xC8}, {0x86, 0x86}, {0x7F, 0x7F}, {0x0C, 0x0C},
  };
  // Delivered codes are not typed codes: '{' arrives as 0x1B, which is refused when typed, and
  // both '`' and '^' arrive as '^'.
  for (const Case& c : cases) EXPECT_EQ(KeyTable[c.typed].delivered, c.delivered) << std::hex << c.typed;
}

TEST(KeyTable, HotKeysHaveTheirNumbers) {
  struct Case {
    int code;
    int hot_key;
  };
  const std::vector<Case> cases = {
      {0xA2, 1},  {0x0C, 2},  {0x12, 3},  {0xBB, 4},  {0xBC, 5},  {0xBD, 6},  {0xBE, 7},  {0xC3, 11},
      {0xC9, 13}, {0xD1, 14}, {0x85, 17}, {0x86, 18}, {0xEA, 20}, {0x88, 21}, {0xDD, 22},
      // Plain keys.
      {'a', 0},   {0xBF, 0},  {0xC8, 0},  {0x87, 0},  {0xC4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(KeyTable[c.code].hot_key), c.hot_key) << std::hex << c.code;
  }
}

}  // namespace
