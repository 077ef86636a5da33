// The keys of a PC keyboard by front-end-neutral names, and what pressing
// one does to the BIOS keyboard. Every front end that takes a person's keys
// (the desktop window, the web page) translates its own key events into a
// KeyPress and hands it to press_physical_key, so that one table decides
// the key words for all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A key by its place on the keyboard. The names (physical_key_name) are
// the ones browsers give a key's position (KeyboardEvent.code): "KeyA",
// "Digit2", "ArrowUp", "Numpad8", "NumpadEnter". Other stands for a key
// the table has no row for (Space, punctuation, F11, ...): it types its
// text, and with Ctrl or Alt it does nothing.
enum class PhysicalKey : std::uint8_t {
  Other,
  Pause, NumLock, CapsLock, ScrollLock,
  Enter, NumpadEnter, Escape, Backspace, Tab,
  NumpadAdd, NumpadSubtract, NumpadMultiply, NumpadDivide,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Home, End, PageUp, PageDown, Insert, Delete,
  Numpad8, Numpad2, Numpad4, Numpad6, Numpad7, Numpad1, Numpad9, Numpad3, Numpad0, NumpadDecimal,
  Numpad5,
  KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Minus, Equal, BracketLeft, BracketRight, Backslash,
};

// The number of named keys (every PhysicalKey but Other).
inline constexpr int PhysicalKeyCount = static_cast<int>(PhysicalKey::Backslash);

// One key going down with the modifiers held. AltGr is not Alt: a front end
// reports it as neither (it types text).
struct KeyPress {
  PhysicalKey key = PhysicalKey::Other;
  bool ctrl = false, alt = false, shift = false;
};

// The neutral name of a key ("" for Other).
std::string_view physical_key_name(PhysicalKey key);
// The key of a neutral name (exact case); nullopt when no key has it.
std::optional<PhysicalKey> physical_key_named(std::string_view name);
// The letter key of 'a'..'z' (any case), the digit key of '0'..'9' and the
// keys of '-', '=', '[', ']' and '\': the key that types the character on
// a US keyboard without Shift; Other for any other character.
PhysicalKey physical_key_of_character(char character);

// Does what the BIOS keyboard handler does for the press: stores its key
// word, toggles a lock flag, or delivers Ctrl-Break. Answers whether the
// press was handled here; when not (a plain letter, digit or punctuation
// key), the front end types the text the press produced instead.
bool press_physical_key(const KeyPress& press);
// Whether the press is Ctrl-Break (Pause/Break, or Ctrl+C without Alt).
bool press_is_ctrl_break(const KeyPress& press);
// Types the text a press produced: a printable ASCII character (0x20..0x7E)
// becomes the key word of its key on a US keyboard; anything else types
// nothing (the stand-in keyboard has no other characters).
void type_printable_character(unsigned char character);
