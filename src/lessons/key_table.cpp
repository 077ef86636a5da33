// The key table, built once at compile time from the bit assignment.
#include "lessons/key_table.h"

#include <string_view>

namespace {

// Bit numbers of the mask (see key_guide_mask.h for their words).
enum Bit : std::uint8_t {
  UpBit = 0,
  DownBit = 1,
  LeftBit = 2,
  RightBit = 3,
  CtrlTBit = 4,
  BlankBit = 5,
  DigitBit = 6,
  SymbolBit = 7,
  HelpBit = 8,
  BackBit = 9,
  SkipBit = 10,
  MenuBit = 11,
  F7Bit = 12,
  F8F10Bit = 13,
  F5Bit = 14,
  F6Bit = 16,
  EnterBit = 17,
  PgUpBit = 18,
  PgDnBit = 19,
  EraseBit = 20,
  InsBit = 21,
  DelBit = 22,
  WordEraseBit = 23,
  EscBit = 24,
  GraphGridBit = 25,
  CalcBit = 26,
  YesNoBit = 28,
  LetterBit = 29,
  GraphToolBit = 30,
  CtrlBreakBit = 31,
};

// The symbols typed as themselves; the double quote is not among them.
constexpr std::string_view LiveSymbols = "!#$%&'()*+,-./:;<=>?[\\]^_`{|}~";

// Symbols typed as one thing and stored as another: # π, & √, * ·, _ ≠,
// ` ^, { ≤, } ≥ (the glyphs of the system font).
struct Translation {
  char typed;
  std::uint8_t delivered;
};
constexpr Translation SymbolTranslations[] = {
    {'#', 0x10}, {'&', 0x12}, {'*', 0x18}, {'_', 0x1F}, {'`', '^'}, {'{', 0x1B}, {'}', 0x1D},
};

struct SpecialKey {
  std::uint8_t code;
  std::uint8_t guide_bit;
  HotKey hot_key;
};
constexpr SpecialKey SpecialKeys[] = {
    {key::Up, UpBit, HotKey::None},
    {key::Down, DownBit, HotKey::None},
    {key::Left, LeftBit, HotKey::None},
    {key::Right, RightBit, HotKey::None},
    {key::F1, HelpBit, HotKey::Help},
    {key::F2, BackBit, HotKey::Back},
    {key::F3, SkipBit, HotKey::Skip},
    {key::F4, MenuBit, HotKey::Menu},
    {key::F7, F7Bit, HotKey::None},
    {key::F8, F8F10Bit, HotKey::None},
    {key::F10, F8F10Bit, HotKey::None},
    {key::AltF1, F8F10Bit, HotKey::None},
    {key::AltF2, F8F10Bit, HotKey::None},
    {key::F5, F5Bit, HotKey::None},
    {key::F6, F6Bit, HotKey::None},
    {key::Enter, EnterBit, HotKey::Enter},
    {key::PgUp, PgUpBit, HotKey::PageBack},
    {key::PgDn, PgDnBit, HotKey::PageForward},
    {key::Backspace, EraseBit, HotKey::None},
    {key::Ins, InsBit, HotKey::None},
    {key::Del, DelBit, HotKey::None},
    {key::CtrlBackspace, WordEraseBit, HotKey::None},
    {key::CtrlLeft, WordEraseBit, HotKey::None},
    {key::Esc, EscBit, HotKey::Exit},
    {key::AltG, GraphGridBit, HotKey::GraphGrid},
    {key::F9, CalcBit, HotKey::Calc},
    {key::AltF3, GraphToolBit, HotKey::GraphTool},
    {key::CtrlBreak, CtrlBreakBit, HotKey::Break},
    {key::CtrlL, AlwaysAccepted, HotKey::ScreenLeft},
    {key::CtrlR, AlwaysAccepted, HotKey::ScreenRight},
    {key::ShiftF10, AlwaysAccepted, HotKey::Identification},
};

// The letters that answer a Yes/No question, and all letters.
constexpr bool is_yes_no_letter(int c) { return c == 'N' || c == 'Y' || c == 'n' || c == 'y'; }
constexpr bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Every code refused and delivered as itself, then each group of keys
// given its bit, its translation and its hot key.
constexpr std::array<KeyTableEntry, 256> build_key_table() {
  std::array<KeyTableEntry, 256> table{};
  for (int code = 0; code < 256; ++code) {
    table[code] = {Refused, static_cast<std::uint8_t>(code), HotKey::None};
  }
  auto set = [&table](int code, std::uint8_t bit) { table[code].guide_bit = bit; };

  set(' ', BlankBit);
  for (int c = '0'; c <= '9'; ++c) set(c, DigitBit);
  for (char c : LiveSymbols) set(static_cast<unsigned char>(c), SymbolBit);
  for (const Translation& t : SymbolTranslations) table[static_cast<unsigned char>(t.typed)].delivered = t.delivered;
  for (int c = 0; c < 128; ++c) {
    if (is_yes_no_letter(c)) {
      set(c, YesNoBit);
    } else if (is_letter(c)) {
      set(c, LetterBit);
    }
  }
  // The at sign stands for e, the base of the natural logarithm.
  set('@', LetterBit);
  table['@'].delivered = 'e';
  set(key::CtrlT, CtrlTBit);
  table[key::CtrlT].delivered = key::CtrlTDelivered;
  for (const SpecialKey& special : SpecialKeys) {
    table[special.code].guide_bit = special.guide_bit;
    table[special.code].hot_key = special.hot_key;
  }
  return table;
}

}  // namespace

constexpr std::array<KeyTableEntry, 256> KeyTable = build_key_table();

// Refused keys never pass; the always-accepted ones pass whatever the mask.
bool key_accepted(std::uint8_t code, KeyMask mask) {
  const std::uint8_t bit = KeyTable[code].guide_bit;
  if (bit == Refused) return false;
  if (bit == AlwaysAccepted) return true;
  return bit_live(mask, bit);
}
