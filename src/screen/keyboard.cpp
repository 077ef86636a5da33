// Key words to key codes, the pushed-back key and the break handler.
#include "screen/keyboard.h"

#include "platform/bios.h"

bool BreakFlag = false;

namespace {

bool KeyPushedBack = false;
std::uint8_t PushedBackKey = 0;
bool EnhancedKeyboard = false;
void (*PreviousBreakHandler)() = nullptr;
bool BreakHandlerInstalled = false;

constexpr std::uint16_t BackspaceWord = 0x0E08;
constexpr std::uint16_t EnterWord = 0x1C0D;
constexpr std::uint16_t KeypadEnterWord = 0xE00D;
constexpr std::uint16_t EscWord = 0x011B;
constexpr int CtrlTwoScan = 3;

// The Ctrl-Break handler: it only raises the flag.
void on_ctrl_break() { BreakFlag = true; }

// Reads BIOS words until one has a key code.
std::uint8_t read_mapped_bios_key() {
  for (;;) {
    std::uint8_t code;
    if (map_key_word(bios_read_key(), code)) return code;
  }
}

}  // namespace

// Tests in this order: Backspace, the Enter words, Esc, a character 1-127,
// scan code 0, Ctrl-2, then 0x80 + scan code where that fits a byte.
bool map_key_word(std::uint16_t word, std::uint8_t& code) {
  const int scan = word >> 8;
  const int character = word & 0xFF;
  if (word == BackspaceWord) {
    code = BackspaceKey;
  } else if (word == EnterWord || word == KeypadEnterWord) {
    code = EnterKey;
  } else if (word == EscWord) {
    code = EscKey;
  } else if (character >= 1 && character <= 127) {
    code = static_cast<std::uint8_t>(character);
  } else if (scan == 0) {
    code = BreakKey;
  } else if (scan == CtrlTwoScan) {
    code = 0;
  } else if (scan < 0x80) {
    code = static_cast<std::uint8_t>(0x80 + scan);
  } else {
    return false;
  }
  return true;
}

// The pushed-back key if there is one, else the next BIOS key with a code.
std::uint8_t read_key() {
  if (KeyPushedBack) {
    KeyPushedBack = false;
    return PushedBackKey;
  }
  return read_mapped_bios_key();
}

bool key_available() {
  // A waiting word without a key code is read and dropped here, so that
  // "available" never promises a key that read_key would not deliver.
  while (!KeyPushedBack && bios_key_available()) {
    std::uint8_t code;
    if (map_key_word(bios_read_key(), code)) push_back_key(code);
  }
  return KeyPushedBack;
}

void push_back_key(std::uint8_t code) {
  PushedBackKey = code;
  KeyPushedBack = true;
}

void flush_keys() {
  KeyPushedBack = false;
  // The BIOS flush drops only what has been typed; reading while keys are
  // available would also take keys that a key script has yet to type.
  bios_flush_keys();
}

std::uint8_t read_keyboard_flags() { return bios_keyboard_flags(); }

void set_keyboard_flags(std::uint8_t mask) { bios_set_keyboard_flags(static_cast<std::uint8_t>(bios_keyboard_flags() | mask)); }

void clear_keyboard_flags(std::uint8_t mask) {
  bios_set_keyboard_flags(static_cast<std::uint8_t>(bios_keyboard_flags() & ~mask));
}

void select_enhanced_keyboard(bool enhanced) { EnhancedKeyboard = enhanced; }

bool enhanced_keyboard_selected() { return EnhancedKeyboard; }

void install_break_handler() {
  if (BreakHandlerInstalled) return;
  PreviousBreakHandler = ctrl_break_handler;
  ctrl_break_handler = on_ctrl_break;
  BreakHandlerInstalled = true;
}

void remove_break_handler() {
  if (!BreakHandlerInstalled) return;
  ctrl_break_handler = PreviousBreakHandler;
  BreakHandlerInstalled = false;
}
