// The guided key reader, through which every key of the system is read:
// keys the mask does not let through are refused with the error beep, the
// rest are translated by the key table, and hot keys run their actions.
// Also the wait for Enter, the test for a waiting key, the break poll and
// the key counters.
#pragma once

#include <cstdint>

#include "lessons/key_guide_mask.h"
#include "lisp/value.h"
#include "screen/windows.h"

// The keys one read_guided_key refused, counted apart by whether `typing`
// (the caller's character keys) names them, so that a caller can tell a
// character it had no room for from a key that means nothing there.
struct RefusedKeys {
  KeyMask typing;
  int typing_keys = 0;
  int other_keys = 0;
};

// Reads keys until one is accepted and answers its delivered code (never
// 0). With `show_cursor`, a cursor glyph blinks at the window's text cursor
// while the key is awaited: the block 0x7F for `insert`, the raised cursor
// 0x09 for `raise`, 0x1A for both, the typing cursor 0x07 for neither.
// Every refused key beeps and, when `refused` is given, is counted there.
std::uint8_t read_guided_key(Window& window, bool show_cursor, bool insert = false, bool raise = false,
                             RefusedKeys* refused = nullptr);

// Waits for Enter with only EXIT, the graph grid, CALC and MENU left of the
// live hot keys, plus Ctrl-Break in the calculator and BACK, SKIP and the
// page keys elsewhere; the mask comes back and the strip is cleared.
void wait_for_enter();

// Whether a key is waiting that the mask would accept; the key stays
// waiting.
bool key_waiting();

// The break poll of long computations: a Ctrl-Break in the calculator runs
// the break action when Ctrl-Break is live, else it is refused and
// forgotten. Outside the calculator the flag is left set.
void poll_break();

// Adds 1 to the key counter `counter` (BACK_CNT, SKIP_CNT, PGUP_CNT,
// PGDN_CNT or HELP_CNT), a lesson variable.
void count_key(LispValue counter);

// LISP function (): YES when a key is waiting that the mask with Enter
// switched on accepts, else NIL; Enter goes off again and the strip is
// cleared.
void KEY_TEST();
