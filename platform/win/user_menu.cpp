// Menus, menu bars, pop-up menus and accelerators.
//
// A pop-up is tracked in a loop of its own. On a display it is a window listing its items,
// chosen with the mouse or the keys (arrows, Enter, Esc; a pop-up item opens its pop-up to
// the right). On the null display the choice comes from cgtest::QueueMenuChoice (none queued:
// dismissed), so tests drive menus as an operator would.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "platform/win/display.h"
#include "platform/win/kernel.h"
#include "platform/win/template_format.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Keeps menus and accelerator tables in maps keyed by made-up handle numbers, so a stale handle is
// simply not found. The menu calls find an item by position or by command id and then read or
// change it in place. Tracking a pop-up runs a nested message loop on a real display, or takes a
// queued choice on the null one, and ends in a command id, with 0 for none. The window procedure
// of a pop-up learns which menu it shows from one global pointer, which nested pop-ups save and
// restore. Messages to the owner can change or destroy menus, so handles are looked up again
// afterwards.
struct MenuItem {
    UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED ...
    // Stays 0 for a pop-up item, which is known by its handle instead.
    UINT_PTR id = 0;
    // A handle, not a pointer: if that menu is destroyed elsewhere, the lookup fails instead of
    // reading freed memory.
    HMENU popup = nullptr;
    std::string text;
    // Borrowed from the caller; destroying the menu does not delete the bitmaps.
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
};

struct Menu {
    bool bar = false;
    std::vector<MenuItem> items;
};

// Each menu sits in its own allocation, so a Menu pointer stays good while other menus are
// created, until that menu itself is destroyed.
std::map<uintptr_t, std::unique_ptr<Menu>>& Menus() {
    static std::map<uintptr_t, std::unique_ptr<Menu>> menus;
    return menus;
}
// Only ever counts up, so the handle of a destroyed menu is not given to a new one.
uintptr_t g_nextMenu = 0x50000;
// Command ids waiting for the null display, used up first in, first out.
std::deque<UINT> g_menuChoices;

// Numbering starts well above zero, so a null handle gives null like any unknown one.
Menu* Get(HMENU m) {
    auto it = Menus().find(reinterpret_cast<uintptr_t>(m));
    return it == Menus().end() ? nullptr : it->second.get();
}

HMENU Make(bool bar) {
    uintptr_t h = g_nextMenu;
    g_nextMenu += 4;
    auto m = std::make_unique<Menu>();
    m->bar = bar;
    Menus()[h] = std::move(m);
    return reinterpret_cast<HMENU>(h);
}

// The item an id or position names; by command the search goes into pop-ups.
MenuItem* Locate(HMENU menu, UINT position, UINT flags, HMENU* owner = nullptr, size_t* index = nullptr) {
    // The pointer returned points into the item vector; inserting or removing items in that menu
    // makes it invalid.
    Menu* m = Get(menu);
    if (!m) return nullptr;
    // A position counts within this menu alone, without going into pop-ups.
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size()) return nullptr;
        if (owner) *owner = menu;
        if (index) *index = position;
        return &m->items[position];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // Ids are searched depth first and the first match wins, so an id used twice reaches the
        // earlier item. Pop-up items are not matched by id.
        if (!(it.flags & MF_POPUP) && it.id == position) {
            if (owner) *owner = menu;
            if (index) *index = i;
            return &it;
        }
        if (it.flags & MF_POPUP)
            if (MenuItem* deeper = Locate(it.popup, position, flags, owner, index)) return deeper;
    }
    return nullptr;
}

// Callers pass one flags word that both locates and describes an item.
MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem it;
    // Keeps the bits that describe the item and drops search bits such as MF_BYPOSITION, which
    // mean nothing once it is stored.
    it.flags = flags & (MF_POPUP | MF_SEPARATOR | MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_MENUBARBREAK |
                        MF_MENUBREAK | MF_DEFAULT | MF_RIGHTJUSTIFY | MF_OWNERDRAW | MF_BITMAP);
    if (flags & MF_POPUP) it.popup = reinterpret_cast<HMENU>(idOrPopup);
    else it.id = idOrPopup;
    // For bitmap and owner-drawn items the text argument carries some other value, and a small
    // integer is no pointer, so neither may be read as a string.
    if (text && !(flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) && !IS_INTRESOURCE(text)) it.text = text;
    return it;
}

// The one test for whether an item can be chosen; drawing, mouse, keys and queued choices rely on
// it.
bool Selectable(const MenuItem& it) { return !(it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// Turns a stored text into what is drawn: "&Open" gives "Open" and "A && B" gives "A & B". A lone
// ampersand at the end disappears.
std::string Label(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out.push_back('&'), ++i;
            continue;
        }
        if (text[i] == '\t') {
            out += "    ";
            continue;
        }
        out.push_back(text[i]);
        // A byte of 0x80 or more is taken as the first of a pair, and its partner is copied
        // untested so that it cannot be mistaken for an ampersand or a tab.
        if (uint8_t(text[i]) >= 0x80 && i + 1 < text.size()) out.push_back(text[++i]);
    }
    return out;
}

// ---- pop-up windows on a display ----

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;

// One per pop-up being tracked, living on the stack of the function that opened it. The window
// procedure writes the result here and the loop reads it.
struct Tracking {
    HMENU menu;
    HWND window = nullptr;
    // Index of the item under the mouse or picked by the keys, -1 for none. It may name an item
    // that cannot be chosen.
    int hot = -1;
    // 0 stands for no choice, so an item whose id is 0 cannot be told from a dismissal.
    UINT chosen = 0;
    // Ends the message loop, with or without a choice.
    bool done = false;
};
// The innermost pop-up being tracked, null when there is none.
Tracking* g_tracking = nullptr;

int ItemHeight(const MenuItem& it) { return (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight; }

// Walks the items from the 2-pixel border just as the painting does. With an item, a separator and
// an item, they cover 2 to 21, 22 to 29 and 30 to 49, so y = 35 gives 2. Borders give -1.
int ItemAt(Menu& m, int y) {
    int top = 2;
    for (size_t i = 0; i < m.items.size(); ++i) {
        int h = ItemHeight(m.items[i]);
        if (y >= top && y < top + h) return int(i);
        top += h;
    }
    return -1;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Tracking* t = g_tracking;
    // Looked up for each message because the menu can be destroyed while its window is up; the
    // cases below then do without it.
    Menu* m = t ? Get(t->menu) : nullptr;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_MENU));
            DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
            if (m) {
                SetBkMode(hdc, TRANSPARENT);
                int top = 2;
                for (size_t i = 0; i < m->items.size(); ++i) {
                    const MenuItem& it = m->items[i];
                    int h = ItemHeight(it);
                    RECT row{2, top, r.right - 2, top + h};
                    if (it.flags & MF_SEPARATOR) {
                        RECT line{6, top + 3, r.right - 6, top + 5};
                        DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
                    } else {
                        // The hot index follows the mouse onto greyed items too, but they are not
                        // highlighted.
                        bool hot = int(i) == t->hot && Selectable(it);
                        if (hot) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
                        SetTextColor(hdc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT
                                                          : Selectable(it) ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
                        // Leaves 18 pixels on the left for the check mark or bitmap and 14 on the
                        // right for the pop-up mark.
                        RECT text{row.left + 18, row.top, row.right - 14, row.bottom};
                        std::string label = Label(it.text);
                        DrawTextA(hdc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                        // an item's own bitmap for its check state stands in the check mark's place
                        HBITMAP own = (it.flags & MF_CHECKED) ? it.checked : it.unchecked;
                        BITMAP info{};
                        if (own && GetObjectA(own, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0) {
                            // Cut to 16 pixels wide and the row height, then centred: 13 pixels
                            // high in a row of 20 starts 3 pixels down.
                            const int w = std::min<int>(info.bmWidth, 16), bh = std::min<int>(info.bmHeight, h);
                            HDC source = CreateCompatibleDC(hdc);
                            HGDIOBJ previous = SelectObject(source, own);
                            BitBlt(hdc, row.left + 1, row.top + (h - bh) / 2, w, bh, source, 0, 0, SRCCOPY);
                            // The bitmap belongs to the caller and must be out of the device
                            // context before that is deleted.
                            SelectObject(source, previous);
                            DeleteDC(source);
                        } else if (it.flags & MF_CHECKED) {
                            // Reached when the item has no usable bitmap of its own for the
                            // checked state; a small filled square stands for the check.
                            RECT mark{row.left + 5, row.top + 6, row.left + 12, row.top + 13};
                            FillRect(hdc, &mark, GetSysColorBrush(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
                        }
                        if (it.flags & MF_POPUP) {
                            RECT arrow{row.right - 10, row.top + 7, row.right - 6, row.top + 13};
                            FillRect(hdc, &arrow, GetSysColorBrush(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
                        }
                    }
                    top += h;
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m) {
                int hot = ItemAt(*m, GET_Y_LPARAM(lParam));
                // Repaints only when another item becomes hot, not on each small move.
                if (hot != t->hot) {
                    t->hot = hot;
                    InvalidateRect(hwnd, nullptr, TRUE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_LBUTTONDOWN: {
            if (!m) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The window holds the mouse capture, so clicks outside it arrive here as well.
            if (!PtInRect(&r, p)) {
                // Releasing the button outside is ignored; otherwise letting go of the press that
                // opened the menu would close it at once.
                if (message == WM_LBUTTONDOWN) t->done = true;  // a click elsewhere dismisses
                return 0;
            }
            if (message == WM_LBUTTONUP) {
                int i = ItemAt(*m, p.y);
                // Releasing on a separator or a greyed item keeps the menu open.
                if (i < 0 || !Selectable(m->items[i])) return 0;
                if (m->items[i].flags & MF_POPUP) {
                    // Places the inner pop-up at the right edge, level with its item: behind an
                    // item and a separator that is 2 + 20 + 8 = 30 pixels down.
                    POINT at{r.right, 2};
                    for (int k = 0; k < i; ++k) at.y += ItemHeight(m->items[k]);
                    ClientToScreen(hwnd, &at);
                    Tracking* outer = g_tracking;
                    // Runs a nested loop and returns here once the inner pop-up closes. The flags
                    // make it hand back the id without posting a command, so the outermost caller
                    // can deliver it once.
                    UINT cmd = TrackPopupMenu(m->items[i].popup, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0,
                                              GetWindow(hwnd, GW_OWNER), nullptr);
                    g_tracking = outer;
                    // A choice made inside closes this level too; a dismissed inner pop-up leaves
                    // this one open.
                    if (cmd) {
                        t->chosen = cmd;
                        t->done = true;
                    }
                    return 0;
                }
                t->chosen = UINT(m->items[i].id);
                t->done = true;
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (!m) return 0;
            if (wParam == VK_ESCAPE) t->done = true;
            else if (wParam == VK_DOWN || wParam == VK_UP) {
                int n = int(m->items.size());
                // Takes at most one turn round the items, so a menu with nothing to choose cannot
                // loop forever, and an empty one never reaches the division by n.
                for (int step = 0; step < n; ++step) {
                    // Wraps at the end: with 5 items, Down from 4 goes to 0.
                    t->hot = wParam == VK_DOWN ? (t->hot + 1) % n : (t->hot - 1 + n) % n;
                    if (Selectable(m->items[t->hot])) break;
                }
                InvalidateRect(hwnd, nullptr, TRUE);
            } else if (wParam == VK_RETURN && t->hot >= 0 && Selectable(m->items[t->hot]) &&
                       !(m->items[t->hot].flags & MF_POPUP)) {
                t->chosen = UINT(m->items[t->hot].id);
                t->done = true;
            }
            return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Called before each pop-up is created; the static flag lets just the first call register the
// class.
void RegisterPopupClass() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32768";
    RegisterClassA(&wc);
}

// Adds up the same item heights as painting and hit testing, plus 2 pixels of border at top and
// bottom: two items and a separator give 4 + 20 + 20 + 8 = 52.
SIZE PopupSize(const Menu& m) {
    int height = 4, width = 120;
    HDC screen = GetDC(nullptr);
    // Text is measured in the GUI font; a plain screen context would use its own default font and
    // give other widths.
    SelectObject(screen, DefaultGuiFont());
    for (const MenuItem& it : m.items) {
        height += ItemHeight(it);
        SIZE s{0, 0};
        std::string label = Label(it.text);
        if (!label.empty()) GetTextExtentPoint32A(screen, label.data(), int(label.size()), &s);
        // The 40 covers the borders and side margins, 20 on the left and 16 on the right, with 4
        // to spare. Short menus still get 120.
        width = std::max<int>(width, s.cx + 40);
    }
    ReleaseDC(nullptr, screen);
    return SIZE{width, height};
}

// What the last pop-up tracked on the null display looked like.
std::vector<uint32_t> g_lastPopupPixels;
int g_lastPopupWidth = 0, g_lastPopupHeight = 0;

// Shows the pop-up and does not return until it is chosen from, dismissed or destroyed.
UINT TrackOnDisplay(HMENU menu, int x, int y, HWND owner) {
    Menu* m = Get(menu);
    if (!m) return 0;
    RegisterPopupClass();
    const SIZE size = PopupSize(*m);
    const int width = size.cx, height = size.cy;
    Tracking t{menu};
    Tracking* outer = g_tracking;
    // Must be set before the window is created, because its procedure looks here from the first
    // message on.
    g_tracking = &t;
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, x, y, width, height, owner,
                                 nullptr, nullptr, nullptr);
    if (!popup) {
        g_tracking = outer;
        return 0;
    }
    t.window = popup;
    // Shown without being activated, so the owner keeps its active look while the menu is up.
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    HWND oldFocus = GetFocus();
    SetFocus(popup);
    MSG msg;
    // The window can also be destroyed from outside, in which case done would stay false; the
    // second test ends the loop then.
    while (!t.done && IsWindow(popup)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // GetMessageA returns 0 for WM_QUIT and has removed it from the queue; posting it
            // again lets the outer loop see it and end as well.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // keys and the mouse go to the menu while it is up
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) && msg.hwnd != popup) msg.hwnd = popup;
        // The coordinates were relative to another window, so they are worked out afresh from the
        // screen position before the message is redirected.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd != popup) {
            POINT p = msg.pt;
            ScreenToClient(popup, &p);
            msg.hwnd = popup;
            msg.lParam = MAKELPARAM(p.x, p.y);
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (GetCapture() == popup) ReleaseCapture();
    if (IsWindow(popup)) DestroyWindow(popup);
    // Handed back after the pop-up is gone, provided the former window survived what happened in
    // the loop.
    if (oldFocus && IsWindow(oldFocus)) SetFocus(oldFocus);
    // The tracking record is about to go out of scope, so the global must stop pointing at it
    // before the return.
    g_tracking = outer;
    return t.chosen;
}

// Nobody sees a pop-up on the null display, but it is painted as it would show, so that a
// test can look at it.
void SnapshotHeadless(HMENU menu, int x, int y, HWND owner) {
    // Cleared before anything can fail, so a test does not see the picture of an earlier menu.
    g_lastPopupPixels.clear();
    g_lastPopupWidth = g_lastPopupHeight = 0;
    Menu* m = Get(menu);
    if (!m) return;
    RegisterPopupClass();
    const SIZE size = PopupSize(*m);
    Tracking t{menu};
    Tracking* outer = g_tracking;
    // The window procedure needs this to find the items; without it the pop-up would be painted
    // empty.
    g_tracking = &t;
    HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, x, y, size.cx, size.cy,
                                 owner, nullptr, nullptr, nullptr);
    if (popup) {
        ShowWindow(popup, SW_SHOWNA);
        // Paints at once instead of waiting for a message loop, as the pixels are read on the next
        // line.
        UpdateWindow(popup);
        g_lastPopupPixels = cgtest::WindowPixels(popup, &g_lastPopupWidth, &g_lastPopupHeight);
        DestroyWindow(popup);
    }
    g_tracking = outer;
}

// Takes one queued id per tracked pop-up. The id is used up even if the menu lacks it or the item
// cannot be chosen, which counts as a dismissal.
UINT TrackHeadless(HMENU menu) {
    if (g_menuChoices.empty()) return 0;
    UINT choice = g_menuChoices.front();
    g_menuChoices.pop_front();
    // The search goes into nested pop-ups, so one queued id can reach an inner item directly.
    MenuItem* it = Locate(menu, choice, MF_BYCOMMAND);
    return it && Selectable(*it) ? choice : 0;
}

}  // namespace

// Drops the queued choices only; existing menus and their handles stay.
void ForgetMenus() { g_menuChoices.clear(); }

// The start of 4 pixels and the 12 pixels added to each label are repeated in MenuBarClick; change
// both together or clicks will land on the wrong item.
void DrawMenuBarInto(Window& w, HDC hdc, const RECT& bar) {
    Menu* m = Get(w.menu);
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENU));
    // A window whose menu is gone still gets its strip filled with the menu colour.
    if (!m) return;
    SetBkMode(hdc, TRANSPARENT);
    int x = bar.left + 4;
    for (const MenuItem& it : m->items) {
        std::string label = Label(it.text);
        SIZE s{0, 0};
        if (!label.empty()) GetTextExtentPoint32A(hdc, label.data(), int(label.size()), &s);
        RECT r{x, bar.top, x + s.cx + 12, bar.bottom};
        SetTextColor(hdc, GetSysColor(Selectable(it) ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
        DrawTextA(hdc, label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        x = r.right;
    }
}

// Returns true only when a command resulted, so a pop-up opened and dismissed gives false.
bool MenuBarClick(Window& w, POINT screen) {
    Menu* m = Get(w.menu);
    if (!m) return false;
    // Kept as a handle because the messages sent below may destroy the window and with it the
    // reference.
    HWND hwnd = w.handle;
    RECT in = NonClientInsets(w);
    int x = w.rect.left + in.left + 4;
    HDC hdc = GetDC(nullptr);
    // Measures without the window's own context, so the font has to be selected by hand for the
    // widths to match the drawn labels.
    SelectObject(hdc, DefaultGuiFont());
    int chosen = -1, left = 0;
    for (size_t i = 0; i < m->items.size(); ++i) {
        std::string label = Label(m->items[i].text);
        SIZE s{0, 0};
        if (!label.empty()) GetTextExtentPoint32A(hdc, label.data(), int(label.size()), &s);
        // A label 30 pixels wide takes up 42, from x up to but not including x + 42.
        if (screen.x >= x && screen.x < x + s.cx + 12) {
            chosen = int(i);
            left = x;
        }
        x += s.cx + 12;
    }
    ReleaseDC(nullptr, hdc);
    if (chosen < 0 || !Selectable(m->items[chosen])) return false;
    HMENU menu = w.menu;
    // Gives the program the chance to update its menu before the choice is acted on.
    Send(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // The handler may have destroyed or shortened the menu, so both the handle and the index are
    // checked again.
    Menu* again = Get(menu);
    if (!IsWindow(hwnd) || !again || size_t(chosen) >= again->items.size()) return false;
    // A copy, since handlers that run while the pop-up is open may change the item vector.
    MenuItem item = again->items[chosen];
    UINT cmd = 0;
    if (item.flags & MF_POPUP) {
        Send(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup), MAKELPARAM(chosen, 0));
        if (!IsWindow(hwnd)) return false;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        int y = wr.top + in.top;
        // WM_INITMENUPOPUP has just been sent with the item's position, and the command is posted
        // below, so tracking is told to do neither.
        cmd = TrackPopupMenu(item.popup, TPM_RETURNCMD | TPM_NONOTIFY, left, y, 0, hwnd, nullptr);
    } else {
        cmd = UINT(item.id);
    }
    // Posted rather than sent, so the command runs after this click has been dealt with.
    if (cmd && IsWindow(hwnd)) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    return cmd != 0;
}

}  // namespace user

using namespace user;

HMENU WINAPI CreateMenu() { return Make(true); }
HMENU WINAPI CreatePopupMenu() { return Make(false); }

// Destroys the pop-ups below it as well. The menu leaves the map before its pop-ups are visited,
// so a pop-up that leads back to it finds the handle gone and the recursion ends.
BOOL WINAPI DestroyMenu(HMENU menu) {
    Menu* m = Get(menu);
    if (!m) return FALSE;
    std::vector<HMENU> popups;
    for (const MenuItem& it : m->items)
        if (it.flags & MF_POPUP) popups.push_back(it.popup);
    Menus().erase(reinterpret_cast<uintptr_t>(menu));
    for (HMENU p : popups) DestroyMenu(p);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) { return Get(menu) != nullptr; }

namespace {

// Builds a menu from the compiled template form; null when it does not parse.
bool Build(HMENU menu, TemplateReader& reader, int depth) {
    // Bounds the recursion, so deeply nested or damaged data fails instead of exhausting the
    // stack.
    if (depth > 16) return false;
    uint16_t count;
    // The data holds a count, then flags, id and text per item; the contents of a pop-up follow
    // right after its own entry.
    if (!reader.U16(&count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t flags;
        uint32_t id;
        std::string text;
        if (!reader.U16(&flags) || !reader.U32(&id) || !reader.Str(&text)) return false;
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            if (!Build(sub, reader, depth + 1)) {
                // Not attached to the parent yet, so nobody else would free it. Pop-ups already
                // attached go when the caller destroys the top menu.
                DestroyMenu(sub);
                return false;
            }
            AppendMenuA(menu, flags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            AppendMenuA(menu, flags, id, text.c_str());
        }
    }
    return true;
}

}  // namespace

// Builds a new menu on each call, which the caller then owns; nothing is shared between two loads
// of the same name.
HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
    DWORD size = 0;
    const uint8_t* data = FindResourceData(instance, name, RT_MENU, &size);
    if (!data) return nullptr;
    TemplateReader reader(data, size);
    if (!reader.Magic(kMenuMagic)) return nullptr;
    HMENU menu = CreateMenu();
    if (!Build(menu, reader, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = Get(menu);
    // A pop-up must exist when it is attached, so an unknown handle is refused here.
    if (!m || ((flags & MF_POPUP) && !Get(reinterpret_cast<HMENU>(idOrPopup)))) return FALSE;
    m->items.push_back(MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    Menu* m = Get(menu);
    if (!m || ((flags & MF_POPUP) && !Get(reinterpret_cast<HMENU>(idOrPopup)))) return FALSE;
    if (position == UINT(-1)) return AppendMenuA(menu, flags, idOrPopup, text);
    HMENU owner = menu;
    // Locate overwrites owner and index when it finds the item.
    size_t index = m->items.size();
    // By command the item may sit in a nested pop-up; the new one then goes in front of it there,
    // not in the menu passed in.
    if (!Locate(menu, position, flags, &owner, &index)) {
        // A position past the end means append, while an unknown command id is an error.
        if (flags & MF_BYPOSITION) return AppendMenuA(menu, flags & ~MF_BYPOSITION, idOrPopup, text);
        return FALSE;
    }
    Menu* o = Get(owner);
    o->items.insert(o->items.begin() + index, MakeItem(flags, idOrPopup, text));
    return TRUE;
}

// Replaces the flags as a whole, so a check mark or grey state not given again is lost.
BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem* it = Locate(menu, position, flags);
    if (!it) return FALSE;
    MenuItem fresh = MakeItem(flags, idOrPopup, text);
    // The check bitmaps are set by a separate call and would be lost with the old item, so they
    // are carried over.
    fresh.checked = it->checked;
    fresh.unchecked = it->unchecked;
    *it = fresh;
    return TRUE;
}

namespace {

// The shared core of DeleteMenu and RemoveMenu; by command it can take an item out of a nested
// pop-up.
BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
    HMENU owner = nullptr;
    size_t index = 0;
    if (!Locate(menu, position, flags, &owner, &index)) return FALSE;
    Menu* o = Get(owner);
    // Copied out first, because the erase destroys the stored item and its pop-up handle is still
    // needed.
    MenuItem it = o->items[index];
    o->items.erase(o->items.begin() + index);
    if (destroy && (it.flags & MF_POPUP)) DestroyMenu(it.popup);
    return TRUE;
}

}  // namespace

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
// The pop-up of a removed item stays alive, and the caller has to destroy or reuse it.
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    Menu* m = Get(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return nullptr;
    const MenuItem& it = m->items[position];
    return (it.flags & MF_POPUP) ? it.popup : nullptr;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    Menu* m = Get(menu);
    return m ? int(m->items.size()) : -1;
}

// Gives -1 both for a pop-up item, which has no id, and for a bad position.
UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    Menu* m = Get(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return UINT(-1);
    const MenuItem& it = m->items[position];
    return (it.flags & MF_POPUP) ? UINT(-1) : UINT(it.id);
}

UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags) {
    MenuItem* it = Locate(menu, id, flags);
    if (!it) return UINT(-1);
    UINT state = it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_DEFAULT);
    if (it->flags & MF_POPUP) {
        int n = GetMenuItemCount(it->popup);
        // For a pop-up the item count goes into the second byte: 3 items and MF_POPUP alone give
        // 0x310. Flags above the low byte are cut off to make room.
        state = (state & 0xFF) | (UINT(std::max(n, 0)) << 8);
    }
    return state;
}

int WINAPI GetMenuStringA(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
    MenuItem* it = Locate(menu, id, flags);
    if (!it) return 0;
    // Without a buffer the length of the text is returned, not counting the terminator, so a
    // caller can size one.
    if (!buffer || size <= 0) return int(it->text.size());
    // Cuts to fit: a text of 10 in a buffer of 8 gives 7 characters and the terminator.
    size_t n = std::min<size_t>(it->text.size(), size_t(size - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return int(n);
}

// The check argument carries both the way to search and the new state. Returns the earlier state,
// or -1 when there is no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check) {
    MenuItem* it = Locate(menu, id, check);
    if (!it) return DWORD(-1);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    MenuItem* it = Locate(menu, id, enable);
    if (!it) return -1;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // MF_ENABLED has no bits of its own, so enabling means clearing both of these and setting
    // neither.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return BOOL(old);
}

// Checks one item and clears the others in the range. Ids without an item are skipped, and the
// result tells whether the one to check was found.
BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool found = false;
    for (UINT i = first; i <= last; ++i) {
        MenuItem* it = Locate(menu, i, flags);
        if (!it) continue;
        if (i == check) it->flags |= MF_CHECKED, found = true;
        else it->flags &= ~MF_CHECKED;
        // Leaves before the increment: with last at the largest UINT, i would wrap to 0 and the
        // loop condition would hold forever.
        if (i == last) break;
    }
    return found;
}

// A null handle takes the bitmap away, and a checked item goes back to the plain mark.
BOOL WINAPI SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
    MenuItem* it = Locate(menu, position, flags);
    if (!it) return FALSE;
    it->unchecked = unchecked;
    it->checked = checked;
    return TRUE;
}

// Child windows have no menu bar, so they answer null whatever the field holds.
HMENU WINAPI GetMenu(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !w->IsChild() ? w->menu : nullptr;
}

BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Find(hwnd);
    // Null is allowed and takes the menu off the window. The earlier menu is not destroyed; it
    // stays with the caller.
    if (!w || w->IsChild() || (menu && !Get(menu))) return FALSE;
    w->menu = menu;
    InvalidateWindow(*w, nullptr, true, true);
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, 0);
    return TRUE;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    PaintNonClient(*w);
    return TRUE;
}

// With TPM_RETURNCMD the result is the chosen id or 0. Otherwise the command is posted to the
// owner and TRUE is returned even when nothing was chosen.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!Get(menu)) return FALSE;
    if (owner && !(flags & TPM_NONOTIFY)) {
        // Lets the owner fill or update the pop-up before it is measured and shown.
        Send(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        if (!Get(menu)) return FALSE;
    }
    // Taken after the owner's update, so the picture shows the menu as the owner left it.
    if (!TheDisplay().Real()) SnapshotHeadless(menu, x, y, owner);
    UINT cmd = TheDisplay().Real() ? TrackOnDisplay(menu, x, y, owner) : TrackHeadless(menu);
    if (flags & TPM_RETURNCMD) return BOOL(cmd);
    if (cmd && owner && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    return TRUE;
}

// ---- accelerators ----

namespace {

struct AccelTable {
    std::vector<ACCEL> entries;
};
std::map<uintptr_t, AccelTable>& Accels() {
    static std::map<uintptr_t, AccelTable> tables;
    return tables;
}
// Starts apart from the menu handles and likewise only counts up.
uintptr_t g_nextAccel = 0x60000;
// Keyed by the address of the resource data, so loading the same table again returns the handle
// made the first time.
std::map<const void*, HACCEL> g_loadedAccels;

}  // namespace

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count) {
    // An empty table is refused, which also makes loading a resource with no entries return null.
    if (!entries || count <= 0 || count > 4096) return nullptr;
    uintptr_t h = g_nextAccel;
    g_nextAccel += 4;
    Accels()[h].entries.assign(entries, entries + count);
    return reinterpret_cast<HACCEL>(h);
}

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    DWORD size = 0;
    const uint8_t* data = FindResourceData(instance, name, RT_ACCELERATOR, &size);
    if (!data) return nullptr;
    auto known = g_loadedAccels.find(data);
    // Destroying a table leaves its entry in this cache, so the handle counts only while the table
    // still exists; otherwise it is built again.
    if (known != g_loadedAccels.end() && Accels().count(reinterpret_cast<uintptr_t>(known->second)))
        return known->second;
    TemplateReader reader(data, size);
    uint16_t count;
    if (!reader.Magic(kAccelMagic) || !reader.U16(&count)) return nullptr;
    std::vector<ACCEL> entries;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t flags;
        uint16_t key, cmd;
        if (!reader.U8(&flags) || !reader.U16(&key) || !reader.U16(&cmd)) return nullptr;
        entries.push_back(ACCEL{flags, key, cmd});
    }
    HACCEL h = CreateAcceleratorTableA(entries.data(), int(entries.size()));
    if (h) g_loadedAccels[data] = h;
    return h;
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) {
    return Accels().erase(reinterpret_cast<uintptr_t>(table)) != 0;
}

int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    auto it = Accels().find(reinterpret_cast<uintptr_t>(table));
    if (it == Accels().end() || !msg || !IsWindow(hwnd)) return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool isChar = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !isChar) return 0;
    BYTE mods = 0;
    // A negative result means the high bit is set, that is, the key is down.
    if (GetKeyState(VK_SHIFT) < 0) mods |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0) mods |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0) mods |= FALT;
    for (const ACCEL& a : it->second.entries) {
        bool match;
        if (a.fVirt & FVIRTKEY) {
            // The modifiers must match exactly: an entry for Ctrl+S does not fire for
            // Ctrl+Shift+S.
            match = keyDown && a.key == msg->wParam && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods;
        } else {
            // A character already reflects Shift and Ctrl, so of the modifiers only Alt is
            // compared.
            match = isChar && a.key == msg->wParam && ((a.fVirt & FALT) != 0) == ((mods & FALT) != 0);
        }
        if (!match) continue;
        // Sent, so the command has been handled on return. The 1 in the high word marks it as
        // coming from an accelerator.
        Send(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        // Nonzero tells the message loop that the key is used up and must not be translated or
        // dispatched. The first matching entry wins.
        return 1;
    }
    return 0;
}

namespace cgtest {

// Queue the id before the code under test opens the menu, since an empty queue counts as a
// dismissal.
void QueueMenuChoice(UINT id) { g_menuChoices.push_back(id); }

}  // namespace cgtest

namespace cgtest {

// Gives a copy that later pop-ups do not change; it is empty, with size 0 by 0, until one has been
// painted on the null display.
std::vector<uint32_t> LastPopupPixels(int* width, int* height) {
    if (width) *width = g_lastPopupWidth;
    if (height) *height = g_lastPopupHeight;
    return g_lastPopupPixels;
}

}  // namespace cgtest
