// CBmpButton: an owner-drawn push or toggle button shown by three bitmaps of the resource
// module: pressed, normal, and hover (while the mouse is over it). The caption is part of the
// bitmaps; a bitmap that is missing leaves its state drawn blank.
//
// It is attached to a template's owner-drawn button (SubclassDlgItem) and draws itself when its
// parent is asked to draw the item. The editor's pages, bars and dialogs share it with the
// progress window.
#pragma once

#include "platform/afx/gdi_object.h"
#include "platform/afx/wnd.h"

class CBmpButton : public CWnd {
public:
    CBmpButton();
    ~CBmpButton() override;

    // style 0 a push button, 1 a toggle button that stays down while checked.
    void SetBitmaps(UINT pressedId, UINT normalId, UINT hoverId, int style = 0);
    void SetTwoBitmaps(UINT pressedAndHoverId, UINT normalId, int style = 0);
    // Toggle buttons: shown down (true) or up, repainted.
    void SetCheck(bool checked);
    bool GetCheck() const { return m_checked; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The state drawn now: 0 normal, 1 pressed, 2 hover.
    int DrawnState() const;

protected:
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

private:
    bool Pushed() const;

    CBitmap m_pressed;
    CBitmap m_normal;
    CBitmap m_hover;
    int m_style = 0;
    bool m_checked = false;
    bool m_hovering = false;
};
