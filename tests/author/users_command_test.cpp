// velmar-author users: a new list for a class with its options, the names
// and words refused, and what `users show` prints of a list.
#include <gtest/gtest.h>

#include <ostream>

#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

// Each test runs the program on its own temporary directory, the same one the host file helpers
// read and write, so a bare name such as c.bkm means one file to both.
class UsersTest : public TempDirectoryTest {
 protected:
  ProgramRun author(const std::vector<std::string>& args) { return run_velmar_author(args, "", root); }
};

// A new list's 1020 bytes: the teacher name, the four options, zeros.
std::string new_list(const std::string& teacher, const std::string& options) {
  // Starting from zeros pads the name and leaves the records empty. copy writes no terminator, but
  // a name has at most 10 characters, so byte 10 stays zero ahead of the options at 11..14.
  std::string bytes(1020, '\0');
  teacher.copy(bytes.data(), teacher.size());
  options.copy(bytes.data() + 11, 4);
  return bytes;
}

TEST_F(UsersTest, ANewListHoldsTheNormalisedTeacherAndTheDefaultOptions) {
  const ProgramRun made = author({"users", "new", "class.bkm", " smith "});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  // The explicit length keeps the zero bytes; without it the string would end after the first
  // byte. The surrounding spaces are dropped and the letters raised.
  const std::string expected = new_list("SMITH", std::string("\x01\x00\x00\x01", 4));
  EXPECT_EQ(read_host_file("class.bkm"), expected);
  // Again: refused, and the file is left alone.
  write_host_file("class.bkm", expected.substr(0, 1019) + "Z");
  // The last byte was changed to Z first, so that a rewrite with the defaults or with the new
  // teacher would show in the comparison below.
  const ProgramRun again = author({"users", "new", "class.bkm", "jones"});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("class.bkm: exists already"), std::string::npos) << again.err;
  EXPECT_EQ(read_host_file("class.bkm"), expected.substr(0, 1019) + "Z");
}

// The header bytes are, in order, adding names, erasing names, printing the score and the beep,
// each 1 for yes or on.
struct OptionsCase {
  std::vector<std::string> options;
  std::string header;  // bytes 11..14
};
void PrintTo(const OptionsCase& c, std::ostream* os) {
  for (const std::string& o : c.options) *os << o << " ";
}

class NewListOptions : public UsersTest, public testing::WithParamInterface<OptionsCase> {};

TEST_P(NewListOptions, GoIntoTheHeader) {
  std::vector<std::string> args = {"users", "new", "c.bkm", "Ms Lee"};
  // The options follow the teacher's name. The case without options leaves the four words as they
  // are and so checks the defaults.
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  ASSERT_EQ(author(args).exit_code, 0);
  EXPECT_EQ(read_host_file("c.bkm"), new_list("MS LEE", GetParam().header));
}

// The defaults are 1, 0, 0, 1. The middle cases each flip one byte, which ties every option to its
// own place; the last flips all four and gives them in another order than the header's.
INSTANTIATE_TEST_SUITE_P(
    Options, NewListOptions,
    testing::Values(OptionsCase{{}, std::string("\x01\x00\x00\x01", 4)},
                    OptionsCase{{"--add-names=no"}, std::string("\x00\x00\x00\x01", 4)},
                    OptionsCase{{"--erase-names=yes"}, std::string("\x01\x01\x00\x01", 4)},
                    OptionsCase{{"--print-score=yes"}, std::string("\x01\x00\x01\x01", 4)},
                    OptionsCase{{"--beep=off"}, std::string("\x01\x00\x00\x00", 4)},
                    OptionsCase{{"--beep=off", "--add-names=no", "--erase-names=yes", "--print-score=yes"},
                                std::string("\x00\x01\x01\x00", 4)}),
    NameFromPrintedCase());

// The exit code tells two kinds of refusal apart: 64 when the words on the command line are wrong,
// 1 when they are well formed but the name or the file is not acceptable.
struct RefusedCase {
  std::vector<std::string> words;  // after "users"
  int exit_code;
  std::string message;  // a part of it
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  for (const std::string& w : c.words) *os << w << " ";
}

class RefusedUsers : public UsersTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedUsers, WriteNoFile) {
  std::vector<std::string> args = {"users"};
  args.insert(args.end(), GetParam().words.begin(), GetParam().words.end());
  const ProgramRun run = author(args);
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
  // The message is only a part of the output, so the search may match anywhere in it.
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(read_host_file("c.bkm"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Words, RefusedUsers,
    testing::Values(RefusedCase{{"new", "c.bkm", "   "}, 1, "is 0 characters once normalised; a name has 1 to 10"},
                    RefusedCase{{"new", "c.bkm", "abcdefghijk"}, 1, "is 11 characters once normalised"},
                    RefusedCase{{"new", "c.bkm", "o'neil"}, 1, "a character the name box cannot type"},
                    RefusedCase{{"new", "c.bkm", "smith", "--beep=loud"}, 64, "unknown option or value --beep=loud"},
                    RefusedCase{{"new", "c.bkm", "smith", "--colour=red"}, 64, "unknown option"},
                    RefusedCase{{"new", "c.bkm"}, 64, "too few words"},
                    RefusedCase{{"new", "c.bkm", "a", "b"}, 64, "too many words"},
                    RefusedCase{{"show"}, 64, "users show takes one file"},
                    RefusedCase{{"show", "c.bkm"}, 1, "c.bkm: cannot be read"},
                    RefusedCase{{"delete", "c.bkm"}, 64, "users: unknown word delete"},
                    RefusedCase{{}, 64, "users needs new or show"}),
    NameFromPrintedCase());

TEST_F(UsersTest, ShowPrintsTheTeacherTheOptionsAndEachFilledRecord) {
  std::string bytes = new_list("SMITH", std::string("\x01\x00\x01\x00", 4));
  // Slot 1: ANN LEE at 01-00-00, one activity, 65 seconds.
  std::string ann("ANN LEE\0\0\0\0\0\x01\x00\x00\x01\x00\x41\x00\x00", 20);
  // Records of 20 bytes start at byte 16, slot n at 16 + 20 * (n - 1). Each holds 12 bytes of
  // name, three of position, activities and seconds as two bytes each with the low one first, and
  // the assigned flag.
  bytes.replace(16, 20, ann);
  // Slot 3 (after a gap): BOB at 02-02-01, 300 activities, 3725 seconds, assigned.
  std::string bob("BOB\0\0\0\0\0\0\0\0\0\x02\x02\x01\x2C\x01\x8D\x0E\x01", 20);
  // Slot 2 stays zero, so it is not printed, yet BOB keeps the number 3. The activities 0x2C 0x01
  // are 0x012C = 300 and the seconds 0x8D 0x0E are 0x0E8D = 3725.
  bytes.replace(16 + 40, 20, bob);
  write_host_file("c.bkm", bytes);
  const ProgramRun shown = author({"users", "show", "c.bkm"});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  // Time is shown as hours and minutes with the seconds dropped: 65 seconds print as 0:01 and 3725
  // as 1:02. The star marks the assigned record.
  EXPECT_EQ(shown.out,
            "teacher: SMITH\n"
            "students can add their names: yes\n"
            "students can erase names from a full list: no\n"
            "students can print the lesson score: yes\n"
            "error beep: off\n"
            " 1  ANN LEE     01-00-00      1  0:01\n"
            " 3  BOB         02-02-01    300  1:02 *\n");
}

TEST_F(UsersTest, ShowGivesTheProgramsVerdictOnABadList) {
  const std::string good = new_list("SMITH", std::string("\x01\x00\x00\x01", 4));
  struct Case {
    std::string bytes;
    std::string verdict;
  };
  // The first two lists miss the exact length by one byte on either side. The third has the right
  // length, so it gets as far as the check of the name.
  for (const Case& c : {Case{good.substr(0, 1019), "c.bkm: refused: shorter than a user list's 1020 bytes"},
                        Case{good + "x", "c.bkm: refused: longer than a user list's 1020 bytes"},
                        Case{std::string(1020, '\0'), "c.bkm: refused: the teacher name is empty"}}) {
    write_host_file("c.bkm", c.bytes);
    const ProgramRun shown = author({"users", "show", "c.bkm"});
    EXPECT_EQ(shown.exit_code, 1);
    // A refused list prints nothing on standard output, not even the part that could be read; the
    // verdict goes to the error output.
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find(c.verdict), std::string::npos) << shown.err;
  }
}

}  // namespace
