/*
 * SetText has the parent redraw the area under the label, and the label then paints its text over
 * that. OnPaint chooses between single line and frame by the client height, and uses the window's
 * own text while none is stored.
 */
#include "widgets/label_static.h"

BEGIN_MESSAGE_MAP(CLabelStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CLabelStatic::SetText(const char* text) {
    m_text = text ? text : "";
    if (!m_hWnd) return;
    CRect r;
    GetWindowRect(&r);
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(&r);
        // Erasing through the parent removes the old text, which this control would leave
        // standing.
        parent->InvalidateRect(&r, TRUE);
    }
    Invalidate(FALSE);
}

BOOL CLabelStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CLabelStatic::OnPaint() {
    CPaintDC dc(this);
    CString text = m_text;
    if (text.IsEmpty()) GetWindowText(text);
    CFont font;
    font.CreateFont(15, 8, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = dc.SelectObject(font.m_hObject);
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    const int th = tm.tmHeight;
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    if (client.Height() <= 2 * th) {
        dc.ExtTextOut((client.left + client.right) / 2, (client.top + client.bottom - th) / 2, ETO_CLIPPED, &client,
                      text, UINT(text.GetLength()), nullptr);
    } else {
        // the frame's right and bottom sides on the last columns and rows that show
        const int w = client.Width(), tw = text.GetLength() * tm.tmAveCharWidth;
        const int right = client.right - 1, bottom = client.bottom - 2, mid = th / 2;
        // An open line from the text's left round to its right, leaving a gap in the top edge:
        // with w 160 and tw 32 it starts at x 20 and ends at 52, and the text is centred at 36.
        const POINT frame[] = {{w / 8, mid}, {0, mid}, {0, bottom}, {right, bottom}, {right, mid},
                               {client.left + w / 8 + tw, mid}};
        dc.Polyline(frame, 6);
        dc.ExtTextOut(client.left + w / 8 + tw / 2, 0, ETO_CLIPPED, &client, text, UINT(text.GetLength()), nullptr);
    }
    dc.SelectObject(old);
}
