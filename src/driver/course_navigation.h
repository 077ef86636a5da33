// The course part of a run: sign-on, the start by the user's situation
// (the "menu" member, its start entries and the greeting that fits), and
// the navigation through the activities and the three menu levels, which
// never ends but through an unwind to FatalRestart (EXIT, the teacher's
// "Finished", a fatal error).
//
// The member "menu" fills the EntryTables when it runs from offset 0:
//   table 0, every entry   run once at the start, before the greeting
//   table 1, entries 1..4  the greetings of a student starting from the
//                          first activity, a returning student, an assigned
//                          activity, and the end-of-course screen
//   table 2, entry 1       the level-1 menu screen
//   table 3, entry b1      the level-2 menu screen under level-1 item b1
//   table 4, entry b2      the level-3 menu screen under level-2 item b2
// An entry numbered 0 or above its table's count runs no code. Every run of
// lesson code here is under a SKIP catch: BACK, SKIP, a page key or the
// exhaustion restart ends it as its normal end would.
#pragma once

// The number a course mode other than 0..3, or a level-1 menu without a
// choice, ends the run with.
inline constexpr int ImpossibleCourseNumber = 106;

// Runs the course part; it ends only through an unwind to FatalRestart.
int run_course();

// The activities and the menus from the level-1 point on; `start_at_menu`
// shows the level-1 menu first instead of walking from the bookmark.
[[noreturn]] void navigate_course(bool start_at_menu);

// Fills the hooks through which the member start and lesson code reach the
// course: the bookmark levels for FLAG1..FLAG3, the bookmark stored by
// lesson code, and the help pages, which leave no member name standing for
// the lesson segment while they occupy it.
void install_course_hooks();
