// A plain 1024 x 768 window in the main frame's place: it records the library drags, text
// attribute requests and commands the pages send it, holds a combo 1257 where the font bar
// keeps its mode names, and opens the project-mode dialog from its context menu's command
// 6181, as the title window's menu does.
#pragma once

#include <vector>

#include "model/shell_services.h"
#include "pages/proj_mode_dlg.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"

namespace pages_test {

constexpr UINT kTemplateSaveCommand = 6181;

struct FrameMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct TestFrame {
    HWND hwnd = nullptr;
    HWND fontBarCombo = nullptr;
    std::vector<FrameMessage> messages;
    CProjModeDlg* dialog = nullptr;  // while the mode dialog runs
    INT_PTR dialogResult = 0;

    static TestFrame*& Current() {
        static TestFrame* frame = nullptr;
        return frame;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        TestFrame* f = Current();
        if (f && (message == WM_BEGIN_LIBRARY_DRAG || message == WM_COMMAND || message == WM_APPLY_TEXT_ATTRIBUTES))
            f->messages.push_back(FrameMessage{message, wParam, lParam});
        if (f && message == WM_RBUTTONUP) {
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, kTemplateSaveCommand, "模式存盘(Template save)");
            POINT p{LOWORD(lParam), HIWORD(lParam)};
            ClientToScreen(hwnd, &p);
            TrackPopupMenu(menu, 0, p.x, p.y, 0, hwnd, nullptr);
            DestroyMenu(menu);
            return 0;
        }
        if (f && message == WM_COMMAND && LOWORD(wParam) == kTemplateSaveCommand) {
            CProjModeDlg dlg(CWnd::FromHandle(hwnd), f->fontBarCombo);
            f->dialog = &dlg;
            f->dialogResult = dlg.DoModal();
            f->dialog = nullptr;
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    TestFrame() {
        Current() = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "PagesTestFrame";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "PagesTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                               nullptr, nullptr, nullptr);
        fontBarCombo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 4, 160, 200, hwnd,
                                       reinterpret_cast<HMENU>(1257), nullptr, nullptr);
        g_mainFrameWnd = hwnd;
    }
    ~TestFrame() {
        g_mainFrameWnd = nullptr;
        DestroyWindow(hwnd);
        UnregisterClassA("PagesTestFrame", nullptr);
        Current() = nullptr;
    }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;

    int Count(UINT message, WPARAM wParam) const {
        int n = 0;
        for (const FrameMessage& m : messages) n += m.message == message && m.wParam == wParam;
        return n;
    }
};

}  // namespace pages_test
