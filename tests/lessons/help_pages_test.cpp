// The sample course's help pages (courses/sample/help): one page for every
// record of the calculator's command table and the general pages help0 to
// help7; the examples they print, each run through the calculator in batch
// mode and compared with what the page says it gives; and the pages built
// into a course of their own, checked, and shown by F1 after every record's
// command word, by HELP and by PgUp and PgDn, each inside its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/command_table.h"
#include "platform/snapshot.h"
#include "support/frame_probe.h"
#include "support/run_program.h"
#include "support/test_names.h"

namespace {

namespace fs = std::filesystem;

const std::string HelpFolder = VELMAR_SOURCE_DIR "/courses/sample/help";

// The general pages, paged with PgUp and PgDn.
constexpr int GeneralPageCount = 8;

// One line of a page's example: what the student types, and what the page
// says comes of it.
struct ExampleStep {
  std::string typed;
  bool shows_result = false;          // the page draws a result for the line
  std::optional<std::string> result;  // that result's line in batch mode's output
  std::vector<std::string> messages;  // the messages the page says the line reports
};

struct HelpPage {
  std::string name;  // the file name without ".les"
  bool has_example_heading = false;
  std::vector<ExampleStep> steps;
};

void PrintTo(const HelpPage& page, std::ostream* os) { *os << page.name; }

// `text` without blanks at either end.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The text a source text written between quotes draws, from `start` (just
// after the opening quote) to its closing quote: "\\" is one backslash,
// another backslash pair is kept as the display reads it, and "{{" and
// "}}" are single braces. `end` receives the position after the closing
// quote, npos when there is none.
std::string quoted_text(std::string_view line, std::size_t start, std::size_t& end) {
  std::string text;
  for (std::size_t i = start; i < line.size(); ++i) {
    if (line[i] == '"') {
      end = i + 1;
      return text;
    }
    if (line[i] == '\\' && i + 1 < line.size()) {
      if (line[i + 1] != '\\') text += '\\';
      text += line[++i];
      continue;
    }
    if ((line[i] == '{' || line[i] == '}') && i + 1 < line.size() && line[i + 1] == line[i]) ++i;
    text += line[i];
  }
  end = std::string_view::npos;
  return text;
}

// The text as batch mode writes it: the signs of the font that a page
// writes as themselves (UTF-8 in the source) in their typed forms.
std::string batch_text(std::string text) {
  static const std::pair<std::string_view, std::string_view> Signs[] = {
      {"\u03C0", "#"}, {"\u221A", "&"}, {"\u00B7", "*"}, {"\u2264", "<="}, {"\u2265", ">="}, {"\u2260", "<>"}};
  for (const auto& [sign, typed] : Signs) {
    for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at + typed.size())) {
      text.replace(at, sign.size(), typed);
    }
  }
  return text;
}

// The words of `text` between blanks.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The line batch mode prints for a result a page shows, when the page
// says which: an expression `{e}` is e in its one-line form; a text
// "[a b; c d]" is the matrix of those rows, printed as its prefix form.
// Anything else is only drawn.
std::optional<std::string> printed_result(std::string_view shown) {
  if (shown.size() >= 2 && shown.front() == '{' && shown.back() == '}') {
    return "= " + batch_text(std::string(shown.substr(1, shown.size() - 2)));
  }
  const std::string text = shown.size() >= 2 && shown.front() == '"' && shown.back() == '"'
                               ? trimmed(shown.substr(1, shown.size() - 2))
                               : std::string();
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<std::vector<std::string>> rows;
  std::istringstream row_texts(text.substr(1, text.size() - 2));
  for (std::string row; std::getline(row_texts, row, ';');) rows.push_back(words_of(row));
  // A matrix of no rows on a page can match no output either.
  if (rows.empty()) return "an empty matrix";
  std::string data = std::to_string(rows.size()) + " " + std::to_string(rows.front().size());
  for (const auto& row : rows) {
    // A ragged matrix on a page can match no output.
    if (row.size() != rows.front().size()) return "a ragged matrix " + text;
    for (const std::string& entry : row) data += " " + entry;
  }
  return ": (MAT (QUOTE (" + data + ")))";
}

// The heading of a page's example.
constexpr std::string_view ExampleHeading = "show \"\\MExample";
// A text line of the example: `show "> LINE"`.
constexpr std::string_view TypedLine = "show \"> ";
// A line and its result: `show (WRITE_FORM (QUOTE ("> LINE   " RESULT)))`.
constexpr std::string_view ResultLine = "show (WRITE_FORM (QUOTE (\"> ";
constexpr std::string_view ResultEnd = ")))";
// A message of the step before, indented (a heading is not):
// `show " \MMESSAGE\@"`.
constexpr std::string_view MessageStart = "show \" ";
constexpr std::string_view MessageColour = "\\M";
constexpr std::string_view MessageEnd = "\\@\"";

// The message of a message line; nothing for a line of another shape.
std::optional<std::string> message_of(std::string_view line) {
  if (!line.starts_with(MessageStart) || !line.ends_with(MessageEnd)) return std::nullopt;
  const std::string_view inner = line.substr(MessageStart.size(), line.size() - MessageStart.size() - MessageEnd.size());
  const std::string text = trimmed(inner);
  if (!std::string_view(text).starts_with(MessageColour)) return std::nullopt;
  return text.substr(MessageColour.size());
}

// Reads the example steps out of a page's source. Lines of other shapes
// are the page's text and are passed over.
HelpPage read_page(const fs::path& path) {
  HelpPage page{path.stem().string(), false, {}};
  std::ifstream in(path);
  std::string raw;
  while (std::getline(in, raw)) {
    const std::string line = trimmed(raw);
    std::size_t end = 0;
    if (line.starts_with(ExampleHeading)) page.has_example_heading = true;
    if (const auto message = message_of(line); message && !page.steps.empty()) {
      page.steps.back().messages.push_back(batch_text(*message));
    } else if (line.starts_with(TypedLine)) {
      page.steps.push_back({batch_text(trimmed(quoted_text(line, TypedLine.size(), end))), false, std::nullopt, {}});
    } else if (line.starts_with(ResultLine) && line.ends_with(ResultEnd)) {
      ExampleStep step{batch_text(trimmed(quoted_text(line, ResultLine.size(), end))), true, std::nullopt, {}};
      const std::string shown =
          end == std::string::npos ? "" : trimmed(std::string_view(line).substr(end, line.size() - ResultEnd.size() - end));
      step.result = printed_result(shown);
      page.steps.push_back(step);
    }
  }
  return page;
}

// Every page of the folder, in the order of their names.
std::vector<HelpPage> help_pages() {
  std::vector<fs::path> paths;
  for (const fs::directory_entry& entry : fs::directory_iterator(HelpFolder)) {
    if (entry.path().extension() == ".les") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<HelpPage> pages;
  for (const fs::path& path : paths) pages.push_back(read_page(path));
  return pages;
}

// The page F1 finds for a record: its name without "$", cut to 8 letters,
// in lower case as the files are named.
std::string page_name_of(const CommandEntry& entry) {
  std::string name;
  for (char c : std::string_view(entry.name.data())) {
    if (c != '$' && name.size() < 8) name += static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// The names of the pages the folder must hold.
std::set<std::string> expected_page_names() {
  std::set<std::string> names;
  for (const CommandEntry& entry : command_records()) names.insert(page_name_of(entry));
  for (int i = 0; i < GeneralPageCount; ++i) names.insert("help" + std::to_string(i));
  return names;
}

TEST(HelpFolder, HoldsOnePageForEveryRecordAndTheGeneralPagesAndNothingElse) {
  std::set<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(HelpFolder)) {
    const std::string file = entry.path().filename().string();
    if (file == "README.md") continue;
    EXPECT_EQ(entry.path().extension(), ".les") << file;
    found.insert(entry.path().stem().string());
  }
  EXPECT_EQ(found, expected_page_names());
}

// Every record's page gives an example; the general pages may.
TEST(HelpFolder, EveryRecordsPageHasAnExample) {
  for (const HelpPage& page : help_pages()) {
    if (page.name.starts_with("help") && page.name.size() == 5) continue;
    EXPECT_TRUE(page.has_example_heading) << page.name << " has no example";
  }
}

// A new directory of this test program's own under the test directory
// (tests of other builds may run at the same time).
std::string fresh_directory() {
  std::string pattern = testing::TempDir() + "velmar-help-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no directory " << pattern;
  return pattern;
}

// The keys typed before every step, which mark where the output of one
// step begins: the line editor refuses the double quote, and batch mode
// reports the refused keys first, whatever the ERROR mode. Refused, they
// leave the line, and the line Ctrl+Left recalls, as they were.
constexpr std::string_view StepMarkerKeys = "\"\"\"";
constexpr std::string_view StepMarkerEvent = "! Key not accepted here: 3 key(s) not typed.";

// The output lines of a run: those before the first marker, then one list
// per step.
std::vector<std::vector<std::string>> events_by_step(const std::string& out) {
  std::vector<std::vector<std::string>> steps(1);
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line == StepMarkerEvent) {
      steps.emplace_back();
    } else {
      steps.back().push_back(line);
    }
  }
  return steps;
}

class HelpExampleTest : public testing::TestWithParam<HelpPage> {};

// A page's example, typed into a fresh calculator step by step: each line
// that shows a result gives it, each message the page tells of is
// reported, and no line reports anything the page does not tell of.
TEST_P(HelpExampleTest, GivesWhatThePageSays) {
  const HelpPage& page = GetParam();
  std::string input;
  for (const ExampleStep& step : page.steps) input += std::string(StepMarkerKeys) + step.typed + "\n";
  // What the end of the input brings (the question about unsaved defers)
  // comes after one more marker.
  input += std::string(StepMarkerKeys) + "\n";
  const std::string work = fresh_directory();
  const ProgramRun run = run_velmar({"--batch"}, input, work);
  fs::remove_all(work);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The output before the first step's keys, each step's, and the end's.
  const auto events = events_by_step(run.out);
  ASSERT_EQ(events.size(), page.steps.size() + 2) << run.out;
  EXPECT_TRUE(events.front().empty()) << run.out;
  for (std::size_t i = 0; i < page.steps.size(); ++i) {
    const ExampleStep& step = page.steps[i];
    SCOPED_TRACE("> " + step.typed);
    std::vector<std::string> messages, results;
    for (const std::string& event : events[i + 1]) {
      if (event.starts_with("! ")) messages.push_back(event.substr(2));
      if (event.starts_with("= ") || event.starts_with(": ")) results.push_back(event);
      EXPECT_FALSE(event.starts_with("? ")) << "an example line asks a question: " << event;
    }
    EXPECT_EQ(messages, step.messages);
    if (!step.shows_result) {
      EXPECT_TRUE(results.empty()) << "the page shows no result for a line that gives " << results.front();
    } else if (results.empty()) {
      ADD_FAILURE() << "the page shows a result for a line that gives none";
    } else if (step.result) {
      EXPECT_EQ(results.back(), *step.result);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SampleCourse, HelpExampleTest, testing::ValuesIn(help_pages()), NameFromPrintedCase());

// The course of the help pages alone, built for the tests below in a
// directory of their own: what `velmar-author build` makes of the folder.
// help.les, the HELP record's page that F1 never shows, is also built as
// help0 of a second course, so that it can be shown too.
struct HelpCourse {
  std::string root;
  std::string dat;              // the help pages
  std::string help_record_dat;  // help.les as help0
  ProgramRun build, help_record_build;
  ~HelpCourse() { fs::remove_all(root); }
};

// Copies the pages into `course`/help, only `help.les` as help0 when
// `help_record_alone`, and builds the course into `dat`.
ProgramRun build_course(const std::string& course, const std::string& dat, bool help_record_alone) {
  fs::create_directories(course + "/help");
  for (const fs::directory_entry& entry : fs::directory_iterator(HelpFolder)) {
    if (entry.path().extension() != ".les") continue;
    if (!help_record_alone) {
      fs::copy_file(entry.path(), course + "/help/" + entry.path().filename().string());
    } else if (entry.path().stem() == "help") {
      fs::copy_file(entry.path(), course + "/help/help0.les");
    }
  }
  return run_velmar_author({"build", course, "-o", dat});
}

const HelpCourse& help_course() {
  static const HelpCourse course = [] {
    HelpCourse built;
    built.root = fresh_directory();
    built.dat = built.root + "/help.dat";
    built.help_record_dat = built.root + "/help-record.dat";
    built.build = build_course(built.root + "/course", built.dat, false);
    built.help_record_build = build_course(built.root + "/help-record", built.help_record_dat, true);
    return built;
  }();
  return course;
}

TEST(HelpCourse, EveryPageBuildsWithinTheHelpLimitsAndCheckFindsNothingAboutThem) {
  const HelpCourse& course = help_course();
  ASSERT_EQ(course.build.exit_code, 0) << course.build.err;
  ASSERT_EQ(course.help_record_build.exit_code, 0) << course.help_record_build.err;
  const ProgramRun check = run_velmar_author({"check", course.dat});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  // A course of help pages alone lacks its course table, menus and
  // pictures; anything else would be about the pages.
  for (const std::string& finding : output_lines(check.out)) {
    EXPECT_TRUE(finding.starts_with("directory: warning: no member")) << finding;
  }
}

// The pop-up window the pages are shown in: inner x 1..318, y 25..198.
constexpr int PageLeft = 1, PageRight = 318, PageBottom = 25, PageTop = 198;
// The first text row of a page has its top here (the pages start with
// `cursor-to 0 197`; the text starts at the window's left margin).
constexpr int TitleX = 1, TitleY = 197;
// A page keeps off its window's last text row, and off its 40th column.
constexpr int LastRowTop = 37;
constexpr int FortiethColumn = 313;

// The screen after the calculator, run on the lesson data file `dat` in a
// directory of its own, read `input` and then asked for a key: CGA display
// memory, empty when the run failed or left no snapshot.
std::vector<std::uint8_t> screen_after(const std::string& dat, const std::string& input) {
  const std::string dir = fresh_directory();
  const ProgramRun run = run_velmar({"--batch", dat, dir + "/u.bkm", dir}, input + "{snap " + dir + "/page}\n", dir);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "") << "the run reported something";
  RgbImage image;
  std::string error;
  std::vector<std::uint8_t> frame;
  if (!read_png(dir + "/page.png", image, error) || !frame_from_snapshot(image, frame)) frame.clear();
  fs::remove_all(dir);
  return frame;
}

// Where a page drew in its window's last row or its 40th column, which
// would mean that something of it was cut off; empty when nowhere.
std::string drawn_at_the_edges(const std::vector<std::uint8_t>& frame) {
  for (int y = PageBottom; y <= PageTop; ++y) {
    for (int x = PageLeft; x <= PageRight; ++x) {
      if ((y <= LastRowTop || x >= FortiethColumn) && pixel_at(frame.data(), x, y) != 0) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

// What F1 after a record's command word must show: the title of its page,
// the letters to be typed in colour 1 and the rest in colour 3.
struct RecordCase {
  std::string typed;  // the shortest word the record accepts
  std::string cyan;   // the title's letters in colour 1
  std::string white;  // and the rest, in colour 3
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.typed; }

// Every record: the word typed is the letters before its "$" (the whole
// name without one). HELP shows the general help's first page.
std::vector<RecordCase> record_cases() {
  std::vector<RecordCase> cases;
  for (const CommandEntry& entry : command_records()) {
    const std::string name(entry.name.data());
    const std::size_t mark = name.find('$');
    RecordCase c{name.substr(0, mark), name.substr(0, mark), ""};
    if (mark != std::string::npos) c.white = name.substr(mark + 1);
    if (name == "HELP") c.cyan = "CALC HELP";
    cases.push_back(c);
  }
  return cases;
}

class HelpRecordTest : public testing::TestWithParam<RecordCase> {};

// F1 shows the page while the line is still being edited, so the snapshot
// of the next key read catches it.
TEST_P(HelpRecordTest, F1AfterTheCommandWordShowsItsPageWithinItsWindow) {
  ASSERT_EQ(help_course().build.exit_code, 0);
  const RecordCase& c = GetParam();
  const auto frame = screen_after(help_course().dat, c.typed + "{F1}");
  ASSERT_FALSE(frame.empty()) << "no snapshot of the page";
  EXPECT_TRUE(text_at(frame.data(), c.cyan, TitleX, TitleY, 1)) << "no title " << c.cyan;
  if (!c.white.empty()) {
    EXPECT_TRUE(text_at(frame.data(), c.white, TitleX + 8 * static_cast<int>(c.cyan.size()), TitleY, 3))
        << "no title " << c.cyan << c.white;
  }
  EXPECT_EQ(drawn_at_the_edges(frame), "");
}

INSTANTIATE_TEST_SUITE_P(CommandTable, HelpRecordTest, testing::ValuesIn(record_cases()), NameFromPrintedCase());

// Keys typed at the command line and the general page they leave shown.
// The snapshot is taken at the next key read after them: PgUp, PgDn and F1
// show their page while the line is edited (F1 on an empty line types HELP
// and ends the line at once), a typed line's command (HELP) runs after its
// Enter, so that the snapshot waits for the next line.
struct PagingCase {
  std::string keys;  // batch input
  int page;          // 1..8: help0..help7
};

// The keys as typed, the Enter of a line written {Enter}.
void PrintTo(const PagingCase& c, std::ostream* os) {
  for (char key : c.keys) *os << (key == '\n' ? std::string("{Enter}") : std::string(1, key));
  *os << " shows page " << c.page;
}

// The page index starts before help0; HELP, and F1 on an empty line (which
// types HELP), go to help0, from where PgDn goes on.
const PagingCase PagingCases[] = {
    {"HELP\n", 1},
    {"{F1}", 1},
    {"{PgDn}", 1},
    {"{PgDn}{PgDn}", 2},
    {"{PgDn}{PgDn}{PgDn}", 3},
    {"{PgDn}{PgDn}{PgDn}{PgDn}", 4},
    {"{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}", 5},
    {"{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}", 6},
    {"{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}", 7},
    {"{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}", 8},
    {"{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}", 1},
    {"{PgUp}", 8},
    {"{PgUp}{PgUp}", 7},
    {"{PgDn}{PgDn}{PgUp}", 1},
    {"HELP\n{PgDn}", 2},
    {"{F1}{PgUp}", 8},
    {"FAC{F1}{PgDn}", 1},
};

class HelpPagingTest : public testing::TestWithParam<PagingCase> {};

// The page's number stands at the right end of its first row.
TEST_P(HelpPagingTest, ShowsTheGeneralPageWithinItsWindow) {
  ASSERT_EQ(help_course().build.exit_code, 0);
  const PagingCase& c = GetParam();
  const auto frame = screen_after(help_course().dat, c.keys);
  ASSERT_FALSE(frame.empty()) << "no snapshot of the page";
  const std::string number = "page " + std::to_string(c.page) + " of 8";
  const int number_x = FortiethColumn - 8 * static_cast<int>(number.size());
  EXPECT_TRUE(text_at(frame.data(), number, number_x, TitleY, 3)) << "no " << number;
  EXPECT_EQ(find_text(frame.data(), "of 8", 3).size(), 1u) << "more than one page's number";
  EXPECT_EQ(drawn_at_the_edges(frame), "");
}

INSTANTIATE_TEST_SUITE_P(PgUpPgDn, HelpPagingTest, testing::ValuesIn(PagingCases), NameFromPrintedCase());

// help.les, as help0 of a course of its own, is shown by HELP.
TEST(HelpCourse, TheHelpRecordsPageShowsWithinItsWindow) {
  ASSERT_EQ(help_course().help_record_build.exit_code, 0);
  const auto frame = screen_after(help_course().help_record_dat, "HELP\n");
  ASSERT_FALSE(frame.empty()) << "no snapshot of the page";
  EXPECT_TRUE(text_at(frame.data(), "HELP", TitleX, TitleY, 1));
  EXPECT_EQ(drawn_at_the_edges(frame), "");
}

}  // namespace
