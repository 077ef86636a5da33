// The actions of the hot keys.
#include "lessons/hot_keys.h"

#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/mode_flags.h"
#include "lessons/yes_no.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/value_stack.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/unwind.h"
#include "screen/keyboard.h"
#include "screen/sound.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

HotKeyHooks hot_key_hooks{};
int HelpEntry = 0;
LinePosition LineEditorStart{0, 0, false};

const char* const IdentificationLines[IdentificationLineCount] = {
    "VELMAR DRIVER",
    "Mathematics courseware with CALC",
    "Rebuilt for today's machines",
    "",
    "Built " VELMAR_BUILD_DATE,
};

namespace {

// The screen position value moves the picture one step a key, within
// these bounds.
constexpr int ScreenPositionLeftmost = 46;
constexpr int ScreenPositionRightmost = 39;

// What a confirmed EXIT unwinds to FatalRestart with.
constexpr int ExitValue = -1;
// What MENU unwinds to the course menu's restart point with.
constexpr int MenuRestartValue = 1;
// "Type SAVE and a filename."
constexpr int MsgTypeSave = 180;

// The identification box covers the top of the screen.
constexpr int IdentificationTop = 199;
constexpr int IdentificationBottom = 139;

// The keys that MENU switches off before it leaves for the course menu:
// the arrows, Enter and ERASE.
constexpr KeyMask MenuLeavingKeys = {0x0012, 0x000F};
// The keys live while a lesson's help entry runs: EXIT and MENU.
constexpr KeyMask HelpRunningKeys = {0x0100, 0x0800};

// A hot key whose work is not there: refused like a dead key.
std::uint8_t refuse() {
  error_beep();
  return 0;
}

// The defers check of MENU, CALC and EXIT in the calculator: true when the
// student chose to stay and save the defers first.
bool defers_check_says_stay() {
  return hot_key_hooks.defers_check_says_stay && hot_key_hooks.defers_check_says_stay();
}

// Tells the student how to save the defers and waits for Enter with every
// other key dead.
void show_defers_reminder() {
  callouts.report_error(MsgTypeSave);
  const KeyMask remembered = KeyGuideMask;
  KeyGuideMask = {0, 0};
  clear_key_guides();
  wait_for_enter();
  KeyGuideMask = remembered;
}

// BACK, SKIP and the page keys in a lesson: count the key in its counter
// and leave the page through the SKIP catch with the counter's name.
[[noreturn]] void leave_page(LispValue counter) {
  clear_key_guides();
  count_key(counter);
  lisp_throw(id::SKIP, counter);
}

// HELP: the calculator's line editor makes it the HELP command; sign-on
// shows its instructions; a lesson runs its help entry.
std::uint8_t help_key() {
  if (InCalculator) return key::F1;
  if (SigningOn) {
    if (!hot_key_hooks.show_user_list_instructions) return refuse();
    const Window remembered_window = MainWindow;
    const KeyMask remembered_mask = KeyGuideMask;
    hot_key_hooks.show_user_list_instructions();
    KeyGuideMask = remembered_mask;
    MainWindow = remembered_window;
    return 0;
  }
  // Without a help entry there is no help to run: running lesson code from
  // offset 0 would start the lesson again.
  if (!hot_key_hooks.run_help_entry || HelpEntry == 0) return refuse();
  count_key(id::HELP_CNT);
  const Window remembered_window = MainWindow;
  const KeyMask remembered_mask = KeyGuideMask;
  KeyGuideMask = HelpRunningKeys;
  clear_key_guides();
  if (LineEditorStart.recorded) move_cursor(MainWindow.context, LineEditorStart.x, LineEditorStart.y);
  hot_key_hooks.run_help_entry(HelpEntry);
  KeyGuideMask = remembered_mask;
  if (HelpEntry != 0) {
    switch_keys_on(keys::Help);
  } else {
    switch_keys_off(keys::Help);
  }
  MainWindow = remembered_window;
  clear_key_guides();
  return 0;
}

// Whether MENU outside the calculator has a course menu to go back to.
bool menu_restart_ready() {
  return hot_key_hooks.menu_restart && (!hot_key_hooks.menu_restart_ready || hot_key_hooks.menu_restart_ready());
}

// MENU: after the question (unless a menu is waiting anyway) the
// calculator is left for the menu, or the course goes back to its menu.
std::uint8_t menu_key() {
  if (!InCalculator && !menu_restart_ready()) return refuse();
  if (!MenuActive && !ask_yes_no(MenuQuestion)) return 0;
  if (InCalculator) {
    if (defers_check_says_stay()) {
      show_defers_reminder();
      return 0;
    }
    clear_key_guides();
    lisp_throw(id::QUIT, id::DO_MENU);
  }
  switch_keys_off(MenuLeavingKeys);
  clear_key_guides();
  hot_key_hooks.menu_restart(MenuRestartValue);
  return 0;
}

// CALC: in the calculator it leaves the calculator; in a lesson it runs
// the calculator and reads on when it is left.
std::uint8_t calc_key() {
  if (InCalculator) {
    if (defers_check_says_stay()) {
      show_defers_reminder();
      return 0;
    }
    lisp_throw(id::QUIT, id::QUIT);
  }
  if (SigningOn) return key::F9;
  if (!hot_key_hooks.enter_calculator) return refuse();
  LPUSH(id::QUIT);
  hot_key_hooks.enter_calculator();
  LPOP();
  return 0;
}

// EXIT: asked with Esc dead, so that Esc cannot ask again over the
// question; confirmed, it ends the run.
std::uint8_t exit_key() {
  switch_keys_off(keys::Esc);
  if (!ask_yes_no(ExitQuestion)) {
    switch_keys_on(keys::Esc);
    DrawnKeyGuideMask = KeyGuideMask;
    return 0;
  }
  if (InCalculator) {
    if (defers_check_says_stay()) {
      show_defers_reminder();
      switch_keys_on(keys::Esc);
      lisp_throw(id::SMERROR, NIL);
    }
    InCalculator = false;
  }
  fatal_unwind(ExitValue);
}

// Enter: the message box goes and a help page comes back on top.
std::uint8_t enter_key() {
  if (MessageBox.open) close_window(MessageBox);
  clear_key_guides();
  if (!DeferRunning && !MenuCoversStrip && PopupWindow.open) raise_window(PopupWindow);
  return key::Enter;
}

// Ctrl-Break: in the calculator the student may abandon the command; a
// break anywhere else is simply taken away.
std::uint8_t break_key() {
  const KeyMask remembered = KeyGuideMask;
  switch_keys_off(keys::CtrlBreak);
  flush_keys();
  BreakFlag = false;
  if (InCalculator && !ask_yes_no(ContinueQuestion)) {
    flush_keys();
    BreakFlag = false;
    KeyGuideMask = remembered;
    DeferRunning = false;
    lisp_throw(id::SMERROR, NIL);
  }
  flush_keys();
  BreakFlag = false;
  KeyGuideMask = remembered;
  DrawnKeyGuideMask = KeyGuideMask;
  return 0;
}

// Shift+F10: the program's name and build in a box over the top of the
// screen until any key. A help page in the pop-up window gives way to it.
std::uint8_t identification_key() {
  const KeyMask remembered = KeyGuideMask;
  KeyGuideMask = {0, 0};
  if (PopupWindow.open) close_window(PopupWindow);
  const int left = PopupWindow.frame_left, top = PopupWindow.frame_top;
  const int right = PopupWindow.frame_right, bottom = PopupWindow.frame_bottom;
  set_window_rectangle(PopupWindow, 0, IdentificationTop, ScreenRight, IdentificationBottom);
  open_window(PopupWindow);
  set_foreground(PopupWindow.context, 3);
  for (const char* line : IdentificationLines) write_line(PopupWindow.context, line);
  flush_keys();
  read_key();
  close_window(PopupWindow);
  // The pop-up window's other users find it with the rectangle they left.
  set_window_rectangle(PopupWindow, left, top, right, bottom);
  KeyGuideMask = remembered;
  return 0;
}

}  // namespace

// Empties every hook, so that the keys they serve are refused.
void reset_hot_key_hooks() { hot_key_hooks = HotKeyHooks{}; }

// Dispatches to the action of each hot key.
std::uint8_t run_hot_key(HotKey hot_key) {
  switch (hot_key) {
    case HotKey::None:
      return 0;
    case HotKey::GraphGrid:
      if (!hot_key_hooks.graph_grid) return refuse();
      hot_key_hooks.graph_grid();
      return 0;
    case HotKey::ScreenLeft:
      if (CrtHorizontalPosition < ScreenPositionLeftmost) ++CrtHorizontalPosition;
      return 0;
    case HotKey::ScreenRight:
      if (CrtHorizontalPosition > ScreenPositionRightmost) --CrtHorizontalPosition;
      return 0;
    case HotKey::Help:
      return help_key();
    case HotKey::Back:
      if (SigningOn) return key::F2;
      leave_page(id::BACK_CNT);
    case HotKey::Skip:
      if (SigningOn) return key::F3;
      leave_page(id::SKIP_CNT);
    case HotKey::PageBack:
      if (InCalculator || SigningOn) return key::PgUp;
      leave_page(id::PGUP_CNT);
    case HotKey::PageForward:
      if (InCalculator || SigningOn) return key::PgDn;
      leave_page(id::PGDN_CNT);
    case HotKey::Menu:
      return menu_key();
    case HotKey::Calc:
      return calc_key();
    case HotKey::Exit:
      return exit_key();
    case HotKey::Enter:
      return enter_key();
    case HotKey::GraphTool:
      if (!hot_key_hooks.graph_tool) return refuse();
      return hot_key_hooks.graph_tool();
    case HotKey::Break:
      return break_key();
    case HotKey::Identification:
      return identification_key();
  }
  return 0;
}
