// CToolBarCtrl: the class library's wrapper of a bare tool-bar control, for a window that keeps
// a small tool bar of its own instead of a frame's docked bar. Its buttons and the controls
// made inside it command the bar's parent. With CCS_TOP (and neither CCS_NORESIZE nor
// CCS_NOPARENTALIGN) the bar lies along the top of its parent's client area, as wide as it
// and one row of buttons high, whatever rectangle it was made with.
#pragma once

#include "platform/afx/wnd.h"
#include "platform/win/commctrl.h"

CG_PLATFORM_BEGIN

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // `count` images of 16 x 15 from the bitmap resource of the resource module; the index of
    // the first, or -1. A bitmap the bar holds already gives its first index again.
    int AddBitmap(int count, UINT bitmapId);
    // Buttons appended in order; TBSTYLE_SEP entries are separators.
    BOOL AddButtons(int count, LPTBBUTTON buttons);
    BOOL DeleteButton(int index);
    int GetButtonCount() const { return int(SendMessage(TB_BUTTONCOUNT)); }
    BOOL GetButton(int index, LPTBBUTTON button) const {
        return BOOL(SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(button)));
    }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return BOOL(SendMessage(TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
    }
    int CommandToIndex(UINT id) const { return int(SendMessage(TB_COMMANDTOINDEX, id)); }
    // Along the parent's top again, when the style asks for it.
    void AutoSize();
};

CG_PLATFORM_END
