// What reaches the running frame's window from Watch() on: the change kinds of
// WM_MODEL_CHANGED and the title window's selection notices; and a message sent to the frame.
#pragma once

#include <vector>

#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace editortest {

inline std::vector<WPARAM> g_changes;  // WM_MODEL_CHANGED kinds
inline int g_selectionNotices = 0;     // the title window's selection notices
inline WNDPROC g_frameProc = nullptr;

inline LRESULT CALLBACK WatchFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MODEL_CHANGED) g_changes.push_back(wParam);
    if (message == WM_COMMAND && LOWORD(wParam) == CTitleWnd::kControlId) ++g_selectionNotices;
    return CallWindowProcA(g_frameProc, hwnd, message, wParam, lParam);
}

// From now on, until the frame goes.
inline void Watch() {
    g_changes.clear();
    g_selectionNotices = 0;
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(g_mainFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchFrame)));
}

inline LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return ::SendMessageA(g_mainFrame->m_hWnd, message, wParam, lParam);
}

}  // namespace editortest
