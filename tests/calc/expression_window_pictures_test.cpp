// The E window after expressions whose layout nests deeply: long chains of
// powers and reciprocals, continued fractions, tall fractions with radicals
// and functions. Each case's key script (tests/data/expression_window/
// NAME.keys) is typed into the calculator alone, headless, and the picture
// it leaves must equal the stored NAME.png pixel for pixel.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/snapshot.h"
#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

const std::string PictureFolder = std::string(VELMAR_TEST_DATA) + "/expression_window/";

struct PictureCase {
  const char* name;  // NAME.keys and NAME.png in the picture folder
  const char* what;  // what the picture shows
};

void PrintTo(const PictureCase& picture, std::ostream* out) { *out << picture.name << " (" << picture.what << ")"; }

const PictureCase PictureCases[] = {
    {"raise_chain", "x and RAISETO y twelve times, then RECIP: nested parentheses and raised exponents"},
    {"deep_raise_chain", "forty RAISETO y steps: wider and taller than the window, cut at its edges"},
    {"continued_fraction", "RECIP and ADD 1 in turn eight times: a continued fraction"},
    {"tall_fractions", "fractions of fractions, a radical over a fraction, a fraction raised to a fraction"},
    {"sums_and_functions", "a long sum squared and inverted, functions, absolute value, radicals"},
};

// The whole of a file; empty when it cannot be read.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class ExpressionWindowPicture : public TempDirectoryTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ExpressionWindowPicture, EqualsTheStoredPicture) {
  const PictureCase& picture = GetParam();
  const std::string keys = file_text(PictureFolder + picture.name + ".keys");
  ASSERT_FALSE(keys.empty()) << "no key script for " << picture.name;
  write_host_file("keys.txt", keys + "{snap " + root + "/shot.png}{Enter}");
  const ProgramRun run = run_velmar({"--headless", "--keys=" + root + "/keys.txt", root + "/none.dat",
                                     root + "/USERS.BKM", root + "/"});
  // The script ends while the calculator waits for the next line.
  EXPECT_EQ(run.exit_code, 240) << run.err;

  RgbImage shown, stored;
  std::string error;
  ASSERT_TRUE(read_png(root + "/shot.png", shown, error)) << error;
  ASSERT_TRUE(read_png(PictureFolder + picture.name + ".png", stored, error)) << error;
  ASSERT_EQ(shown.width, stored.width);
  ASSERT_EQ(shown.height, stored.height);
  int differing = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * shown.width + x) * 3;
      if (shown.pixels[at] == stored.pixels[at] && shown.pixels[at + 1] == stored.pixels[at + 1] &&
          shown.pixels[at + 2] == stored.pixels[at + 2]) {
        continue;
      }
      if (differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first differing pixel at column " << first_x << ", row " << first_y
                          << " from the top";
}

// The case's name, made a test name.
std::string picture_case_name(const ::testing::TestParamInfo<PictureCase>& info) { return test_name_from(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Layouts, ExpressionWindowPicture, ::testing::ValuesIn(PictureCases), picture_case_name);

}  // namespace
