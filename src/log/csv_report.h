// The class logs as CSV (RFC 4180 quoting, LF line ends): a header, then a
// row per record, student by student, file by file, in file order.
#pragma once

#include <string>

#include "log/class_logs.h"

// The header's columns; with a course, a last column "activity".
inline constexpr char CsvHeader[] = "student,record,bookmark,right,wrong,percent,help,skip,back,minutes";

// The whole CSV text.
std::string class_csv(const ClassLogs& logs, const CourseNames& course);

// `field` as one CSV field: in double quotes, with its quotes doubled, when
// it holds a comma, a double quote, a CR or an LF.
void append_csv_field(std::string& out, std::string_view field);
