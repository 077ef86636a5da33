// The shared key table: each physical key's row says which BIOS key words
// it gives with Shift, Ctrl and Alt, or which special thing it does.
#include "platform/physical_keys.h"

#include <array>

#include "platform/bios.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"

namespace {

constexpr std::uint8_t NumLockFlag = 0x20, CapsLockFlag = 0x40, ScrollLockFlag = 0x10, InsertFlag = 0x80;
constexpr std::uint8_t InsertScan = 0x52;

// What a key does when pressed.
enum class KeyAction : std::uint8_t {
  Nothing,     // Other: types its text, nothing with Ctrl or Alt
  CtrlBreak,   // Pause/Break (and Ctrl+C, a Letter row): Ctrl-Break
  ToggleFlag,  // a lock key: toggles `value` in the keyboard flag byte
  Word,        // a fixed word: `plain`, with Shift `shifted`, with Ctrl `ctrl` (0: as plain)
  FunctionKey, // F`value`: scan codes 0x3B.., Shift 0x54.., Ctrl 0x5E.., Alt 0x68..
  CursorKey,   // `plain`, with Ctrl `ctrl`; a keypad key (`value` its digit) types the digit under Num Lock
  KeypadFive,  // the keypad's 5: a digit under Num Lock, else nothing
  Letter,      // letter `value`: with Ctrl its control character, with Alt its scan code alone
  TopRow,      // digit or punctuation key: `ctrl` with Ctrl and `alt` with Alt (0: nothing)
};

struct KeyRow {
  PhysicalKey key;
  const char* name;
  KeyAction action;
  BiosKeyWord plain = 0, shifted = 0, ctrl = 0, alt = 0;
  std::uint8_t value = 0;
};

using A = KeyAction;
using K = PhysicalKey;

// One row per PhysicalKey, in the order of the enumeration.
constexpr KeyRow KeyRows[] = {
    {K::Other, "", A::Nothing},
    {K::Pause, "Pause", A::CtrlBreak},
    {K::NumLock, "NumLock", A::ToggleFlag, 0, 0, 0, 0, NumLockFlag},
    {K::CapsLock, "CapsLock", A::ToggleFlag, 0, 0, 0, 0, CapsLockFlag},
    {K::ScrollLock, "ScrollLock", A::ToggleFlag, 0, 0, 0, 0, ScrollLockFlag},
    {K::Enter, "Enter", A::Word, 0x1C0D, 0, 0x1C0A},
    {K::NumpadEnter, "NumpadEnter", A::Word, 0x1C0D, 0, 0x1C0A},
    {K::Escape, "Escape", A::Word, 0x011B},
    {K::Backspace, "Backspace", A::Word, 0x0E08, 0, 0x0E7F},
    {K::Tab, "Tab", A::Word, 0x0F09, 0x0F00},
    {K::NumpadAdd, "NumpadAdd", A::Word, 0x4E2B},
    {K::NumpadSubtract, "NumpadSubtract", A::Word, 0x4A2D},
    {K::NumpadMultiply, "NumpadMultiply", A::Word, 0x372A},
    {K::NumpadDivide, "NumpadDivide", A::Word, 0x352F},
    {K::F1, "F1", A::FunctionKey, 0, 0, 0, 0, 1},
    {K::F2, "F2", A::FunctionKey, 0, 0, 0, 0, 2},
    {K::F3, "F3", A::FunctionKey, 0, 0, 0, 0, 3},
    {K::F4, "F4", A::FunctionKey, 0, 0, 0, 0, 4},
    {K::F5, "F5", A::FunctionKey, 0, 0, 0, 0, 5},
    {K::F6, "F6", A::FunctionKey, 0, 0, 0, 0, 6},
    {K::F7, "F7", A::FunctionKey, 0, 0, 0, 0, 7},
    {K::F8, "F8", A::FunctionKey, 0, 0, 0, 0, 8},
    {K::F9, "F9", A::FunctionKey, 0, 0, 0, 0, 9},
    {K::F10, "F10", A::FunctionKey, 0, 0, 0, 0, 10},
    {K::ArrowUp, "ArrowUp", A::CursorKey, 0x4800, 0, 0x4800},
    {K::ArrowDown, "ArrowDown", A::CursorKey, 0x5000, 0, 0x5000},
    {K::ArrowLeft, "ArrowLeft", A::CursorKey, 0x4B00, 0, 0x7300},
    {K::ArrowRight, "ArrowRight", A::CursorKey, 0x4D00, 0, 0x7400},
    {K::Home, "Home", A::CursorKey, 0x4700, 0, 0x7700},
    {K::End, "End", A::CursorKey, 0x4F00, 0, 0x7500},
    {K::PageUp, "PageUp", A::CursorKey, 0x4900, 0, 0x8400},
    {K::PageDown, "PageDown", A::CursorKey, 0x5100, 0, 0x7600},
    {K::Insert, "Insert", A::CursorKey, 0x5200, 0, 0x5200},
    {K::Delete, "Delete", A::CursorKey, 0x5300, 0, 0x5300},
    {K::Numpad8, "Numpad8", A::CursorKey, 0x4800, 0, 0x4800, 0, '8'},
    {K::Numpad2, "Numpad2", A::CursorKey, 0x5000, 0, 0x5000, 0, '2'},
    {K::Numpad4, "Numpad4", A::CursorKey, 0x4B00, 0, 0x7300, 0, '4'},
    {K::Numpad6, "Numpad6", A::CursorKey, 0x4D00, 0, 0x7400, 0, '6'},
    {K::Numpad7, "Numpad7", A::CursorKey, 0x4700, 0, 0x7700, 0, '7'},
    {K::Numpad1, "Numpad1", A::CursorKey, 0x4F00, 0, 0x7500, 0, '1'},
    {K::Numpad9, "Numpad9", A::CursorKey, 0x4900, 0, 0x8400, 0, '9'},
    {K::Numpad3, "Numpad3", A::CursorKey, 0x5100, 0, 0x7600, 0, '3'},
    {K::Numpad0, "Numpad0", A::CursorKey, 0x5200, 0, 0x5200, 0, '0'},
    {K::NumpadDecimal, "NumpadDecimal", A::CursorKey, 0x5300, 0, 0x5300, 0, '.'},
    {K::Numpad5, "Numpad5", A::KeypadFive},
    {K::KeyA, "KeyA", A::Letter, 0, 0, 0, 0, 'a'},
    {K::KeyB, "KeyB", A::Letter, 0, 0, 0, 0, 'b'},
    {K::KeyC, "KeyC", A::Letter, 0, 0, 0, 0, 'c'},
    {K::KeyD, "KeyD", A::Letter, 0, 0, 0, 0, 'd'},
    {K::KeyE, "KeyE", A::Letter, 0, 0, 0, 0, 'e'},
    {K::KeyF, "KeyF", A::Letter, 0, 0, 0, 0, 'f'},
    {K::KeyG, "KeyG", A::Letter, 0, 0, 0, 0, 'g'},
    {K::KeyH, "KeyH", A::Letter, 0, 0, 0, 0, 'h'},
    {K::KeyI, "KeyI", A::Letter, 0, 0, 0, 0, 'i'},
    {K::KeyJ, "KeyJ", A::Letter, 0, 0, 0, 0, 'j'},
    {K::KeyK, "KeyK", A::Letter, 0, 0, 0, 0, 'k'},
    {K::KeyL, "KeyL", A::Letter, 0, 0, 0, 0, 'l'},
    {K::KeyM, "KeyM", A::Letter, 0, 0, 0, 0, 'm'},
    {K::KeyN, "KeyN", A::Letter, 0, 0, 0, 0, 'n'},
    {K::KeyO, "KeyO", A::Letter, 0, 0, 0, 0, 'o'},
    {K::KeyP, "KeyP", A::Letter, 0, 0, 0, 0, 'p'},
    {K::KeyQ, "KeyQ", A::Letter, 0, 0, 0, 0, 'q'},
    {K::KeyR, "KeyR", A::Letter, 0, 0, 0, 0, 'r'},
    {K::KeyS, "KeyS", A::Letter, 0, 0, 0, 0, 's'},
    {K::KeyT, "KeyT", A::Letter, 0, 0, 0, 0, 't'},
    {K::KeyU, "KeyU", A::Letter, 0, 0, 0, 0, 'u'},
    {K::KeyV, "KeyV", A::Letter, 0, 0, 0, 0, 'v'},
    {K::KeyW, "KeyW", A::Letter, 0, 0, 0, 0, 'w'},
    {K::KeyX, "KeyX", A::Letter, 0, 0, 0, 0, 'x'},
    {K::KeyY, "KeyY", A::Letter, 0, 0, 0, 0, 'y'},
    {K::KeyZ, "KeyZ", A::Letter, 0, 0, 0, 0, 'z'},
    {K::Digit0, "Digit0", A::TopRow, 0, 0, 0, 0x8100, '0'},
    {K::Digit1, "Digit1", A::TopRow, 0, 0, 0, 0x7800, '1'},
    {K::Digit2, "Digit2", A::TopRow, 0, 0, 0x0300, 0x7900, '2'},
    {K::Digit3, "Digit3", A::TopRow, 0, 0, 0, 0x7A00, '3'},
    {K::Digit4, "Digit4", A::TopRow, 0, 0, 0, 0x7B00, '4'},
    {K::Digit5, "Digit5", A::TopRow, 0, 0, 0, 0x7C00, '5'},
    {K::Digit6, "Digit6", A::TopRow, 0, 0, 0x071E, 0x7D00, '6'},
    {K::Digit7, "Digit7", A::TopRow, 0, 0, 0, 0x7E00, '7'},
    {K::Digit8, "Digit8", A::TopRow, 0, 0, 0, 0x7F00, '8'},
    {K::Digit9, "Digit9", A::TopRow, 0, 0, 0, 0x8000, '9'},
    {K::Minus, "Minus", A::TopRow, 0, 0, 0x0C1F, 0x8200, '-'},
    {K::Equal, "Equal", A::TopRow, 0, 0, 0, 0x8300, '='},
    {K::BracketLeft, "BracketLeft", A::TopRow, 0, 0, 0x1A1B, 0, '['},
    {K::BracketRight, "BracketRight", A::TopRow, 0, 0, 0x1B1D, 0, ']'},
    {K::Backslash, "Backslash", A::TopRow, 0, 0, 0x2B1C, 0, '\\'},
};

// Every row stands at the index of its key, so that a key finds its row
// by indexing.
constexpr bool rows_in_key_order() {
  for (std::size_t i = 0; i < std::size(KeyRows); ++i) {
    if (static_cast<std::size_t>(KeyRows[i].key) != i) return false;
  }
  return std::size(KeyRows) == static_cast<std::size_t>(PhysicalKeyCount) + 1;
}
static_assert(rows_in_key_order(), "KeyRows must hold one row per PhysicalKey, in order");

const KeyRow& row_of(PhysicalKey key) { return KeyRows[static_cast<std::size_t>(key)]; }

// Stores a key word; true, so that a handler can answer with it.
bool store(BiosKeyWord word) {
  bios_store_key(word);
  return true;
}

void toggle_flag(std::uint8_t flag) { bios_set_keyboard_flags(bios_keyboard_flags() ^ flag); }

// Num Lock and Shift together decide whether the keypad types digits.
bool keypad_types_digits(bool shift) { return ((bios_keyboard_flags() & NumLockFlag) != 0) != shift; }

// A key of the cursor block: the keypad's twin types its digit when the
// keypad types digits and neither Ctrl nor Alt is held; Ins toggles the
// insert flag.
bool press_cursor_key(const KeyRow& row, const KeyPress& press) {
  if (row.value != 0 && keypad_types_digits(press.shift) && !press.ctrl && !press.alt) {
    return store(static_cast<BiosKeyWord>((row.plain & 0xFF00) | row.value));
  }
  if (row.plain >> 8 == InsertScan) toggle_flag(InsertFlag);
  return store(press.ctrl ? row.ctrl : row.plain);
}

// A letter with Ctrl or Alt (plain letters arrive as text): Alt gives the
// scan code alone, Ctrl the control character (Ctrl+C is Ctrl-Break, taken
// before).
bool press_letter(const KeyRow& row, const KeyPress& press) {
  if (!press.ctrl && !press.alt) return false;
  const auto scan = static_cast<BiosKeyWord>(key_word_for_character(row.value) & 0xFF00);
  return store(press.alt ? scan : static_cast<BiosKeyWord>(scan | (row.value - 'a' + 1)));
}

}  // namespace

std::string_view physical_key_name(PhysicalKey key) { return row_of(key).name; }

std::optional<PhysicalKey> physical_key_named(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const KeyRow& row : KeyRows) {
    if (name == row.name) return row.key;
  }
  return std::nullopt;
}

PhysicalKey physical_key_of_character(char character) {
  if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  for (const KeyRow& row : KeyRows) {
    if ((row.action == KeyAction::Letter || row.action == KeyAction::TopRow) && row.value == character) return row.key;
  }
  return PhysicalKey::Other;
}

bool press_is_ctrl_break(const KeyPress& press) {
  return row_of(press.key).action == KeyAction::CtrlBreak ||
         (press.key == PhysicalKey::KeyC && press.ctrl && !press.alt);
}

bool press_physical_key(const KeyPress& press) {
  if (press_is_ctrl_break(press)) {
    deliver_ctrl_break();
    return true;
  }
  const KeyRow& row = row_of(press.key);
  switch (row.action) {
    case KeyAction::Nothing:
      return press.ctrl || press.alt;
    case KeyAction::CtrlBreak:  // delivered above
      return true;
    case KeyAction::ToggleFlag:
      toggle_flag(row.value);
      return true;
    case KeyAction::Word:
      if (press.ctrl && row.ctrl) return store(row.ctrl);
      if (press.shift && row.shifted) return store(row.shifted);
      return store(row.plain);
    case KeyAction::FunctionKey: {
      const int base = press.alt ? 0x68 : press.ctrl ? 0x5E : press.shift ? 0x54 : 0x3B;
      return store(static_cast<BiosKeyWord>((base + row.value - 1) << 8));
    }
    case KeyAction::CursorKey:
      return press_cursor_key(row, press);
    case KeyAction::KeypadFive:
      if (keypad_types_digits(press.shift)) store(0x4C35);
      return true;
    case KeyAction::Letter:
      return press_letter(row, press);
    case KeyAction::TopRow:
      if (press.alt) return row.alt ? store(row.alt) : true;
      if (press.ctrl) return row.ctrl ? store(row.ctrl) : true;
      return false;
  }
  return false;
}

void type_printable_character(unsigned char character) {
  if (character >= 0x20 && character <= 0x7E) bios_store_key(key_word_for_character(character));
}
