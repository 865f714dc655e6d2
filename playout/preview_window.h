// The window the previews show in while the editor's title window does not exist: a
// top-level window of the frame size with the shared frame canvas behind it. While it lives
// it is g_frameCanvas's target and the title window the previews redraw; closing it (or
// destroying the object) takes all of that away again.
#pragma once

#include "platform/win/win_types.h"

class CFrameCanvas;

class CPreviewWindow {
public:
    CPreviewWindow();
    ~CPreviewWindow();
    CPreviewWindow(const CPreviewWindow&) = delete;
    CPreviewWindow& operator=(const CPreviewWindow&) = delete;

    // false when the window or the canvas could not be made (or another canvas is shared).
    bool Create(const char* caption);
    void Destroy();
    HWND Handle() const { return m_hwnd; }
    CFrameCanvas* Canvas() const { return m_canvas; }

private:
    HWND m_hwnd = nullptr;
    HDC m_dc = nullptr;
    CFrameCanvas* m_canvas = nullptr;
};
