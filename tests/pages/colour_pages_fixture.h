// The colour pages' tests: a program folder with a grey-and-white background picture, the
// current-style unit, a frame that records what the pages send it, and the mouse driven
// through the message queue at client points of a page.
#pragma once

#include <memory>
#include <string>

#include "common/window_pixels.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/page_globals.h"
#include "pages_fixture.h"
#include "platform/afx/wnd.h"
#include "test_frame.h"

namespace pages_test {

class ColourPagesTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        frame = std::make_unique<TestFrame>();
        g_templateUnit = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 100, 100);
        g_fillLayer = 0;
        WriteBackground(Lib("bkbmp.bmp"), 64, 64);
    }
    void TearDown() override {
        frame.reset();
        g_fillLayer = 0;
        PagesTest::TearDown();
    }

    // A 24-bit picture: the left half grey 0x808080, the right half white.
    static void WriteBackground(const std::string& path, int w, int h) {
        const int row = (w * 3 + 3) & ~3;
        std::vector<uint8_t> f(54 + size_t(row) * h, 0);
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
        f[0] = 'B', f[1] = 'M';
        put32(2, uint32_t(f.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(w));
        put32(22, uint32_t(h));
        f[26] = 1, f[28] = 24;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t v = x < w / 2 ? 0x80 : 0xFF;
                uint8_t* p = f.data() + 54 + size_t(y) * row + size_t(x) * 3;
                p[0] = p[1] = p[2] = v;
            }
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    }

    // The left button pressed, moved and released at client points of a window.
    static POINT Screen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void Press(HWND hwnd, int x, int y) {
        const POINT p = Screen(hwnd, x, y);
        cgtest::MouseMove(p.x, p.y);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::PumpPending();
    }
    static void Move(HWND hwnd, int x, int y) {
        const POINT p = Screen(hwnd, x, y);
        cgtest::MouseMove(p.x, p.y);
        cgtest::PumpPending();
    }
    static void Release(HWND hwnd, int x, int y) {
        const POINT p = Screen(hwnd, x, y);
        cgtest::MouseButton(0, false, p.x, p.y);
        cgtest::PumpPending();
    }
    static void ClickAt(HWND hwnd, int x, int y) {
        Press(hwnd, x, y);
        Release(hwnd, x, y);
        // a second click at once would be a double click
        cgtest::MouseMove(0, 0);
        cgtest::PumpPending();
    }
    static uint32_t PixelOf(HWND hwnd, int x, int y) {
        cgtest::PumpPending();
        const widgettest::Pixels p = widgettest::Snapshot(hwnd);
        return x >= 0 && y >= 0 && x < p.width && y < p.height ? p.At(x, y) & 0xFFFFFF : 0xDEADBEEF;
    }
    static FillLayer& Layer(int i = 0) { return g_templateUnit->m_fill[i]; }

    std::unique_ptr<TestFrame> frame;
};

}  // namespace pages_test
