// The four restart points of the course, to which the MENU key unwinds:
// MenuRestart[0] the level-1 menu, [1] the level-2 menu, [2] the level-3
// menu, [3] the start of the course part (and the teacher menu). MENU goes
// to MenuRestart[MenuLevel].
//
// A restart point is set for as long as the code after it runs: the code is
// run by run_at_menu_restart, which runs it again, with `arrived` true,
// each time an unwind reaches the point. The unwind is a C++ exception
// (MenuUnwind); on arrival the LISP catch frames and the ValueStack are cut
// back to where they stood when the point was set, so that nothing run
// before the next member start can throw into a frame of the abandoned
// activity.
#pragma once

#include <array>

inline constexpr int MenuRestartCount = 4;
inline constexpr int CourseStartRestart = 3;

// Which restart point the MENU key unwinds to (0..3).
extern int MenuLevel;

// An unwind to MenuRestart[level] with `value`.
struct MenuUnwind {
  int level;
  int value;
};

// One restart point: whether it is set, and the LISP machine's stacks as
// they stood when it was.
struct MenuRestartPoint {
  bool set;
  int stack_top;
  int catch_depth;
};
extern std::array<MenuRestartPoint, MenuRestartCount> MenuRestart;

// Whether MenuRestart[MenuLevel] is set, so that MENU has somewhere to go.
bool menu_restart_ready();

// Unwinds to MenuRestart[level] with `value`. The point must be set.
[[noreturn]] void unwind_to_menu_restart(int level, int value);

// The MENU key's unwind: to MenuRestart[MenuLevel] with `value`; while that
// point is not set the key is refused with the error beep and this returns.
void menu_key_restart(int value);

// Marks MenuRestart[level] set where the stacks now stand, and clears the
// mark when the scope ends, however it ends.
class MenuRestartScope {
 public:
  explicit MenuRestartScope(int level);
  ~MenuRestartScope();
  MenuRestartScope(const MenuRestartScope&) = delete;
  MenuRestartScope& operator=(const MenuRestartScope&) = delete;

 private:
  int level_;
};

// What an arrival at MenuRestart[level] puts back: the stacks cut to the
// point, no course menu waiting.
void arrive_at_menu_restart(int level);

// Runs `body(arrived)` with MenuRestart[level] set: first with arrived
// false, then again with arrived true after each unwind to this point.
// Unwinds to other points pass on. Answers what the body answers.
template <class Body>
auto run_at_menu_restart(int level, Body body) {
  MenuRestartScope scope(level);
  bool arrived = false;
  for (;;) {
    try {
      return body(arrived);
    } catch (const MenuUnwind& unwind) {
      if (unwind.level != level) throw;
    }
    arrive_at_menu_restart(level);
    arrived = true;
  }
}

// Clears every point and MenuLevel (a new run; tests).
void reset_menu_restarts();
