// CBmpButton: an owner-drawn push or toggle button painted from three bitmaps of the resource
// module (pressed, normal, hover) with a centred caption; the look of every picture button of
// the editor, the pages, the dialogs and the play-out windows.
//
// Attached to a template's owner-drawn button (SubclassDlgItem or DDX_Control); a click reaches
// the parent as the usual BN_CLICKED command. Pictures are loaded at every paint, never kept.
//
// The caption is the window text (at most 9 bytes, fetched at the first paint) until SetText
// gives one (at most 47 bytes). A caption longer than 11 bytes is drawn as its first 10; no cut
// ever splits a double-byte character.
//
// Styles: 0 push button, 1 toggle button up, 3 toggle button down. A toggle goes down on a
// release inside it and comes up only through SetCheck(false).
#pragma once

#include "platform/afx/controls.h"

class CBmpButton : public CButton {
public:
    static constexpr UINT kPush = 0;
    static constexpr UINT kToggleUp = 1;
    static constexpr UINT kToggleDown = 3;

    CBmpButton();

    // Made by class name too, as the frame makes its picture buttons.
    using CButton::Create;
    using CWnd::Create;

    // The style and the three picture ids (0: none); no repaint.
    void SetBitmaps(UINT pressedId, UINT normalId, UINT hoverId, UINT style = kPush);
    // The three picture ids, the style kept.
    void SetBitmapIds(UINT pressedId, UINT normalId, UINT hoverId);
    // The down picture serves as pressed and hover picture.
    void SetTwoBitmaps(UINT downId, UINT normalId, UINT style = kPush);
    // Toggle buttons only: down (true) or up, repainted. A push button is left alone.
    void SetCheck(bool down);
    // A caption of its own in place of the window text (null: none), repainted.
    void SetText(const char* text);

    UINT Style() const { return m_style; }
    // A toggle button that is down.
    bool GetCheck() const { return m_style == kToggleDown; }
    const char* Caption() const { return m_caption; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    // 5 hover, 3 shown down, otherwise the style; see DrawItem.
    int DisplayState(const DRAWITEMSTRUCT& item);
    bool StrictlyInside(CPoint point) const;

    char m_caption[48];
    UINT m_style;
    bool m_fetchCaption;
    bool m_hover;
    bool m_pressed;
    RECT m_itemRect;
    UINT m_pressedId;
    UINT m_normalId;
    UINT m_hoverId;
};
