// Writing the class report page.
#include "log/html_report.h"

#include <algorithm>
#include <cstdio>

namespace {

// The class names here must match those written by the functions below; a name changed on one side
// alone loses its style.
constexpr char PageStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}"
    "h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em}"
    "table{border-collapse:collapse;margin:0.6em 0}"
    "th,td{border:1px solid #bbb;padding:0.15em 0.5em;text-align:right}"
    "th:first-child,td:first-child{text-align:left}"
    "th{background:#eee}tr.file th{text-align:left;background:#f7f7f7;font-weight:normal}"
    ".chart{overflow-x:auto}.bar{fill:#3a7bd5}.bar:hover{fill:#f08a24}"
    ".grid{stroke:#ccc;stroke-width:1}.axis{font-size:10px;fill:#555}"
    ".label{font-size:9px;fill:#333;font-family:monospace}"
    ".damage{color:#a00}.legend{color:#555;max-width:48em}";

// Goes into the page without escaping, so a '<' or '&' put here would be read as markup.
constexpr char Legend[] =
    "Each record is one scored activity. right: problems right at the first or a later try; "
    "wrong: the rest of the problems; percent: right as a percentage of right and wrong; "
    "help, skip, back: how often the student pressed HELP, SKIP and BACK; minutes: the "
    "minutes the activity took, what remains of the hour (an activity of 75 minutes shows 15).";

// The chart's measures in pixels.
constexpr int BarWidth = 10;
// Distance from one bar to the next: 10 pixels of bar and 4 of gap.
constexpr int BarStep = 14;
// Left margin that holds the percent labels of the grid lines.
constexpr int ChartLeft = 34;
constexpr int ChartTop = 8;
constexpr int PlotHeight = 150;
// Height kept under the base line for the turned bar labels.
constexpr int LabelSpace = 72;

// The length of the UTF-8 sequence starting at `text[i]`, 0 when it is not
// a well-formed one.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  // Plain char may be signed, and then no byte would compare as 0x80 or more, hence the cast.
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  // Continuation bytes (80 to BF), C0 and C1 (only overlong forms) and F5 upward (beyond U+10FFFF)
  // cannot start a sequence and get 0.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                      : 0;
  // Checked before any further byte is read, so a sequence cut off by the end of the text gives 0.
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  // ASCII has already returned, so a second byte is sure to exist here.
  const unsigned char second = byte(i + 1);
  // Overlong forms, surrogates and code points above U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

void append_number(std::string& out, long long value) { out += std::to_string(value); }

// Only the text is escaped; the tag is written as it stands and must be a plain element name.
void append_element(std::string& out, const char* tag, std::string_view text) {
  out += '<';
  out += tag;
  out += '>';
  append_html_text(out, text);
  out += "</";
  out += tag;
  out += '>';
}

// A record's label under its bar: the activity when the course names one,
// else the bookmark.
std::string record_label(const ClassLogRecord& record, const CourseNames& course) {
  const std::string_view activity = activity_of(course, record.b1, record.b2, record.b3);
  return activity.empty() ? bookmark_text(record) : std::string(activity);
}

// Sums over all files of the student; the mean and the chart width both depend on it.
std::size_t record_count(const StudentLogs& student) {
  std::size_t count = 0;
  for (const LogFile& file : student.files) count += file.contents.records.size();
  return count;
}

// The class table: one row per student.
void append_class_table(std::string& out, const ClassLogs& logs) {
  out += "<table class=\"class\"><thead><tr><th>Student</th><th>Records</th><th>Right</th><th>Wrong</th>"
         "<th>Mean percent</th></tr></thead><tbody>\n";
  for (std::size_t i = 0; i < logs.students.size(); ++i) {
    const StudentLogs& student = logs.students[i];
    // The percents are summed to average them per record, not per problem: one record of 1 right
    // and 0 wrong at 100 percent and one of 0 right and 9 wrong at 0 percent give a mean of 50.0,
    // not 10.0.
    long long right = 0, wrong = 0, percent = 0;
    for (const LogFile& file : student.files) {
      for (const ClassLogRecord& record : file.contents.records) {
        right += record.right;
        wrong += record.wrong;
        percent += record.percent;
      }
    }
    const std::size_t count = record_count(student);
    // The link uses the student's position, not the label, so labels with spaces or markup need no
    // encoding; class_html must number its sections the same way.
    out += "<tr><td><a href=\"#student-" + std::to_string(i + 1) + "\">";
    append_html_text(out, student.label);
    out += "</a></td><td>";
    append_number(out, static_cast<long long>(count));
    out += "</td><td>";
    append_number(out, right);
    out += "</td><td>";
    append_number(out, wrong);
    out += "</td><td>";
    // Without records there is no mean, and a dash stands in place of a division by zero.
    if (count > 0) {
      char mean[32];
      std::snprintf(mean, sizeof mean, "%.1f", static_cast<double>(percent) / static_cast<double>(count));
      out += mean;
    } else {
      out += "&#8212;";
    }
    out += "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

// The bar chart of one student's percents, one bar per record in file
// order, scaled to 100 or to the highest percent above it.
void append_chart(std::string& out, const StudentLogs& student, const CourseNames& course) {
  // Starting at 100 keeps charts of low scores on the same scale; only a percent above 100 shrinks
  // the bars.
  int top_percent = 100;
  for (const LogFile& file : student.files) {
    for (const ClassLogRecord& record : file.contents.records) top_percent = std::max<int>(top_percent, record.percent);
  }
  const int bars = static_cast<int>(record_count(student));
  // An empty student still gets the width of one bar. Three bars give 34 + 3 * 14 + 8 = 84 pixels.
  const int width = ChartLeft + std::max(bars, 1) * BarStep + 8;
  const int base = ChartTop + PlotHeight;
  out += "<div class=\"chart\"><svg width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(base + LabelSpace) + "\" role=\"img\" aria-label=\"percent per record\">\n";
  for (const int grid : {0, 50, 100}) {
    // SVG y grows downward, so heights are taken off the base at 158. With a top of 100 the lines
    // lie at 158, 83 and 8; with a top of 200 at 158, 121 and 83, as the division drops fractions.
    const int y = base - grid * PlotHeight / top_percent;
    out += "<line class=\"grid\" x1=\"" + std::to_string(ChartLeft) + "\" y1=\"" + std::to_string(y) + "\" x2=\"" +
           std::to_string(width) + "\" y2=\"" + std::to_string(y) + "\"/>";
    out += "<text class=\"axis\" x=\"" + std::to_string(ChartLeft - 4) + "\" y=\"" + std::to_string(y + 3) +
           "\" text-anchor=\"end\">" + std::to_string(grid) + "%</text>\n";
  }
  // Counts across all files to place the bars side by side, while number restarts per file to
  // agree with the record table.
  int bar = 0;
  for (const LogFile& file : student.files) {
    std::size_t number = 0;
    for (const ClassLogRecord& record : file.contents.records) {
      ++number;
      // Half of the gap goes on each side of a bar, so the first starts at 34 + 2 = 36 and the
      // second at 50.
      const int x = ChartLeft + bar * BarStep + (BarStep - BarWidth) / 2;
      // A bar of 0 keeps one pixel, so that its tooltip can be reached.
      const int height = std::max(1, record.percent * PlotHeight / top_percent);
      const std::string label = record_label(record, course);
      out += "<rect class=\"bar\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(base - height) +
             "\" width=\"" + std::to_string(BarWidth) + "\" height=\"" + std::to_string(height) + "\"><title>";
      // Holds fixed words and numbers only, so it is added unescaped, while the label is escaped.
      char tip[160];
      std::snprintf(tip, sizeof tip, "record %zu: %d%%, right %d, wrong %d, minutes %u", number, record.percent,
                    record.right, record.wrong, static_cast<unsigned>(record.minutes));
      append_html_text(out, label);
      out += ", ";
      out += tip;
      // The rotation makes the label read upward, and the end anchor puts its last letter just
      // under the base line, so long labels grow downward, away from the bar.
      out += "</title></rect><text class=\"label\" text-anchor=\"end\" transform=\"translate(" +
             std::to_string(x + BarWidth - 2) + "," + std::to_string(base + 4) + ") rotate(-90)\">";
      append_html_text(out, label);
      out += "</text>\n";
      ++bar;
    }
  }
  out += "</svg></div>\n";
}

// The table of one student's records, each file's rows under its path.
void append_record_table(std::string& out, const StudentLogs& student, const CourseNames& course) {
  const int columns = course.given ? 11 : 10;
  out += "<table class=\"records\"><thead><tr><th>Record</th><th>Bookmark</th>";
  if (course.given) out += "<th>Activity</th>";
  out += "<th>Right</th><th>Wrong</th><th>Percent</th><th>Help</th><th>Skip</th><th>Back</th><th>Minutes</th>"
         "</tr></thead><tbody>\n";
  for (const LogFile& file : student.files) {
    out += "<tr class=\"file\"><th colspan=\"" + std::to_string(columns) + "\">";
    append_html_text(out, file.path);
    out += "</th></tr>\n";
    // Restarts for each file, in step with the record count that a damage message gives for the
    // same file.
    std::size_t number = 0;
    for (const ClassLogRecord& record : file.contents.records) {
      out += "<tr><td>";
      append_number(out, static_cast<long long>(++number));
      out += "</td><td>" + bookmark_text(record) + "</td>";
      // An activity that is not in the course leaves an empty cell, which keeps the figures under
      // their heads.
      if (course.given) append_element(out, "td", activity_of(course, record.b1, record.b2, record.b3));
      for (const long long value : record_figures(record)) {
        out += "<td>";
        append_number(out, value);
        out += "</td>";
      }
      out += "</tr>\n";
    }
  }
  out += "</tbody></table>\n";
}

// The reader's findings for the student's files.
void append_damage_notes(std::string& out, const StudentLogs& student) {
  bool any = false;
  for (const LogFile& file : student.files) {
    for (const LogDamage& damage : file.contents.damage) {
      // The list opens at the first damage found, so a student without any gets no empty list.
      if (!any) out += "<ul class=\"damage\">\n";
      any = true;
      append_element(out, "li", damage_message(file.path, damage));
      out += '\n';
    }
  }
  if (any) out += "</ul>\n";
}

}  // namespace

// Escapes text for use in an element or a quoted attribute, and keeps the output well-formed UTF-8
// whatever bytes a label or path holds.
void append_html_text(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const std::size_t length = utf8_sequence_length(text, i);
    // Control characters other than tab and newline are replaced too, and so is a carriage return.
    if (length == 0 || (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      // These three bytes are U+FFFD, the replacement character.
      out += "\xEF\xBF\xBD";
      // Only one byte is passed over, so a valid character right after a bad byte is kept: FF
      // followed by A gives the mark and then A.
      ++i;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      // A longer sequence is copied whole; its lead byte is 0xC2 or more and cannot equal one of
      // the cases above.
      default: out.append(text.substr(i, length));
    }
    i += length;
  }
}

// Builds the page in one string: head, legend, class table, then a section per student. The title
// appears twice, escaped both times.
std::string class_html(const ClassLogs& logs, const CourseNames& course, std::string_view title) {
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  append_element(out, "title", title);
  out += "\n<style>";
  out += PageStyle;
  out += "</style>\n</head>\n<body>\n";
  append_element(out, "h1", title);
  out += "\n<p class=\"legend\">";
  out += Legend;
  out += "</p>\n";
  append_class_table(out, logs);
  for (std::size_t i = 0; i < logs.students.size(); ++i) {
    const StudentLogs& student = logs.students[i];
    out += "<section id=\"student-" + std::to_string(i + 1) + "\">\n";
    append_element(out, "h2", student.label);
    out += '\n';
    // Stands before the records, so that a log with nothing but damage shows its cause above the
    // note that there are no records.
    append_damage_notes(out, student);
    if (record_count(student) == 0) out += "<p>No records.</p>\n";
    // Also runs for a student without records, giving a bare grid here and a table with only the
    // file paths below.
    append_chart(out, student, course);
    append_record_table(out, student, course);
    out += "</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}
