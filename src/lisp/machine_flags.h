// Flags of the running system that the LISP machine reads or clears but
// that other subsystems own.
#pragma once

// Set for the duration of a calculator run; make_text then keeps a reserve.
extern bool InCalculator;
// Set while a defer runs; cleared by the stack overflow and the machine-stack
// recovery.
extern bool DeferRunning;
