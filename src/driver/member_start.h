// The one start of a lesson member: every piece of state a member may rely
// on is put back, the member is loaded when it is not the one in
// LessonSegment already, and its code runs from its first byte.
#pragma once

#include <array>

// The member now decoded in LessonSegment, 8 bytes NUL-filled; empty at
// start.
extern std::array<char, 9> CurrentMemberName;

// Where the member start finds the signed-on user's bookmark levels b1, b2
// and b3, which lesson code sees as FLAG1, FLAG2 and FLAG3. Filled by the
// course navigation; while it is empty nobody is signed on and all three
// are 0.
struct MemberStartHooks {
  void (*bookmark_levels)(int (&levels)[3]);
};
extern MemberStartHooks member_start_hooks;

// Starts lesson member `name`: LISP reset, calculator settings, FLAG1 ..
// FLAG3 and SYSTYPE, every window above the main window closed, the
// interpreter's state (graph viewport and range, number format,
// answer-rules position, entry tables), the calculator's closed flags and
// shown flags, the line editor's recalled line, the menu items, the key
// guides (high 0x0500, low 0x0800) and DeferRunning. A name other than
// CurrentMemberName (compared as the directory lookup compares) is loaded
// under the "Please wait . . . loading data." notice; a load that fails
// closes the notice and unwinds to FatalRestart with LastDosError, 110 or
// 11. Then the member runs from offset 0 under CATCH SKIP: a value thrown
// there ends the member as its normal end does.
void load_and_run_member(const char* name);
