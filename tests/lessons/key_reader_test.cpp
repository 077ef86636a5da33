// The guided key reader: refusals, translations, the cursor glyphs, the
// wait for Enter, the waiting-key test, KEY_TEST and the break poll.
#include "lessons/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/key_table.h"
#include "lessons_fixture.h"
#include "screen/font.h"

namespace {

using lessons_test::break_views;
using lessons_test::LessonsTest;

using KeyReaderTest = LessonsTest;

TEST_F(KeyReaderTest, RefusedKeysArePassedOverAndAcceptedOnesTranslated) {
  // `typed` puts the keys to be refused before the one to be accepted; `delivered` is the code the
  // reader returns for the latter.
  struct Case {
    KeyMask mask;
    std::string typed;
    int delivered;
  };
  // In the first row the letter, the quote, F1 and Esc are passed over and 5 is returned. Accepted
  // keys may come back as another code: # as 0x10, @ as e, and Ctrl+Left as 0xF3.
  const std::vector<Case> cases = {
      {keys::Digits, "a\"{F1}{Esc}5", '5'},
      {keys::Symbols, "\"#", 0x10},
      {keys::Symbols, "a{{", 0x1B},
      {keys::Symbols, "`", '^'},
      {keys::Letters, "y@", 'e'},
      {keys::YesNo, "aY", 'Y'},
      {keys::CtrlT, "{Ctrl+T}", 0xF4},
      {keys::Arrows, "{PgUp}{Left}", 0xCB},
      {keys::WordErase, "{Ctrl+Backspace}", 0x7F},
      {keys::WordErase, "{Ctrl+Left}", 0xF3},
      {keys::F8F10, "{F9}{Alt+F2}", 0xE9},
      {keys::Erase, "{Backspace}", 0x87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    KeyGuideMask = c.mask;
    type_keys(c.typed);
    EXPECT_EQ(read_guided_key(MainWindow, false), c.delivered);
    // An empty queue shows that the refused keys were consumed, not left for the next read.
    EXPECT_FALSE(key_available());
  }
}

TEST_F(KeyReaderTest, TheCursorGlyphShowsWhileTheKeyIsAwaited) {
  struct Case {
    bool insert, raise;
    std::uint8_t glyph;
  };
  // The four glyphs cover each pairing of the `insert` and `raise` arguments.
  const std::vector<Case> cases = {
      {false, false, 0x07}, {true, false, 0x7F}, {false, true, 0x09}, {true, true, 0x1A}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.glyph));
    CgaMemory.fill(0);
    break_views.clear();
    KeyGuideMask = keys::Digits;
    move_cursor(MainWindow.context, 80, 100);
    // The glyph is drawn in another write mode, so a mode set beforehand shows whether the reader
    // puts it back.
    set_write_mode(MainWindow.context, TransparentMode);
    // The break is not live under the digits mask and is passed over, but it leaves a view of the
    // frame in break_views while the reader is still waiting. The 7 then ends the read.
    type_keys("{Ctrl+Break}7");
    EXPECT_EQ(read_guided_key(MainWindow, true, c.insert, c.raise), '7');
    ASSERT_EQ(break_views.size(), 1u);
    EXPECT_TRUE(text_at(break_views[0].frame.data(), std::string(1, static_cast<char>(c.glyph)), 80, 100, 3, 0));
    // Drawn twice by exclusive-or, the glyph is gone; the window is as it was.
    for (int x = 80; x < 88; ++x) {
      for (int y = 91; y <= 100; ++y) EXPECT_EQ(pixel(x, y), 0);
    }
    EXPECT_EQ(MainWindow.context.cursor_x, 80);
    EXPECT_EQ(MainWindow.context.cursor_y, 100);
    EXPECT_EQ(MainWindow.context.write_mode, TransparentMode);
  }
}

TEST_F(KeyReaderTest, TheStripIsBroughtUpToDateBeforeEachRead) {
  KeyGuideMask = mask_or(keys::Help, keys::Digits);
  type_keys("1");
  // Nothing here calls draw_key_guides, so the HELP box can only come from the read itself.
  read_guided_key(MainWindow, false);
  EXPECT_TRUE(text_at(frame(), "HELP", 6, 10, 0, 3));
  EXPECT_EQ(DrawnKeyGuideMask, KeyGuideMask);
}

TEST_F(KeyReaderTest, TheWaitForEnterKeepsOnlyItsHotKeys) {
  struct Case {
    bool in_calculator;
    KeyMask before, during;
  };
  // Outside the calculator the wait adds {0x000E, 0x0600}, inside it {0x8002, 0}. From the mask
  // before, only the bits {0x0700, 0x0800} survive: in the last row 0x0100 becomes 0x010E, and
  // 0x0800 becomes 0x0E00.
  const std::vector<Case> cases = {
      {false, {0xFFFF, 0xFFFF}, {0x070E, 0x0E00}},
      {true, {0xFFFF, 0xFFFF}, {0x8702, 0x0800}},
      {false, {0, 0}, {0x000E, 0x0600}},
      {true, {0, 0}, {0x8002, 0x0000}},
      {false, {0x0100, 0x0800}, {0x010E, 0x0E00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_calculator);
    break_views.clear();
    InCalculator = c.in_calculator;
    KeyGuideMask = c.before;
    // Letters are dead; in the calculator the break is live and asks
    // whether to go on, elsewhere it is refused like the y after it.
    type_keys("a{Ctrl+Break}y{Enter}");
    wait_for_enter();
    ASSERT_FALSE(break_views.empty());
    // The view taken at the break is how the test sees the mask in force during the wait, since it
    // is put back before the call returns.
    EXPECT_EQ(break_views[0].mask, c.during);
    EXPECT_EQ(KeyGuideMask, c.before);
    // An emptied drawn copy makes the next draw compare the restored guides against nothing, so
    // they are painted again.
    EXPECT_EQ(DrawnKeyGuideMask, (KeyMask{0, 0}));
    EXPECT_FALSE(key_available());
  }
}

TEST_F(KeyReaderTest, TheWaitEndsOnlyWithEnter) {
  // During sign-on BACK and the page keys hand back codes; the wait reads on.
  SigningOn = true;
  KeyGuideMask = {0, 0};
  type_keys("{F2}{PgDn}{F3}{Enter}");
  wait_for_enter();
  EXPECT_FALSE(key_available());
  // Keys typed before the wait do not answer it.
  type_keys("");
  // 0x1C0D is Enter as the PC BIOS stores it, scan code 1C above character 0D. Had the wait
  // accepted this early key it would have returned; the exit shows that it went on reading until
  // no keys were left.
  ASSERT_TRUE(bios_store_key(0x1C0D));
  EXPECT_THROW(wait_for_enter(), PlatformExit);
}

TEST_F(KeyReaderTest, AWaitingKeyIsLookedAtAndLeftWaiting) {
  struct Case {
    KeyMask mask;
    std::string typed;
    bool waiting;
    int code;  // what is read afterwards; -1: nothing typed
  };
  // An x under the digits mask does not count as waiting, yet it stays in the queue and is read as
  // usual afterwards. Ctrl+L counts even with an empty mask.
  const std::vector<Case> cases = {
      {keys::Digits, "", false, -1},
      {keys::Digits, "4", true, '4'},
      {keys::Digits, "x", false, 'x'},
      {{0, 0}, "{Ctrl+L}", true, 0x0C},
      {keys::Enter, "{Enter}", true, 0x86},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    KeyGuideMask = c.mask;
    type_keys(c.typed);
    EXPECT_EQ(key_waiting(), c.waiting);
    if (c.code >= 0) {
      // The look must not consume the key, whether or not it was live.
      EXPECT_TRUE(key_available());
      EXPECT_EQ(read_key(), c.code);
    } else {
      EXPECT_FALSE(key_available());
    }
  }
}

TEST_F(KeyReaderTest, KeyTestLooksForAKeyWithEnterLive) {
  struct Case {
    std::string typed;
    LispValue result;
  };
  // NIL stands both for a key that is not live and for no key at all.
  const std::vector<Case> cases = {{"{Enter}", id::YES}, {"a", NIL}, {"", NIL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The mask holds HELP but not Enter, so a YES shows that KEY_TEST makes Enter live itself; the
    // checks below require the old mask back.
    KeyGuideMask = {0x0000, 0x0100};
    DrawnKeyGuideMask = KeyGuideMask;
    // A key left over from the case before would otherwise answer this one.
    flush_keys();
    type_keys(c.typed);
    const int depth = StackTop;
    KEY_TEST();
    EXPECT_EQ(LPOP(), c.result);
    // The result is the one value KEY_TEST leaves on the stack, so after the pop the depth must
    // match.
    EXPECT_EQ(StackTop, depth);
    EXPECT_EQ(KeyGuideMask, (KeyMask{0x0000, 0x0100}));
    EXPECT_EQ(DrawnKeyGuideMask, (KeyMask{0, 0}));
  }
  // Bound to its identifier.
  EXPECT_EQ(function_cell(id::KEY_TEST), KEY_TEST);
}

TEST_F(KeyReaderTest, TheBreakPollAnswersOnlyInTheCalculator) {
  struct Case {
    bool in_calculator;
    KeyMask mask;
    bool flag_after;
    bool asked;
  };
  // Outside the calculator the flag is left standing. Inside it the flag is cleared even when the
  // break is not live, but the question is asked only when it is.
  const std::vector<Case> cases = {
      {false, keys::CtrlBreak, true, false},
      {true, {0, 0}, false, false},
      {true, keys::CtrlBreak, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in_calculator << c.mask.high);
    InCalculator = c.in_calculator;
    KeyGuideMask = c.mask;
    BreakFlag = true;
    // The question takes y; with no question nothing is read.
    type_keys("y");
    poll_break();
    EXPECT_EQ(BreakFlag, c.flag_after);
    EXPECT_EQ(KeyGuideMask, c.mask);
    // The y serves as the probe: it is gone if the question was asked and still queued if not.
    EXPECT_EQ(key_available(), !c.asked);
  }
  // Without a break there is nothing to do.
  BreakFlag = false;
  InCalculator = true;
  KeyGuideMask = keys::CtrlBreak;
  type_keys("y");
  poll_break();
  EXPECT_TRUE(key_available());
}

TEST_F(KeyReaderTest, TheBreakPollIsTheCalloutOfLongComputations) {
  // The callouts must point at these very functions, because code that polls through the table
  // reaches them no other way.
  EXPECT_EQ(callouts.poll_break, poll_break);
  EXPECT_EQ(callouts.record_menu_item, record_menu_item);
}

}  // namespace
