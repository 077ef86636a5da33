// The sample course through the authoring tool: `check` finds nothing the
// system would refuse, and every compressed member (lessons, the menus,
// help pages) disassembles into source that assembles back to its bytes.
#include <sstream>
#include <string>
#include <vector>

#include "sample_course_fixture.h"

namespace {

// The compressed members the lesson data file lists.
std::vector<std::string> compressed_members() {
  const ProgramRun list = run_velmar_author({"list", VELMAR_SAMPLE_COURSE});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  std::vector<std::string> names;
  std::istringstream in(list.out);
  for (std::string name, kind, rest; in >> name >> kind && std::getline(in, rest);) {
    if (kind == "compressed") names.push_back(name);
  }
  return names;
}

TEST_F(SampleCourseTest, CheckFindsNothingToRefuse) {
  const ProgramRun check = run_velmar_author({"check", VELMAR_SAMPLE_COURSE});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_EQ(check.out.find("error"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("offset"), std::string::npos) << "lesson code the interpreter would refuse:\n" << check.out;
}

TEST_F(SampleCourseTest, EveryMemberDisassemblesToSourceThatAssemblesBack) {
  const std::vector<std::string> names = compressed_members();
  // The menus and the thirteen activities at the least.
  EXPECT_GE(names.size(), 14u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ProgramRun decoded = run_velmar_author({"decode", VELMAR_SAMPLE_COURSE, name}, "", root);
    ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
    const ProgramRun source = run_velmar_author({"dis", VELMAR_SAMPLE_COURSE, name}, "", root);
    ASSERT_EQ(source.exit_code, 0) << source.err;
    write_host_file("member.les", source.out);
    const ProgramRun assembled = run_velmar_author({"asm", "member.les", "-o", "member.bin"}, "", root);
    ASSERT_EQ(assembled.exit_code, 0) << assembled.err;
    EXPECT_TRUE(read_host_file("member.bin") == decoded.out) << "the bytes differ after dis and asm";
  }
}

}  // namespace
