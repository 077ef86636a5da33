// The tick clock and the waits built on it.
#include "screen/timing.h"

#include "platform/bios.h"

namespace {

// What has been added for the midnights passed so far; it only grows.
std::uint32_t MidnightCorrection = 0;

constexpr double TicksPerSecond = 1193180.0 / 65536.0;

}  // namespace

// Reads the BIOS count and adds a day for each midnight it reports.
std::uint32_t ticks() {
  bool midnight_passed = false;
  std::uint32_t count = bios_ticks(midnight_passed);
  if (midnight_passed) MidnightCorrection += MidnightTickCount;
  return count + MidnightCorrection;
}

void wait_seconds(double seconds) {
  // Written as a negated test so that a NaN waits not at all.
  if (!(seconds > 0)) return;
  const double wanted = seconds * TicksPerSecond;
  const std::uint32_t start = ticks();
  for (;;) {
    double passed = static_cast<double>(ticks() - start);
    if (passed >= wanted) return;
    double remaining = wanted - passed;
    // Sleeping the whole remainder at once lets a virtual clock jump;
    // the loop still checks the clock itself, as a busy wait would.
    platform_sleep_ticks(remaining >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(remaining) + 1);
  }
}

std::uint32_t seconds_clock() { return ticks() * 5 / 91; }

std::uint32_t elapsed_seconds(std::uint32_t start) { return seconds_clock() - start; }

void delay(int n) {
  // In pieces, so that a long delay never overflows the 32-bit count.
  constexpr int UnitsAtOnce = 1 << 20;
  while (n > 0) {
    int units = n < UnitsAtOnce ? n : UnitsAtOnce;
    platform_sleep_timer_counts(static_cast<std::uint32_t>(units) * DelayUnitCycles);
    n -= units;
  }
}
