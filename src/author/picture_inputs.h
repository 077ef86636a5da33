// Where the picture subcommands get their display lists: picture source,
// an image, a picture member's bytes, or a member of a lesson data file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compiles the picture source file at `path` (a list above `limit` bytes
// refused; 0 for no limit); false after its messages.
bool compile_picture_file(const std::string& path, int limit, std::vector<std::uint8_t>& list);

// The list of the image at `path` placed at (x, y), through its picture
// source; false after a message.
bool compile_picture_image(const std::string& path, int x, int y, int limit, std::vector<std::uint8_t>& list);

// The list of a .pic or .png file by its extension; false after a message
// (also for another extension).
bool compile_picture_input(const std::string& path, int limit, std::vector<std::uint8_t>& list);

// The list of picture member bytes (the length, then the list) held in a
// file; false after a message when the file holds fewer than it says.
bool read_picture_member_file(const std::string& path, std::vector<std::uint8_t>& list);

// The list of picture member `name` of the lesson data file at `path`, read
// as the system reads it; false after the check's findings or a message.
bool read_picture_from_lesson_file(const std::string& path, const char* name, std::vector<std::uint8_t>& list);

// The picture member's bytes of a list: its length, big-endian, then it.
std::vector<std::uint8_t> picture_member_bytes(const std::vector<std::uint8_t>& list);
