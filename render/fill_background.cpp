/*
 * Paints ARGB backgrounds into buffers the caller owns and sizes. FillScreenBackground works in
 * two stages, first colour by fillKind, then alpha by alphaMode, where the second replaces the top
 * byte and keeps the colour; an unlisted kind or mode leaves its stage out. FillCrawlBand scales
 * frame rows to buffer rows, while FillRollArea uses frame coordinates in the buffer unscaled.
 */
#include "render/fill_background.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "render/gradient_gen.h"
#include "render/image_util.h"
#include "render/pattern_gen.h"
#include "render/raster_surface.h"

namespace {

constexpr int kTileSize = 96;
constexpr int kMaskSize = 256;

}  // namespace

bool FillScreenBackground(const FillLayer& layer, int w, int h, uint32_t* buffer) {
    size_t pixels = size_t(w) * h;
    if (layer.fillKind == 0 && layer.alphaMode == 0) {
        // a colour with a constant alpha: one pass
        std::fill(buffer, buffer + pixels,
                  (layer.colour & 0x00FFFFFFu) | uint32_t(uint8_t(layer.alphaValue)) << 24);
        return true;
    }
    switch (layer.fillKind) {
    case 0:
        // The colour's own alpha goes in here and survives when alphaMode 2 finds no mask or the
        // mode is unlisted.
        std::fill(buffer, buffer + pixels, layer.colour);
        break;
    case 1: {
        CGradientGen gradient;
        gradient.Fill(layer.gradientColours, layer.gradientPositions, layer.stopCount,
                      layer.gradientShape, layer.gradientParam1, layer.gradientParam2, w, h, buffer);
        break;
    }
    case 2: {
        uint32_t* tile = new (std::nothrow) uint32_t[kTileSize * kTileSize];
        if (!tile)
            return false;  // no background, and no alpha either
        CImageUtil::ReadTemplateTile(layer.templateTile, tile);
        // Tiles start at the top left corner: pixel (100, 200) takes tile pixel (4, 8).
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                buffer[size_t(y) * w + x] = tile[(y % kTileSize) * kTileSize + x % kTileSize];
        delete[] tile;
        break;
    }
    case 3: {
        // a picture that cannot be read or loaded shows as a cleared picture
        char name[sizeof layer.pictureFile + 1] = {};
        // The extra zero byte ends a path that fills the whole field.
        std::memcpy(name, layer.pictureFile, sizeof layer.pictureFile);
        int pw = 0, ph = 0;
        bool loaded = false;
        // From 2 up the picture keeps its own size and repeats; below that the loader is given w x
        // h and writes straight into the buffer.
        if (layer.option >= 2) {
            std::vector<uint32_t> picture;
            if (CImageUtil::GetImageSize(name, pw, ph) && pw >= 1 && ph >= 1 && pw <= 8192 &&
                ph <= 8192) {
                // Running out of memory counts as a failed load, so the area is cleared instead of
                // the exception leaving the function.
                try {
                    picture.assign(size_t(pw) * ph, 0u);
                    loaded = CImageUtil::LoadImageFile(name, pw, ph, picture.data()) != 0;
                } catch (const std::bad_alloc&) {
                }
            }
            if (loaded)
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        buffer[size_t(y) * w + x] = picture[size_t(y % ph) * pw + x % pw];
        } else {
            loaded = CImageUtil::LoadImageFile(name, w, h, buffer) != 0;
        }
        if (!loaded)
            std::fill(buffer, buffer + pixels, 0u);
        break;
    }
    default:
        break;
    }

    switch (layer.alphaMode) {
    case 0:
        for (size_t i = 0; i < pixels; ++i)
            buffer[i] = (buffer[i] & 0x00FFFFFFu) | uint32_t(uint8_t(layer.alphaValue)) << 24;
        break;
    case 1: {
        CPatternGen pattern;
        pattern.Init(layer.alphaPattern, layer.alphaLevelA, layer.alphaLevelB, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = buffer[size_t(y) * w + x];
                // Just the pattern's top byte is used, as the pixel's alpha.
                p = (p & 0x00FFFFFFu) | (pattern.ValueAt(x, y, 0) & 0xFF000000u);
            }
        break;
    }
    case 2: {
        std::vector<uint8_t> mask(kMaskSize * kMaskSize, 0);
        if (!CImageUtil::ReadAlphaMask(layer.alphaPattern, mask.data()))
            break;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = buffer[size_t(y) * w + x];
                // Nearest-neighbour scaling of the square mask to the buffer: at h = 576, row 575
                // reads mask row 255.
                uint8_t a = mask[size_t(y * kMaskSize / h) * kMaskSize + x * kMaskSize / w];
                p = (p & 0x00FFFFFFu) | uint32_t(a) << 24;
            }
        break;
    }
    default:
        break;
    }
    return true;
}

int FillCrawlBand(uint32_t colour, int top, int bottom, int frameHeight, int w, int h, uint32_t* buffer) {
    std::fill(buffer, buffer + size_t(w) * h, 0u);
    if (bottom < top || frameHeight < 1)
        return -1;
    // Widening before the margin is added keeps extreme extents from overflowing. Top 100 and
    // bottom 149 in 576 rows give a band of 90 to 159; in a 288-row buffer that is 35 rows from
    // row 45, and the frame row 159 is returned.
    const int64_t bandTop = std::max<int64_t>(int64_t(top) - 10, 0);
    const int64_t bandBottom = std::min<int64_t>(int64_t(bottom) + 10, frameHeight - 1);
    const int64_t first = bandTop * h / frameHeight;
    const int64_t rows = (bandBottom - bandTop + 1) * h / frameHeight;  // the band's rows, inclusive
    for (int64_t y = std::max<int64_t>(first, 0); y < first + rows && y < h; ++y)
        std::fill(buffer + size_t(y) * w, buffer + size_t(y + 1) * w, colour);
    return int(bandBottom);
}

void FillRollArea(const ScreenRecord& r, uint32_t colour, int frameWidth, int frameHeight, int w, int h,
                  uint32_t* buffer) {
    const size_t pixels = size_t(w) * h;
    // Bounds are inclusive, so a 720-wide frame is covered once rollRight reaches 719.
    if (r.rollLeft == 0 && r.rollTop == 0 && r.rollRight >= frameWidth - 1 && r.rollBottom >= frameHeight - 1) {
        std::fill(buffer, buffer + pixels, colour);
        return;
    }
    std::fill(buffer, buffer + pixels, 0u);
    CRasterSurface surface(buffer, w, h, 0);
    if (r.crawlDirection)  // the roll area flag
        surface.FillRect(r.rollLeft, r.rollTop, r.rollRight, r.rollBottom, colour);
    else
        surface.FillRect(0, 0, frameWidth - 1, frameHeight - 1, colour);
}
