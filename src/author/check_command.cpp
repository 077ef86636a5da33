// check FILE.DAT [--coverage]: one line per finding on standard output;
// with --coverage also one per opcode or expression code that no member's
// lesson code uses.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "author/author_io.h"
#include "author/lesson_coverage.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/subcommands.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"

namespace {

// Checks one lesson data file: the findings are printed first, then, on request, the coverage
// gaps, and both decide the exit code. run_check takes its own option out of the words before the
// general parsing sees them, reads the file and hands the loaded input to course_coverage. That
// function decodes the compressed members one after another into one shared buffer and adds up
// what they use.
constexpr char CoverageOption[] = "--coverage";

// What the lesson code of every compressed member the loader takes uses.
LessonCoverage course_coverage(LessonFileInput& input) {
  LessonCoverage coverage;
  const DirectoryRead directory = read_directory(input.reader);
  // A file shorter than the header, or a directory offset at or past its end, gives a count of 0,
  // so no entry is read.
  const bool readable = input.bytes.size() >= ArchiveHeaderSize && directory.offset < input.bytes.size();
  const int count = readable ? directory_entries(directory).count : 0;
  for (int i = 0; i < count; ++i) {
    const MemberName name = member_name_of(directory_entry(i));
    if (member_kind_of(name.text.data()) != MemberKind::Compressed) continue;
    const LoadOutcome outcome = load_compressed_from(input.reader, name.text.data(), decoding_destination());
    if (outcome.fault != LoadFault::None) continue;
    // The next load reuses this buffer, so a member must be counted before the loop goes on.
    add_member_coverage(decoding_destination().first(static_cast<std::size_t>(outcome.value)), coverage);
  }
  return coverage;
}

}  // namespace

int run_check(std::span<const std::string> arguments) {
  std::vector<std::string> words(arguments.begin(), arguments.end());
  const auto option = std::find(words.begin(), words.end(), CoverageOption);
  const bool coverage = option != words.end();
  if (coverage) words.erase(option);
  Invocation invocation;
  if (!read_invocation(words, {1, 1, false, false, false, false}, invocation)) return ExitUsage;
  LessonFileInput input;
  if (!read_lesson_file(invocation.words[0], input)) return ExitRefused;
  for (const Finding& finding : input.findings) std::printf("%s\n", finding_line(finding).c_str());
  std::vector<std::string> gaps;
  if (coverage) gaps = coverage_gaps(course_coverage(input));
  for (const std::string& gap : gaps) std::printf("%s\n", gap.c_str());
  std::fflush(stdout);
  // A coverage gap refuses the file just as an error does; findings that are not errors leave the
  // result at ExitDone.
  return has_errors(input.findings) || !gaps.empty() ? ExitRefused : ExitDone;
}
