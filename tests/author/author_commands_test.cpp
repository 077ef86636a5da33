// The subcommands as run from the shell: one course per build refusal
// (message naming the path and figures, no file written, a good file left
// alone), the outputs of list, extract and decode, damaged files given to
// each reader, and usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "lessons/lesson_file_fixture.h"
#include "support/test_names.h"
#include "support/run_program.h"
#include "support/temp_directory.h"

namespace {

using namespace lesson_file_test;

// Runs the author program's subcommands on files in a temporary directory and judges them by exit
// code, output, error text and the files left behind. A refused input exits with 1 and a usage
// error with 64. The build refusals come from a table whose rows each fill a course "c" and give a
// part of the expected message. The reading subcommands start from a course that CourseTest builds
// in SetUp, and the damage tests alter a copy of that file, so they depend on the order in which
// the build stores its members.
class AuthorTest : public TempDirectoryTest {
 public:
  // Runs with `root` as the last argument, so relative names such as "c" and "c.dat" mean the same
  // files that put and write_host_file make.
  ProgramRun author(const std::vector<std::string>& args) { return run_velmar_author(args, "", root); }

  // Makes the folders of `path` and writes the file.
  void put(const std::string& path, const std::string& text) {
    // The folders must exist before the write. For a name without a folder, such as "bad.pic", the
    // parent is the root itself and nothing is made.
    std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
    write_host_file(path, text);
  }
  bool exists(const std::string& path) { return std::filesystem::exists(root + "/" + path); }
};

// The same count and seed give the same bytes on every run. The values are spread almost evenly,
// so Huffman coding cannot shrink them much, and the size cases rely on this.
std::string random_bytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A course table naming `name` once.
std::string contents_naming(const std::string& name) {
  // The first record starts at offset 3 and its name at offset 7, so "intro" fills bytes 7 to 11
  // and the zeros after it end the name. A name must stay within 8 characters: a tenth would land
  // on offset 16, which is set below.
  std::string table(1753, '\0');
  table[3] = 1;
  table[4] = 1;
  for (std::size_t i = 0; i < name.size(); ++i) table[3 + 4 + i] = name[i];
  table[3 + 13] = 1;
  return table;
}

// One course that build must refuse. `make` is a free function given the running test, so what it
// calls on AuthorTest has to be public. `message` is matched as a substring, so a row can leave
// out a figure that depends on the compression.
struct Refusal {
  const char* name;
  std::function<void(AuthorTest&)> make;  // fills the course "c"
  const char* message;                    // a part of the message
};

// gtest finds this overload through the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// The first row makes nothing, so build meets a missing directory. A new row should break one rule
// only, since the test looks for one message and a second fault could be reported in its place.
const Refusal Refusals[] = {
    {"no course directory", [](AuthorTest&) {}, "c: not a course directory"},
    {"an unknown file at the top", [](AuthorTest& t) { t.put("c/notes.txt", "x"); },
     "c/notes.txt: unknown file (a course holds"},
    {"an unknown folder", [](AuthorTest& t) { t.put("c/sounds/a.bin", "x"); }, "c/sounds: unknown file"},
    {"an unknown file in lessons", [](AuthorTest& t) { t.put("c/lessons/a.txt", "x"); }, "c/lessons/a.txt: unknown file"},
    {"a folder in lessons", [](AuthorTest& t) { t.put("c/lessons/deep/a.bin", "x"); }, "c/lessons/deep: unknown file"},
    {"a lesson source with an error", [](AuthorTest& t) { t.put("c/lessons/intro.les", "return\n x"); },
     "c/lessons/intro.les:2:2: unknown mnemonic x"},
    {"a help source with an error", [](AuthorTest& t) { t.put("c/help/help0.les", "ink"); },
     "c/help/help0.les:1:4: ink takes 1 operand(s)"},
    {"a help source above 5000 bytes",
     [](AuthorTest& t) {
       std::string source;
       for (int i = 0; i < 5001; ++i) source += "return\n";
       t.put("c/help/help0.les", source);
     },
     "c/help/help0.les:5001:1: the member passes 5000 bytes here"},
    {"a course table source naming no lesson", [](AuthorTest& t) {
       // The column is that of the word member: "activity " and "levels=1 " take nine characters
       // each, so it starts at column 19.
       t.put("c/contents.txt", "course T1\nactivity levels=1 member=intro\n");
     },
     "c/contents.txt:2:19: member \"intro\" is no lesson member of the course"},
    {"both course tables", [](AuthorTest& t) {
       // The binary table has the right size of 1753 bytes, so its size gives no reason to refuse
       // it before the clash is seen.
       t.put("c/contents.txt", "course T1\n");
       t.put("c/contents.bin", std::string(1753, '\0'));
     },
     "c/contents.txt: the course table is given twice, also as c/contents.bin (keep one)"},
    {"a name of nine characters", [](AuthorTest& t) { t.put("c/lessons/abcdefghi.bin", "x"); },
     "c/lessons/abcdefghi.bin: the name \"abcdefghi\" is not 1 to 8 letters, digits or _"},
    {"a name with a dash", [](AuthorTest& t) { t.put("c/lessons/a-b.bin", "x"); }, "the name \"a-b\" is not"},
    {"a name with two dots", [](AuthorTest& t) { t.put("c/pictures/a.b.pic", "x"); }, "the name \"a.b\" is not"},
    {"the tree's name", [](AuthorTest& t) { t.put("c/lessons/Huffman.bin", "x"); },
     "c/lessons/Huffman.bin: \"huffman\" is the name of the tool's own code tree"},
    {"contents below the top", [](AuthorTest& t) { t.put("c/lessons/contents.bin", "x"); },
     "c/lessons/contents.bin: \"contents\" is the course table"},
    {"one name twice", [](AuthorTest& t) {
       // The names differ in case and lie in different folders, yet they clash: lookup ignores
       // case, and the folders are not part of a member's name.
       t.put("c/lessons/Menu.bin", "x");
       t.put("c/help/MENU.bin", "y");
     },
     "its name is also"},
    {"a picture and a lesson of one name", [](AuthorTest& t) {
       // Kinds share one directory too, so a picture cannot take a lesson's name.
       t.put("c/lessons/title.bin", "x");
       t.put("c/pictures/TITLE.pic", "dot (1,1)");
     },
     "its name is also"},
    {"an empty lesson", [](AuthorTest& t) { t.put("c/lessons/a.bin", ""); },
     "c/lessons/a.bin: 0 bytes; a compressed member holds 1 to 65535"},
    {"a lesson above 65535 bytes", [](AuthorTest& t) { t.put("c/lessons/a.bin", std::string(65536, 'x')); },
     "c/lessons/a.bin: 65536 bytes; a compressed member holds 1 to 65535"},
    {"a lesson above the load area", [](AuthorTest& t) { t.put("c/lessons/a.bin", random_bytes(15000, 1)); },
     "bytes compressed, above the 14284 of the load area"},
    {"a help page above 5000 decoded", [](AuthorTest& t) { t.put("c/help/help1.bin", std::string(5001, 'A')); },
     "c/help/help1.bin: a help page of 5001 bytes decoded, above the 5000"},
    // A lesson of one byte value makes every other value's code longer
    // than 8 bits.
    {"a help page above 5000 compressed", [](AuthorTest& t) {
       // The page's 4990 bytes are within the decoded limit of 5000, so only its compressed size
       // can be refused. At 9 bits or more a byte they need about 5600 bytes. The big lesson
       // matters because one code tree serves all the members.
       t.put("c/lessons/big.bin", std::string(60000, 'x'));
       t.put("c/help/help2.bin", random_bytes(4990, 2));
     },
     "bytes compressed, above the 5000 of a help page"},
    {"a picture list above 2000", [](AuthorTest& t) {
       // 700 dots at three bytes each make 2100 bytes, above the limit of 2000. The x coordinate
       // alternates between 0 and 300 so that each step stays a long one.
       std::string source;
       // Steps of 300: three bytes each.
       for (int i = 0; i < 700; ++i) source += "dot (" + std::to_string(i % 2 * 300) + ", 100)\n";
       t.put("c/pictures/title.pic", source);
     },
     "c/pictures/title.pic:"},
    {"a picture member above 2000", [](AuthorTest& t) { t.put("c/pictures/title.bin", std::string("\x07\xD1", 2)); },
     "c/pictures/title.bin: a list of 2001 bytes, above the 2000"},
    {"a picture member of another size", [](AuthorTest& t) {
       // The length says 3, which needs a file of 5 bytes, but only one byte follows it. The
       // explicit count is needed because the text starts with a zero byte, which would otherwise
       // end the string at once.
       t.put("c/pictures/STOPSIGN.bin", std::string("\x00\x03\x27", 3));
     },
     "c/pictures/STOPSIGN.bin: 3 bytes, not a picture member's 2-byte length and the 3 bytes it says"},
    {"a picture source with an error", [](AuthorTest& t) { t.put("c/pictures/logo.pic", "dot (1,1)\ncolour pink\n"); },
     "c/pictures/logo.pic:2:8: unknown colour pink"},
    {"an image of a fifth colour", [](AuthorTest& t) { t.put("c/pictures/logo.png", "not a png"); },
     "c/pictures/logo.png: not a readable PNG image"},
    {"a course table of another size", [](AuthorTest& t) { t.put("c/contents.bin", std::string(1752, '\0')); },
     "c/contents.bin: 1752 bytes; the course table is exactly 1753"},
    {"a course table naming a missing lesson", [](AuthorTest& t) {
       // The course has a lesson, menu, but not the one the record names, so the lookup for record
       // 1 fails.
       t.put("c/contents.bin", contents_naming("intro"));
       t.put("c/lessons/menu.bin", "x");
     },
     "c/contents.bin: error: record 1 names \"intro\", which finds no compressed member"},
    {"200 members with the tree", [](AuthorTest& t) {
       // 199 lessons and the tree make 200 members, one more than fits. TheLargestCourseBuilds
       // covers the other side of this limit with 198.
       for (int i = 0; i < 199; ++i) t.put("c/lessons/l" + std::to_string(i) + ".bin", "x");
     },
     "c: 200 members with \"huffman\", above the 199 a directory holds"},
};

// Adds the parameter through WithParamInterface because the fixture already brings gtest's Test
// base; TestWithParam would bring a second one.
class BuildRefusalTest : public AuthorTest, public testing::WithParamInterface<Refusal> {};

// Builds each bad course twice: first with no output file present, then over an existing one,
// since a build could keep either promise and break the other.
TEST_P(BuildRefusalTest, NamesThePathAndWritesNoFile) {
  const Refusal& r = GetParam();
  // Must come before the first build, as it is what fills the course directory.
  r.make(*this);
  const ProgramRun run = author({"build", "c", "-o", "c.dat"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
  EXPECT_FALSE(exists("c.dat"));
  // Nor is a good file replaced, nor a temporary left beside it.
  write_host_file("c.dat", "good");
  // The course is unchanged, so this build fails for the same reason, now with c.dat in its way.
  EXPECT_EQ(author({"build", "c", "-o", "c.dat"}).exit_code, 1);
  // Compared as a bool, so a failure does not print the contents of a whole course file.
  EXPECT_TRUE(read_host_file("c.dat") == "good");
  int files = 0;
  // Adds 1 for each regular file directly under the root. The course folder "c" is a directory and
  // does not count, so c.dat alone gives 1, and a temporary file left beside it would give 2.
  for (const auto& entry : std::filesystem::directory_iterator(root)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

INSTANTIATE_TEST_SUITE_P(Courses, BuildRefusalTest, testing::ValuesIn(Refusals),
                         NameFromPrintedCase());

// The accepted side of the directory limit. Each lesson has its own text, "x0" to "x197", so a
// lookup that found the wrong entry would show in the output.
TEST_F(AuthorTest, TheLargestCourseBuilds) {
  // 198 lessons and the tree: 199 entries and the end fill the directory.
  for (int i = 0; i < 198; ++i) put("c/lessons/l" + std::to_string(i) + ".bin", "x" + std::to_string(i));
  EXPECT_EQ(author({"build", "c", "-o", "c.dat"}).exit_code, 0);
  EXPECT_EQ(author({"decode", "c.dat", "L197"}).out, "x197");
}

// A whole course: table, menu, lessons, pictures from each kind of source,
// a picture only for embedding, hidden files and authors' notes left out.
class CourseTest : public AuthorTest {
 protected:
  // The ASSERT on the build matters: gtest skips the test body after a fatal failure in SetUp, so
  // no test goes on to read a c.dat that was never written.
  void SetUp() override {
    AuthorTest::SetUp();
    put("c/contents.bin", contents_naming("Intro"));
    put("c/lessons/menu.bin", "MENU CODE");
    put("c/lessons/Intro.bin", "INTRO CODE");
    put("c/help/help0.bin", "PAGE ZERO");
    put("c/pictures/title.pic", "colour cyan\ndot (5,5)\n");
    // A whole picture member, a length of 2 and its two bytes. It is expected back unchanged from
    // extract, while title.pic has to be compiled first.
    put("c/pictures/STOPSIGN.bin", std::string("\x00\x02\x26\x51", 4));
    put("c/pictures/logo.pic", "dot (1,1)\n");
    // Hidden files and README.md, in either case and in any of these folders, are passed over,
    // while the refusal table shows that notes.txt stops the build.
    put("c/.notes", "left out");
    put("c/lessons/.swap", "left out");
    put("c/README.md", "left out");
    put("c/help/readme.md", "left out");
    ASSERT_EQ(author({"build", "c", "-o", "c.dat"}).exit_code, 0);
  }
};

TEST_F(CourseTest, ListNamesKindsOffsetsSizesAndDetails) {
  const ProgramRun run = author({"list", "c.dat"});
  EXPECT_EQ(run.exit_code, 0);
  // huffman first, then the upper-cased names' order.
  std::istringstream lines(run.out);
  std::vector<std::string> names, kinds, details;
  // Reads five fields a turn and ignores line ends, so each line must have exactly five words; one
  // missing field would shift all the names after it.
  for (std::string name, kind, offset, size, detail; lines >> name >> kind >> offset >> size >> detail;) {
    names.push_back(name);
    kinds.push_back(kind);
    details.push_back(detail);
  }
  // Sorting by the stored spelling would put STOPSIGN ahead of contents, since capitals come
  // before small letters in ASCII. Compared in upper case it falls between menu and title.
  EXPECT_EQ(names, (std::vector<std::string>{"huffman", "contents", "help0", "Intro", "menu", "STOPSIGN", "title"}));
  EXPECT_EQ(kinds, (std::vector<std::string>{"tree", "table", "compressed", "compressed", "compressed", "picture",
                                             "picture"}));
  EXPECT_EQ(details[1], "1");   // one activity before the end record
  EXPECT_EQ(details[2], "9");   // N of "PAGE ZERO"
  EXPECT_EQ(details[5], "2");   // L
  EXPECT_EQ(details[6], "5");   // colour cyan, a dot two bytes away
  // The members are texts, not lesson code: warnings only.
  const ProgramRun check = author({"check", "c.dat"});
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.out.find(": error: "), std::string::npos) << check.out;
}

TEST_F(CourseTest, ExtractGivesStoredBytesAndDecodeTheLessonsBytes) {
  EXPECT_EQ(author({"decode", "c.dat", "intro"}).out, "INTRO CODE");
  EXPECT_EQ(author({"extract", "c.dat", "stopsign"}).out, std::string("\x00\x02\x26\x51", 4));
  EXPECT_EQ(author({"extract", "c.dat", "title", "-o", "t.bin"}).exit_code, 0);
  // The two length bytes say 5 and five list bytes follow, 7 in all. The test that cuts the file
  // short counts on this size.
  EXPECT_EQ(read_host_file("t.bin"), std::string("\x00\x05\x2e\x20\x26\x82\x85", 7));
  // The listing is written anew from the stored bytes, so the source's "(5,5)" comes back as "(5,
  // 5)".
  EXPECT_EQ(author({"unpicture", "c.dat", "TITLE"}).out, "colour cyan\ndot (5, 5)\n");
  EXPECT_EQ(author({"extract", "c.dat", "contents"}).out, contents_naming("Intro"));

  // Decoding applies to compressed members only. A picture is found but refused by its kind, with
  // a message different from that for a name not found.
  const ProgramRun picture = author({"decode", "c.dat", "title"});
  EXPECT_EQ(picture.exit_code, 1);
  EXPECT_NE(picture.err.find("title is a picture member"), std::string::npos) << picture.err;
  const ProgramRun missing = author({"decode", "c.dat", "outro"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("c.dat: no member outro"), std::string::npos) << missing.err;
  EXPECT_EQ(author({"extract", "c.dat", "logo"}).exit_code, 1);  // compiled and checked, not stored
}

TEST_F(CourseTest, DamagedFilesAreReportedAsTheCheckReportsThem) {
  std::string file = read_host_file("c.dat");
  // The directory's offset past the end.
  file[4] = '\x7F';
  write_host_file("d.dat", file);
  // The five readers must give this same text on standard error, while check gives it on standard
  // output, because findings are what check is asked for.
  const std::string line = "directory: error: at offset";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"list", "d.dat"},
                                             {"extract", "d.dat", "menu"},
                                             {"decode", "d.dat", "menu"},
                                             {"unpicture", "d.dat", "title"},
                                             {"render", "d.dat", "title", "-o", "d.png"}}) {
    const ProgramRun run = author(args);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    EXPECT_NE(run.err.find(line), std::string::npos) << args[0] << ": " << run.err;
  }
  const ProgramRun check = author({"check", "d.dat"});
  EXPECT_EQ(check.exit_code, 1);
  // rfind with position 0 can match only at the start, so the directory's damage has to be the
  // first thing check reports.
  EXPECT_EQ(check.out.rfind(line, 0), 0u);
  EXPECT_FALSE(exists("d.png"));
}

// Relies on title being stored last: cutting two bytes from the file leaves 5 of its 7 and touches
// no other member.
TEST_F(CourseTest, AMemberCutShortIsNotExtractedButItsDamageReported) {
  std::string file = read_host_file("c.dat");
  file.resize(file.size() - 2);  // into the last member, "title"
  write_host_file("d.dat", file);
  const ProgramRun extract = author({"extract", "d.dat", "title"});
  EXPECT_EQ(extract.exit_code, 1);
  EXPECT_NE(extract.err.find("title: error: the file holds 5 of its 7 bytes"), std::string::npos) << extract.err;
  const ProgramRun list = author({"list", "d.dat"});
  // The damage makes list exit with 1, yet it still prints the member's line on standard output
  // and puts the error on standard error.
  EXPECT_EQ(list.exit_code, 1);
  EXPECT_NE(list.out.find("title picture"), std::string::npos);
  EXPECT_NE(list.err.find("title: error: its 7 bytes"), std::string::npos) << list.err;
  // The other members are still given.
  EXPECT_EQ(author({"decode", "d.dat", "menu"}).out, "MENU CODE");
}

// None of the named files exist here. Exit code 64, not 1, therefore shows that the arguments are
// judged before a file is opened. The rows cover missing and surplus operands, an option without
// its value, an unknown option, a malformed value and an option given twice.
TEST_F(AuthorTest, UsageErrorsExitWith64) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"unknown"},
           {"build", "c"},
           {"build", "c", "-o"},
           {"list"},
           {"list", "a.dat", "b.dat"},
           {"extract", "a.dat"},
           {"check", "a.dat", "--blue"},
           {"render", "t.pic"},
           {"import-png", "a.png", "--at=1"},
           {"picture", "a.pic", "-o", "x", "-o", "y"},
       }) {
    const ProgramRun run = author(args);
    // The first row has no arguments, so args[0] may be read only after the check for an empty
    // list.
    EXPECT_EQ(run.exit_code, 64) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(run.err.empty());
  }
  const ProgramRun help = author({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("build DIR -o FILE.DAT"), std::string::npos);
}

TEST_F(AuthorTest, PictureInputsAreRefusedWithClearMessages) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The second line has 10 characters and lacks its end point, so the error stands at column 11,
  // just past the text.
  put("bad.pic", "dot (1,1)\nline (1,1)\n");
  // A length of 9 calls for 11 bytes in all, and the file has 3.
  put("long.bin", std::string("\x00\x09\x26", 3));
  // The file exists, so picture can refuse it only for its extension, whereas import-png looks at
  // its content.
  put("five.txt", "x");
  const Case cases[] = {
      {{"picture", "bad.pic"}, "bad.pic:2:11: missing operand: a point"},
      {{"picture", "missing.pic"}, "missing.pic: cannot be read"},
      {{"picture", "five.txt"}, "five.txt: neither picture source (.pic) nor an image (.png)"},
      {{"unpicture", "long.bin"}, "long.bin: 3 bytes, fewer than a picture member's length and the 9 bytes it says"},
      {{"import-png", "five.txt"}, "five.txt: not a readable PNG image"},
      {{"render", "bad.pic", "-o", "x.png"}, "bad.pic:2:11:"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = author(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(exists("x.png"));
}

}  // namespace
