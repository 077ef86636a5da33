// build DIR -o FILE.DAT: every source read and held to its limits, one
// code tree for all compressed members, the container laid out, and the
// file put in place only once it passes the check.
#include <algorithm>
#include <cstdio>
#include <map>

#include "author/author_io.h"
#include "author/course_directory.h"
#include "author/course_table_source.h"
#include "author/huffman_code.h"
#include "author/lesson_assembler.h"
#include "author/lesson_file_check.h"
#include "author/lesson_file_writer.h"
#include "author/picture_inputs.h"
#include "author/subcommands.h"
#include "lessons/course_table.h"
#include "lessons/load_areas.h"
#include "lessons/member_directory.h"
#include "lessons/picture_list.h"
#include "screen/graphics_context.h"

namespace {

// Turns a course directory into one lesson file. run_build scans the directory, read_source brings
// each source to its member bytes, compress_sources packs lessons and help pages with a shared
// tree, and write_checked stores the laid-out file, checks it as read back and renames it into
// place. Failures while reading are gathered, so one run reports on each bad source, but
// compression starts only when all were good.
constexpr std::size_t LargestMember = 65535;

// A source with its bytes: what is stored, or what is compressed.
struct ReadSource {
  // Borrowed from the source list in run_build; adding to that vector while this is in use could
  // leave the pointer dangling.
  const CourseSource* source;
  // Filled by read_source; for lessons and help pages compress_sources later replaces the content
  // with the packed form.
  std::vector<std::uint8_t> bytes;
};

// The same test decides on assembly from .les, the member size limit, the byte counts and the
// packing, so a kind added here goes through all four.
bool compressed_kind(SourceKind kind) { return kind == SourceKind::Lesson || kind == SourceKind::Help; }

// Compiles contents.txt into the course table; its member names must find
// lesson members of the course, as the system's lookup finds them.
bool compile_contents_source(const CourseSource& source, const std::vector<CourseSource>& sources,
                             std::vector<std::uint8_t>& bytes) {
  if (!read_whole_file(source.path, bytes, LargestInputFile)) return false;
  const MemberCheck lesson_exists = [&sources](std::string_view name) {
    std::uint8_t entry_name[MemberNameLength] = {};
    return std::any_of(sources.begin(), sources.end(), [&](const CourseSource& other) {
      if (other.kind != SourceKind::Lesson) return false;
      // Cleared for each candidate, or the tail of a longer earlier name would remain behind a
      // shorter one.
      std::fill(std::begin(entry_name), std::end(entry_name), 0);
      // A name that fills all MemberNameLength bytes has no terminating zero here, and a longer
      // one is cut.
      std::copy_n(other.name.begin(), std::min<std::size_t>(other.name.size(), MemberNameLength), entry_name);
      return member_names_match(std::string(name).c_str(), entry_name);
    });
  };
  CourseTableBytes table;
  std::vector<CourseSourceError> errors;
  const std::string text(bytes.begin(), bytes.end());
  if (!compile_course_table(text, lesson_exists, table, errors)) {
    for (const CourseSourceError& e : errors) report(source.path + text_of(":%d:%d: ", e.line, e.column) + e.message);
    return false;
  }
  // Until here `bytes` held the source text; the caller gets the compiled table in its place.
  bytes.assign(table.begin(), table.end());
  return true;
}

// Reads one source and holds it to the limits that do not depend on the
// tree; false after its message.
bool read_source(const CourseSource& source, const std::vector<CourseSource>& sources,
                 std::vector<std::uint8_t>& bytes) {
  const std::string& path = source.path;
  // The kinds compiled in this switch return from it. The checks below it are for lessons, help
  // pages and files taken byte for byte.
  switch (source.kind) {
    case SourceKind::ContentsSource:
      return compile_contents_source(source, sources, bytes);
    case SourceKind::PictureSource:
      if (!compile_picture_file(path, PictureListLimit, bytes)) return false;
      bytes = picture_member_bytes(bytes);
      return true;
    case SourceKind::PictureImage:
      if (!compile_picture_image(path, 0, ScreenTop, PictureListLimit, bytes)) return false;
      bytes = picture_member_bytes(bytes);
      return true;
    default:
      break;
  }
  // A lesson or help file with another extension is not assembled: its bytes are taken as the
  // decoded member.
  if (compressed_kind(source.kind) && has_extension(path, ".les")) {
    if (!assemble_lesson_file(path, bytes)) return false;
  } else if (!read_whole_file(path, bytes, LargestInputFile)) {
    return false;
  }
  if (source.kind == SourceKind::Contents && bytes.size() != ContentsSize) {
    report(path + text_of(": %zu bytes; the course table is exactly %d", bytes.size(), ContentsSize));
    return false;
  }
  if (source.kind == SourceKind::PictureMember) {
    // A file too short for the length field gets -1, so the field is not read past the end of the
    // bytes; the second test below refuses it.
    const int length = bytes.size() >= PictureLengthSize ? picture_list_length(bytes.data()) : -1;
    if (length > PictureListLimit) {
      report(path + text_of(": a list of %d bytes, above the %d a picture member holds", length, PictureListLimit));
      return false;
    }
    // The file must be the length field and the list, nothing more: a stated length of 10 calls
    // for 12 bytes, and 11 or 13 are refused.
    if (length < 0 || bytes.size() != static_cast<std::size_t>(PictureLengthSize + length)) {
      report(path + text_of(": %zu bytes, not a picture member's 2-byte length and the %d bytes it says",
                            bytes.size(), length < 0 ? 0 : length));
      return false;
    }
  }
  if (compressed_kind(source.kind) && (bytes.empty() || bytes.size() > LargestMember)) {
    report(path + text_of(": %zu bytes; a compressed member holds 1 to %zu", bytes.size(), LargestMember));
    return false;
  }
  // Help pages meet HelpLimit twice: decoded here, and packed in compress_sources, where the
  // shared tree is known.
  if (source.kind == SourceKind::Help && bytes.size() > HelpLimit) {
    report(path + text_of(": a help page of %zu bytes decoded, above the %d the help viewer takes", bytes.size(),
                          HelpLimit));
    return false;
  }
  return true;
}

// Compresses the compressed sources with one tree; false after a message
// for each one above its limit.
bool compress_sources(std::vector<ReadSource>& read, std::vector<std::uint8_t>& tree) {
  // All sources are counted before any is packed, because the one tree has to serve the bytes of
  // every compressed member.
  ByteCounts counts{};
  for (const ReadSource& r : read) {
    if (compressed_kind(r.source->kind)) count_bytes(r.bytes, counts);
  }
  const HuffmanCode code = build_huffman_code(counts);
  tree = code.tree;
  bool fits = true;
  for (ReadSource& r : read) {
    if (!compressed_kind(r.source->kind)) continue;
    r.bytes = compress_member(code, r.bytes);
    // The limit applies to the packed size, since `bytes` was replaced just above.
    const int limit = r.source->kind == SourceKind::Help ? HelpLimit : MemberAreaSize;
    if (static_cast<int>(r.bytes.size()) > limit) {
      report(r.source->path + text_of(": %zu bytes compressed, above the %d of %s", r.bytes.size(), limit,
                                      r.source->kind == SourceKind::Help ? "a help page" : "the load area"));
      fits = false;
    }
  }
  return fits;
}

// Writes the file beside `path`, checks what was written and puts it in
// place; false after the findings.
bool write_checked(const std::string& path, const std::vector<std::uint8_t>& file,
                   const std::map<std::string, std::string>& source_paths) {
  std::string temporary;
  if (!create_temporary_beside(path, temporary)) return false;
  std::vector<std::uint8_t> written;
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  const bool stored = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // A failed close counts as a failed write, as buffered bytes may be lost at that point; clearing
  // `out` carries this into the next test.
  if (out && std::fclose(out) != 0) out = nullptr;
  // The check below gets the bytes read back from the disk, not `file`, so it judges what was
  // really stored.
  if (!stored || !out || !read_whole_file(temporary, written, LargestInputFile)) {
    report(path + ": cannot be written");
    std::remove(temporary.c_str());
    return false;
  }
  const Findings findings = check_lesson_file(written);
  for (const Finding& finding : findings) {
    // A finding tied to an entry is looked up under the upper-cased name that run_build used as
    // key, so its message points at the source file. Other findings, and members without an entry
    // in the map, are reported under the output path.
    const auto source = finding.entry >= 0 ? source_paths.find(upper_cased_name(finding.where)) : source_paths.end();
    const std::string where = source != source_paths.end() ? source->second : path + ": " + finding.where;
    report(where + (finding.error ? ": error: " : ": warning: ") + finding.text);
  }
  // Warnings do not hold the file back. With errors the test stops before the rename, so a file
  // already at `path` stays as it was.
  if (has_errors(findings) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (!has_errors(findings)) report(path + ": cannot be put in place");
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int run_build(std::span<const std::string> arguments) {
  Invocation invocation;
  // One word, the directory, and a required -o; --at and --blue are not allowed and are refused as
  // unknown options.
  if (!read_invocation(arguments, {1, 1, true, true, false, false}, invocation)) return ExitUsage;
  const std::string& directory = invocation.words[0];
  std::vector<CourseSource> sources;
  // A failed scan does not end the run yet: the sources it did list are still read, so that their
  // messages appear too.
  bool good = scan_course_directory(directory, sources);

  std::vector<ReadSource> read;
  for (const CourseSource& source : sources) {
    std::vector<std::uint8_t> bytes;
    if (!read_source(source, sources, bytes)) {
      good = false;
    } else if (source.stored) {
      // A source that is not stored has still been read and checked above, but gives no member.
      read.push_back({&source, std::move(bytes)});
    }
  }
  std::vector<std::uint8_t> tree;
  if (!good || !compress_sources(read, tree)) return ExitRefused;

  std::vector<BuiltMember> members;
  // The tree travels as a member of its own and takes one of the directory entries counted below.
  if (!tree.empty()) members.push_back({HuffmanMemberName, tree});
  std::map<std::string, std::string> source_paths;
  for (ReadSource& r : read) {
    // Only the bytes are moved out; r.source stays valid for the path recorded next.
    members.push_back({r.source->name, std::move(r.bytes)});
    source_paths[upper_cased_name(r.source->name)] = r.source->path;
  }
  // With the tree stored, one source fewer than MostDirectoryEntries fits.
  if (static_cast<int>(members.size()) > MostDirectoryEntries) {
    report(directory + text_of(": %zu members with \"huffman\", above the %d a directory holds", members.size(),
                               MostDirectoryEntries));
    return ExitRefused;
  }
  return write_checked(invocation.output, lay_out_lesson_file(members), source_paths) ? ExitDone : ExitRefused;
}
