// A title window made as the main frame makes it, inside a plain 1024 x 768 test frame that
// records the private messages the window sends it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/model_reset.h"
#include "editor_units.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "render/frame_canvas.h"
#include "shell/inplace_edit.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace titlewnd_test {

struct FrameMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window procedure has no access to the fixture object, so the messages go into one static list.
// SetUp and TearDown empty it, which keeps the tests apart.
inline std::vector<FrameMessage>& FrameMessages() {
    static std::vector<FrameMessage> seen;
    return seen;
}

inline LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The messages are only noted, in the order of arrival, and then go to the default handling;
    // no undo step is made and no command carried out here.
    if (message == WM_RECORD_UNDO || message == WM_MODEL_CHANGED || message == WM_COMMAND)
        FrameMessages().push_back(FrameMessage{message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The two parameters of a recorded WM_RECORD_UNDO; the defaulted comparison lets a test compare
// whole lists of them.
struct Undo {
    WPARAM kind;
    LPARAM index;
    bool operator==(const Undo&) const = default;
};

class TitleWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        g_cloudBackground = 0;  // no canvas texture: backgrounds show as rendered
        g_currentTool = 0;
        g_toolSubMode = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "TitleTestFrame";
        RegisterClassA(&wc);
        // A popup without a border at (0, 0), so the frame's client coordinates are the same as
        // screen coordinates.
        frame = CreateWindowExA(0, "TitleTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        title = new CTitleWnd;
        // The rectangle gives left, top, right and bottom, so the window is 720 x 576 in size.
        ASSERT_TRUE(title->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{80, 30, 800, 606}, CWnd::FromHandle(frame),
                                  CTitleWnd::kControlId));
        g_titleWnd = title;
        // Messages sent while the window was being made are dropped, so a test sees only those it
        // causes.
        FrameMessages().clear();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when title may still be null; delete
        // accepts that. The title goes before the frame, because destroying the frame would take
        // the child window with it.
        delete title;
        g_titleWnd = nullptr;
        DestroyWindow(frame);
        // A window class can be removed only once no window uses it, hence after DestroyWindow.
        UnregisterClassA("TitleTestFrame", nullptr);
        cgtest::ResetWindows();
        cgtest::ResetTitleModel();
        // Undoes the setting made in SetUp, as the flag is a global that other tests share.
        g_cloudBackground = 1;
        g_currentTool = 0;
        FrameMessages().clear();
    }

    // A unit of the current screen showing one opaque w x h piece of one colour at (x, y).
    static CTitleUnit* AddBlock(int x, int y, int w, int h, uint32_t colour, int tag = 0) {
        return editortest::AddBlock(x, y, w, h, colour, tag);
    }
    // 0x00RRGGBB of the memory copy and of the window.
    static uint32_t MemoryPixel(int x, int y) {
        const COLORREF c = GetPixel(g_titleMemDC, x, y);
        // A COLORREF holds red in its low byte, so the channels are swapped: pure red, 0x0000FF
        // there, comes out as 0xFF0000. A point outside the bitmap gives CLR_INVALID and so reads
        // as white.
        return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
    uint32_t WindowPixel(int x, int y) const {
        int w = 0, h = 0;
        // Takes a new picture of the whole window on each call, so a test that needs many points
        // is better served by one snapshot.
        const std::vector<uint32_t> pixels = cgtest::WindowPixels(title->m_hWnd, &w, &h);
        // The top byte is masked off, so 0xDEADBEEF cannot be mistaken for a real pixel.
        return x < w && y < h ? pixels[size_t(y) * w + x] & 0xFFFFFF : 0xDEADBEEF;
    }
    // The value comes with its top byte, unlike the two functions above.
    static uint32_t BackgroundPixel(int x, int y) { return g_backgroundImage[size_t(y) * g_frameWidth + x]; }
    static int Count(UINT message, WPARAM wParam) {
        int n = 0;
        for (const FrameMessage& m : FrameMessages()) n += m.message == message && m.wParam == wParam;
        return n;
    }

    // ---- the mouse, in window points of the title window ----
    POINT Screen(int x, int y) const {
        // With the window at (80, 30) in the frame, the point (10, 10) becomes (90, 40) on the
        // screen.
        POINT p{x, y};
        ClientToScreen(title->m_hWnd, &p);
        return p;
    }
    void MoveTo(POINT a) const {
        const POINT s = Screen(a.x, a.y);
        cgtest::MouseMove(s.x, s.y);
        // The queue is emptied here and in Button, so the window has handled the input when the
        // call returns and a test can check at once.
        cgtest::PumpPending();
    }
    // button 0 left, 1 right
    void Button(POINT a, bool down, int button = 0) const {
        const POINT s = Screen(a.x, a.y);
        cgtest::MouseButton(button, down, s.x, s.y);
        cgtest::PumpPending();
    }
    // Press at a, move in `steps` steps to b, release at b.
    void Drag(POINT a, POINT b, int steps = 4) const {
        MoveTo(a);
        Button(a, true);
        // The division comes last, so the final step lands exactly on b: from 0 to 10 in 4 steps
        // the stops are 2, 5, 7 and 10. At least one step is needed for any movement before the
        // release.
        for (int k = 1; k <= steps; ++k) MoveTo(POINT{a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
        Button(b, false);
    }
    void Click(POINT p, int button = 0) const {
        MoveTo(p);
        Button(p, true, button);
        Button(p, false, button);
    }
    // The memory copy's pixels, row by row.
    static std::vector<uint32_t> MemorySnapshot() {
        const int w = g_frameWidth, h = g_frameHeight;
        std::vector<uint32_t> px(size_t(w) * h);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // The negative height asks for the rows from top to bottom, so pixel (x, y) is at y * w +
        // x. At 32 bits a pixel the rows need no padding.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        GetDIBits(g_titleMemDC, HBITMAP(GetCurrentObject(g_titleMemDC, OBJ_BITMAP)), 0, UINT(h), px.data(), &info,
                  DIB_RGB_COLORS);
        return px;
    }
    static std::vector<Undo> UndoRecords() {
        std::vector<Undo> out;
        for (const FrameMessage& m : FrameMessages())
            if (m.message == WM_RECORD_UNDO) out.push_back(Undo{m.wParam, m.lParam});
        return out;
    }

    HWND frame = nullptr;
    CTitleWnd* title = nullptr;
};

}  // namespace titlewnd_test
