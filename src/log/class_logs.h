// What velmar-log works on: the class logs named on its command line,
// grouped by student, and the course whose activities name the bookmarks.
//
// A record holds no student name (each student's run writes CLSCLASS.LOG in
// its own current directory), so every log is given a label: `NAME=PATH`,
// or a bare PATH labelled by the name of the directory holding it (`=PATH`
// for a path with '=' in it). Logs with the same label belong to one
// student and are read in the order given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/class_log_reader.h"

struct LogFile {
  std::string path;
  LogContents contents;
};

struct StudentLogs {
  std::string label;
  std::vector<LogFile> files;
};

// The students in the order their labels first appear.
struct ClassLogs {
  std::vector<StudentLogs> students;
};

// One LOG word split into its label (empty when the directory names the
// student) and its path.
struct LogSource {
  std::string label;
  std::string path;
};
LogSource log_source_of(std::string_view word);

// The name of the directory that holds the file at `path` (the path made
// absolute first, so that a bare file name gives the current directory's
// name); empty when it cannot be found.
std::string holding_directory_name(const std::string& path);

// Adds the records of the file `path` to the student labelled `label`,
// appending a new student when the label is new.
void add_log_file(ClassLogs& logs, const std::string& label, const std::string& path, LogContents contents);

// Whether any file of the class had bytes that were not records.
bool any_damage(const ClassLogs& logs);

// The activities of a course table: which member the levels b1, b2, b3
// start. Empty when no course was given.
struct CourseActivity {
  std::uint8_t b1, b2, b3;
  std::string member;
};
struct CourseNames {
  bool given = false;
  std::vector<CourseActivity> activities;
};

// The member name of the first activity with levels b1, b2, b3, as sign-on
// looks a bookmark up; empty when none has them.
std::string_view activity_of(const CourseNames& course, std::uint16_t b1, std::uint16_t b2, std::uint16_t b3);

// The bookmark as the teacher's screens show it: "%02d-%02d-%02d".
std::string bookmark_text(const ClassLogRecord& record);

// The figures of a record in the order of the columns after the bookmark:
// right, wrong, percent, help, skip, back, minutes.
inline constexpr int RecordFigureCount = 7;
std::array<long long, RecordFigureCount> record_figures(const ClassLogRecord& record);
