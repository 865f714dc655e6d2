// Window classes and windows: the one table of windows, creation and destruction, places,
// relations, texts and window longs, DefWindowProcA.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/win/commdlg.h"
#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Implements the Win32 window calls on in-process state: a class list, a table that owns the
// windows by handle, a front-to-back list of top-level handles and a child list inside each
// window. CreateWindowExA enters a window in the table and one sibling list, then sends its
// creation messages; DestroyWindow tells the tree and takes it out again. Send carries messages to
// a window procedure, and those passed on to DefWindowProcA often become calls back into this
// code. A message handler can destroy windows, so a Window pointer must be looked up again with
// Find after a Send. Child places are relative to the parent's client area, top-level places to
// the screen.
std::vector<std::shared_ptr<WindowClass>>& Classes() {
    static std::vector<std::shared_ptr<WindowClass>> classes;
    return classes;
}

// The table owns the windows through unique_ptr, so a raw Window pointer stays good while other
// entries come and go, even when the map rehashes. It dies when DestroyTree erases that window's
// entry.
std::unordered_map<uintptr_t, std::unique_ptr<Window>>& Table() {
    static std::unordered_map<uintptr_t, std::unique_ptr<Window>> table;
    return table;
}

std::vector<HWND> g_topLevels;  // topmost first
// CreateWindowExA adds 4 for each window and nothing counts back, so a handle is not used again
// after its window dies. A stale handle therefore finds nothing rather than a newer window.
uintptr_t g_nextHandle = 0x10010;
// The desktop has a handle but no entry in the table: Find returns null for it, and the functions
// that accept it compare against this value first.
HWND g_desktop = reinterpret_cast<HWND>(uintptr_t(0x10000));
bool g_systemClassesRegistered = false;
WindowCreationHook g_creationHook = nullptr;

// With both places and sizes held to 2^28, left plus width is at most 2^29, which still fits an
// int. Rectangle sums made from clamped values cannot overflow.
constexpr int64_t kCoordLimit = int64_t(1) << 28;
// Takes 64 bits so that callers can add first and clamp afterwards: 2147483647 + 100 comes out as
// 268435456 instead of wrapping to a negative number.
int ClampCoord(int64_t v) { return int(std::clamp(v, -kCoordLimit, kCoordLimit)); }
// A negative size becomes 0, so a rectangle built from it is never inverted.
int ClampSize(int64_t v) { return int(std::clamp<int64_t>(v, 0, kCoordLimit)); }

void EnsureSystemClasses() {
    if (g_systemClassesRegistered) return;
    // Set before the call, because FindClass and RegisterClassA both come through here: a lookup
    // or registration made while the system classes are being registered must not start the
    // registration again.
    g_systemClassesRegistered = true;
    RegisterSystemClasses();
}

// Finds a class by name without regard to case. A class of the same instance wins at once;
// otherwise the last class of that name in the list is the answer, whichever instance registered
// it.
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance) {
    EnsureSystemClasses();
    if (!name) return nullptr;
    std::string key;
    // An integer name is a small number in place of a pointer and must not be read as a string.
    // Only 32770, the number of the dialog class, is understood here.
    if (IS_INTRESOURCE(name)) {
        if ((ULONG_PTR)name == 32770) key = "#32770";
        else return nullptr;
    } else {
        key = name;
    }
    std::shared_ptr<WindowClass> global;
    for (auto& c : Classes()) {
        if (strcasecmp(c->name.c_str(), key.c_str()) != 0) continue;
        if (c->instance == instance) return c;
        global = c;
    }
    return global;
}

// Picks the list that holds the window's z-order: the parent's children, or the top-level list
// when there is no parent. The choice rests on w.parent, so a window must be unlinked before that
// field changes. Null means the parent is named but no longer exists.
std::vector<HWND>* SiblingsOf(Window& w) {
    if (w.parent) {
        Window* p = Find(w.parent);
        return p ? &p->children : nullptr;
    }
    return &g_topLevels;
}

void Unlink(Window& w) {
    if (auto* sib = SiblingsOf(w)) sib->erase(std::remove(sib->begin(), sib->end(), w.handle), sib->end());
}

// Moves a window within its sibling list, front being topmost. From A, B, C, placing C after A
// first gives A, B and then A, C, B.
void LinkAt(Window& w, HWND insertAfter) {
    auto* sib = SiblingsOf(w);
    if (!sib) return;
    // Taken out first so that the handle stands in the list once. It has to come before the search
    // below, since erasing would spoil an iterator already found.
    sib->erase(std::remove(sib->begin(), sib->end(), w.handle), sib->end());
    if (insertAfter == HWND_BOTTOM) {
        sib->push_back(w.handle);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // There is no separate topmost band: HWND_TOPMOST and HWND_NOTOPMOST both simply put the
        // window at the front.
        sib->insert(sib->begin(), w.handle);
    } else {
        auto it = std::find(sib->begin(), sib->end(), insertAfter);
        // A handle that is not a sibling, or is the window itself, puts the window at the front.
        if (it == sib->end()) sib->insert(sib->begin(), w.handle);
        else sib->insert(it + 1, w.handle);
    }
}

// Repaints what a window covered in its parent (or its top-level surface).
void ExposeArea(Window& w) {
    // Only a child leaves a hole in somebody else's picture; for a top-level window nothing is
    // invalidated. The window's current rect is used, so callers that move it must call this
    // before they change the rect.
    if (w.IsChild()) {
        if (Window* p = Find(w.parent)) {
            RECT r = w.rect;
            InvalidateWindow(*p, &r, true, true);
        }
    }
}

// Tells a window its client size and then its client origin. CreateWindowExA, a change of the
// minimized state and the default answer to WM_WINDOWPOSCHANGED all use it.
void SendSizeMove(Window& w) {
    RECT client;
    ::GetClientRect(w.handle, &client);
    Send(w.handle, WM_SIZE, w.minimized ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    // The WM_SIZE handler may have destroyed the window. If the handle is still in the table, the
    // reference w is still good as well.
    if (!Find(w.handle)) return;
    // Measured after WM_SIZE, since that handler can change styles or the menu and with them the
    // insets. WM_MOVE reports the client corner, hence the insets added to the window's own
    // corner.
    RECT in = NonClientInsets(w);
    Send(w.handle, WM_MOVE, 0, MAKELPARAM(w.rect.left + in.left, w.rect.top + in.top));
}

void DestroyTree(HWND hwnd);

}  // namespace

// Returns null for null, stale and desktop handles. The pointer is borrowed from the table and
// must not be kept across anything that can run a window procedure.
Window* Find(HWND hwnd) {
    auto& t = Table();
    auto it = t.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == t.end() ? nullptr : it->second.get();
}

// Hands out a copy, so a loop can go on while callbacks create, destroy or reorder windows.
// Handles in the copy can go stale on the way and need a Find before use.
std::vector<HWND> TopLevelWindows() { return g_topLevels; }

// Climbs through the parents to the first window that is not a child. A child whose parent is gone
// is returned itself, and null gives null.
Window* TopLevelOf(Window* w) {
    while (w && w->IsChild()) {
        Window* p = Find(w->parent);
        if (!p) return w;
        w = p;
    }
    return w;
}

// Works out how far the client area lies inside the window on each side. Drawing, hit testing,
// client sizes and coordinate conversion all rest on this result, so a change here moves them all
// together.
RECT NonClientInsets(const Window& w) {
    RECT in{0, 0, 0, 0};
    int frame = 0;
    // One frame kind is chosen, the thickest first. WS_CAPTION is made of WS_BORDER and
    // WS_DLGFRAME, so a captioned window without WS_THICKFRAME gets the dialog frame.
    if (w.style & WS_THICKFRAME) frame = kThickFrame;
    else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) frame = kDialogFrame;
    else if (w.style & WS_BORDER) frame = kBorder;
    if (w.exStyle & WS_EX_CLIENTEDGE) frame += 2;
    else if (w.exStyle & WS_EX_STATICEDGE) frame += 1;
    in.left = in.right = in.top = in.bottom = frame;
    // Both bits must be set: WS_BORDER or WS_DLGFRAME alone makes a frame without a caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION) in.top += kCaption;
    if (!w.IsChild() && w.menu) in.top += kMenuBar;
    if (HasWindowBar(w, SB_VERT)) in.right += kScrollBar;
    if (HasWindowBar(w, SB_HORZ)) in.bottom += kScrollBar;
    // the insets never exceed the window
    int width = std::max(0, w.Width()), height = std::max(0, w.Height());
    // Left and top are served first and the other side gets what remains. With a width of 10 and 8
    // wanted on each side, left stays 8 and right becomes 2, so the client width is 0 and not
    // negative.
    in.left = std::min<LONG>(in.left, width);
    in.right = std::min<LONG>(in.right, width - in.left);
    in.top = std::min<LONG>(in.top, height);
    in.bottom = std::min<LONG>(in.bottom, height - in.top);
    return in;
}

// Tells whether the bar takes room at the window's edge, which is not the same as having the style
// bit. A window without a class, such as the probe in AdjustWindowRectEx, goes by its style alone.
bool HasWindowBar(const Window& w, int bar) {
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (!(w.style & flag)) return false;
    // list and combo boxes draw their bar inside themselves
    if (w.cls) {
        const std::string& n = w.cls->name;
        if (!strcasecmp(n.c_str(), "ListBox") || !strcasecmp(n.c_str(), "ComboLBox") || !strcasecmp(n.c_str(), "ComboBox"))
            return false;
    }
    return true;
}

// Gives the bar's place relative to the window's corner. The result means something only when
// HasWindowBar agrees, so callers must ask that too.
RECT WindowBarRect(const Window& w, int bar) {
    RECT in = NonClientInsets(w);
    int width = w.Width(), height = w.Height();
    // The right inset already contains the bar, so its width is added back to find the bar's outer
    // edge. If the width is 200, the inset 18 and the bar 16, the edge is at 198 and the bar runs
    // from 182 to 198.
    int right = width - in.right + (HasWindowBar(w, SB_VERT) ? kScrollBar : 0);
    int bottom = height - in.bottom + (HasWindowBar(w, SB_HORZ) ? kScrollBar : 0);
    // The vertical bar stops at the client's bottom and the horizontal one at its right edge, so
    // with both present they leave the corner between them free.
    if (bar == SB_VERT) return RECT{right - kScrollBar, in.top, right, height - in.bottom};
    return RECT{in.left, bottom - kScrollBar, width - in.right, bottom};
}

// Gives the window's place in the surface of its top-level window, whose outer corner is 0,0. It
// recurses with ClientInSurface up the parents: with the parent's client area at 4,30, a child at
// 10,20 lands at 14,50.
RECT WindowInSurface(const Window& w) {
    if (!w.IsChild()) return RECT{0, 0, w.Width(), w.Height()};
    const Window* p = Find(w.parent);
    if (!p) return RECT{0, 0, w.Width(), w.Height()};
    RECT pc = ClientInSurface(*p);
    return RECT{pc.left + w.rect.left, pc.top + w.rect.top, pc.left + w.rect.right, pc.top + w.rect.bottom};
}

RECT ClientInSurface(const Window& w) {
    RECT r = WindowInSurface(w);
    RECT in = NonClientInsets(w);
    return RECT{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
}

// A window counts as visible only if it and each ancestor have WS_VISIBLE. A child cut off from
// its parent is not visible.
bool Visible(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (!(cur->style & WS_VISIBLE)) return false;
        if (!cur->IsChild()) return true;
        cur = Find(cur->parent);
    }
    return false;
}

// Returns the part of the window left after clipping to each ancestor's client area and to the
// top-level surface. Siblings lying over it are not taken into account.
RECT VisibleInSurface(const Window& w, bool wholeWindow) {
    RECT empty{0, 0, 0, 0};
    if (!Visible(w)) return empty;
    RECT r = wholeWindow ? WindowInSurface(w) : ClientInSurface(w);
    const Window* cur = &w;
    while (cur->IsChild()) {
        const Window* p = Find(cur->parent);
        if (!p) break;
        RECT pc = ClientInSurface(*p);
        if (!::IntersectRect(&r, &r, &pc)) return empty;
        cur = p;
    }
    // The loop ends at the top-level window, or at a child without a parent; this last cut keeps
    // the result inside that window's own size.
    RECT surface{0, 0, cur->Width(), cur->Height()};
    if (!::IntersectRect(&r, &r, &surface)) return empty;
    return r;
}

// Adds the top-level window's screen corner to the client corner within its surface. The cast is
// there only because TopLevelOf takes a plain pointer; nothing is changed through it.
POINT ClientOriginOnScreen(const Window& w) {
    const Window* top = TopLevelOf(const_cast<Window*>(&w));
    RECT c = ClientInSurface(w);
    return POINT{top->rect.left + c.left, top->rect.top + c.top};
}

}  // namespace user

using namespace user;

// ---- classes ----

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    // System classes come first so that their names are already in the list when the duplicate
    // check runs.
    EnsureSystemClasses();
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc ||
        wc->cbWndExtra < 0 || wc->cbWndExtra > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The same name may be registered by different instances, but the name of a system class is
    // taken for everyone.
    for (auto& c : Classes()) {
        if (strcasecmp(c->name.c_str(), wc->lpszClassName) == 0 && (c->instance == wc->hInstance || c->system)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->wndExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
    c->system = !g_systemClassesRegistered || (wc->style & CS_GLOBALCLASS);
    Classes().push_back(c);
    // The atom is built from the length of the list, so the fifth class gets 0xC005. FindClass
    // works by name and does not accept these atoms.
    return ATOM(0xC000 + Classes().size() % 0x3FFF);
}

// Removes a class only for the instance that registered it; system classes are passed over and end
// in the not-found error.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (!className || IS_INTRESOURCE(className)) return FALSE;
    auto& cs = Classes();
    for (auto it = cs.begin(); it != cs.end(); ++it) {
        if (!(*it)->system && (*it)->instance == instance && strcasecmp((*it)->name.c_str(), className) == 0) {
            cs.erase(it);  // windows of the class keep their copy
            return TRUE;
        }
    }
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    auto c = FindClass(className, instance);
    if (!c || !wc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = 0;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    // This is the caller's own pointer, not the stored name, so it lasts only as long as the
    // string passed in.
    wc->lpszClassName = className;
    return TRUE;
}

// Cuts the name to fit and always ends it with a zero: "Button" with a size of 5 gives "Butt" and
// returns 4.
int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = Find(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    size_t n = std::min<size_t>(w->cls->name.size(), size_t(size - 1));
    std::memcpy(buffer, w->cls->name.data(), n);
    buffer[n] = 0;
    return int(n);
}

// ---- creation and destruction ----

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // The order below matters: checks that can fail come before a handle is spent, the window is
    // in the table before any message is sent, and it is looked up again after each one. A handler
    // may destroy the window at any of these points, and then the result is null.
    auto cls = FindClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // A message-only window becomes an ordinary one without a parent. Together with WS_CHILD this
    // fails at the parent check below.
    if (parent == HWND_MESSAGE) parent = nullptr;
    Window* parentWindow = parent ? Find(parent) : nullptr;
    if (parent && !parentWindow && parent != g_desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A child needs a real window above it; the desktop handle is not enough, as it has no entry
    // and so no child list.
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    HWND hwnd = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4;
    w->handle = hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    // A window that is neither child nor popup gets a caption if it asked for no border bits at
    // all. The caller's own style still goes into the CREATESTRUCT unchanged.
    if (!(style & WS_CHILD) && !(style & WS_POPUP) && (style & WS_CAPTION) == 0) w->style |= WS_CAPTION;
    w->instance = instance;
    w->extra.assign(size_t(cls->wndExtra), 0);
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control's number, not a menu.
        w->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        // the owner of a popup is the top-level window of the window named
        Window* top = parentWindow ? TopLevelOf(parentWindow) : nullptr;
        w->owner = top ? top->handle : nullptr;
        w->menu = menu;
        // The class menu is loaded only when the caller gave none.
        if (!menu && !cls->menuName.empty()) w->menu = LoadMenuA(cls->instance, cls->menuName.c_str());
    }
    if (!(style & WS_CHILD)) {
        SIZE screen = TheDisplay().ScreenSize();
        // A default x replaces y as well. Windows step down in a cascade of eight: with 3
        // top-level windows open the corner is 40 + 3 * 24 = 112, and with 8 it is back at 40.
        if (x == CW_USEDEFAULT) {
            x = 40 + int(g_topLevels.size() % 8) * 24;
            y = 40 + int(g_topLevels.size() % 8) * 24;
        }
        if (width == CW_USEDEFAULT) {
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    int cx = ClampSize(width), cy = ClampSize(height);
    int left = ClampCoord(x), top = ClampCoord(y);
    w->rect = RECT{left, top, left + cx, top + cy};
    // The Window itself does not move when the table takes over its unique_ptr, so this pointer
    // stays valid afterwards.
    Window* raw = w.get();
    Table()[reinterpret_cast<uintptr_t>(hwnd)] = std::move(w);
    if (raw->IsChild()) {
        parentWindow->children.push_back(hwnd);  // new children go to the bottom
    } else {
        g_topLevels.insert(g_topLevels.begin(), hwnd);
    }
    DWORD visible = raw->style & WS_VISIBLE;
    // The window goes through its creation messages hidden. If the bit stayed set, ShowWindow at
    // the end would see nothing to change and leave out WM_SHOWWINDOW and the first repaint.
    raw->style &= ~WS_VISIBLE;
    // The hook sees the window in the table with its rect set, but before its procedure has had
    // any message. It may destroy the window.
    if (g_creationHook) {
        g_creationHook(hwnd);
        if (!Find(hwnd)) return nullptr;
    }

    CREATESTRUCTA cs{param, instance, menu, parent, cy, cx, top, left, LONG(style), windowName,
                     IS_INTRESOURCE(className) ? "#32770" : className, exStyle};
    // A zero answer gives the window up. DefWindowProcA stores the title and answers TRUE here, so
    // a procedure that handles this message itself must do the same or pass it on.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Find(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    // Only -1 refuses creation here; 0 and other answers let it go on.
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Find(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    raw = Find(hwnd);
    if (!raw) return nullptr;
    SendSizeMove(*raw);
    raw = Find(hwnd);
    if (!raw) return nullptr;
    if (raw->IsChild() && !(raw->exStyle & WS_EX_NOPARENTNOTIFY))
        Send(raw->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, raw->id), reinterpret_cast<LPARAM>(hwnd));
    if (visible && Find(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return Find(hwnd) ? hwnd : nullptr;
}

namespace user {
namespace {

// WM_DESTROY goes from the top down: parents hear it while their children still exist. The child
// list is copied because handlers may change it.
void SendDestroy(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    Send(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) SendDestroy(k);
}

// Takes the tree apart from the bottom up, so a parent outlives its children and their links to it
// stay usable. It runs after SendDestroy has told the whole tree.
void DestroyTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) DestroyTree(k);
    w = Find(hwnd);
    if (!w) return;
    Send(hwnd, WM_NCDESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    // From here on the handle is cleared from timers, messages, device contexts and lists while
    // the Window still exists. The table entry goes last because erasing it frees the object that
    // the calls above still read.
    KillTimersOf(hwnd);
    DropMessagesOf(hwnd);
    ReleaseWindowDCs(hwnd);
    WindowGone(hwnd);
    Unlink(*w);
    if (!w->IsChild()) TheDisplay().Destroyed(hwnd);
    // A top-level window's menu is destroyed along with it.
    if (w->menu && !w->IsChild()) DestroyMenu(w->menu);
    DestroyDialogInfo(*w);
    Table().erase(reinterpret_cast<uintptr_t>(hwnd));
}

}  // namespace
}  // namespace user

// Holds one hook at a time: a new one replaces the last, and null turns it off.
void SetWindowCreationHook(WindowCreationHook hook) { g_creationHook = hook; }

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A second call from a handler during destruction succeeds without doing anything. The mark
    // also ends the recursion if windows own each other in a ring.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // owned windows go first
    for (HWND t : TopLevelWindows()) {
        Window* o = Find(t);
        if (o && o->owner == hwnd && !o->destroying) DestroyWindow(t);
    }
    w = Find(hwnd);
    if (!w) return TRUE;
    // Noted now, because the window is gone by the time the guards are refreshed at the end.
    bool wasVisible = Visible(*w);
    if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        Send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hwnd));
    w = Find(hwnd);
    if (!w) return TRUE;
    if (wasVisible) {
        // Needs the window's rect and its parent, so it comes before the tree is taken apart.
        ExposeArea(*w);
    }
    SendDestroy(hwnd);
    DestroyTree(hwnd);
    if (wasVisible) RefreshWindowGuards();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && Visible(*w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->IsChild()) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->minimized;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

// Returns whether the window was disabled before the call, not whether the call worked. An unknown
// handle also gives FALSE.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Already in the wanted state: no message and no repaint.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard, nor may a control inside it, so the focus
        // is dropped in both cases.
        if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) SetFocus(nullptr);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if ((w = Find(hwnd))) InvalidateWindow(*w, nullptr, true, false);
    return wasDisabled;
}

// Returns the window's own earlier WS_VISIBLE bit, whatever its ancestors' state, and not success.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
    bool activate = !(command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE ||
                      command == SW_MINIMIZE || command == SW_HIDE);
    // Any showing command that is not one of the minimizing ones brings a minimized top-level
    // window back. Children have no minimized state here.
    bool minimizedChanged = !w->IsChild() && show && w->minimized != minimize;
    // With nothing to change, showing an already visible top-level window still activates it if
    // the command asks for that.
    if (show == bool(wasVisible) && !minimizedChanged) {
        if (show && activate && !w->IsChild()) SetActiveWindow(hwnd);
        return wasVisible;
    }
    if (show != bool(wasVisible)) {
        // Sent before the style bit changes, so a handler still sees the old state.
        Send(hwnd, WM_SHOWWINDOW, show, 0);
        if (!(w = Find(hwnd))) return wasVisible;
    }
    if (!w->IsChild() && show) w->minimized = minimize;
    if (show) {
        w->style |= WS_VISIBLE;
        if (minimize) w->style |= WS_MINIMIZE;
        else w->style &= ~WS_MINIMIZE;
        InvalidateWindow(*w, nullptr, true, true);
    } else {
        ExposeArea(*w);
        w->style &= ~WS_VISIBLE;
        // The focus cannot stay inside a hidden window: it goes to the parent of a child, and to
        // nothing for a top-level window.
        if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) {
            HWND next = w->IsChild() ? w->parent : nullptr;
            SetFocus(next);
        }
    }
    if (!w->IsChild()) {
        TheDisplay().Update(hwnd);
        if (show && activate && !minimize) SetActiveWindow(hwnd);
        else if (!show && GetActiveWindow() == hwnd) {
            // the next visible top-level window becomes active
            HWND next = nullptr;
            // The list runs from the front, so the topmost window that is visible and enabled is
            // chosen. Without one, next stays null.
            for (HWND t : TopLevelWindows()) {
                Window* o = Find(t);
                if (t != hwnd && o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
                    next = t;
                    break;
                }
            }
            SetActiveWindow(next);
        }
    }
    // Minimizing and restoring count as a size change, so the window gets WM_SIZE with the
    // matching code.
    if (minimizedChanged && (w = Find(hwnd))) SendSizeMove(*w);
    if ((w = Find(hwnd)) && w->IsChild()) RefreshWindowGuards();
    return wasVisible;
}

// Works in steps: settle the wanted place, let the window alter it, apply rect and z-order,
// repaint, show or hide, then report. The place is fixed before showing, so the window appears
// where it belongs.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, ClampCoord(x), ClampCoord(y), ClampSize(cx), ClampSize(cy), flags};
    // Unused coordinates are replaced by the present ones, so the comparisons below find no move
    // and the message shows true values.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->Width();
        pos.cy = w->Height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(w = Find(hwnd))) return FALSE;
        // The handler can write anything into pos, so the numbers are clamped again before sums
        // are made from them. Only position and size are taken back.
        pos.x = ClampCoord(pos.x);
        pos.y = ClampCoord(pos.y);
        pos.cx = ClampSize(pos.cx);
        pos.cy = ClampSize(pos.cy);
    }
    RECT before = w->rect;
    RECT after{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    bool moved = before.left != after.left || before.top != after.top;
    bool sized = before.right - before.left != pos.cx || before.bottom - before.top != pos.cy;
    bool visible = Visible(*w);
    // Must come before the new rect is stored, since it marks the old place in the parent.
    if ((moved || sized) && visible && !(flags & SWP_NOREDRAW)) ExposeArea(*w);
    w->rect = after;
    if (!(flags & SWP_NOZORDER)) LinkAt(*w, insertAfter);
    if (!w->IsChild() && sized) EnsureSurface(*w);
    // a top-level window's surface is its own: moving it changes none of its pixels
    bool repaint = (moved && w->IsChild()) || sized || !(flags & SWP_NOZORDER);
    if (repaint && visible && !(flags & SWP_NOREDRAW)) InvalidateWindow(*w, nullptr, true, true);
    if (sized && visible && (flags & SWP_NOREDRAW)) {
        // the surface was made again: its pixels are new
        InvalidateWindow(*w, nullptr, true, true);
    }
    if (w->IsChild() && (moved || sized || !(flags & SWP_NOZORDER))) RefreshWindowGuards();
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (!(w = Find(hwnd))) return TRUE;
    if (!w->IsChild()) TheDisplay().Update(hwnd);
    // DefWindowProcA answers this message with WM_SIZE and WM_MOVE. A procedure that handles it
    // without passing it on does not get those two.
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A top-level rect is in screen coordinates already; a child's place in the surface is shifted by
// the top-level window's corner.
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    if (!w->IsChild()) {
        *rect = w->rect;
        return TRUE;
    }
    Window* top = TopLevelOf(w);
    RECT r = WindowInSurface(*w);
    ::OffsetRect(&r, top->rect.left, top->rect.top);
    *rect = r;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    RECT in = NonClientInsets(*w);
    *rect = RECT{0, 0, std::max<LONG>(0, w->Width() - in.left - in.right),
                 std::max<LONG>(0, w->Height() - in.top - in.bottom)};
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOriginOnScreen(*w);
    // Added in 64 bits before clamping, so an extreme point ends at the limit instead of wrapping
    // round.
    point->x = ClampCoord(int64_t(point->x) + o.x);
    point->y = ClampCoord(int64_t(point->y) + o.y);
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOriginOnScreen(*w);
    point->x = ClampCoord(int64_t(point->x) - o.x);
    point->y = ClampCoord(int64_t(point->y) - o.y);
    return TRUE;
}

// Null and the desktop both mean the screen, with origin 0,0. Going from a client area at 100,50
// to one at 30,20 shifts by 70,30, so point 5,5 becomes 75,35. The shift is returned packed in one
// number; an unknown window gives 0.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && from != g_desktop) {
        Window* w = Find(from);
        if (!w) return 0;
        a = ClientOriginOnScreen(*w);
    }
    if (to && to != g_desktop) {
        Window* w = Find(to);
        if (!w) return 0;
        b = ClientOriginOnScreen(*w);
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x = ClampCoord(int64_t(points[i].x) + dx);
        points[i].y = ClampCoord(int64_t(points[i].y) + dy);
    }
    return MAKELONG(dx, dy);
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // Asks NonClientInsets through a temporary window, so the outer size computed here follows the
    // same rules as the real layout.
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    // NonClientInsets only tests whether there is a menu, so any value other than null will do.
    probe.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
    // Large enough that the insets are not cut down to fit; a zero-sized probe would give insets
    // of 0.
    probe.rect = RECT{0, 0, 1 << 20, 1 << 20};
    RECT in = NonClientInsets(probe);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// A popup answers with its owner. Any other top-level window gives null, even if it has an owner.
HWND WINAPI GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return w->IsChild() ? w->parent : ((w->style & WS_POPUP) ? w->owner : nullptr);
}

// Moves a window between the top-level list and a parent's child list. The rect keeps its numbers,
// which are then read against the new parent. It returns the old parent, the desktop for a former
// top-level window, or null when refused.
HWND WINAPI SetParent(HWND hwnd, HWND parent) {
    Window* w = Find(hwnd);
    Window* p = parent ? Find(parent) : nullptr;
    // A window cannot go under itself or one of its own descendants: that would close the parent
    // chain into a ring, and the loops that climb it would not end.
    if (!w || (parent && !p) || hwnd == parent || (parent && IsChild(hwnd, parent))) return nullptr;
    HWND old = w->IsChild() ? w->parent : g_desktop;
    if (Visible(*w)) ExposeArea(*w);
    // Has to run while the parent field still names the old list.
    Unlink(*w);
    if (p) {
        // Tested before the style changes below: a top-level window that becomes a child gives up
        // its own place on the display.
        if (!w->IsChild()) TheDisplay().Destroyed(hwnd);
        w->style |= WS_CHILD;
        w->style &= ~WS_POPUP;
        w->parent = parent;
        p->children.insert(p->children.begin(), hwnd);
    } else {
        w->style &= ~WS_CHILD;
        w->parent = nullptr;
        g_topLevels.insert(g_topLevels.begin(), hwnd);
        EnsureSurface(*w);
        TheDisplay().Update(hwnd);
    }
    InvalidateWindow(*w, nullptr, true, true);
    RefreshWindowGuards();
    return old;
}

// Next means further back and previous means nearer the front, as the lists begin with the topmost
// window. Both ends give null.
HWND WINAPI GetWindow(HWND hwnd, UINT command) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (command == GW_OWNER) return w->IsChild() ? nullptr : w->owner;
    std::vector<HWND>* sib = SiblingsOf(*w);
    if (!sib || sib->empty()) return nullptr;
    auto it = std::find(sib->begin(), sib->end(), hwnd);
    switch (command) {
        case GW_HWNDFIRST: return sib->front();
        case GW_HWNDLAST: return sib->back();
        case GW_HWNDNEXT: return (it == sib->end() || it + 1 == sib->end()) ? nullptr : *(it + 1);
        case GW_HWNDPREV: return (it == sib->end() || it == sib->begin()) ? nullptr : *(it - 1);
        default: return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    if (!hwnd || hwnd == g_desktop) return g_topLevels.empty() ? nullptr : g_topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND WINAPI GetDesktopWindow() { return g_desktop; }

// GA_ROOTOWNER goes on from the top-level window through its owners while they still exist. Flags
// other than this and GA_PARENT give the top-level window.
HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (flags == GA_PARENT) return w->IsChild() ? w->parent : g_desktop;
    Window* top = TopLevelOf(w);
    if (flags == GA_ROOTOWNER) {
        while (top->owner && Find(top->owner)) top = Find(top->owner);
    }
    return top->handle;
}

// Visits each child before that child's own children. With a null parent it lists the top-level
// windows and does not go into them.
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> kids;
    if (!parent) {
        kids = g_topLevels;
    } else if (Window* p = Find(parent)) {
        kids = p->children;
    } else {
        return FALSE;
    }
    // Works on a copy, so the callback may create or destroy windows; those gone by their turn are
    // skipped.
    for (HWND k : kids) {
        if (!Find(k)) continue;
        if (!proc(k, lParam)) return FALSE;
        // The inner call also fails when the callback has destroyed k. That must not end the whole
        // walk, so FALSE counts as a stop only while k still exists.
        if (parent && !EnumChildWindows(k, proc, lParam) && Find(k)) return FALSE;
    }
    return TRUE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    for (HWND t : TopLevelWindows())
        if (Find(t) && !proc(t, lParam)) return FALSE;
    return TRUE;
}

// A null argument matches anything. Class names are compared without case, titles exactly, and the
// topmost match wins.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (HWND t : g_topLevels) {
        Window* w = Find(t);
        if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
        if (windowName && w->text != windowName) continue;
        return t;
    }
    return nullptr;
}

namespace {

// A window answering HTTRANSPARENT (a group box, a plain static) lets the point fall through to
// the windows beneath it, as the real hit test does, so controls inside a group box take clicks.
bool Transparent(HWND h, POINT screenPt) {
    return SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(screenPt.x, screenPt.y)) == HTTRANSPARENT;
}

// Looks for the deepest visible child under the point, front to back. Null means no child claims
// it, which leaves the window itself for the caller to judge.
HWND ChildAt(Window& w, POINT surfacePt, POINT screenPt) {
    for (HWND k : w.children) {
        Window* c = Find(k);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT r = WindowInSurface(*c);
        if (!PtInRect(&r, surfacePt)) continue;
        // A disabled child does not take the mouse, but it still covers what lies behind it: its
        // parent gets the point and the search stops.
        if (c->style & WS_DISABLED) return w.handle;
        HWND deeper = ChildAt(*c, surfacePt, screenPt);
        if (deeper) return deeper;
        // The hit-test message runs window code, so k is checked again after the deeper search
        // before it is asked.
        if (!IsWindow(k) || Transparent(k, screenPt)) continue;
        return k;
    }
    return nullptr;
}

}  // namespace

HWND WINAPI WindowFromPoint(POINT point) {
    for (HWND t : g_topLevels) {
        Window* w = Find(t);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized || !PtInRect(&w->rect, point)) continue;
        // The search below works in surface coordinates: a window at 100,50 and a screen point of
        // 130,90 give 30,40.
        POINT in{point.x - w->rect.left, point.y - w->rect.top};
        HWND child = ChildAt(*w, in, point);
        if (child) return child;
        if (Transparent(t, point)) continue;
        return t;
    }
    return nullptr;
}

// Takes a point in the parent's client coordinates and looks at direct children only, hidden and
// disabled ones included. A free spot gives the parent itself, a point outside the client area
// null.
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = Find(parent);
    if (!p) return nullptr;
    RECT client;
    GetClientRect(parent, &client);
    if (!PtInRect(&client, point)) return nullptr;
    RECT pc = ClientInSurface(*p);
    POINT s{pc.left + point.x, pc.top + point.y};
    for (HWND k : p->children) {
        Window* c = Find(k);
        if (!c) continue;
        RECT r = WindowInSurface(*c);
        if (PtInRect(&r, s)) return k;
    }
    return parent;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->IsChild() ? int(w->id) : 0;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd)) return FALSE;
    // The text travels by message and not straight into the window, so a control's own procedure
    // can keep it in its own way.
    return BOOL(Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Cleared first, so the caller has an empty string even if the window is unknown or writes
    // nothing.
    buffer[0] = 0;
    if (!Find(hwnd)) return 0;
    return int(Send(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    return int(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Dialogs use offsets from 0 for their own values, which would collide with the extra bytes,
    // so they are served first.
    if (w->dialog && index >= 0 && index <= DWLP_USER) return DialogLong(*w, index, false, 0);
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
        case GWL_STYLE: return LONG_PTR(LONG(w->style));
        case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
        case GWL_USERDATA: return w->userData;
        case GWL_ID: return w->id;
        default: break;
    }
    // A full LONG_PTR is read where it fits, otherwise a LONG. With 12 extra bytes, a LONG_PTR of
    // 8 and a LONG of 4, index 4 reads 8 bytes and index 8 reads 4. The copy through memcpy allows
    // offsets that are not aligned.
    if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    if (index >= 0 && size_t(index) + sizeof(LONG) <= w->extra.size()) {
        LONG v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->dialog && index >= 0 && index <= DWLP_USER) return DialogLong(*w, index, true, value);
    // Read before the switch changes anything, since the old value is the result. For GWL_WNDPROC
    // it is the procedure a subclass hands to CallWindowProcA.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            // A null procedure is ignored, so the window keeps one that can be called.
            if (value) w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
        case GWL_HWNDPARENT:
            if (!w->IsChild()) w->owner = reinterpret_cast<HWND>(value);
            return old;
        case GWL_STYLE: {
            // These two bits are kept as they are, because they go with other state: SetParent
            // moves the window between lists, and ShowWindow sends messages and repaints.
            DWORD keep = w->style & (WS_CHILD | WS_VISIBLE);
            w->style = (DWORD(value) & ~(WS_CHILD | WS_VISIBLE)) | keep;
            return old;
        }
        case GWL_EXSTYLE: w->exStyle = DWORD(value); return old;
        case GWL_USERDATA: w->userData = value; return old;
        case GWL_ID: w->id = value; return old;
        default: break;
    }
    if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    if (index >= 0 && size_t(index) + sizeof(LONG) <= w->extra.size()) {
        LONG v = LONG(value);
        std::memcpy(w->extra.data() + index, &v, sizeof v);
        return old;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) { return LONG(GetWindowLongPtrA(hwnd, index)); }

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtrA(hwnd, index, value));
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = Find(hwnd);
    if (!w || !name || IS_INTRESOURCE(name)) return FALSE;
    w->props[name] = data;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name || IS_INTRESOURCE(name)) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

// Gives the stored handle back without freeing it; what it refers to stays the caller's business.
HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name || IS_INTRESOURCE(name)) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Values come from the same constants the window layout uses, so programs that do their own sums
// agree with it. An unknown index gives 0.
int WINAPI GetSystemMetrics(int index) {
    SIZE screen = TheDisplay().ScreenSize();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN: return screen.cx;
        case SM_CYSCREEN: return screen.cy;
        case SM_CYFULLSCREEN: return screen.cy - kCaption;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 16;
        case SM_CYCAPTION: return kCaption;
        case SM_CXBORDER:
        case SM_CYBORDER: return kBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return kDialogFrame;
        case SM_CXFRAME:
        case SM_CYFRAME: return kThickFrame;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        case SM_CYMENU: return kMenuBar;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXDRAG:
        case SM_CYDRAG: return 4;
        default: return 0;
    }
}

namespace user {

// Colours are written as 0xRRGGBB, and unknown indexes get the button face colour.
uint32_t SysColorPixel(int index) {
    switch (index) {
        case COLOR_SCROLLBAR: return 0xD4D0C8;
        case COLOR_BACKGROUND: return 0x3A6EA5;
        case COLOR_ACTIVECAPTION: return 0x0A246A;
        case COLOR_INACTIVECAPTION: return 0x808080;
        case COLOR_MENU: return 0xD4D0C8;
        case COLOR_WINDOW: return 0xFFFFFF;
        case COLOR_WINDOWFRAME: return 0x000000;
        case COLOR_MENUTEXT: return 0x000000;
        case COLOR_WINDOWTEXT: return 0x000000;
        case COLOR_CAPTIONTEXT: return 0xFFFFFF;
        case COLOR_HIGHLIGHT: return 0x0A246A;
        case COLOR_HIGHLIGHTTEXT: return 0xFFFFFF;
        case COLOR_BTNFACE: return 0xD4D0C8;
        case COLOR_BTNSHADOW: return 0x808080;
        case COLOR_GRAYTEXT: return 0x808080;
        case COLOR_BTNTEXT: return 0x000000;
        case COLOR_BTNHIGHLIGHT: return 0xFFFFFF;
        case COLOR_3DDKSHADOW: return 0x404040;
        case COLOR_3DLIGHT: return 0xD4D0C8;
        default: return 0xD4D0C8;
    }
}

}  // namespace user

DWORD WINAPI GetSysColor(int index) {
    uint32_t p = SysColorPixel(index);
    // RGB puts red in the lowest byte, so the pixel value 0x0A246A becomes 0x6A240A.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Each brush is made once and then shared by all callers, WM_ERASEBKGND and the WM_CTLCOLOR
// answers among them, so a caller must not delete it.
HBRUSH WINAPI GetSysColorBrush(int index) {
    static std::map<int, HBRUSH> brushes;
    if (index < 0 || index > 30) return nullptr;
    auto it = brushes.find(index);
    if (it != brushes.end()) return it->second;
    HBRUSH b = CreateSolidBrush(GetSysColor(index));
    brushes[index] = b;
    return b;
}

BOOL WINAPI FlashWindow(HWND hwnd, BOOL) { return Find(hwnd) != nullptr; }

// ---- DefWindowProc ----

namespace user {
namespace {

HBRUSH ClassBrush(const Window& w) {
    HBRUSH b = w.cls->background;
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    // A class may give a colour index plus one in place of a brush handle, the one keeping index 0
    // apart from null. COLOR_WINDOW is 5, so 6 gives the white window brush.
    if (v > 0 && v <= 31) return GetSysColorBrush(int(v - 1));
    return b;
}

// Tests the parts from the inside out: client area, scroll bars, caption, menu bar. What is left
// over is border.
LRESULT HitTest(Window& w, POINT screen) {
    RECT wr;
    GetWindowRect(w.handle, &wr);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    RECT in = NonClientInsets(w);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    int width = wr.right - wr.left;
    if (p.x >= in.left && p.x < width - in.right && p.y >= in.top && p.y < (wr.bottom - wr.top) - in.bottom)
        return HTCLIENT;
    for (int bar : {SB_VERT, SB_HORZ}) {
        RECT br = WindowBarRect(w, bar);
        if (HasWindowBar(w, bar) && PtInRect(&br, p)) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    // The left inset holds nothing but the frame, so it serves as the frame's thickness on top as
    // well.
    int frame = in.left;
    if ((w.style & WS_CAPTION) == WS_CAPTION && p.y >= frame && p.y < frame + kCaption) {
        // The close button is a square at the caption's right end. With a width of 200, a frame of
        // 3 and a caption height of 20, it begins at x = 179.
        if ((w.style & WS_SYSMENU) && p.x >= width - frame - kCaption + 2) return HTCLOSE;
        return HTCAPTION;
    }
    int menuTop = frame + ((w.style & WS_CAPTION) == WS_CAPTION ? kCaption : 0);
    if (!w.IsChild() && w.menu && p.y >= menuTop && p.y < menuTop + kMenuBar) return HTMENU;
    return HTBORDER;
}

// Moves a window with the mouse from a press on its caption until the button comes up; Esc
// puts it back where it was.
void TrackCaption(HWND hwnd, POINT start) {
    Window* w = Find(hwnd);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    // A copy, since the rect changes with every step. Each move is counted from here and from the
    // press, so a pointer that went from 100,10 to 130,25 always means 30,15 from the start and
    // errors cannot add up.
    const RECT origin = w->rect;
    auto moveBy = [&](int dx, int dy) {
        SetWindowPos(hwnd, nullptr, origin.left + dx, origin.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    Send(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    HWND old = SetCapture(hwnd);
    MSG m;
    // Runs its own message loop inside the press. It also ends when the window dies or something
    // else takes the capture.
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // The quit message was taken from the queue by this loop, so it is posted again for
            // the program's main loop.
            PostQuitMessage(int(m.wParam));
            break;
        }
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCRBUTTONDOWN);
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            moveBy(m.pt.x - start.x, m.pt.y - start.y);
        } else if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            moveBy(m.pt.x - start.x, m.pt.y - start.y);
            break;
        } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            moveBy(0, 0);
            break;
        } else if (!mouse && !(m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) {
            // Painting, timers and the rest keep running during the drag. Other mouse and key
            // messages are swallowed, so they reach no control meanwhile.
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    // An earlier owner gets the capture back only if it still exists.
    if (old && old != hwnd && IsWindow(old)) SetCapture(old);
    if (IsWindow(hwnd)) Send(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace
}  // namespace user

// Handles what a window procedure leaves over. Several cases send the message on to the parent, so
// an unhandled one can climb from a control up to its top-level window.
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            return TRUE;
        }
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SETTEXT: {
            const char* t = reinterpret_cast<const char*>(lParam);
            w->text = t ? t : "";
            if (!w->IsChild()) {
                TheDisplay().Update(hwnd);
                PaintNonClient(*w);
            } else {
                InvalidateWindow(*w, nullptr, true, false);
            }
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            // The size in wParam counts the closing zero, so one byte less is left for text.
            size_t n = std::min<size_t>(w->text.size(), wParam - 1);
            // never half a double-byte character
            size_t i = 0;
            while (i < n) {
                // A byte from 0x80 up is taken as the first of a pair. For the bytes 41 82 A0 and
                // a buffer of 3, two bytes would fit, but the pair needs three, so only 41 is
                // copied and 1 returned.
                size_t step = (uint8_t(w->text[i]) >= 0x80 && i + 1 < w->text.size()) ? 2 : 1;
                if (i + step > n) break;
                i += step;
            }
            std::memcpy(buf, w->text.data(), i);
            buf[i] = 0;
            return LRESULT(i);
        }
        case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateWindow(*w, nullptr, true, false);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
        case WM_ERASEBKGND: {
            HBRUSH b = ClassBrush(*w);
            // Zero reports that the background was not erased.
            if (!b) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, b);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the pair still has to run: it is what marks the waiting area
            // as painted.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCHITTEST: return HitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_SETCURSOR: {
            // The parents are asked first, and TRUE from one of them means the cursor is already
            // set.
            if (w->IsChild() && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            if (LOWORD(lParam) == HTCLIENT) {
                // A child whose class has no cursor leaves the present one alone; only a top-level
                // window falls back to the arrow.
                if (w->cls->cursor) SetCursor(w->cls->cursor);
                else if (!w->IsChild()) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
                return w->cls->cursor != nullptr;
            }
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            return FALSE;
        }
        case WM_MOUSEACTIVATE:
            if (w->IsChild()) {
                LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                // An answer from the parent other than zero decides; otherwise the click activates
                // the window.
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_NCLBUTTONDOWN:
            // Each part of the frame has its own path: bars are tracked at once, the close button
            // posts a command for later, and the caption goes through WM_SYSCOMMAND so a window
            // can refuse the move.
            if (wParam == HTVSCROLL || wParam == HTHSCROLL)
                TrackWindowBar(hwnd, wParam == HTVSCROLL, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            else if (wParam == HTCLOSE) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (wParam == HTCAPTION) Send(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            else if (wParam == HTMENU) MenuBarClick(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits can carry a hit code and are masked off. A caption drag arrives as
            // 0xF012: 0xF010 is SC_MOVE and the 2 is HTCAPTION, which starts TrackCaption.
            if ((wParam & 0xFFF0) == SC_CLOSE) Send(hwnd, WM_CLOSE, 0, 0);
            else if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(hwnd, SW_MINIMIZE);
            else if ((wParam & 0xFFF0) == SC_RESTORE) ShowWindow(hwnd, SW_RESTORE);
            else if ((wParam & 0xFFF0) == SC_MOVE && (wParam & 0xF) == HTCAPTION)
                TrackCaption(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the top-level window, whichever of its controls has the focus
            if (wParam == VK_F4 && GetKeyState(VK_MENU) < 0)
                PostMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_CONTEXTMENU:
            if (w->IsChild()) Send(w->parent, WM_CONTEXTMENU, wParam, lParam);
            return 0;
        case WM_RBUTTONUP: {
            // a right click asks for the context menu, at the screen point
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &p);
            Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
            return 0;
        }
        case WM_MOUSEWHEEL:
            // The wheel climbs until some parent handles it, so a control that does not scroll
            // leaves it to the window around it.
            if (w->IsChild()) return Send(w->parent, message, wParam, lParam);
            return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            // Edit and list boxes get the window colour, the other controls the button face. The
            // text background and the returned brush must match, or the letters would stand on
            // patches of another colour.
            bool white = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(hdc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(white ? COLOR_WINDOW : COLOR_BTNFACE));
        }
        case WM_WINDOWPOSCHANGED: SendSizeMove(*w); return 0;
        case WM_GETMINMAXINFO:
        case WM_SHOWWINDOW:
        case WM_GETDLGCODE:
        case WM_NOTIFY:
        default: return 0;
    }
}

namespace cgtest {

// Puts window state back to empty between runs. Registered classes and the handle counter stay, so
// handles from before do not come back.
void ResetWindows() {
    // Works on a copy and checks each handle, because destroying an owner has already taken its
    // owned windows along.
    for (HWND t : TopLevelWindows())
        if (IsWindow(t)) DestroyWindow(t);
    // Cleared after the windows, so messages posted by their destruction handlers are dropped as
    // well.
    ForgetQueue();
    ForgetTimers();
    ForgetInput();
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    DestroyCaret();
    SetIdleHandler(nullptr);
    ClearCommonDialogs();
}

}  // namespace cgtest
