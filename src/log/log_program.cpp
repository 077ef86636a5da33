// The command line of velmar-log, its inputs read and its outputs written.
#include "log/log_program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "lessons/course_table.h"
#include "lessons/member_directory.h"
#include "log/csv_report.h"
#include "log/html_report.h"

namespace {

// A log may be as large as this (some 28 million records).
constexpr std::size_t LargestLog = std::size_t{1} << 30;

// The same words stand in the --title paragraph of Help, so a change here needs one there.
constexpr char DefaultTitle[] = "Class report";

// Printed by usage_error after its message and by --help ahead of Help, so it stays one line
// without a line feed of its own.
constexpr char Usage[] = "usage: velmar-log [--csv=FILE|-] [--html=FILE|-] [--title=TEXT] [--course=DATFILE] LOG...";

// One string, joined from adjacent literals. Its leading line feed makes the blank line after
// Usage when --help prints both. The exit codes it lists must agree with the LogExit constants.
constexpr char Help[] =
    "\n"
    "Turns the class logs (CLSCLASS.LOG) that VELMAR writes for each student into a\n"
    "CSV table and a self-contained HTML report. At least one of --csv and --html.\n"
    "\n"
    "  --csv=FILE      the CSV table (- for standard output)\n"
    "  --html=FILE     the HTML report: one file, no script, nothing fetched (- for\n"
    "                  standard output)\n"
    "  --title=TEXT    the report's title (default \"Class report\")\n"
    "  --course=FILE   the lesson data file of the course: each record is named by\n"
    "                  the activity its bookmark starts\n"
    "\n"
    "A record holds no student name, so each LOG is NAME=PATH, or a PATH labelled by\n"
    "the name of the directory holding it (=PATH for a path with = in it). Logs with\n"
    "the same label are one student's, read in the order given.\n"
    "\n"
    "CSV columns: student; record (its number among its file's records); bookmark\n"
    "(the levels b1-b2-b3 of the activity); right (problems right at the first or a\n"
    "later try); wrong (the rest of the problems); percent (right as a percentage of\n"
    "right and wrong, 0 to 255); help, skip, back (how often the student pressed\n"
    "HELP, SKIP and BACK); minutes (the minutes the activity took, what remains of\n"
    "the hour: 75 minutes shows 15); with --course, activity (the member name of the\n"
    "course's activity with those levels, empty when none).\n"
    "\n"
    "Bytes that are not a record are reported on standard error with their byte\n"
    "offset and skipped. Exit codes: 0 everything read, 1 something skipped (the\n"
    "outputs are still written), 2 a usage error or a file that cannot be read or\n"
    "written.\n";

// The words of the command line, sorted by read_options. Each flag tells a repeated option from a
// first one; `title` holds its default until --title replaces it, and `logs` keeps the order
// given, which sets the order in which one student's files are read.
struct LogOptions {
  bool csv_given = false, html_given = false, title_given = false, course_given = false;
  std::string csv, html, title = DefaultTitle, course;
  std::vector<std::string> logs;
};

// Answers the exit code, so that the caller can return the call itself.
int usage_error(const std::string& message) {
  report("velmar-log: " + message);
  report(Usage);
  return LogExitFailed;
}

// Takes `--name=value` into `value` once; false with the message set when
// the word is that option given again or without a value.
bool take_option(std::string_view word, std::string_view name, bool& given, std::string& value,
                 std::string& message) {
  // The "=" is part of the match, so a bare --csv belongs to no option and ends as an unknown one.
  const std::string prefix = std::string(name) + "=";
  // substr stops at the end of a short word, which then compares unequal.
  if (word.substr(0, prefix.size()) != prefix) return false;
  // Repetition is tested first: a second "--csv=" is reported as given twice, not as lacking a
  // value.
  if (given) {
    message = std::string(name) + " is given twice";
  } else if (word.size() == prefix.size()) {
    message = std::string(name) + " needs a value";
  }
  // A recognised word answers true even with a message set, which ends the chain of tries in
  // read_options; the message is looked at after it.
  given = true;
  value = std::string(word.substr(prefix.size()));
  return true;
}

// Reads the command line; an empty answer means it was good.
std::string read_options(std::span<char*> words, LogOptions& options) {
  // After a bare "--" every word is a log, so a path may itself begin with two dashes.
  bool options_ended = false;
  for (const char* raw : words) {
    const std::string_view word(raw);
    // A single dash does not make an option: "-" and "-x" are taken as logs.
    if (options_ended || word.size() < 2 || word.substr(0, 2) != "--") {
      options.logs.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    std::string message;
    // The tries stop at the first option that recognises the word; it is unknown only when all
    // four answer false.
    if (!take_option(word, "--csv", options.csv_given, options.csv, message) &&
        !take_option(word, "--html", options.html_given, options.html, message) &&
        !take_option(word, "--title", options.title_given, options.title, message) &&
        !take_option(word, "--course", options.course_given, options.course, message)) {
      return "unknown option " + std::string(word);
    }
    if (!message.empty()) return message;
  }
  // These checks wait for the last word because options and logs may come in any order.
  if (!options.csv_given && !options.html_given) return "no output: give --csv, --html or both";
  if (options.csv == "-" && options.html == "-") return "only one output can go to standard output";
  if (options.logs.empty()) return "no LOG given";
  return "";
}

// The activities of the course table of the lesson data file `path`.
bool read_course_names(const std::string& path, CourseNames& course) {
  LessonFileInput input;
  if (!read_lesson_file(path, input)) return false;
  const int entry = entry_for(input, ContentsMemberName);
  if (entry < 0) {
    report(path + ": no course table (\"contents\") in this lesson data file");
    return false;
  }
  const std::span<const std::uint8_t> stored =
      bytes_at(input.bytes, entry_offset(directory_entry(entry)), entry_size(directory_entry(entry)));
  // A table shorter than its size reads as end records beyond it, as sign-on
  // reads it.
  std::vector<std::uint8_t> table(ContentsSize, 0);
  // The smaller of the two sizes bounds both sides: a member of 100 bytes fills the first 100 and
  // leaves zeros, and one longer than ContentsSize is cut there.
  std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), ContentsSize), table.begin());
  // Set before the loop, so a table without activities still counts as a course given.
  course.given = true;
  for (int i = 0; i < ActivityRecordCount; ++i) {
    const std::uint8_t* record = activity_record(table, i);
    if (is_end_record(record)) break;
    const char* name = reinterpret_cast<const char*>(record + ActivityNameOffset);
    // A name that fills its whole field has no NUL after it; strnlen keeps the length within the
    // field.
    course.activities.push_back({record[1], record[2], record[3], std::string(name, strnlen(name, ActivityNameSize))});
  }
  return true;
}

// Reads every log into `logs`, reporting its damage; false when one cannot
// be read.
bool read_logs(const std::vector<std::string>& words, ClassLogs& logs) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& word : words) {
    LogSource source = log_source_of(word);
    if (source.path.empty()) {
      report("velmar-log: " + word + ": no path after the name");
      return false;
    }
    if (!read_whole_file(source.path, bytes, LargestLog)) return false;
    // Only a label that is still empty falls back to the directory name; one given as NAME= is
    // kept.
    if (source.label.empty()) source.label = holding_directory_name(source.path);
    LogContents contents = read_class_log(bytes);
    // Damage is reported but does not stop the reading. This must come before the contents are
    // moved into `logs`.
    for (const LogDamage& damage : contents.damage) report(damage_message(source.path, damage));
    add_log_file(logs, source.label, source.path, std::move(contents));
  }
  return true;
}

// Writes `text` to `path`, standard output for "-".
bool write_report(const std::string& path, std::string_view text) { return write_output(path == "-" ? "" : path, text); }

}  // namespace

int run_velmar_log(int argc, char** argv) {
  // An argc of 0 gives an empty span; argc - 1 would turn into a huge size.
  std::span<char*> words(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  // Help is given only when --help stands alone; beside other words read_options refuses it as an
  // unknown option.
  if (words.size() == 1 && std::string_view(words[0]) == "--help") {
    std::printf("%s\n%s", Usage, Help);
    return LogExitDone;
  }
  LogOptions options;
  if (const std::string problem = read_options(words, options); !problem.empty()) return usage_error(problem);
  CourseNames course;
  if (options.course_given && !read_course_names(options.course, course)) return LogExitFailed;
  ClassLogs logs;
  // Every input is read before the first output is written, so an unreadable log leaves the output
  // files untouched.
  if (!read_logs(options.logs, logs)) return LogExitFailed;
  if (options.csv_given && !write_report(options.csv, class_csv(logs, course))) return LogExitFailed;
  // The CSV is already written by now and stays when the HTML cannot be written, though the exit
  // code is then 2.
  if (options.html_given && !write_report(options.html, class_html(logs, course, options.title))) return LogExitFailed;
  return any_damage(logs) ? LogExitSkipped : LogExitDone;
}
