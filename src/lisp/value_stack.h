// The ValueStack through which every native LISP function takes its
// arguments and leaves its one result, and the stack routines that native
// code is written with. Slot 0 is the base and always holds NIL; the elements
// are slots 1..StackTop.
#pragma once

#include <array>

#include "lisp/value.h"

inline constexpr int ValueStackSlots = 1024;
inline constexpr int ValueStackMaxElements = ValueStackSlots - 1;
// STACK_CHECK raises the overflow above this many elements (fewer than 50
// free slots).
inline constexpr int StackCheckLimit = 974;

extern std::array<LispValue, ValueStackSlots> ValueStack;
extern int StackTop;

// Element n counted from the top (0 is the top). Reads below the base give
// NIL, so a native called with too few arguments stays memory-safe.
inline LispValue element(int n) {
  int slot = StackTop - n;
  return (slot >= 1 && slot < ValueStackSlots) ? ValueStack[slot] : NIL;
}
// Writable slot by absolute index; slots at or below the base, and beyond
// the end, are a scratch cell whose writes are discarded.
LispValue& slot_ref(int slot);
inline LispValue slot_value(int slot) {
  return (slot >= 1 && slot < ValueStackSlots) ? ValueStack[slot] : NIL;
}

void LPUSH(LispValue v);
LispValue LPOP();
void DUP();
void OVER();
void PICK1();
void PICK2();
void PICK3();
void PICK4();
void PICK5();
void PICK6();
void PICK7();
void PICK8();
void PICK9();
void PICK10();
void PICK11();
void PICK12();
void PICK(int n);
void SWAP();
void ROT();
void ROT2();
void NIP(int n);
void PUSHNIL(int n);
void CONSN(int n);
void LIST1();
void LIST2();
void LIST3();
void LIST4();
void LIST5();
void LIST6();
void STACK_CHECK();
// Also the LISP function RESET: empties the stack and pushes NIL twice.
void RESET();
// Empties the stack (LISP initialisation and reset).
void clear_value_stack();

// Hook for the stack overflow: the stack is emptied before this is called.
// It reports message 176 and performs the system restart.
[[noreturn]] void value_stack_overflow();
