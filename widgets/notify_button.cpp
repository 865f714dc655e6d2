/*
 * A press arms the button and the first move after it sends the drag; a release in between disarms
 * it.
 */
#include "widgets/notify_button.h"

#include "model/shell_services.h"

BEGIN_MESSAGE_MAP(CNotifyButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CNotifyButton::SubclassDlgItem(UINT id, CWnd* parent) {
    m_id = id;
    return CButton::SubclassDlgItem(id, parent);
}

void CNotifyButton::OnLButtonDown(UINT, CPoint) {
    Default();
    m_pressed = true;
}

void CNotifyButton::OnLButtonUp(UINT, CPoint) {
    Default();
    m_pressed = false;
}

void CNotifyButton::OnMouseMove(UINT, CPoint) {
    if (!m_pressed) {
        Default();
        return;
    }
    // Disarmed before the send, so moves handled while the main frame works start no second drag.
    m_pressed = false;
    ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_FLY_TRACK, LPARAM(int(m_id) - kFirstTrackId));
}
