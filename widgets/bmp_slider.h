// CBmpSlider: the horizontal picture slider of the colour, colour-set and text pages: a
// stretched track picture, an icon as thumb and, at the right end, a grey box with the value.
// The thumb is dragged, or a click on the track steps the value when the button comes up.
// Every change goes to the parent as WM_SLIDER_SCROLL:
//   wParam  low word: a scroll-bar code, 0 (line left) or 1 (line right) at a press on the
//           track, 5 (thumb track) at a press on the thumb and at every drag step, 8 (end
//           scroll) when the button comes up; high word: the value after the change (0 for
//           codes 0 and 1, which only announce the step);
//   lParam  the slider's window.
// The slider's window is of class "BUTTON", so that it gets double clicks.
#pragma once

#include "platform/afx/gdi_object.h"
#include "platform/afx/wnd.h"

constexpr UINT WM_SLIDER_SCROLL = 0x4C8;

class CBmpSlider : public CWnd {
public:
    CBmpSlider();
    ~CBmpSlider() override;

    virtual BOOL Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);

    void GetRange(int& minimum, int& maximum) const {
        minimum = m_min;
        maximum = m_max;
    }
    // A maximum not above the minimum becomes minimum + 1. The value is kept as it is.
    void SetRange(int minimum, int maximum, BOOL redraw);
    // The value is kept as given, also outside the range; the thumb stops at the track's end.
    int SetPos(int value, BOOL redraw);
    int GetPos() const { return m_value; }
    void HideValueText();

    // Thumb x for a value and value for a thumb x, on the current track and range.
    int XFromValue(int value) const;
    int ValueFromX(int x) const;

    // What the layout and the mouse made, for those who look.
    int ThumbX() const { return m_thumbX; }
    int TrackStart() const { return m_trackStart; }
    int TrackEnd() const { return m_trackEnd; }
    int ValueX() const { return m_valueX; }
    int Mode() const { return m_mode; }
    const CRect& ThumbRect() const { return m_thumbRect; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void MoveThumb(int x, bool redraw);
    void DragStep(CPoint point);
    void DrawTrack(CDC& dc, const CRect& client);
    void DrawDigits(CDC& dc);
    void Notify(int code, int value);
    CWnd* Receiver();

    CBitmap m_track;
    HICON m_thumb = nullptr;
    CRect m_thumbRect{6, 3, 20, 20};
    CPoint m_lastPoint{0, 0};
    int m_mode = 0;  // 0 idle, 1 dragging, 2 step down armed, 3 step up armed, 4 after a double click
    int m_thumbX = 13;
    int m_trackStart = 14, m_trackEnd = 122;
    int m_designWidth = 170;
    int m_valueX = 152;
    int m_value = 0;
    int m_min = 0, m_max = 255;
    int m_step = 1;
    bool m_showValue = true;
    CWnd* m_parent = nullptr;
};
