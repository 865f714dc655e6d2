// COffsetPad: the 2D page's drag pad for an x/y offset, each axis -35..35. A grey "T" over a
// black one shows the offset; dragging moves the grey letter. Dragging more than 50 pixels out
// of the pad gives 0 x 0 for as long as the mouse stays out, and coming back resumes where the
// marker was. The text "x x y" (empty at 0 x 0) goes into the parent's static 1139 at every
// paint; releasing the button sends the parent WM_COMMAND with the pad's id.
//
// The half ranges hx, hy are measured from the pad's font and size when the window is made or
// resized; a pad too small for the letter has none (0 x 0, the marker stays at the centre).
#pragma once

#include <string>

#include "platform/afx/controls.h"
#include "platform/afx/gdi_object.h"

class COffsetPad : public CStatic {
public:
    static constexpr int kRange = 35;
    static constexpr int kLeaveMargin = 50;
    static constexpr UINT kTextControl = 1139;
    static constexpr UINT kDragCursor = 162;
    static constexpr UINT kIdleCursor = 163;

    COffsetPad();

    // Subclasses the template's control and measures it.
    BOOL Attach(UINT id, CWnd* parent);
    void SetOffset(int x, int y);

    int X() const { return m_x; }
    int Y() const { return m_y; }
    POINT Marker() const { return m_marker; }
    int HalfRangeX() const { return m_hx; }
    int HalfRangeY() const { return m_hy; }
    const std::string& Text() const { return m_text; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void Measure();
    // The offset from the marker, and the text from the offset.
    void FollowMarker();
    void UpdateText();
    static void ShowCursor(UINT id);

    int m_x = 0;
    int m_y = 0;
    POINT m_marker{0, 0};
    POINT m_savedMarker{0, 0};
    bool m_left = false;
    bool m_dragging = false;
    POINT m_last{0, 0};
    int m_hx = 0;
    int m_hy = 0;
    int m_lineHeight = 0;
    CFont m_font;
    std::string m_text;
};
