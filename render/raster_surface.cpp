/*
 * Draws lines, rectangles and images into a buffer of 32-bit ARGB or 16-bit 1555 pixels, and
 * supplies the pixel arithmetic for it. Both pixel pointers name the same buffer; m_is16 decides
 * which is used. The clip edges are inclusive and kept inside the surface, so whatever ClipSpan,
 * ClipRect or PtInClip lets through needs no further bounds test; the diagonal lines test only the
 * buffer index. Images come in as 32-bit pixels and pass through ArgbTo1555 on a 16-bit surface.
 * BlendPixel blends for surfaces, ArgbOver for plain buffers.
 */
#include "render/raster_surface.h"

#include <algorithm>
#include <cstdlib>

#include "render/image_util.h"

namespace {

inline uint32_t Alpha(uint32_t p) { return p >> 24; }

inline uint16_t To1555(uint32_t p) { return CImageUtil::ArgbTo1555(p); }

// v / 255 for v up to 255 x 255, without a division (exact over that range).
inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Orders the span a..b of a line and clips it to lo..hi, the line standing at `at` on the
// other axis, which must lie in atLo..atHi; false when nothing of the line is left.
inline bool ClipSpan(int& a, int& b, int at, int lo, int hi, int atLo, int atHi) {
    // The ends may come in either order: 12 and -3 in a clip of 0..9 become -3..12 and then 0..9.
    if (a > b)
        std::swap(a, b);
    if (at < atLo || at > atHi || b < lo || a > hi)
        return false;
    a = std::max(a, lo);
    b = std::min(b, hi);
    return a <= b;  // false for an empty clip
}

}  // namespace

// ---- pixel operations of CImageUtil ----

uint32_t CImageUtil::ScaleAlpha(uint32_t pixel, int k) {
    // Only the alpha is scaled, rounding down, and the colour stays as it is: alpha 200 with k 128
    // gives 100. k must lie in 0..255, or the product could spill out of the top byte.
    return ((Alpha(pixel) * uint32_t(k) / 255u) << 24) | (pixel & 0xFFFFFFu);
}

uint16_t CImageUtil::ArgbTo1555(uint32_t pixel) {
    if (pixel == 0)
        return 0;
    // Any alpha but 0 sets the top bit, and each channel keeps its upper five bits: 0xFF804020
    // becomes 0xC104. Opaque black becomes 0x8000, which keeps it distinct from the empty word 0.
    return uint16_t((Alpha(pixel) != 0 ? 0x8000u : 0u) | (((pixel >> 19) & 0x1Fu) << 10) |
                    (((pixel >> 11) & 0x1Fu) << 5) | ((pixel >> 3) & 0x1Fu));
}

uint32_t CImageUtil::Argb1555To8888(uint16_t value, int blueHigh) {
    // Five bits times 8 reach 248 at most, so white does not come back as 255. With blueHigh the
    // upper field is taken as blue: 0xFC00 gives 0xFF0000F8 instead of 0xFFF80000.
    uint32_t high = ((value >> 10) & 0x1Fu) * 8u;
    uint32_t green = ((value >> 5) & 0x1Fu) * 8u;
    uint32_t low = (value & 0x1Fu) * 8u;
    uint32_t red = blueHigh ? low : high;
    uint32_t blue = blueHigh ? high : low;
    return ((value & 0x8000u) ? 0xFF000000u : 0u) | (red << 16) | (green << 8) | blue;
}

uint32_t CImageUtil::ArgbOver(uint32_t top, uint32_t bottom, int key) {
    uint32_t ta = Alpha(top);
    uint32_t ba = Alpha(bottom);
    // The order of these tests matters. The key pixel must go first, or it would be returned as an
    // ordinary top pixel. In key mode a nonzero top then replaces the bottom whatever its alpha,
    // while a top of 0 falls through to the alpha test and leaves the bottom.
    if (key && top == kKeyPixel)
        return 0;
    if (ba == 0)
        return top;
    if (key && top != 0)
        return top;
    if (ta == 255)
        return top;
    if (ta == 0)
        return bottom;
    // The larger alpha is kept, so blending never makes a pixel more transparent. The shift by 8
    // stands in for a division by 255 and loses a little: 200 over 200 at alpha 128 gives 199.
    // Full and zero alpha have already returned and stay exact.
    uint32_t result = std::max(ta, ba) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t t = (top >> shift) & 0xFFu;
        uint32_t b = (bottom >> shift) & 0xFFu;
        result |= (((255u - ta) * b + ta * t) >> 8) << shift;
    }
    return result;
}

void CImageUtil::ArgbBlendBlit(const uint32_t* image, int x, int y, int w, int h, uint32_t* buffer,
                               int bufferWidth, int bufferHeight, int mode, int key) {
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    int right = std::min(x + w - 1, bufferWidth - 1);
    int bottom = std::min(y + h - 1, bufferHeight - 1);
    for (int by = top; by <= bottom; by++) {
        // Moving the row pointer back by x lets buffer columns index the image directly: with x
        // -5, buffer column 0 reads image column 5.
        const uint32_t* src = image + (by - y) * w - x;
        uint32_t* dst = buffer + by * bufferWidth;
        for (int bx = left; bx <= right; bx++) {
            uint32_t s = src[bx];
            uint32_t d = dst[bx];
            // Mode 0 puts the image over the buffer and a positive mode puts it behind, where the
            // key test applies to the buffer's pixel. A negative mode works as 0 except on empty
            // buffer pixels, which take the image pixel unchanged, even a key pixel that mode 0
            // with key would turn into 0.
            if (mode == 0)
                dst[bx] = ArgbOver(s, d, key);
            else if (mode > 0)
                dst[bx] = ArgbOver(d, s, key);
            else
                dst[bx] = d == 0 ? s : ArgbOver(s, d, key);
        }
    }
}

int CImageUtil::Max3(int a, int b, int c) { return std::max(a, std::max(b, c)); }

int CImageUtil::Min3(int a, int b, int c) { return std::min(a, std::min(b, c)); }

// Gives hue 0..359, lightness 0..255 and saturation 0..256, all in integer steps. For 200, 100, 50
// the lightness is 125, the saturation 256 * 150 / 250 = 153 and the hue 60 * 50 / 150 = 20.
void CImageUtil::RgbToHsl(int r, int g, int b, int& hue, int& lightness, int& saturation) {
    int max = Max3(r, g, b);
    int min = Min3(r, g, b);
    lightness = (max + min) >> 1;
    // Greys have no hue and would divide by a delta of zero. The 180 is only a filler, since
    // HslToRgb ignores the hue when the saturation is 0.
    if (max == min) {
        hue = 180;
        saturation = 0;
        return;
    }
    int delta = max - min;
    int sum = max + min;
    saturation = sum < 256 ? 256 * delta / sum : 256 * delta / (512 - sum);
    if (r == max)
        hue = 60 * (g - b) / delta;
    else if (g == max)
        hue = 120 + 60 * (b - r) / delta;
    else
        hue = 240 + 60 * (r - g) / delta;
    // Red as the largest channel with more blue than green gives a negative angle: 255, 0, 128
    // yields -30, stored as 330.
    if (hue < 0)
        hue += 360;
}

int CImageUtil::HueToChannel(int m1, int m2, int h) {
    // Wraps one turn only, which is enough for the hue plus or minus 120 that HslToRgb passes
    // while its hue is within 0..360.
    if (h > 360)
        h -= 360;
    if (h < 0)
        h += 360;
    int v;
    if (h < 60)
        v = m1 + (m2 - m1) * h / 60;
    else if (h < 180)
        v = m2;
    else if (h < 240)
        v = m1 + (m2 - m1) * (240 - h) / 60;
    else
        v = m1;
    // m2 can reach 256, for instance at lightness 128 and saturation 256, and would not fit a byte
    // channel.
    return std::min(v, 255);
}

void CImageUtil::HslToRgb(int hue, int lightness, int saturation, int& r, int& g, int& b) {
    if (saturation == 0) {
        r = g = b = lightness;
        return;
    }
    // m2 is the highest channel value and m1 the lowest, placed evenly around the lightness;
    // HueToChannel then reads the three channels a third of a turn apart. Hue 20, lightness 125,
    // saturation 153 give m2 199 and m1 51, so the colour is 199, 100, 51, within one step of the
    // 200, 100, 50 it was made from.
    int m2 = lightness <= 128 ? ((saturation + 256) * lightness) >> 8
                              : lightness - ((lightness * saturation) >> 8) + saturation;
    int m1 = 2 * lightness - m2;
    r = HueToChannel(m1, m2, hue + 120);
    g = HueToChannel(m1, m2, hue);
    b = HueToChannel(m1, m2, hue - 120);
}

// ---- CRasterSurface ----

CRasterSurface::CRasterSurface(void* buffer, int width, int height, int is16)
    : m_pixels(static_cast<uint32_t*>(buffer)),
      m_pixels16(static_cast<uint16_t*>(buffer)),
      m_width(width),
      m_height(height),
      m_is16(is16),
      m_clipLeft(0),
      m_clipTop(0),
      m_clipRight(width - 1),
      m_clipBottom(height - 1) {}

// Changes the numbers only, so the buffer must already hold width x height pixels. The clip goes
// back to the whole surface; a narrower one has to be set again afterwards.
void CRasterSurface::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
    m_clipLeft = 0;
    m_clipTop = 0;
    m_clipRight = width - 1;
    m_clipBottom = height - 1;
}

void CRasterSurface::SetClip(int left, int top, int right, int bottom) {
    // A rectangle wholly outside the surface leaves left > right or top > bottom. That empty clip
    // is kept as it is, and the clipped drawing methods then draw nothing.
    m_clipLeft = std::max(left, 0);
    m_clipTop = std::max(top, 0);
    m_clipRight = std::min(right, m_width - 1);
    m_clipBottom = std::min(bottom, m_height - 1);
}

void CRasterSurface::GetClip(int& left, int& top, int& right, int& bottom) const {
    left = m_clipLeft;
    top = m_clipTop;
    right = m_clipRight;
    bottom = m_clipBottom;
}

bool CRasterSurface::PtInClip(int x, int y) const {
    return x >= m_clipLeft && x <= m_clipRight && y >= m_clipTop && y <= m_clipBottom;
}

// Every rule is evaluated and the result chosen with masks: which rule applies changes from
// pixel to pixel along an anti-aliased edge, and a full frame goes through here.
uint32_t CRasterSurface::BlendPixel(uint32_t source, uint32_t destination, int a, int key) {
    // a, in 0..255, replaces the source's own alpha as the weight, so callers scale it first.
    const uint32_t ua = uint32_t(a);
    const uint32_t da = Alpha(destination);
    // in key mode the blend is taken against black
    const uint32_t d = key ? 0u : destination;
    // Red and blue share one multiplication. Each weighted sum is at most 255 * 255 = 65025, below
    // 65536, so blue cannot carry into red. At a 128, 100 over 200 gives 38200 >> 8 = 149.
    const uint32_t rb = (((d & 0xFF00FFu) * (255u - ua) + (source & 0xFF00FFu) * ua) >> 8) & 0xFF00FFu;
    const uint32_t g = (((d & 0xFF00u) * (255u - ua) + (source & 0xFF00u) * ua) >> 8) & 0xFF00u;
    const uint32_t blended = (std::max(ua, da) << 24) | rb | g;
    auto pick = [](bool condition, uint32_t yes, uint32_t no) {
        const uint32_t mask = 0u - uint32_t(condition);
        return (yes & mask) | (no & ~mask);
    };
    // Later picks override earlier ones. An empty destination takes the source colour unmixed, so
    // soft edges do not darken; weight 0 keeps the destination and weight 255 gives the source
    // word whole, its own alpha included.
    uint32_t result = pick(da == 0, (ua << 24) + (source & 0xFFFFFFu), blended);
    result = pick(ua == 0, destination, result);
    result = pick(ua == 255, source, result);
    // the key pixel is what through-layer images carry; it becomes a hole (0)
    return pick(key && source == kKeyPixel, 0u, result);
}

void CRasterSurface::Line(int x1, int y1, int x2, int y2, uint32_t colour) {
    if (y1 == y2) {
        HLine(x1, x2, y1, colour);
        return;
    }
    if (x1 == x2) {
        VLine(y1, y2, x1, colour);
        return;
    }
    int dx = std::abs(x2 - x1);
    int dy = std::abs(y2 - y1);
    bool yMajor = dy > dx;
    int major = std::max(dx, dy);
    int minor = std::min(dx, dy);
    // Integer stepping along the longer axis: error tells when the shorter axis is due a step.
    // From (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1) and (3, 2).
    int error = 2 * minor - major;
    int sx = x2 > x1 ? 1 : -1;
    int sy = y2 > y1 ? 1 : -1;
    uint16_t colour16 = To1555(colour);
    int x = x1;
    int y = y1;
    // Runs major times, so the end point is not drawn, whereas HLine and VLine include both ends.
    for (int i = 0; i < major; i++) {
        // Clipping pixel by pixel keeps the visible part on the same steps as the unclipped line.
        if (PtInClip(x, y)) {
            if (m_is16)
                m_pixels16[y * m_width + x] = colour16;
            else
                m_pixels[y * m_width + x] = colour;
        }
        if (error >= 0) {
            if (yMajor)
                x += sx;
            else
                y += sy;
            error -= 2 * major;
        }
        if (yMajor)
            y += sy;
        else
            x += sx;
        error += 2 * minor;
    }
}

void CRasterSurface::HLine(int x1, int x2, int y, uint32_t colour) {
    // Clips the by-value parameters in place; x2 stays inclusive, hence the + 1 in the fills
    // below.
    if (!ClipSpan(x1, x2, y, m_clipLeft, m_clipRight, m_clipTop, m_clipBottom))
        return;
    if (m_is16)
        std::fill(m_pixels16 + y * m_width + x1, m_pixels16 + y * m_width + x2 + 1, To1555(colour));
    else
        std::fill(m_pixels + y * m_width + x1, m_pixels + y * m_width + x2 + 1, colour);
}

void CRasterSurface::VLine(int y1, int y2, int x, uint32_t colour) {
    if (!ClipSpan(y1, y2, x, m_clipTop, m_clipBottom, m_clipLeft, m_clipRight))
        return;
    uint16_t colour16 = To1555(colour);
    for (int y = y1; y <= y2; y++) {
        if (m_is16)
            m_pixels16[y * m_width + x] = colour16;
        else
            m_pixels[y * m_width + x] = colour;
    }
}

void CRasterSurface::HLineFrom(int x1, int x2, int y, const uint32_t* source) {
    if (!ClipSpan(x1, x2, y, m_clipLeft, m_clipRight, m_clipTop, m_clipBottom))
        return;
    // One index serves both sides, so source must be laid out like the surface, with rows m_width
    // wide.
    for (int i = y * m_width + x1; i <= y * m_width + x2; i++) {
        if (m_is16)
            m_pixels16[i] = To1555(source[i]);
        else
            m_pixels[i] = source[i];
    }
}

void CRasterSurface::VLineFrom(int y1, int y2, int x, const uint32_t* source) {
    if (!ClipSpan(y1, y2, x, m_clipTop, m_clipBottom, m_clipLeft, m_clipRight))
        return;
    for (int y = y1; y <= y2; y++) {
        int i = y * m_width + x;
        if (m_is16)
            m_pixels16[i] = To1555(source[i]);
        else
            m_pixels[i] = source[i];
    }
}

// Visits the pixels of a 45-degree line: store(x, y) for each, in order from the start.
template <typename Store>
void CRasterSurface::WalkDiagonal(int x1, int y1, int x2, int y2, Store store) {
    // Walks from the upper end down, whichever end was given first. The rows set the length and x2
    // only the direction: (5, 2) to (2, 5) visits (5, 2), (4, 3), (3, 4) and (2, 5).
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int step = x1 >= x2 ? -1 : 1;
    int count = y2 - y1 + 1;
    for (int i = 0; i < count; i++)
        store(x1 + i * step, y1 + i);
}

void CRasterSurface::DiagLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    int64_t size = int64_t(m_width) * m_height;
    uint16_t colour16 = To1555(colour);
    WalkDiagonal(x1, y1, x2, y2, [&](int x, int y) {
        // The index is checked against the whole buffer, not against the row or the clip, so the
        // ends should already lie within the surface's columns.
        int64_t i = int64_t(y) * m_width + x;
        if (i < 0 || i >= size)
            return;
        if (m_is16)
            m_pixels16[i] = colour16;
        else
            m_pixels[i] = colour;
    });
}

void CRasterSurface::DiagLineFrom(int x1, int y1, int x2, int y2, const uint32_t* source) {
    DiagLineFromStride(x1, y1, x2, y2, source, m_width);
}

void CRasterSurface::DiagLineFromStride(int x1, int y1, int x2, int y2, const uint32_t* source,
                                        int sourceWidth) {
    int64_t size = int64_t(m_width) * m_height;
    // The source may have rows of another width but is taken to be as tall as the surface; the
    // pixel is read at the same x and y, and both indexes must be in range.
    int64_t sourceSize = int64_t(m_height) * sourceWidth;
    WalkDiagonal(x1, y1, x2, y2, [&](int x, int y) {
        int64_t i = int64_t(y) * m_width + x;
        int64_t s = int64_t(y) * sourceWidth + x;
        if (i < 0 || i >= size || s < 0 || s >= sourceSize)
            return;
        if (m_is16)
            m_pixels16[i] = To1555(source[s]);
        else
            m_pixels[i] = source[s];
    });
}

void CRasterSurface::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
    // The corners may come in any order, and both the right column and the bottom row are filled.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left > m_clipRight || top > m_clipBottom || right < m_clipLeft || bottom < m_clipTop)
        return;
    left = std::max(left, m_clipLeft);
    top = std::max(top, m_clipTop);
    right = std::min(right, m_clipRight);
    bottom = std::min(bottom, m_clipBottom);
    if (left > right || top > bottom)  // an empty clip
        return;
    uint16_t colour16 = To1555(colour);
    for (int y = top; y <= bottom; y++) {
        if (m_is16)
            std::fill(m_pixels16 + y * m_width + left, m_pixels16 + y * m_width + right + 1, colour16);
        else
            std::fill(m_pixels + y * m_width + left, m_pixels + y * m_width + right + 1, colour);
    }
}

bool CRasterSurface::ClipRect(int x, int y, int w, int h, int& left, int& top, int& right,
                              int& bottom) const {
    // Turns a position and size into inclusive edges: x 5 with w 10 ends at column 14. When this
    // test fails, the four outputs stay unset.
    if (x > m_clipRight || y > m_clipBottom || x + w <= m_clipLeft || y + h <= m_clipTop)
        return false;
    left = std::max(x, m_clipLeft);
    top = std::max(y, m_clipTop);
    right = std::min(x + w - 1, m_clipRight);
    bottom = std::min(y + h - 1, m_clipBottom);
    // Catches what the first test lets through: an empty clip, or a w or h of 0 inside it.
    return left <= right && top <= bottom;
}

void CRasterSurface::Blit(int x, int y, int w, int h, const uint32_t* image) {
    int left, top, right, bottom;
    if (!ClipRect(x, y, w, h, left, top, right, bottom))
        return;
    for (int sy = top; sy <= bottom; sy++) {
        // Image rows are w apart even when clipped, and the - x lets surface columns index them:
        // at x -10, column 0 reads image column 10.
        const uint32_t* src = image + (sy - y) * w - x;
        if (m_is16) {
            uint16_t* dst = m_pixels16 + sy * m_width;
            for (int sx = left; sx <= right; sx++)
                dst[sx] = To1555(src[sx]);
        } else {
            std::copy(src + left, src + right + 1, m_pixels + sy * m_width + left);
        }
    }
}

void CRasterSurface::BlitScaledAlpha(int x, int y, int w, int h, const uint32_t* image, int k) {
    int left, top, right, bottom;
    if (!ClipRect(x, y, w, h, left, top, right, bottom))
        return;
    for (int sy = top; sy <= bottom; sy++) {
        const uint32_t* src = image + (sy - y) * w - x;
        for (int sx = left; sx <= right; sx++) {
            // The scaled pixel replaces the surface pixel without blending. On 16 bits the alpha
            // only decides whether the top bit is set.
            uint32_t p = CImageUtil::ScaleAlpha(src[sx], k);
            if (m_is16)
                m_pixels16[sy * m_width + sx] = To1555(p);
            else
                m_pixels[sy * m_width + sx] = p;
        }
    }
}

// A full frame goes through here on every frame played; with AVX2 the loop below blends eight
// pixels at a time (the same arithmetic, chosen at load time where the processor has it).
__attribute__((target_clones("avx2", "default")))
void CRasterSurface::AlphaBlit(int x, int y, int w, int h, const uint32_t* image, int alpha) {
    int left, top, right, bottom;
    if (!ClipRect(x, y, w, h, left, top, right, bottom))
        return;
    for (int sy = top; sy <= bottom; sy++) {
        const uint32_t* src = image + (sy - y) * w - x;
        if (m_is16) {
            uint16_t* dst = m_pixels16 + sy * m_width;
            for (int sx = left; sx <= right; sx++) {
                // A 16-bit surface has no partial cover: alpha is not used here, and any pixel
                // that does not convert to 0 overwrites the surface.
                uint16_t v = To1555(src[sx]);
                if (v != 0)
                    dst[sx] = v;
            }
            continue;
        }
        // Pixels of alpha 0 come out of the blend as the surface pixel, and alpha 255 scales
        // nothing (a x 255 / 255 = a), so one loop without tests serves every alpha.
        uint32_t* dst = m_pixels + sy * m_width;
        // alpha must lie in 0..255, the range over which Div255 is exact. A pixel of alpha 128
        // drawn at alpha 128 is blended with weight 16384 / 255 = 64.
        for (int sx = left; sx <= right; sx++)
            dst[sx] = BlendPixel(src[sx], dst[sx], int(Div255(Alpha(src[sx]) * uint32_t(alpha))), 0);
    }
}

void CRasterSurface::AlphaBlitTrimmed(int x, int y, int w, int h, const uint32_t* image,
                                      int alpha) {
    if (w <= 0 || h <= 0 || !image)
        return;
    // a row leaves the surface when every pixel has alpha 0 (on 16 bits: is 0)
    auto untouched = [&](int r) {
        // OR-ing the row gathers the bits of all its pixels, so one test at the end covers them.
        // On 16 bits the whole word counts, because AlphaBlit can write a coloured pixel of alpha
        // 0 there.
        const uint32_t* row = image + size_t(r) * size_t(w);
        uint32_t cover = 0;
        for (int i = 0; i < w; i++)
            cover |= row[i];
        return m_is16 ? cover == 0 : Alpha(cover) == 0;
    };
    int top = 0, bottom = h;
    // Only blank rows at the top and bottom are cut, not those in between. With h 100 and picture
    // in rows 40 to 59, AlphaBlit gets 20 rows, starting at y + 40.
    while (top < bottom && untouched(top))
        top++;
    while (bottom > top && untouched(bottom - 1))
        bottom--;
    if (top < bottom)
        AlphaBlit(x, y + top, w, bottom - top, image + size_t(top) * size_t(w), alpha);
}

void CRasterSurface::AlphaBlitOnTexture(const uint32_t* image, int x, int y, int w, int h, int alpha,
                                        const uint32_t* background, int backgroundWidth) {
    int left, top, right, bottom;
    if (!ClipRect(x, y, w, h, left, top, right, bottom))
        return;
    for (int sy = top; sy <= bottom; sy++) {
        const uint32_t* src = image + (sy - y) * w - x;
        // The background is read at surface coordinates, not relative to x and y, and must cover
        // the drawn area.
        const uint32_t* bg = background ? background + sy * backgroundWidth : nullptr;
        for (int sx = left; sx <= right; sx++) {
            uint32_t p = src[sx];
            // An image pixel of 0 leaves the surface as it was, whereas a key pixel writes the
            // bare background.
            if (p == 0)
                continue;
            uint32_t b = bg ? bg[sx] : 0u;
            uint32_t result;
            if (p == kKeyPixel) {
                result = b;
            } else {
                // Blends with the background rather than with the surface, so drawing again does
                // not build up. Without a background, b is 0 and the pixel goes out in its own
                // colour with the scaled alpha.
                result = BlendPixel(p, b, int(Div255(Alpha(p) * uint32_t(alpha))), 0);
            }
            if (m_is16)
                m_pixels16[sy * m_width + sx] = To1555(result);
            else
                m_pixels[sy * m_width + sx] = result;
        }
    }
}

void CRasterSurface::BlendBlitOver(int x, int y, int w, int h, const uint32_t* image,
                                   const uint32_t* background, int bx, int by, int key) {
    int left, top, right, bottom;
    if (!ClipRect(x, y, w, h, left, top, right, bottom))
        return;
    // The background is read in rows as wide as the image, w, and the image's first pixel meets
    // its pixel (bx, by): with w 10, bx 2 and by 1 that is index 12.
    const uint32_t* bgBase = background + by * w + bx;
    for (int sy = top; sy <= bottom; sy++) {
        int row = (sy - y) * w - x;
        for (int sx = left; sx <= right; sx++) {
            uint32_t p = image[row + sx];
            // The pixel's own alpha is the weight, and the result replaces whatever the surface
            // held.
            uint32_t result = BlendPixel(p, bgBase[row + sx], int(Alpha(p)), key);
            // A 16-bit surface holds half the bytes per pixel: store converted words there
            // rather than 32-bit pixels that would run past its buffer.
            if (m_is16)
                m_pixels16[sy * m_width + sx] = To1555(result);
            else
                m_pixels[sy * m_width + sx] = result;
        }
    }
}

void CRasterSurface::Capture(int x, int y, int w, int h, void* destination) const {
    int left, top, right, bottom;
    if (!ClipRect(x, y, w, h, left, top, right, bottom))
        return;
    // Copies in the surface's own format, so destination needs w x h pixels of that size, and a
    // 16-bit capture cannot go back through Blit. The parts outside the clip are left as they were
    // in destination.
    for (int sy = top; sy <= bottom; sy++) {
        int row = (sy - y) * w - x;
        if (m_is16) {
            const uint16_t* src = m_pixels16 + sy * m_width;
            std::copy(src + left, src + right + 1, static_cast<uint16_t*>(destination) + row + left);
        } else {
            const uint32_t* src = m_pixels + sy * m_width;
            std::copy(src + left, src + right + 1, static_cast<uint32_t*>(destination) + row + left);
        }
    }
}
