// Finding the machine stack's limit and raising its exhaustion.
#include "lisp/machine_stack.h"

#include <pthread.h>

#include <cstddef>

std::uintptr_t MachineStackFloor = 0;

namespace {

// Machine stack kept free below the floor: room for the restart routine that
// runs after the unwind and for whatever a native does between two checks.
// The sanitizers make frames much larger, so their build keeps more.
#if defined(VELMAR_SANITIZED)
constexpr std::size_t Reserve = 1024 * 1024;
#else
constexpr std::size_t Reserve = 256 * 1024;
#endif

}  // namespace

void init_machine_stack() {
  pthread_attr_t attr;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
  }
  MachineStackFloor = low ? reinterpret_cast<std::uintptr_t>(low) + Reserve : 0;
}

void machine_stack_exhausted() { throw MachineStackExhausted{}; }
