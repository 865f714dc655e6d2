// A unit's fill patterns: each fill layer turned into an ARGB image that the piece composer
// samples (a colour, a gradient, a template tile or a picture, then its alpha treatment).
// Patterns are built once per render, after the layout and the glyph cell, and shared by
// every character of the unit.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "model/title_unit.h"
#include "render/gradient_gen.h"
#include "render/image_util.h"
#include "render/pattern_gen.h"
#include "render/render_limits.h"

namespace {

constexpr int kTileSide = 96;
constexpr int kMaskSide = 256;
// Pictures larger than this are refused as broken headers.
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

}  // namespace

void CTitleUnit::BuildFillPatterns() {
    for (UnitPattern& p : m_patterns) p = UnitPattern{};
    const int layers = (m_karaokeSinger == 1 || m_karaokeSinger == 2) ? 9 : 5;
    for (int n = 0; n < layers; ++n) BuildLayerPattern(n);
    std::fill(std::begin(m_layerFlags), std::end(m_layerFlags), uint8_t{1});
}

void CTitleUnit::FreeFillPatterns() {
    const int layers = (m_karaokeSinger == 1 || m_karaokeSinger == 2) ? 9 : 5;
    for (int n = 0; n < layers; ++n) {
        delete[] m_patterns[n].pixels;
        m_patterns[n] = UnitPattern{};
    }
}

void CTitleUnit::BuildLayerPattern(int n) {
    if (n < 0 || n > 8) return;
    const FillLayer* layer = n < 5 ? &m_fill[n] : m_extraFill[n - 5];
    if (!layer) return;
    UnitPattern& slot = m_patterns[n];
    slot = UnitPattern{};

    const int cw = m_cellWidth, ch = m_cellHeight;
    auto side = [](int64_t from, int64_t to) {
        return static_cast<int>(std::clamp<int64_t>(to - from + 1, 0, int64_t{1} << 30));
    };
    const int rw = side(m_rect.left, m_rect.right), rh = side(m_rect.top, m_rect.bottom);
    const int faceWidth = (m_kind == UK_TEXT || m_kind == UK_DIGITAL_CLOCK) ? 2 * m_charWidth : m_charWidth;
    const bool upright = m_angle == 0 && !(m_italic & 0xFF);
    int pw = cw, ph = ch;  // the pattern
    int dw = cw, dh = ch;  // the block rendered at its start
    const uint32_t* tile = nullptr;
    uint32_t tileBuffer[kTileSide * kTileSide];
    uint32_t* picture = nullptr;
    int picW = 0, picH = 0;
    // an unknown kind or a missing picture gives an empty pattern, alpha and all
    bool empty = layer->fillKind < 0 || layer->fillKind > 3;
    char name[sizeof layer->pictureFile];
    std::memcpy(name, layer->pictureFile, sizeof name);
    name[sizeof name - 1] = 0;

    switch (layer->fillKind) {
    case 1:
        if (layer->option % 2 == 0) pw = dw = rw, ph = dh = rh;
        else if (n == 0 && upright) dw = faceWidth, dh = m_charHeight;
        break;
    case 2:
        CImageUtil::ReadTemplateTile(layer->templateTile, tileBuffer);
        tile = tileBuffer;
        break;
    case 3:
        if (!CImageUtil::GetImageSize(name, picW, picH) || picW < 1 || picH < 1 ||
            static_cast<long long>(picW) * picH > kMaxPicturePixels) {
            pw = dw = rw, ph = dh = rh;
            empty = true;
        } else if (layer->option == 0 || layer->option == 2) {
            pw = dw = rw, ph = dh = rh;
        } else if (layer->option == 1 && n == 0) {
            dw = faceWidth, dh = m_charHeight;
        } else if (layer->option < 0 || layer->option > 3) {
            empty = true;
        }
        break;
    default:
        break;
    }
    // a pattern larger than the bound (a damaged rectangle) is left out, as an unknown kind
    if (pw < 1 || ph < 1 || dw < 1 || dh < 1 || int64_t{pw} * ph > kMaxPatternPixels ||
        int64_t{dw} * dh > kMaxPatternPixels)
        return;
    const size_t size = std::max(static_cast<size_t>(pw) * ph, static_cast<size_t>(dw) * dh);
    // a colour with one alpha is the commonest layer: one pass makes it, flat by its making
    if (layer->fillKind == 0 && layer->alphaMode == 0) {
        uint32_t* flat = new (std::nothrow) uint32_t[size];
        if (!flat) return;
        const uint32_t alpha = static_cast<uint32_t>(std::clamp<int>(layer->alphaValue, 0, 255)) << 24;
        std::fill(flat, flat + size, (layer->colour & 0xFFFFFF) | alpha);
        slot.width = pw;
        slot.height = ph;
        slot.pixels = flat;
        slot.flat = true;
        return;
    }
    uint32_t* pixels = new (std::nothrow) uint32_t[size]();
    if (!pixels) return;

    switch (layer->fillKind) {
    case 0:
        std::fill(pixels, pixels + static_cast<size_t>(pw) * ph, layer->colour);
        break;
    case 1: {
        CGradientGen gradient;
        gradient.Fill(layer->gradientColours, layer->gradientPositions, layer->stopCount,
                      layer->gradientShape, layer->gradientParam1, layer->gradientParam2, dw, dh,
                      pixels);
        break;
    }
    case 2:
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                pixels[static_cast<size_t>(y) * pw + x] = tile[(y % kTileSide) * kTileSide + x % kTileSide];
        break;
    case 3:
        if (empty) break;
        if (layer->option == 0 || layer->option == 1) {
            CImageUtil::LoadImageFile(name, dw, dh, pixels);
        } else if (layer->option == 2 || layer->option == 3) {
            picture = new (std::nothrow) uint32_t[static_cast<size_t>(picW) * picH]();
            if (picture && CImageUtil::LoadImageFile(name, picW, picH, picture))
                for (int y = 0; y < ph; ++y)
                    for (int x = 0; x < pw; ++x)
                        pixels[static_cast<size_t>(y) * pw + x] =
                            picture[static_cast<size_t>(y % picH) * picW + x % picW];
            delete[] picture;
        }
        if (m_kind == UK_ROUND_CLOCK)
            for (size_t i = 0; i < static_cast<size_t>(pw) * ph; ++i)
                if ((pixels[i] & 0xFFFFFF) == 0) pixels[i] = 0;
        break;
    default:
        break;
    }

    // A block rendered at the character's size moves to the glyph origin of the cell, so a
    // per-character gradient or picture lines up with every character. The copy runs from
    // the last pixel back, as the block overlaps its new place.
    const int gx = m_glyphOriginX, gy = m_glyphOriginY;
    if (dw != pw && dh != ph && gx >= 0 && gy >= 0 && gx + dw <= pw && gy + dh <= ph) {
        for (int y = dh - 1; y >= 0; --y)
            for (int x = dw - 1; x >= 0; --x)
                pixels[static_cast<size_t>(y + gy) * pw + x + gx] = pixels[static_cast<size_t>(y) * dw + x];
    }

    switch (empty ? -1 : layer->alphaMode) {
    case 0: {
        const uint32_t alpha = static_cast<uint32_t>(std::clamp<int>(layer->alphaValue, 0, 255)) << 24;
        for (size_t i = 0; i < static_cast<size_t>(pw) * ph; ++i)
            pixels[i] = (pixels[i] & 0xFFFFFF) | alpha;
        break;
    }
    case 1: {
        CPatternGen pattern;
        pattern.Init(layer->alphaPattern, layer->alphaLevelA, layer->alphaLevelB, pw, ph);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                uint32_t& p = pixels[static_cast<size_t>(y) * pw + x];
                p = CImageUtil::ScaleAlpha(p, pattern.ValueAt(x, y, 0) >> 24);
            }
        break;
    }
    case 2: {
        uint8_t* mask = new (std::nothrow) uint8_t[kMaskSide * kMaskSide];
        // without the mask library the pattern keeps its alpha
        if (mask && CImageUtil::ReadAlphaMask(layer->alphaPattern, mask))
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    uint32_t& p = pixels[static_cast<size_t>(y) * pw + x];
                    p = CImageUtil::ScaleAlpha(p, mask[(y * kMaskSide / ph) * kMaskSide + x * kMaskSide / pw]);
                }
        delete[] mask;
        break;
    }
    default:
        break;
    }
    slot.width = pw;
    slot.height = ph;
    slot.pixels = pixels;
    const size_t count = static_cast<size_t>(pw) * ph;
    slot.flat = std::all_of(pixels, pixels + count, [&](uint32_t p) { return p == pixels[0]; });
}
