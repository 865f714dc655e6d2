// Snapshots of windows on the null display and what tests look for in them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win/user.h"
#include "platform/win/windows.h"

namespace widgettest {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
    // The part inside r, clipped to the picture.
    Pixels Region(RECT r) const {
        r.left = std::max<LONG>(r.left, 0), r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, width), r.bottom = std::min<LONG>(r.bottom, height);
        Pixels p;
        p.width = std::max<int>(0, r.right - r.left), p.height = std::max<int>(0, r.bottom - r.top);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.px.push_back(At(r.left + x, r.top + y));
        return p;
    }
    // Without a border of n pixels all round.
    Pixels Inner(int n) const { return Region(RECT{n, n, width - n, height - n}); }
    template <class Test>
    bool Has(Test ink) const {
        for (uint32_t p : px)
            if (ink(p)) return true;
        return false;
    }
    // The bounding box of the pixels that pass the test; empty when there are none.
    template <class Test>
    RECT BoxOf(Test ink) const {
        RECT r{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (ink(At(x, y))) {
                    r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
};

inline Pixels Snapshot(HWND hwnd) {
    Pixels p;
    p.px = cgtest::WindowPixels(hwnd, &p.width, &p.height);
    return p;
}

inline uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Text is drawn smoothed: its ink is told by what it leans to, not by one exact colour.
inline bool BlackInk(uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x48 && ((p >> 8) & 0xFF) < 0x48 && (p & 0xFF) < 0x48;
}
inline bool MagentaInk(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > g + 0x50 && b > g + 0x50;
}

}  // namespace widgettest
