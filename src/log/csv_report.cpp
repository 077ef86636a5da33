// Writing the class logs as CSV. A million records make some 45 MB, so the
// numbers are put in place with to_chars rather than through a format.
#include "log/csv_report.h"

#include <charconv>

namespace {

// Appends `value` in decimal, with at least `least_digits` digits.
void append_number(std::string& out, long long value, int least_digits = 1) {
  // The longest magnitude of a long long has 19 digits, so to_chars has room and its error code
  // can be ignored.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
  (void)error;
  // The sign goes before the padding: -5 with two digits becomes -05.
  if (value < 0) out += '-';
  // For 7 with two digits one zero is missing, giving 07; for 123 the count is -1 and nothing is
  // added.
  for (int missing = least_digits - static_cast<int>(end - digits); missing > 0; --missing) out += '0';
  out.append(digits, end);
}

void append_row(std::string& out, std::string_view student, std::size_t number, const ClassLogRecord& record,
                const CourseNames& course) {
  append_csv_field(out, student);
  out += ',';
  append_number(out, static_cast<long long>(number));
  out += ',';
  append_number(out, record.b1, 2);
  out += '-';
  append_number(out, record.b2, 2);
  out += '-';
  append_number(out, record.b3, 2);
  for (const long long value : record_figures(record)) {
    out += ',';
    append_number(out, value);
  }
  // An unknown activity still gets its comma, so each row has as many fields as the header.
  if (course.given) {
    out += ',';
    append_csv_field(out, activity_of(course, record.b1, record.b2, record.b3));
  }
  out += '\n';
}

}  // namespace

void append_csv_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    // A quote inside the field is written twice: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string class_csv(const ClassLogs& logs, const CourseNames& course) {
  std::string out;
  std::size_t records = 0;
  for (const StudentLogs& student : logs.students) {
    for (const LogFile& file : student.files) records += file.contents.records.size();
  }
  // 64 bytes a record is only an estimate to avoid repeated regrowth; longer rows still fit
  // because the string grows.
  out.reserve(sizeof CsvHeader + 16 + records * 64);
  out += CsvHeader;
  if (course.given) out += ",activity";
  out += '\n';
  for (const StudentLogs& student : logs.students) {
    for (const LogFile& file : student.files) {
      // Numbers restart with each file, so a student with two logs can have two rows numbered 1.
      std::size_t number = 0;
      for (const ClassLogRecord& record : file.contents.records) append_row(out, student.label, ++number, record, course);
    }
  }
  return out;
}
