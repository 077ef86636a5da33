// KeyTable: for every key code, the mask bit that makes it live, the code
// the guided reader hands to its caller, and the hot key it runs.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/key_guide_mask.h"

// Key codes the reader knows by name, beyond those of screen/keyboard.h.
namespace key {
inline constexpr std::uint8_t CtrlL = 0x0C;
inline constexpr std::uint8_t CtrlR = 0x12;
inline constexpr std::uint8_t CtrlT = 0x14;
inline constexpr std::uint8_t CtrlBackspace = 0x7F;
inline constexpr std::uint8_t Esc = 0x85;
inline constexpr std::uint8_t Enter = 0x86;
inline constexpr std::uint8_t Backspace = 0x87;
inline constexpr std::uint8_t CtrlBreak = 0x88;
inline constexpr std::uint8_t AltG = 0xA2;
inline constexpr std::uint8_t F1 = 0xBB;
inline constexpr std::uint8_t F2 = 0xBC;
inline constexpr std::uint8_t F3 = 0xBD;
inline constexpr std::uint8_t F4 = 0xBE;
inline constexpr std::uint8_t F5 = 0xBF;
inline constexpr std::uint8_t F6 = 0xC0;
inline constexpr std::uint8_t F7 = 0xC1;
inline constexpr std::uint8_t F8 = 0xC2;
inline constexpr std::uint8_t F9 = 0xC3;
inline constexpr std::uint8_t F10 = 0xC4;
inline constexpr std::uint8_t Up = 0xC8;
inline constexpr std::uint8_t PgUp = 0xC9;
inline constexpr std::uint8_t Left = 0xCB;
inline constexpr std::uint8_t Right = 0xCD;
inline constexpr std::uint8_t Down = 0xD0;
inline constexpr std::uint8_t PgDn = 0xD1;
inline constexpr std::uint8_t Ins = 0xD2;
inline constexpr std::uint8_t Del = 0xD3;
inline constexpr std::uint8_t ShiftF10 = 0xDD;
inline constexpr std::uint8_t AltF1 = 0xE8;
inline constexpr std::uint8_t AltF2 = 0xE9;
inline constexpr std::uint8_t AltF3 = 0xEA;
inline constexpr std::uint8_t CtrlLeft = 0xF3;
// What Ctrl+T is delivered as.
inline constexpr std::uint8_t CtrlTDelivered = 0xF4;
}  // namespace key

// The guide bits that are not bits of the mask.
inline constexpr std::uint8_t AlwaysAccepted = 254;
inline constexpr std::uint8_t Refused = 255;

// The hot keys, by their numbers.
enum class HotKey : std::uint8_t {
  None = 0,
  GraphGrid = 1,
  ScreenLeft = 2,
  ScreenRight = 3,
  Help = 4,
  Back = 5,
  Skip = 6,
  Menu = 7,
  Calc = 11,
  PageBack = 13,
  PageForward = 14,
  Exit = 17,
  Enter = 18,
  GraphTool = 20,
  Break = 21,
  Identification = 22,
};

struct KeyTableEntry {
  std::uint8_t guide_bit;  // 0..31, AlwaysAccepted or Refused
  std::uint8_t delivered;  // the code the caller receives
  HotKey hot_key;
};

extern const std::array<KeyTableEntry, 256> KeyTable;

// Whether `mask` lets key `code` through.
bool key_accepted(std::uint8_t code, KeyMask mask);
