// The README's pictures of the sample course are what the course shows
// now: the script that takes them, run again into a scratch directory,
// gives the same pixels as the files the README shows.
#include <string>

#include "platform/snapshot.h"
#include "sample_course_fixture.h"

namespace {

TEST_F(SampleCourseTest, ReadmeScreenshotsShowTheCourseAsItIsNow) {
  const std::string build = std::string(VELMAR_BINARY).substr(0, std::string(VELMAR_BINARY).rfind('/'));
  const std::string shots = std::string(VELMAR_SOURCE_DIR) + "/docs/screenshots";
  const ProgramRun run = run_shell(shots + "/make-screenshots.sh '" + build + "' '" + root + "/shots'");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  for (const char* name : {"title", "lesson", "exercise"}) {
    RgbImage now, shown;
    std::string error;
    ASSERT_TRUE(read_png(root + "/shots/" + name + ".png", now, error)) << name << ": " << error;
    ASSERT_TRUE(read_png(shots + "/" + name + ".png", shown, error)) << name << ": " << error;
    EXPECT_TRUE(now.width == shown.width && now.height == shown.height && now.pixels == shown.pixels)
        << "docs/screenshots/" << name << ".png is out of date: run make screenshots";
  }
}

}  // namespace
