// The tick clock across midnight, the waits on virtual ticks, the seconds
// clock and the delay.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/bios.h"
#include "platform/clock.h"
#include "screen/sound.h"
#include "screen/timing.h"

namespace {

// Each test starts from a freshly seeded virtual clock, reads the time through ticks or timer
// cycles, lets one call run, and checks how far the clock moved. The bounds leave room for the
// part of a tick already gone when a reading is taken. Nothing here measures real time.
class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { use_virtual_clock(DefaultTimerSeed); }
};

}  // namespace

TEST_F(TimingTest, TickClockCarriesOnAcrossMidnight) {
  set_clock_time_of_day(MidnightTickCount - 10);
  const std::uint32_t before = ticks();
  platform_sleep_ticks(30);
  const std::uint32_t after = ticks();
  // The sleep starts 10 ticks before midnight and ends about 20 after it. A count that fell back
  // to zero would make this unsigned difference huge.
  EXPECT_GE(after - before, 30u);
  EXPECT_LE(after - before, 31u);
  EXPECT_GT(after, MidnightTickCount) << "a day's ticks were added at midnight";
}

TEST_F(TimingTest, WaitOfOneSecondTakesEighteenOrNineteenTicks) {
  for (double seconds : {1.0, 0.5, 2.5}) {
    const std::uint32_t start = ticks();
    wait_seconds(seconds);
    const std::uint32_t passed = ticks() - start;
    // One second gives 18.2 ticks, so 18 to 20 pass; 2.5 seconds give 45.5, so 45 to 47 pass.
    const double wanted = seconds * 1193180.0 / 65536.0;
    EXPECT_GE(passed, static_cast<std::uint32_t>(std::floor(wanted))) << seconds;
    EXPECT_LE(passed, static_cast<std::uint32_t>(std::ceil(wanted)) + 1) << seconds;
  }
}

TEST_F(TimingTest, WaitAcrossMidnightEndsOnTime) {
  set_clock_time_of_day(MidnightTickCount - 5);
  const std::uint32_t start = ticks();
  wait_seconds(1.0);
  EXPECT_LE(ticks() - start, 20u);
}

TEST_F(TimingTest, NoWaitForNothingOrNonsense) {
  const TimerCycles before = clock_now();
  wait_seconds(0);
  wait_seconds(-3);
  wait_seconds(std::nan(""));
  delay(0);
  delay(-5);
  // One bound covers all five calls together: less than a single tick in total.
  EXPECT_LT(clock_now() - before, TimerCycles{CyclesPerTick});
}

TEST_F(TimingTest, SecondsClockAndElapsedSeconds) {
  const std::uint32_t start = seconds_clock();
  // 91 ticks make 5 seconds, so the 182 ticks slept below make 10.
  EXPECT_EQ(start, ticks() * 5 / 91);
  platform_sleep_ticks(182);  // ten seconds
  EXPECT_GE(elapsed_seconds(start), 9u);
  EXPECT_LE(elapsed_seconds(start), 10u);
}

TEST_F(TimingTest, DelayWaitsAboutAMillisecondAUnit) {
  const TimerCycles before = clock_now();
  delay(1000);
  const double seconds = static_cast<double>(clock_now() - before) / TimerInputHz;
  EXPECT_GT(seconds, 0.8);
  EXPECT_LT(seconds, 1.0);
}

TEST_F(TimingTest, ErrorBeepObeysTheOption) {
  const bool saved = ErrorBeepEnabled;
  ErrorBeepEnabled = false;
  TimerCycles before = clock_now();
  error_beep();
  EXPECT_LT(clock_now() - before, TimerCycles{TimerInputHz / 100}) << "silent: no tone is waited for";
  ErrorBeepEnabled = true;
  before = clock_now();
  error_beep();
  EXPECT_GT(clock_now() - before, TimerCycles{TimerInputHz / 10}) << "the tone lasts 200 delay units";
  // EXPECT failures do not leave the test, so the option is put back even then.
  ErrorBeepEnabled = saved;
}
