// The ValueStack routines, their failures, and the native calling
// convention with too few arguments.
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

namespace {

using ValueStackTest = LispTest;

const LispValue A = id::ch('A'), B = id::ch('B'), C = id::ch('C'), D = id::ch('D');

std::vector<LispValue> stack_contents() {
  return std::vector<LispValue>(ValueStack.begin() + 1, ValueStack.begin() + 1 + StackTop);
}

void push_all(std::initializer_list<LispValue> values) {
  for (LispValue v : values) LPUSH(v);
}

struct RoutineCase {
  const char* name;
  void (*routine)();
  std::vector<LispValue> after;  // from a b c d
};

TEST_F(ValueStackTest, Routines) {
  const RoutineCase cases[] = {
      {"DUP", DUP, {A, B, C, D, D}},
      {"OVER", OVER, {A, B, C, D, C}},
      {"PICK2", PICK2, {A, B, C, D, B}},
      {"PICK3", PICK3, {A, B, C, D, A}},
      {"PICK4", PICK4, {A, B, C, D, NIL}},  // below the base reads NIL
      {"SWAP", SWAP, {A, B, D, C}},
      {"ROT", ROT, {A, C, D, B}},
      {"ROT2", ROT2, {A, D, B, C}},
      {"ROT then ROT2", [] { ROT(); ROT2(); }, {A, B, C, D}},
      {"NIP(2)", [] { NIP(2); }, {A, D}},
      {"PUSHNIL(2)", [] { PUSHNIL(2); }, {A, B, C, D, NIL, NIL}},
      {"RESET", RESET, {NIL, NIL}},
  };
  for (const RoutineCase& c : cases) {
    clear_value_stack();
    push_all({A, B, C, D});
    c.routine();
    EXPECT_EQ(stack_contents(), c.after) << c.name;
  }
}

TEST_F(ValueStackTest, PickReachesTwelve) {
  for (int i = 0; i < 13; ++i) LPUSH(small_int(i));
  PICK12();
  EXPECT_EQ(element(0), small_int(0));
  PICK(5);
  EXPECT_EQ(element(0), small_int(8));
}

TEST_F(ValueStackTest, ListBuilders) {
  push_all({A, B, C});
  CONSN(2);  // (a b . c)
  LispValue dotted = element(0);
  EXPECT_EQ(car_of(dotted), A);
  EXPECT_EQ(car_of(cdr_of(dotted)), B);
  EXPECT_EQ(cdr_of(cdr_of(dotted)), C);
  LPOP();

  push_all({A, B, C});
  LIST3();
  ASSERT_EQ(StackTop, 1);
  LispValue list = element(0);
  EXPECT_EQ(car_of(list), A);
  EXPECT_EQ(car_of(cdr_of(list)), B);
  EXPECT_EQ(car_of(cdr_of(cdr_of(list))), C);
  EXPECT_EQ(cdr_of(cdr_of(cdr_of(list))), NIL);
}

TEST_F(ValueStackTest, OverflowAtTheLastSlot) {
  for (int i = 0; i < 1022; ++i) LPUSH(NIL);
  LPUSH(A);  // the 1023rd element
  EXPECT_EQ(StackTop, 1023);
  EXPECT_TRUE(ends_in_restart([] { LPUSH(B); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{176});
  // Emptied, two NILs pushed for the report, one popped.
  EXPECT_EQ(stack_contents(), std::vector<LispValue>{NIL});
}

TEST_F(ValueStackTest, StackCheckLimit) {
  for (int i = 0; i < 974; ++i) LPUSH(NIL);
  STACK_CHECK();
  EXPECT_TRUE(ReportedErrors.empty());
  LPUSH(NIL);
  EXPECT_TRUE(ends_in_restart([] { STACK_CHECK(); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{176});
}

TEST_F(ValueStackTest, UnderflowAndCutBelowTheBase) {
  EXPECT_EQ(LPOP(), NIL);  // underflow error, then NIL
  EXPECT_EQ(StackTop, 0);
  EXPECT_EQ(lisp_error_messages(), std::vector<std::string>{"LISP stack underflow"});

  push_all({A, B});
  NIP(2);  // two elements: the cut below the base
  EXPECT_EQ(stack_contents(), std::vector<LispValue>{B});
  EXPECT_EQ(lisp_error_messages().back(), "dealloc: LISP stack underflow");
}

TEST_F(ValueStackTest, NativeWithTooFewArgumentsStaysSafe) {
  // CONS with one argument: the missing one reads as NIL below the base and
  // the exit's NIP cuts below the base, leaving the result alone.
  LPUSH(A);
  CONS();
  ASSERT_EQ(StackTop, 1);
  LispValue pair = element(0);
  ASSERT_TRUE(is_pair(pair));
  EXPECT_EQ(car_of(pair), NIL);
  EXPECT_EQ(cdr_of(pair), A);

  EXPECT_EQ(lisp_error_messages(), std::vector<std::string>{"dealloc: LISP stack underflow"});

  clear_value_stack();
  CONS();
  EXPECT_EQ(StackTop, 1);
  EXPECT_EQ(ValueStack[0], NIL);
}

TEST_F(ValueStackTest, WritesBelowTheBaseAreDiscarded) {
  slot_ref(0) = A;
  slot_ref(-5) = A;
  slot_ref(ValueStackSlots + 3) = A;
  EXPECT_EQ(ValueStack[0], NIL);
  EXPECT_EQ(slot_value(-5), NIL);
}

TEST_F(ValueStackTest, FunctionCellsCallNatives) {
  ASSERT_EQ(function_cell(id::CONS), CONS);
  push_all({A, B});
  function_cell(id::CONS)();
  EXPECT_EQ(StackTop, 1);
  EXPECT_EQ(car_of(element(0)), A);
}

}  // namespace
