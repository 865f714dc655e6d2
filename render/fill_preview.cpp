// Previews of the gradient and alpha-pattern generators for the colour-set and alpha-pattern
// pages: render the area into a temporary image and draw it unscaled.
#include <vector>

#include "render/dc_image.h"
#include "render/gradient_gen.h"
#include "render/pattern_gen.h"

void CGradientGen::Draw(CDC* dc, int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) pixels[static_cast<size_t>(row) * w + col] = ColourAt(col, row);
    DrawImageToDC(dc, x, y, w, h, pixels.data());
}

void CPatternGen::Draw(CDC* dc, int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) pixels[static_cast<size_t>(row) * w + col] = ValueAt(col, row, 1);
    DrawImageToDC(dc, x, y, w, h, pixels.data());
}
