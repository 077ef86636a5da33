// The timer-based random generator and the repetition memories.
#include "math/random_choice.h"

#include "platform/bios.h"

RepetitionMemory RandMemory{};
RepetitionMemory ChooseMemory{};

// Reads the timer count with its two bytes in the order the program reads
// them from the latched counter.
int timer_random_number() {
  std::uint16_t count = timer_channel0_count();
  int first_byte = count & 0xFF;
  int second_byte = count >> 8;
  return ((first_byte << 8) | second_byte) & 0x7FFF;
}

// Reduces one timer number to the range 0 .. count - 1.
int random_below(int count) {
  if (count <= 1) return 0;
  return timer_random_number() % count;
}

namespace {

// Whether `value` is among the memory's last size - 1 recorded results.
bool recently_drawn(const RepetitionMemory& memory, long long value) {
  int looked_at = memory.count < memory.size - 1 ? memory.count : memory.size - 1;
  int slot = memory.next;
  for (int i = 0; i < looked_at; ++i) {
    slot = (slot + memory.size - 1) % memory.size;
    if (memory.recent[slot] == value) return true;
  }
  return false;
}

// Records an accepted result in the circular memory.
void remember(RepetitionMemory& memory, long long value) {
  memory.recent[memory.next] = value;
  memory.next = (memory.next + 1) % memory.size;
  if (memory.count < memory.size) ++memory.count;
}

}  // namespace

// Draws one integer between the bounds, avoiding recent repeats.
long long draw_random_integer(RepetitionMemory& memory, long long a, long long b) {
  long long low = a <= b ? a : b;
  long long high = a <= b ? b : a;
  long long range = high - low + 1;
  if (!memory.bounds_known || memory.low != low || memory.high != high) {
    memory.bounds_known = true;
    memory.low = low;
    memory.high = high;
    memory.size = static_cast<int>(range < RepetitionMemoryCapacity ? range : RepetitionMemoryCapacity);
    memory.count = 0;
    memory.next = 0;
  }
  // A range of at least 3 leaves at least one value outside the last
  // size - 1 results, so the redraw always ends.
  long long result;
  do {
    result = low + timer_random_number() % range;
  } while (memory.size >= 3 && recently_drawn(memory, result));
  remember(memory, result);
  return result;
}

// Empties both memories.
void reset_repetition_memories() {
  RandMemory = RepetitionMemory{};
  ChooseMemory = RepetitionMemory{};
}
