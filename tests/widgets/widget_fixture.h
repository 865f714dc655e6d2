// A shown top-level parent for the controls under test, recording what they send it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/window_pixels.h"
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
