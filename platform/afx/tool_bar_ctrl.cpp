/*
 * Drives a Windows tool-bar control through its messages, turning away negative counts and a null
 * button array before anything is sent. Create lays the new bar out at once through AutoSize,
 * which has to be called again when the parent's width changes. Bitmaps and buttons are added
 * afterwards, since they are messages to an existing window.
 */
#include "platform/afx/tool_bar_ctrl.h"

#include "platform/afx/win_app.h"
#include "platform/win/kernel.h"
#include "platform/win/resource.h"

CG_PLATFORM_BEGIN

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, TOOLBARCLASSNAMEA, "", style | WS_CHILD, rect, parent, id)) return FALSE;
    AutoSize();
    return TRUE;
}

int CToolBarCtrl::AddBitmap(int count, UINT bitmapId) {
    if (count < 0) return -1;
    // The first module that holds the bitmap wins: the resource module, then the application's,
    // then the program itself.
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), ::GetModuleHandleA(nullptr)};
    for (HINSTANCE m : candidates) {
        if (!m || !::FindResourceA(m, MAKEINTRESOURCEA(bitmapId), RT_BITMAP)) continue;
        TBADDBITMAP add{m, bitmapId};
        return int(SendMessage(TB_ADDBITMAP, WPARAM(count), reinterpret_cast<LPARAM>(&add)));
    }
    return -1;
}

BOOL CToolBarCtrl::AddButtons(int count, LPTBBUTTON buttons) {
    if (count < 0 || !buttons) return FALSE;
    return BOOL(SendMessage(TB_ADDBUTTONS, WPARAM(count), reinterpret_cast<LPARAM>(buttons)));
}

BOOL CToolBarCtrl::DeleteButton(int index) { return BOOL(SendMessage(TB_DELETEBUTTON, WPARAM(index))); }

void CToolBarCtrl::AutoSize() {
    if (!m_hWnd) return;
    const DWORD style = GetStyle();
    HWND parent = ::GetParent(m_hWnd);
    if (!(style & CCS_TOP) || (style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) || !parent) {
        SendMessage(TB_AUTOSIZE);
        return;
    }
    RECT client;
    ::GetClientRect(parent, &client);
    // The high word of the answer is the button height: 22 gives a bar 26 high.
    const int height = HIWORD(SendMessage(TB_GETBUTTONSIZE)) + 4;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, client.right - client.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

CG_PLATFORM_END
