// Batch input: lines typed as keys one read at a time, questions answered
// from the next line, and the end of input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/batch_input.h"
#include "platform/bios.h"
#include "platform/frontend.h"
#include "platform/unwind.h"

namespace {

constexpr std::uint16_t EndWord = 0x4300;
constexpr std::uint16_t Enter = 0x1C0D;

class BatchInputTest : public testing::Test {
 protected:
  void SetUp() override { reset_platform(); }
  void TearDown() override {
    stop_batch_input();
    if (descriptor >= 0) close(descriptor);
  }

  // Starts the batch input on a pipe that holds `input`.
  void feed(const std::string& input) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(ends[1]);
    descriptor = ends[0];
    start_batch_input(descriptor, EndWord);
  }

  // The low byte of the word each of `count` key reads gets.
  static std::vector<std::uint16_t> read_words(int count) {
    std::vector<std::uint16_t> words;
    for (int i = 0; i < count; ++i) {
      batch_feed(true);
      words.push_back(bios_key_available() ? bios_read_key() : 0xFFFF);
    }
    return words;
  }

  int descriptor = -1;
};

}  // namespace

TEST_F(BatchInputTest, TypesOneKeyPerReadThenEnterThenTheEndKey) {
  feed("a{F7}\n");
  batch_feed(false);
  EXPECT_FALSE(bios_key_available()) << "a test for a key types nothing";
  EXPECT_EQ(read_words(4), (std::vector<std::uint16_t>{0x1E61, 0x4100, Enter, EndWord}));
  EXPECT_THROW(batch_feed(true), PlatformExit);
}

TEST_F(BatchInputTest, AQuestionTakesTheFirstCharacterOfTheNextLine) {
  feed("x\nyes\n\nz\n");
  EXPECT_EQ(read_words(1)[0] & 0xFF, 'x');
  batch_question_asked();
  EXPECT_EQ(read_words(1)[0] & 0xFF, 'y');
  EXPECT_EQ(read_words(1)[0], Enter) << "the current line's Enter is still queued";
  batch_question_asked();
  EXPECT_EQ(read_words(1)[0] & 0xFF, 'N') << "an empty line answers No";
  EXPECT_EQ(read_words(2), (std::vector<std::uint16_t>{0x2C7A, Enter}));
  batch_question_asked();
  EXPECT_EQ(read_words(1)[0] & 0xFF, 'N') << "the end of input answers No";
  EXPECT_EQ(read_words(1)[0], EndWord);
}

TEST_F(BatchInputTest, AMalformedLineIsSkippedAndALastLineNeedsNoLineFeed) {
  feed("{Nope}\n{{\r\nq");
  EXPECT_EQ(read_words(4), (std::vector<std::uint16_t>{0x1A7B, Enter, 0x1071, Enter}));
  EXPECT_EQ(batch_line_number(), 3);
}
