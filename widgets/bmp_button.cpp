/*
 * Draws a button from a pressed, normal or hover bitmap with its caption on top. The mouse
 * handlers set the hover, pressed and style state, and DrawItem asks DisplayState which look that
 * state and the draw request call for. The press and release handlers change the state before
 * Default(), because the button's own processing can draw or send the click at once. DrawItem also
 * records the rectangle that the mouse handlers test points against.
 */
#include "widgets/bmp_button.h"

#include <cstring>

#include "model/unit_record.h"
#include "platform/afx/dc.h"
#include "platform/afx/gdi_object.h"

namespace {

constexpr COLORREF kLitText = RGB(255, 0, 255);
constexpr int kHoverState = 5;
constexpr size_t kFetchedCaption = 9;  // bytes of the window text taken at the first paint
constexpr size_t kWholeCaption = 11;   // a caption up to this long is drawn whole ...
constexpr size_t kCutCaption = 10;     // ... a longer one as its first bytes

}  // namespace

BEGIN_MESSAGE_MAP(CBmpButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBmpButton::CBmpButton()
    : m_style(kPush), m_fetchCaption(true), m_hover(false), m_pressed(false), m_itemRect{0, 0, 0, 0},
      m_pressedId(0), m_normalId(0), m_hoverId(0) {
    std::memset(m_caption, 0, sizeof m_caption);
}

void CBmpButton::SetBitmaps(UINT pressedId, UINT normalId, UINT hoverId, UINT style) {
    m_style = style;
    SetBitmapIds(pressedId, normalId, hoverId);
}

void CBmpButton::SetBitmapIds(UINT pressedId, UINT normalId, UINT hoverId) {
    m_pressedId = pressedId;
    m_normalId = normalId;
    m_hoverId = hoverId;
}

void CBmpButton::SetTwoBitmaps(UINT downId, UINT normalId, UINT style) { SetBitmaps(downId, normalId, downId, style); }

void CBmpButton::SetCheck(bool down) {
    if (m_style == kPush) return;
    m_style = down ? kToggleDown : kToggleUp;
    if (m_hWnd) Invalidate(TRUE);
}

void CBmpButton::SetText(const char* text) {
    CopyTextField(m_caption, text ? text : "", sizeof m_caption);
    // Without this the next paint could fetch the window text over the new caption.
    m_fetchCaption = false;
    if (m_hWnd) Invalidate(TRUE);
}

// The first paint fetches the caption and shows the plain style; after that, hover wins over any
// held or focused state. Only an ODA_SELECT request looks at the item state, so a repaint of the
// whole item shows the style.
int CBmpButton::DisplayState(const DRAWITEMSTRUCT& item) {
    if (m_fetchCaption) {
        char text[sizeof m_caption] = {};
        if (m_hWnd) GetWindowText(text, int(sizeof text));
        CopyTextField(m_caption, text, kFetchedCaption + 1);
        m_fetchCaption = false;
        return int(m_style);
    }
    if (m_hover) return kHoverState;
    if (item.itemAction != ODA_SELECT) return int(m_style);
    const UINT held = item.itemState & (ODS_SELECTED | ODS_FOCUS);
    if (held == ODS_FOCUS) {
        // released (or dragged off while held)
        if (m_pressed) return int(m_style);
        // A push button returns to 1, which DrawItem paints as normal because the pressed picture
        // starts at state 2.
        return m_style != kPush ? 3 : 1;
    }
    if (held == (ODS_SELECTED | ODS_FOCUS)) return 3;
    return int(m_style);
}

void CBmpButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item) return;
    const int state = DisplayState(*item);
    const RECT r = item->rcItem;
    // Until the first paint this rectangle is empty, so no point counts as inside.
    m_itemRect = r;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;

    UINT picture;
    COLORREF textColour = kLitText;
    int shift = 0;
    if (state == kHoverState) {
        picture = m_hoverId;
        shift = 1;
    } else if (state >= 2 && m_pressedId) {
        picture = m_pressedId;
    } else {
        // State 3 also lands here when there is no pressed picture. Without a normal picture even
        // the caption is left out.
        if (!m_normalId) return;
        picture = m_normalId;
        textColour = RGB(0, 0, 0);
    }

    const int savedMode = dc->SetBkMode(TRANSPARENT);
    const UINT savedAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);
    const size_t length = std::strlen(m_caption);
    // A 12-byte caption is cut to 10 bytes, or to 9 if the tenth is the first half of a
    // double-byte character.
    const size_t drawn = length <= kWholeCaption ? length : GbkPrefixLength(m_caption, kCutCaption);

    CBitmap bitmap;
    if (picture && bitmap.LoadBitmap(picture)) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            HGDIOBJ old = memory.SelectObject(bitmap.m_hObject);
            dc->BitBlt(r.left, r.top, r.right, r.bottom, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(old);
        }
    }
    const COLORREF savedColour = dc->SetTextColor(textColour);
    dc->ExtTextOut((r.left + r.right) / 2 - shift, (r.top + r.bottom - metrics.tmHeight) / 2 - shift, ETO_CLIPPED, &r,
                   m_caption, UINT(drawn), nullptr);
    dc->SetTextColor(savedColour);
    dc->SetTextAlign(savedAlign);
    dc->SetBkMode(savedMode);
}

bool CBmpButton::StrictlyInside(CPoint point) const {
    return point.x > 0 && point.x < m_itemRect.right && point.y > 0 && point.y < m_itemRect.bottom;
}

void CBmpButton::OnMouseMove(UINT, CPoint point) {
    if (m_style != kToggleDown && !m_pressed) {
        if (!m_hover) {
            // The capture also brings moves from outside the button, which is how the pointer's
            // leaving is noticed.
            SetCapture();
            m_hover = true;
            Invalidate(TRUE);
        } else if (!StrictlyInside(point)) {
            ::ReleaseCapture();
            m_hover = false;
            Invalidate(TRUE);
        }
    }
    Default();
}

void CBmpButton::OnLButtonDown(UINT, CPoint) {
    // DisplayState tests hover first, so a hover left set would hide the pressed look.
    m_hover = false;
    m_pressed = true;
    Default();
}

void CBmpButton::OnLButtonUp(UINT, CPoint point) {
    if (m_pressed) {
        m_pressed = false;
        // Set before Default(), so a parent handling the click already finds GetCheck() true.
        if (StrictlyInside(point) && m_style != kPush) m_style = kToggleDown;
    }
    Default();
}

BOOL CBmpButton::OnEraseBkgnd(CDC*) { return FALSE; }
