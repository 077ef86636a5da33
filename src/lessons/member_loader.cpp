// The loading steps and the system's loader over the file layer.
#include "lessons/member_loader.h"

#include "lessons/huffman_decode.h"
#include "lessons/load_areas.h"
#include "lessons/member_directory.h"

namespace {

// Loads a member in three steps: the code tree and the compressed member are read into their areas
// of WindowBuffer, then decoded from there into the destination. Each step hands on a LoadOutcome
// whose value is a byte count on success and a detail of the fault otherwise, so callers test the
// fault before using the value. The file is needed for the two reads only. This helper leaves
// in_tree false; tree faults set it themselves.
LoadOutcome fault_of(LoadFault fault, int value = 0, int bound = 0) { return {fault, false, value, bound}; }

// The outcome of a decoding in the loader's terms.
LoadOutcome load_outcome_of(const DecodeOutcome& decoded) {
  switch (decoded.fault) {
    case DecodeFault::None:
      return fault_of(LoadFault::None, decoded.written);
    case DecodeFault::NoRootNode:
      return {LoadFault::TooSmall, true, 0, TreeNodeSize};
    case DecodeFault::NoLength:
      return fault_of(LoadFault::TooSmall, 0, CompressedLengthSize);
    case DecodeFault::ZeroLength:
      return fault_of(LoadFault::ZeroLength);
    case DecodeFault::TooLong:
      // The bound stays 0 here because the destination's size is not known; decode_loaded_member
      // fills it in, as it does for ChildOutside.
      return fault_of(LoadFault::TooLong, decoded.length);
    case DecodeFault::ChildOutside:
      return {LoadFault::ChildOutside, true, decoded.child, 0};
    case DecodeFault::BitsRunOut:
      return fault_of(LoadFault::BitsRunOut, decoded.written, decoded.length);
  }
  return fault_of(LoadFault::None);
}

// Both reads of a load with the file open once.
struct LoadInputs {
  const char* name;
  int tree_size;
  int member_size;
};

// Has the signature with_lesson_file expects, so the sizes travel back through the context. A tree
// fault ends it before the member is looked up.
LoadOutcome read_both(const ArchiveReader& reader, void* context) {
  LoadInputs& inputs = *static_cast<LoadInputs*>(context);
  LoadOutcome outcome = read_code_tree(reader);
  if (outcome.fault != LoadFault::None) return outcome;
  inputs.tree_size = outcome.value;
  outcome = read_compressed_member(reader, inputs.name, MemberAreaSize);
  // After a fault this holds the fault's value, perhaps a DOS error number, and not a size.
  inputs.member_size = outcome.value;
  return outcome;
}

}  // namespace

LoadOutcome read_whole_member(const ArchiveReader& reader, const char* name, std::span<std::uint8_t> area) {
  const MemberLookup lookup = find_member(reader, name);
  if (lookup.result == Lookup::Failed) return fault_of(LoadFault::DosFailure, dos_failure_number());
  if (lookup.result == Lookup::NotFound) return fault_of(LoadFault::NotFound);
  // Must come before the read: taking more than the area holds from the span would be undefined. A
  // member that exactly fills the area passes.
  if (lookup.size > area.size()) return fault_of(LoadFault::TooLarge, lookup.size, static_cast<int>(area.size()));
  const int got = read_at(reader, lookup.offset, area.first(lookup.size));
  if (got < 0) return fault_of(LoadFault::DosFailure, dos_failure_number());
  // The directory promised more bytes than the file gave, so the area holds only part of the
  // member.
  if (got < lookup.size) return fault_of(LoadFault::CutShort, got, lookup.size);
  return fault_of(LoadFault::None, got);
}

LoadOutcome read_code_tree(const ArchiveReader& reader) {
  LoadOutcome outcome = read_whole_member(reader, HuffmanMemberName, tree_area());
  // Set whatever the result, so that a missing or oversized tree is told apart from the same fault
  // in the member.
  outcome.in_tree = true;
  if (outcome.fault == LoadFault::None && outcome.value < TreeNodeSize) {
    return {LoadFault::TooSmall, true, outcome.value, TreeNodeSize};
  }
  return outcome;
}

LoadOutcome read_compressed_member(const ArchiveReader& reader, const char* name, int limit) {
  // The limit must lie between 0 and MemberAreaSize. Narrowing the area makes the size check
  // refuse larger members, with the limit as the reported bound.
  LoadOutcome outcome = read_whole_member(reader, name, member_area().first(static_cast<std::size_t>(limit)));
  if (outcome.fault == LoadFault::None && outcome.value < CompressedLengthSize) {
    return fault_of(LoadFault::TooSmall, outcome.value, CompressedLengthSize);
  }
  return outcome;
}

// Both sizes must come from the reads that last filled the areas, with nothing written to
// WindowBuffer in between.
LoadOutcome decode_loaded_member(int tree_size, int member_size, std::span<std::uint8_t> destination) {
  const DecodeOutcome decoded =
      huffman_decode(tree_area().first(static_cast<std::size_t>(tree_size)),
                     member_area().first(static_cast<std::size_t>(member_size)), destination);
  LoadOutcome outcome = load_outcome_of(decoded);
  // A length of 6000 for a destination of 5000 bytes is reported as value 6000, bound 5000.
  if (outcome.fault == LoadFault::TooLong) outcome.bound = static_cast<int>(destination.size());
  if (outcome.fault == LoadFault::ChildOutside) outcome.bound = tree_size / TreeNodeSize;
  return outcome;
}

LoadOutcome load_compressed_from(const ArchiveReader& reader, const char* name, std::span<std::uint8_t> destination) {
  LoadInputs inputs{name, 0, 0};
  // Called directly because the caller supplies the reader; no file is opened or closed here.
  const LoadOutcome outcome = read_both(reader, &inputs);
  if (outcome.fault != LoadFault::None) return outcome;
  return decode_loaded_member(inputs.tree_size, inputs.member_size, destination);
}

LoadOutcome with_lesson_file(LoadOutcome (*step)(const ArchiveReader& reader, void* context), void* context) {
  OpenLessonFile file;
  if (!open_lesson_file(file)) return fault_of(LoadFault::DosFailure, dos_failure_number());
  // The outcome is kept until the file is closed, so a fault in the step still reaches the close.
  // Any DOS error number was already fetched inside the step.
  const LoadOutcome outcome = step(lesson_file_reader(file), context);
  close_lesson_file(file);
  return outcome;
}

namespace {

// Every step of the system's load of `name` into `destination`.
LoadOutcome load_through_file(const char* name, std::span<std::uint8_t> destination) {
  LoadInputs inputs{name, 0, 0};
  LoadOutcome outcome = with_lesson_file(read_both, &inputs);
  // Decoding works from memory alone, after the file is closed.
  if (outcome.fault == LoadFault::None) outcome = decode_loaded_member(inputs.tree_size, inputs.member_size, destination);
  return outcome;
}

}  // namespace

int load_compressed_member(const char* name, std::span<std::uint8_t> destination) {
  return lesson_failure_number(load_through_file(name, destination));
}

int load_lesson_member(const char* name) {
  const LoadOutcome outcome = load_through_file(name, LessonSegment);
  // Clearing the length after a fault keeps the interpreter from running bytes left in
  // LessonSegment by an earlier or broken-off load.
  LessonLength = outcome.fault == LoadFault::None ? outcome.value : 0;
  return lesson_failure_number(outcome);
}

int lesson_failure_number(const LoadOutcome& outcome) {
  switch (outcome.fault) {
    case LoadFault::None:
      return 0;
    case LoadFault::DosFailure:
      return outcome.value;
    case LoadFault::NotFound:
      // A missing code tree gives this number too, since in_tree is not looked at.
      return MemberMissingNumber;
    // Only the damage faults get here, and they share one number.
    default:
      return InvalidDataNumber;
  }
}
