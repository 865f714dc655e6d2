/*
 * Turns the keys, focus changes and text changes of a rich edit control into two actions: telling
 * the parent that the input has ended, and refitting the width. A lost focus takes the key path
 * too, as the character 10. The parent may close the box during its handling of the message, so
 * handlers that use members after such a call hold a Running, and m_running with m_closed decides
 * when the object is deleted.
 */
#include "shell/inplace_edit.h"

#include <algorithm>
#include <cstdint>

#include "model/title_model.h"
#include "platform/win/richedit.h"
#include "shell/shell_messages.h"

BEGIN_MESSAGE_MAP(CInplaceEdit, CRichEditCtrl)
ON_WM_CREATE()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(EN_CHANGE, OnTextChange)
ON_CONTROL_REFLECT(EN_UPDATE, OnTextChange)
END_MESSAGE_MAP()

CInplaceEdit::Running::~Running() {
    // The object must come from new. After this line a closed box may be gone, so a Running has to
    // outlive the last use of a member in its handler.
    if (--m_box->m_running == 0 && m_box->m_closed) delete m_box;
}

int CInplaceEdit::OnCreate(LPCREATESTRUCT cs) {
    m_left = cs->x, m_top = cs->y;
    m_width = m_minWidth = cs->cx;
    m_height = cs->cy;
    const int result = int(Default());
    // A rich edit control sends its change notifications only when the event mask asks for them;
    // without this OnTextChange would not run.
    if (result != -1) SetEventMask(ENM_CHANGE | ENM_UPDATE | ENM_REQUESTRESIZE);
    return result;
}

void CInplaceEdit::Close() {
    m_closed = true;
    Running running(this);  // the focus commit of the window's end runs under this
    if (m_hWnd) DestroyWindow();
}

void CInplaceEdit::NotifyParent(UINT key) {
    Running running(this);
    const LPARAM code = GetModify() ? 2 - LPARAM(m_flags & kEditCommitCode) : 0;
    const HWND parent = ::GetParent(m_hWnd);
    ::SendMessageA(parent, WM_END_TEXT_EDIT, key, code);
}

void CInplaceEdit::OnKeyDown(UINT ch, UINT, UINT) { OnKey(WM_KEYDOWN, ch); }

void CInplaceEdit::OnChar(UINT ch, UINT, UINT) { OnKey(WM_CHAR, ch); }

void CInplaceEdit::OnKey(UINT message, UINT key) {
    // as characters, 33 and 34 are the exclamation mark and the quote, which are typed
    const bool ends = message == WM_KEYDOWN ? key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT
                                            : key == 10 || key == 13 || key == 27;
    if (ends)
        NotifyParent(key);
    else
        Default();
}

void CInplaceEdit::OnKillFocus(CWnd*) {
    Running running(this);
    Default();
    if (m_hWnd) SendMessage(WM_CHAR, 10);
}

void CInplaceEdit::OnTextChange() {
    Running running(this);
    FitToText();
}

void CInplaceEdit::FitToText() {
    if (!m_hWnd || m_closed) return;
    int64_t w = PosFromChar(UINT(GetTextLength())).x;
    if (m_flags & kEditAddMinWidth) w += m_minWidth;
    const int64_t frame = g_frameWidth;
    int64_t left = m_left;
    if (left + w > frame) {
        // With left 600, width 150 and frame 720 the overflow is 30. Shifting gives left 560, with
        // a 10 pixel margin; clipping gives width 120.
        const int64_t overflow = left + w - frame;
        const HWND mainFrame = ::GetAncestor(m_hWnd, GA_ROOT);
        if (mainFrame && mainFrame != m_hWnd)
            ::SendMessageA(mainFrame, WM_CRAWL_SCROLL, WPARAM(std::min<int64_t>(overflow, INT32_MAX)), 0);
        if (!m_hWnd || m_closed) return;  // the scroll ended the box
        if (m_flags & kEditShiftLeft)
            left = frame - w - 10;
        else
            w = frame - left;
    }
    m_left = int(std::clamp<int64_t>(left, INT32_MIN / 2, INT32_MAX / 2));
    w = std::clamp<int64_t>(std::max<int64_t>(w, m_minWidth), 0, INT32_MAX / 2);
    if (w == m_width) return;
    m_width = int(w);
    MoveWindow(m_left, m_top, m_width, m_height, TRUE);
}
