// The course's restart points and the unwinds to them.
#include "driver/menu_restart.h"

#include <algorithm>

#include "lessons/mode_flags.h"
#include "lisp/catch.h"
#include "lisp/value_stack.h"
#include "screen/sound.h"

// Keeps the restart points in one shared table whose marks follow the life of a scope, and turns
// the MENU key into a thrown MenuUnwind, or a beep while the current level has no mark.
int MenuLevel = 0;
std::array<MenuRestartPoint, MenuRestartCount> MenuRestart{};

namespace {

bool valid_level(int level) { return level >= 0 && level < MenuRestartCount; }

}  // namespace

// The range test comes first, so a MenuLevel outside 0..3 never indexes the table.
bool menu_restart_ready() { return valid_level(MenuLevel) && MenuRestart[MenuLevel].set; }

void unwind_to_menu_restart(int level, int value) { throw MenuUnwind{level, value}; }

void menu_key_restart(int value) {
  if (!menu_restart_ready()) {
    error_beep();
    return;
  }
  unwind_to_menu_restart(MenuLevel, value);
}

MenuRestartScope::MenuRestartScope(int level) : level_(level) {
  MenuRestart[level] = {true, StackTop, CatchStack.depth};
}

MenuRestartScope::~MenuRestartScope() { MenuRestart[level_].set = false; }

void arrive_at_menu_restart(int level) {
  const MenuRestartPoint& point = MenuRestart[level];
  StackTop = point.stack_top;
  // The depth is only ever lowered: catch frames already left must not come back to life.
  CatchStack.depth = std::min(CatchStack.depth, point.catch_depth);
  MenuActive = false;
}

void reset_menu_restarts() {
  MenuRestart = {};
  MenuLevel = 0;
}
