// The hot keys that count themselves: BACK, SKIP, the page keys and HELP
// add 1 to their counter lesson variable through the simplifying update, so
// that lessons can read how often each was pressed.
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lessons_fixture.h"
#include "math/engine_natives.h"

namespace {

using namespace lessons_test;

// The counters the settings reset starts at 0.
constexpr LispValue Counters[] = {id::BACK_CNT, id::SKIP_CNT, id::PGUP_CNT, id::PGDN_CNT, id::HELP_CNT};

// A lesson's help entry that does nothing.
void empty_help_entry(int) {}

class CountingKeysTest : public LessonsTest {
 protected:
  void SetUp() override {
    LessonsTest::SetUp();
    bind_engine_natives();
    value_cell(id::EXPAND) = id::YES;
    value_cell(id::REDUCE) = id::YES;
    value_cell(id::NEGEXP) = NIL;
    value_cell(id::IMAGINARY) = id::ch('i');
    for (LispValue counter : Counters) assign_lesson_variable_value(counter, small_int(0));
  }

  // The counter's property `indicator` as an integer; -1 when it is not one.
  static int counter_property(LispValue counter, LispValue indicator) {
    LPUSH(counter);
    LPUSH(indicator);
    GET();
    LispValue v = LPOP();
    return is_small_int(v) ? small_int_value(v) : -1;
  }

  static LispValue read_one() { return key_value(read_guided_key(MainWindow, false)); }
};

TEST_F(CountingKeysTest, CountKeyAddsOne) {
  for (int n = 1; n <= 4; ++n) {
    count_key(id::SKIP_CNT);
    EXPECT_EQ(counter_property(id::SKIP_CNT, id::PEXPR), n);
    EXPECT_EQ(counter_property(id::SKIP_CNT, id::SUBST), n);
  }
  // The others are untouched.
  EXPECT_EQ(counter_property(id::BACK_CNT, id::PEXPR), 0);
  EXPECT_TRUE(lisp_errors.empty());
}

TEST_F(CountingKeysTest, CountingForgetsTheStoredValue) {
  LPUSH(id::BACK_CNT);
  GET_EVAL();
  LPOP();
  ASSERT_EQ(counter_property(id::BACK_CNT, id::VALUE), 0);
  count_key(id::BACK_CNT);
  EXPECT_EQ(counter_property(id::BACK_CNT, id::VALUE), -1);
  LPUSH(id::BACK_CNT);
  GET_EVAL();
  EXPECT_EQ(LPOP(), small_int(1));
}

TEST_F(CountingKeysTest, PageKeysCountAsTheyLeave) {
  struct Case {
    std::string typed;
    KeyMask mask;
    LispValue counter;
  };
  const std::vector<Case> cases = {
      {"{F2}", keys::Back, id::BACK_CNT},
      {"{F3}", keys::Skip, id::SKIP_CNT},
      {"{PgUp}", keys::PageUp, id::PGUP_CNT},
      {"{PgDn}", keys::PageDown, id::PGDN_CNT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (int n = 1; n <= 3; ++n) {
      KeyGuideMask = c.mask;
      DrawnKeyGuideMask = c.mask;
      type_keys(c.typed);
      EXPECT_EQ(catch_around(id::SKIP, read_one), c.counter);
      EXPECT_EQ(counter_property(c.counter, id::PEXPR), n);
    }
  }
  for (LispValue counter : Counters) {
    if (counter == id::HELP_CNT) continue;
    EXPECT_EQ(counter_property(counter, id::SUBST), 3);
  }
  EXPECT_EQ(counter_property(id::HELP_CNT, id::PEXPR), 0);
  EXPECT_TRUE(lisp_errors.empty());
}

TEST_F(CountingKeysTest, BackCountsInTheCalculatorToo) {
  InCalculator = true;
  KeyGuideMask = keys::Back;
  DrawnKeyGuideMask = keys::Back;
  type_keys("{F2}");
  EXPECT_EQ(catch_around(id::SKIP, read_one), id::BACK_CNT);
  EXPECT_EQ(counter_property(id::BACK_CNT, id::PEXPR), 1);
}

TEST_F(CountingKeysTest, HelpCountsWhenItRunsTheHelpEntry) {
  hot_key_hooks.run_help_entry = empty_help_entry;
  HelpEntry = 12;
  for (int n = 1; n <= 2; ++n) {
    KeyGuideMask = keys::Help;
    DrawnKeyGuideMask = keys::Help;
    EXPECT_EQ(run_hot_key(HotKey::Help), 0);
    EXPECT_EQ(counter_property(id::HELP_CNT, id::PEXPR), n);
  }
  // Without a help entry the key is refused and not counted.
  HelpEntry = 0;
  run_hot_key(HotKey::Help);
  EXPECT_EQ(counter_property(id::HELP_CNT, id::PEXPR), 2);
}

TEST_F(CountingKeysTest, KeysHandedBackWhileSigningOnAreNotCounted) {
  SigningOn = true;
  KeyGuideMask = keys::Back;
  DrawnKeyGuideMask = keys::Back;
  type_keys("{F2}");
  EXPECT_EQ(catch_around(id::SKIP, read_one), key_value(0xBC));
  EXPECT_EQ(counter_property(id::BACK_CNT, id::PEXPR), 0);
}

}  // namespace
