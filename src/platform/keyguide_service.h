// Stand-in for the resident key-guide service, the program outside VELMAR
// that keeps the screen areas under windows. It saves a rectangle of a
// frame buffer (16384 bytes in the CGA layout, y = 0 the bottom row) under
// a handle and gives it back on restore.
#pragma once

#include <cstdint>

// The service's four operations, as the system finds them through the
// keyboard interrupt. `video` is the frame buffer they work on.
struct KeyGuideService {
  // Saves the rectangle (y grows upward, corners in any order, clamped to
  // the screen); answers its handle, or 0 when no handle is free.
  int (*save_area)(const std::uint8_t* video, int left, int top, int right, int bottom);
  // Puts the saved pixels of `handle` back, exactly within its rectangle.
  void (*restore_area)(int handle, std::uint8_t* video);
  // Forgets `handle`.
  void (*release_area)(int handle, std::uint8_t* video);
  // Saves the rectangle of `handle` again from `video`.
  void (*save_again)(int handle, const std::uint8_t* video);
};

// How many areas the service can hold at once.
inline constexpr int KeyGuideServiceAreas = 32;

// The query through the keyboard interrupt (AH = 0xFF): the service's
// operations, or nullptr when it is not loaded (--no-keyguides).
const KeyGuideService* query_key_guide_service();

// Forgets every saved area (tests start afresh with it).
void reset_key_guide_service();
