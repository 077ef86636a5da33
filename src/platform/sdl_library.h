// The SDL2 library of the desktop window, loaded when a window is about to
// open rather than linked into the program, so that runs without a window
// never map it (nor the display, sound and codec libraries it pulls in).
// Only the desktop front end includes this (it needs SDL's headers).
#pragma once

#include <SDL.h>

#include <string>

// The library file looked for when --sdl-library is not given: Debian's
// run-time package of SDL2.
inline constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

// Every SDL function the desktop window calls, found in the loaded library.
#define VELMAR_SDL_FUNCTIONS(F)                                                                              \
  F(ClearQueuedAudio) F(CloseAudioDevice) F(CreateRGBSurfaceWithFormat) F(CreateWindow) F(DestroyWindow)   \
  F(FreeSurface) F(GetError) F(GetTicks) F(GetWindowSurface) F(Init) F(InitSubSystem) F(LockSurface)       \
  F(OpenAudioDevice) F(PauseAudioDevice) F(PollEvent) F(QueueAudio) F(Quit) F(SetHint) F(StartTextInput)   \
  F(UnlockSurface) F(UpdateWindowSurface) F(UpperBlit) F(WaitEventTimeout)

struct SdlFunctions {
#define VELMAR_SDL_POINTER(name) decltype(&SDL_##name) name;
  VELMAR_SDL_FUNCTIONS(VELMAR_SDL_POINTER)
#undef VELMAR_SDL_POINTER
};

// The functions, valid once load_sdl_library has answered true.
extern SdlFunctions Sdl;

// Loads the library `file` (SdlLibraryName when empty) and finds every
// function in it; the first success is kept for the rest of the run. False
// with `message` saying what failed when the library cannot be loaded or
// lacks a function.
bool load_sdl_library(const std::string& file, std::string& message);
