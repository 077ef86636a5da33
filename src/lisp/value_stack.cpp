// The ValueStack and its routines.
#include "lisp/value_stack.h"

#include "lisp/builtins.h"
#include "lisp/lisp_error.h"

std::array<LispValue, ValueStackSlots> ValueStack{};
int StackTop = 0;

namespace {
// Target of writes to slots outside 1..1023: a read gives NIL again.
LispValue DiscardedSlot = NIL;
}  // namespace

LispValue& slot_ref(int slot) {
  if (slot >= 1 && slot < ValueStackSlots) return ValueStack[slot];
  DiscardedSlot = NIL;
  return DiscardedSlot;
}

void clear_value_stack() {
  StackTop = 0;
  ValueStack[0] = NIL;
}

// Pushes v; on 1023 elements the overflow failure happens and nothing is stored.
void LPUSH(LispValue v) {
  if (StackTop >= ValueStackMaxElements) value_stack_overflow();
  ValueStack[++StackTop] = v;
}

// Pops the top; on an empty stack the underflow error, after which NIL.
LispValue LPOP() {
  if (StackTop <= 0) {
    lisp_error("LISP stack underflow", NIL);
    return NIL;
  }
  return ValueStack[StackTop--];
}

void PICK(int n) { LPUSH(element(n)); }
void DUP() { PICK(0); }
void OVER() { PICK(1); }
void PICK1() { PICK(1); }
void PICK2() { PICK(2); }
void PICK3() { PICK(3); }
void PICK4() { PICK(4); }
void PICK5() { PICK(5); }
void PICK6() { PICK(6); }
void PICK7() { PICK(7); }
void PICK8() { PICK(8); }
void PICK9() { PICK(9); }
void PICK10() { PICK(10); }
void PICK11() { PICK(11); }
void PICK12() { PICK(12); }

// a b -> b a
void SWAP() {
  LispValue& a = slot_ref(StackTop - 1);
  LispValue& b = slot_ref(StackTop);
  LispValue t = a;
  a = b;
  b = t;
}

// a b c -> b c a
void ROT() {
  LispValue a = slot_value(StackTop - 2);
  slot_ref(StackTop - 2) = slot_value(StackTop - 1);
  slot_ref(StackTop - 1) = slot_value(StackTop);
  slot_ref(StackTop) = a;
}

// a b c -> c a b
void ROT2() {
  ROT();
  ROT();
}

// Removes the n elements under the top and keeps the top. With n or fewer
// elements under it, the stack is cut to the single kept value and the
// "dealloc" error is raised; the kept value is the only element afterwards.
void NIP(int n) {
  LispValue top = element(0);
  if (StackTop < n + 1) {
    StackTop = 1;
    ValueStack[1] = top;
    lisp_error("dealloc: LISP stack underflow", NIL);
    StackTop = 1;
    ValueStack[1] = top;
    return;
  }
  StackTop -= n;
  ValueStack[StackTop] = top;
}

void PUSHNIL(int n) {
  for (int i = 0; i < n; ++i) LPUSH(NIL);
}

// With a1 .. an tail on the stack, builds (a1 .. an . tail).
void CONSN(int n) {
  for (int i = 0; i < n; ++i) CONS();
}

namespace {
void list_of(int k) {
  LPUSH(NIL);
  CONSN(k);
}
}  // namespace

void LIST1() { list_of(1); }
void LIST2() { list_of(2); }
void LIST3() { list_of(3); }
void LIST4() { list_of(4); }
void LIST5() { list_of(5); }
void LIST6() { list_of(6); }

void STACK_CHECK() {
  if (StackTop > StackCheckLimit) value_stack_overflow();
}

void RESET() {
  clear_value_stack();
  LPUSH(NIL);
  LPUSH(NIL);
}
