// The lesson interpreter: INTERPRET runs lesson byte code in LessonSegment
// from an offset until opcode 106, drawing in the PopupWindow while the
// calculator runs and in the main window otherwise. Nested runs (calls,
// table entries, pages, problems, help entries and help pages) are further
// INTERPRET runs; each run puts the code position back as it found it,
// however it ends, so its caller goes on right after its own opcode.
#pragma once

#include "lisp/value.h"
#include "screen/windows.h"

// (offset) -> NIL. The offset is converted as big2long converts (message
// 103 when it needs more than 4 bytes) and its low 16 bits are used; the
// argument's slot is NIL while the code runs.
void INTERPRET();

// Runs the code at `offset` as INTERPRET does, for native callers.
void interpret_at(int offset);

// The ValueStack top when the innermost run started: what lies at or below
// it is not the run's own, and opcode 60 does not take it.
int run_stack_base();

// Runs the code at `offset` under CATCH SKIP and answers the value caught,
// NIL for a normal end. While the calculator is not running, a throw to
// SMERROR (a calculator function that abandons itself) is caught there too
// and counts as BACK_CNT.
LispValue interpret_under_skip(int offset);

// Evaluates the form on top of the ValueStack, replacing it by its value.
// While the calculator is not running, a throw to SMERROR gives NIL.
void evaluate_guarded();

// The break check of backward jumps and calls: tests the keyboard as
// key_waiting does, so that a Ctrl-Break typed meanwhile registers, and
// when BreakFlag is set asks "Want to continue?". No throws to SMERROR in
// the calculator and leaves the page forward (THROW SKIP SKIP_CNT)
// elsewhere.
void check_for_break();

// The window lesson code draws in: the PopupWindow while the calculator
// runs, the main window otherwise.
Window& lesson_drawing_window();
