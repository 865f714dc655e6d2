/*
 * Runs a horizontal slider that maps a value to a thumb position and back, paints itself from
 * pictures and reports mouse input to its parent. Layout derives the track from the client width,
 * and XFromValue and ValueFromX convert on that track and the current range. A press picks a mode,
 * moves and the release act on it, and MoveThumb is the common step that stores the thumb position
 * and repaints. The value changes before each drag or end notification, so the parent can read it
 * from the slider. SetPos and SetRange move the thumb without notifying.
 */
#include "widgets/bmp_slider.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/afx/win_app.h"
#include "platform/win/kernel.h"
#include "resources/shared_controls_ids.h"

namespace {

constexpr int kValueBoxWidth = 40;  // the last columns of the picture and of the client
constexpr COLORREF kValueBack = RGB(0xCC, 0xCC, 0xCC);

HICON LoadThumbIcon() {
    // Modules are tried in this order and null handles are skipped, since LoadIconA with a null
    // module would look among the system icons.
    HINSTANCE candidates[] = {AfxGetResourceHandle(), AfxGetInstanceHandle(), GetModuleHandleA(nullptr)};
    for (HINSTANCE m : candidates)
        if (HICON icon = m ? LoadIconA(m, MAKEINTRESOURCEA(IDI_SLIDER_THUMB)) : nullptr) return icon;
    return nullptr;
}

// Takes 64 bits because a position or value worked out from extreme inputs may not fit an int
// before it is clamped.
int Clamp64(int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); }

}  // namespace

BEGIN_MESSAGE_MAP(CBmpSlider, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CBmpSlider::CBmpSlider() {
    m_track.LoadBitmap(IDB_SLIDER_TRACK);
    m_thumb = LoadThumbIcon();
}

CBmpSlider::~CBmpSlider() {
    // The window must go while the members its message handlers use still exist; the base
    // destructor runs after they are gone.
    if (m_hWnd) DestroyWindow();
}

BOOL CBmpSlider::Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    m_parent = parent;
    if (!CWnd::Create("BUTTON", windowName, style | WS_CHILD, rect, parent, id)) return FALSE;
    Layout();
    return TRUE;
}

BOOL CBmpSlider::SubclassDlgItem(UINT id, CWnd* parent) {
    m_parent = parent;
    if (!CWnd::SubclassDlgItem(id, parent)) return FALSE;
    Layout();
    return TRUE;
}

// Scales a layout designed for 170 pixels and needs an existing window: a width of 340 gives a
// track from 28 to 244 and digits around 304. The thumb goes just left of the track start whatever
// the value is, until SetPos or SetRange places it.
void CBmpSlider::Layout() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    m_designWidth = w;
    m_trackStart = w * 14 / 170;
    m_trackEnd = w * 122 / 170;
    m_valueX = w * 152 / 170;
    m_thumbX = m_trackStart - 1;
    m_thumbRect.left = m_trackStart - 8;
    m_thumbRect.right = m_trackStart + 6;
}

// Rounds down, so the way back may lose a step: on a track from 14 to 122 with range 0 to 255,
// value 100 gives 14 + 108 * 100 / 255 = 56, and ValueFromX(56) gives 99.
int CBmpSlider::XFromValue(int value) const {
    // the range always spans at least one step
    const int64_t x = int64_t(m_trackEnd - m_trackStart) * (int64_t(value) - m_min) / (int64_t(m_max) - m_min) +
                      m_trackStart;
    return Clamp64(x, m_trackStart, m_trackEnd);
}

int CBmpSlider::ValueFromX(int x) const {
    // a slider too narrow for a track has no positions but the minimum
    if (m_trackEnd <= m_trackStart) return m_min;
    const int64_t v =
        (int64_t(m_max) - m_min) * (int64_t(x) - m_trackStart) / (m_trackEnd - m_trackStart) + m_min;
    return Clamp64(v, m_min, m_max);
}

void CBmpSlider::SetRange(int minimum, int maximum, BOOL redraw) {
    m_min = minimum;
    // XFromValue divides by the width of the range, so it must never be zero.
    m_max = maximum > minimum ? maximum : (minimum < INT32_MAX ? minimum + 1 : minimum);
    if (m_max == m_min) m_min = m_max - 1;  // INT32_MAX as the minimum: keep a step of range
    MoveThumb(XFromValue(m_value), redraw != FALSE);
}

int CBmpSlider::SetPos(int value, BOOL redraw) {
    const int previous = m_value;
    m_value = value;
    MoveThumb(XFromValue(m_value), redraw != FALSE);
    return previous;
}

void CBmpSlider::HideValueText() {
    m_showValue = false;
    // The thumb stays put; the call is made for its repaint.
    MoveThumb(m_thumbX, true);
}

void CBmpSlider::MoveThumb(int x, bool redraw) {
    const CRect old = m_thumbRect;
    m_thumbX = x;
    m_thumbRect.left = x - 7;
    m_thumbRect.right = x + 7;
    // The thumb rectangle is already updated here, so hit tests stay right even when nothing is
    // repainted.
    if (!redraw || !m_hWnd) return;
    // the old and the new knob and the value box are painted again from the pictures
    CRect client;
    GetClientRect(&client);
    CRect area(std::min(old.left, m_thumbRect.left) - 2, 0, std::max(old.right, m_thumbRect.right) + 3, client.bottom);
    InvalidateRect(&area, FALSE);
    CRect box(client.right - kValueBoxWidth, 0, client.right, client.bottom);
    InvalidateRect(&box, FALSE);
    // The digits' place scales with the width while the value box is always the last 40 columns,
    // so they can differ: at width 340 the digits cover 286 to 316 and the box 300 to 340.
    CRect digits(m_valueX - 18, 0, m_valueX + 12, client.bottom);
    InvalidateRect(&digits, FALSE);
    UpdateWindow();
}

BOOL CBmpSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void CBmpSlider::DrawTrack(CDC& dc, const CRect& client) {
    BITMAP bm{};
    if (!m_track.m_hObject || !m_track.GetBitmap(&bm) || bm.bmWidth <= kValueBoxWidth) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    HGDIOBJ old = memory.SelectObject(m_track.m_hObject);
    dc.SetStretchBltMode(COLORONCOLOR);
    // Only the part left of the value box is stretched, and only in width; the box is copied at
    // its own size so that it keeps its shape.
    dc.StretchBlt(0, 0, client.Width() - kValueBoxWidth, bm.bmHeight, &memory, 0, 0, bm.bmWidth - kValueBoxWidth,
                  bm.bmHeight, SRCCOPY);
    if (m_showValue)
        dc.BitBlt(client.right - kValueBoxWidth, 0, kValueBoxWidth, bm.bmHeight, &memory, bm.bmWidth - kValueBoxWidth,
                  0, SRCCOPY);
    else  // the box's place shows the track's ground, not a value of before
        dc.FillSolidRect(client.right - kValueBoxWidth, 0, kValueBoxWidth, bm.bmHeight, memory.GetPixel(0, 0));
    memory.SelectObject(old);
}

void CBmpSlider::DrawDigits(CDC& dc) {
    if (!m_showValue) return;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", m_value);
    dc.FillSolidRect(CRect(m_valueX - 18, 3, m_valueX + 12, 19), kValueBack);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kValueBack);
    dc.SetTextColor(RGB(0, 0, 0));
    // Each character moves the start 4 pixels left, which keeps the number roughly centred: with
    // m_valueX at 152, "7" starts at 145 and "100" at 137.
    dc.TextOut(m_valueX - 4 * length - 3, 3, text, length);
}

void CBmpSlider::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The track covers the background that OnEraseBkgnd leaves alone, so it comes first and the
    // thumb and digits go over it.
    DrawTrack(dc, client);
    if (m_thumbX >= 0 && m_thumb) dc.DrawIcon(m_thumbX - 16, 0, m_thumb);
    DrawDigits(dc);
}

CWnd* CBmpSlider::Receiver() {
    if (!m_parent) m_parent = GetParent();
    return m_parent;
}

void CBmpSlider::Notify(int code, int value) {
    CWnd* to = Receiver();
    if (!to || !to->m_hWnd) return;
    // Only the low 16 bits of the value fit here, so -1 arrives as 65535; GetPos gives the full
    // value.
    to->SendMessage(WM_SLIDER_SCROLL, MAKEWPARAM(WORD(code), WORD(value)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CBmpSlider::OnLButtonDown(UINT, CPoint point) {
    if (point.y < m_thumbRect.top || point.y > m_thumbRect.bottom) return;
    Receiver();
    int code = -1;
    // The thumb is tested before the track because it overlaps the track on both sides of
    // m_thumbX.
    if (point.x >= m_thumbRect.left && point.x <= m_thumbRect.right) {
        m_lastPoint = point;
        m_mode = 1;
        SetCapture();
        code = SB_THUMBTRACK;
    } else if (point.x < m_thumbX && point.x >= m_trackStart) {
        m_mode = 2;
        code = SB_LINELEFT;
    } else if (point.x > m_thumbX && point.x < m_trackEnd) {
        m_mode = 3;
        code = SB_LINERIGHT;
    }
    if (code == SB_THUMBTRACK) Notify(code, m_value);
    else if (code >= 0) Notify(code, 0);
}

void CBmpSlider::OnMouseMove(UINT, CPoint point) {
    if (m_mode != 1) return;
    DragStep(point);
    Notify(SB_THUMBTRACK, m_value);
}

// Moves the thumb by the pointer's travel since the last event. The last point follows the pointer
// even when the thumb is stopped at an end, so turning back moves the thumb at once, without first
// covering the overshoot.
void CBmpSlider::DragStep(CPoint point) {
    const int x = Clamp64(int64_t(m_thumbX) + point.x - m_lastPoint.x, m_trackStart, std::max(m_trackStart, m_trackEnd));
    // a thumb that stays where it is keeps its value, which x(v) may have rounded
    if (x != m_thumbX) m_value = ValueFromX(x);
    MoveThumb(x, true);
    m_lastPoint = point;
}

void CBmpSlider::OnLButtonUp(UINT, CPoint point) {
    const int mode = m_mode;
    m_mode = 0;
    if (mode == 1) {
        if (GetCapture() == this) ReleaseCapture();
        DragStep(point);
    } else if (mode == 2 || mode == 3) {
        const int v = ValueFromX(point.x);
        const int64_t stepped = int64_t(m_value) + (mode == 2 ? -m_step : m_step);
        // One step towards the release point, never beyond its value: from 100, a step up released
        // at x = 80 (value 155 on the default track) gives min(101, 155) = 101. That value lies
        // within the range, so a step up from 255 stays at 255.
        m_value = mode == 2 ? int(std::max<int64_t>(stepped, v)) : int(std::min<int64_t>(stepped, v));
        MoveThumb(XFromValue(m_value), true);
    }
    if (mode != 0) Notify(SB_ENDSCROLL, m_value);
}

void CBmpSlider::OnLButtonDblClk(UINT, CPoint) {
    // The second press of a double click comes here instead of OnLButtonDown, so its release steps
    // nothing and only sends the end code with the current value.
    m_mode = 4;
    Receiver();
}
