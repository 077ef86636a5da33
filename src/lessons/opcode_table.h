// The opcodes of lesson byte code: for each its mnemonic (the name the
// lesson assembler and disassembler use), the operands it reads and the
// routine that runs it. The interpreter dispatches through this table, and
// the authoring tool reads and writes code by it, so the two agree.
//
// Operand layouts, one letter an operand, in the order read:
//   b  a byte                 w  a word (a number)      j  a word: a code offset
//   T  a byte: an entry table number, 0 .. 41
//   e  an expression          i  an expression as an integer
//   r  an expression as a real
//   n  a byte count, then that many of the next letter's operands
//   m  the same, the count at most 39 (the entries of a table)
//   c  an i count, then that many of the next letter's operands
//   a  a word: the offset of answer rules
//   g  a byte k and a word v, v a code offset (the help entry) when k is 0
//   d  a datum read by the LISP reader
//   p  a picture: a 2-byte big-endian length and that many bytes
//   t  a page tree          l  a word: the length of the problem body after it
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/windows.h"

using OpcodeRoutine = void (*)(Window& window);

struct OpcodeEntry {
  const char* mnemonic;  // nullptr: a bad opcode
  const char* operands;
  OpcodeRoutine run;
};

inline constexpr int OpcodeLimit = 141;

// The opcodes the interpreter's tools treat apart.
inline constexpr int PictureOpcode = 29;
inline constexpr int EndProblemsOpcode = 35;
inline constexpr int JumpOpcode = 59;
inline constexpr int ScoreOpcode = 88;
inline constexpr int ProblemsOpcode = 89;
inline constexpr int ReturnOpcode = 106;

// The page tree of opcode 136: R and a word is a page, L, a count and that
// many nodes a group; at most 127 pages, nodes at most 16 levels deep (the
// outermost level 1).
inline constexpr std::uint8_t PageNode = 'R';
inline constexpr std::uint8_t GroupNode = 'L';
inline constexpr int PageLimit = 127;
inline constexpr int PageTreeDepthLimit = 16;

extern const std::array<OpcodeEntry, OpcodeLimit> Opcodes;

// Whether `opcode` is an opcode the interpreter runs (106 included).
bool valid_opcode(int opcode);
// The opcode of `mnemonic`, or -1.
int opcode_named(std::string_view mnemonic);
