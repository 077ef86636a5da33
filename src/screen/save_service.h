// The resident key-guide service as the window layer uses it: found once
// through the keyboard interrupt, then called for the four area
// operations (save area, restore area, release area, save again).
#pragma once

#include <cstdint>

// Looks for the service and records its operations; false when it is not
// loaded.
bool find_key_guide_service();

// The four operations; `video` is the frame buffer the area lies in. Until
// a service is found each looks for it first, and without one saving
// answers handle 0 and the others do nothing.
int save_area(std::uint8_t* video, int left, int top, int right, int bottom);
void restore_area(int handle, std::uint8_t* video);
void release_area(int handle, std::uint8_t* video);
void save_area_again(int handle, std::uint8_t* video);
