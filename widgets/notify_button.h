// CNotifyButton: a plain button that is only a drag source: pressing it and moving the mouse
// starts a library drag of a crawl track (its control id - 1071) at the main frame.
#pragma once

#include "platform/afx/controls.h"

class CNotifyButton : public CButton {
public:
    static constexpr int kFirstTrackId = 1071;  // the id before the first track button

    // Remembers the control id, then subclasses the dialog item.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool m_pressed = false;
    UINT m_id = 0;
};
