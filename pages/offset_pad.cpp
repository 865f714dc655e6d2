/*
 * Lets the user drag a grey T round a fixed black one to set an offset. m_marker holds the
 * displacement in pixels, and m_x and m_y hold it scaled to kRange; SetOffset derives the marker
 * from the offset, FollowMarker the offset from the marker. Both use the half-ranges m_hx and
 * m_hy, so Measure runs on attaching and on each resize. Painting also passes the offset's text to
 * a control of the parent.
 */
#include "pages/offset_pad.h"

#include <cstdio>

#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/win/user.h"

BEGIN_MESSAGE_MAP(COffsetPad, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

COffsetPad::COffsetPad() {
    LOGFONTA lf{};
    lf.lfHeight = -20;
    lf.lfCharSet = 1;  // DEFAULT_CHARSET
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Courier New");
    m_font.CreateFontIndirect(&lf);
}

BOOL COffsetPad::Attach(UINT id, CWnd* parent) {
    if (!SubclassDlgItem(id, parent)) return FALSE;
    Measure();
    return TRUE;
}

void COffsetPad::Measure() {
    m_hx = m_hy = 0;
    if (!m_hWnd) return;
    CClientDC dc(this);
    HGDIOBJ old = dc.SelectObject(m_font.m_hObject);
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    CRect client;
    GetClientRect(&client);
    m_lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // Half the free room, so that the T stays inside the pad: a client 120 wide and a character 12
    // wide give 54 - 2 = 52 pixels to each side.
    const int hx = (client.Width() - tm.tmMaxCharWidth) / 2 - 2;
    const int hy = (client.Height() - m_lineHeight) / 2 - 2;
    // a pad without room on either axis has no range at all: the offset stays 0 x 0
    if (hx > 0 && hy > 0) m_hx = hx, m_hy = hy;
    // The offset is kept and the marker recomputed for the new half-ranges.
    SetOffset(m_x, m_y);
}

void COffsetPad::OnSize(UINT, int, int) { Measure(); }

void COffsetPad::UpdateText() {
    char text[32] = "";
    if (m_x || m_y) std::snprintf(text, sizeof text, "%d x %d", m_x, m_y);
    m_text = text;
}

void COffsetPad::SetOffset(int x, int y) {
    m_x = x;
    m_y = y;
    m_marker = POINT{m_hx * x / kRange, m_hy * y / kRange};
    UpdateText();
    if (!m_x && !m_y) m_marker = POINT{0, 0};
    if (m_hWnd) Invalidate(FALSE);
}

void COffsetPad::FollowMarker() {
    m_x = m_hx ? m_marker.x * kRange / m_hx : 0;
    m_y = m_hy ? m_marker.y * kRange / m_hy : 0;
    UpdateText();
}

void COffsetPad::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen white;
    white.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = dc.SelectObject(white.m_hObject);
    HGDIOBJ oldBrush = dc.SelectObject(::GetStockObject(NULL_BRUSH));
    dc.Rectangle(&client);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    HGDIOBJ oldFont = dc.SelectObject(m_font.m_hObject);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    const int cx = (client.Width() + 1) / 2;
    const int cy = (client.Height() + 1) / 2 - m_lineHeight / 2 - 2;
    const COLORREF oldColour = dc.SetTextColor(RGB(0x96, 0x96, 0x96));
    // Grey goes first so that the black T stays on top where they overlap.
    dc.TextOut(cx + m_marker.x, cy + m_marker.y, "T", 1);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(cx, cy, "T", 1);
    dc.SetTextColor(oldColour);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    if (CWnd* parent = GetParent()) parent->SetDlgItemText(kTextControl, m_text.c_str());
}

void COffsetPad::ShowCursor(UINT id) {
    if (HCURSOR cursor = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))) ::SetCursor(cursor);
}

void COffsetPad::OnLButtonDown(UINT, CPoint point) {
    m_last = point;
    m_dragging = true;
    // With the capture, moves beyond the pad still arrive, which the leave test in OnMouseMove
    // depends on.
    SetCapture();
    ShowCursor(kDragCursor);
}

void COffsetPad::OnMouseMove(UINT, CPoint point) {
    if (!m_dragging) return;
    CRect near;
    GetClientRect(&near);
    near.InflateRect(kLeaveMargin, kLeaveMargin);
    if (!near.PtInRect(point)) {
        // Dragging far enough out sets the offset to 0 x 0 and saves the marker; returning
        // restores it, and releasing outside keeps the zero.
        if (!m_left) {
            m_savedMarker = m_marker;
            m_left = true;
            m_marker = POINT{0, 0};
            m_x = m_y = 0;
            m_text.clear();
            Invalidate(FALSE);
        }
        return;
    }
    if (m_left) {
        m_marker = m_savedMarker;
        m_last = point;
        m_left = false;
    }
    POINT moved{m_marker.x + point.x - m_last.x, m_marker.y + point.y - m_last.y};
    // A step that takes either axis out of range is dropped whole, though m_last still advances:
    // with m_hx 52 and the marker at 50, a move of 5 is refused and moving 5 back gives 45.
    if (moved.x >= -m_hx && moved.x <= m_hx && moved.y >= -m_hy && moved.y <= m_hy) m_marker = moved;
    FollowMarker();
    Invalidate(FALSE);
    m_last = point;
}

void COffsetPad::OnLButtonUp(UINT, CPoint) {
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_left = false;
    if (GetCapture() == this) ReleaseCapture();
    ShowCursor(kIdleCursor);
    // The parent is told once a drag, after the drag state is cleared, by a command with
    // notification code 0.
    if (wasDragging)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, GetDlgCtrlID(), 0);
}

BOOL COffsetPad::OnSetCursor(CWnd*, UINT, UINT) {
    ShowCursor(kIdleCursor);
    return TRUE;
}
