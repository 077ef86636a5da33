// Time: the day-proof 32-bit tick clock, waits on it, the seconds clock
// used for elapsed time, and the millisecond delay on the interval timer.
#pragma once

#include <cstdint>

// BIOS ticks a day: the count rolls over to 0 when it reaches this.
inline constexpr std::uint32_t MidnightTickCount = 1573040;
// Counts of the interval timer's channel 0 per delay unit. Channel 0 runs
// in square-wave mode, where its count drops by two every input cycle, so
// a unit lasts 0x816 / 2 cycles of the 1193180 Hz clock: about 0.87 ms.
inline constexpr std::uint32_t DelayUnitCounts = 0x816;
inline constexpr std::uint32_t DelayUnitCycles = DelayUnitCounts / 2;

// The BIOS tick count extended across midnight: each midnight the BIOS
// reports adds one day's ticks to a running correction.
std::uint32_t ticks();
// Busy-waits until the tick clock has advanced by seconds × 1193180 / 65536.
void wait_seconds(double seconds);
// The clock in seconds, ticks × 5 / 91 in 32-bit integer arithmetic.
std::uint32_t seconds_clock();
// seconds_clock() minus an earlier reading of it.
std::uint32_t elapsed_seconds(std::uint32_t start);
// Waits about n milliseconds: n periods of 0x816 channel-0 counts.
void delay(int n);
