// CATCH, THROW and RETRY over the CatchStack, and the system restart.
//
// A CATCH runs its form inside a C++ try block. THROW and RETRY resolve the
// target frame in the CatchStack first, so the table always says which
// frames are alive; the exception then only has to unwind to the CATCH whose
// serial it carries. An unwind that is not a LISP transfer (a fatal error, a
// restart point of the course, the platform ending the program) abandons the
// frames it passes, so no frame outlives the CATCH that made it.
#include "lisp/catch.h"

#include <algorithm>

#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "platform/unwind.h"
#include "screen/windows.h"

CatchStackRecord CatchStack{};

namespace {

constexpr int MsgInternalError = 104;

// Serial of the last frame made; 0 is never used, so no stale transfer
// matches a fresh CatchStack.
std::uint32_t LastFrameSerial = 0;

// Machine stack a CATCH needs above the exhaustion floor before it runs the
// restart routine itself; with less, the exhaustion goes on to an outer
// CATCH. The routine draws windows and reports a message, which call natives
// that check the floor again.
#if defined(VELMAR_SANITIZED)
constexpr std::uintptr_t RestartRoom = 256 * 1024;
#else
constexpr std::uintptr_t RestartRoom = 64 * 1024;
#endif

// How control came back to a CATCH from the evaluation of its slot.
enum class Resumed { Evaluated, Thrown, Retried };

// Drops the frame at `index` and every frame inside it, never bringing back
// frames already gone.
void abandon_frames_from(int index) { CatchStack.depth = std::min(CatchStack.depth, index); }

// Whether the caller's frame lies far enough above the floor for the
// restart routine.
[[gnu::noinline]] bool room_for_restart() {
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return MachineStackFloor == 0 || here >= MachineStackFloor + RestartRoom;
}

// The index of the innermost frame that takes `tag` (its own tag equal to it
// or NIL); frames inside it are discarded. With `nil_takes_innermost`, a NIL
// tag chooses the innermost frame, as THROW does. No such frame ends the
// program with message 104.
int take_frame_for(LispValue tag, bool nil_takes_innermost) {
  int index = CatchStack.depth - 1;
  if (!(nil_takes_innermost && tag == NIL)) {
    while (index >= 0 && CatchStack.frames[index].tag != tag && CatchStack.frames[index].tag != NIL) --index;
  }
  if (index < 0) {
    CatchStack.depth = 0;
    fatal_unwind(MsgInternalError);
  }
  CatchStack.depth = index + 1;
  return index;
}

// Cuts the ValueStack back to the frame's slot. The slots below it keep
// what they hold even when the stack was emptied inside the frame (the
// overflow failure does that before its restart), so the natives outside
// the frame find their arguments and locals again.
void cut_value_stack_to(int position) { StackTop = std::clamp(position, 0, ValueStackMaxElements); }

// Runs the restart routine from the CATCH at `index` and takes the
// transfer it ends in when it is meant for this frame.
Resumed restart_in_frame(int index, std::uint32_t serial) {
  try {
    machine_stack_restart();
  } catch (const LispThrow& transfer) {
    if (transfer.frame_serial == serial) return transfer.retry ? Resumed::Retried : Resumed::Thrown;
    throw;
  } catch (...) {
    abandon_frames_from(index);
    throw;
  }
}

// Runs `body` on the top of the ValueStack (the frame's slot) for the
// frame at `index`, and tells how control came back.
Resumed evaluate_in_frame(int index, std::uint32_t serial, void (*body)()) {
  try {
    body();
    return Resumed::Evaluated;
  } catch (const LispThrow& transfer) {
    if (transfer.frame_serial == serial) return transfer.retry ? Resumed::Retried : Resumed::Thrown;
    // THROW and RETRY already discarded this frame on the way outward.
    throw;
  } catch (const MachineStackExhausted&) {
    // Handled below, once this handler has finished with the exception.
  } catch (...) {
    abandon_frames_from(index);
    throw;
  }
  // The machine frames inside this CATCH are gone, and their catch frames
  // with them.
  abandon_frames_from(index + 1);
  if (!room_for_restart()) {
    abandon_frames_from(index);
    machine_stack_exhausted();
  }
  return restart_in_frame(index, serial);
}

}  // namespace

// Makes a frame for `tag` whose slot is the top of the ValueStack, runs
// `body` on the slot in it (again after each retry) and answers whether a
// throw ended it; the slot then holds the body's result or the value
// thrown. With the catch context full, the LISP error is reported and the
// slot is left as it was, unrun.
bool catch_native(LispValue tag, void (*body)()) {
  if (CatchStack.depth >= CatchStackFrames) {
    lisp_error("Context stack overflow in CATCH", NIL);
    return false;
  }
  const int index = CatchStack.depth;
  const std::uint32_t serial = ++LastFrameSerial;
  CatchStack.frames[index] = CatchFrame{tag, StackTop, serial};
  CatchStack.depth = index + 1;

  Resumed resumed;
  while ((resumed = evaluate_in_frame(index, serial, body)) == Resumed::Retried) {
  }
  abandon_frames_from(index);
  return resumed == Resumed::Thrown;
}

// (tag form): makes a frame, evaluates the form in it (again after each
// retry), and leaves the value in the frame's slot.
void CATCH() {
  int base = native_enter(2);
  catch_native(slot_value(base), EVAL);
  native_return(base, slot_value(base + 1));
}

// Finds the frame for `tag`, cuts the ValueStack to its slot, stores the
// value there, closes the PopupWindow and transfers to the frame's CATCH.
void lisp_throw(LispValue tag, LispValue value) {
  const CatchFrame& frame = CatchStack.frames[take_frame_for(tag, true)];
  cut_value_stack_to(frame.stack_position);
  slot_ref(frame.stack_position) = value;
  close_window(PopupWindow);
  throw LispThrow{frame.serial, false};
}

// Finds the frame for `tag` (NIL only finds a NIL frame), cuts the
// ValueStack to its slot and has its CATCH evaluate the slot again.
void lisp_retry(LispValue tag) {
  const CatchFrame& frame = CatchStack.frames[take_frame_for(tag, false)];
  cut_value_stack_to(frame.stack_position);
  throw LispThrow{frame.serial, true};
}

// (tag value)
void THROW() {
  int base = native_enter(2);
  lisp_throw(slot_value(base), slot_value(base + 1));
}

// (tag)
void RETRY() {
  int base = native_enter(1);
  lisp_retry(slot_value(base));
}

// No frame is active after a LISP initialisation or reset.
void clear_catch_stack() { CatchStack.depth = 0; }

// Inside the calculator the innermost frame (a command's SMERROR catch)
// takes the restart; elsewhere the lesson's SKIP catch, as a request to go
// back.
void system_restart() {
  if (InCalculator) lisp_throw(NIL, NIL);
  lisp_throw(id::SKIP, id::BACK_CNT);
}
