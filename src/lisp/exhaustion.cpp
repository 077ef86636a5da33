// The exhaustion failures of the stores and of the ValueStack.
#include "lisp/exhaustion.h"

#include "lisp/catch.h"
#include "lisp/collectors.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"

namespace {

// Message numbers of the error table.
constexpr int MsgLargeNumbersDescriptors = 144;
constexpr int MsgLargeNumbersPool = 145;
constexpr int MsgHistoryCleared = 175;
constexpr int MsgCannotComplete = 176;
constexpr int MsgShortenDefers = 177;

[[noreturn]] void report_and_restart(int message) {
  callouts.report_error(message);
  system_restart();
}

}  // namespace

// No pair left after RECLAIM: the calculator history goes, then one more
// collection, so that the restart finds room to work.
void pair_space_exhausted() {
  value_cell(id::HISTORY) = NIL;
  for (LispValue h = id::HISTORY1; h <= id::HISTORY9; ++h) value_cell(h) = NIL;
  callouts.clear_history_count();
  RECLAIM();
  LPOP();
  report_and_restart(MsgHistoryCleared);
}

void big_digit_pool_exhausted() {
  RECLAIM();
  LPOP();
  report_and_restart(MsgLargeNumbersPool);
}

void big_descriptors_exhausted() { report_and_restart(MsgLargeNumbersDescriptors); }

// The floating table has no failure of its own: it ends like the
// large-number failure.
void float_table_exhausted() { report_and_restart(MsgLargeNumbersDescriptors); }

void text_space_exhausted() { report_and_restart(MsgShortenDefers); }

void identifier_space_exhausted() { system_restart(); }

void name_pool_exhausted() { system_restart(); }

// An integer part that is not a number would loop forever in the division
// by 256; it is reported as a number too large for the machine.
void non_finite_integer() { report_and_restart(MsgLargeNumbersDescriptors); }

// The ValueStack is full: emptied, the running defer stopped, and the
// message reported with two NILs as working room.
void value_stack_overflow() {
  clear_value_stack();
  DeferRunning = false;
  LPUSH(NIL);
  LPUSH(NIL);
  callouts.report_error(MsgCannotComplete);
  LPOP();
  system_restart();
}
