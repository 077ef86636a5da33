// `make run` and `make calc` on a machine without a display: the program is
// served to a web browser on the loopback address, whose address the run
// prints; `make run` starts the sample course on a scratch user list it
// makes on first use, and a student's EXIT is the end of the run, not a
// failure of make. Any other failure still fails it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program_runner.h"
#include "support/temp_directory.h"

namespace {

// `make TARGET` of the source tree with the built program's directory as
// the build, taken as up to date (the test itself runs inside a build), no
// display, the scratch files in `run_directory`, the web front end on a free
// loopback port, and the key script `keys` typed in real time.
std::string make_command(const std::string& target, const std::string& build_directory,
                         const std::string& run_directory, const std::string& keys) {
  return "unset MAKEFLAGS MFLAGS MAKELEVEL DISPLAY WAYLAND_DISPLAY; make --no-print-directory -C " +
         shell_quoted(VELMAR_SOURCE_DIR) + " -o build -o deps " + target + " BUILD=" + shell_quoted(build_directory) +
         " RUN_DIR=" + shell_quoted(run_directory) + " WEB_ADDRESS=127.0.0.1:0 RUN_OPTIONS=--keys=" +
         shell_quoted(keys) + " 2>&1";
}

std::string built_program_directory() {
  const std::string binary = VELMAR_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

class MakeRun : public TempDirectoryTest {};

TEST_F(MakeRun, WithoutADisplayServesTheSampleCourseOnTheLoopbackAddress) {
  // The title, then EXIT confirmed at the sign-on prompt: 255.
  write_host_file("exit.keys", "{wait 1}{Enter}{wait 1}{Esc}y{Enter}");
  ProgramRun run = run_shell(make_command("run", built_program_directory(), root + "/run", root + "/exit.keys"));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  for (const char* said : {"No display", "--web=127.0.0.1:0", "courses/sample.dat", "VELMAR is at http://127.0.0.1:",
                           "as TEACHER for the teacher's menu"}) {
    EXPECT_NE(run.out.find(said), std::string::npos) << said << " in:\n" << run.out;
  }
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << "no make error trace:\n" << run.out;

  // The scratch user list is a fresh class list of the teacher TEACHER,
  // made once and kept by the next run.
  const ProgramRun show = run_velmar_author({"users", "show", root + "/run/USERS.BKM"});
  EXPECT_EQ(show.exit_code, 0) << show.out;
  EXPECT_EQ(show.out.rfind("teacher: TEACHER\n", 0), 0u) << show.out;
  ProgramRun again = run_shell(make_command("run", built_program_directory(), root + "/run", root + "/exit.keys"));
  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_EQ(again.out.find("Made the user list"), std::string::npos) << again.out;
}

TEST_F(MakeRun, CalcWithoutADisplayServesTheCalculatorAlone) {
  write_host_file("calc.keys", "{wait 1}{F9}");
  ProgramRun run = run_shell(make_command("calc", built_program_directory(), root + "/run", root + "/calc.keys"));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("no-lessons.dat"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("VELMAR is at http://127.0.0.1:"), std::string::npos) << run.out;
}

TEST_F(MakeRun, AnyOtherFailureStillFailsMake) {
  // A build directory without the programs: the shell's 127 fails the run.
  write_host_file("exit.keys", "");
  ProgramRun run = run_shell(make_command("run", root + "/no-such-build", root + "/run", root + "/exit.keys"));
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find("Error 127"), std::string::npos) << run.out;
}

}  // namespace
