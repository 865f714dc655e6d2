/*
 * Builds a table of blended colours once, then answers a pixel by turning its position into a
 * distance, scaling that to a table index and looking it up. Init has to run first: the weights or
 * centre, offset, scale and table it leaves in the members are what ColourAt reads. The
 * four-corner shape skips the table lookup and blends channel values held in the same array, so
 * the array's meaning depends on the shape. Fill joins the two steps for a whole area, row by row.
 */
#include "render/gradient_gen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "render/random_source.h"

namespace {

// Dither of up to two ramp steps, indexed by a random value mod 29.
constexpr int kDither[29] = {1, 0, 2,  0,  -1, 0, 0,  1,  0,  0, -1, 0, 0, 1, -1,
                             -2, 0, 1, 0, -1, -1, 0, 0, 0, -2, 1, 0, 0, 2};

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void CGradientGen::Init(const uint32_t colours[], const uint32_t positions[], int count,
                        int shape, int p1, int p2, int w, int h) {
    if (shape < 1 || shape > 35) return;
    // stored layers without a count have always drawn their first two stops
    if (count < 1) count = 2;
    // The cap has to come before the stops are read, because pos below has room for kMaxStops
    // entries.
    if (count > kMaxStops) count = kMaxStops;
    m_shape = shape;
    // This shape reads four colours whatever count says, so callers must pass four.
    if (shape == 3) {
        m_param1 = w;
        m_param2 = h;
        for (int c = 0; c < 4; ++c) {
            m_ramp[c * 4 + 0] = Channel(colours[c], 16);
            m_ramp[c * 4 + 1] = Channel(colours[c], 8);
            m_ramp[c * 4 + 2] = Channel(colours[c], 0);
            m_ramp[c * 4 + 3] = Channel(colours[c], 24);
        }
        return;
    }
    if (shape == 1) {
        m_param1 = p1;
        m_param2 = p2;
        // With a negative p2 the sum is lowest at the bottom, so that amount is taken off to start
        // t at 0. For p2 = -50 and h = 100 the offset is -5000: at x = 0, t runs from 5000 at the
        // top to 0 at y = 100.
        m_offset = p2 < 0 ? int64_t{p2} * h : 0;
        m_scale = int64_t{p1} * w + std::abs(int64_t{p2}) * h;
    } else if (shape == 2) {
        // the centre of a large area with large percentages stays a pixel position
        m_param1 = Clamp32(int64_t{p1} * w / 100);
        m_param2 = Clamp32(int64_t{p2} * h / 100);
        // The scale is the distance to the farthest corner, picked per axis. In a 200 x 100 area
        // with 25 and 50 percent the centre is (50, 50), dx is 150, dy is 50 and the scale is 158.
        const double dx = p1 > 50 ? m_param1 : w - m_param1;
        const double dy = p2 > 50 ? m_param2 : h - m_param2;
        m_offset = 0;
        m_scale = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
    } else {
        m_offset = 0;
        m_scale = 720;
    }

    if (count == 1) {
        // one stop: its colour everywhere
        for (uint32_t& e : m_ramp) e = colours[0];
        return;
    }
    // Positions come from stored records: keep them on the ramp.
    int pos[kMaxStops];
    for (int i = 0; i < count; ++i) {
        const long long p = positions ? positions[i] : static_cast<long long>(i) * kRampSize / (count - 1);
        pos[i] = p > kRampSize ? kRampSize : static_cast<int>(p);
    }
    int lo = kRampSize, hi = 0;
    for (int i = 1; i < count; ++i) {
        const int n = pos[i] - pos[i - 1];
        // Two stops at one position make a hard edge: nothing is written, the next pair starts
        // from the second colour, and the division by n never sees 0.
        if (n <= 0) continue;
        const uint32_t a = colours[i - 1], b = colours[i];
        for (int k = 0; k < n; ++k) {
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= ((Channel(a, shift) * (n - k) + Channel(b, shift) * k) / n) << shift;
            m_ramp[pos[i - 1] + k] = out;
        }
        if (pos[i - 1] < lo) lo = pos[i - 1];
        if (pos[i] > hi) hi = pos[i];
    }
    if (lo >= hi) {
        // no stop pair spans any of the ramp: the first colour everywhere
        for (uint32_t& e : m_ramp) e = colours[0];
        return;
    }
    for (int i = 0; i < lo; ++i) m_ramp[i] = m_ramp[lo];
    for (int i = hi; i < kRampSize; ++i) m_ramp[i] = m_ramp[hi - 1];
}

uint32_t CGradientGen::ColourAt(int x, int y) {
    if (m_shape == 1 || m_shape == 2) {
        long long t;
        if (m_shape == 1) {
            t = static_cast<long long>(m_param1) * x + static_cast<long long>(m_param2) * y - m_offset;
        } else {
            const double dx = m_param1 - x, dy = m_param2 - y;
            t = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
        }
        // a zero scale (a weightless or empty area) stays on the first colour
        long long i = m_scale != 0 ? (t * kRampSize + m_scale / 2) / m_scale : 0;
        // The dither goes on after scaling and before the range checks, since it can push an index
        // past either end. With t = 5000 and a scale of 10000 the index is 600, and 598 to 602
        // after dithering.
        i += kDither[g_randomSource.Next() % 29];
        if (i < 0) return m_ramp[0];
        if (i >= kRampSize) return m_ramp[kRampSize - 1];
        return m_ramp[i];
    }
    if (m_shape == 3) {
        const uint32_t h = static_cast<uint32_t>(m_param2);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t c0 = m_ramp[c], c1 = m_ramp[4 + c], c2 = m_ramp[8 + c], c3 = m_ramp[12 + c];
            uint32_t left = c0, right = c3;
            // The left edge runs from corner 0 down to corner 1, the right edge from corner 3 down
            // to corner 2. With h = 100, y = 25 and left values 200 and 100, left becomes 175.
            if (h != 0) {
                left = (c0 * (h - y) + c1 * y) / h;
                right = (c3 * (h - y) + c2 * y) / h;
            }
            // the right-hand column gives half its alpha and blue, as the stored looks expect
            if (c >= 2) right /= 2;
            int v = static_cast<int>(left);
            if (m_param1 != 0)
                v = (static_cast<int>(left) * (m_param1 - x) + static_cast<int>(right) * x) / m_param1;
            const int shift = c == 0 ? 16 : c == 1 ? 8 : c == 2 ? 0 : 24;
            out |= (static_cast<uint32_t>(v) & 0xFF) << shift;
        }
        return out;
    }
    return m_ramp[0];
}

void CGradientGen::Fill(const uint32_t colours[], const uint32_t positions[], int count,
                        int shape, int p1, int p2, int w, int h, uint32_t* out) {
    if (h < 1) return;
    Init(colours, positions, count, shape, p1, p2, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *out++ = ColourAt(x, y);
}
