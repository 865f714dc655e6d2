// Grey images of glyph outlines by signed-area accumulation.
//
// Every line segment of the outline (curves are flattened first) adds, to the cells of the
// rows it crosses, the signed area it sweeps to its right within each cell, and its full
// height to the cell after. A running sum along each row then gives the winding coverage of
// each pixel; its magnitude, cut at 1, is the exact area covered under the non-zero rule for
// outlines that do not overlap themselves, and a close one where contours overlap. One pass
// over the segments and one over the pixels: a 40-pixel glyph takes a few microseconds.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win/font_engine.h"

namespace gdi {

// The accumulation buffer is all zero between glyphs: Finish clears what it reads. Rows are
// a multiple of 4 cells long, with room for the cell after the last pixel.
void CoverageRaster::Reset(int w, int h) {
    width = w;
    height = h;
    stride = ((w + 2) + 3) & ~3;
    if (acc.size() < size_t(stride) * size_t(h)) acc.assign(size_t(stride) * size_t(h), 0.0f);
}

void CoverageRaster::Line(double dx0, double dy0, double dx1, double dy1) {
    float x0 = float(dx0), y0 = float(dy0), x1 = float(dx1), y1 = float(dy1);
    if (y0 == y1) return;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const float dxdy = (x1 - x0) / (y1 - y0);
    float x = x0;
    if (y0 < 0) {
        x -= y0 * dxdy;
        y0 = 0;
    }
    if (y0 >= float(height)) return;
    const float yEnd = std::min(y1, float(height));
    const float xMax = float(width);  // cells 0..width: a span may end in the extra cell
    float yTop = y0;
    float* row = acc.data() + size_t(int(y0)) * stride;
    for (int y = int(y0); y < height && float(y) < yEnd; ++y, row += stride) {
        const float yBottom = std::min(float(y + 1), yEnd);
        const float dy = yBottom - yTop;
        yTop = yBottom;
        const float xNext = x + dxdy * dy;
        const float d = dy * dir;
        float xa = x < xNext ? x : xNext, xb = x < xNext ? xNext : x;
        xa = xa < 0 ? 0 : (xa > xMax ? xMax : xa);
        xb = xb < 0 ? 0 : (xb > xMax ? xMax : xb);
        // both ends are clamped to 0 or more, so truncation is the floor
        const int ia = int(xa);
        const float xaFloor = float(ia);
        const int ib = int(xb) + (xb > float(int(xb)) ? 1 : 0);
        if (ib <= ia + 1) {
            const float mid = 0.5f * (xa + xb) - xaFloor;
            row[ia] += d - d * mid;
            row[ia + 1] += d * mid;
        } else {
            const float s = 1.0f / (xb - xa);
            const float fa = xa - xaFloor;
            const float a0 = 0.5f * s * (1 - fa) * (1 - fa);
            const float fb = xb - float(ib) + 1;
            const float am = 0.5f * s * fb * fb;
            row[ia] += d * a0;
            if (ib == ia + 2) {
                row[ia + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - fa);
                row[ia + 1] += d * (a1 - a0);
                for (int i = ia + 2; i < ib - 1; ++i) row[i] += d * s;
                const float a2 = a1 + float(ib - ia - 3) * s;
                row[ib - 1] += d * (1 - a2 - am);
            }
            row[ib] += d * am;
        }
        x = xNext;
    }
}

void CoverageRaster::Quad(double x0, double y0, double cx, double cy, double x1, double y1) {
    const double ddx = x0 - 2 * cx + x1, ddy = y0 - 2 * cy + y1;
    const double dev = std::sqrt(ddx * ddx + ddy * ddy);
    const int n = dev < 0.333 ? 1 : 1 + int(std::sqrt(std::sqrt(3.0 * dev * dev)));
    double px = x0, py = y0;
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double qx = u * u * x0 + 2 * u * t * cx + t * t * x1;
        const double qy = u * u * y0 + 2 * u * t * cy + t * t * y1;
        Line(px, py, qx, qy);
        px = qx;
        py = qy;
    }
}

void CoverageRaster::Cubic(double x0, double y0, double c1x, double c1y, double c2x, double c2y,
                           double x1, double y1) {
    const double d1x = x0 - 2 * c1x + c2x, d1y = y0 - 2 * c1y + c2y;
    const double d2x = c1x - 2 * c2x + x1, d2y = c1y - 2 * c2y + y1;
    const double dev = std::max(std::hypot(d1x, d1y), std::hypot(d2x, d2y));
    const int n = dev < 0.333 ? 1 : 1 + int(std::sqrt(std::sqrt(6.0 * dev * dev)));
    double px = x0, py = y0;
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double qx = u * u * u * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x1;
        const double qy = u * u * u * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y1;
        Line(px, py, qx, qy);
        px = qx;
        py = qy;
    }
}

// Running sums four cells at a time: each group adds its own prefix to the carry of the
// groups before it; levels are |sum| x 64 rounded, cut at 64.
void CoverageRaster::Finish(uint8_t* out, int pitch) {
    const __m128 sign = _mm_set1_ps(-0.0f), scale = _mm_set1_ps(64.0f), half = _mm_set1_ps(0.5f);
    const __m128i top = _mm_set1_epi32(64);
    const __m128 zero = _mm_setzero_ps();
    for (int y = 0; y < height; ++y) {
        float* row = acc.data() + size_t(y) * stride;
        uint8_t* o = out + size_t(y) * pitch;
        __m128 carry = zero;
        for (int x = 0; x < stride; x += 4) {
            __m128 v = _mm_loadu_ps(row + x);
            v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
            v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
            v = _mm_add_ps(v, carry);
            carry = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
            _mm_storeu_ps(row + x, zero);
            if (x >= pitch) continue;
            __m128i level = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_andnot_ps(sign, v), scale), half));
            // min(level, 64) without SSE4: level - max(level - 64, 0)
            __m128i over = _mm_sub_epi32(level, top);
            over = _mm_and_si128(over, _mm_cmpgt_epi32(over, _mm_setzero_si128()));
            level = _mm_sub_epi32(level, over);
            const __m128i words = _mm_packs_epi32(level, level);
            const __m128i bytes = _mm_packus_epi16(words, words);
            const int packed = _mm_cvtsi128_si32(bytes);
            std::memcpy(o + x, &packed, 4);
        }
        for (int x = width; x < pitch; ++x) o[x] = 0;
    }
}

}  // namespace gdi
