// The class log: the record of a scored activity worked out from the
// lesson's figures, and appended to CLSCLASS.LOG in the current directory
// (record layout: lessons/class_log_format.h).
//
// Every "int" of a real saturates to -32768 .. 32767 (NaN gives 0), so that
// no figure a lesson hands over can overflow a field; for every score a
// lesson really reaches (0 <= right <= right + wrong <= 327) the fields are
// the plain integer results.
#pragma once

#include <cstdint>

#include "driver/score_line.h"
#include "lessons/class_log_format.h"

// What a record is made from.
struct ScoreFigures {
  ScoreValues values;             // S1..S8
  double help, skip, back;        // HELP_CNT, SKIP_CNT, BACK_CNT
  std::uint32_t elapsed_seconds;  // since the lesson's timer start
  std::uint8_t b1, b2, b3;        // the signed-on user's bookmark
};

// right := int(S2 + S3); wrong := int(S1) - right, worked out wide and then
// saturated; percent := 100 * right / (right + wrong), 0 when right + wrong
// <= 0, kept within 0 .. 100; minutes := what remains of the hour of the
// elapsed minutes.
ClassLogRecord class_log_record_of(const ScoreFigures& figures);

// Appends the record to CLSCLASS.LOG in the current directory, creating the
// file only when it does not exist, in one write; a write cut short is
// undone, so that the log stays a whole number of records. Failures are
// silent: the log is an optional record for the teacher. Answers whether
// the record was written (for the tests).
bool append_class_log_record(const ClassLogRecord& record);
