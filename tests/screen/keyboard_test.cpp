// Key words to key codes, the pushed-back key, flushing, the flag byte and
// the Ctrl-Break handler.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bios.h"
#include "platform/key_feed.h"
#include "screen/keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flush_keys();
    BreakFlag = false;
  }
  void TearDown() override {
    flush_keys();
    remove_break_handler();
  }
};

}  // namespace

TEST_F(KeyboardTest, KeyWordsMapInTheirOrder) {
  struct Case {
    std::uint16_t word;
    int code;  // -1: the word has no key code
  };
  const std::vector<Case> cases = {
      {0x0E08, 0x87},  // Backspace
      {0x1C0D, 0x86},  // Enter
      {0xE00D, 0x86},  // keypad Enter of the enhanced keyboard
      {0x011B, 0x85},  // Esc
      {0x1E61, 'a'},   {0x1E41, 'A'}, {0x0231, '1'},
      {0x1C0A, 0x0A},  // Ctrl-Enter: a character, not Enter
      {0x0E7F, 0x7F},  // Ctrl-Backspace
      {0x1414, 0x14},  // Ctrl-T
      {0x0041, 'A'},   // a character with scan code 0 (Alt+keypad)
      {0x0000, 0x88},  // Ctrl-Break
      {0x00C8, 0x88},  // character 128-255 with scan code 0
      {0x0300, 0x00},  // Ctrl-2
      {0x3B00, 0xBB},  // F1
      {0x4400, 0xC4},  // F10
      {0x5D00, 0xDD},  // Shift+F10
      {0x1E00, 0x9E},  // Alt-A
      {0x4700, 0xC7}, {0x4800, 0xC8}, {0x4900, 0xC9}, {0x4B00, 0xCB}, {0x4D00, 0xCD},
      {0x4F00, 0xCF}, {0x5000, 0xD0}, {0x5100, 0xD1}, {0x5200, 0xD2}, {0x5300, 0xD3},
      {0x48E0, 0xC8},  // grey Up of the enhanced keyboard
      {0x73E0, 0xF3},  // grey Ctrl+Left
      {0x3082, 0xB0},  // national character with a scan code
      {0x8500, -1},    // F11: no one-byte code
      {0x8DE0, -1},    // grey Ctrl+Up
  };
  for (const Case& c : cases) {
    std::uint8_t code = 0xFF;
    bool mapped = map_key_word(c.word, code);
    EXPECT_EQ(mapped, c.code >= 0) << std::hex << c.word;
    if (mapped) {
      EXPECT_EQ(code, c.code) << std::hex << c.word;
    }
  }
}

TEST_F(KeyboardTest, ReadKeyMapsBiosWords) {
  ASSERT_TRUE(bios_store_key(0x3B00));
  ASSERT_TRUE(bios_store_key(0x1E61));
  EXPECT_EQ(read_key(), 0xBB);
  EXPECT_EQ(read_key(), 'a');
}

TEST_F(KeyboardTest, PushedBackKeyComesFirstAndOnlyOnce) {
  ASSERT_TRUE(bios_store_key(0x1E61));
  push_back_key(0x86);
  EXPECT_TRUE(key_available());
  EXPECT_EQ(read_key(), 0x86);
  EXPECT_EQ(read_key(), 'a');
  EXPECT_FALSE(key_available());
}

TEST_F(KeyboardTest, KeyAvailableSkipsWordsWithoutACode) {
  ASSERT_TRUE(bios_store_key(0x8500));
  EXPECT_FALSE(key_available());
  ASSERT_TRUE(bios_store_key(0x8500));
  ASSERT_TRUE(bios_store_key(0x3B00));
  EXPECT_TRUE(key_available());
  EXPECT_EQ(read_key(), 0xBB);
}

TEST_F(KeyboardTest, FlushDiscardsThePushedBackKeyAndTheTypedKeys) {
  ASSERT_TRUE(bios_store_key(0x1E61));
  ASSERT_TRUE(bios_store_key(0x1F73));
  push_back_key('x');
  flush_keys();
  EXPECT_FALSE(key_available());
}

TEST_F(KeyboardTest, FlagByteBitsAreSetAndCleared) {
  bios_set_keyboard_flags(0x00);
  set_keyboard_flags(0x20);
  set_keyboard_flags(0x40);
  EXPECT_EQ(read_keyboard_flags(), 0x60);
  clear_keyboard_flags(0x20);
  EXPECT_EQ(read_keyboard_flags(), 0x40);
  bios_set_keyboard_flags(0x00);
}

TEST_F(KeyboardTest, BreakHandlerSetsTheFlagAndIsRemovedAgain) {
  install_break_handler();
  deliver_ctrl_break();
  EXPECT_TRUE(BreakFlag);
  EXPECT_EQ(read_key(), 0x88);
  BreakFlag = false;
  remove_break_handler();
  EXPECT_EQ(ctrl_break_handler, nullptr);
  deliver_ctrl_break();
  EXPECT_FALSE(BreakFlag);
  EXPECT_EQ(read_key(), 0x88);
}
