// The report at the end of a scored activity (lesson opcode 88): the score
// line, the class-log record of a class set-up, and the score sheet the
// student may print.
#pragma once

// The question that offers the score sheet.
inline constexpr const char* PrintScoreQuestion = "PRINT your score?";

// The whole of opcode 88, its operands read from the lesson code at the
// code position: a byte (not used), the forms of the sheet's title, the
// heading and the score line's format, a count n and n forms whose values
// are S1..S8 (further ones are worked out and dropped; missing ones are 0).
// With a U= name the class-log record is appended to CLSCLASS.LOG; with the
// print-score option the sheet is offered until it is printed or declined.
void score_report();
