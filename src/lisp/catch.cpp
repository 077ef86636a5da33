// Catch frames and the system restart.
//
// No catch frames exist yet: CATCH arrives with the evaluator. A throw that
// no frame catches ends the program with message 104, so that is what the
// system restart does until then.
#include "lisp/catch.h"

#include "platform/unwind.h"

namespace {
constexpr int MsgInternalError = 104;
}  // namespace

void clear_catch_stack() {}

void system_restart() { fatal_unwind(MsgInternalError); }
