// The preview window: presents plane 0 of the shared frame canvas when it paints, and
// redraws the current screen at rest for the previews.
#include "playout/preview_window.h"

#include <algorithm>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "platform/win/user_constants.h"
#include "playout/play_engine.h"
#include "playout/title_window_link.h"
#include "render/frame_canvas.h"

namespace {

// Opens a window whose client area is the frame size, puts a CFrameCanvas behind it and publishes
// both through globals that other preview code draws to. Create fills g_frameCanvas, g_titleDC if
// it is free, and the redraw hook; Destroy withdraws them before it frees the canvas and the
// window. Painting and redrawing look the canvas up in g_frameCanvas on each call and do nothing
// while it is null.
constexpr char kClassName[] = "ZolCGPreview";

void RedrawCurrentScreen(int) {
    CFrameCanvas* c = g_frameCanvas;
    // The still is rendered straight into plane 0 with the frame's dimensions, so a canvas of
    // another size must not get through.
    if (!c || !c->m_plane0 || c->m_width != g_frameWidth || c->m_height != g_frameHeight) return;
    CPlayEngine().RenderScreenStill(g_currentScreen, g_currentItem, 0, c->m_plane0, g_frameWidth, g_frameHeight);
    c->Present(0);
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // This pair marks the window as painted; without it Windows would keep sending WM_PAINT.
        // The drawing itself goes through the canvas afterwards.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        // the window shows plane 0; a paint sends nothing to a second output device
        if (CFrameCanvas* c = g_frameCanvas; c && c->m_plane0) c->BlitToWindow(0, 0, c->m_width, c->m_height, c->m_plane0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

CPreviewWindow::CPreviewWindow() = default;

CPreviewWindow::~CPreviewWindow() { Destroy(); }

bool CPreviewWindow::Create(const char* caption) {
    if (m_hwnd || g_frameCanvas || g_frameWidth < 1 || g_frameHeight < 1) return false;
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, kClassName, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = PreviewProc;
        wc.lpszClassName = kClassName;
        if (!RegisterClassA(&wc)) return false;
    }
    RECT r{0, 0, g_frameWidth, g_frameHeight};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    // Grows the rectangle by border and caption, so the client area keeps the frame size.
    AdjustWindowRect(&r, style, FALSE);
    m_hwnd = CreateWindowExA(0, kClassName, caption ? caption : "", style, 0, 0, r.right - r.left,
                             r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    if (!m_hwnd) return false;
    m_dc = GetDC(m_hwnd);
    m_canvas = new CFrameCanvas(g_frameWidth, g_frameHeight, m_dc, nullptr);
    g_frameCanvas = m_canvas;
    if (!g_titleDC) g_titleDC = m_dc;
    g_titleWindowLink.redraw = RedrawCurrentScreen;
    return true;
}

void CPreviewWindow::Destroy() {
    if (g_frameCanvas == m_canvas) g_frameCanvas = nullptr;
    if (g_titleDC == m_dc && m_dc) g_titleDC = nullptr;
    // The m_canvas test keeps an object that never opened from removing another window's hook.
    if (m_canvas && g_titleWindowLink.redraw == RedrawCurrentScreen) g_titleWindowLink.redraw = nullptr;
    // Deleted before the DC it was given is released.
    delete m_canvas;
    m_canvas = nullptr;
    // DefWindowProcA destroys the window on WM_CLOSE, so the handle may already be dead.
    if (m_hwnd && IsWindow(m_hwnd)) {
        if (m_dc) ReleaseDC(m_hwnd, m_dc);
        DestroyWindow(m_hwnd);
    }
    m_dc = nullptr;
    m_hwnd = nullptr;
}
