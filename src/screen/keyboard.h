// The keyboard: BIOS key words turned into the system's one-byte key codes,
// the pushed-back key, flushing, the lock flags and the Ctrl-Break flag.
#pragma once

#include <cstdint>

// Key codes of the special keys (other special keys are 0x80 + scan code).
inline constexpr std::uint8_t EscKey = 0x85;
inline constexpr std::uint8_t EnterKey = 0x86;
inline constexpr std::uint8_t BackspaceKey = 0x87;
// Ctrl-Break, and any key with no character and no scan code.
inline constexpr std::uint8_t BreakKey = 0x88;
inline constexpr std::uint8_t F1Key = 0xBB;
inline constexpr std::uint8_t UpKey = 0xC8;
inline constexpr std::uint8_t DownKey = 0xD0;
inline constexpr std::uint8_t LeftKey = 0xCB;
inline constexpr std::uint8_t RightKey = 0xCD;

// Set to true by the Ctrl-Break handler; its users test and clear it.
extern bool BreakFlag;

// The key code of a BIOS key word (scan code high, character low); false
// for the words of the enhanced BIOS whose scan code is 0x80 or above,
// which no one-byte code can carry.
bool map_key_word(std::uint16_t word, std::uint8_t& code);

// Waits for a key and answers its code; a pushed-back key comes first.
std::uint8_t read_key();
// Whether a pushed-back key or a BIOS key is waiting.
bool key_available();
// The next read_key answers `code`.
void push_back_key(std::uint8_t code);
// Discards the pushed-back key and every key already typed.
void flush_keys();

// The BIOS keyboard flag byte (lock states).
std::uint8_t read_keyboard_flags();
void set_keyboard_flags(std::uint8_t mask);
void clear_keyboard_flags(std::uint8_t mask);

// The /K switch: read keys through the enhanced BIOS service. The stand-in
// BIOS answers every key it knows with the same word through either
// service, so the choice is recorded for the platform and changes nothing
// in the mapping.
void select_enhanced_keyboard(bool enhanced);
bool enhanced_keyboard_selected();

// Hooks the Ctrl-Break handler, which only sets BreakFlag, and puts the
// previous one back.
void install_break_handler();
void remove_break_handler();
