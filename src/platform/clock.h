// The stand-in PC's clock, counted in cycles of the interval timer's
// 1193180 Hz input since the midnight that began the run's first day. The
// desktop front end runs it on real time; headless runs and the console use
// a virtual clock that only moves when the program waits or reads it, so
// that runs are repeatable and tests never sleep.
#pragma once

#include <cstdint>

using TimerCycles = std::uint64_t;

inline constexpr std::uint64_t TimerInputHz = 1193180;
// A BIOS tick is one period (65536 counts) of channel 0.
inline constexpr std::uint64_t CyclesPerTick = 65536;
// The BIOS day: its tick count rolls over at 0x1800B0.
inline constexpr std::uint32_t BiosTicksPerDay = 0x1800B0;
inline constexpr TimerCycles CyclesPerDay = TimerCycles{BiosTicksPerDay} * CyclesPerTick;
// The virtual clock starts the run at 09:00:00.
inline constexpr std::uint32_t VirtualStartSeconds = 9 * 3600;
// Seed of the headless timer sequence unless --seed=N is given.
inline constexpr std::uint32_t DefaultTimerSeed = 1;

// Starts the virtual clock at VirtualStartSeconds with the sequence of
// channel-0 readings seeded by `seed`.
void use_virtual_clock(std::uint32_t seed);
// Runs the clock on real time, starting from the host's time of day.
void use_real_clock();
bool clock_is_virtual();

// The clock now.
TimerCycles clock_now();
// Lets the clock reach `when`: the virtual clock jumps there; on real time
// it waits, keeping the window alive (and ends the program if it closes).
void clock_wait_until(TimerCycles when);
// The virtual clock moves on by `cycles` (the small cost of a key read or a
// clock read); real time is not touched.
void clock_spend(TimerCycles cycles);
// For tests: the clock now stands at tick `ticks` of the current day and
// no midnight is pending.
void set_clock_time_of_day(std::uint32_t ticks);

// Seconds of clock time as cycles (negative counts as 0).
TimerCycles seconds_to_cycles(double seconds);
