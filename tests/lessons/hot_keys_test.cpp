// The hot keys, driven by typed keys through the guided reader: what each
// hands back, where each leaves to, and what the hooks of later work see.
#include "lessons/hot_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/key_reader.h"
#include "lessons/yes_no.h"
#include "lessons_fixture.h"
#include "lisp/builtins.h"

namespace {

using lessons_test::break_views;
using lessons_test::key_value;
using lessons_test::LessonsTest;
using lessons_test::reported_errors;

using HotKeyTest = LessonsTest;

// Reads one key in the main window and answers it as a small integer.
LispValue read_one() { return key_value(read_guided_key(MainWindow, false)); }

// ---- records of the hooks -------------------------------------------------------

std::vector<int> help_entries_run;
KeyMask mask_in_help = {0, 0};
TextPosition cursor_in_help = {0, 0};
int help_entry_after = 0;
void run_help(int entry) {
  help_entries_run.push_back(entry);
  mask_in_help = KeyGuideMask;
  cursor_in_help = {MainWindow.context.cursor_x, MainWindow.context.cursor_y};
  HelpEntry = help_entry_after;
  KeyGuideMask = {0x7777, 0x7777};
  move_cursor(MainWindow.context, 3, 150);
}

int instructions_shown = 0;
void show_instructions() {
  ++instructions_shown;
  KeyGuideMask = {0x1111, 0x1111};
  set_foreground(MainWindow.context, 1);
}

struct MenuRestarted {
  int value;
};
KeyMask mask_at_menu_restart = {0, 0};
void restart_menu(int value) {
  mask_at_menu_restart = KeyGuideMask;
  throw MenuRestarted{value};
}

std::vector<LispValue> calculator_arguments;
void run_calculator() {
  const int base = native_enter(1);
  calculator_arguments.push_back(slot_value(base));
  native_return(base, id::T);
}

int grids_drawn = 0;
void draw_grid() { ++grids_drawn; }
std::uint8_t graph_tool_result = 0;
std::uint8_t use_graph_tool() { return graph_tool_result; }

bool defers_changed = false;
std::vector<bool> defers_changed_stored;
// The calculator's defers check as the hot keys see it: asked only with
// changed defers, the answer stored.
bool check_defers() {
  if (!defers_changed) return false;
  const bool save_first = ask_yes_no(SaveDefersQuestion);
  defers_changed_stored.push_back(save_first);
  return save_first;
}

class HotKeyHookTest : public LessonsTest {
 protected:
  void SetUp() override {
    LessonsTest::SetUp();
    help_entries_run.clear();
    instructions_shown = 0;
    calculator_arguments.clear();
    grids_drawn = 0;
    graph_tool_result = 0;
    defers_changed = false;
    defers_changed_stored.clear();
    help_entry_after = 0;
  }
  static void fill_hooks() {
    hot_key_hooks = {run_help,        show_instructions,   restart_menu,        run_calculator,
                     draw_grid,       use_graph_tool,      check_defers,    nullptr};
  }
};

TEST_F(HotKeyTest, TheScreenPositionStaysWithinItsBounds) {
  struct Case {
    std::string typed;
    int position;
  };
  const std::vector<Case> cases = {
      {"{Ctrl+L}", 46},
      {"{Ctrl+L}{Ctrl+L}{Ctrl+L}", 46},
      {"{Ctrl+R}", 44},
      {"{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}", 39},
      {"{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}", 39},
      {"{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+R}{Ctrl+L}", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CrtHorizontalPosition = 45;
    // Always accepted, even with every key dead but the digits.
    KeyGuideMask = keys::Digits;
    type_keys(c.typed + "5");
    EXPECT_EQ(read_guided_key(MainWindow, false), '5');
    EXPECT_EQ(CrtHorizontalPosition, c.position);
  }
}

TEST_F(HotKeyTest, TheIdentificationBoxWaitsForAnyKey) {
  KeyGuideMask = keys::Digits;
  type_keys("{Shift+F10}{wait 0.01}{Ctrl+Break}5");
  EXPECT_EQ(read_guided_key(MainWindow, false), '5');
  ASSERT_EQ(break_views.size(), 1u);
  const std::uint8_t* shown = break_views[0].frame.data();
  EXPECT_EQ(break_views[0].mask, (KeyMask{0, 0}));
  EXPECT_TRUE(text_at(shown, "VELMAR DRIVER", 1, 198, 3, 0));
  EXPECT_TRUE(text_at(shown, IdentificationLines[1], 1, 188, 3, 0));
  EXPECT_TRUE(text_at(shown, IdentificationLines[2], 1, 178, 3, 0));
  EXPECT_TRUE(text_at(shown, std::string("Built ") + VELMAR_BUILD_DATE, 1, 158, 3, 0));
  EXPECT_EQ(std::string(IdentificationLines[3]), "");
  EXPECT_EQ(pixel_at(shown, 0, 139), 2);
  EXPECT_EQ(pixel_at(shown, 0, 138), 0);
  // The box is gone, the mask is back, the pop-up window has its rectangle.
  EXPECT_FALSE(PopupWindow.open);
  EXPECT_TRUE(find_text(frame(), "VELMAR DRIVER", 3).empty());
  EXPECT_EQ(KeyGuideMask, keys::Digits);
  EXPECT_EQ(PopupWindow.frame_bottom, 24);
}

TEST_F(HotKeyTest, ExitAnsweredNoLeavesEverythingAsItWas) {
  const KeyMask before = mask_or(keys::Esc, keys::Digits);
  KeyGuideMask = before;
  type_keys("{Esc}{wait 0.01}{Ctrl+Break}n8");
  EXPECT_EQ(read_guided_key(MainWindow, false), '8');
  ASSERT_EQ(break_views.size(), 1u);
  EXPECT_TRUE(text_at(break_views[0].frame.data(), ExitQuestion, 1, 10, 0, 2));
  // Esc is off while the question is asked.
  EXPECT_EQ(break_views[0].mask.high & 0x0100, 0);
  EXPECT_EQ(KeyGuideMask, before);
  EXPECT_FALSE(BottomLineInverse.open);
}

TEST_F(HotKeyTest, ExitAnsweredYesEndsTheRun) {
  for (bool in_calculator : {false, true}) {
    SCOPED_TRACE(in_calculator);
    InCalculator = in_calculator;
    KeyGuideMask = keys::Esc;
    type_keys("{Esc}y");
    try {
      read_guided_key(MainWindow, false);
      ADD_FAILURE() << "EXIT returned";
    } catch (const FatalUnwind& unwind) {
      EXPECT_EQ(unwind.value, -1);
    }
    EXPECT_FALSE(InCalculator);
  }
}

TEST_F(HotKeyHookTest, ExitInTheCalculatorAsksAboutUnsavedDefers) {
  fill_hooks();
  InCalculator = true;
  defers_changed = true;
  KeyGuideMask = keys::Esc;
  // Saving first: the reminder, its wait for Enter, and the command is
  // abandoned.
  type_keys("{Esc}yy{wait 0.01}{Ctrl+Break}y{Enter}");
  EXPECT_EQ(catch_around(id::SMERROR, read_one), NIL);
  EXPECT_EQ(reported_errors, std::vector<int>{180});
  EXPECT_EQ(defers_changed_stored, std::vector<bool>{true});
  EXPECT_TRUE(InCalculator);
  EXPECT_EQ(KeyGuideMask, keys::Esc);
  // The reminder's wait has only Enter and the calculator's break.
  ASSERT_EQ(break_views.size(), 1u);
  EXPECT_EQ(break_views[0].mask, (KeyMask{0x8002, 0}));
  // Not saving: the run ends.
  type_keys("{Esc}yn");
  EXPECT_THROW(read_guided_key(MainWindow, false), FatalUnwind);
  EXPECT_EQ(defers_changed_stored, (std::vector<bool>{true, false}));
  EXPECT_FALSE(InCalculator);
}

TEST_F(HotKeyTest, EnterClosesTheMessageBoxAndRaisesTheHelpPage) {
  open_window(PopupWindow);
  set_window_rectangle(MiddleWindow, 20, 59, 299, 30);
  open_window(MiddleWindow);
  open_window(MessageBox);
  KeyGuideMask = keys::Enter;
  type_keys("{Enter}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0x86);
  EXPECT_FALSE(MessageBox.open);
  ASSERT_GE(window_list_count(), 1);
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &PopupWindow);
  EXPECT_EQ(DrawnKeyGuideMask, (KeyMask{0, 0}));
}

TEST_F(HotKeyTest, EnterLeavesTheHelpPageUnderAMenuInTheStrip) {
  open_window(PopupWindow);
  open_window(MiddleWindow);
  MenuCoversStrip = true;
  KeyGuideMask = keys::Enter;
  type_keys("{Enter}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0x86);
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &MiddleWindow);
}

TEST_F(HotKeyTest, PageKeysLeaveThePageOrHandBackTheirCodes) {
  struct Case {
    std::string typed;
    KeyMask mask;
    bool signing_on, in_calculator;
    LispValue result;  // the code handed back, or the counter thrown to SKIP
  };
  const std::vector<Case> cases = {
      {"{F2}", keys::Back, false, false, id::BACK_CNT},
      {"{F3}", keys::Skip, false, false, id::SKIP_CNT},
      {"{PgUp}", keys::PageUp, false, false, id::PGUP_CNT},
      {"{PgDn}", keys::PageDown, false, false, id::PGDN_CNT},
      {"{F2}", keys::Back, true, false, key_value(0xBC)},
      {"{F3}", keys::Skip, true, false, key_value(0xBD)},
      {"{PgUp}", keys::PageUp, true, false, key_value(0xC9)},
      {"{PgDn}", keys::PageDown, true, false, key_value(0xD1)},
      {"{PgUp}", keys::PageUp, false, true, key_value(0xC9)},
      {"{PgDn}", keys::PageDown, false, true, key_value(0xD1)},
      {"{F2}", keys::Back, false, true, id::BACK_CNT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << c.signing_on << c.in_calculator);
    SigningOn = c.signing_on;
    InCalculator = c.in_calculator;
    KeyGuideMask = c.mask;
    DrawnKeyGuideMask = c.mask;
    type_keys(c.typed);
    EXPECT_EQ(catch_around(id::SKIP, read_one), c.result);
  }
}

TEST_F(HotKeyHookTest, MenuAsksThenGoesBackToTheCourseMenu) {
  fill_hooks();
  const KeyMask before = {0x0112, 0x080F};
  KeyGuideMask = before;
  // No: read on.
  type_keys("{F4}n{Enter}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0x86);
  EXPECT_EQ(KeyGuideMask, before);
  // Yes: arrows, Enter and ERASE go off, and the course menu takes over.
  type_keys("{F4}y");
  try {
    read_guided_key(MainWindow, false);
    ADD_FAILURE() << "MENU returned";
  } catch (const MenuRestarted& restart) {
    EXPECT_EQ(restart.value, 1);
  }
  EXPECT_EQ(mask_at_menu_restart, (KeyMask{0x0100, 0x0800}));
  // While a course menu waits there is no question.
  MenuActive = true;
  KeyGuideMask = before;
  type_keys("{F4}");
  EXPECT_THROW(read_guided_key(MainWindow, false), MenuRestarted);
}

TEST_F(HotKeyHookTest, MenuWithNoRestartPointIsRefusedBeforeAnyQuestion) {
  fill_hooks();
  static bool ready = false;
  hot_key_hooks.menu_restart_ready = [] { return ready; };
  const KeyMask before = {0x0112, 0x080F};
  // Refused: no question takes the y, which is dead here, and Enter is read.
  ready = false;
  KeyGuideMask = before;
  type_keys("{F4}y{Enter}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0x86);
  EXPECT_EQ(KeyGuideMask, before);
  // With a point to go to, the same keys leave for it.
  ready = true;
  type_keys("{F4}y{Enter}");
  EXPECT_THROW(read_guided_key(MainWindow, false), MenuRestarted);
}

TEST_F(HotKeyHookTest, MenuInTheCalculatorLeavesItForTheMenu) {
  fill_hooks();
  InCalculator = true;
  KeyGuideMask = keys::Menu;
  type_keys("{F4}y");
  EXPECT_EQ(catch_around(id::QUIT, read_one), id::DO_MENU);
  // With unsaved defers and the choice to save them: the reminder, and on.
  defers_changed = true;
  KeyGuideMask = mask_or(keys::Menu, keys::Digits);
  type_keys("{F4}yy{Enter}3");
  EXPECT_EQ(catch_around(id::QUIT, read_one), key_value('3'));
  EXPECT_EQ(reported_errors, std::vector<int>{180});
}

TEST_F(HotKeyHookTest, CalcRunsTheCalculatorOrLeavesIt) {
  fill_hooks();
  KeyGuideMask = mask_or(keys::Calc, keys::Digits);
  type_keys("{F9}2");
  const int depth = StackTop;
  EXPECT_EQ(read_guided_key(MainWindow, false), '2');
  EXPECT_EQ(calculator_arguments, std::vector<LispValue>{id::QUIT});
  EXPECT_EQ(StackTop, depth);
  // In the calculator it leaves the calculator.
  InCalculator = true;
  type_keys("{F9}");
  EXPECT_EQ(catch_around(id::QUIT, read_one), id::QUIT);
  // During sign-on it is a key like any other.
  InCalculator = false;
  SigningOn = true;
  type_keys("{F9}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0xC3);
  EXPECT_EQ(calculator_arguments.size(), 1u);
}

TEST_F(HotKeyHookTest, HelpRunsTheHelpEntryWithOnlyExitAndMenu) {
  fill_hooks();
  HelpEntry = 0x0345;
  LineEditorStart = {40, 120, true};
  move_cursor(MainWindow.context, 200, 50);
  const KeyMask before = mask_or(keys::Help, keys::Digits);
  struct Case {
    int entry_after;
    KeyMask mask_after;
  };
  const std::vector<Case> cases = {{0x0345, before}, {0, keys::Digits}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry_after);
    help_entries_run.clear();
    HelpEntry = 0x0345;
    help_entry_after = c.entry_after;
    KeyGuideMask = before;
    type_keys("{F1}6");
    EXPECT_EQ(read_guided_key(MainWindow, false), '6');
    EXPECT_EQ(help_entries_run, std::vector<int>{0x0345});
    EXPECT_EQ(mask_in_help, (KeyMask{0x0100, 0x0800}));
    EXPECT_EQ(cursor_in_help, (TextPosition{40, 120}));
    EXPECT_EQ(KeyGuideMask, c.mask_after);
    // The main window's record is back as it was.
    EXPECT_EQ(MainWindow.context.cursor_x, 200);
    EXPECT_EQ(MainWindow.context.cursor_y, 50);
  }
}

TEST_F(HotKeyHookTest, HelpElsewhere) {
  fill_hooks();
  // In the calculator the line editor gets F1.
  InCalculator = true;
  KeyGuideMask = keys::Help;
  type_keys("{F1}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0xBB);
  // While signing on: the instructions, with the window and mask kept.
  InCalculator = false;
  SigningOn = true;
  const int foreground = MainWindow.context.foreground;
  KeyGuideMask = mask_or(keys::Help, keys::Digits);
  type_keys("{F1}1");
  EXPECT_EQ(read_guided_key(MainWindow, false), '1');
  EXPECT_EQ(instructions_shown, 1);
  EXPECT_EQ(MainWindow.context.foreground, foreground);
  EXPECT_EQ(KeyGuideMask, mask_or(keys::Help, keys::Digits));
  // A lesson without a help entry has no help to run.
  SigningOn = false;
  HelpEntry = 0;
  type_keys("{F1}1");
  EXPECT_EQ(read_guided_key(MainWindow, false), '1');
  EXPECT_TRUE(help_entries_run.empty());
}

TEST_F(HotKeyTest, KeysWhoseWorkIsMissingAreRefused) {
  struct Case {
    std::string key;
    KeyMask mask;
    bool in_calculator, signing_on;
  };
  const std::vector<Case> cases = {
      {"{F1}", keys::Help, false, false},     {"{F1}", keys::Help, false, true},
      {"{F4}", keys::Menu, false, false},     {"{F9}", keys::Calc, false, false},
      {"{Alt+G}", keys::GraphGrid, true, false}, {"{Alt+F3}", keys::GraphTool, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HelpEntry = 0x100;
    InCalculator = c.in_calculator;
    SigningOn = c.signing_on;
    KeyGuideMask = mask_or(c.mask, keys::Digits);
    // Nothing is asked: the next key is read at once.
    type_keys(c.key + "9");
    EXPECT_EQ(read_guided_key(MainWindow, false), '9');
  }
}

TEST_F(HotKeyHookTest, TheGraphKeysReachTheGraphs) {
  fill_hooks();
  InCalculator = true;
  KeyGuideMask = {0x4200, 0x0040};
  type_keys("{Alt+G}{Alt+F3}4");
  EXPECT_EQ(read_guided_key(MainWindow, false), '4');
  EXPECT_EQ(grids_drawn, 1);
  graph_tool_result = 0xC8;
  type_keys("{Alt+F3}");
  EXPECT_EQ(read_guided_key(MainWindow, false), 0xC8);
}

TEST_F(HotKeyTest, CtrlBreakInTheCalculatorMayAbandonTheCommand) {
  InCalculator = true;
  const KeyMask before = mask_or(keys::CtrlBreak, keys::Digits);
  // Going on: the mask is back, and the break is forgotten.
  KeyGuideMask = before;
  BreakFlag = true;
  type_keys("{Ctrl+Break}y1");
  EXPECT_EQ(read_guided_key(MainWindow, false), '1');
  EXPECT_FALSE(BreakFlag);
  EXPECT_EQ(KeyGuideMask, before);
  EXPECT_EQ(DrawnKeyGuideMask, before);
  // Stopping: the defer stops and the command is abandoned.
  DeferRunning = true;
  BreakFlag = true;
  type_keys("{Ctrl+Break}n");
  EXPECT_EQ(catch_around(id::SMERROR, read_one), NIL);
  EXPECT_FALSE(DeferRunning);
  EXPECT_FALSE(BreakFlag);
  EXPECT_EQ(KeyGuideMask, before);
  // Outside the calculator a break is taken away without a question.
  InCalculator = false;
  BreakFlag = true;
  type_keys("{Ctrl+Break}2");
  EXPECT_EQ(read_guided_key(MainWindow, false), '2');
  EXPECT_FALSE(BreakFlag);
}

}  // namespace
