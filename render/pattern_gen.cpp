/*
 * Turns a pattern number and two levels into a 1,200-step ramp and finds a pixel's place on it.
 * Init chains BuildLevels, which lists the levels, and InitLevels, which sets the geometry and
 * fills m_ramp; ValueAt reads that state, so one of the Init calls comes first. Each dithered
 * sample advances the shared random source, so a seeded picture repeats only when its pixels are
 * asked for in the same order.
 */
#include "render/pattern_gen.h"

#include <cmath>
#include <initializer_list>

#include "render/random_source.h"

namespace {

// Offsets in ramp steps, at most 2 either way; they add up to zero, so the dither hardly shifts
// the average level.
constexpr int kDither[29] = {0, 0, 0,  0,  1, 1, 0,  -1, 2,  0, -1, 0, 0, 1, -1,
                             -2, 0, 1, 0, -1, -1, 0, 0, 0, -2, 1, 0, 0, 2};

bool IsRadial(int p) { return p >= 25 && p <= 44; }

}  // namespace

int CPatternGen::BuildLevels(int levels[kMaxLevels], int p, int a, int b) {
    auto set = [levels](std::initializer_list<int> list) {
        int n = 0;
        for (int v : list) levels[n++] = v;
        return n;
    };
    switch (p) {
    case 0: return set({b, b});
    case 2: case 4: case 6: case 8: case 26: return set({b, a});
    case 9: case 11: return set({a, b, a});
    case 10: case 12: return set({b, a, b});
    case 13: case 15: return set({a, a, b, a, a});
    case 14: case 16: return set({b, b, a, b, b});
    case 17: case 18: case 19: case 20: return set({b, a, b, a, b, a, b});
    case 21: case 22: case 23: case 24: return set({a, b, a, b, a, b, a});
    // Fills all 8 slots; the repeated last level keeps the final seventh of the radius flat.
    case 27:
        return set({a, (5 * a + b) / 6, (4 * a + 2 * b) / 6, (3 * a + 3 * b) / 6,
                    (2 * a + 4 * b) / 6, (a + 5 * b) / 6, b, b});
    case 28: return set({b, (a + 3 * b) / 4, (2 * a + 2 * b) / 4, (3 * a + b) / 4, a, a});
    // Patterns 29 to 32 enter one cycle of four levels at four different points, and the later
    // groups reuse the lists for other corners. With a 0 and b 255, pattern 29 gives 0, 170, 255,
    // 85.
    case 29: case 33: case 37: case 41: return set({a, (a + 2 * b) / 3, b, (2 * a + b) / 3});
    case 30: case 34: case 38: case 42: return set({b, (2 * a + b) / 3, a, (a + 2 * b) / 3});
    case 31: case 35: case 39: case 43: return set({(2 * a + b) / 3, a, (a + 2 * b) / 3, b});
    case 32: case 36: case 40: case 44: return set({(a + 2 * b) / 3, b, (2 * a + b) / 3, a});
    default: return set({a, b});
    }
}

void CPatternGen::InitLevels(const int levels[], int count, int p, int w, int h) {
    if (p < 0 || p > 99) return;
    m_pattern = p;
    m_offset = 0;
    const int r = static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h));
    switch (p) {
    case 0: case 1: case 2: case 9: case 10: case 13: case 14: case 17: case 21:
        m_dirX = 0, m_dirY = 1, m_scale = h;
        break;
    case 3: case 4: case 11: case 12: case 15: case 16: case 18: case 22:
        m_dirX = 1, m_dirY = 0, m_scale = w;
        break;
    case 5: case 6: case 19: case 23:
        m_dirX = 1, m_dirY = 1, m_scale = w + h;
        break;
    case 7: case 8: case 20: case 24:
        // x - y alone would start near -h; the offset h brings the range to 0 .. w + h.
        m_dirX = 1, m_dirY = -1, m_offset = h, m_scale = w + h;
        break;
    default:
        if (p <= 28) m_dirX = w / 2, m_dirY = h / 2, m_scale = static_cast<int>(r * 0.5);
        else if (p <= 32) m_dirX = 0, m_dirY = 0, m_scale = r;
        else if (p <= 36) m_dirX = w, m_dirY = 0, m_scale = r;
        else if (p <= 40) m_dirX = 0, m_dirY = h, m_scale = r;
        else if (p <= 44) m_dirX = w, m_dirY = h, m_scale = r;
        else m_dirX = 0, m_dirY = 0, m_scale = 720;
        break;
    }
    // A single level makes no segment: the geometry is set but the ramp keeps its former values.
    if (count < 2) return;
    int s = 0;
    for (int i = 1; i < count; ++i) {
        const int e = static_cast<int>(static_cast<long long>(kRampSize) * i / (count - 1));
        const int n = e - s;
        // k runs up to n itself, so a joint is written by both its segments, with the same level.
        // Levels 0 and 255 alone give entry 600 the level 127 and the grey 134.
        for (int k = 0; k <= n && s + k <= kRampSize; ++k) {
            int level = n > 0 ? ((n - k) * levels[i - 1] + k * levels[i]) / n : levels[i];
            // levels come from stored records: keep them a byte
            if (level > 255) level = 255;
            if (level < 0) level = 0;
            const uint32_t g = static_cast<uint32_t>(level * 240 / 255 + 15);
            m_ramp[s + k] = static_cast<uint32_t>(level) << 24 | g << 16 | g << 8 | g;
        }
        s = e;
    }
}

void CPatternGen::Init(int p, int a, int b, int w, int h) {
    int levels[kMaxLevels];
    const int count = BuildLevels(levels, p, a, b);
    InitLevels(levels, count, p, w, h);
}

uint32_t CPatternGen::ValueAt(int x, int y, int grey) {
    if (m_pattern < 0 || m_pattern > 99) return grey ? m_ramp[0] : m_ramp[0] & 0xFF000000u;
    if (m_pattern >= 45) return m_ramp[0];
    long long t;
    if (IsRadial(m_pattern)) {
        const double dx = x - m_dirX, dy = y - m_dirY;
        t = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
    } else {
        t = static_cast<long long>(m_dirX) * x + static_cast<long long>(m_dirY) * y + m_offset;
    }
    if (t < 0) t = 0;
    if (t > m_scale) t = m_scale;
    // an empty area has no extent to spread the levels over
    long long i = m_scale > 0 ? (t * kRampSize + m_scale / 2) / m_scale : 0;
    // The step was rounded to the nearest: with m_scale 100, t 50 gives 600, which the dither
    // moves to 598 .. 602.
    i += kDither[g_randomSource.Next() % 29];
    if (i < 0) i = 0;
    // t equal to m_scale gives 1200, so the spare last entry is never read.
    if (i > kRampSize - 1) i = kRampSize - 1;
    return grey ? m_ramp[i] : m_ramp[i] & 0xFF000000u;
}
