// The class logs grouped by student, their labels and the course's names.
#include "log/class_logs.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

// Turns the words of the command line into labelled logs, groups their contents by student, and
// gives the reports the texts and figures of a record. A word splits at its first '=', so
// "ann=x=y.log" has label "ann" and path "x=y.log". Students, files and records keep the order in
// which they were added, and both reports walk them in that order.
LogSource log_source_of(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return {"", std::string(word)};
  return {std::string(word.substr(0, equals)), std::string(word.substr(equals + 1))};
}

std::string holding_directory_name(const std::string& path) {
  // The directory part is resolved, not the file, so that a log that is a
  // link is still labelled by the directory it stands in.
  const std::size_t slash = path.rfind('/');
  // A slash at 0 would cut to an empty path, so "/a.log" keeps "/"; "a.log" gives "." and
  // "d/a.log" gives "d".
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char resolved[PATH_MAX];
  if (!realpath(directory.c_str(), resolved)) return "";
  const std::string absolute(resolved);
  // Without this case the root would come out as an empty name, which means failure.
  if (absolute == "/") return absolute;
  return absolute.substr(absolute.rfind('/') + 1);
}

void add_log_file(ClassLogs& logs, const std::string& label, const std::string& path, LogContents contents) {
  StudentLogs* student = nullptr;
  for (StudentLogs& known : logs.students) {
    if (known.label == label) student = &known;
  }
  // The pointer serves this call only, since a later emplace_back may move the students.
  if (!student) student = &logs.students.emplace_back(StudentLogs{label, {}});
  student->files.push_back({path, std::move(contents)});
}

bool any_damage(const ClassLogs& logs) {
  for (const StudentLogs& student : logs.students) {
    for (const LogFile& file : student.files) {
      if (!file.contents.damage.empty()) return true;
    }
  }
  return false;
}

std::string_view activity_of(const CourseNames& course, std::uint16_t b1, std::uint16_t b2, std::uint16_t b3) {
  for (const CourseActivity& activity : course.activities) {
    // Table levels are 8 bits wide, so a level above 255 matches nothing.
    if (activity.b1 == b1 && activity.b2 == b2 && activity.b3 == b3) return activity.member;
  }
  return {};
}

std::string bookmark_text(const ClassLogRecord& record) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", record.b1, record.b2, record.b3);
  return text;
}

std::array<long long, RecordFigureCount> record_figures(const ClassLogRecord& record) {
  // The CSV header and the HTML column heads name these by position, so a change of order must be
  // made in all three.
  return {record.right, record.wrong, record.percent, record.help, record.skip, record.back, record.minutes};
}
