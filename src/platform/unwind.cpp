// Raising the platform-level unwinds.
#include "platform/unwind.h"

// Unwinds to the innermost FatalRestart with the given value.
void fatal_unwind(int value) { throw FatalUnwind{value}; }

// Ends the program through main with the given exit code.
void platform_exit(int code) { throw PlatformExit{code}; }
