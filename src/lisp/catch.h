// The catch frames of CATCH, THROW and RETRY, and the system restart in which
// every exhaustion failure ends.
//
// A transfer to a frame is a C++ exception (LispThrow) that carries the
// frame's serial number: THROW and RETRY find the frame in the CatchStack,
// cut the ValueStack back to it, and raise the exception, which unwinds all
// native work inside the frame until the CATCH that made the frame takes it.
#pragma once

#include <array>
#include <cstdint>

#include "lisp/value.h"

inline constexpr int CatchStackFrames = 47;

struct CatchFrame {
  LispValue tag;        // NIL catches every throw
  int stack_position;   // ValueStack top index when made: the form's slot
  std::uint32_t serial; // names the CATCH call that made the frame
};

// Frames 0 .. depth-1 are active, the innermost last.
struct CatchStackRecord {
  std::array<CatchFrame, CatchStackFrames> frames;
  int depth;
};

extern CatchStackRecord CatchStack;

// The transfer to one CATCH: the frame's slot already holds what that CATCH
// resumes with (the thrown value, or the form to evaluate again on a retry).
// Deliberately not a std::exception, so that only its own CATCH takes it.
struct LispThrow {
  std::uint32_t frame_serial;
  bool retry;
};

// (tag form) -> the form's value, or the value thrown to this frame.
void CATCH();
// (tag value): does not return.
void THROW();
// (tag): does not return; the frame's CATCH evaluates its slot again.
void RETRY();

// CATCH for native code: runs `body`, a native of one argument, on the top
// of the ValueStack inside a frame that takes throws to `tag`, so that the
// top then holds its result or the value thrown; answers true for a throw.
// A full catch context is the LISP error, after which the top is left as
// it was and `body` does not run.
bool catch_native(LispValue tag, void (*body)());

// THROW for native code: transfers `value` to the innermost frame that
// takes `tag`; ends the program with message 104 when none does.
[[noreturn]] void lisp_throw(LispValue tag, LispValue value);
// RETRY for native code.
[[noreturn]] void lisp_retry(LispValue tag);

// Empties the catch context (LISP initialisation and reset).
void clear_catch_stack();

// The common end of every exhaustion failure: a throw with tag and value NIL
// while the calculator is active, otherwise a throw to SKIP with BACK_CNT.
[[noreturn]] void system_restart();

// The fixed restart routine after the machine stack ran out: the
// calculator's saved windows come back, the running defer stops, drawing
// goes back to the display, message 209 is reported and the system restart
// follows. Runs where the exhaustion's unwind stopped, with room to work.
[[noreturn]] void machine_stack_restart();
