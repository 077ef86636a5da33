// Console mode: the teletype writes to the console's output as it goes and
// key reads type its input byte by byte; the end of input is the user's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/unwind.h"
#include "platform_fixture.h"

namespace {

class Console : public PlatformTest {
 protected:
  int pipe_ends[2] = {-1, -1};
  std::FILE* output = nullptr;

  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_EQ(pipe(pipe_ends), 0);
    output = std::tmpfile();
    ConsoleInputDescriptor = pipe_ends[0];
    ConsoleOutput = output;
    ASSERT_EQ(start_console_mode(), 0);
  }
  void TearDown() override {
    ConsoleInputDescriptor = 0;
    ConsoleOutput = nullptr;
    console_end_of_input = saved_end_of_input;
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
    close(pipe_ends[0]);
    std::fclose(output);
    PlatformTest::TearDown();
  }
  void send(const std::string& bytes) { ASSERT_EQ(write(pipe_ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void end_input() {
    close(pipe_ends[1]);
    pipe_ends[1] = -1;
  }
  std::string written() {
    std::fflush(output);
    std::rewind(output);
    std::string text;
    for (int c; (c = std::fgetc(output)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
  int exit_code_of_read() {
    try {
      bios_read_key();
    } catch (const PlatformExit& exit) {
      return exit.code;
    }
    return -1;
  }
  void (*saved_end_of_input)() = console_end_of_input;
};

TEST_F(Console, TeletypeBytesGoToTheOutputUnchanged) {
  bios_set_video_mode(3);
  for (char c : std::string("> (A B)\r\nok\a")) bios_teletype(static_cast<std::uint8_t>(c), 3);
  EXPECT_EQ(written(), "> (A B)\r\nok\a");
}

TEST_F(Console, InputBytesAreTypedKeyByKey) {
  send("a #\n\x1b\b");
  end_input();
  const BiosKeyWord expected[] = {0x1E61, 0x3920, 0x0423, 0x1C0D, 0x011B, 0x0E08};
  for (BiosKeyWord word : expected) EXPECT_EQ(bios_read_key(), word);
  EXPECT_EQ(exit_code_of_read(), 0);  // the default end of input
}

TEST_F(Console, KeyAvailableSeesInputThatIsThereWithoutWaiting) {
  EXPECT_FALSE(bios_key_available());
  send("q");
  EXPECT_TRUE(bios_key_available());
  EXPECT_EQ(bios_read_key(), 0x1071);
  end_input();
  EXPECT_FALSE(bios_key_available());  // the end of input is met only by a read
}

TEST_F(Console, TheEndOfInputBelongsToTheConsolesUser) {
  static int calls;
  calls = 0;
  console_end_of_input = [] {
    if (++calls == 1) bios_store_key(0x011B);
  };
  end_input();
  EXPECT_EQ(bios_read_key(), 0x011B);
  EXPECT_EQ(exit_code_of_read(), 0);  // a second end stores nothing: the program ends
  EXPECT_EQ(calls, 2);
}

}  // namespace
