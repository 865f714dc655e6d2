// A control of a dialog or page worked as the operator does, with the mouse and the keys, on
// the null display; each helper hands out what it queued before it returns.
#pragma once

#include <gtest/gtest.h>

#include "platform/win/commctrl.h"
#include "platform/win/user.h"

namespace cgtest {

// A row of a drop-down combo box chosen with the mouse.
inline void ChooseComboRow(HWND combo, int row) {
    RECT r;
    ::GetClientRect(combo, &r);
    Click(combo, r.right - 4, r.bottom / 2);
    PumpPending();
    HWND list = ::GetCapture();
    ASSERT_TRUE(list);
    RECT rowRect;
    ::SendMessageA(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rowRect));
    Click(list, 5, rowRect.top + 2);
    PumpPending();
}

// The edit field's text replaced by typing.
inline void TypeIntoEdit(HWND edit, const char* text) {
    Click(edit, 4, 4);
    PumpPending();
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    PressKey(VK_DELETE);
    TypeText(text);
    PumpPending();
}

inline void ClickControl(HWND control) {
    Click(control, 3, 3);
    PumpPending();
}

// One step of a spin control: up (true) or down.
inline void StepSpin(HWND spin, bool up) {
    RECT r;
    ::GetClientRect(spin, &r);
    Click(spin, r.right / 2, up ? 2 : r.bottom - 2);
    PumpPending();
}

}  // namespace cgtest
