// The authoring guide's course, made from the guide's own code blocks:
// built, checked, its lesson run to the end with the guide's key script;
// and the guide's table naming every instruction the interpreter runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lessons/opcode_table.h"
#include "support/run_program.h"
#include "support/temp_directory.h"

namespace {

std::string guide_text() {
  std::ifstream in(std::string(VELMAR_SOURCE_DIR) + "/docs/authoring.md");
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fenced block whose info string names a kind and a file: ```les PATH.
struct FileBlock {
  std::string kind, path, text;
};

std::vector<FileBlock> file_blocks(const std::string& guide) {
  std::vector<FileBlock> blocks;
  std::istringstream lines(guide);
  std::string line;
  FileBlock* open = nullptr;
  while (std::getline(lines, line)) {
    if (open) {
      if (line == "```") {
        open = nullptr;
      } else {
        open->text += line + "\n";
      }
      continue;
    }
    if (!line.starts_with("```")) continue;
    std::istringstream info(line.substr(3));
    FileBlock block;
    if (info >> block.kind >> block.path) {
      blocks.push_back(block);
      open = &blocks.back();
    } else {
      // A block of another kind: skipped to its end.
      while (std::getline(lines, line) && line != "```") {
      }
    }
  }
  return blocks;
}

class AuthoringGuide : public TempDirectoryTest {};

TEST_F(AuthoringGuide, ItsCourseBuildsAndItsLessonRunsToTheEnd) {
  const std::vector<FileBlock> blocks = file_blocks(guide_text());
  ASSERT_EQ(blocks.size(), 8u);
  for (const char* folder : {"algebra", "algebra/lessons", "algebra/help", "algebra/pictures"}) make_directory(folder);
  for (const FileBlock& block : blocks) write_host_file(block.path, block.text);

  const ProgramRun build = run_velmar_author({"build", "algebra", "-o", "algebra.dat"}, "", root);
  ASSERT_EQ(build.exit_code, 0) << build.err;
  const ProgramRun check = run_velmar_author({"check", "algebra.dat"}, "", root);
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.out, "");

  const ProgramRun run =
      run_velmar({"--headless", "--member=squares", "--keys=algebra.keys", "algebra.dat", "users.bkm", "."}, "", root);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const ProgramRun menu =
      run_velmar({"--headless", "--member=menu", "--keys=algebra.keys", "algebra.dat", "users.bkm", "."}, "", root);
  EXPECT_EQ(menu.exit_code, 0) << menu.err;

  // The whole course with a new class list: a new student signs on, takes
  // the lesson and leaves with the bookmark stored (01-00-00, one activity).
  ASSERT_EQ(run_velmar_author({"users", "new", "users.bkm", "Ms Smith"}, "", root).exit_code, 0);
  const ProgramRun course =
      run_velmar({"--headless", "--keys=course.keys", "algebra.dat", "users.bkm", "."}, "", root);
  EXPECT_EQ(course.exit_code, 255) << course.err;
  const std::string list = read_host_file("users.bkm");
  ASSERT_EQ(list.size(), 1020u);
  EXPECT_EQ(list.substr(16, 15), std::string("ANN\0\0\0\0\0\0\0\0\0\x01\x00\x00", 15));
  EXPECT_EQ(list.substr(31, 2), std::string("\x01\x00", 2));
}

TEST_F(AuthoringGuide, ItsTableNamesEveryInstruction) {
  const std::string guide = guide_text();
  for (int opcode = 0; opcode < OpcodeLimit; ++opcode) {
    if (!valid_opcode(opcode)) continue;
    const std::string row =
        "| " + std::to_string(opcode) + " | `" + Opcodes[static_cast<std::size_t>(opcode)].mnemonic + "` |";
    EXPECT_NE(guide.find(row), std::string::npos) << row;
  }
}

}  // namespace
