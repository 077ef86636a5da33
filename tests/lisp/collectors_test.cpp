// The four collectors on known heaps, and the allocators that run them.
#include "lisp/builtins.h"
#include "lisp/collectors.h"
#include "lisp/identifiers.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

namespace {

using Collectors = LispTest;

// Builds a proper list of n small integers 0..n-1 on top of the stack.
void push_list(int n) {
  LPUSH(NIL);
  for (int i = n - 1; i >= 0; --i) {
    LPUSH(small_int(i));
    SWAP();
    CONS();
  }
}

int list_length(LispValue list) {
  int n = 0;
  for (; is_pair(list); list = cdr_of(list)) ++n;
  return n;
}

// The count a collector pushed, small or big.
long popped_count() { return big2long(LPOP()); }

TEST_F(Collectors, ReclaimOnAFreshSystem) {
  RECLAIM();
  EXPECT_EQ(popped_count(), 5118);
  EXPECT_EQ(PairSpace.first_free, 1);
  // The chain runs upward and ends at the terminator 5119.
  unsigned p = PairSpace.first_free;
  int steps = 0;
  while (PairSpace.cdr[p] != NIL) {
    unsigned next = payload_of(PairSpace.cdr[p]);
    ASSERT_GT(next, p);
    p = next;
    ++steps;
  }
  EXPECT_EQ(p, 5119u);
  EXPECT_EQ(steps, 5118);
}

TEST_F(Collectors, PairsAreHandedOutUntilTheTerminator) {
  for (int i = 0; i < 5119; ++i) {
    LPUSH(NIL);
    LPUSH(NIL);
    CONS();
    LPOP();
  }
  EXPECT_EQ(CollectorRunCount.reclaim, 0);
  LPUSH(NIL);
  LPUSH(NIL);
  CONS();
  EXPECT_EQ(CollectorRunCount.reclaim, 1);
}

TEST_F(Collectors, ReachableListsSurvive) {
  // A first collection takes pair 0 off the chain for good.
  RECLAIM();
  LPOP();
  push_list(100);
  value_cell(id::ch('L')) = LPOP();
  RECLAIM();
  EXPECT_EQ(popped_count(), 5118 - 100);
  EXPECT_EQ(list_length(value_cell(id::ch('L'))), 100);

  value_cell(id::ch('L')) = NIL;
  RECLAIM();
  EXPECT_EQ(popped_count(), 5118);
}

TEST_F(Collectors, LongAndCircularListsDoNotExhaustTheMachineStack) {
  push_list(5000);
  LispValue list = element(0);
  // Close the list into a cycle through its last pair.
  LispValue last = list;
  while (is_pair(cdr_of(last))) last = cdr_of(last);
  cdr_of(last) = list;
  RECLAIM();
  // Pair 0, the list's first pair, is never counted.
  EXPECT_EQ(popped_count(), 5118 - 4999);
  INTGC();
  LPOP();
  compact_texts();
  LPOP();
  collect_floats();
  LPOP();
}

TEST_F(Collectors, FullPairSpaceClearsTheHistory) {
  push_list(2000);
  value_cell(id::HISTORY3) = LPOP();
  bool history_count_cleared = false;
  static bool* flag = &history_count_cleared;
  callouts.clear_history_count = [] { *flag = true; };
  push_list(3000);  // keeps 3000 pairs on the stack
  EXPECT_TRUE(ends_in_restart([] { push_list(200); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{175});
  EXPECT_EQ(value_cell(id::HISTORY3), NIL);
  EXPECT_TRUE(history_count_cleared);
}

TEST_F(Collectors, IntgcCounts) {
  INTGC();
  LispValue counts = LPOP();
  EXPECT_EQ(car_of(counts), small_int(512));
  EXPECT_EQ(cdr_of(counts), small_int(2048));

  value_cell(id::ch('N')) = make_integer(5000);
  make_integer(6000);  // unreachable
  INTGC();
  counts = LPOP();
  EXPECT_EQ(car_of(counts), small_int(511));
  EXPECT_EQ(cdr_of(counts), small_int(2046));
  EXPECT_EQ(big2long(value_cell(id::ch('N'))), 5000);
}

TEST_F(Collectors, IntgcCompactsDigitsAndKeepsValues) {
  // Reachable numbers interleaved with garbage; after compaction each keeps
  // its value and the pool holds just their bytes.
  long expected_bytes = 0;
  for (int i = 0; i < 40; ++i) {
    make_integer(70000 + i);  // garbage, 3 bytes
    LPUSH(make_integer(5000 + i));  // kept, 2 bytes
    expected_bytes += 2;
  }
  INTGC();
  LPOP();
  EXPECT_EQ(BigNums.fill, expected_bytes);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(big2long(element(39 - i)), 5000 + i);
}

TEST_F(Collectors, TextCompactionMergesAndMoves) {
  make_text("garbage one");
  LispValue a = make_text("same");
  LPUSH(a);
  make_text("garbage two");
  LispValue b = make_text("same");
  LPUSH(b);
  LPUSH(make_text("other"));
  EXPECT_NE(element(1), element(2));

  compact_texts();
  EXPECT_EQ(popped_count(), TextAreaSize - 11);  // "same" and "other"
  EXPECT_EQ(element(1), element(2));  // merged: now EQ
  EXPECT_STREQ(text_chars(element(2)), "same");
  EXPECT_STREQ(text_chars(element(0)), "other");
  EXPECT_EQ(TextArea.fill, 11);
}

TEST_F(Collectors, TextCompactionFollowsPairsAndIdentifiers) {
  make_text("junk");
  LPUSH(make_text("in a list"));
  LPUSH(NIL);
  CONS();
  value_cell(id::ch('Q')) = LPOP();
  LPUSH(id::ch('Q'));
  LPUSH(make_text("on a property list"));
  CONS();
  plist_of(id::ch('Q')) = LPOP();
  compact_texts();
  LPOP();
  EXPECT_STREQ(text_chars(car_of(value_cell(id::ch('Q')))), "in a list");
  EXPECT_STREQ(text_chars(cdr_of(plist_of(id::ch('Q')))), "on a property list");
  // Moved marks never survive the restore pass.
  EXPECT_TRUE(is_text(car_of(value_cell(id::ch('Q')))));
}

TEST_F(Collectors, FloatCollectorKeepsOnlyRoots) {
  LPUSH(make_float(1.5));
  make_float(2.5);
  collect_floats();
  EXPECT_EQ(LPOP(), small_int(31));
  EXPECT_EQ(float_value(element(0)), 1.5);
}

}  // namespace
