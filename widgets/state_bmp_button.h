// CStateBmpButton: a three-state picture button (0, 1, 2). A click toggles 1 and 2 and tells
// the parent with WM_PERSON_BUTTON; pressing it and moving the mouse starts a library drag of a
// person key at the main frame instead. State 0 is shown but takes no click. The lyrics page's
// person-caption buttons (ids 1289 to 1296) are of this kind.
#pragma once

#include "platform/afx/controls.h"
#include "platform/afx/gdi_object.h"

// To the parent: person-caption button wParam (control id - 1288) was clicked; lParam 0.
constexpr UINT WM_PERSON_BUTTON = 0x582;

class CStateBmpButton : public CButton {
public:
    static constexpr int kFirstPersonId = 1288;  // the id before the first person button

    CStateBmpButton();
    ~CStateBmpButton() override;

    // Loads the pictures of states 1, 2 and 0 (any held are deleted), sets the state and repaints.
    void SetBitmaps(UINT state1Id, UINT state2Id, UINT state0Id, int state);
    void SetState(int state);
    int GetState() const { return m_state; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    enum Phase { kIdle = 0, kPressed = 1, kDragging = 9 };

    int m_state;
    int m_phase;
    int m_id;
    RECT m_itemRect;
    CBitmap m_state1;
    CBitmap m_state2;
    CBitmap m_state0;
};
