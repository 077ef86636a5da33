// `make run` on a machine without a display: the program says every way to
// run without one, and the run ends there without a failure of make; any
// other failure still fails it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "program_runner.h"

namespace {

// `make run` of the source tree with the built program's directory as the
// build, taken as up to date (the test itself runs inside a build).
std::string make_run_command(const std::string& build_directory) {
  return "unset MAKEFLAGS MFLAGS MAKELEVEL; make --no-print-directory -C " + shell_quoted(VELMAR_SOURCE_DIR) +
         " -o build -o deps run BUILD=" + shell_quoted(build_directory) + " 2>&1";
}

std::string built_program_directory() {
  const std::string binary = VELMAR_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

TEST(MakeRun, WithoutADisplayEndsAfterTheHintAndSucceeds) {
  ProgramRun run = run_shell(make_run_command(built_program_directory()));
  EXPECT_EQ(run.exit_code, 0) << run.out;
  // Every way to run without a display is named.
  for (const char* way : {"no display was found", "xvfb-run make run", "--headless --keys=FILE", "--batch"}) {
    EXPECT_NE(run.out.find(way), std::string::npos) << way << " in:\n" << run.out;
  }
  EXPECT_EQ(run.out.find("later version"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << "no make error trace:\n" << run.out;
}

TEST(MakeRun, AnyOtherFailureStillFailsMake) {
  // A build directory without the program: the shell's 127 fails the run.
  // `make run` makes its scratch folders under the build folder first, so
  // the missing build lies in a fresh folder of its own, not in the sources.
  char scratch[] = "/tmp/velmar-make-run-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  ProgramRun run = run_shell(make_run_command(std::string(scratch) + "/no-such-build"));
  run_shell("rm -rf " + shell_quoted(scratch));
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find("Error 127"), std::string::npos) << run.out;
}

}  // namespace
