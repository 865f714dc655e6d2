// The picture command's unit: a rectangle unit whose face is a picture file, as the main
// frame's picture command and the sports page's picture backgrounds make it.
#pragma once

#include <cstdint>

#include "model/fill_layer.h"

class CTitleUnit;

// The longest picture path a fill layer takes (its 128 bytes less the NUL and a spare byte).
constexpr int kPicturePathChars = int(sizeof(FillLayer::pictureFile)) - 2;

// A picture path goes into a layer whole or not at all: false when it does not fit.
bool PicturePathFits(const char* path);
// The layer becomes a picture fill of path (cut to kPicturePathChars) with the option given.
void SetPictureLayer(FillLayer& layer, int16_t option, const char* path);
// The picture's size for its unit: the file's own (103 x 106 when it cannot be read), no
// larger than the frame.
void PictureUnitSize(const char* path, int& width, int& height);
// The unit as a picture unit of the item: the picture mark as its text, no pen or edge, and
// fill layer 0 a picture fill of path.
void DressPictureUnit(CTitleUnit& unit, const char* path, int item);
