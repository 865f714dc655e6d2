// The frame of a laid-out unit: what the editor draws, hit-tests and moves it by.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/win/win_types.h"

struct FrameGeometry {
    RECT rect;                 // absolute, inclusive
    int32_t innerBox[4];       // x, y of outline corner 0, then x, y of corner 2; relative to the text origin
    int32_t handleX[8];        // relative to rect's top-left: top-left, top, top-right, right,
    int32_t handleY[8];        // bottom-right, bottom, bottom-left, left
    int32_t area;              // outline width x height before rotation
    int32_t centreOffsetX;
    int32_t centreOffsetY;
    POINT handleBox[8][4];     // four corners of each handle box, relative to rect's top-left
    int32_t handleSize;
};

// Width x height of an outline, kept to 32 bits: a unit of a damaged file can be far larger
// than any frame.
inline int32_t FrameBoxArea(int64_t width, int64_t height) {
    return static_cast<int32_t>(std::clamp<int64_t>(width * height, INT32_MIN, INT32_MAX));
}
