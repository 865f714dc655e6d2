// Running a modal dialog in a test: each step runs once the dialog's loop is idle; inside a
// step the loop does not run, so Drain hands out the queued input as the loop would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/afx/dialog.h"
#include "platform/win/user.h"

namespace modaltest {

inline void Drain() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Runs the steps in turn; the last must end the dialog. Gives DoModal's result.
template <class Dialog>
INT_PTR RunModal(Dialog& dlg, const std::vector<std::function<void(Dialog&)>>& steps) {
    size_t next = 0;
    int extra = 0;
    cgtest::SetIdleHandler([&] {
        if (!dlg.m_hWnd) return;
        if (next < steps.size()) {
            steps[next++](dlg);
        } else if (++extra > 3) {
            ADD_FAILURE() << "the dialog is still open";
            dlg.EndDialog(IDABORT);
        } else {
            PostMessageA(dlg.m_hWnd, WM_NULL, 0, 0);  // wakes the loop to see the dialog end
        }
    });
    const INT_PTR result = dlg.DoModal();
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(next, steps.size());
    return result;
}

// Types text into an edit field of the dialog, replacing what it held.
inline void TypeInto(HWND dialog, int id, const char* text) {
    HWND edit = GetDlgItem(dialog, id);
    cgtest::Click(edit, 4, 4);
    Drain();  // the keys go to the focus the click gives
    SendMessageA(edit, EM_SETSEL, 0, -1);
    cgtest::PressKey(VK_DELETE);
    cgtest::TypeText(text);
    Drain();
}

inline void PressButton(HWND dialog, int id) {
    cgtest::Click(GetDlgItem(dialog, id), 3, 3);
    Drain();
}

}  // namespace modaltest
