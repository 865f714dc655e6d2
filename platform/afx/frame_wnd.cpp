/*
 * Builds a frame window from one resource id and ties its life to the window. LoadFrame reads the
 * title, has Create load the menu and make the window, and then loads the accelerators that
 * PreTranslateMessage tries on key messages. Resources are looked up in the resource module, then
 * the instance module, then with a null handle, and the first hit wins. Closing runs OnClose,
 * DestroyWindow and at last PostNcDestroy, which deletes the object.
 */
#include "platform/afx/frame_wnd.h"

#include <cstring>

#include "platform/afx/control_bar.h"
#include "platform/afx/win_app.h"
#include "platform/win/commctrl.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
                       DWORD exStyle, void*) {
    HMENU menu = nullptr;
    if (menuName) {
        HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
        for (HINSTANCE m : candidates)
            if ((menu = ::LoadMenuA(m, menuName))) break;
        if (!menu) return FALSE;
    }
    m_strTitle = title ? title : "";
    int x = rect.left, y = rect.top, w = rect.right - rect.left, h = rect.bottom - rect.top;
    // rectDefault holds CW_USEDEFAULT in left and top only, so a width or height worked out from
    // it means nothing; all four values are replaced together.
    if (rect.left == CW_USEDEFAULT) x = y = w = h = CW_USEDEFAULT;
    // FWS_ADDTOTITLE is a class library flag and not a window style, so it is masked out before
    // the window is made.
    if (!CreateEx(exStyle, className, title, style & ~FWS_ADDTOTITLE, x, y, w, h, parent ? parent->m_hWnd : nullptr,
                  menu, nullptr)) {
        // A menu belongs to its window only once the window exists, so after a failure it must be
        // freed here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, void* context) {
    char title[256] = "";
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
    for (HINSTANCE m : candidates)
        if (::LoadStringA(m, idResource, title, sizeof title)) break;
    if (char* nl = std::strchr(title, '\n')) *nl = 0;
    if (!Create(nullptr, title, style, rectDefault, parent, MAKEINTRESOURCEA(idResource), 0, context)) return FALSE;
    // A missing accelerator table is no failure: m_hAccelTable stays null and PreTranslateMessage
    // lets the keys through.
    for (HINSTANCE m : candidates)
        if ((m_hAccelTable = ::LoadAcceleratorsA(m, MAKEINTRESOURCEA(idResource)))) break;
    if (style & FWS_ADDTOTITLE) OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) { SetWindowText(m_strTitle); }

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == UINT(TTN_NEEDTEXTA)) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        char text[256] = "";
        HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), nullptr};
        for (HINSTANCE m : candidates)
            if (::LoadStringA(m, UINT(header->idFrom), text, sizeof text)) break;
        const char* tip = std::strchr(text, '\n');
        tip = tip ? tip + 1 : text;
        // cut to the record's room, never inside a double-byte character
        size_t n = 0, limit = sizeof info->szText - 1;
        // With the 80 bytes of szText the limit is 79: after 78 bytes a double-byte character
        // would need 80, so the copy stops at 78. A high byte right before the terminator counts
        // as one, which keeps the loop from stepping over the end.
        while (tip[n]) {
            size_t step = (uint8_t(tip[n]) >= 0x80 && tip[n + 1]) ? 2 : 1;
            if (n + step > limit) break;
            n += step;
        }
        std::memcpy(info->szText, tip, n);
        info->szText[n] = 0;
        info->lpszText = info->szText;
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // TRUE means the key has become a command and must not be dispatched again as a key.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg))
        return TRUE;
    return FALSE;
}

void CFrameWnd::ActivateFrame(int command) {
    ShowWindow(command == -1 ? SW_SHOW : command);
    BringWindowToTop();
}


void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no useful client area, so the bars keep their last layout.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    if (sysMenu || !popup) return;
    CCmdUI::UpdateMenu(popup, this, m_bAutoMenuEnable);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

// Nothing may touch the object after this, and a frame on the stack or inside another object would
// break here.
void CFrameWnd::PostNcDestroy() { delete this; }
