/*
 * The phase tells a click from a drag: a press arms the button, the first move turns the press
 * into a drag, and a release counts as a click only if no move came between. The control id is
 * read at the press and serves both messages.
 */
#include "widgets/state_bmp_button.h"

#include "model/shell_services.h"
#include "platform/afx/dc.h"

BEGIN_MESSAGE_MAP(CStateBmpButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CStateBmpButton::CStateBmpButton() : m_state(0), m_phase(kIdle), m_id(0), m_itemRect{0, 0, 0, 0} {}

CStateBmpButton::~CStateBmpButton() {
    m_state1.DeleteObject();
    m_state2.DeleteObject();
    m_state0.DeleteObject();
}

void CStateBmpButton::SetBitmaps(UINT state1Id, UINT state2Id, UINT state0Id, int state) {
    m_state1.DeleteObject();
    m_state2.DeleteObject();
    m_state0.DeleteObject();
    m_state1.LoadBitmap(state1Id);
    m_state2.LoadBitmap(state2Id);
    m_state0.LoadBitmap(state0Id);
    SetState(state);
}

void CStateBmpButton::SetState(int state) {
    m_state = state;
    if (m_hWnd) Invalidate(TRUE);
}

void CStateBmpButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    m_itemRect = item->rcItem;
    // Any state but 1 and 2 shows the picture of state 0.
    CBitmap& picture = m_state == 1 ? m_state1 : m_state == 2 ? m_state2 : m_state0;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc || !picture.m_hObject) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    HGDIOBJ old = memory.SelectObject(picture.m_hObject);
    const RECT& r = item->rcItem;
    dc->BitBlt(r.left, r.top, r.right, r.bottom, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CStateBmpButton::OnLButtonDown(UINT, CPoint) {
    m_id = GetDlgCtrlID();
    m_phase = kPressed;
}

void CStateBmpButton::OnMouseMove(UINT, CPoint) {
    if (m_phase != kPressed) return;
    // Set before the send, so a move handled while the main frame works starts no second drag.
    m_phase = kDragging;
    ::SendMessageA(g_mainFrameWnd, WM_BEGIN_LIBRARY_DRAG, DRAG_PERSON_KEY, m_id - kFirstPersonId);
}

void CStateBmpButton::OnLButtonUp(UINT, CPoint) {
    if (m_phase == kPressed && m_state != 0) {
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_PERSON_BUTTON, WPARAM(m_id - kFirstPersonId), 0);
        // 3 - 1 = 2 and 3 - 2 = 1. The parent's handler has already run, so GetState there still
        // gave the state before the click.
        if (m_state == 1 || m_state == 2) SetState(3 - m_state);
    }
    m_phase = kIdle;
}
