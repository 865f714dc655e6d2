#include "platform/win/user.h"

#include <cstdio>
#include <deque>

#include "platform/win/paths.h"

namespace {

std::vector<cgtest::MessageBoxRecord> g_boxes;
std::deque<int> g_answers;

bool g_keyDown[256];
bool g_keyToggled[256];

int CarefulAnswer(UINT buttons) {
    switch (buttons) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDOK;
    }
}

bool Down(int vk) { return vk >= 0 && vk < 256 && g_keyDown[vk]; }

bool KeyDown(int vk) {
    switch (vk) {
        case VK_SHIFT: return Down(VK_SHIFT) || Down(VK_LSHIFT) || Down(VK_RSHIFT);
        case VK_CONTROL: return Down(VK_CONTROL) || Down(VK_LCONTROL) || Down(VK_RCONTROL);
        case VK_MENU: return Down(VK_MENU) || Down(VK_LMENU) || Down(VK_RMENU);
        default: return Down(vk);
    }
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    cgtest::MessageBoxRecord box{owner, text ? text : "", caption ? caption : "Error", type & MB_TYPEMASK,
                                 type & MB_ICONMASK, 0};
    if (!g_answers.empty()) {
        box.answer = g_answers.front();
        g_answers.pop_front();
    } else {
        box.answer = CarefulAnswer(box.buttons);
    }
    std::fprintf(stderr, "[message box] %s: %s -> %d\n", GbkToUtf8(box.caption).c_str(),
                 GbkToUtf8(box.text).c_str(), box.answer);
    g_boxes.push_back(box);
    return box.answer;
}

SHORT WINAPI GetKeyState(int virtualKey) {
    int state = KeyDown(virtualKey) ? 0x8000 : 0;
    if (virtualKey >= 0 && virtualKey < 256 && g_keyToggled[virtualKey]) state |= 1;
    return SHORT(state);
}

SHORT WINAPI GetAsyncKeyState(int virtualKey) { return SHORT(KeyDown(virtualKey) ? 0x8000 : 0); }

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey >= 256) return;
    if (down && !g_keyDown[virtualKey]) g_keyToggled[virtualKey] = !g_keyToggled[virtualKey];
    g_keyDown[virtualKey] = down;
}

namespace cgtest {

void QueueMessageBoxAnswer(int answer) { g_answers.push_back(answer); }

const std::vector<MessageBoxRecord>& MessageBoxes() { return g_boxes; }

void ClearMessageBoxes() {
    g_boxes.clear();
    g_answers.clear();
}

void ResetKeyState() {
    for (int i = 0; i < 256; ++i) g_keyDown[i] = g_keyToggled[i] = false;
}

}  // namespace cgtest
