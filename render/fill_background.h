// A screen's background from its fill layer: the solid colour, the gradient, the template
// tile repeated or the picture, then the layer's alpha (flat, a pattern or a library mask).
// The screen renderer and the play engine both fill their backgrounds with it.
#pragma once

#include <cstdint>

#include "model/fill_layer.h"

// buffer holds w x h ARGB pixels, rows top-down.
void FillScreenBackground(const FillLayer& layer, int w, int h, uint32_t* buffer);
