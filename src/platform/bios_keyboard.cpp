// The stand-in BIOS keyboard: the 15-word type-ahead buffer, the flag byte,
// and the key services that draw on the active key source (key script,
// window or console) when the buffer is empty.
#include <array>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"

void (*ctrl_break_handler)() = nullptr;

namespace {

// The BIOS buffer has 16 slots and holds at most 15 words.
constexpr int BufferSlots = 16;
std::array<BiosKeyWord, BufferSlots> Buffer{};
int BufferHead = 0, BufferTail = 0;

std::uint8_t KeyboardFlags = 0;

// What asking for a key costs on the virtual clock: a read stands for a
// person typing (50 ms a key); a test that finds nothing lets 1 ms pass, so
// that a program polling for a key sees a scripted wait run out.
constexpr TimerCycles KeyReadCost = TimerInputHz / 20;
constexpr TimerCycles EmptyTestCost = TimerInputHz / 1000;

// No key word is waiting.
bool buffer_empty() { return BufferHead == BufferTail; }

// Moves keys from the active source into the empty buffer; `blocking`
// waits for one (or ends the run when none will ever come).
void feed_buffer(bool blocking) {
  if (ActiveFrontEnd == FrontEnd::Console) {
    console_feed(blocking);
  } else if (key_script_active()) {
    key_script_pull(blocking);
  } else if (ActiveFrontEnd == FrontEnd::Window) {
    if (blocking) front_end_idle(10);
  } else if (blocking) {
    end_of_key_script();  // headless with no key source at all
  }
}

}  // namespace

bool bios_key_buffer_full() { return (BufferTail + 1) % BufferSlots == BufferHead; }

bool bios_store_key(BiosKeyWord word) {
  int next = (BufferTail + 1) % BufferSlots;
  if (next == BufferHead) return false;
  Buffer[BufferTail] = word;
  BufferTail = next;
  return true;
}

void deliver_ctrl_break() {
  if (ctrl_break_handler) ctrl_break_handler();
  bios_store_key(0x0000);
}

bool bios_key_available() {
  front_end_service();
  check_window_closed();
  if (buffer_empty()) feed_buffer(false);
  if (buffer_empty()) clock_spend(EmptyTestCost);
  return !buffer_empty();
}

BiosKeyWord bios_read_key() {
  front_end_present(true);
  if (ActiveFrontEnd == FrontEnd::Console) console_flush_output();
  for (;;) {
    front_end_service();
    check_window_closed();
    if (!buffer_empty()) break;
    feed_buffer(true);
  }
  BiosKeyWord word = Buffer[BufferHead];
  BufferHead = (BufferHead + 1) % BufferSlots;
  clock_spend(KeyReadCost);
  key_script_key_read();
  return word;
}

void bios_flush_keys() {
  BufferHead = BufferTail = 0;
  // A script key thrown away counts as read: the next one may come.
  key_script_key_read();
}

std::uint8_t bios_keyboard_flags() { return KeyboardFlags; }

void bios_set_keyboard_flags(std::uint8_t flags) { KeyboardFlags = flags; }
