// The stand-in clock: BIOS time-of-day ticks with the midnight report, the
// running count of the interval timer's channel 0, and the waits.
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/frontend.h"

namespace {

// What reading the clock costs on the virtual clock: enough that a loop
// watching the ticks still sees them move (about 54 microseconds), and, for
// the timer count, a few microseconds so that successive reads differ.
constexpr TimerCycles TickReadCost = 64;
constexpr TimerCycles TimerReadCost = 6;

bool Virtual = true;
TimerCycles VirtualNow = TimerCycles{VirtualStartSeconds} * TimerInputHz;
std::uint64_t SequenceState = DefaultTimerSeed;

TimerCycles RealStart = 0;
std::chrono::steady_clock::time_point RealOrigin;

// The day number last given with a midnight report.
std::uint64_t LastReportedDay = 0;

// Next value of the seeded sequence that stands in for channel 0 on the
// virtual clock (splitmix64, top 16 bits).
std::uint16_t next_sequence_value() {
  std::uint64_t z = (SequenceState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<std::uint16_t>(z >> 48);
}

}  // namespace

void use_virtual_clock(std::uint32_t seed) {
  Virtual = true;
  VirtualNow = TimerCycles{VirtualStartSeconds} * TimerInputHz;
  LastReportedDay = 0;
  SequenceState = seed;
}

void use_real_clock() {
  Virtual = false;
  auto wall = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(wall);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto since_second = wall - std::chrono::system_clock::from_time_t(seconds);
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since_second).count();
  if (micros < 0) micros = 0;
  std::uint64_t day_seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  RealStart = day_seconds * TimerInputHz + static_cast<std::uint64_t>(micros) * TimerInputHz / 1000000;
  RealOrigin = std::chrono::steady_clock::now();
  LastReportedDay = RealStart / CyclesPerDay;
}

bool clock_is_virtual() { return Virtual; }

TimerCycles clock_now() {
  if (Virtual) return VirtualNow;
  auto elapsed = std::chrono::steady_clock::now() - RealOrigin;
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
  if (nanos < 0) nanos = 0;
  return RealStart + static_cast<TimerCycles>(static_cast<unsigned __int128>(nanos) * TimerInputHz / 1000000000u);
}

void clock_wait_until(TimerCycles when) {
  if (Virtual) {
    if (when > VirtualNow) VirtualNow = when;
    front_end_service();
    return;
  }
  // What was drawn before the wait is shown during it.
  front_end_present(false);
  for (;;) {
    front_end_service();
    check_window_closed();
    TimerCycles now = clock_now();
    if (now >= when) return;
    TimerCycles milliseconds = (when - now) * 1000 / TimerInputHz;
    front_end_idle(static_cast<int>(milliseconds < 1 ? 1 : milliseconds > 10 ? 10 : milliseconds));
  }
}

void clock_spend(TimerCycles cycles) {
  if (Virtual) VirtualNow += cycles;
}

void set_clock_time_of_day(std::uint32_t ticks) {
  if (!Virtual) return;
  std::uint64_t day = VirtualNow / CyclesPerDay;
  VirtualNow = day * CyclesPerDay + TimerCycles{ticks % BiosTicksPerDay} * CyclesPerTick;
  LastReportedDay = day;
}

TimerCycles seconds_to_cycles(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<TimerCycles>(std::llround(seconds * static_cast<double>(TimerInputHz)));
}

std::uint32_t bios_ticks(bool& midnight_passed) {
  front_end_service();
  clock_spend(TickReadCost);
  TimerCycles ticks = clock_now() / CyclesPerTick;
  std::uint64_t day = ticks / BiosTicksPerDay;
  midnight_passed = day != LastReportedDay;
  LastReportedDay = day;
  return static_cast<std::uint32_t>(ticks % BiosTicksPerDay);
}

std::uint16_t timer_channel0_count() {
  front_end_service();
  if (Virtual) {
    clock_spend(TimerReadCost);
    return next_sequence_value();
  }
  // Channel 0 counts down from 65536 once per tick.
  return static_cast<std::uint16_t>((CyclesPerTick - clock_now() % CyclesPerTick) & 0xFFFF);
}

void platform_sleep_ticks(std::uint32_t ticks) { clock_wait_until(clock_now() + TimerCycles{ticks} * CyclesPerTick); }

void platform_sleep_timer_counts(std::uint32_t counts) { clock_wait_until(clock_now() + counts); }
