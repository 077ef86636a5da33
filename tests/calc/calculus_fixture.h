// The factoring, differentiation and integration natives called on typed
// expressions or on forms written as data, with the calculator's start
// values (INTCONST the letter C), and a Ctrl-Break that is answered No at
// a chosen poll, so that every way out of a computation can be tried.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "calc/algebra_fixture.h"
#include "calc/calculus.h"
#include "calc/factoring.h"
#include "calc/quadratic_roots.h"
#include "lisp/catch.h"
#include "lisp/collectors.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "math/forms.h"
#include "math/forms_support.h"

namespace calculus_test {

// The poll at which the pending Ctrl-Break is answered No; the polls before
// it answer Yes and leave the break pending, so that every poll is reached.
inline int PollAnsweredNo = 0;
inline int PollsSeen = 0;

inline void poll_answered_no_at_count() {
  ++PollsSeen;
  if (PollsSeen >= PollAnsweredNo) {
    BreakFlag = false;
    lisp_throw(id::SMERROR, NIL);
  }
  BreakFlag = true;
}

// The pairs that can still be handed out: the free chain less its last pair.
inline int free_pairs() {
  int count = 0;
  for (unsigned n = PairSpace.first_free; PairSpace.cdr[n] != NIL; n = payload_of(PairSpace.cdr[n])) ++count;
  return count;
}

// Allocates unreachable pairs until only `left` can still be handed out,
// so that the pair collector runs after `left` more allocations.
inline void leave_free_pairs(int left) {
  if (free_pairs() < left) {
    RECLAIM();
    LPOP();
  }
  for (int n = free_pairs() - left; n > 0; --n) allocate_pair(NIL, NIL);
}

}  // namespace calculus_test

class CalculusTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    value_cell(id::INTCONST) = id::ch('C');
    BreakFlag = false;
  }

  void TearDown() override {
    BreakFlag = false;
    AlgebraTest::TearDown();
  }

  // `native` on arguments written as data, shown as data; an abandoned
  // call shows as Abandoned.
  static std::string on_data(void (*native)(), std::initializer_list<const char*> data) {
    const int depth = StackTop;
    std::vector<LispValue> arguments;
    for (const char* text : data) arguments.push_back(forms_test::held(text));
    LispValue result = NIL;
    if (arguments.size() == 1) result = run(native, {arguments[0]});
    if (arguments.size() == 2) result = run(native, {arguments[0], arguments[1]});
    if (arguments.size() == 3) result = run(native, {arguments[0], arguments[1], arguments[2]});
    if (arguments.size() == 4) result = run(native, {arguments[0], arguments[1], arguments[2], arguments[3]});
    std::string out = result == id::SMERROR ? Abandoned : shown(result);
    StackTop = depth;
    return out;
  }

  // SIMP of the form written as data, shown.
  static std::string simplified_data(const char* data) { return on_data(SIMP, {data}); }

  // SIMP of (INDEFINT e v) for the typed integrand e, shown.
  static std::string antiderivative(const char* typed, char v = 'x') {
    const int depth = StackTop;
    LPUSH(id::INDEFINT);
    expression(typed);
    LPUSH(id::ch(static_cast<unsigned char>(v)));
    LIST3();
    SIMP();
    std::string out = shown(LPOP());
    StackTop = depth;
    return out;
  }

  // Calls `native` on the arguments inside a CATCH for SMERROR, as the
  // command loop runs a command, through an identifier of its own; answers
  // the result (NIL when the command was abandoned). The stack is as before.
  static LispValue caught(void (*native)(), std::initializer_list<LispValue> arguments) {
    const int depth = StackTop;
    const LispValue name = intern_name("NATIVE_UNDER_TEST");
    function_cell(name) = native;
    LPUSH(id::SMERROR);
    LPUSH(name);
    for (LispValue argument : arguments) {
      LPUSH(id::QUOTE);
      LPUSH(argument);
      LIST2();
    }
    LPUSH(NIL);
    CONSN(static_cast<int>(arguments.size()) + 1);
    CATCH();
    const LispValue result = LPOP();
    EXPECT_EQ(StackTop, depth) << "the call left the stack unbalanced";
    StackTop = depth;
    return result;
  }

  // Runs `native` on the arguments with a pending Ctrl-Break answered No at
  // each poll in turn, 1, 2, 3 ..., until a run completes; `check` is
  // called after every run, abandoned or not. Answers how many runs were
  // abandoned. The arguments must be reachable (on the ValueStack).
  template <class Check>
  static int break_at_every_poll(void (*native)(), std::initializer_list<LispValue> arguments, Check check) {
    int abandoned = 0;
    callouts.poll_break = calculus_test::poll_answered_no_at_count;
    for (int poll = 1; poll < 100000; ++poll) {
      calculus_test::PollAnsweredNo = poll;
      calculus_test::PollsSeen = 0;
      BreakFlag = true;
      caught(native, arguments);
      BreakFlag = false;
      check();
      if (calculus_test::PollsSeen < poll) break;
      ++abandoned;
    }
    return abandoned;
  }
};
