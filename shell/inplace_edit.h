// CInplaceEdit: the rich edit box that opens over a text unit in the title window for typing
// its text in place (CTitleUnit::BeginTextEdit makes it, control id 161, and stores it in
// g_inplaceEdit). At most one exists at a time.
//
// The keys that end the input are not typed: Enter, Esc, Page Up and Page Down, and the
// characters LF (Ctrl+Enter), CR and Esc, go to the parent as WM_END_TEXT_EDIT (key, code),
// code 0 when the text was not modified, else 1 for an existing unit and 2 for a new one.
// Losing the focus commits as Ctrl+Enter does.
//
// The box grows with its text (FitToText, at every change) and never gets narrower than it
// was made; when its text passes the frame's right edge it asks the main frame to scroll a
// crawl screen (WM_CRAWL_SCROLL with the overflow in pixels) and stops at the edge, or, with
// kEditShiftLeft, moves left instead.
//
// The parent ends the box with Close while it handles WM_END_TEXT_EDIT, that is, under the
// box's own handler: the window goes at once, the object when that handler has returned.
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
    static constexpr UINT kControlId = 161;

    CInplaceEdit() = default;
    void SetFlags(UINT flags) { m_flags = flags; }
    UINT GetFlags() const { return m_flags; }
    // Sends WM_END_TEXT_EDIT with the key to the parent.
    void NotifyParent(UINT key);
    // Fits the box's width to its text (see above).
    void FitToText();
    // Destroys the window and deletes the object, at once or, when one of the box's own
    // handlers is running, as soon as the last of them returns. The caller forgets the box.
    void Close();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnTextChange();
    DECLARE_MESSAGE_MAP()

    // A key-down (WM_KEYDOWN) or character (WM_CHAR) of the box: the keys that end the input
    // go to NotifyParent, every other one to the control.
    void OnKey(UINT message, UINT key);

private:
    // Counts the box's handlers on the stack; the last one out deletes a closed box.
    class Running {
    public:
        explicit Running(CInplaceEdit* box) : m_box(box) { ++box->m_running; }
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        CInplaceEdit* m_box;
    };

    UINT m_flags = 1;
    int m_left = 0, m_top = 0;  // in the parent's client coordinates
    int m_width = 0, m_height = 0;
    int m_minWidth = 0;  // the creation width
    int m_running = 0;
    bool m_closed = false;
};
