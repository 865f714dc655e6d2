// The editor's frame as a host program finds it: the shown, not minimised top-level window of
// the process (the host dialog, hidden and tiny, is passed over); and its picture, written
// once it is shown.
#pragma once

#include <string>

#include "platform/win/user.h"

namespace hostframe {

inline HWND ShownFrame() {
    struct Found {
        HWND hwnd = nullptr;
    } found;
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            RECT r;
            if (!IsWindowVisible(hwnd) || IsIconic(hwnd) || !GetWindowRect(hwnd, &r)) return TRUE;
            if (r.right - r.left < 100 || r.bottom - r.top < 100) return TRUE;
            reinterpret_cast<Found*>(p)->hwnd = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.hwnd;
}

// While it lives: once the frame is shown, its picture is written to the file (a Windows name)
// and the frame is closed, as an operator on the null display never could.
class PictureWhenShown {
public:
    explicit PictureWhenShown(std::string windowsName) : m_name(std::move(windowsName)) {
        cgtest::SetIdleHandler([this] {
            if (m_written) return;
            HWND frame = ShownFrame();
            if (!frame) return;
            m_written = true;
            m_failed = !WriteWindowImage(frame, m_name.c_str());
            PostMessageA(frame, WM_CLOSE, 0, 0);
        });
    }
    ~PictureWhenShown() { cgtest::SetIdleHandler(nullptr); }
    PictureWhenShown(const PictureWhenShown&) = delete;
    PictureWhenShown& operator=(const PictureWhenShown&) = delete;
    bool Written() const { return m_written; }
    bool Failed() const { return m_failed; }

private:
    std::string m_name;
    bool m_written = false;
    bool m_failed = false;
};

}  // namespace hostframe
