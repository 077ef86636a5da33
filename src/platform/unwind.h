// The non-local exits that leave through a restart point. They are plain
// records, not std::exception, so that nothing but their own restart point
// (and the catch-all in main) ever catches them.
#pragma once

// An unwind to FatalRestart: a fatal error number, a confirmed EXIT (-1), or
// 104 for a throw that no catch frame took. The value becomes the exit code.
struct FatalUnwind {
  int value;
};

// The stand-in platform ends the program at once: the desktop window was
// closed (255) or the key script ran out (240).
struct PlatformExit {
  int code;
};

[[noreturn]] void fatal_unwind(int value);
[[noreturn]] void platform_exit(int code);
