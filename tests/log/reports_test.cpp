// The CSV table and the HTML page made from class logs.
#include <gtest/gtest.h>

#include <regex>

#include "log/csv_report.h"
#include "log/html_report.h"
#include "log/log_fixture.h"
#include "support/test_names.h"

namespace {

using namespace log_test;

// Checks class_csv, class_html and append_html_text against expected text. Records built in memory
// go through add_log_file into a ClassLogs, which is handed to a report function together with a
// CourseNames and, for the page, a title. class_of is the short way to a ClassLogs with one file
// per entry; tests that need two files for one student, or a damage entry, call add_log_file
// themselves. The CSV tests compare the whole table, so any change of a column shows there, while
// the HTML tests look for fragments of the page.
ClassLogs class_of(const std::vector<std::pair<std::string, std::vector<ClassLogRecord>>>& files) {
  ClassLogs logs;
  for (const auto& [label, records] : files) add_log_file(logs, label, label + ".log", LogContents{records, {}});
  return logs;
}

// Each case is the only record of the only student, so the record number in `row` is 1 throughout.
struct CsvRowCase {
  const char* name;
  std::string label;
  ClassLogRecord record;
  std::string row;  // after the header
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// CsvRowCase.
void PrintTo(const CsvRowCase& c, std::ostream* os) { *os << c.name; }

// record_of does not take its values in column order: the minutes are its seventh argument but the
// last column, so BOB's 255, 59, -1, 32767, 12 come out as 255,-1,32767,12,59. Bookmark parts are
// padded to two digits and never cut, hence 100-00-65535. A comma, a quote, a line feed or a
// carriage return puts the label in quotes, and quotes inside it are doubled.
const CsvRowCase CsvRowCases[] = {
    {"the quiz", "ANN LEE", QuizRecord, "ANN LEE,1,01-00-00,7,3,70,0,0,0,15"},
    {"signed counters", "BOB", record_of(2, 10, 3, -5, -32768, 255, 59, -1, 32767, 12),
     "BOB,1,02-10-03,-5,-32768,255,-1,32767,12,59"},
    {"levels above 99 keep their digits", "C", record_of(100, 0, 65535, 0, 0, 0, 65535),
     "C,1,100-00-65535,0,0,0,0,0,0,65535"},
    {"a label with a comma", "LEE, ANN", QuizRecord, "\"LEE, ANN\",1,01-00-00,7,3,70,0,0,0,15"},
    {"a label with quotes", "ANN \"A\"", QuizRecord, "\"ANN \"\"A\"\"\",1,01-00-00,7,3,70,0,0,0,15"},
    {"a label with a line end", "ANN\nLEE", QuizRecord, "\"ANN\nLEE\",1,01-00-00,7,3,70,0,0,0,15"},
    {"a label with a carriage return", "ANN\rLEE", QuizRecord, "\"ANN\rLEE\",1,01-00-00,7,3,70,0,0,0,15"},
};

class CsvRows : public testing::TestWithParam<CsvRowCase> {};

TEST_P(CsvRows, HoldTheRecordsFields) {
  const CsvRowCase& c = GetParam();
  EXPECT_EQ(class_csv(class_of({{c.label, {c.record}}}), CourseNames{}), std::string(CsvHeader) + "\n" + c.row + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CsvRows, testing::ValuesIn(CsvRowCases), NameFromPrintedCase());

// BOB's second file is added after ANN's, yet its row stands with BOB's others, because students
// are ordered by their first file. The record number starts again at 1 for b2.log, so it is unique
// within a file and not within a student.
TEST(CsvTable, NumbersRecordsWithinEachFileAndKeepsTheStudentsFirstOrder) {
  ClassLogs logs;
  add_log_file(logs, "BOB", "b1.log", {{QuizRecord, record_of(1, 0, 0, 1, 1, 50)}, {}});
  add_log_file(logs, "ANN", "a.log", {{record_of(2, 0, 0, 2, 0, 100)}, {}});
  add_log_file(logs, "BOB", "b2.log", {{record_of(3, 0, 0, 0, 2, 0)}, {}});
  EXPECT_EQ(class_csv(logs, CourseNames{}), std::string(CsvHeader) +
                                               "\n"
                                               "BOB,1,01-00-00,7,3,70,0,0,0,15\n"
                                               "BOB,2,01-00-00,1,1,50,0,0,0,0\n"
                                               "BOB,1,03-00-00,0,2,0,0,0,0,0\n"
                                               "ANN,1,02-00-00,2,0,100,0,0,0,0\n");
}

// The first of two entries with the same bookmark wins: 01-00-00 is "quiz", not "second". A
// bookmark the course lacks keeps the column but leaves it empty, so the 09-09-09 row ends in a
// comma. Names are quoted by the same rule as labels.
TEST(CsvTable, WithACourseNamesTheActivityOfEachBookmark) {
  CourseNames course{true, {{1, 0, 0, "quiz"}, {2, 1, 0, "a,b"}, {1, 0, 0, "second"}}};
  const ClassLogs logs = class_of({{"ANN", {QuizRecord, record_of(2, 1, 0, 1, 0, 100), record_of(9, 9, 9, 0, 0, 0)}}});
  EXPECT_EQ(class_csv(logs, course), std::string(CsvHeader) +
                                         ",activity\n"
                                         "ANN,1,01-00-00,7,3,70,0,0,0,15,quiz\n"
                                         "ANN,2,02-01-00,1,0,100,0,0,0,0,\"a,b\"\n"
                                         "ANN,3,09-09-09,0,0,0,0,0,0,0,\n");
}

// A student without records adds no row, not even one with empty fields.
TEST(CsvTable, OfNoRecordsIsTheHeader) {
  EXPECT_EQ(class_csv(class_of({{"ANN", {}}}), CourseNames{}), std::string(CsvHeader) + "\n");
}

// How often `pattern` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& pattern) {
  std::size_t count = 0;
  // The search goes on one character after the last match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1)) ++count;
  return count;
}

// The text of `section` (the student's section of the page).
std::string section_of(const std::string& page, int student) {
  // Students are numbered from 1 in page order. The closing quote and bracket belong to the search
  // text, or student 1 would also match student 10.
  const std::string start = "<section id=\"student-" + std::to_string(student) + "\">";
  const std::size_t from = page.find(start);
  if (from == std::string::npos) return "";
  // Without an end tag, find gives npos and the length becomes huge; substr then stops at the end
  // of the page.
  return page.substr(from, page.find("</section>", from) - from);
}

// ANN's two files must merge into one chart and one table row, and BOB, whose log is empty, must
// still get a section.
TEST(HtmlReport, HasOneChartPerStudentWithOneBarPerRecord) {
  ClassLogs logs;
  add_log_file(logs, "ANN", "a1.log", {{QuizRecord, record_of(1, 0, 0, 1, 1, 50)}, {}});
  add_log_file(logs, "BOB", "b.log", {{}, {}});
  add_log_file(logs, "ANN", "a2.log", {{record_of(2, 0, 0, 0, 4, 0)}, {}});
  const std::string page = class_html(logs, CourseNames{}, "Class 7B");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(occurrences(page, "<meta charset=\"utf-8\">"), 1u);
  EXPECT_EQ(occurrences(page, "<svg"), 2u);
  const std::string ann = section_of(page, 1), bob = section_of(page, 2);
  EXPECT_NE(ann.find("<h2>ANN</h2>"), std::string::npos);
  // The bar for 0 percent counts as well: a record with nothing right is drawn, not dropped.
  EXPECT_EQ(occurrences(ann, "<rect class=\"bar\""), 3u);
  EXPECT_EQ(occurrences(ann, "<title>"), 3u);
  EXPECT_NE(ann.find("<title>01-00-00, record 1: 70%, right 7, wrong 3, minutes 15</title>"), std::string::npos);
  EXPECT_NE(ann.find("<title>02-00-00, record 1: 0%, right 0, wrong 4, minutes 0</title>"), std::string::npos);
  EXPECT_NE(bob.find("<h2>BOB</h2>"), std::string::npos);
  EXPECT_EQ(occurrences(bob, "<rect"), 0u);
  EXPECT_NE(bob.find("No records."), std::string::npos);
  // The class table: records, right, wrong and the mean of the percents.
  EXPECT_NE(page.find("ANN</a></td><td>3</td><td>8</td><td>8</td><td>40.0</td>"), std::string::npos) << page;
  // With no records there is no mean to give, so the cell holds a dash instead of a number. ANN's
  // is (70 + 50 + 0) / 3 = 40.0, taken over records and not over files.
  EXPECT_NE(page.find("BOB</a></td><td>0</td><td>0</td><td>0</td><td>&#8212;</td>"), std::string::npos);
}

TEST(HtmlReport, IsSelfContained) {
  const std::string page = class_html(class_of({{"ANN", {QuizRecord}}}), CourseNames{}, "Class report");
  // The search covers the whole page, text included, so the labels and the title used here must
  // not contain these strings either. An inline svg element needs no xmlns attribute in HTML,
  // which is why even "http:" can be ruled out.
  for (const char* outside : {"<script", "http:", "https:", "//", "src=", "url(", "@import", "<link"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  // Every href stays on the page.
  const std::regex href("href=\"([^\"]*)\"");
  // The iterator keeps pointers into `page` and to `href`, so both must be named objects that
  // outlive the loop. A default-constructed iterator marks the end.
  for (auto it = std::sregex_iterator(page.begin(), page.end(), href); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[1].str().rfind('#', 0), 0u) << (*it)[1];
  }
}

TEST(HtmlReport, EscapesEveryText) {
  ClassLogs logs;
  // The label, the path, the activity name and the title each carry markup, since they reach the
  // page by different ways. The damage entry means 2 bytes at byte 38, after record 1, as the list
  // item expected below spells out.
  add_log_file(logs, "<b>&\"'", "dir<&>/CLSCLASS.LOG", {{QuizRecord}, {{38, 2, 1, false}}});
  const CourseNames course{true, {{1, 0, 0, "q<&\"z"}}};
  const std::string page = class_html(logs, course, "<script>alert(1)</script>");
  // The absence checks alone would also pass if the texts were dropped; the checks after them
  // demand the escaped forms. The exact heading also rules out escaping twice, which would turn
  // &lt; into &amp;lt;.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("q<"), std::string::npos);
  EXPECT_EQ(page.find("dir<"), std::string::npos);
  EXPECT_NE(page.find("<h2>&lt;b&gt;&amp;&quot;&#39;</h2>"), std::string::npos);
  EXPECT_NE(page.find("q&lt;&amp;&quot;z"), std::string::npos);
  EXPECT_NE(page.find("<title>&lt;script&gt;alert(1)&lt;/script&gt;</title>"), std::string::npos);
  // The damage is noted in the student's section.
  EXPECT_NE(page.find("<li>dir&lt;&amp;&gt;/CLSCLASS.LOG: byte 38: 2 bytes that are not a class log record, skipped "
                      "(after record 1)</li>"),
            std::string::npos);
}

struct Utf8Case {
  const char* name;
  std::string text;
  std::string escaped;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

// EF BF BD is U+FFFD, the replacement character. One stands in for each bad byte, not for each bad
// sequence: the cut E2 82 gives two, the surrogate three. Tab is kept, while NUL, ESC and DEL are
// replaced. Literals such as "a\x80" "b" are split because b is a hex digit and would be read into
// the escape. The last text needs its length, 7, as a plain literal would end at the NUL.
const Utf8Case Utf8Cases[] = {
    {"plain", "ANN LEE", "ANN LEE"},
    {"two-byte letters", "Zo\xC3\xAB", "Zo\xC3\xAB"},
    {"a four-byte sign", "\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
    {"a lone continuation byte", "a\x80" "b", "a\xEF\xBF\xBD" "b"},
    {"a cut sequence at the end", "a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"above the last code point", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"control characters", std::string("a\0b\x1b\x7f\tc", 7), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\tc"},
};

class HtmlText : public testing::TestWithParam<Utf8Case> {};

TEST_P(HtmlText, IsWellFormedUtf8) {
  // append_html_text adds to the string it is given, so `out` must start empty for the comparison
  // to hold.
  std::string out;
  append_html_text(out, GetParam().text);
  EXPECT_EQ(out, GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlText, testing::ValuesIn(Utf8Cases), NameFromPrintedCase());

// The label under a bar falls back to the bookmark for a record whose activity the course does not
// name, here 05-00-00.
TEST(HtmlReport, LabelsBarsByActivityWhenTheCourseNamesOne) {
  const CourseNames course{true, {{1, 0, 0, "quiz"}}};
  const std::string page = class_html(class_of({{"ANN", {QuizRecord, record_of(5, 0, 0, 1, 0, 100)}}}), course, "T");
  EXPECT_NE(page.find("rotate(-90)\">quiz</text>"), std::string::npos);
  EXPECT_NE(page.find("rotate(-90)\">05-00-00</text>"), std::string::npos);
  EXPECT_NE(page.find("<th>Activity</th>"), std::string::npos);
}

}  // namespace
