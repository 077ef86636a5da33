// The six characters that LISP data hold in the system's own character set.
// The reader turns #, &, *, _, { and } into the codes of pi, the square root
// sign, the centred dot, not-equal, less-or-equal and greater-or-equal inside
// texts and as one-character tokens; the printer turns those codes back into
// the ASCII characters on everything it writes, so files and the screen hold
// plain ASCII.
#pragma once

#include <array>

struct CharPair {
  unsigned char ascii;
  unsigned char internal;
};

inline constexpr std::array<CharPair, 6> TranslatedChars = {{
    {'#', 0x10},
    {'&', 0x12},
    {'*', 0x18},
    {'_', 0x1F},
    {'{', 0x1B},
    {'}', 0x1D},
}};

// The code inside LISP data of a character read from outside.
constexpr unsigned char to_internal_char(unsigned char c) {
  for (const CharPair& p : TranslatedChars) {
    if (p.ascii == c) return p.internal;
  }
  return c;
}

// The ASCII character written out for a code inside LISP data.
constexpr unsigned char to_external_char(unsigned char c) {
  for (const CharPair& p : TranslatedChars) {
    if (p.internal == c) return p.ascii;
  }
  return c;
}
