// The check of a BMP file's bytes before they are drawn as a packed DIB (the picture that
// follows the 14-byte file header): the header, the colour table and every pixel row must lie
// within the file, in a form the DrawDib stand-in draws (BI_RGB, 8, 16, 24 or 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/win_types.h"

// Where the packed DIB's parts lie, counted from the end of the file header.
struct PackedDib {
    size_t bitsOffset = 0;  // the rows, right after the colour table
};
constexpr size_t kBmpFileHeader = 14;

// Largest width or height drawn; larger pictures are refused.
constexpr int kMaxDibSide = 16384;

// True, with the place of the rows, when the file's bytes pass the check.
bool CheckPackedDib(const uint8_t* file, size_t size, PackedDib* out);
