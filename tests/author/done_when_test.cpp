// The authoring tool and the system together, as a new author meets them:
// the small course, the help course and the four hand-made lesson data
// files with the calculator's help keys in batch mode, and the example
// picture compiled, rendered, listed back and imported.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lessons/lesson_file_fixture.h"
#include "platform/snapshot.h"
#include "support/run_program.h"
#include "support/temp_directory.h"

namespace {

using lesson_file_test::Bytes;

std::string data_file(const std::string& path) {
  std::ifstream in(std::string(VELMAR_TEST_DATA) + "/" + path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class DoneWhen : public TempDirectoryTest {
 protected:
  ProgramRun author(const std::vector<std::string>& args, const std::string& input = "") {
    return run_velmar_author(args, input, root);
  }
  ProgramRun batch(const std::string& dat, const std::string& input) {
    return run_velmar({"--batch", dat, "u.bkm", "."}, input, root);
  }
};

TEST_F(DoneWhen, TheSmallCourseIsExactlyItsEightyThreeBytes) {
  make_directory("tiny");
  make_directory("tiny/lessons");
  write_host_file("tiny/lessons/menu.bin", "ABAC");
  ASSERT_EQ(author({"build", "tiny", "-o", "tiny.dat"}).exit_code, 0);
  const Bytes expected = {
      0x56, 0x4c, 0x01, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x30, 0x00,                          // header
      0x68, 0x75, 0x66, 0x66, 0x6d, 0x61, 0x6e, 0x00, 0x00, 0x00, 0x3c, 0x00, 0x00, 0x00, 0x14, 0x00,  // huffman
      0x6d, 0x65, 0x6e, 0x75, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x03, 0x00,  // menu
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                  // end entry
      0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x41, 0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x42,  // tree
      0x00, 0x00, 0x00, 0x43,                                                                          //
      0x04, 0x00, 0x4c};                                                                               // menu
  const std::string file = read_host_file("tiny.dat");
  EXPECT_EQ(Bytes(file.begin(), file.end()), expected);

  const ProgramRun list = author({"list", "tiny.dat"});
  EXPECT_EQ(list.out, "huffman tree 60 20 5\nmenu compressed 80 3 4\n");
  EXPECT_EQ(list.exit_code, 0);
  const ProgramRun decode = author({"decode", "tiny.dat", "MENU"});
  EXPECT_EQ(decode.out, "ABAC");
  EXPECT_EQ(decode.exit_code, 0);
  const ProgramRun extract = author({"extract", "tiny.dat", "menu"});
  EXPECT_EQ(extract.out, std::string("\x04\x00\x4c", 3));
  EXPECT_EQ(author({"check", "tiny.dat"}).exit_code, 0);
}

// The help course from its lesson sources: help0 assembles to exactly the
// bytes its lines describe, the disassembler gives it back, and the pages
// hand the calculator their variables in batch mode.
TEST_F(DoneWhen, TheHelpCourseShowsItsPagesInBatchMode) {
  make_directory("hc");
  make_directory("hc/help");
  for (const char* page : {"help0", "help1", "factor"}) {
    write_host_file(std::string("hc/help/") + page + ".les", data_file(std::string("courses/hc/help/") + page + ".les"));
  }
  ASSERT_EQ(author({"asm", "hc/help/help0.les", "-o", "h0.bin"}).exit_code, 0);
  const Bytes expected = {
      0x40, 0xba, 0xea, 0x40, 0xbb, 0xe0, 0x40, 0xbc, 0xf4, 0x40, 0xbd, 0xfd, 0x39, 0x30, 0x40, 0xbf, 0xfd, 0x18,
      0xfc, 0x40, 0xc0, 0xfe, 0xa0, 0x86, 0x01, 0x00, 0x40, 0xc1, 0x12, 0xd1, 0x40, 0xc4, 0x01, 0xd1, 0xe9, 0x40,
      0xc6, 0x12, 0x5f, 0x12, 0xd1, 0x40, 0xc7, 0x5f, 0x12, 0x5f, 0x12, 0xd1, 0x40, 0xc9, 0x10, 0x02, 0xd1, 0xd2,
      0x40, 0xca, 0x10, 0x00, 0x40, 0xcb, 0x2c, 0x40, 0xcc, 0x5f, 0x72, 0x40, 0xcd, 0xfc, 0x68, 0x69, 0x00, 0x40,
      0xce, 0x39, 0x2c, 0xd1, 0xed, 0x71, 0x7b, 0x01, 0xd1, 0xeb, 0x38, 0x7b, 0xec, 0x40, 0xd0, 0x7b, 0x6a};
  const std::string h0 = read_host_file("h0.bin");
  EXPECT_EQ(Bytes(h0.begin(), h0.end()), expected);
  ASSERT_EQ(author({"build", "hc", "-o", "hc.dat"}).exit_code, 0);
  EXPECT_EQ(author({"decode", "hc.dat", "help1"}).out, std::string("\x40\xcf\xf1\x6a", 4));
  EXPECT_EQ(author({"decode", "hc.dat", "factor"}).out, std::string("\x40\xd3\x03\xec\xd1\x6a", 6));
  const ProgramRun dis = run_shell("cd '" + root + "' && '" VELMAR_AUTHOR_BINARY "' dis hc.dat help0 > d.les && '"
                                   VELMAR_AUTHOR_BINARY "' asm d.les -o d.bin && cmp h0.bin d.bin");
  EXPECT_EQ(dis.exit_code, 0) << dis.err;

  const ProgramRun run = batch("hc.dat", data_file("batch/help_pages.in"));
  EXPECT_EQ(run.out, data_file("batch/help_pages.out"));
  EXPECT_EQ(run.exit_code, 0);

  // A page above the limit: the build refuses it and the file stays.
  const std::string built = read_host_file("hc.dat");
  write_host_file("hc/help/help2.bin", std::string(5001, 'A'));
  const ProgramRun refused = author({"build", "hc", "-o", "hc.dat"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("help/help2.bin"), std::string::npos) << refused.err;
  EXPECT_EQ(read_host_file("hc.dat"), built);
}

// Help pages whose code the interpreter refuses end the run with the
// number of the refusal and print nothing.
TEST_F(DoneWhen, BadHelpPagesEndTheRunWithTheirNumber) {
  struct Case {
    std::string page;
    int exit;
  };
  const Case cases[] = {
      {"\x08", 106},             // bad opcode 8
      {"\x25\xF5", 105},         // 37, then expression byte 0xF5
      {"\x40\xBA", 105},         // 64 and a, then the member ends inside an expression
      {std::string("\x3B\x05\x00", 3), 106},  // a jump to offset 5 of a 3-byte member
  };
  for (const Case& c : cases) {
    ASSERT_EQ(std::system(("rm -rf '" + root + "/bad'").c_str()), 0);
    make_directory("bad");
    make_directory("bad/help");
    write_host_file("bad/help/help0.bin", c.page);
    ASSERT_EQ(author({"build", "bad", "-o", "bad.dat"}).exit_code, 0);
    const ProgramRun run = batch("bad.dat", "HELP\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exit_code, c.exit);
  }
}

// A loop's break question, answered No, leaves the page as SKIP does.
TEST_F(DoneWhen, TheBreakQuestionEndsALoop) {
  make_directory("lp");
  make_directory("lp/lessons");
  write_host_file("lp/lessons/loop.les", "here: jump here\n");
  ASSERT_EQ(author({"build", "lp", "-o", "lp.dat"}).exit_code, 0);
  write_host_file("k.keys", "{Ctrl+Break}n");
  EXPECT_EQ(run_velmar({"--headless", "--member=loop", "--keys=k.keys", "lp.dat", "u.bkm", "."}, "", root).exit_code, 0);
}

TEST_F(DoneWhen, TheFourHandMadeFilesGiveTheirHelpAnswersAndFindings) {
  struct Case {
    const char* file;
    const char* answer;
    int run_exit;
    int check_exit;
    const char* error_where;  // the check's error line begins so
  };
  // help0 of h5000.dat is 5000 bytes 0x41: opcode 65's first operand
  // decodes as FACTOR of FACTOR of ... past 200 levels.
  const Case cases[] = {
      {"h5000.dat", "", 105, 0, nullptr},
      {"h5001.dat", "! No help available.\n", 0, 1, "help0: error: "},
      {"loop.dat", "! No help available.\n", 0, 1, "huffman: error: "},
      {"far.dat", "! No help available.\n", 0, 1, "directory: error: "},
  };
  for (const Case& c : cases) {
    write_host_file(c.file, data_file(std::string("lesson_files/") + c.file));
    const ProgramRun run = batch(c.file, data_file("batch/help_command.in"));
    EXPECT_EQ(run.out, c.answer) << c.file;
    EXPECT_EQ(run.exit_code, c.run_exit) << c.file;
    const ProgramRun check = author({"check", c.file});
    EXPECT_EQ(check.exit_code, c.check_exit) << c.file;
    if (c.error_where) {
      EXPECT_NE(("\n" + check.out).find(std::string("\n") + c.error_where), std::string::npos) << check.out;
    }
  }
}

TEST_F(DoneWhen, TheExamplePictureCompilesRendersListsAndImports) {
  write_host_file("t.pic",
                  "colour white\ndot (2,1)\ndot (4,2)\ntext (8,150) \"AB\\nCD\"\ncircle (160,100) 40\n"
                  "rect (150,90) (170,110)\nbackground magenta\nblock (148,88) (151,91)\nline (0,12) (319,12)\n");
  ASSERT_EQ(author({"picture", "t.pic", "-o", "t.bin"}).exit_code, 0);
  const Bytes expected = {0x00, 0x26, 0x2e, 0x30, 0x26, 0x51, 0x51, 0x0f, 0xc0, 0x40, 0x96, 0x41, 0x42, 0x0d,
                          0x43, 0x44, 0x00, 0x2f, 0xc4, 0xe0, 0x62, 0x00, 0x28, 0x30, 0xbb, 0x76, 0x8a, 0x14,
                          0x24, 0x02, 0x2a, 0x76, 0x5b, 0x39, 0xfb, 0x67, 0xb4, 0xc9, 0xf8, 0x00};
  const std::string bin = read_host_file("t.bin");
  EXPECT_EQ(Bytes(bin.begin(), bin.end()), expected);

  ASSERT_EQ(author({"render", "t.pic", "-o", "t.png"}).exit_code, 0);
  RgbImage image;
  std::string error;
  ASSERT_TRUE(read_png(root + "/t.png", image, error)) << error;
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  auto colour = [&](int x, int y) {
    const std::uint8_t* p = image.pixels.data() + 3 * ((199 - y) * 320 + x);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  for (int x = 0; x < 320; ++x) EXPECT_EQ(colour(x, 12), 0xFFFFFF) << x;
  for (int x = 148; x <= 151; ++x) {
    for (int y = 88; y <= 91; ++y) EXPECT_EQ(colour(x, y), 0xFF55FF) << x << "," << y;
  }
  EXPECT_EQ(colour(2, 1), 0x000000);
  EXPECT_EQ(colour(4, 2), 0x000000);

  const ProgramRun listed = author({"unpicture", "t.bin"});
  ASSERT_EQ(listed.exit_code, 0);
  write_host_file("u.pic", listed.out);
  ASSERT_EQ(author({"picture", "u.pic", "-o", "u.bin"}).exit_code, 0);
  EXPECT_EQ(read_host_file("u.bin"), bin);

  ASSERT_EQ(author({"import-png", "t.png", "-o", "i.pic"}).exit_code, 0);
  ASSERT_EQ(author({"render", "i.pic", "-o", "i.png"}).exit_code, 0);
  RgbImage imported;
  ASSERT_TRUE(read_png(root + "/i.png", imported, error)) << error;
  EXPECT_EQ(imported.pixels, image.pixels);
}

}  // namespace
