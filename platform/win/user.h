// The user stand-in: message boxes and key state.
//
// Message boxes without a display (the only kind so far): each box is recorded (text,
// caption, buttons, icon), written to stderr as UTF-8, and answered with the next answer that
// a test queued, else with the button a careful operator presses: OK for MB_OK, No for
// MB_YESNO, Cancel where there is one (MB_OKCANCEL, MB_YESNOCANCEL, MB_RETRYCANCEL), Abort for
// MB_ABORTRETRYIGNORE. So nothing is deleted, overwritten or retried forever unasked.
//
// Key state: one table of 256 virtual keys, set by the display layer (SetKeyDown) and by
// tests. VK_SHIFT, VK_CONTROL and VK_MENU read as down when either of their left or right keys
// is down.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

// A null caption is "Error", as on Windows.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Bit 0x8000 (the result is negative) while the key is down; for GetKeyState bit 1 toggles
// with each press (Caps Lock and the like).
SHORT WINAPI GetKeyState(int virtualKey);
SHORT WINAPI GetAsyncKeyState(int virtualKey);

// Records a key going down or up in the key-state table (the display layer's input).
void SetKeyDown(int virtualKey, bool down);

namespace cgtest {

struct MessageBoxRecord {
    HWND owner;
    std::string text;     // GBK, as the system passed it
    std::string caption;  // GBK; "Error" for a null caption
    UINT buttons;         // type & MB_TYPEMASK
    UINT icon;            // type & MB_ICONMASK
    int answer;
};

// Answers for the next boxes, first queued first used.
void QueueMessageBoxAnswer(int answer);
// Every box shown since the last clear, oldest first.
const std::vector<MessageBoxRecord>& MessageBoxes();
// Forgets the recorded boxes and the queued answers.
void ClearMessageBoxes();
// Every key up, no toggles.
void ResetKeyState();

}  // namespace cgtest

CG_PLATFORM_END
