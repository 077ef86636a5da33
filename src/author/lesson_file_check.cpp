// The checks, in the order the file is read: header, directory, each entry
// by the kind its name gives it, then the members a course needs.
#include "author/lesson_file_check.h"

#include <algorithm>
#include <vector>

#include "author/author_io.h"
#include "author/course_menu_check.h"
#include "author/lesson_code_walk.h"
#include "author/lesson_file_view.h"
#include "calc/calc_help.h"
#include "calc/command_table.h"
#include "lessons/course_table.h"
#include "lessons/huffman_decode.h"
#include "lessons/load_areas.h"
#include "lessons/member_directory.h"
#include "lessons/picture_list.h"

namespace {

constexpr char HeaderWhere[] = "header";
constexpr char DirectoryWhere[] = "directory";
constexpr int GeneralHelpPages = 8;

// What the checks share: the file's bytes, a reader over the same bytes for the loader's own
// routines, and the findings so far. It is passed by reference so that all checks add to one list.
struct Checker {
  std::span<const std::uint8_t> file;
  MemoryArchive archive;
  ArchiveReader reader;
  Findings findings;

  // `entry` is the 0-based directory index, or -1 for a finding about the file as a whole.
  // report_errors relies on that difference.
  void add(int entry, const std::string& where, bool error, const std::string& text) {
    findings.push_back({entry, where, error, text});
  }
};

// Whether `name` is a general help page, help0 to help7.
bool is_general_help_page(const char* name) {
  for (int page = 0; page < GeneralHelpPages; ++page) {
    const std::string page_name = "help" + std::to_string(page);
    // The name is laid out as a directory entry holds it, filled up with zeros, so that
    // member_names_match can compare it as it compares real entries.
    std::uint8_t entry[MemberNameLength] = {};
    std::copy(page_name.begin(), page_name.end(), entry);
    if (member_names_match(name, entry)) return true;
  }
  return false;
}

// Whether `name` is the help page of a command of the calculator's table.
bool is_command_help_page(const char* name) {
  for (const CommandEntry& entry : command_records()) {
    char member[9];
    help_member_name(entry.name.data(), member);
    std::uint8_t stored[MemberNameLength] = {};
    // Only the characters are copied. The terminator is not needed, as the rest of the field is
    // already zero.
    std::copy(member, member + std::char_traits<char>::length(member), stored);
    if (member_names_match(name, stored)) return true;
  }
  return false;
}

// The tree as a proper tree: whole nodes, indices inside, each node
// reached once from the root, no loop; nodes never reached are a warning.
void check_tree(Checker& checker, int entry, const std::string& where, std::uint32_t offset, int size) {
  if (size > TreeAreaSize) {
    checker.add(entry, where, true, text_of("%d bytes, above the %d of the tree's area (%d nodes)", size, TreeAreaSize,
                                            MostTreeNodes));
    return;
  }
  if (size < TreeNodeSize) {
    checker.add(entry, where, true, text_of("%d bytes, without a whole root node", size));
    return;
  }
  // No return here: the whole nodes before the partial one are still checked.
  if (size % TreeNodeSize != 0) {
    checker.add(entry, where, true, text_of("%d bytes: its last node is partial", size));
  }
  const std::span<const std::uint8_t> tree = bytes_at(checker.file, offset, static_cast<std::size_t>(size));
  const int nodes = static_cast<int>(tree.size()) / TreeNodeSize;
  // The file may hold fewer bytes than the directory states. Without one whole node there is no
  // root, and state[0] below would not exist.
  if (nodes == 0) return;
  // OnPath marks the nodes between the root and the current one, and Done those whose children
  // have all been followed. Meeting the first again is a loop, meeting the second is a shared
  // node.
  enum : std::uint8_t { Unseen, OnPath, Done };
  std::vector<std::uint8_t> state(static_cast<std::size_t>(nodes), Unseen);
  // Each kind of fault is reported at its first occurrence only, so a badly damaged tree does not
  // flood the findings.
  bool outside = false, twice = false, loop = false;
  struct Step {
    int node, next_child;
  };
  // An explicit stack takes the place of recursion, so a very deep tree cannot exhaust the call
  // stack. next_child counts the children already followed, 0 to 2.
  std::vector<Step> path{{0, 0}};
  state[0] = OnPath;
  int reached = 1;
  while (!path.empty()) {
    // A reference into the vector, which push_back below may move. It must not be used after that
    // call.
    Step& step = path.back();
    const std::uint8_t* node = tree.data() + TreeNodeSize * step.node;
    // A zero first word marks a leaf, because child 0 would be the root. Its second word is not
    // followed. A zero as the bit-1 child of an inner node does lead back to the root and is
    // reported as a loop.
    if ((node[0] | node[1]) == 0 || step.next_child == 2) {
      state[step.node] = Done;
      path.pop_back();
      continue;
    }
    const int bit = step.next_child++;
    // Indices are stored high byte first: the bytes 01 02 name node 258.
    const int child = (node[2 * bit] << 8) | node[2 * bit + 1];
    const int parent = step.node;
    // Must come before the tests of state[child], which would otherwise read past the vector.
    if (child >= nodes) {
      if (!outside) {
        checker.add(entry, where, true,
                    text_of("node %d's bit-%d child %d lies outside the tree of %d nodes", parent, bit, child, nodes));
      }
      outside = true;
    } else if (state[child] == OnPath) {
      if (!loop) checker.add(entry, where, true, text_of("node %d leads back to node %d: a loop", parent, child));
      loop = true;
    } else if (state[child] == Done) {
      // The shared node is not pushed again, so each node is walked once and the loop ends however
      // the tree is linked.
      if (!twice) checker.add(entry, where, true, text_of("node %d is reached twice (again from node %d)", child, parent));
      twice = true;
    } else {
      state[child] = OnPath;
      ++reached;
      path.push_back({child, 0});
    }
  }
  // Only a warning, since no code path leads to these nodes. A child index that is wrong may also
  // be what cut them off.
  if (reached < nodes) {
    checker.add(entry, where, false, text_of("%d of its %d nodes are never reached", nodes - reached, nodes));
  }
}

// What the loader makes of a compressed member, and the help limits.
void check_compressed(Checker& checker, int entry, const std::string& where, const char* name, std::uint32_t offset,
                      int size) {
  // Runs the real loader, which decodes into the shared destination and also overwrites the
  // directory buffer. The caller must have copied what it needs from the entry before this.
  const LoadOutcome outcome = load_compressed_from(checker.reader, name, decoding_destination());
  if (outcome.fault != LoadFault::None) {
    checker.add(entry, where, true, "the loader refuses it: " + load_fault_text(outcome));
  } else {
    // Lesson code the interpreter would refuse on some path: the container
    // is sound, so these are warnings.
    const CodeWalk walk = walk_lesson_code(decoding_destination().first(static_cast<std::size_t>(outcome.value)));
    for (const WalkFinding& finding : walk.findings) {
      checker.add(entry, where, false, text_of("offset %d: ", finding.offset) + finding.text);
    }
  }
  const bool general = is_general_help_page(name);
  if (!general && !is_command_help_page(name)) return;
  // The decoded length is read from the file and not from `outcome`, whose value means something
  // else after a fault. The help limits are thus checked for a refused member too.
  const std::span<const std::uint8_t> length = bytes_at(checker.file, offset, CompressedLengthSize);
  const int decoded = length.size() == CompressedLengthSize ? compressed_length(length.data()) : 0;
  if (size > HelpLimit || decoded > HelpLimit) {
    // `general` is also the severity: too large is an error for help0 to help7 and a warning for a
    // command's page.
    checker.add(entry, where, general,
                text_of("a help page of %d bytes compressed and %d decoded, above the %d the help viewer takes", size,
                        decoded, HelpLimit));
  }
}

// A picture member: its length, and the bytes it asks for.
void check_picture(Checker& checker, int entry, const std::string& where, std::uint32_t offset, int size) {
  const std::span<const std::uint8_t> length_bytes = bytes_at(checker.file, offset, PictureLengthSize);
  // Without both bytes there is no length to read, so nothing further can be checked.
  if (length_bytes.size() < PictureLengthSize) {
    checker.add(entry, where, true, "the file ends before its 2-byte length");
    return;
  }
  const int length = picture_list_length(length_bytes.data());
  if (length > PictureListLimit) {
    checker.add(entry, where, true, text_of("a list of %d bytes, above the %d a picture holds", length, PictureListLimit));
  } else {
    // The list's length does not count its own two bytes: for a length of 300 the file must hold
    // 302 bytes from the offset.
    const std::size_t asked = static_cast<std::size_t>(PictureLengthSize + length);
    const std::size_t held = bytes_at(checker.file, offset, asked).size();
    if (held < asked) checker.add(entry, where, true, text_of("the file holds %zu of its 2 + %d bytes", held, length));
  }
  // Only a warning, because the length in the member decides how much is read, not the size in the
  // directory.
  if (size != PictureLengthSize + length) {
    checker.add(entry, where, false, text_of("its size %d is not 2 + %d, the bytes the system reads", size, length));
  }
}

// The course table: its size, its end record, and every record's member.
void check_contents(Checker& checker, int entry, const std::string& where, std::uint32_t offset, int size) {
  if (size != ContentsSize) {
    checker.add(entry, where, true, text_of("%d bytes; the course table is exactly %d", size, ContentsSize));
  }
  // Takes the table's full size from the file whatever the directory states, so the records are
  // checked even after a wrong size was reported.
  const std::span<const std::uint8_t> table = bytes_at(checker.file, offset, ContentsSize);
  if (table.size() < ContentsSize) return;
  int activities = activities_before_end(table);
  if (activities < 0) {
    checker.add(entry, where, true, text_of("no end record among its %d records", ActivityRecordCount));
    // Without an end record all of them are taken as activities, so that their names are still
    // checked.
    activities = ActivityRecordCount;
  }
  for (int i = 0; i < activities; ++i) {
    const std::uint8_t* record = activity_record(table, i);
    // One byte more than the field, so a name that fills it still ends in a zero.
    char name[ActivityNameSize + 1] = {};
    std::copy_n(record + ActivityNameOffset, ActivityNameSize, name);
    const MemberLookup lookup = find_member(checker.reader, name);
    if (lookup.result != Lookup::Found || member_kind_of(name) != MemberKind::Compressed) {
      checker.add(entry, where, true,
                  text_of("record %d names \"%s\", which finds no compressed member", i + 1, printable_name(name).c_str()));
    }
  }
  // What the records need of the tables "menu" fills: warnings, as for
  // lesson code, since the file itself is sound.
  if (find_member(checker.reader, MenuMemberName).result != Lookup::Found) return;
  // This load replaces the decoded bytes and the directory buffer. `table` is a view of the file
  // itself and stays valid.
  const LoadOutcome menu = load_compressed_from(checker.reader, MenuMemberName, decoding_destination());
  // Without decoded menu code nothing can be said about which tables it fills, so no warnings are
  // added.
  if (menu.fault != LoadFault::None) return;
  const auto filled = tables_filled_from_start(decoding_destination().first(static_cast<std::size_t>(menu.value)));
  for (const std::string& text : course_menu_findings(table, filled)) checker.add(entry, where, false, text);
}

// One directory entry: unreachable, past the end, or checked by its kind.
void check_entry(Checker& checker, int index) {
  // Points into the directory buffer, which loads overwrite. The name, offset and size are
  // therefore taken out before the switch, and `entry` is not used after it.
  const std::uint8_t* entry = directory_entry(index);
  const MemberName name = member_name_of(entry);
  const std::string where = printable_name(name.text.data());
  for (int earlier = 0; earlier < index; ++earlier) {
    if (member_names_match(member_name_of(directory_entry(earlier)).text.data(), entry)) {
      checker.add(index, where, true,
                  text_of("entries %d and %d have this name: the second is never found", earlier + 1, index + 1));
      // Lookup stops at the first match, so the contents of this entry do not matter and are not
      // checked.
      return;
    }
  }
  const std::uint32_t offset = entry_offset(entry);
  const int size = entry_size(entry);
  // Added in 64 bits: offset FFFFFFF0 with size 20 hex would wrap round to 10 hex in 32 bits and
  // seem to fit. The check by kind still follows, on the bytes the file does hold.
  if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(size) > checker.file.size()) {
    checker.add(index, where, true,
                text_of("its %d bytes at offset %u run past the end of the file (%zu bytes)", size, offset,
                        checker.file.size()));
  }
  switch (member_kind_of(name.text.data())) {
    case MemberKind::Tree:
      check_tree(checker, index, where, offset, size);
      break;
    case MemberKind::Table:
      check_contents(checker, index, where, offset, size);
      break;
    case MemberKind::Picture:
      check_picture(checker, index, where, offset, size);
      break;
    case MemberKind::Compressed:
      check_compressed(checker, index, where, name.text.data(), offset, size);
      break;
  }
}

// The header and the directory; false when no entry can be read.
bool check_container(Checker& checker, const DirectoryRead& directory, DirectoryEntries& entries) {
  if (checker.file.size() < ArchiveHeaderSize) {
    checker.add(-1, HeaderWhere, true,
                text_of("the file has %zu bytes, fewer than the %d of its header", checker.file.size(), ArchiveHeaderSize));
    return false;
  }
  // Both bytes must be zero for this error. The directory can still be read, so the checks go on.
  if ((checker.file[0] | checker.file[1]) == 0) {
    checker.add(-1, HeaderWhere, true, "its first word is 0: the file would not be recorded as the program disk");
  }
  if (directory.offset >= checker.file.size()) {
    checker.add(-1, DirectoryWhere, true,
                text_of("at offset %u, past the end of the file (%zu bytes)", directory.offset, checker.file.size()));
    return false;
  }
  // Only the low 16 bits of the size count: 10200 hex is taken as 200 hex, or 512 bytes.
  const int stated = static_cast<int>(directory.size & 0xFFFF);
  if (stated > DirectoryBufferSize) {
    checker.add(-1, DirectoryWhere, true,
                text_of("%d bytes, above the %d the directory buffer takes", stated, DirectoryBufferSize));
  }
  entries = directory_entries(directory);
  // A missing end is an error but not the end of the check: the entries read before it are still
  // checked one by one.
  if (!entries.ended) {
    checker.add(-1, DirectoryWhere, true,
                directory.got < directory.asked
                    ? text_of("cut short: the file holds %d of its %d bytes, and no end entry", directory.got,
                              directory.asked)
                    : text_of("no end entry within its %d bytes", directory.asked));
  }
  return true;
}

}  // namespace

// The container comes first, and if no entry can be read the result holds only its findings. Then
// each entry is checked in directory order, and last the members a course needs are looked up.
Findings check_lesson_file(std::span<const std::uint8_t> file) {
  Checker checker{file, MemoryArchive{file}, {}, {}};
  // Made from the archive inside `checker`, not from a temporary, so the archive lasts as long as
  // the reader is in use.
  checker.reader = memory_archive_reader(checker.archive);
  const DirectoryRead directory = read_directory(checker.reader);
  DirectoryEntries entries;
  if (!check_container(checker, directory, entries)) return checker.findings;
  // The entries are read again for each one: the loads below reuse the
  // directory buffer.
  for (int index = 0; index < entries.count; ++index) {
    // Must come before each check_entry, which finds its entry in the buffer that the previous
    // entry's loads may have overwritten.
    read_directory(checker.reader);
    check_entry(checker, index);
  }
  struct Needed {
    const char* name;
    const char* use;
  };
  for (const Needed& needed : {Needed{ContentsMemberName, "the course table"}, Needed{MenuMemberName, "the course menus"},
                               Needed{TitleMemberName, "the picture before sign-on"},
                               Needed{StopSignMemberName, "the CALL YOUR TEACHER picture"}}) {
    // Tests for NotFound itself, so a lookup that fails in another way is not reported as a
    // missing member.
    if (find_member(checker.reader, needed.name).result == Lookup::NotFound) {
      checker.add(-1, DirectoryWhere, false, text_of("no member \"%s\" (%s)", needed.name, needed.use));
    }
  }
  return checker.findings;
}

std::string finding_line(const Finding& finding) {
  return finding.where + (finding.error ? ": error: " : ": warning: ") + finding.text;
}

bool has_errors(const Findings& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.error; });
}

bool report_errors(const Findings& findings, int entry) {
  bool any = false;
  for (const Finding& finding : findings) {
    if (!finding.error) continue;
    // Findings about the whole file have entry -1 and pass this test whatever entry was asked for,
    // since they affect every member.
    if (finding.entry >= 0 && entry != EveryEntry && finding.entry != entry) continue;
    report(finding_line(finding));
    any = true;
  }
  return any;
}

// What `value` and `bound` mean depends on the fault. CutShort with 100 and 300 in the tree reads:
// the tree "huffman": the file holds 100 of its 300 bytes.
std::string load_fault_text(const LoadOutcome& outcome) {
  const char* part = outcome.in_tree ? "the tree \"huffman\": " : "";
  switch (outcome.fault) {
    case LoadFault::None:
      return "";
    case LoadFault::DosFailure:
      return text_of("%sa read failed (DOS error %d)", part, outcome.value);
    case LoadFault::NotFound:
      // Worded apart from the others, because the prefix would name the tree twice.
      return outcome.in_tree ? "\"huffman\" is not in the directory" : "not in the directory";
    case LoadFault::TooLarge:
      return text_of("%s%d bytes, above the %d of its load area", part, outcome.value, outcome.bound);
    case LoadFault::TooSmall:
      return text_of("%s%d bytes, fewer than the %d it needs", part, outcome.value, outcome.bound);
    case LoadFault::CutShort:
      return text_of("%sthe file holds %d of its %d bytes", part, outcome.value, outcome.bound);
    case LoadFault::ZeroLength:
      return "its length N is 0";
    case LoadFault::TooLong:
      return text_of("N = %d, above the %d bytes of its destination", outcome.value, outcome.bound);
    case LoadFault::ChildOutside:
      return text_of("%sa child index %d names none of its %d nodes", part, outcome.value, outcome.bound);
    case LoadFault::BitsRunOut:
      return text_of("its code bits run out after %d of its %d bytes", outcome.value, outcome.bound);
  }
  return "";
}
