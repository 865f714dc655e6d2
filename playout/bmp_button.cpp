/*
 * Draws a button from three bitmaps and tracks the mouse to choose between them. The parent's
 * WM_DRAWITEM arrives through OnChildNotify and ends in DrawItem, which reads the checked and
 * hovering flags. The mouse handlers and SetCheck change those flags and invalidate, or leave the
 * repaint to the button's own procedure, reached through Default.
 */
#include "playout/bmp_button.h"

#include "platform/afx/dc.h"

BEGIN_MESSAGE_MAP(CBmpButton, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CBmpButton::CBmpButton() = default;

CBmpButton::~CBmpButton() {
    if (m_hWnd) DestroyWindow();
}

// The old bitmaps are deleted first, so a second call replaces the whole set.
void CBmpButton::SetBitmaps(UINT pressedId, UINT normalId, UINT hoverId, int style) {
    m_pressed.DeleteObject();
    m_normal.DeleteObject();
    m_hover.DeleteObject();
    m_pressed.LoadBitmap(pressedId);
    m_normal.LoadBitmap(normalId);
    m_hover.LoadBitmap(hoverId);
    m_style = style;
    if (m_hWnd) Invalidate(FALSE);
}

void CBmpButton::SetTwoBitmaps(UINT pressedAndHoverId, UINT normalId, int style) {
    SetBitmaps(pressedAndHoverId, normalId, pressedAndHoverId, style);
}

void CBmpButton::SetCheck(bool checked) {
    m_checked = checked;
    if (m_hWnd) {
        Invalidate(FALSE);
        // Paints at once instead of waiting for the message loop, so the change shows even if the
        // caller stays busy.
        UpdateWindow();
    }
}

bool CBmpButton::Pushed() const {
    return m_hWnd && (::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

// Pressed wins over hover: a checked toggle under the mouse gives 1, not 2.
int CBmpButton::DrawnState() const {
    if ((m_style == 1 && m_checked) || Pushed()) return 1;
    return m_hovering ? 2 : 0;
}

BOOL CBmpButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}

void CBmpButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    const bool down = (m_style == 1 && m_checked) || (item->itemState & ODS_SELECTED);
    CBitmap& bitmap = down ? m_pressed : m_hovering ? m_hover : m_normal;
    if (!bitmap.m_hObject) return;
    BITMAP info{};
    bitmap.GetObject(sizeof info, &info);
    CDC* dc = CDC::FromHandle(item->hDC);
    CDC memory;
    if (!dc || !memory.CreateCompatibleDC(dc)) return;
    HGDIOBJ old = memory.SelectObject(bitmap.m_hObject);
    const CRect r(item->rcItem);
    if (info.bmWidth == r.Width() && info.bmHeight == r.Height())
        dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
    else
        dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The bitmap has to leave the memory DC before that DC is destroyed, as it is kept for the
    // next paint.
    memory.SelectObject(old);
}

void CBmpButton::OnMouseMove(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    const bool inside = client.PtInRect(point) != 0;
    // Only a crossing of the edge repaints. While captured, moves outside the button still arrive
    // here, which is how leaving is noticed.
    if (inside != m_hovering) {
        m_hovering = inside;
        // the capture tells when the mouse leaves; a press keeps the button's own capture
        if (inside && GetCapture() != this) SetCapture();
        else if (!inside && !(flags & MK_LBUTTON) && GetCapture() == this) ::ReleaseCapture();
        Invalidate(FALSE);
    }
    Default();
}

void CBmpButton::OnLButtonUp(UINT flags, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // The flag must flip before Default, which ends the press and notifies the parent: afterwards
    // Pushed would be false and the parent would read the old state. A release outside the button
    // leaves the flag alone.
    if (m_style == 1 && Pushed() && client.PtInRect(point)) m_checked = !m_checked;
    Default();
    (void)flags;
}

void CBmpButton::OnCaptureChanged(CWnd* wnd) {
    // the button releases the capture when a press ends: look again at the next move
    if (m_hovering && wnd != this) {
        m_hovering = false;
        Invalidate(FALSE);
    }
    Default();
}
