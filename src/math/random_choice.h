// The program's random generator: 15-bit numbers read from the running
// count of the interval timer, and the repetition memories that keep the
// lesson functions RAND and CHOOSE from giving the same few results again
// and again. The lesson interpreter's deal draws from the same generator.
#pragma once

#include <array>
#include <cstdint>

// A number from 0 to 32767 read from channel 0 of the interval timer. The
// latched count is read low byte first, and the first byte read becomes the
// high byte, so the fast-changing low byte of the count gives the high bits.
int timer_random_number();

// A random number from 0 to `count` - 1 (the timer number modulo the count),
// with no memory: the deal's draw without replacement. `count` must be
// positive.
int random_below(int count);

inline constexpr int RepetitionMemoryCapacity = 15;

// The recent results of one random function, for its last pair of bounds.
struct RepetitionMemory {
  bool bounds_known;  // false until the first draw
  long long low, high;
  int size;   // min(range size, 15), set when the bounds change
  int count;  // results recorded so far, at most size
  int next;   // slot the next result is written to (circular)
  std::array<long long, RepetitionMemoryCapacity> recent;
};

// The memories of RAND and of CHOOSE (separate, as the two functions are).
extern RepetitionMemory RandMemory;
extern RepetitionMemory ChooseMemory;

// A random integer from a to b, both included (the bounds are swapped when
// reversed). New bounds empty `memory` and size it; with a size of 3 or
// more a result among the last size - 1 results is drawn again; every
// accepted result is recorded.
long long draw_random_integer(RepetitionMemory& memory, long long a, long long b);

// Forgets both memories (as at program start).
void reset_repetition_memories();
