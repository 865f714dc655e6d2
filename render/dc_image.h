// Drawing a 32-bit top-down ARGB image unscaled into a device context: the one way the
// title window, the pages and the makers put rendered pixels on a window. It lives here,
// below the play engine, so that render code can use it too.
#pragma once

#include <cstdint>

#include "platform/afx/dc.h"

// Draws width x height pixels at (x, y) with StretchDIBits (source copy) and returns what
// StretchDIBits returns; 0 when there is no context, no pixels or an empty size.
int DrawImageToDC(CDC* dc, int x, int y, int width, int height, const uint32_t* pixels);
