// CInplaceEdit: the rich edit box that opens over a text unit in the title window for typing
// its text in place (CTitleUnit::BeginTextEdit makes it, control id 161, and stores it in
// g_inplaceEdit). At most one exists at a time; deleting it closes its window.
//
// The keys that end the input are not typed: Enter, Esc, Page Up and Page Down, and the
// characters LF (Ctrl+Enter), CR and Esc, go to the parent as WM_END_TEXT_EDIT (key, code),
// code 0 when the text was not modified, else 1 for an existing unit and 2 for a new one.
// Losing the focus commits as Ctrl+Enter does. The parent may delete the box while it
// handles the message.
#pragma once

#include "platform/afx/controls.h"

// To the box's parent: wParam the key that ended the input, lParam the modified code.
constexpr UINT WM_END_TEXT_EDIT = 0x52C;

// The box's mode flags (SetFlags).
enum InplaceEditFlags : unsigned {
    kEditCommitCode = 0x1,     // the box edits an existing unit (else a new one)
    kEditShiftLeft = 0x80,     // shift left at the frame edge instead of clipping
    kEditAddMinWidth = 0x200,  // add the minimum width
};

class CInplaceEdit : public CRichEditCtrl {
public:
    CInplaceEdit() = default;
    void SetFlags(UINT flags) { m_flags = flags; }
    UINT GetFlags() const { return m_flags; }
    // Sends WM_END_TEXT_EDIT with the key to the parent; touches nothing of the box after.
    void NotifyParent(UINT key);

protected:
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_flags = 1;
};
