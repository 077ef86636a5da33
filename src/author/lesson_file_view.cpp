// Kinds, names and member bytes of a lesson data file in memory.
#include "author/lesson_file_view.h"

#include <algorithm>
#include <cstring>

#include "author/author_io.h"
#include "lessons/course_table.h"
#include "lessons/member_directory.h"

namespace {

// Answers small questions about a lesson file in memory without changing it, and owns the single
// buffer that the tool decodes into. Kinds come from comparing names alone, and member bytes are
// always cut to what the file really holds.
std::array<std::uint8_t, LessonSegmentSize> DecodingDestination;

// Whether `name` finds the member name `known`, as find_member compares.
bool names(const char* name, const char* known) {
  // The zeroed field pads short names: "title" leaves zero bytes after it, while "STOPSIGN" fills
  // all eight places without a terminator.
  std::uint8_t entry[MemberNameLength] = {};
  std::memcpy(entry, known, std::min<std::size_t>(std::strlen(known), MemberNameLength));
  return member_names_match(name, entry);
}

}  // namespace

MemberKind member_kind_of(const char* name) {
  if (names(name, HuffmanMemberName)) return MemberKind::Tree;
  if (names(name, ContentsMemberName)) return MemberKind::Table;
  if (names(name, TitleMemberName) || names(name, StopSignMemberName)) return MemberKind::Picture;
  return MemberKind::Compressed;
}

const char* member_kind_word(MemberKind kind) {
  switch (kind) {
    case MemberKind::Tree:
      return "tree";
    case MemberKind::Table:
      return "table";
    case MemberKind::Picture:
      return "picture";
    case MemberKind::Compressed:
      break;
  }
  return "compressed";
}

MemberName member_name_of(const std::uint8_t* entry) {
  MemberName name;
  // The array has one zeroed place more than a name, so a full-length name still ends in NUL.
  std::memcpy(name.text.data(), entry, MemberNameLength);
  return name;
}

std::string printable_name(const char* name) {
  std::string text;
  for (const char* c = name; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte > ' ' && byte < 0x7F && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      text += text_of("\\x%02x", byte);
    }
  }
  return text;
}

std::span<const std::uint8_t> bytes_at(std::span<const std::uint8_t> file, std::uint32_t offset, std::size_t count) {
  // Testing the offset first keeps the subtraction below from wrapping. Offset 90 and count 20 in
  // a 100-byte file give 10 bytes.
  if (offset >= file.size()) return {};
  return file.subspan(offset, std::min<std::size_t>(count, file.size() - offset));
}

std::span<std::uint8_t> decoding_destination() { return DecodingDestination; }
