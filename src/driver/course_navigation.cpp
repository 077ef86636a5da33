// run_course and navigate_course.
#include "driver/course_navigation.h"

#include "calc/lesson_variables.h"
#include "driver/course_records.h"
#include "driver/member_start.h"
#include "driver/menu_restart.h"
#include "driver/program_state.h"
#include "driver/sign_on.h"
#include "driver/user_list.h"
#include "lessons/help_members.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/lesson_hooks.h"
#include "lessons/menus.h"
#include "lessons/mode_flags.h"
#include "lisp/identifiers.h"
#include "platform/callouts.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/windows.h"

namespace {

constexpr char MenuMember[] = "menu";

// The tables of the "menu" member and the entries of table 1.
constexpr int StartTable = 0;
constexpr int GreetingTable = 1;
constexpr int LevelOneTable = 2;
constexpr int LevelTwoTable = 3;
constexpr int LevelThreeTable = 4;
constexpr int FirstActivityGreeting = 1;
constexpr int ReturningGreeting = 2;
constexpr int AssignedGreeting = 3;
constexpr int EndOfCourseScreen = 4;
constexpr int LevelOneEntry = 1;

// What an unwind to a restart point carries.
constexpr int MenuRestartValue = 1;

// Runs entry `entry` of table `table` under a SKIP catch; nothing for an
// entry the table does not have.
void run_entry(int table, int entry) {
  const EntryTable& t = EntryTables[static_cast<std::size_t>(table)];
  if (entry < 1 || entry > t.count || entry > EntryTableCapacity) return;
  interpret_under_skip(t.entries[static_cast<std::size_t>(entry - 1)]);
}

// A level-2 or level-3 menu screen of "menu" drawn by its entry, then the
// student's choice (`default_item` highlighted first) while a course menu
// waits. A menu that offers no choice leads nowhere: the menu above it
// comes back (restart point `above`), so that no walk loops without
// reading a key.
int choose_on_menu(int table, int entry, int default_item, int above) {
  load_and_run_member(MenuMember);
  run_entry(table, entry);
  MenuActive = true;
  const int chosen = choose_menu_item(MainWindow, default_item, MenuItems);
  MenuActive = false;
  if (chosen == 0) unwind_to_menu_restart(above, MenuRestartValue);
  return chosen;
}

// The level-1 menu, without the MENU key: there is no menu above it.
int choose_on_level_one_menu() {
  load_and_run_member(MenuMember);
  run_entry(LevelOneTable, LevelOneEntry);
  switch_keys_off(keys::Menu);
  MenuActive = true;
  const int chosen = choose_menu_item(MainWindow, CurrentUser.b1, MenuItems);
  MenuActive = false;
  switch_keys_on(keys::Menu);
  // A level-1 menu without a choice could only come back to itself.
  if (chosen == 0) fatal_unwind(ImpossibleCourseNumber);
  return chosen;
}

// The restart point that MENU from an activity at the bookmark's levels
// goes to: the menu that offered it.
int menu_level_of_bookmark() { return CurrentUser.b3 != 0 ? 2 : CurrentUser.b2 != 0 ? 1 : 0; }

// The end of the course: the end-of-course screen, then the level-1 menu on
// the last activity's item; the bookmark stays as it was.
[[noreturn]] void finish_course() {
  CurrentActivity = 0;
  MenuLevel = 0;
  load_and_run_member(MenuMember);
  run_entry(GreetingTable, EndOfCourseScreen);
  unwind_to_menu_restart(0, MenuRestartValue);
}

// The activity loop: the first activity at the bookmark's levels, then
// each one the step leads to. A bookmark no record has (a menu choice the
// course gives no activity) goes back to the menu that led there. The walk
// goes on from the record reached, not from the first record with its
// levels again: two records with the same levels would otherwise repeat
// for ever, the second never getting to its successor.
[[noreturn]] void run_activities() {
  if (!find_activity(CurrentUser)) unwind_to_menu_restart(MenuLevel, MenuRestartValue);
  for (;;) {
    load_and_run_member(activity_member_name(CurrentActivity).c_str());
    if (!step_to_next_activity()) finish_course();
    take_activity_as_bookmark(CurrentActivity);
    MenuLevel = menu_level_of_bookmark();
  }
}

// The start of the course part after sign-on, again after each unwind to
// MenuRestart[3].
void start_course(bool start_at_menu) {
  publish_bookmark_flags();
  load_and_run_member(MenuMember);
  if (CurrentUser.mode == static_cast<std::uint8_t>(CourseMode::TeacherLesson)) {
    std::copy(ContentsTable.begin(), ContentsTable.begin() + CourseIdentifierSize, CurrentUser.course_identifier.begin());
    start_at_menu = true;
  }
  if (!start_at_menu) {
    // Entries may refill the table; its count is read afresh each time.
    for (int entry = 1; entry <= EntryTables[StartTable].count; ++entry) run_entry(StartTable, entry);
    switch (static_cast<CourseMode>(CurrentUser.mode)) {
      case CourseMode::AssignedActivity:
        run_entry(GreetingTable, AssignedGreeting);
        break;
      case CourseMode::FirstActivity:
        run_entry(GreetingTable, FirstActivityGreeting);
        break;
      case CourseMode::ReturningStudent:
        if (!step_to_next_activity()) {
          CurrentActivity = 0;
          take_activity_as_bookmark(0);
          run_entry(GreetingTable, EndOfCourseScreen);
          start_at_menu = true;
        } else {
          take_activity_as_bookmark(CurrentActivity);
          run_entry(GreetingTable, ReturningGreeting);
          publish_bookmark_flags();
        }
        break;
      default:
        fatal_unwind(ImpossibleCourseNumber);
    }
  }
  navigate_course(start_at_menu);
}

// While a help page occupies the start of LessonSegment no member name
// stands for the segment's bytes: a member start meanwhile must read its
// member again. The name comes back with the lesson's bytes, however the
// page ends.
std::array<char, 9> NameUnderHelp{};
bool load_help_over_member(const char* name) {
  if (!load_help_member(name)) return false;
  NameUnderHelp = CurrentMemberName;
  CurrentMemberName.fill('\0');
  return true;
}
void run_help_over_member() {
  try {
    run_help_member();
  } catch (...) {
    CurrentMemberName = NameUnderHelp;
    throw;
  }
  CurrentMemberName = NameUnderHelp;
}

// The member start's view of the bookmark.
void bookmark_levels(int (&levels)[3]) {
  levels[0] = CurrentUser.b1;
  levels[1] = CurrentUser.b2;
  levels[2] = CurrentUser.b3;
}

}  // namespace

void navigate_course(bool start_at_menu) {
  // Whether the bookmark's levels found a record; 0 wherever a MENU can
  // strike, so that every arrival shows its menu.
  bool found = false;
  const auto arrive = [&](bool arrived) {
    if (!arrived) return;
    start_at_menu = true;
    found = false;
  };
  run_at_menu_restart(0, [&](bool arrived) {
    arrive(arrived);
    MenuLevel = 0;
    if (start_at_menu) {
      CurrentUser.b1 = static_cast<std::uint8_t>(choose_on_level_one_menu());
      set_variable(id::FLAG1, CurrentUser.b1);
      CurrentUser.b2 = CurrentUser.b3 = 0;
      found = find_activity(CurrentUser);
    }
    run_at_menu_restart(1, [&](bool arrived) {
      arrive(arrived);
      MenuLevel = 0;
      if (start_at_menu && !found) {
        CurrentUser.b2 = static_cast<std::uint8_t>(choose_on_menu(LevelTwoTable, CurrentUser.b1, CurrentUser.b2, 0));
        set_variable(id::FLAG2, CurrentUser.b2);
        CurrentUser.b3 = 0;
        found = find_activity(CurrentUser);
      }
      run_at_menu_restart(2, [&](bool arrived) {
        arrive(arrived);
        if (CurrentUser.b2 != 0) MenuLevel = 1;
        if (start_at_menu && !found) {
          CurrentUser.b3 = static_cast<std::uint8_t>(choose_on_menu(LevelThreeTable, CurrentUser.b2, CurrentUser.b3, 1));
          set_variable(id::FLAG3, CurrentUser.b3);
        }
        if (CurrentUser.b3 != 0) MenuLevel = 2;
        run_activities();
      });
    });
  });
  // Every path above ends in an unwind.
  fatal_unwind(ImpossibleCourseNumber);
}

int run_course() {
  set_key_guide_mask(0x0100, 0);
  SigningOn = true;
  SignedOnOnce = true;
  sign_on();
  SigningOn = false;
  clear_window(MainWindow.context);
  set_key_guide_mask(0x0500, 0x0800);
  MenuLevel = CourseStartRestart;
  run_at_menu_restart(CourseStartRestart, [](bool arrived) { start_course(arrived); });
  return 0;
}

void install_course_hooks() {
  member_start_hooks.bookmark_levels = bookmark_levels;
  lesson_hooks.save_bookmark = save_bookmark;
  callouts.load_help_member = load_help_over_member;
  callouts.run_help_member = run_help_over_member;
}
