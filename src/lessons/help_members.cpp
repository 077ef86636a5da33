// Help members: the two reads, the limits, the kept lesson, the run.
#include "lessons/help_members.h"

#include <algorithm>
#include <array>

#include "lessons/code_stream.h"
#include "lessons/huffman_decode.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/load_areas.h"
#include "lessons/member_loader.h"

namespace {

// What a help page displaces of the lesson. It is kept apart from
// WindowBuffer, where a page that raises a window composes off-screen.
struct KeptLesson {
  std::array<std::uint8_t, HelpLimit> bytes;
  int length;
  int code_position;
  int answer_rules;
};
KeptLesson Kept{};

LoadOutcome read_tree_step(const ArchiveReader& reader, void*) { return read_code_tree(reader); }

LoadOutcome read_help_step(const ArchiveReader& reader, void* name) {
  return read_compressed_member(reader, static_cast<const char*>(name), HelpLimit);
}

void keep_lesson() {
  std::copy_n(LessonSegment.begin(), HelpLimit, Kept.bytes.begin());
  Kept.length = LessonLength;
  Kept.code_position = CodePosition;
  Kept.answer_rules = Interpreter.answer_rules;
}

}  // namespace

void restore_kept_lesson() {
  std::copy(Kept.bytes.begin(), Kept.bytes.end(), LessonSegment.begin());
  LessonLength = Kept.length;
  CodePosition = Kept.code_position;
  Interpreter.answer_rules = Kept.answer_rules;
}

bool load_help_member(const char* name) {
  const LoadOutcome tree = with_lesson_file(read_tree_step, nullptr);
  if (tree.fault != LoadFault::None) return false;
  const LoadOutcome member = with_lesson_file(read_help_step, const_cast<char*>(name));
  if (member.fault != LoadFault::None) return false;
  if (compressed_length(member_area().data()) > HelpLimit) return false;

  keep_lesson();
  const LoadOutcome decoded =
      decode_loaded_member(tree.value, member.value, std::span<std::uint8_t>(LessonSegment).first(HelpLimit));
  if (decoded.fault != LoadFault::None) {
    // The decoder writes straight into the lesson: a page that fails
    // halfway must not leave the lesson half overwritten.
    restore_kept_lesson();
    return false;
  }
  LessonLength = decoded.value;
  return true;
}

void run_help_member() {
  try {
    interpret_at(0);
  } catch (...) {
    restore_kept_lesson();
    throw;
  }
  restore_kept_lesson();
}
