// How a key script types: keys enter the buffer only when the program asks,
// waits count from the read of the key before, Ctrl-Break strikes as soon as
// that key is read, and a flush never reaches into the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/key_feed.h"
#include "platform/snapshot.h"
#include "platform/unwind.h"
#include "platform_fixture.h"

namespace {

int BreaksSeen = 0;
void count_break() { ++BreaksSeen; }

class KeyScriptPacing : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    BreaksSeen = 0;
    ctrl_break_handler = count_break;
  }

  void play(const std::string& text) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    ASSERT_TRUE(parse_key_script(text, events, error)) << error.message;
    play_key_script(std::move(events));
  }

  // The exit code of the PlatformExit that `read` ends with, or -1.
  template <typename Read>
  int exit_code_of(Read read) {
    try {
      read();
    } catch (const PlatformExit& exit) {
      return exit.code;
    }
    return -1;
  }
};

constexpr BiosKeyWord KeyA = 0x1E61, KeyB = 0x3062, KeyC = 0x2E63, KeyX = 0x2D78;

TEST_F(KeyScriptPacing, ScriptKeysWaitBehindKeysAlreadyTyped) {
  play("ab");
  ASSERT_TRUE(bios_store_key(KeyX));
  EXPECT_EQ(bios_read_key(), KeyX);
  EXPECT_EQ(bios_read_key(), KeyA);
  EXPECT_EQ(bios_read_key(), KeyB);
}

TEST_F(KeyScriptPacing, AFlushDiscardsOnlyWhatIsInTheBuffer) {
  play("abc");
  ASSERT_TRUE(bios_key_available());  // a enters the buffer
  bios_flush_keys();
  EXPECT_EQ(bios_read_key(), KeyB);
  EXPECT_EQ(bios_read_key(), KeyC);
}

TEST_F(KeyScriptPacing, ATestAsksForOneKeyAtATime) {
  play("ab");
  EXPECT_TRUE(bios_key_available());
  EXPECT_TRUE(bios_key_available());
  bios_flush_keys();  // only a was typed ahead
  EXPECT_EQ(bios_read_key(), KeyB);
}

TEST_F(KeyScriptPacing, AWaitCountsFromTheReadOfTheKeyBefore) {
  play("a{wait 2}b");
  EXPECT_EQ(bios_read_key(), KeyA);
  const TimerCycles a_read = clock_now();
  EXPECT_FALSE(bios_key_available());
  // A blocking read moves the virtual clock on to the key's time.
  EXPECT_EQ(bios_read_key(), KeyB);
  const TimerCycles elapsed = clock_now() - a_read;
  EXPECT_GE(elapsed, seconds_to_cycles(2.0));
  EXPECT_LT(elapsed, seconds_to_cycles(2.1));
}

TEST_F(KeyScriptPacing, PollingSeesTheKeyOnceItsTimeHasCome) {
  play("a{wait 0.5}{wait 0.5}b");
  EXPECT_EQ(bios_read_key(), KeyA);
  const TimerCycles a_read = clock_now();
  int polls = 0;
  while (!bios_key_available()) ASSERT_LT(++polls, 100000);
  EXPECT_GE(clock_now() - a_read, seconds_to_cycles(1.0));
  EXPECT_GT(polls, 100);
  EXPECT_EQ(bios_read_key(), KeyB);
}

TEST_F(KeyScriptPacing, CtrlBreakStrikesAsSoonAsTheKeyBeforeIsRead) {
  play("a{Ctrl+Break}b");
  EXPECT_EQ(BreaksSeen, 0);
  EXPECT_EQ(bios_read_key(), KeyA);
  EXPECT_EQ(BreaksSeen, 1);  // before the program asks for anything more
  EXPECT_EQ(bios_read_key(), 0x0000);
  EXPECT_EQ(bios_read_key(), KeyB);
  EXPECT_EQ(BreaksSeen, 1);
}

TEST_F(KeyScriptPacing, ATimedCtrlBreakStrikesDuringTheWorkWithoutAKeyRead) {
  play("a{wait 1}{Ctrl+Break}b");
  EXPECT_EQ(bios_read_key(), KeyA);
  platform_sleep_ticks(9);  // about half a second of work
  EXPECT_EQ(BreaksSeen, 0);
  platform_sleep_ticks(10);
  EXPECT_EQ(BreaksSeen, 1);
  EXPECT_EQ(bios_read_key(), 0x0000);
  EXPECT_EQ(bios_read_key(), KeyB);
}

TEST_F(KeyScriptPacing, ALeadingCtrlBreakStrikesAtOnce) {
  play("{Ctrl+Break}a");
  bool midnight;
  bios_ticks(midnight);  // any look at the clock will do
  EXPECT_EQ(BreaksSeen, 1);
  EXPECT_EQ(bios_read_key(), 0x0000);
  EXPECT_EQ(bios_read_key(), KeyA);
}

TEST_F(KeyScriptPacing, NumLockTogglesTheFlagByteWhenReached) {
  play("a{NumLock}b{NumLock}c");
  EXPECT_EQ(bios_read_key(), KeyA);
  EXPECT_EQ(bios_keyboard_flags() & 0x20, 0);
  EXPECT_EQ(bios_read_key(), KeyB);
  EXPECT_EQ(bios_keyboard_flags() & 0x20, 0x20);
  EXPECT_EQ(bios_read_key(), KeyC);
  EXPECT_EQ(bios_keyboard_flags() & 0x20, 0);
}

TEST_F(KeyScriptPacing, AReadAfterTheLastKeyEndsTheRunWith240) {
  play("a");
  EXPECT_EQ(bios_read_key(), KeyA);
  EXPECT_FALSE(bios_key_available());  // a test does not end the run
  EXPECT_EQ(exit_code_of([] { bios_read_key(); }), 240);
}

TEST_F(KeyScriptPacing, AnEmptyScriptEndsTheRunAtTheFirstRead) {
  EXPECT_EQ(exit_code_of([] { bios_read_key(); }), 240);
}

TEST_F(KeyScriptPacing, SnapWritesTheFrameBufferWhenTheProgramAsksNext) {
  ScratchDirectory scratch;
  const std::string named = scratch.file("named");
  const std::string with_extension = scratch.file("second.png");
  play("a{snap " + named + "}b{snap " + with_extension + "}");
  bios_set_video_mode(4);
  EXPECT_EQ(bios_read_key(), KeyA);
  CgaMemory[0] = 0xC0;  // drawn after a was read: the snapshot must show it
  EXPECT_FALSE(std::filesystem::exists(named + ".png"));
  EXPECT_EQ(bios_read_key(), KeyB);
  RgbImage image;
  std::string error;
  ASSERT_TRUE(read_png(named + ".png", image, error)) << error;
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(image.pixels[0], 0xFF);  // white at the top-left corner
  EXPECT_EQ(exit_code_of([] { bios_read_key(); }), 240);
  EXPECT_TRUE(std::filesystem::exists(with_extension));
}

TEST_F(KeyScriptPacing, RunOutWritesTheEndSnapshotsBeforeEnding) {
  ScratchDirectory scratch;
  platform_options.headless = true;
  platform_options.keys_file = scratch.file("keys.txt");
  platform_options.snap_file = scratch.file("end.png");
  write_whole_file(platform_options.keys_file, "{Enter}");
  ASSERT_EQ(start_front_end(), 0);
  bios_set_video_mode(4);
  EXPECT_EQ(bios_read_key(), 0x1C0D);
  CgaMemory[100] = 0x55;
  bios_set_video_mode(3);  // on its way out, in text mode again
  EXPECT_EQ(exit_code_of([] { bios_read_key(); }), 240);
  RgbImage image;
  std::string error;
  ASSERT_TRUE(read_png(platform_options.snap_file, image, error)) << error;
  // Offset 100 is row 2, pixels 80..83: value 1, bright cyan.
  const std::size_t at = (2 * 320 + 80) * 3;
  EXPECT_EQ(image.pixels[at], 0x55);
  EXPECT_EQ(image.pixels[at + 1], 0xFF);
  EXPECT_EQ(image.pixels[at + 2], 0xFF);
}

}  // namespace
