// Display lists back as picture source: every item the language can say
// as its command at absolute positions, the rest as raw bytes, so that
// compiling the listing draws the same picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

std::string list_picture_source(std::span<const std::uint8_t> list);
