// Work that lesson code starts and that issues above the lesson layer own:
// the course driver stores the bookmark, the teachers' part reports the
// score. Each fills its entry at start-up; while an entry is empty its
// opcode does nothing beyond reading its operands.
#pragma once

#include <cstdint>

struct LessonHooks {
  // Opcode 131: stores the signed-on student's bookmark with the seconds
  // spent since opcode 119 ran. Empty: nobody is signed on.
  void (*save_bookmark)(std::uint32_t elapsed_seconds);
  // Opcode 88: the score line, class log record and score printing. It
  // reads the opcode's operands itself, through the interpreter's operand
  // readers, from the code position it is called at: a byte (not used),
  // three forms, a byte n and n forms.
  void (*score_report)();
};

extern LessonHooks lesson_hooks;
// Empties every hook.
void reset_lesson_hooks();
