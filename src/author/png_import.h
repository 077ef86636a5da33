// Four-colour images as picture source: the most common colour as one
// block over the whole image, then for each other colour its blocks, runs
// of a row joined with the same runs on the rows below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/snapshot.h"

// The image's pixels as colours 0-3 (rows top first); false with a message
// (naming the first pixel of another colour) when one is not a screen
// colour: 000000 or 0000AA for 0, 55FFFF 1, FF55FF 2, FFFFFF 3.
bool image_colours(const std::string& path, const RgbImage& image, std::vector<std::uint8_t>& colours);

// Reads the PNG at `path` and writes its picture source with its top-left
// pixel at (x, y) of the screen; false with a message on standard error
// when the file is no readable PNG, is larger than the screen, does not
// lie inside it at (x, y) or holds a fifth colour.
bool import_png(const std::string& path, int x, int y, std::string& source);
