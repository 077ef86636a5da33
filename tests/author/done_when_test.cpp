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

TEST_F(DoneWhen, TheHelpCourseShowsItsPagesInBatchMode) {
  make_directory("course");
  make_directory("course/help");
  write_host_file("course/help/help0.bin", std::string(5000, 'A'));
  write_host_file("course/help/factor.bin", "FACTOR HELP");
  ASSERT_EQ(author({"build", "course", "-o", "course.dat"}).exit_code, 0);
  EXPECT_EQ(author({"check", "course.dat"}).exit_code, 0);
  EXPECT_EQ(author({"decode", "course.dat", "HELP0"}).out, std::string(5000, 'A'));

  const ProgramRun run = batch("course.dat", data_file("batch/help_pages.in"));
  EXPECT_EQ(run.out, data_file("batch/help_pages.out"));
  EXPECT_EQ(run.exit_code, 0);

  // A page above the limit: the build refuses it and the file stays.
  const std::string built = read_host_file("course.dat");
  write_host_file("course/help/help1.bin", std::string(5001, 'A'));
  const ProgramRun refused = author({"build", "course", "-o", "course.dat"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("help/help1.bin"), std::string::npos) << refused.err;
  EXPECT_EQ(read_host_file("course.dat"), built);
}

TEST_F(DoneWhen, TheFourHandMadeFilesGiveTheirHelpAnswersAndFindings) {
  struct Case {
    const char* file;
    const char* answer;
    int check_exit;
    const char* error_where;  // the check's error line begins so
  };
  const Case cases[] = {
      {"h5000.dat", "! Help pages are not available yet.\n", 0, nullptr},
      {"h5001.dat", "! No help available.\n", 1, "help0: error: "},
      {"loop.dat", "! No help available.\n", 1, "huffman: error: "},
      {"far.dat", "! No help available.\n", 1, "directory: error: "},
  };
  for (const Case& c : cases) {
    write_host_file(c.file, data_file(std::string("lesson_files/") + c.file));
    const ProgramRun run = batch(c.file, data_file("batch/help_command.in"));
    EXPECT_EQ(run.out, c.answer) << c.file;
    EXPECT_EQ(run.exit_code, 0) << c.file;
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
