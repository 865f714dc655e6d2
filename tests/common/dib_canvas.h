// A 32-bit top-down DIB section selected into a memory DC, for tests that draw through the
// GDI stand-in and read the pixels back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi.h"

struct DibCanvas {
    DibCanvas(int w, int h) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = SelectObject(dc, bitmap);
    }
    ~DibCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    uint32_t& At(int x, int y) { return bits[y * width + x]; }
    uint32_t At(int x, int y) const { return bits[y * width + x]; }
    void Fill(uint32_t v) { std::fill(bits, bits + width * height, v); }
    std::vector<uint32_t> Pixels() const { return {bits, bits + width * height}; }
    // A picture of the pixels, '#' where the colour differs from `back`.
    std::string Rows(uint32_t back, int x0, int y0, int x1, int y1) const {
        std::string s;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) s += At(x, y) == back ? '.' : '#';
            s += '\n';
        }
        return s;
    }

    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};
