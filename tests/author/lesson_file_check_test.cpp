// The check: one small file per finding, each made from a clean course
// with one thing broken, and the clean course itself without findings.
#include "author/lesson_file_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "author/huffman_code.h"
#include "lessons/lesson_file_fixture.h"
#include "support/test_names.h"

namespace {

using namespace lesson_file_test;

// A course table: the identifier, one record per name, then the end.
Bytes contents_naming(std::initializer_list<const char*> names) {
  // 1753 is 3 bytes in front plus 125 records of 14. The zero fill also supplies the end record,
  // so at most 124 names leave one, and more than 125 would write past the table.
  Bytes table(1753, 0);
  table[0] = 'C';
  int record = 0;
  for (const char* name : names) {
    // The post-increment places the record by its old number and leaves the new one for r[1]: the
    // first name goes to offset 3 with number 1, the second to offset 17 with number 2.
    std::uint8_t* r = table.data() + 3 + 14 * record++;
    r[0] = 1;
    r[1] = static_cast<std::uint8_t>(record);
    // At most nine characters are copied, to r[4] through r[12], so a long name cannot run into
    // r[13]. A shorter one keeps zeros behind it.
    for (int i = 0; name[i] && i < 9; ++i) r[4 + i] = static_cast<std::uint8_t>(name[i]);
    r[13] = 1;
  }
  return table;
}

// A picture is a length, high byte first, and then that many bytes: 2 here, for a member of 2 + 2
// = 4 bytes.
const Bytes Dots = {0x00, 0x02, 0x26, 0x51};

// A tree whose first code is the return opcode, and a member of one
// return: lesson code the interpreter runs.
const Bytes ReturnTree = tree_of({node(1, 2), leaf(0x6A), node(3, 4), leaf('A'), leaf('B')});
// The length comes low byte first, unlike that of a picture. The first 0 bit of the last byte
// leads from the root to node 1, the leaf 0x6A, and the length of 1 ends the decoding there.
const Bytes Return = {1, 0, 0x00};

// The order counts: menu is the third entry, which the patched offsets and the expected "entries 3
// and 7" rely on, and STOPSIGN is last, so reading beyond it leaves the file. The record "LESSON1"
// finds the member lesson1 because letter case is ignored. As it stands the course still draws one
// warning, since its menu is a lone return that fills no level-1 menu.
std::vector<Member> clean_course() {
  return {{"huffman", ReturnTree}, {"contents", contents_naming({"lesson1", "LESSON1"})}, {"menu", Return},
          {"lesson1", Return},     {"title", Dots},                                     {"STOPSIGN", Dots}};
}

// The clean course with member `name`'s bytes replaced.
Bytes with_member(const char* name, const Bytes& bytes) {
  // The replacement keeps the member's place in the directory. The name must match exactly, letter
  // case included; a name that is not there leaves the course as it was.
  std::vector<Member> members = clean_course();
  for (Member& m : members) {
    if (m.name == name) m.bytes = bytes;
  }
  return lesson_file(members);
}

Bytes with_added(const Member& member) {
  std::vector<Member> members = clean_course();
  // Added at the end, so the new member is entry 7 and the others keep their numbers.
  members.push_back(member);
  return lesson_file(members);
}

Bytes without(const char* name) {
  std::vector<Member> members = clean_course();
  // The members after the removed one move up by one entry.
  std::erase_if(members, [&](const Member& m) { return m.name == name; });
  return lesson_file(members);
}

// The clean course's file with bytes at `at` overwritten.
Bytes patched(std::size_t at, const Bytes& bytes, Bytes file = lesson_file(clean_course())) {
  // The file grows, filled with zeros, when the patch reaches past its end; otherwise the copy
  // below would write outside the vector. Nothing else in the file is adjusted to the patch.
  if (file.size() < at + bytes.size()) file.resize(at + bytes.size());
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  return file;
}

// N copies of A from a one-leaf tree in a member of `size` bytes.
Bytes long_page(int length, std::size_t size = 2) {
  // All code bits are 0, and in the course's tree a single 0 bit is a whole code. The 626 code
  // bytes of the "factor" case give 5008 bits, enough for 5001 codes, where 625 would give just
  // 5000. The size must be at least 2 for the length word.
  Bytes page(size, 0);
  // Low byte first: 5001 is 0x1389, stored as 0x89 0x13.
  page[0] = static_cast<std::uint8_t>(length);
  page[1] = static_cast<std::uint8_t>(length >> 8);
  return page;
}

struct CheckCase {
  const char* name;
  // A function, so a row's file is built only when its test runs, and a row can use several
  // statements to build it.
  std::function<Bytes()> file;
  const char* where;
  // This is compared twice: with the finding itself and with has_errors for the whole file. A
  // warning row must therefore cause no error at all, while an error row may bring other findings
  // along.
  bool error;
  const char* text;  // the finding's beginning
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The patched offsets follow the layout: directory offset at 4, directory size at 8, then from 12
// on entries of 16 bytes with the member's size at 12 within each, so menu's is at 12 + 32 + 12 =
// 56. These long numbers go high word first, each word low byte first: 0, 0, 12, 0 is 12. In the
// row whose bits run out, one byte holds eight bits, which the return tree splits into six codes
// of one or two bits.
const CheckCase CheckCases[] = {
    {"a header cut short", [] { return Bytes{'V', 'L', 1, 0, 0, 0}; }, "header", true, "the file has 6 bytes"},
    {"a zero first word", [] { return patched(0, {0, 0}); }, "header", true, "its first word is 0"},
    {"a directory past the end", [] { return patched(4, word_swapped(90000)); }, "directory", true,
     "at offset 90000, past the end"},
    {"a directory cut short", [] { return Bytes{'V', 'L', 1, 0, 0, 0, 12, 0, 0, 0, 64, 0, 'a', 0, 0}; }, "directory",
     true, "cut short: the file holds 3 of its 64 bytes"},
    {"a directory above 3200 bytes", [] { return patched(8, word_swapped(3216)); }, "directory", true,
     "3216 bytes, above the 3200"},
    {"a directory without its end entry", [] { return patched(8, word_swapped(16 * 3)); }, "directory", true,
     "no end entry within its 48 bytes"},
    {"a member past the end", [] { return patched(12 + 16 * 2 + 12, word_swapped(600)); }, "menu", true,
     "its 600 bytes at offset"},
    {"a name found twice", [] { return with_added({"MENU", Abac}); }, "MENU", true,
     "entries 3 and 7 have this name: the second is never found"},
    {"a tree above 2100 bytes", [] { return with_member("huffman", AbcTree + Bytes(2084, 0)); }, "huffman", true,
     "2104 bytes, above the 2100"},
    {"a tree without a whole root", [] { return with_member("huffman", {0, 1}); }, "huffman", true,
     "2 bytes, without a whole root node"},
    {"a partial node", [] { return with_member("huffman", AbcTree + Bytes{0, 0}); }, "huffman", true,
     "22 bytes: its last node is partial"},
    {"an index outside", [] { return with_member("huffman", tree_of({node(1, 2), leaf('A'), node(3, 9), leaf('B')})); },
     "huffman", true, "node 2's bit-1 child 9 lies outside the tree of 4 nodes"},
    {"a node reached twice",
     [] { return with_member("huffman", tree_of({node(1, 2), leaf('A'), node(1, 3), leaf('B'), leaf('C')})); },
     "huffman", true, "node 1 is reached twice"},
    {"a loop", [] { return with_member("huffman", tree_of({node(1, 2), leaf('A'), node(2, 3), leaf('B')})); }, "huffman",
     true, "node 2 leads back to node 2: a loop"},
    {"nodes never reached", [] { return with_member("huffman", AbcTree + leaf('Z') + leaf('Y')); }, "huffman", false,
     "2 of its 7 nodes are never reached"},
    {"a member the loader refuses", [] { return with_member("lesson1", {0, 0, 0}); }, "lesson1", true,
     "the loader refuses it: its length N is 0"},
    {"a member whose bits run out", [] { return with_member("lesson1", {9, 0, 0x4C}); }, "lesson1", true,
     "the loader refuses it: its code bits run out after 6 of its 9 bytes"},
    {"no tree for a member", [] { return without("huffman"); }, "menu", true,
     "the loader refuses it: \"huffman\" is not in the directory"},
    {"a general help page above the limit", [] { return with_added({"help3", long_page(5001)}); }, "help3", true,
     "a help page of 2 bytes compressed and 5001 decoded"},
    {"a general help page compressed above the limit", [] { return with_added({"HELP7", long_page(1, 5001)}); },
     "HELP7", true, "a help page of 5001 bytes compressed"},
    // 5001 codes of A, one 0 bit each.
    {"a command's help page above the limit", [] { return with_added({"factor", long_page(5001, 2 + 626)}); },
     "factor", false, "a help page of 628 bytes compressed and 5001 decoded"},
    {"a picture above 2000", [] { return with_member("title", Bytes{0x07, 0xD1}); }, "title", true,
     "a list of 2001 bytes, above the 2000"},
    // STOPSIGN is the file's last member: what L asks runs past the end.
    {"a picture with fewer bytes than L", [] { return with_member("STOPSIGN", {0x00, 0x05, 0x26, 0x51}); }, "STOPSIGN",
     true, "the file holds 4 of its 2 + 5 bytes"},
    {"a picture whose size is not 2 + L", [] { return with_member("STOPSIGN", Dots + Bytes{0x27}); }, "STOPSIGN", false,
     "its size 5 is not 2 + 2"},
    {"contents of another size", [] { return with_member("contents", Bytes(1752, 0)); }, "contents", true,
     "1752 bytes; the course table is exactly 1753"},
    {"contents without its end record",
     [] {
       Bytes table = contents_naming({"menu"});
       // Record 1 is copied over the other 124, so no zeroed record is left to end the table. The
       // last copy ends at 3 + 14 * 125 = 1753, exactly the table's size.
       for (int r = 1; r < 125; ++r) std::copy_n(table.begin() + 3, 14, table.begin() + 3 + 14 * r);
       return with_member("contents", table);
     },
     "contents", true, "no end record among its 125 records"},
    {"a record naming no member", [] { return with_member("contents", contents_naming({"menu", "lesson2"})); },
     "contents", true, "record 2 names \"lesson2\", which finds no compressed member"},
    {"a record naming a picture", [] { return with_member("contents", contents_naming({"title"})); }, "contents", true,
     "record 1 names \"title\", which finds no compressed member"},
    {"a menu that fills no level-1 menu", [] { return lesson_file(clean_course()); }, "contents", false,
     "the level-1 menu, table 2 entry 1, is not filled by \"menu\""},
    {"no contents", [] { return without("contents"); }, "directory", false, "no member \"contents\""},
    {"no menu", [] { return without("menu"); }, "directory", false, "no member \"menu\""},
    {"no title", [] { return without("title"); }, "directory", false, "no member \"title\""},
    {"no STOPSIGN", [] { return without("STOPSIGN"); }, "directory", false, "no member \"STOPSIGN\""},
};

class CheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ReportsTheFinding) {
  const CheckCase& c = GetParam();
  const Findings findings = check_lesson_file(c.file());
  // One broken thing can cause several findings, so the expected one may stand anywhere in the
  // list.
  const auto found = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
    // rfind from position 0 can match only at the start, which makes this a prefix test: the row's
    // text may leave out the rest of the message.
    return f.where == c.where && f.error == c.error && f.text.rfind(c.text, 0) == 0;
  });
  // All findings are gathered first, so a failure shows what the check reported instead.
  std::string all;
  for (const Finding& f : findings) all += finding_line(f) + "\n";
  EXPECT_NE(found, findings.end()) << all;
  EXPECT_EQ(has_errors(findings), c.error) << all;
}

INSTANTIATE_TEST_SUITE_P(Files, CheckTest, testing::ValuesIn(CheckCases),
                         NameFromPrintedCase());

// The clean course with a "menu" that fills the level-1 menu's entry (entries
// 2 1 -> 5, return, and the entry's return), coded with the tool's own tree.
TEST(Check, TheCleanCourseHasNoFindings) {
  // The word 0x05 0x00 is offset 5, the place of the closing 0x6A. That one return ends the menu's
  // own code and is also what the entry points to.
  const Bytes menu = {0x19, 0x02, 0x01, 0x05, 0x00, 0x6A};
  const Bytes lesson = {0x6A};
  // The counts start at zero and add up over both members. Both must be counted before the code is
  // built, so that each byte compressed below has a code in the tree.
  ByteCounts counts{};
  count_bytes(menu, counts);
  count_bytes(lesson, counts);
  const HuffmanCode code = build_huffman_code(counts);
  // The tree and the two members coded with it are replaced together, since bits written for one
  // tree decode to something else with another. The pictures stay as they are because they are
  // stored uncompressed.
  std::vector<Member> members = clean_course();
  for (Member& m : members) {
    if (m.name == "huffman") m.bytes = code.tree;
    if (m.name == "menu") m.bytes = compress_member(code, menu);
    if (m.name == "lesson1") m.bytes = compress_member(code, lesson);
  }
  const Findings findings = check_lesson_file(lesson_file(members));
  // Warnings fail the test as errors do, and each finding is printed as a failure of its own.
  for (const Finding& f : findings) ADD_FAILURE() << finding_line(f);
}

TEST(Check, FindingLinesNameWhereAndKind) {
  // The number in front, -1 or 3, does not show in the line; the flag alone chooses between
  // "error" and "warning".
  EXPECT_EQ(finding_line({-1, "header", true, "its first word is 0"}), "header: error: its first word is 0");
  EXPECT_EQ(finding_line({3, "menu", false, "x"}), "menu: warning: x");
}

}  // namespace
