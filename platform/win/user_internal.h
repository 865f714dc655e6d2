// Internals of the user stand-in shared by its sources: the window table, the queue's
// state, the surfaces windows paint into. Not part of the platform's interface.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool system = false;
};

struct DialogInfo;  // user_dialog.cpp

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    LONG_PTR id = 0;  // a child's control id
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect{};                 // window rectangle: screen (top-level) or parent client coordinates
    HMENU menu = nullptr;        // top-level menu bar
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;  // cbWndExtra bytes
    std::map<std::string, HANDLE> props;
    HFONT font = nullptr;  // WM_SETFONT for the standard controls
    bool destroying = false;
    bool minimized = false;
    // painting
    bool updatePending = false;
    RECT update{};  // client coordinates
    bool erasePending = false;
    bool inPaint = false;
    // top-level surfaces
    // (shared with the device contexts made on it, so that a resize never leaves one dangling)
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    bool nonClientPending = false;
    // dialogs
    std::shared_ptr<DialogInfo> dialog;
    // the standard controls keep their state here
    std::shared_ptr<void> control;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
};

// The table: a handle value is never given twice.
Window* Find(HWND hwnd);
std::vector<HWND> TopLevelWindows();  // z-order, topmost first
Window* TopLevelOf(Window* w);

// Non-client insets of a window (left, top, right, bottom).
RECT NonClientInsets(const Window& w);
// A window's own scroll bars: whether it has one (WS_VSCROLL / WS_HSCROLL, list boxes draw
// theirs themselves), where it is in window coordinates, and the tracking of a press on it
// (WM_VSCROLL / WM_HSCROLL to the window, with SB_THUMBTRACK while the thumb is dragged).
bool HasWindowBar(const Window& w, int bar);
RECT WindowBarRect(const Window& w, int bar);
void TrackWindowBar(HWND hwnd, bool vertical, POINT screen);
void PaintWindowBars(Window& w, HDC windowDC);
// The client rectangle in the coordinates of the top-level window's surface.
RECT ClientInSurface(const Window& w);
// The window rectangle in the top-level surface's coordinates.
RECT WindowInSurface(const Window& w);
// The part of the client (or whole window) that is visible through its parents, in surface
// coordinates; empty when hidden.
RECT VisibleInSurface(const Window& w, bool wholeWindow);
bool Visible(const Window& w);  // it and its parents have WS_VISIBLE
POINT ClientOriginOnScreen(const Window& w);

// Messages.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time = 0, POINT pt = {0, 0});
void DropMessagesOf(HWND hwnd);
void KillTimersOf(HWND hwnd);
void ForgetQueue();
void ForgetTimers();
// Queues a character message at position index of the posted queue (0: next out).
void PostCharFront(HWND hwnd, UINT message, WPARAM ch, LPARAM lParam, size_t index);
// The next timer due time (tick), or false when there is none.
bool NextTimerDue(uint64_t* due);
bool AnyPaintPending();
void SetUpdatePending(Window& w, bool pending);

// Painting.
void EnsureSurface(Window& w);
void InvalidateWindow(Window& w, const RECT* clientRect, bool erase, bool children);
HWND FindPaintWindow();  // parents first, z-order
void PresentTopLevel(HWND top);  // tells the display the surface changed
HDC MakeWindowDC(Window& w, bool wholeWindow);
// What of a child window's place in its surface lies under its siblings above it, and under
// those of each of its parents (surface coordinates). Window contexts leave those pixels alone;
// RefreshWindowGuards tells the contexts still out when windows were shown, hidden or moved.
std::vector<RECT> CoveredBySiblings(const Window& w);
void RefreshWindowGuards();
void PaintNonClient(Window& w);
void ReleaseWindowDCs(HWND hwnd);

// Input.
// wheelDelta: the signed 16-bit turn of WM_MOUSEWHEEL (a multiple of WHEEL_DELTA).
void InputMouse(UINT message, int screenX, int screenY, WPARAM wheelDelta);
void InputKey(UINT message, int virtualKey, const std::string& text);
void InputChars(const std::string& gbk);
// The display moved a top-level window (its window manager did): it is there now.
void InputMoved(HWND top, int screenX, int screenY);
void ForgetInput();
// Moves the key state GetKeyState reads on, as an input message is taken from the queue.
void SyncKeyState(const MSG& msg);
void WindowGone(HWND hwnd);  // focus, capture, active window
std::string PendingKeyText(const MSG& msg);

// Standard controls and dialogs.
void RegisterSystemClasses();
void RegisterListClasses();    // user_list.cpp
void RegisterScrollClasses();  // user_scroll.cpp
void RegisterTreeClass();      // user_tree.cpp
void RegisterListViewClass();  // user_listview.cpp
void RegisterToolBarClass();   // user_toolbar.cpp
// One global class of the standard controls.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background,
                          int extra = 0);
bool HandleDialogKey(HWND dialog, MSG* msg);
void DestroyDialogInfo(Window& w);
// DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER of a dialog: read, or set (giving the old value).
LONG_PTR DialogLong(Window& w, int index, bool set, LONG_PTR value);

// Menus.
void ForgetMenus();
void DrawMenuBarInto(Window& w, HDC hdc, const RECT& bar);
bool MenuBarClick(Window& w, POINT screen);

// Pieces of our look that several controls draw: a raised (or pushed) box with an arrow
// (direction 0 up, 1 down, 2 left, 3 right), as scroll bars and up-downs show; the tick of a
// checked box inside the box's inner square.
void DrawArrowBox(HDC hdc, const RECT& box, int direction, bool pushed, bool enabled);
void DrawCheckMark(HDC hdc, const RECT& inner, COLORREF colour);

// Resource data of a module, or null.
const uint8_t* FindResourceData(HINSTANCE instance, LPCSTR name, LPCSTR type, DWORD* size);

// Metrics of our look.
constexpr int kCaption = 20;
constexpr int kMenuBar = 20;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kThickFrame = 4;
constexpr int kScrollBar = 16;

// The GBK text of a window as UTF-8 (for the display's titles).
uint32_t SysColorPixel(int index);  // 0x00RRGGBB
HFONT DefaultGuiFont();
// The start of a list control's paint: the client in the window colour, the control's font (or
// the default one) chosen, text drawn transparently. The client rectangle.
RECT BeginListPaint(HWND hwnd, HDC hdc);

// Monotonic tick of the platform's one clock.
uint64_t NowTick();

}  // namespace user
