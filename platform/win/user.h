// The user stand-in: windows and window classes, the message queue, timers, painting,
// keyboard focus, mouse capture, cursors, key state, menus, accelerators, the clipboard, the
// caret, dialogs from templates and message boxes.
//
// One thread, one queue. Messages come out of GetMessageA / PeekMessageA in this order:
// posted messages and input (keys, mouse) in the order they arrived; then one due timer (the
// one that fell due first; a timer that is late by several periods gives one WM_TIMER);
// then WM_PAINT for a window with something to repaint, parents before their children. A
// message posted to a window that is destroyed before it comes out is dropped. SendMessageA
// calls the window procedure at once and gives 0 for a window that no longer exists.
//
// Window handles are never reused: a handle of a destroyed window stays invalid for the life
// of the process, so a stale copy reaches nothing. Timers run on the platform's one clock
// (GetTickCount; a manual test clock makes them deterministic: a wait for a timer advances
// it). Periods below USER_TIMER_MINIMUM are raised to it.
//
// Coordinates: a top-level window's rectangle is in screen coordinates, a child's in its
// parent's client coordinates. The non-client area is ours: a caption of SM_CYCAPTION pixels
// with WS_CAPTION, a menu bar of SM_CYMENU pixels when the window has a menu, and a frame
// (1 pixel for WS_BORDER, SM_CXDLGFRAME for a dialog frame, SM_CXFRAME for WS_THICKFRAME).
// Every top-level window paints into a 32-bit surface in memory the size of its window
// rectangle; children paint into their top-level window's surface, clipped to their parents.
// The display (platform/win/display.h) shows the surfaces, or keeps them for tests.
//
// Key state: one table of 256 virtual keys, set from the input the display delivers
// (SetKeyDown) and by tests. VK_SHIFT, VK_CONTROL and VK_MENU read as down when either of
// their left or right keys is down.
//
// Message boxes: with a display they are real modal boxes; without one (the null display),
// each box is recorded (text, caption, buttons, icon), written to stderr as UTF-8, and
// answered with the next answer that a test queued, else with the button a careful operator
// presses: OK for MB_OK, No for MB_YESNO, Cancel where there is one (MB_OKCANCEL,
// MB_YESNOCANCEL, MB_RETRYCANCEL), Abort for MB_ABORTRETRYIGNORE. So nothing is deleted,
// overwritten or retried forever unasked.
//
// Text is GBK throughout; a double-byte character typed or committed by an input method
// arrives as two WM_CHAR messages, lead byte first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/resource.h"
#include "platform/win/user_constants.h"
#include "platform/win/win_types.h"

CG_PLATFORM_BEGIN

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, or a system colour index + 1
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASSA* LPWNDCLASSA;

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA* LPCREATESTRUCTA;
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCT;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// ---- window classes and windows ----
// The classes "Button", "Edit", "Static", "#32770" (dialogs) and the others of the controls
// are registered by the platform and global; a class registered again under a name that
// exists fails (the last error is ERROR_CLASS_ALREADY_EXISTS).
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
typedef WORD ATOM;
ATOM WINAPI RegisterClassA(const WNDCLASSA* wc);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc);
int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size);

// WM_NCCREATE then WM_CREATE are sent before the call returns; a -1 from WM_CREATE (or 0
// from WM_NCCREATE) destroys the window and gives null. For a child, menu is its id. A
// top-level window with CW_USEDEFAULT gets a place and size of the display's choosing.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID param);
#define CreateWindowA(c, n, s, x, y, w, h, p, m, i, a) CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, a)
// Destroys the window, its owned windows and its children (WM_DESTROY parent first,
// WM_NCDESTROY children first). Focus and capture held inside it are released.
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);  // the window and all its parents are visible
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI IsChild(HWND parent, HWND hwnd);
BOOL WINAPI IsIconic(HWND hwnd);
BOOL WINAPI IsZoomed(HWND hwnd);
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);  // result: it was disabled before
BOOL WINAPI ShowWindow(HWND hwnd, int command);    // result: it was visible before
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL WINAPI BringWindowToTop(HWND hwnd);
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point);
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
HWND WINAPI GetParent(HWND hwnd);  // a child's parent, a popup's owner
HWND WINAPI SetParent(HWND hwnd, HWND parent);
HWND WINAPI GetWindow(HWND hwnd, UINT command);
HWND WINAPI GetTopWindow(HWND hwnd);
HWND WINAPI GetDesktopWindow();
HWND WINAPI GetAncestor(HWND hwnd, UINT flags);
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam);
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName);
// The deepest visible, enabled window under a screen point (a disabled child gives its
// parent), null outside every window.
HWND WINAPI WindowFromPoint(POINT point);
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point);  // client point; the parent itself when no child
int WINAPI GetDlgCtrlID(HWND hwnd);
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text);
int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
int WINAPI GetWindowTextLengthA(HWND hwnd);
LONG WINAPI GetWindowLongA(HWND hwnd, int index);
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name);
HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name);
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND WINAPI SetActiveWindow(HWND hwnd);
HWND WINAPI GetActiveWindow();
BOOL WINAPI SetForegroundWindow(HWND hwnd);
HWND WINAPI GetForegroundWindow();
int WINAPI GetSystemMetrics(int index);
DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);
BOOL WINAPI FlashWindow(HWND hwnd, BOOL invert);

// ---- the message queue ----
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Filter: a window takes its messages and those of its descendants; null takes every
// message; (HWND)-1 only those posted without a window. WM_QUIT passes any filter.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message: FALSE for WM_QUIT, -1 for an invalid filter window. On the null
// display, with nothing posted, no timer, nothing to paint and nothing a test's idle handler
// can bring, it does not wait for ever: it reports the stall on stderr and gives WM_QUIT.
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WINAPI WaitMessage();
// Key downs become WM_CHAR (WM_SYSCHAR with Alt) from the key state, or from the text the
// input method gave for that key; a double-byte character gives two WM_CHAR.
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
void WINAPI PostQuitMessage(int exitCode);
LONG WINAPI GetMessageTime();
DWORD WINAPI GetMessagePos();

// ---- timers ----
// A window timer is (window, id); setting it again restarts it. With a null window the
// result is a new id (or the id given, when that timer exists). Result 0: failure.
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);

// ---- painting ----
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // null window: all
BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect);
BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL WINAPI UpdateWindow(HWND hwnd);  // sends WM_PAINT now when something is to paint
BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
// WM_ERASEBKGND first when the erase is pending (DefWindowProc fills with the class brush);
// the context is clipped to the window's visible client area and owned until EndPaint.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC WINAPI GetDC(HWND hwnd);        // the client area; null window: the screen
HDC WINAPI GetWindowDC(HWND hwnd);  // the whole window, non-client area included
int WINAPI ReleaseDC(HWND hwnd, HDC hdc);
// What was drawn through window contexts still held reaches the display (a window context
// held for a long play shows as it goes); at most once a field of real time, the latest
// picture then.
BOOL WINAPI GdiFlush();
HWND WINAPI WindowFromDC(HDC hdc);
int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect);
int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL WINAPI SetRectEmpty(LPRECT rect);
BOOL WINAPI CopyRect(LPRECT dest, const RECT* src);
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BOOL WINAPI IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL WINAPI UnionRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL WINAPI IsRectEmpty(const RECT* rect);
BOOL WINAPI PtInRect(const RECT* rect, POINT point);
BOOL WINAPI EqualRect(const RECT* a, const RECT* b);

// ---- keyboard focus, capture, cursors, key state ----
HWND WINAPI SetFocus(HWND hwnd);  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new; result the old
HWND WINAPI GetFocus();
HWND WINAPI SetCapture(HWND hwnd);  // mouse input goes to it until released
BOOL WINAPI ReleaseCapture();
HWND WINAPI GetCapture();
// Standard cursors (IDC_*) with a null module; cursor resources by module and name.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor();
int WINAPI ShowCursor(BOOL show);
BOOL WINAPI GetCursorPos(LPPOINT point);
BOOL WINAPI SetCursorPos(int x, int y);
BOOL WINAPI ClipCursor(const RECT* rect);
BOOL WINAPI DestroyCursor(HCURSOR cursor);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL WINAPI DestroyIcon(HICON icon);
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL WINAPI MessageBeep(UINT type);
// Bit 0x8000 (the result is negative) while the key is down; for GetKeyState bit 1 toggles
// with each press (Caps Lock and the like).
SHORT WINAPI GetKeyState(int virtualKey);
SHORT WINAPI GetAsyncKeyState(int virtualKey);
// Records a key going down or up in the key-state table (the display layer's input).
void SetKeyDown(int virtualKey, bool down);

// ---- menus ----
HMENU WINAPI CreateMenu();
HMENU WINAPI CreatePopupMenu();
BOOL WINAPI DestroyMenu(HMENU menu);  // with its pop-ups
BOOL WINAPI IsMenu(HMENU menu);
HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a pop-up it removes
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps it
HMENU WINAPI GetSubMenu(HMENU menu, int position);
int WINAPI GetMenuItemCount(HMENU menu);  // -1 for a bad menu
UINT WINAPI GetMenuItemID(HMENU menu, int position);  // -1 for a pop-up or a bad position
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags);
int WINAPI GetMenuStringA(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check);  // previous state, -1 when absent
BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable);  // previous state, -1 when absent
BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL WINAPI SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
HMENU WINAPI GetMenu(HWND hwnd);
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu);
BOOL WINAPI DrawMenuBar(HWND hwnd);
// Shows the pop-up at a screen point and runs its own loop until an item is chosen or the
// menu is dismissed. WM_INITMENUPOPUP goes to the owner first. The chosen item's command
// is posted to the owner as WM_COMMAND, or returned with TPM_RETURNCMD (0: none chosen).
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- accelerators ----
HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count);
BOOL WINAPI DestroyAcceleratorTable(HACCEL table);
// A WM_KEYDOWN / WM_SYSKEYDOWN (or a WM_CHAR for a character entry) that matches an entry
// sends WM_COMMAND (HIWORD 1) to the window; TRUE when it did.
int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);

// ---- clipboard and caret ----
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI CloseClipboard();
BOOL WINAPI EmptyClipboard();
// Takes ownership of the memory handle (GlobalAlloc); CF_TEXT is NUL-terminated GBK.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);
BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL WINAPI DestroyCaret();
BOOL WINAPI ShowCaret(HWND hwnd);
BOOL WINAPI HideCaret(HWND hwnd);
BOOL WINAPI SetCaretPos(int x, int y);
BOOL WINAPI GetCaretPos(LPPOINT point);

// ---- dialogs ----
// Templates are RT_DIALOG resources in the compiled template form (platform/win/
// dialog_template.h). Dialog units: x units are a quarter, y units an eighth of the average
// character width and height of the template's font. WM_SETFONT goes to every control,
// then WM_INITDIALOG to the dialog procedure; when that returns TRUE the focus goes to the
// first tab stop.
HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, const void* tmpl, HWND parent, DLGPROC proc,
                                       LPARAM param);
#define CreateDialogA(i, n, p, f) CreateDialogParamA(i, n, p, f, 0)
// Disables the owner and runs a modal loop until EndDialog; -1 when the template is missing
// or does not parse.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, const void* tmpl, HWND parent, DLGPROC proc,
                                       LPARAM param);
#define DialogBoxA(i, n, p, f) DialogBoxParamA(i, n, p, f, 0)
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
// Tab and Shift+Tab move among tab stops, arrows within a group, Enter presses the default
// button (IDOK when there is none), Esc sends IDCANCEL; a control that asks for the keys
// (WM_GETDLGCODE) keeps them. TRUE when the message was for the dialog and was handled.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg);
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND WINAPI GetDlgItem(HWND dialog, int id);
LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Reads a decimal number with optional blanks and sign; *ok FALSE (result 0) for anything
// else or a value out of range.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned);
BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check);
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
LONG WINAPI GetDialogBaseUnits();

// ---- message boxes ----
// A null caption is "Error", as on Windows.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- resources ----
// LoadStringA: the string of that id, cut to size - 1 bytes (never inside a double-byte
// character); the result is its length, 0 when absent.
int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// A device bitmap made from the module's RT_BITMAP resource (a DIB without its file
// header); null when absent or malformed.
HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name);

// ---- plain names, as the system's sources write them ----
#define PostMessage PostMessageA
#define SendMessage SendMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define RegisterClass RegisterClassA
#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define LoadCursor LoadCursorA
#define LoadIcon LoadIconA
#define LoadBitmap LoadBitmapA
#define LoadString LoadStringA
#define LoadMenu LoadMenuA
#define LoadAccelerators LoadAcceleratorsA
#define TranslateAccelerator TranslateAcceleratorA
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA
#define CreateDialogParam CreateDialogParamA
#define DialogBoxParam DialogBoxParamA
#define IsDialogMessage IsDialogMessageA
#define DefDlgProc DefDlgProcA
#define SendDlgItemMessage SendDlgItemMessageA
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define MessageBox MessageBoxA
#define DrawText DrawTextA
#define FindWindow FindWindowA
#define SetProp SetPropA
#define GetProp GetPropA
#define RemoveProp RemovePropA
#define GetClassInfo GetClassInfoA
#define GetClassName GetClassNameA

// Called for every new window once it exists and before its first message (WM_NCCREATE),
// as a computer-based-training hook is on Windows: the class library attaches its window
// objects here. One hook; null removes it.
typedef void (*WindowCreationHook)(HWND hwnd);
void SetWindowCreationHook(WindowCreationHook hook);

// ---- the display ----
// Writes the window with its children, as the display shows it, as a 24-bit BMP file (a
// Windows file name), whole or not at all. FALSE for a bad window or an unwritable file.
BOOL WriteWindowImage(HWND hwnd, LPCSTR fileName);
// Whether the windows are shown where an operator can answer them (an X display); false on
// the null display, also when a named X display could not be opened.
bool DisplayAnswers();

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

// Destroys every window, forgets posted messages, timers, focus, capture and the clipboard:
// a clean slate between tests.
void ResetWindows();
// Called when a waiting message loop finds nothing to do, so that a test can act inside a
// modal loop (press a button, type, end a dialog). Null removes it. The handler is called
// again each time the loop runs dry; it should make progress or end the loop.
void SetIdleHandler(std::function<void()> handler);

// Synthetic input through the same road as the display's: the key state is updated and the
// messages are queued for the window under the point (or the capture), or the focus.
void MouseMove(int screenX, int screenY);
void MouseButton(int button, bool down, int screenX, int screenY);  // 0 left, 1 right, 2 middle
// Press and release of a client point of a window (left button).
void Click(HWND hwnd, int clientX, int clientY);
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
void PressKey(int virtualKey);  // down and up
// GBK text as committed by an input method: WM_CHAR per byte (pairs for double-byte).
void TypeText(const std::string& gbk);
// The command the next tracked pop-up menu (or menu bar click) chooses on the null
// display; a pop-up with nothing queued is dismissed without a choice.
void QueueMenuChoice(UINT id);
// Pumps every message that is waiting now (posted, due timers, paint); returns how many.
int PumpPending();
// Shows the windows on the X server of that name (a test's own Xvfb); false when it cannot be
// opened or its screen is not 24-bit TrueColor. UseNullDisplay goes back to memory only.
bool UseX11Display(const char* name);
void UseNullDisplay();
// The null display's screen size (as $ZOLCG_SCREEN_SIZE sets it for a whole program).
void SetNullScreenSize(int width, int height);
// The window's pixels as the display holds them (0x00RRGGBB), row by row, with its size.
std::vector<uint32_t> WindowPixels(HWND hwnd, int* width, int* height);
// The last pop-up menu tracked on the null display as it was painted (0x00RRGGBB), with its
// size; empty when none was.
std::vector<uint32_t> LastPopupPixels(int* width, int* height);

}  // namespace cgtest

CG_PLATFORM_END
