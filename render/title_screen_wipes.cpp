// The line, diagonal and grey-mask wipes of title screens.
//
// Line and diagonal wipes cut an area into lines (rows or columns) or 45-degree diagonals
// counted from one edge or corner. At frame f of a phase of length n the lines 0 to
// min((f + 1) L / n, L - 1) are revealed (copied from the still onto a cleared output) or
// cleared (on the output that holds the still); an edge band colours up to five further lines
// that exist inside the area.
//
// Grey-mask wipes map each pixel of the title region to the luminance of a mask picture
// resampled to the region, and move a threshold through the distinct levels that occur:
// the wipe-in shows the darkest levels first, the wipe-out takes the brightest away first,
// with a soft band of about five frames' worth of levels at the threshold.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "render/image_util.h"
#include "render/screen_renderer.h"

namespace {

constexpr int kBandLines = 5;

// The alpha factor of a level inside the soft band [low, high).
int BandFactor(int level, int low, int high) {
    return 255 - (level - low) * 255 / (high - low + 1);
}

// The last line revealed or cleared at frame f of a phase: min((f + 1) x lines / length,
// lines - 1), computed wide.
int LastLine(int f, int length, int lines) {
    if (length < 1)
        return lines - 1;
    return int(std::clamp<int64_t>((int64_t(f) + 1) * lines / length, 0, lines - 1));
}

// An index into a level list of count entries: k x count / length, kept on the list.
int LevelIndex(int64_t k, int count, int length) {
    if (length < 1 || count < 1)
        return 0;
    return int(std::clamp<int64_t>(k * count / length, 0, count - 1));
}

}  // namespace

void CScreenRenderer::LineWipe(int kind, int f, int length, int left, int top, int w, int h,
                               bool reveal, int band, uint32_t bandColour) {
    if (reveal)
        std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    bool rows = kind == 6 || kind == 7;
    int lines = (rows ? h : w) - 1;
    if (lines <= 0)
        return;
    int right = left + w - 1, bottom = top + h - 1;
    int last = LastLine(f, length, lines);
    int bandEnd = band >= 1 ? std::min(last + kBandLines, lines - 1) : last;
    for (int i = 0; i <= bandEnd; ++i) {
        bool isBand = i > last;
        if (rows) {
            int y = kind == 6 ? bottom - i : top + i;
            uint32_t* dst = m_output + size_t(y) * m_width + left;
            const uint32_t* src = m_frameBuffer + size_t(y) * m_width + left;
            if (isBand)
                std::fill(dst, dst + w, bandColour);
            else if (reveal)
                std::memcpy(dst, src, size_t(w) * 4);
            else
                std::memset(dst, 0, size_t(w) * 4);
        } else {
            int x = kind == 8 ? right - i : left + i;
            for (int y = top; y <= bottom; ++y) {
                size_t at = size_t(y) * m_width + x;
                m_output[at] = isBand ? bandColour : reveal ? m_frameBuffer[at] : 0;
            }
        }
    }
}

void CScreenRenderer::DiagonalWipe(int kind, int f, int length, int left, int top, int w, int h,
                                   bool reveal, int band, uint32_t bandColour) {
    if (reveal)
        std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    if (w < 1 || h < 1)
        return;
    int diagonals = w + h - 1;
    int right = left + w - 1, bottom = top + h - 1;
    // distances from the corner's side and edge: u across, v up or down
    bool fromLeft = kind == 10 || kind == 11;
    bool fromTop = kind == 11 || kind == 12;
    int last = LastLine(f, length, diagonals);
    int bandEnd = band >= 1 ? std::min(last + kBandLines, diagonals - 1) : last;
    for (int i = 0; i <= bandEnd; ++i) {
        bool isBand = i > last;
        for (int u = std::max(0, i - (h - 1)); u <= std::min(w - 1, i); ++u) {
            int v = i - u;
            int x = fromLeft ? left + u : right - u;
            int y = fromTop ? top + v : bottom - v;
            size_t at = size_t(y) * m_width + x;
            m_output[at] = isBand ? bandColour : reveal ? m_frameBuffer[at] : 0;
        }
    }
}

bool CScreenRenderer::BuildLevelMap(const char* maskPath, size_t pathSize, uint8_t*& map,
                                    int32_t* levels, int32_t& count) {
    count = 0;
    int w = m_regionWidth, h = m_regionHeight;
    if (w < 1 || h < 1)
        return false;
    // the record's field may be full without a terminator: never read past it
    char name[kMaskPathRoom] = {};
    std::memcpy(name, maskPath, std::min(pathSize, sizeof name - 1));
    std::vector<uint32_t> picture;
    try {
        picture.assign(size_t(w) * h, 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // a mask that cannot be loaded counts as a cleared picture: one flat level
    if (!CImageUtil::LoadImageFile(name, w, h, picture.data()))
        std::fill(picture.begin(), picture.end(), 0u);
    map = new (std::nothrow) uint8_t[size_t(w) * h];
    if (!map)
        return false;
    bool seen[256] = {};
    for (size_t i = 0; i < picture.size(); ++i) {
        int level = GetLuminance(picture[i]);
        map[i] = uint8_t(level);
        seen[level] = true;
    }
    for (int level = 0; level < 256; ++level)
        if (seen[level])
            levels[count++] = level;
    return true;
}

void CScreenRenderer::MaskWipeIn(int f) {
    int in = m_record.wipeInLength;  // at least 2 here
    const int32_t* T = m_inLevels;
    int C = m_inLevelCount;
    if (C < 1)
        return;
    int low = T[LevelIndex(f, C, in)];
    int high = f + 1 < in - 5 ? T[LevelIndex(int64_t(f) + 5, C, in)] : T[C - 1];
    std::memset(m_output, 0, size_t(m_width) * m_height * 4);
    for (int ry = 0; ry < m_regionHeight; ++ry) {
        size_t row = size_t(m_regionTop + ry) * m_width + m_regionLeft;
        const uint8_t* levels = m_inLevelMap + size_t(ry) * m_regionWidth;
        for (int rx = 0; rx < m_regionWidth; ++rx) {
            int L = levels[rx];
            uint32_t still = m_frameBuffer[row + rx];
            if (L >= low && L < high && high > low)
                m_output[row + rx] = CImageUtil::ScaleAlpha(still, BandFactor(L, low, high));
            else if (f + 1 < in - 1 && L >= low)
                m_output[row + rx] = 0;
            else
                m_output[row + rx] = still;
        }
    }
}

void CScreenRenderer::MaskWipeOut(int f) {
    int out = m_record.wipeOutLength;  // at least 2 here, and f + 1 < out
    const int32_t* T = m_outLevels;
    int C = m_outLevelCount;
    if (C < 1)
        return;
    int high = T[LevelIndex(int64_t(out) - f - 1, C, out)];
    int low = T[LevelIndex(std::max<int64_t>(0, int64_t(out) - f - 6), C, out)];
    // the output already holds the still; pixels outside the region keep it
    for (int ry = 0; ry < m_regionHeight; ++ry) {
        size_t row = size_t(m_regionTop + ry) * m_width + m_regionLeft;
        const uint8_t* levels = m_outLevelMap + size_t(ry) * m_regionWidth;
        for (int rx = 0; rx < m_regionWidth; ++rx) {
            int L = levels[rx];
            uint32_t& pixel = m_output[row + rx];
            if (f + 1 >= out - 1 || L >= high)
                pixel = 0;
            else if (L >= low && L < high && high > low)
                pixel = CImageUtil::ScaleAlpha(pixel, BandFactor(L, low, high));
        }
    }
}
