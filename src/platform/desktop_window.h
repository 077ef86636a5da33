// The desktop front end: an SDL2 window showing the display memory with the
// 4:3 aspect of a CGA monitor (resizable, nearest-neighbour, letterboxed),
// the keyboard as BIOS key words, and the speaker as a square wave. SDL2 is
// loaded when the window opens, never before.
#pragma once

#include <string>

#include "platform/frontend.h"

// The window's size when --window=WxH is not given.
inline constexpr int DefaultWindowWidth = 960;
inline constexpr int DefaultWindowHeight = 720;

// Whether the environment names a display to open a window on.
bool display_available();

// The desktop window as a window front end. Opening it loads SDL2 first
// (the --sdl-library file, else libSDL2-2.0.so.0); LibraryMissing when that
// fails.
extern const WindowFrontEnd DesktopWindow;

// Its operations, as the record holds them (tests call them directly).
WindowOpening desktop_open(int width, int height, bool live_keys, std::string& message);
void desktop_close();
void desktop_present(bool now);
void desktop_pump();
void desktop_wait(int milliseconds);
bool desktop_window_closed();
void desktop_tone(int hertz, int milliseconds);
