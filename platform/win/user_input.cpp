// Input: key state, keyboard focus, the active window, mouse capture, cursors and icons, and
// the road every mouse and key event takes from the display (or a test) into the queue.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// The asynchronous state follows input as it arrives; the synchronous one (GetKeyState)
// follows the input messages as they are taken from the queue.
bool g_keyDown[256];
bool g_keyToggled[256];
// Written when a message is taken from the queue (SyncKeyState), not when the event arrives, so a
// program working through older messages sees the keys as they were at that point.
bool g_syncDown[256];
bool g_syncToggled[256];

HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
// The window a button went down in keeps the mouse until every button is up again, as the X
// server's own grab does: the input read ahead of a press (the drag after it) reaches the
// window that will capture it.
HWND g_pressed = nullptr;
POINT g_cursorPos{0, 0};
HCURSOR g_cursor = nullptr;
int g_cursorShown = 0;

// Texts an input method gave for key downs, by the slot their message carries.
struct KeyText {
    // Compared with the message's wParam in PendingKeyText, so a slot that a different key has
    // since taken over yields no text.
    WPARAM vk = 0;
    std::string text;
};
KeyText g_keyTexts[256];
// Runs on without reset and is masked to 0..255, so the slots form a ring: the 257th text
// overwrites the first.
unsigned g_nextKeyText = 0;
// Set in lParam beside the slot number, which takes bits 16 to 23, and clear of the bits 29 to 31
// that InputKey uses for Alt, previous state and release.
constexpr LPARAM kHasText = LPARAM(1) << 25;

// Double clicks.
UINT g_lastDown = 0;
HWND g_lastDownWindow = nullptr;
DWORD g_lastDownTime = 0;
POINT g_lastDownPos{0, 0};

// A code outside 0..255 reads as up instead of indexing past the table.
bool Down(const bool* table, int vk) { return vk >= 0 && vk < 256 && table[vk]; }

// The general modifier codes also answer for their left and right keys, so an event that reports
// VK_LSHIFT makes VK_SHIFT read as down too. Asking for a sided code looks at that one entry.
bool IsDownIn(const bool* t, int vk) {
    switch (vk) {
        case VK_SHIFT: return Down(t, VK_SHIFT) || Down(t, VK_LSHIFT) || Down(t, VK_RSHIFT);
        case VK_CONTROL: return Down(t, VK_CONTROL) || Down(t, VK_LCONTROL) || Down(t, VK_RCONTROL);
        case VK_MENU: return Down(t, VK_MENU) || Down(t, VK_LMENU) || Down(t, VK_RMENU);
        default: return Down(t, vk);
    }
}

bool KeyIsDown(int vk) { return IsDownIn(g_keyDown, vk); }

// The toggle flips on the step from up to down and not on auto-repeat: down, down, up, down from a
// cleared state gives on, on, on, off.
void SetIn(bool* down, bool* toggled, int vk, bool d) {
    if (vk < 0 || vk >= 256) return;
    if (d && !down[vk]) toggled[vk] = !toggled[vk];
    down[vk] = d;
}

void SetAsync(int vk, bool d) { SetIn(g_keyDown, g_keyToggled, vk, d); }

// Reads the asynchronous table. InputMouse updates that table first, so a press carries its own
// button's flag and a release does not.
WPARAM MouseKeys() {
    WPARAM k = 0;
    if (KeyIsDown(VK_LBUTTON)) k |= MK_LBUTTON;
    if (KeyIsDown(VK_RBUTTON)) k |= MK_RBUTTON;
    if (KeyIsDown(VK_MBUTTON)) k |= MK_MBUTTON;
    if (KeyIsDown(VK_SHIFT)) k |= MK_SHIFT;
    if (KeyIsDown(VK_CONTROL)) k |= MK_CONTROL;
    return k;
}

// Standard cursors and icons are small handles of their own; resource ones point at their data.
struct CursorObject {
    int standardId;
    const void* data;
    DWORD size;
};
// Keyed by handle value. The map is built on first call, so it exists whenever a caller needs it,
// whatever the order of static initialisation.
std::map<uintptr_t, CursorObject>& Cursors() {
    static std::map<uintptr_t, CursorObject> cursors;
    return cursors;
}
// Starts above the standard handles: the highest of those is 0x20000 + 33518 = 0x282EE, an icon
// from LoadIconA, so the two ranges do not meet.
uintptr_t g_nextCursor = 0x30000;

// The handle is computed from the id, so repeated loads give the same value: 32512 gives 0x27F00.
// Writing the entry again changes nothing.
HCURSOR StandardCursor(int id) {
    uintptr_t h = 0x20000 + uintptr_t(id);
    Cursors()[h] = CursorObject{id, nullptr, 0};
    return reinterpret_cast<HCURSOR>(h);
}

// The data's address identifies a resource, so loading it twice returns the first handle and the
// table does not grow. A standardId of 0 marks the entry as drawn from data, which SetCursor
// tests.
HCURSOR ResourceCursor(HINSTANCE instance, LPCSTR name, LPCSTR type, LPCSTR groupType) {
    DWORD size = 0;
    const uint8_t* data = FindResourceData(instance, name, type, &size);
    if (!data) data = FindResourceData(instance, name, groupType, &size);
    if (!data) return nullptr;
    for (auto& [h, c] : Cursors())
        if (c.data == data) return reinterpret_cast<HCURSOR>(h);
    uintptr_t h = g_nextCursor++;
    Cursors()[h] = CursorObject{0, data, size};
    return reinterpret_cast<HCURSOR>(h);
}

// A handle that no longer names a window counts as blocked, so callers drop the event.
bool IsBlocked(HWND hwnd) {
    // a window whose top-level window is disabled (a modal dialog runs) takes no input
    Window* w = Find(hwnd);
    if (!w) return true;
    Window* top = TopLevelOf(w);
    return (top->style & WS_DISABLED) != 0 || (w->style & WS_DISABLED) != 0;
}

}  // namespace

// The pointer leads into the module's own resource data and must not be freed. When the resource
// is not found, size is left as it was.
const uint8_t* FindResourceData(HINSTANCE instance, LPCSTR name, LPCSTR type, DWORD* size) {
    HRSRC r = FindResourceA(instance, name, type);
    if (!r) return nullptr;
    HGLOBAL g = LoadResource(instance, r);
    if (size) *size = SizeofResource(instance, r);
    return static_cast<const uint8_t*>(LockResource(g));
}

// Clears the stored handles without sending any message, so the dying window gets no WM_KILLFOCUS
// or WM_CAPTURECHANGED from here.
void WindowGone(HWND hwnd) {
    if (g_pressed == hwnd) g_pressed = nullptr;
    if (g_focus == hwnd) g_focus = nullptr;
    if (g_capture == hwnd) g_capture = nullptr;
    if (g_active == hwnd) g_active = nullptr;
    if (g_lastDownWindow == hwnd) g_lastDownWindow = nullptr;
}

// Drops the handles silently and empties the text slots, so a key message from before cannot pick
// up an old text. The cursor and its position stay as they are.
void ForgetInput() {
    g_focus = g_active = g_capture = g_pressed = nullptr;
    g_lastDownWindow = nullptr;
    for (auto& k : g_keyTexts) k = KeyText{};
    cgtest::ResetKeyState();
}

// Hands the text out once: the slot is emptied, so a second call for the same message returns an
// empty string, as does a message without the flag.
std::string PendingKeyText(const MSG& msg) {
    if (!(msg.lParam & kHasText)) return {};
    KeyText& k = g_keyTexts[(msg.lParam >> 16) & 0xFF];
    if (k.vk != msg.wParam) return {};
    std::string t = std::move(k.text);
    k = KeyText{};
    return t;
}

void SyncKeyState(const MSG& m) {
    auto set = [](int vk, bool d) { SetIn(g_syncDown, g_syncToggled, vk, d); };
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: set(int(m.wParam), true); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: set(int(m.wParam), false); break;
        case WM_LBUTTONDOWN:
        // InputMouse posts the second press of a double click as this message in place of the
        // plain one, so it must count as a press.
        case WM_LBUTTONDBLCLK: set(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: set(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
        case WM_MBUTTONDOWN: set(VK_MBUTTON, true); break;
        case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
        default: break;
    }
}

// Updates position and button state first, even if no window takes the event, then picks the
// target, asks it for a hit test, offers cursor and activation, and posts a client or non-client
// message. Each Send runs program code that may destroy the target, hence the repeated IsWindow
// checks.
void InputMouse(UINT message, int screenX, int screenY, WPARAM wheelDelta) {
    g_cursorPos = POINT{screenX, screenY};
    // Taken before this event changes the table. The release of the last button therefore still
    // finds the grab and goes to the pressed window; the next event drops it.
    const bool anyDown = KeyIsDown(VK_LBUTTON) || KeyIsDown(VK_RBUTTON) || KeyIsDown(VK_MBUTTON);
    if (!anyDown || !IsWindow(g_pressed)) g_pressed = nullptr;
    const HWND grabbed = g_pressed;
    switch (message) {
        case WM_LBUTTONDOWN: SetAsync(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: SetAsync(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: SetAsync(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: SetAsync(VK_RBUTTON, false); break;
        case WM_MBUTTONDOWN: SetAsync(VK_MBUTTON, true); break;
        case WM_MBUTTONUP: SetAsync(VK_MBUTTON, false); break;
        default: break;
    }
    // Explicit capture wins over the press grab, and the grab over the window under the pointer.
    // With left held from window A, a right press over window B still goes to A.
    HWND target = g_capture && IsWindow(g_capture) ? g_capture : grabbed ? grabbed : WindowFromPoint(g_cursorPos);
    if (!target) return;
    DWORD now = DWORD(NowTick());
    POINT pt = g_cursorPos;
    bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    // A disabled window that holds the capture still gets its events. Otherwise the event ends
    // here, with a beep for a press.
    if (IsBlocked(target) && target != g_capture) {
        if (down) MessageBeep(0);
        return;
    }
    // The first button down sets the grab; further buttons pressed meanwhile leave it where it is.
    if (down && !grabbed) g_pressed = target;
    // With capture or a grab the window is not asked, and the event counts as client input even
    // when the pointer is outside it.
    LRESULT hit = g_capture == target || grabbed == target ? HTCLIENT : Send(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (!IsWindow(target)) return;
    if (message == WM_MOUSEMOVE || down) Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    if (!IsWindow(target)) return;
    if (down) {
        Window* top = TopLevelOf(Find(target));
        // A press in an inactive top-level window activates it before the press is posted, unless
        // the target answers MA_NOACTIVATE.
        if (top && top->handle != g_active) {
            LRESULT ma = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle), MAKELPARAM(hit, message));
            if (ma != MA_NOACTIVATE && IsWindow(top->handle)) SetActiveWindow(top->handle);
        }
        if (!IsWindow(target)) return;
    }
    if (hit == HTCLIENT) {
        Window* w = Find(target);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
            // Needs the same button and window, at most 500 ticks and 4 pixels each way: presses
            // at ticks 1000 and 1400, 3 pixels apart, qualify. The unsigned subtraction stays
            // right when the DWORD tick wraps.
            bool dbl = (w->cls->style & CS_DBLCLKS) && g_lastDown == message && g_lastDownWindow == target &&
                       now - g_lastDownTime <= 500 && std::abs(pt.x - g_lastDownPos.x) <= 4 &&
                       std::abs(pt.y - g_lastDownPos.y) <= 4;
            if (dbl) {
                // Adds 2, the same distance for each button: 0x201 becomes 0x203, 0x204 becomes
                // 0x206, 0x207 becomes 0x209.
                message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
                // No button message is 0, so a third quick press is a plain one and starts a new
                // pair.
                g_lastDown = 0;
            } else {
                g_lastDown = message;
                g_lastDownWindow = target;
                g_lastDownTime = now;
                g_lastDownPos = pt;
            }
        }
        POINT client = pt;
        ScreenToClient(target, &client);
        // The wheel message carries screen coordinates; the other client messages carry client
        // ones.
        LPARAM lp = message == WM_MOUSEWHEEL ? MAKELPARAM(pt.x, pt.y) : MAKELPARAM(client.x, client.y);
        // For the wheel, keys go in the low word and the turn in the high word: a turn of -120 is
        // stored as 0xFF88.
        WPARAM wp = message == WM_MOUSEWHEEL ? MAKEWPARAM(MouseKeys(), LOWORD(wheelDelta)) : MouseKeys();
        Post(target, message, wp, lp, now, pt);
    } else if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        // The non-client messages run in the same order, so a shift is enough: 0x201 becomes 0xA1.
        // Here wParam is the hit code and the position stays in screen coordinates.
        UINT nc = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
            message == WM_RBUTTONDOWN)
            Post(target, nc, WPARAM(hit), MAKELPARAM(pt.x, pt.y), now, pt);
    }
}

// Records the key in the asynchronous table even when no window can take it, then posts to the
// focus window, or to the active one when nothing has the focus.
void InputKey(UINT message, int virtualKey, const std::string& text) {
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // Must be read before SetAsync: it tells an auto-repeat from a first press.
    bool wasDown = KeyIsDown(virtualKey);
    SetAsync(virtualKey, down);
    HWND target = g_focus && IsWindow(g_focus) ? g_focus : g_active;
    if (!target || !IsWindow(target) || IsBlocked(target)) return;
    // Alt with Control held is not treated as a system key combination. VK_MENU is named in the
    // next test because on its own release Alt already reads as up.
    bool alt = KeyIsDown(VK_MENU) && !KeyIsDown(VK_CONTROL);
    if (alt || virtualKey == VK_F10 || virtualKey == VK_MENU) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // The low word is a repeat count of 1. A first press gives 1, a repeat 0x40000001, a release
    // 0xC0000001; Alt adds bit 29.
    LPARAM lp = 1;
    if (!down) lp |= LPARAM(3) << 30;
    else if (wasDown) lp |= LPARAM(1) << 30;
    if (alt) lp |= LPARAM(1) << 29;
    if (down && !text.empty()) {
        // The whole text travels beside the message, whatever its length: slot 5 on a first press
        // gives lParam 0x02050001, which PendingKeyText takes apart again.
        unsigned slot = g_nextKeyText++ & 0xFF;
        g_keyTexts[slot] = KeyText{WPARAM(virtualKey), text};
        lp |= LPARAM(slot) << 16 | kHasText;
    }
    Post(target, message, WPARAM(virtualKey), lp, DWORD(NowTick()), g_cursorPos);
}

void InputChars(const std::string& gbk) {
    HWND target = g_focus && IsWindow(g_focus) ? g_focus : g_active;
    if (!target || IsBlocked(target)) return;
    // One message per byte, so a two-byte GBK character arrives as two WM_CHARs in order. The cast
    // to uint8_t keeps a byte such as 0xB0 from being sign-extended in wParam.
    for (char c : gbk) Post(target, WM_CHAR, WPARAM(uint8_t(c)), 1, DWORD(NowTick()), g_cursorPos);
}

// Does nothing if the window is already recorded there, so a report that merely confirms a known
// position causes no further SetWindowPos. Size, z-order and activation are left alone.
void InputMoved(HWND top, int screenX, int screenY) {
    Window* w = Find(top);
    if (!w || w->IsChild() || (w->rect.left == screenX && w->rect.top == screenY)) return;
    SetWindowPos(top, nullptr, screenX, screenY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace user

using namespace user;

// Bit 15 is the held state, which makes the SHORT negative, and bit 0 the toggle. The toggle is
// that of the exact code asked for, without joining left and right keys.
SHORT WINAPI GetKeyState(int virtualKey) {
    int state = IsDownIn(g_syncDown, virtualKey) ? 0x8000 : 0;
    if (virtualKey >= 0 && virtualKey < 256 && g_syncToggled[virtualKey]) state |= 1;
    return SHORT(state);
}

SHORT WINAPI GetAsyncKeyState(int virtualKey) { return SHORT(KeyIsDown(virtualKey) ? 0x8000 : 0); }

// Changes both tables at once and posts nothing, so GetKeyState and GetAsyncKeyState agree
// straight away.
void SetKeyDown(int virtualKey, bool down) {
    SetAsync(virtualKey, down);
    SetIn(g_syncDown, g_syncToggled, virtualKey, down);
}

// Activates the window's top-level window first if needed, then moves the focus and tells the
// loser before the winner. A null hwnd takes the focus away; an invalid one changes nothing.
HWND WINAPI SetFocus(HWND hwnd) {
    HWND old = g_focus && IsWindow(g_focus) ? g_focus : nullptr;
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        Window* top = TopLevelOf(Find(hwnd));
        if (top && top->handle != g_active) {
            SetActiveWindow(top->handle);
            if (g_focus == hwnd) return old;  // activation already moved it here
            // Activation may have put the focus on the top-level window, so the window that must
            // get WM_KILLFOCUS is read anew.
            old = g_focus && IsWindow(g_focus) ? g_focus : nullptr;
        }
    }
    // Set before the messages go out, so a handler that calls GetFocus sees the new window.
    g_focus = hwnd;
    if (old) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed hwnd; then WM_SETFOCUS would
    // be false news.
    if (hwnd && g_focus == hwnd && IsWindow(hwnd)) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetFocus() { return g_focus && IsWindow(g_focus) ? g_focus : nullptr; }

// A child stands for its top-level window. The old window is told and repainted first, then the
// new one, then the focus follows, and the display hears last.
HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND old = g_active && IsWindow(g_active) ? g_active : nullptr;
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w) return nullptr;
        hwnd = TopLevelOf(w)->handle;
    }
    if (hwnd == old) return old;
    // Set before any message is sent: a handler that activates the same window again returns at
    // once instead of recursing.
    g_active = hwnd;
    if (old) {
        Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
        // Looked up again because the WM_ACTIVATE handler may have destroyed the window.
        if (Window* o = Find(old)) PaintNonClient(*o);
    }
    if (hwnd && IsWindow(hwnd)) {
        Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
        if (Window* n = Find(hwnd)) {
            PaintNonClient(*n);
            // the focus goes to the active window unless it is inside it already
            if (g_active == hwnd && (!g_focus || !IsWindow(g_focus) || (g_focus != hwnd && !IsChild(hwnd, g_focus)))) {
                // Read before g_focus is overwritten, as both focus messages name the other
                // window. A focus already on a child of hwnd never gets here and stays put.
                HWND prev = g_focus && IsWindow(g_focus) ? g_focus : nullptr;
                g_focus = hwnd;
                if (prev) Send(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
                if (g_focus == hwnd && IsWindow(hwnd)) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
            }
        }
        // Skipped if a handler activated another window or destroyed this one, so the display is
        // not asked to raise a stale choice.
        if (g_active == hwnd && IsWindow(hwnd)) TheDisplay().Activate(hwnd);
    }
    return old;
}

HWND WINAPI GetActiveWindow() { return g_active && IsWindow(g_active) ? g_active : nullptr; }

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND WINAPI GetForegroundWindow() { return GetActiveWindow(); }

// Null gives the capture up, while an invalid handle leaves the present owner in place. The loser
// is told after the change and finds the new owner in lParam.
HWND WINAPI SetCapture(HWND hwnd) {
    HWND old = g_capture && IsWindow(g_capture) ? g_capture : nullptr;
    if (hwnd && !IsWindow(hwnd)) return old;
    g_capture = hwnd;
    if (old && old != hwnd) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL WINAPI ReleaseCapture() {
    HWND old = g_capture && IsWindow(g_capture) ? g_capture : nullptr;
    // Cleared before the message, so a WM_CAPTURECHANGED handler that calls ReleaseCapture itself
    // finds no owner and the calls do not nest further.
    g_capture = nullptr;
    if (old) Send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() { return g_capture && IsWindow(g_capture) ? g_capture : nullptr; }

// Standard ids count only without an instance; every other name is looked up as a resource, and a
// null result means none was found.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) {
        WORD id = WORD(ULONG_PTR(name));
        if (!instance && id >= 32512 && id <= 32660) return StandardCursor(id);
    }
    return ResourceCursor(instance, name, RT_CURSOR, RT_GROUP_CURSOR);
}

// The display is called only when the handle changes. Null sends shape 0, an unknown handle falls
// back to 32512, and a resource cursor sends its bytes with id 0.
HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    if (cursor != old) {
        auto it = Cursors().find(reinterpret_cast<uintptr_t>(cursor));
        if (!cursor || it == Cursors().end()) TheDisplay().SetCursorShape(cursor ? 32512 : 0);
        else if (it->second.standardId) TheDisplay().SetCursorShape(it->second.standardId);
        else TheDisplay().SetCursorShape(0, static_cast<const uint8_t*>(it->second.data), it->second.size);
    }
    return old;
}

HCURSOR WINAPI GetCursor() { return g_cursor; }

int WINAPI ShowCursor(BOOL show) { return show ? ++g_cursorShown : --g_cursorShown; }

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = g_cursorPos;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    const POINT p{x, y};
    const bool moved = p.x != g_cursorPos.x || p.y != g_cursorPos.y;
    // Stored at once, so GetCursorPos agrees before the display reports any motion.
    g_cursorPos = p;
    // a pointer put where it already is makes no motion of its own
    if (moved) TheDisplay().MoveCursor(p);
    return TRUE;
}

BOOL WINAPI ClipCursor(const RECT*) { return TRUE; }

// Reports whether the handle is known and keeps the entry: repeated loads share one handle, so
// removing it would pull it from under the other holders.
BOOL WINAPI DestroyCursor(HCURSOR cursor) { return Cursors().count(reinterpret_cast<uintptr_t>(cursor)) != 0; }

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name) && !instance) {
        WORD id = WORD(ULONG_PTR(name));
        // Icon ids overlap the cursor ids, so 1000 is added to keep the handles apart: icon 32512
        // is stored as 33512, beyond the last cursor id, 32660.
        if (id >= 32512 && id <= 32518) return reinterpret_cast<HICON>(StandardCursor(id + 1000));
        return nullptr;
    }
    return reinterpret_cast<HICON>(ResourceCursor(instance, name, RT_ICON, MAKEINTRESOURCEA(14)));
}

BOOL WINAPI DestroyIcon(HICON icon) { return DestroyCursor(reinterpret_cast<HCURSOR>(icon)); }

namespace {

// Works from the last byte down, so neither alignment nor the host's byte order matters: 28 00 00
// 00 gives 40. At most 4 bytes fit the result.
uint32_t LittleEndian(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Draws the first image of an .ico file: 24- or 32-bit colours over the AND mask (32-bit
// pixels with alpha use it instead of the mask). False for a file of another form.
bool DrawIconFile(HDC hdc, int x, int y, const uint8_t* data, DWORD size) {
    // 22 bytes are the 6-byte file header and one 16-byte directory entry, the least that must be
    // there before the reads below.
    if (size < 22 || LittleEndian(data + 2, 2) != 1 || LittleEndian(data + 4, 2) < 1) return false;
    const uint32_t length = LittleEndian(data + 14, 4), offset = LittleEndian(data + 18, 4);
    // The offset is checked first so that size - offset cannot wrap; adding offset and length
    // instead could overflow.
    if (offset > size || length > size - offset || length < 40) return false;
    const uint8_t* h = data + offset;
    const int32_t width = int32_t(LittleEndian(h + 4, 4)), height2 = int32_t(LittleEndian(h + 8, 4));
    const int bpp = int(LittleEndian(h + 14, 2));
    const uint32_t header = LittleEndian(h, 4);
    if (width <= 0 || width > 256 || height2 <= 0 || height2 > 512 || (bpp != 24 && bpp != 32) || header > length)
        return false;
    // The stored height counts the colour rows and the mask rows together: a 32-pixel icon says
    // 64.
    const int height = height2 / 2;
    // Rows are padded to 4 bytes: 17 pixels at 24 bits are 408 bits, so 52 bytes, and their mask
    // row takes 4.
    const size_t colourStride = size_t((width * bpp + 31) / 32) * 4, maskStride = size_t((width + 31) / 32) * 4;
    // For 32 by 32 at 32 bits with a 40-byte header this asks for 40 + 4096 + 128 = 4264 bytes, so
    // the pixel loops stay inside the image.
    if (header + colourStride * height + maskStride * height > length) return false;
    const uint8_t* colours = h + header;
    const uint8_t* mask = colours + colourStride * height;
    // A 32-bit image whose alpha bytes are all zero has no alpha of its own. Using it would make
    // the whole icon invisible, so the mask decides then.
    bool alpha = false;
    if (bpp == 32)
        for (int r = 0; r < height && !alpha; ++r)
            for (int c = 0; c < width && !alpha; ++c) alpha = colours[r * colourStride + c * 4 + 3] != 0;
    for (int r = 0; r < height; ++r) {  // stored rows run bottom-up
        const uint8_t* row = colours + r * colourStride;
        const int py = y + height - 1 - r;
        for (int c = 0; c < width; ++c) {
            const uint8_t* p = row + c * (bpp / 8);
            // Pixels are stored blue, green, red.
            COLORREF colour = RGB(p[2], p[1], p[0]);
            if (alpha) {
                const int a = bpp == 32 ? p[3] : 255;
                if (a == 0) continue;
                if (a < 255) {
                    const COLORREF under = GetPixel(hdc, x + c, py);
                    // No pixel can be read there, for instance outside the clipping region, so
                    // there is nothing to blend with.
                    if (under == CLR_INVALID) continue;
                    // Weighted by alpha: 200 over 100 at alpha 128 gives (25600 + 12700) / 255 =
                    // 150.
                    auto mix = [&](int s, int d) { return (s * a + d * (255 - a)) / 255; };
                    colour = RGB(mix(p[2], GetRValue(under)), mix(p[1], GetGValue(under)), mix(p[0], GetBValue(under)));
                }
            } else if (mask[r * maskStride + c / 8] & (0x80 >> (c % 8))) {
                // A set mask bit leaves the background showing. The leftmost pixel is the high
                // bit: column 10 tests 0x20 in byte 1.
                continue;
            }
            SetPixelV(hdc, x + c, py, colour);
        }
    }
    return true;
}

}  // namespace

// Standard icons have no data, so they get the framed square as well; FALSE is returned just for a
// null context or icon.
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    if (!hdc || !icon) return FALSE;
    auto it = Cursors().find(reinterpret_cast<uintptr_t>(icon));
    if (it != Cursors().end() && it->second.data &&
        DrawIconFile(hdc, x, y, static_cast<const uint8_t*>(it->second.data), it->second.size))
        return TRUE;
    // an icon without pictures of a form we read: a framed square
    RECT r{x, y, x + 32, y + 32};
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    return TRUE;
}

BOOL WINAPI MessageBeep(UINT) {
    TheDisplay().Beep();
    return TRUE;
}

namespace cgtest {

void ResetKeyState() {
    std::memset(g_keyDown, 0, sizeof g_keyDown);
    std::memset(g_keyToggled, 0, sizeof g_keyToggled);
    std::memset(g_syncDown, 0, sizeof g_syncDown);
    std::memset(g_syncToggled, 0, sizeof g_syncToggled);
}

void MouseMove(int screenX, int screenY) { InputMouse(WM_MOUSEMOVE, screenX, screenY, 0); }

// Buttons are 0 left, 1 right, 2 middle; another number is ignored.
void MouseButton(int button, bool down, int screenX, int screenY) {
    static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (button < 0 || button > 2) return;
    InputMouse(down ? downs[button] : ups[button], screenX, screenY, 0);
}

// Takes the same road as real input, moving the pointer there before the press. The messages are
// posted, so the program sees them when it reads its queue. Nothing happens if hwnd cannot be
// mapped to the screen.
void Click(HWND hwnd, int clientX, int clientY) {
    POINT p{clientX, clientY};
    if (!ClientToScreen(hwnd, &p)) return;
    MouseMove(p.x, p.y);
    MouseButton(0, true, p.x, p.y);
    MouseButton(0, false, p.x, p.y);
}

// With an empty text no slot is used, and the message goes out without the text flag.
void KeyDown(int virtualKey) { InputKey(WM_KEYDOWN, virtualKey, ""); }

void KeyUp(int virtualKey) { InputKey(WM_KEYUP, virtualKey, ""); }

void PressKey(int virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void TypeText(const std::string& gbk) { InputChars(gbk); }

}  // namespace cgtest
