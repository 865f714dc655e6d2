// Uncompressed 32-bit TGA stills with their alpha channel.
#pragma once

#include <cstdint>
#include <string>

// Writes width x height ARGB pixels as a file with its rows top-down (the origin flag says so);
// bottomUp tells the row order of the pixels given. False when the file cannot be written whole.
bool WriteTga32(const std::string& path, const uint32_t* pixels, int width, int height, bool bottomUp);
