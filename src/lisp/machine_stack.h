// The machine-stack exhaustion check that every native runs on entry: at
// least a reserve of machine stack must remain, measured against the real
// limit of the running thread, so a runaway recursion never crashes.
#pragma once

#include <cstdint>

// Lowest frame address a native may start at; set by init_machine_stack.
extern std::uintptr_t MachineStackFloor;

// Reads the running thread's stack limit and sets the floor above it.
void init_machine_stack();

// The stack is nearly used up: unwinds to the recovery of the evaluator.
[[noreturn]] void machine_stack_exhausted();

// Raised by machine_stack_exhausted; the evaluator's restart routine catches
// it where enough machine stack is free again.
struct MachineStackExhausted {};

inline void check_machine_stack() {
  if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < MachineStackFloor) {
    machine_stack_exhausted();
  }
}
