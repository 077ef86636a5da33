// The sample course's help pages (courses/sample/help): one page for every
// record of the calculator's command table and the general pages help0 to
// help7, and the examples they print, each run through the calculator in
// batch mode and compared with what the page says it gives.
#include <gtest/gtest.h>

#include <algorithm>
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

// Every record's page gives an example; the general pages may.
TEST(HelpFolder, EveryRecordsPageHasAnExample) {
  for (const HelpPage& page : help_pages()) {
    if (page.name.starts_with("help") && page.name.size() == 5) continue;
    EXPECT_TRUE(page.has_example_heading) << page.name << " has no example";
  }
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
  const std::string work = testing::TempDir() + "help-example-" + page.name;
  fs::create_directories(work);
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

}  // namespace
