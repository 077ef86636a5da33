// The desktop front end: an SDL2 window showing the display memory with the
// 4:3 aspect of a CGA monitor (resizable, nearest-neighbour, letterboxed),
// the keyboard as BIOS key words, and the speaker as a square wave.
#pragma once

#include <string>

// The window's size when --window=WxH is not given.
inline constexpr int DefaultWindowWidth = 960;
inline constexpr int DefaultWindowHeight = 720;

// Whether the environment names a display to open a window on.
bool display_available();
// Opens the window (`width` x `height` pixels). With `live_keys` the keys
// typed into it go to the keyboard buffer; without, a key script types and
// the window's keys are ignored. False with `message` set when no window
// can be opened (or the program was built without SDL2).
bool desktop_open(int width, int height, bool live_keys, std::string& message);
// Closes the window and SDL.
void desktop_close();
// Draws the display memory or the text screen into the window; unless
// `now`, at most once a frame (the rest is drawn by a later call).
void desktop_present(bool now);
// Handles the window's waiting events: keys, resizing, closing.
void desktop_pump();
// Waits up to `milliseconds` for a window event and handles it.
void desktop_wait(int milliseconds);
// The window was closed.
bool desktop_window_closed();
// Starts a square-wave tone of `hertz` lasting `milliseconds`.
void desktop_tone(int hertz, int milliseconds);
