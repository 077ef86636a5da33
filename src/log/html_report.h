// The class logs as one self-contained HTML page for the teacher: inline
// CSS, no script, nothing fetched. A class table (records, right, wrong and
// mean percent per student), then per student a bar chart of the percent
// of each record (inline SVG, a tooltip per bar) and the table of records.
#pragma once

#include <string>
#include <string_view>

#include "log/class_logs.h"

// The whole page, titled `title`; the reader's findings are noted in the
// section of the student whose file they are in.
std::string class_html(const ClassLogs& logs, const CourseNames& course, std::string_view title);

// Appends `text` escaped for HTML text and attribute values: & < > " and '
// as references, and every byte that is not part of well-formed UTF-8, and
// every control character but tab and line feed, as U+FFFD.
void append_html_text(std::string& out, std::string_view text);
