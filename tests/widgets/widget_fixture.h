// A shown top-level parent for the controls under test, recording what they send it, and
// pixel helpers for snapshots of the null display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/shell_services.h"
#include "platform/afx/wnd.h"
#include "platform/win/user.h"
#include "platform/win/windows.h"

namespace widgettest {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records the button notifications, person-button and library-drag messages it gets.
class CRecordingWnd : public CWnd {
public:
    std::vector<Sent> sent;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const bool clicked = message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED;
        if (clicked || message == 0x582 || message == WM_BEGIN_LIBRARY_DRAG) sent.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const {
        int n = 0;
        for (const Sent& s : sent) n += s.message == message;
        return n;
    }
};

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
    // Without a border of n pixels all round.
    Pixels Inner(int n) const {
        Pixels p;
        p.width = std::max(0, width - 2 * n), p.height = std::max(0, height - 2 * n);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.px.push_back(At(x + n, y + n));
        return p;
    }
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

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ResetKeyState();
        cgtest::ClearMessageBoxes();
        parent = std::make_unique<CRecordingWnd>();
        ASSERT_TRUE(parent->CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 50, 50, 420, 240, nullptr, nullptr));
        frame = std::make_unique<CRecordingWnd>();
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_POPUP, 600, 50, 100, 100, nullptr, nullptr));
        g_mainFrameWnd = frame->m_hWnd;
    }
    void TearDown() override {
        g_mainFrameWnd = nullptr;
        cgtest::ResetWindows();
        frame.reset();
        parent.reset();
    }
    // An owner-drawn button child of the parent, at (x, y) of its client.
    HWND MakeButton(int id, const char* text, int x, int y, int w, int h, DWORD style = BS_OWNERDRAW) {
        return CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent->m_hWnd,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    // A client point of a window in screen coordinates.
    static POINT Screen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    static void Move(HWND hwnd, int x, int y) {
        POINT p = Screen(hwnd, x, y);
        cgtest::MouseMove(p.x, p.y);
        cgtest::PumpPending();
    }
    static void Button(HWND hwnd, bool down, int x, int y) {
        POINT p = Screen(hwnd, x, y);
        cgtest::MouseButton(0, down, p.x, p.y);
        cgtest::PumpPending();
    }

    std::unique_ptr<CRecordingWnd> parent;
    std::unique_ptr<CRecordingWnd> frame;  // stands for the main frame
};

}  // namespace widgettest
