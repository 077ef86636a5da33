// Defer files through the real file layer: the bytes SAVE writes, what
// LOAD accepts and refuses (hostile files, every prefix of a good file,
// random bytes and mutations), failing writes that must leave the earlier
// file whole, and DDIR's list of a directory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "calc/calculator_reset.h"
#include "calc/run_line.h"
#include "calc/defers.h"
#include "calc/defers_flag.h"
#include "calc/dispatch.h"
#include "driver/file_layer.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "platform/dos_files.h"
#include "platform/options.h"
#include "platform/unwind.h"
#include "support/test_names.h"
#include "support/frame_probe.h"
#include "support/temp_directory.h"

namespace {

std::vector<int> Messages;
std::vector<std::string> MessageTexts;
std::vector<std::string> Questions;
bool YesAnswer = false;
int NoticesOpen = 0;
std::vector<int> Notices;
std::deque<std::uint8_t> Keys;

void record_message(int number) { Messages.push_back(number); }
void record_text(const char* text) { MessageTexts.emplace_back(text); }
// Gives the same answer to each question until a test changes YesAnswer. The default is No, so a
// SAVE over an existing file needs YesAnswer set to true first.
bool answer(const char* question) {
  Questions.emplace_back(question);
  return YesAnswer;
}
void open_notice(int number) {
  Notices.push_back(number);
  ++NoticesOpen;
}
// Does not go below zero, so NoticesOpen is 0 after a command only if each notice opened was also
// closed; closing one too many does not upset the count.
void close_notice() {
  if (NoticesOpen > 0) --NoticesOpen;
}
std::uint16_t last_error() { return LastDosError; }
const char* current_directory() { return ""; }
std::uint8_t next_key(void*) {
  // With the script used up, the same key comes back for ever, so a command that reads keys never
  // waits for one.
  if (Keys.empty()) return 0x85;
  const std::uint8_t key = Keys.front();
  Keys.pop_front();
  return key;
}

// The file of two public defers, D defined first and P after it: the newest stands first. A # in
// the file is the character \x10 in the machine. Inside a form the lines end in CR LF, while each
// form is followed by LF CR LF CR; the tests compare these bytes exactly.
const std::string GoldenT1 =
    "(DEF_DEFER \"P\" '(\r\n\"MUL #\"\r\n))\n\r\n\r(DEF_DEFER \"D\" '(\r\n\"ADD 1\"\r\n\"SIMP\"\r\n))\n\r\n\r";

// Joins the calculator's SAVE, LOAD and DDIR to the real file layer in a temporary directory,
// while messages, questions, notices and keys go to the recorders above. Tests type command lines
// through run_line and look at the files, the defer list and the records.
class DeferFiles : public TempDirectoryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    reset_host_file_calls();
    reset_disk_records();
    platform_options.drive_directories = {};
    reset_calculator_for_test();
    // No defers and no half-made definition may be left from an earlier test, so these identifiers
    // start as NIL.
    for (LispValue off : {id::DEFERCMDS, id::DEFER_NAME, id::DEFER_SEQ, id::STEPPING, id::EDSEQ, id::EDAUX}) {
      value_cell(off) = NIL;
    }
    value_cell(id::ERROR) = id::YES;
    DefersChanged = false;
    Messages.clear();
    MessageTexts.clear();
    Questions.clear();
    YesAnswer = false;
    NoticesOpen = 0;
    Notices.clear();
    Keys.clear();
    // The error reporters and the file calls are the real ones, so an error takes its usual way
    // and arrives as a number in Messages or as a text in MessageTexts.
    callouts.report_error = report_error;
    callouts.report_error_text = report_error_text;
    callouts.show_message = record_message;
    callouts.show_message_text = record_text;
    callouts.ask_yes_no = answer;
    callouts.file_open = file_open;
    callouts.file_close = file_close;
    callouts.file_read = file_read;
    callouts.file_open_unwatched = file_open_unwatched;
    callouts.file_replace = file_replace;
    callouts.last_dos_error = last_error;
    callouts.find_first = file_find_first;
    callouts.find_next = file_find_next;
    callouts.show_please_wait = open_notice;
    callouts.close_please_wait = close_notice;
    callouts.defer_path = current_directory;
    callouts.read_guided_key = next_key;
  }
  void TearDown() override {
    // Input and files are closed before the base's TearDown deals with the directory, and the host
    // calls are put back, so a test that swapped write, fsync or rename does not hand its failures
    // on to the next.
    close_lisp_input();
    dos_close_all();
    reset_host_file_calls();
    reset_disk_records();
    DefersChanged = false;
    finish_calculator_test();
    TempDirectoryTest::TearDown();
  }

  static void run_line(const std::string& line) { run_line_caught(line); }
  // Builds the arguments on the Lisp stack as the machine would hold them. For {"ADD 1", "SIMP"}
  // the stack is name, "ADD 1", "SIMP", NIL. One CONS per line folds it from the top, first to
  // ("SIMP") and then to ("ADD 1" "SIMP"), which leaves the name and the list for DEF_DEFER. NIL
  // as its answer means the defer was not taken. The depth is put back at the end, so repeated
  // calls do not fill the stack.
  static void define(const char* name, std::initializer_list<const char*> lines) {
    const int depth = StackTop;
    LPUSH(make_text(name));
    for (const char* line : lines) LPUSH(make_text(line));
    LPUSH(NIL);
    for (std::size_t i = 0; i < lines.size(); ++i) CONS();
    DEF_DEFER();
    ASSERT_NE(LPOP(), NIL) << name;
    StackTop = depth;
  }
  // EXPLODE turns the value on the stack into a list of its printed characters, which are gathered
  // here one by one. An empty defer list therefore reads "NIL", the text the tests compare with.
  static std::string defers() {
    LPUSH(value_cell(id::DEFERCMDS));
    EXPLODE();
    std::string printed;
    for (LispValue c = LPOP(); is_pair(c); c = cdr_of(c)) printed += static_cast<char>(payload_of(car_of(c)));
    return printed;
  }
  // Loads `content` as X.SM; answers whether it was refused.
  bool load(const std::string& content) {
    write_host_file("X.SM", content);
    // Cleared before the command, so a text in the list afterwards comes from this load. Failures
    // reported by number go to Messages and do not count as a refusal here.
    MessageTexts.clear();
    run_line("LOAD X");
    EXPECT_FALSE(lisp_input_open());
    EXPECT_EQ(NoticesOpen, 0);
    return !MessageTexts.empty();
  }
  // readdir promises no order, so the names are sorted. The tests use the list to show that a save
  // leaves no second file beside its target.
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    DIR* dir = opendir(root.c_str());
    while (const dirent* entry = readdir(dir)) {
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DeferFiles, SaveWritesThePublicDefersNewestFirst) {
  define("D", {"ADD 1", "SIMP"});
  define("P", {"MUL \x10"});
  // A name that begins with $ is private: it stays in the machine and must not appear in the file.
  define("$Q", {"private"});
  DefersChanged = true;
  run_line("SAVE T1");
  EXPECT_EQ(read_host_file("T1.SM"), GoldenT1);
  EXPECT_FALSE(DefersChanged);
  // 206 is the notice during a save; loads show 205.
  EXPECT_EQ(Notices, std::vector<int>{206});
  EXPECT_EQ(NoticesOpen, 0);
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(entries(), std::vector<std::string>{"T1.SM"});
}

TEST_F(DeferFiles, GoldenFilesLoadWithCrLfOrBareLf) {
  struct Case {
    const char* label;
    std::string content;
  };
  std::string bare = GoldenT1;
  // Takes out each CR, so the forms are now parted by two line feeds and the lines inside them by
  // one.
  bare.erase(std::remove(bare.begin(), bare.end(), '\r'), bare.end());
  const Case cases[] = {
      {"as saved", GoldenT1},
      {"bare line feeds", bare},
      // A comment reads as NIL and takes the character after its line end
      // as the lookahead, which the next read drops: hence the empty line.
      {"with comments", "; my defers\n\n" + GoldenT1 + "; the end\n"},
      {"lower-case name", "(DEF_DEFER \"d\" '(\"ADD 1\" \"SIMP\"))\n(DEF_DEFER \"P\" '(\"MUL #\"))\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty list; otherwise the defers of the case before could stand in
    // for a load that did nothing.
    value_cell(id::DEFERCMDS) = NIL;
    EXPECT_FALSE(load(c.content)) << c.label;
    // Defined in file order, each at the front.
    const std::string expected = std::string(c.label) == "lower-case name"
                                     ? "((\"P\" \"MUL \x10\") (\"D\" \"ADD 1\" \"SIMP\"))"
                                     : "((\"D\" \"ADD 1\" \"SIMP\") (\"P\" \"MUL \x10\"))";
    EXPECT_EQ(defers(), expected) << c.label;
    EXPECT_EQ(Notices.back(), 205);
  }
}

// Loading keeps the other defers, replaces those of the same names and
// does not count as a change.
TEST_F(DeferFiles, LoadReplacesTheSameNamesAndKeepsTheOthers) {
  // Before the load the list is K, then the old D. P goes to the front, then the new D goes before
  // it while the old one disappears, which gives D, P, K: a replaced defer moves to the front and
  // does not keep its place.
  define("D", {"old"});
  define("K", {"kept"});
  EXPECT_FALSE(load(GoldenT1));
  EXPECT_EQ(defers(), "((\"D\" \"ADD 1\" \"SIMP\") (\"P\" \"MUL \x10\") (\"K\" \"kept\"))");
  EXPECT_FALSE(DefersChanged);
}

TEST_F(DeferFiles, EveryTypedCharacterComesBack) {
  // The line has no # because the file uses that sign for \x10, the first character here.
  define("G", {"\x10+\x12(2)\x18x \x1B 3 \x1D 4 \x1F 5 ^()[]!?~`@'%$,;:.<=>|\\/"});
  const std::string lines = defers();
  run_line("SAVE G");
  value_cell(id::DEFERCMDS) = NIL;
  run_line("LOAD G");
  EXPECT_EQ(defers(), lines);
}

// A save of what was loaded gives the same forms, each byte for byte; as
// loading defines in file order, the newest of the file ends up oldest, so
// the order comes back after a second round.
TEST_F(DeferFiles, SaveLoadSaveKeepsTheBytes) {
  // There is one public defer, so the order cannot change and a single round must give the same
  // file.
  define("ONLY", {"ADD 1", "x\x10"});
  define("$P", {"private"});
  run_line("SAVE ONE");
  const std::string first = read_host_file("ONE.SM");
  value_cell(id::DEFERCMDS) = NIL;
  run_line("LOAD ONE");
  // ONE.SM exists by now, so the save asks first. After a No the old file would stay, and the
  // comparison below would pass without a second save.
  YesAnswer = true;
  run_line("SAVE ONE");
  EXPECT_EQ(read_host_file("ONE.SM"), first);

  // GoldenT1 holds P, D. Loading defines P and then D, which puts D in front, so the first save
  // writes D, P; the second round turns them back. YesAnswer is still true, as each save
  // overwrites TWO.SM.
  value_cell(id::DEFERCMDS) = NIL;
  write_host_file("TWO.SM", GoldenT1);
  run_line("LOAD TWO");
  run_line("SAVE TWO");
  const std::string reversed = "(DEF_DEFER \"D\" '(\r\n\"ADD 1\"\r\n\"SIMP\"\r\n))\n\r\n\r(DEF_DEFER \"P\" '(\r\n\"MUL #\"\r\n))\n\r\n\r";
  EXPECT_EQ(read_host_file("TWO.SM"), reversed);
  value_cell(id::DEFERCMDS) = NIL;
  run_line("LOAD TWO");
  run_line("SAVE TWO");
  EXPECT_EQ(read_host_file("TWO.SM"), GoldenT1);
}

struct HostileCase {
  const char* label;
  std::string content;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

class HostileFile : public DeferFiles, public testing::WithParamInterface<HostileCase> {};

// Nothing of a refused file is defined or evaluated, and the machine's
// identifiers and names are as they were.
TEST_P(HostileFile, IsRefusedAsAWhole) {
  // A defer already there and changes not yet saved: a refused load must keep the first and must
  // not clear the second. The counts are taken after this definition, so a rise can only come from
  // the words of the file.
  define("KEEP", {"ADD 1"});
  DefersChanged = true;
  const LispValue display = value_cell(id::DISPLAY);
  const int identifiers = Identifiers.count;
  const int names = NamePool.used;
  const std::string before = defers();
  EXPECT_TRUE(load(GetParam().content));
  EXPECT_EQ(MessageTexts, std::vector<std::string>{"Not a defer file; nothing loaded."});
  EXPECT_EQ(defers(), before);
  // Shows that the SETQ of one case was not carried out.
  EXPECT_EQ(value_cell(id::DISPLAY), display);
  EXPECT_EQ(Identifiers.count, identifiers);
  EXPECT_EQ(NamePool.used, names);
  EXPECT_TRUE(DefersChanged);
}

// Most of the bad contents below stand after this form. It is valid alone, so a loader that
// defined forms as it read them would leave A behind and fail the test.
const std::string GoodForm = "(DEF_DEFER \"A\" '(\"ADD 1\"))\n";
// Each file breaks one rule. ABCDEFGHI has nine letters, one line is one character longer than
// LongestCommandText, and the word EOFL in the text must not pass for the end of the file, or the
// (QUIT) after it would go unseen. The control byte's literal is split because "\x01b" would be a
// single escape, and the binary case gives its length, 5, to keep the leading NUL.
const HostileCase HostileCases[] = {
    {"quit", GoodForm + "(QUIT)\n"},
    {"setq", "(SETQ DISPLAY 7)\n" + GoodForm},
    {"another_form", GoodForm + "(PRINT \"hello\")\n"},
    {"private_name", "(DEF_DEFER \"$A\" '(\"ADD 1\"))\n"},
    {"name_beginning_with_all", "(DEF_DEFER \"ALLOT\" '(\"ADD 1\"))\n"},
    {"identifier_name", "(DEF_DEFER A '(\"ADD 1\"))\n"},
    {"long_name", "(DEF_DEFER \"ABCDEFGHI\" '(\"ADD 1\"))\n"},
    {"number_line", "(DEF_DEFER \"A\" '(\"ADD 1\" 2))\n"},
    {"identifier_line", "(DEF_DEFER \"A\" '(ADD))\n"},
    {"no_lines", "(DEF_DEFER \"A\" '())\n"},
    {"dotted_lines", "(DEF_DEFER \"A\" '(\"x\" . \"y\"))\n"},
    {"unquoted_lines", "(DEF_DEFER \"A\" (LIST \"x\"))\n"},
    {"extra_element", "(DEF_DEFER \"A\" '(\"x\") \"y\")\n"},
    {"missing_lines", "(DEF_DEFER \"A\")\n"},
    {"tab_in_a_line", "(DEF_DEFER \"A\" '(\"a\tb\"))\n"},
    {"control_byte", "(DEF_DEFER \"A\" '(\"a\x01" "b\"))\n"},
    {"high_byte", "(DEF_DEFER \"A\" '(\"caf\xE9\"))\n"},
    {"line_too_long", "(DEF_DEFER \"A\" '(\"" + std::string(LongestCommandText + 1, 'x') + "\"))\n"},
    {"unknown_words", GoodForm + "(FROBNICATE WIDGETS)\n"},
    {"unknown_word_inside", "(DEF_DEFER \"A\" '(\"x\" ZORBLAX))\n"},
    {"the_word_EOFL", GoodForm + "EOFL\n(QUIT)\n"},
    {"a_number", GoodForm + "12\n"},
    {"a_huge_number", GoodForm + std::string(3000, '9') + "\n"},
    {"unclosed_form", GoodForm + "(DEF_DEFER \"B\" '(\"ADD 2\"\n"},
    {"unclosed_text", GoodForm + "(DEF_DEFER \"B\" '(\"ADD 2\n"},
    {"quote_at_the_end", GoodForm + "'"},
    {"stray_parenthesis", GoodForm + ")\n"},
    {"binary", std::string("\x00\xFF\x7F(\x01", 5)},
};
INSTANTIATE_TEST_SUITE_P(Load, HostileFile, testing::ValuesIn(HostileCases), NameFromPrintedCase());

// Every prefix of a good file either loads exactly the forms it holds
// whole (with nothing but line ends after them) or is refused.
TEST_F(DeferFiles, EveryPrefixLoadsItsWholeFormsOrIsRefused) {
  std::vector<std::size_t> form_ends;
  // In this file "))" occurs only where a form closes, so the place two characters on is a form's
  // end: 30 for the first.
  for (std::size_t at = GoldenT1.find("))"); at != std::string::npos; at = GoldenT1.find("))", at + 2)) {
    form_ends.push_back(at + 2);
  }
  ASSERT_EQ(form_ends.size(), 2u);
  const char* const after_forms[] = {"NIL", "((\"P\" \"MUL \x10\"))", "((\"D\" \"ADD 1\" \"SIMP\") (\"P\" \"MUL \x10\"))"};
  // Runs from the empty file to the whole one, both included. A cut at 29 lacks one parenthesis
  // and is refused; cuts at 30 to 34 hold P and perhaps some line ends, and load it; at 35 the
  // next form's parenthesis has begun and the file is refused, P included.
  for (std::size_t cut = 0; cut <= GoldenT1.size(); ++cut) {
    value_cell(id::DEFERCMDS) = NIL;
    const std::string prefix = GoldenT1.substr(0, cut);
    const std::size_t whole = static_cast<std::size_t>(std::count_if(form_ends.begin(), form_ends.end(),
                                                                     [&](std::size_t end) { return end <= cut; }));
    // The tail begins after the last whole form, or at the start if there is none. An empty tail
    // counts as line ends only, so the empty file is accepted and defines nothing.
    const std::size_t tail_start = whole == 0 ? 0 : form_ends[whole - 1];
    const bool only_line_ends = prefix.find_first_not_of("\r\n", tail_start) == std::string::npos;
    const bool refused = load(prefix);
    EXPECT_EQ(refused, !only_line_ends) << "cut at " << cut;
    EXPECT_EQ(defers(), refused ? "NIL" : after_forms[whole]) << "cut at " << cut;
  }
}

// Whatever the bytes, a load defines only good defers or nothing, never
// makes an identifier, and leaves the file closed and the notice gone.
void expect_sound_after_load(const std::string& label) {
  // The list's elements are pairs of a name text and its lines. ASSERT leaves only this helper, so
  // the calling test still goes on to its next check.
  for (LispValue rest = value_cell(id::DEFERCMDS); is_pair(rest); rest = cdr_of(rest)) {
    const LispValue defer = car_of(rest);
    ASSERT_TRUE(is_text(car_of(defer))) << label;
    ASSERT_TRUE(is_defer_name(text_chars(car_of(defer)), false)) << label;
    ASSERT_TRUE(are_defer_lines(cdr_of(defer))) << label;
  }
}

TEST_F(DeferFiles, RandomBytesAndMutationsLoadWholeOrNotAtAll) {
  std::mt19937 random(1414);
  const int identifiers = Identifiers.count;
  // Characters that mean something to the reader, so an insert is likely to change the structure
  // and not just a text. The - 1 at the use keeps the literal's closing NUL out of the choice.
  const char inserts[] = "()\"'; \n.";
  for (int round = 0; round < 400; ++round) {
    std::string content;
    // The rounds take turns: up to 199 random bytes; one to three bytes overwritten; one to three
    // characters put in; and a head and a tail of the good file joined, which loses or repeats its
    // middle.
    switch (round % 4) {
      case 0: {
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) content += static_cast<char>(random() % 256);
        break;
      }
      case 1:
        content = GoldenT1;
        for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips) {
          content[random() % content.size()] = static_cast<char>(random() % 256);
        }
        break;
      case 2:
        content = GoldenT1;
        for (int adds = 1 + static_cast<int>(random() % 3); adds > 0; --adds) {
          content.insert(random() % (content.size() + 1), 1, inserts[random() % (sizeof inserts - 1)]);
        }
        break;
      default:
        content = GoldenT1.substr(0, random() % GoldenT1.size()) + GoldenT1.substr(random() % GoldenT1.size());
        break;
    }
    value_cell(id::DEFERCMDS) = NIL;
    const bool refused = load(content);
    if (refused) {
      ASSERT_EQ(value_cell(id::DEFERCMDS), NIL) << "round " << round;
    }
    expect_sound_after_load("round " + std::to_string(round));
    ASSERT_EQ(Identifiers.count, identifiers) << "round " << round;
    // The stack must be empty after each round; a single value left behind per failed load would
    // add up over the rounds.
    ASSERT_EQ(StackTop, 0) << "round " << round;
  }
}

// A file whose lines do not fit the text store ends in the text store's failure with
// nothing of it defined, the file closed and the notice gone.
TEST_F(DeferFiles, AFileLargerThanTheTextStoreDefinesNothing) {
  // 120 forms of ten lines, each line a running number and 85 letters, come to more than 100,000
  // characters. Each form is good by itself, so it is the amount that fails. The failure comes as
  // a number in Messages, which is why load() is not used here.
  std::string content;
  for (int form = 0; form < 120; ++form) {
    content += "(DEF_DEFER \"F" + std::to_string(form) + "\" '(\r\n";
    // Distinct lines: equal texts share their bytes in the store.
    for (int line = 0; line < 10; ++line) {
      content += "\"" + std::to_string(form * 10 + line) + std::string(85, 'a' + line) + "\"\r\n";
    }
    content += "))\n\r\n\r";
  }
  define("KEEP", {"ADD 1"});
  write_host_file("BIG.SM", content);
  run_line("LOAD BIG");
  EXPECT_EQ(Messages, std::vector<int>{177});
  EXPECT_EQ(defers(), "((\"KEEP\" \"ADD 1\"))");
  EXPECT_FALSE(lisp_input_open());
  EXPECT_EQ(NoticesOpen, 0);
}

// ---- failing writes ------------------------------------------------------------------------

int write_room = -1;  // bytes the disk takes before every write fails
bool fail_fsync = false;
bool fail_rename = false;
// Takes what still fits and then fails as a full disk does. With room for 20, a write of 54 bytes
// answers 20, a short write, and the next answers -1 with ENOSPC. The room shrinks across calls,
// so it has to be set again for each case; -1 lifts the limit.
ssize_t limited_write(int fd, const void* buffer, std::size_t count) {
  if (write_room >= 0) {
    if (write_room == 0) {
      errno = ENOSPC;
      return -1;
    }
    count = std::min<std::size_t>(count, static_cast<std::size_t>(write_room));
    write_room -= static_cast<int>(count);
  }
  return ::write(fd, buffer, count);
}
int maybe_fsync(int fd) {
  if (fail_fsync) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int maybe_rename(const char* from, const char* to) {
  if (fail_rename) {
    errno = EACCES;
    return -1;
  }
  return ::rename(from, to);
}

TEST_F(DeferFiles, AFailedSaveLeavesTheEarlierFileAndTheChangesUnsaved) {
  host_file_calls.write = limited_write;
  host_file_calls.fsync = maybe_fsync;
  host_file_calls.rename = maybe_rename;
  write_host_file("T1.SM", GoldenT1);
  define("NEW", {"ADD 1", "ADD 2", "ADD 3"});
  // Asked after NEW is defined, so it is the exact length SAVE is about to write, and size - 1
  // lets all but the last byte through.
  const int size = static_cast<int>(defer_file_bytes().size());
  YesAnswer = true;
  struct Case {
    const char* label;
    int room;
    bool fsync_fails;
    bool rename_fails;
    int message;
  };
  // A failed write and a failed commit both give message 36; a failed rename, when the new bytes
  // are already complete, gives 124. Room -1 keeps the writes whole, so the last two cases get
  // past them.
  const Case cases[] = {
      {"nothing written", 0, false, false, 36}, {"one byte", 1, false, false, 36},
      {"half", 20, false, false, 36},           {"all but one", size - 1, false, false, 36},
      {"commit fails", -1, true, false, 36},    {"rename fails", -1, false, true, 124},
  };
  for (const Case& c : cases) {
    write_room = c.room;
    fail_fsync = c.fsync_fails;
    fail_rename = c.rename_fails;
    DefersChanged = true;
    Messages.clear();
    run_line("SAVE T1");
    EXPECT_EQ(Messages, std::vector<int>{c.message}) << c.label;
    EXPECT_EQ(read_host_file("T1.SM"), GoldenT1) << c.label;
    // The unfinished output must be gone too, not only the old file kept.
    EXPECT_EQ(entries(), std::vector<std::string>{"T1.SM"}) << c.label;
    EXPECT_TRUE(DefersChanged) << c.label;
    EXPECT_EQ(NoticesOpen, 0) << c.label;
  }
  // With the failures lifted, the same command now succeeds, so the failed attempts left nothing
  // that blocks a later save.
  write_room = -1;
  fail_fsync = fail_rename = false;
  run_line("SAVE T1");
  EXPECT_EQ(read_host_file("T1.SM"), "(DEF_DEFER \"NEW\" '(\r\n\"ADD 1\"\r\n\"ADD 2\"\r\n\"ADD 3\"\r\n))\n\r\n\r");
  EXPECT_FALSE(DefersChanged);
}

TEST_F(DeferFiles, OverwriteIsAskedAndNoKeepsTheFile) {
  // The name on disk is in small letters: SAVE T1 must still find it and ask. After Yes the new
  // bytes go under the existing name, so no T1.SM appears beside it.
  write_host_file("t1.sm", GoldenT1);
  define("NEW", {"ADD 1"});
  DefersChanged = true;
  YesAnswer = false;
  run_line("SAVE T1");
  EXPECT_EQ(Questions, std::vector<std::string>{"Overwrite?"});
  EXPECT_EQ(read_host_file("t1.sm"), GoldenT1);
  EXPECT_TRUE(DefersChanged);
  // The question comes before the notice; after a No none was opened.
  EXPECT_TRUE(Notices.empty());
  YesAnswer = true;
  run_line("SAVE T1");
  EXPECT_EQ(entries(), std::vector<std::string>{"t1.sm"});
  EXPECT_EQ(read_host_file("t1.sm"), "(DEF_DEFER \"NEW\" '(\r\n\"ADD 1\"\r\n))\n\r\n\r");
}

// ---- DDIR -----------------------------------------------------------------------------------------

TEST_F(DeferFiles, DdirListsTheDeferFilesOfADirectory) {
  make_directory("sub");
  // Two names that belong in the list, in mixed case and not in order, then three that do not: a
  // name of eleven letters, another extension and a file that begins with a dot.
  for (const char* name : {"sub/beta.sm", "sub/Alpha.SM", "sub/toolongname.sm", "sub/x.txt", "sub/.h.sm"}) {
    write_host_file(name, "x");
  }
  make_directory("sub/DIR.SM");
  run_line("DDIR sub");
  // One match for the whole row shows the capitals, the sorting and the width of a column, ten
  // characters.
  EXPECT_EQ(find_text(CgaMemory.data(), "ALPHA     BETA", 3).size(), 1u);
  EXPECT_TRUE(find_text(CgaMemory.data(), "TOOLONG", 3).empty());
  EXPECT_TRUE(find_text(CgaMemory.data(), "DIR", 3).empty());
  EXPECT_TRUE(Messages.empty());
  // A missing name, a plain file, a wildcard, a device name and a directory with the ending .SM
  // all get the same message, 163. DDIR with no argument has one of its own, 156.
  for (const char* path : {"none", "sub\\x.txt", "s*", "NUL", "sub\\DIR.SM"}) {
    Messages.clear();
    run_line(std::string("DDIR ") + path);
    EXPECT_EQ(Messages, std::vector<int>{163}) << path;
  }
  Messages.clear();
  run_line("DDIR");
  EXPECT_EQ(Messages, std::vector<int>{156});
}

// Sixty names to a page; Down shows the next.
TEST_F(DeferFiles, DdirShowsSixtyNamesAPage) {
  // N100 to N160: three digits each, so the order by letters is the order by number and N160 is
  // alone on the second page.
  for (int n = 0; n < 61; ++n) write_host_file("N" + std::to_string(100 + n) + ".SM", "x");
  Keys = {0xD0};
  run_line("DDIR .\\");
  EXPECT_EQ(find_text(CgaMemory.data(), "N160", 3).size(), 1u);
  // The first page must be gone from the screen, not just have the new name written over its
  // start.
  EXPECT_TRUE(find_text(CgaMemory.data(), "N159", 3).empty());
  EXPECT_TRUE(Keys.empty());
}

}  // namespace
