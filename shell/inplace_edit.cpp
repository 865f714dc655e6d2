#include "shell/inplace_edit.h"

BEGIN_MESSAGE_MAP(CInplaceEdit, CRichEditCtrl)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CInplaceEdit::NotifyParent(UINT key) {
    const LPARAM code = GetModify() ? 2 - LPARAM(m_flags & kEditCommitCode) : 0;
    const HWND parent = ::GetParent(m_hWnd);
    ::SendMessageA(parent, WM_END_TEXT_EDIT, key, code);
}

void CInplaceEdit::OnKeyDown(UINT ch, UINT, UINT) {
    if (ch == VK_RETURN || ch == VK_ESCAPE || ch == VK_PRIOR || ch == VK_NEXT)
        NotifyParent(ch);
    else
        Default();
}

void CInplaceEdit::OnChar(UINT ch, UINT, UINT) {
    if (ch == 10 || ch == 13 || ch == 27)
        NotifyParent(ch);
    else
        Default();
}

void CInplaceEdit::OnKillFocus(CWnd*) {
    Default();
    SendMessage(WM_CHAR, 10);
}
