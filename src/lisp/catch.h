// The catch frames of CATCH, THROW and RETRY, and the system restart in which
// every exhaustion failure ends.
#pragma once

#include "lisp/value.h"

// Empties the catch context (LISP initialisation and reset).
void clear_catch_stack();

// The common end of every exhaustion failure: a throw with tag and value NIL
// while the calculator is active, otherwise a throw to SKIP with BACK_CNT.
[[noreturn]] void system_restart();
