// The virtual clock: ticks at the BIOS rate, a day that rolls over at
// midnight with one report, waits that pass at once, and the seeded timer
// sequence behind random numbers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/key_feed.h"
#include "platform_fixture.h"

namespace {

// Simulated time moves with the calls made on it: a wait adds its whole length at once, and
// reading the ticks or the timer adds a little too. The tests therefore compare differences from
// an earlier reading, and allow a range where a wait may straddle a tick. One tick is 65536 timer
// counts.
class VirtualClock : public PlatformTest {};

std::uint32_t ticks_now() {
  bool midnight;
  return bios_ticks(midnight);
}

std::vector<std::uint16_t> timer_readings(std::uint32_t seed, int count) {
  // Choosing the clock again restarts its sequence, so equal seeds can be compared within one
  // test.
  use_virtual_clock(seed);
  std::vector<std::uint16_t> readings;
  for (int i = 0; i < count; ++i) readings.push_back(timer_channel0_count());
  return readings;
}

TEST_F(VirtualClock, StartsAtNineInTheMorning) {
  // 9 hours at 1193180 / 65536 ticks a second.
  EXPECT_EQ(ticks_now(), 589890u);
}

TEST_F(VirtualClock, WaitsPassAtOnceAtTheTickRate) {
  struct Case {
    std::uint32_t timer_counts;
    std::uint32_t ticks_low, ticks_high;
  };
  // One second is 1193180 / 65536 = 18.2 ticks, seen as 18 or 19 depending on where in a tick it
  // starts. 0x816 * 1000 is 2070000 counts, or 31.6 ticks.
  const Case cases[] = {
      {1193180, 18, 19},       // one second
      {65536 * 5, 5, 5},       // five ticks
      {0x816 * 1000, 31, 32},  // a thousand periods of the delay primitive
  };
  for (const Case& c : cases) {
    std::uint32_t before = ticks_now();
    platform_sleep_timer_counts(c.timer_counts);
    std::uint32_t passed = ticks_now() - before;
    EXPECT_GE(passed, c.ticks_low) << c.timer_counts;
    EXPECT_LE(passed, c.ticks_high) << c.timer_counts;
  }
  std::uint32_t before = ticks_now();
  platform_sleep_ticks(100);
  EXPECT_EQ(ticks_now() - before, 100u);
}

TEST_F(VirtualClock, MidnightIsReportedOnceAndTheCountStartsAgain) {
  set_clock_time_of_day(BiosTicksPerDay - 5);
  // Starts true so that the first call has to clear it.
  bool midnight = true;
  EXPECT_EQ(bios_ticks(midnight), BiosTicksPerDay - 5);
  EXPECT_FALSE(midnight);
  platform_sleep_ticks(8);
  std::uint32_t after = bios_ticks(midnight);
  EXPECT_TRUE(midnight);
  // Five of the eight ticks reach midnight and three are left in the new day.
  EXPECT_EQ(after, 3u);
  bios_ticks(midnight);
  EXPECT_FALSE(midnight);
}

TEST_F(VirtualClock, ReadingTheTicksMovesThemOnSoThatBusyWaitsEnd) {
  std::uint32_t start = ticks_now();
  // The cap makes a clock that stands still fail the test instead of hanging it.
  int reads = 0;
  while (ticks_now() < start + 18) ASSERT_LT(++reads, 1000000);
}

TEST_F(VirtualClock, TimerSequenceRepeatsForASeedAndDiffersBetweenSeeds) {
  std::vector<std::uint16_t> first = timer_readings(1, 64);
  EXPECT_EQ(timer_readings(1, 64), first);
  EXPECT_NE(timer_readings(2, 64), first);
  int repeats = 0;
  for (std::size_t i = 1; i < first.size(); ++i) repeats += first[i] == first[i - 1];
  EXPECT_EQ(repeats, 0);
}

TEST_F(VirtualClock, TimerReadsAdvanceTheClockALittle) {
  TimerCycles before = clock_now();
  for (int i = 0; i < 1000; ++i) timer_channel0_count();
  TimerCycles spent = clock_now() - before;
  EXPECT_GT(spent, 0u);
  // 1000 reads within 0.01 seconds means less than 10 microseconds each on average.
  EXPECT_LT(spent, seconds_to_cycles(0.01));  // a few microseconds a read
}

TEST_F(VirtualClock, SeedOptionSeedsTheRun) {
  platform_options.headless = true;
  platform_options.seed = 77;
  platform_options.seed_given = true;
  ASSERT_EQ(start_front_end(), 0);
  std::vector<std::uint16_t> from_option;
  for (int i = 0; i < 16; ++i) from_option.push_back(timer_channel0_count());
  // The readings are taken before timer_readings, which installs a clock of its own with seed 77.
  EXPECT_EQ(from_option, timer_readings(77, 16));
}

TEST_F(VirtualClock, TonesTakeTheirTime) {
  TimerCycles before = clock_now();
  speaker_tone(1490, 347);
  // The second argument of speaker_tone is in milliseconds; the pitch has no effect on the time
  // spent.
  EXPECT_EQ(clock_now() - before, TimerCycles{347} * TimerInputHz / 1000);
}

}  // namespace
