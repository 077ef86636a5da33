// Help members: the two reads, the limits, the kept lesson bytes.
#include "lessons/help_members.h"

#include <algorithm>

#include "lessons/huffman_decode.h"
#include "lessons/load_areas.h"
#include "lessons/member_loader.h"
#include "platform/callouts.h"

namespace {

LoadOutcome read_tree_step(const ArchiveReader& reader, void*) { return read_code_tree(reader); }

LoadOutcome read_help_step(const ArchiveReader& reader, void* name) {
  return read_compressed_member(reader, static_cast<const char*>(name), HelpLimit);
}

// The lesson's first bytes, as kept while a page runs.
std::span<std::uint8_t> kept_lesson() {
  return std::span<std::uint8_t>(WindowBuffer).subspan(HelpKeptStart, HelpLimit);
}

}  // namespace

void restore_kept_lesson() { std::copy(kept_lesson().begin(), kept_lesson().end(), LessonSegment.begin()); }

// The interpreter's code and answer-rules positions join what is kept
// aside here once the interpreter exists.
bool load_help_member(const char* name) {
  const LoadOutcome tree = with_lesson_file(read_tree_step, nullptr);
  if (tree.fault != LoadFault::None) return false;
  const LoadOutcome member = with_lesson_file(read_help_step, const_cast<char*>(name));
  if (member.fault != LoadFault::None) return false;
  if (compressed_length(member_area().data()) > HelpLimit) return false;

  std::copy_n(LessonSegment.begin(), HelpLimit, kept_lesson().begin());
  const LoadOutcome decoded =
      decode_loaded_member(tree.value, member.value, std::span<std::uint8_t>(LessonSegment).first(HelpLimit));
  if (decoded.fault != LoadFault::None) {
    // The decoder writes straight into the lesson: a page that fails
    // halfway must not leave the lesson half overwritten.
    restore_kept_lesson();
    return false;
  }
  return true;
}

void run_help_member() {
  restore_kept_lesson();
  callouts.report_error_text("Help pages are not available yet.");
}
