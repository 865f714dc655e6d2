// Tool bars: rows of buttons with images cut from bitmap strips.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/commctrl.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Runs a tool bar window: it keeps a list of buttons, paints them with pictures cut from bitmap
// strips, and reports clicks to the parent as WM_COMMAND. The state hangs on the window and is
// created by the first message that reaches the procedure. Painting, hit testing and sizing share
// one layout pass, so what is drawn and what reacts to the mouse agree. A press is remembered on
// button-down and becomes a click on button-up inside the same button. Resting the mouse on a
// button starts a timer, which asks the parent for text and shows it in a small popup.
struct Strip {
    HBITMAP bitmap;
    int first;  // index of its first image
    int count;
    bool owned;  // loaded by the tool bar from a resource; a caller's bitmap stays the caller's
    HINSTANCE module;  // where a loaded one came from
    UINT_PTR id;
};

// The strips cover the image numbers 0 to images - 1 without gaps, each starting where the one
// before it ends. pressed and hover are indexes into buttons, -1 for none; a button can be deleted
// while they are set, so ShowTip and WM_LBUTTONUP check them against the current count first.
struct ToolBarState {
    std::vector<TBBUTTON> buttons;
    std::vector<Strip> strips;
    int images = 0;
    SIZE image{16, 15};
    // Seven more than the image both ways, the margin TB_SETBITMAPSIZE also applies: 16 + 7 = 23
    // and 15 + 7 = 22.
    SIZE button{23, 22};
    int pressed = -1;
    int hover = -1;     // the button under the mouse
    HWND tip = nullptr;  // the tip shown for it
};

constexpr UINT_PTR kTipTimer = 0x7470;

// Paints the popup from its own window text, which ShowTip set at creation, so the popup needs no
// state besides the window itself.
LRESULT CALLBACK TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(RGB(255, 255, 225));
        FillRect(hdc, &r, b);
        DeleteObject(b);
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        SelectObject(hdc, DefaultGuiFont());
        SetBkMode(hdc, TRANSPARENT);
        // Longer text is cut to 127 characters and the terminator.
        char text[128];
        GetWindowTextA(hwnd, text, sizeof text);
        RECT t{4, 0, r.right - 2, r.bottom};
        DrawTextA(hdc, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Mouse hits fall through to the window beneath, so the popup does not take the mouse from the
    // bar it describes.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Can be called with no tip up. The IsWindow test covers a popup that has already been destroyed,
// for instance along with its owner.
void HideTip(ToolBarState& t) {
    if (t.tip && IsWindow(t.tip)) DestroyWindow(t.tip);
    t.tip = nullptr;
}

// Called when the hover timer fires. It asks the parent for the text with TTN_NEEDTEXTA, measures
// it and opens a popup below the mouse pointer. It gives up quietly when the hovered button is
// gone, the bar has no parent to ask, or the text comes back empty.
void ShowTip(HWND hwnd, ToolBarState& t) {
    HideTip(t);
    if (t.hover < 0 || t.hover >= int(t.buttons.size())) return;
    Window* w = Find(hwnd);
    if (!w || !w->IsChild()) return;
    NMTTDISPINFOA info{};
    // idFrom carries the button's command id rather than its index, since that is how the parent
    // knows the button.
    info.hdr = NMHDR{hwnd, UINT_PTR(t.buttons[size_t(t.hover)].idCommand), UINT(TTN_NEEDTEXTA)};
    Send(w->parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // The parent may have filled szText to the last byte, so a terminator is forced before it is
    // read as a string.
    info.szText[sizeof info.szText - 1] = 0;
    std::string text;
    // The answer comes in one of three forms: a string resource id in lpszText, a pointer in
    // lpszText, or text written into szText. info starts zeroed, so a parent that fills just
    // szText leaves lpszText null and reaches the last branch.
    if (info.lpszText && IS_INTRESOURCE(info.lpszText)) {
        char buffer[128];
        if (LoadStringA(info.hinst, UINT(ULONG_PTR(info.lpszText)), buffer, sizeof buffer)) text = buffer;
    } else if (info.lpszText) {
        text = std::string(info.lpszText, strnlen(info.lpszText, 256));
    } else {
        text = info.szText;
    }
    // The parent ran its own code during the Send and may have destroyed the bar; in that case t
    // must not be touched again.
    if (text.empty() || !IsWindow(hwnd)) return;
    // The popup's window class is registered once, by the first tip shown, and then shared by the
    // other bars.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TipProc;
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpszClassName = TOOLTIPS_CLASSA;
        RegisterClassA(&wc);
        registered = true;
    }
    HDC hdc = GetDC(nullptr);
    SelectObject(hdc, DefaultGuiFont());
    SIZE size{0, 0};
    GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &size);
    ReleaseDC(nullptr, hdc);
    POINT at;
    GetCursorPos(&at);
    // Placed 20 pixels below the pointer so that it does not cover the spot being pointed at. The
    // bar is the owner, and the extra 10 by 6 pixels leave room for the frame and the text margins
    // TipProc uses.
    t.tip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, text.c_str(), WS_POPUP, at.x, at.y + 20,
                            size.cx + 10, size.cy + 6, hwnd, nullptr, nullptr, nullptr);
    // SW_SHOWNA shows the popup without activating it, so the keyboard focus stays where it was.
    if (t.tip) ShowWindow(t.tip, SW_SHOWNA);
}

constexpr int kSeparator = 8;

// Creates the state on first use. The cast is unchecked, so control must hold nothing but a
// ToolBarState for windows of this class.
ToolBarState& BarOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ToolBarState>();
    return *static_cast<ToolBarState*>(w.control.get());
}

// Gives one rectangle per button, hidden ones included, so that rects[i] belongs to buttons[i].
// Starting at (2, 2) with 23 by 22 buttons, a button, a default separator and a button span x 2 to
// 25, 25 to 33 and 33 to 56. If the last one has TBSTATE_WRAP, the next starts at (2, 24).
std::vector<RECT> Layout(const ToolBarState& t) {
    std::vector<RECT> rects;
    int x = 2, y = 2;
    for (const TBBUTTON& b : t.buttons) {
        if (b.fsState & TBSTATE_HIDDEN) {
            // An empty rectangle keeps the indexes in step, and PtInRect finds no point inside it,
            // so a hidden button cannot be hit.
            rects.push_back(RECT{x, y, x, y});
            continue;
        }
        // For a separator iBitmap is a width in pixels, not an image number; zero or less means
        // kSeparator.
        int w = (b.fsStyle & TBSTYLE_SEP) ? (b.iBitmap > 0 ? b.iBitmap : kSeparator) : t.button.cx;
        rects.push_back(RECT{x, y, x + w, y + t.button.cy});
        x += w;
        if (b.fsState & TBSTATE_WRAP) {
            x = 2;
            y += t.button.cy;
        }
    }
    return rects;
}

// Separators are skipped because their idCommand does not name a command, and one could otherwise
// shadow a real button with the same id. With duplicate ids the first button wins.
int IndexOf(const ToolBarState& t, int command) {
    for (size_t i = 0; i < t.buttons.size(); ++i)
        if (!(t.buttons[i].fsStyle & TBSTYLE_SEP) && t.buttons[i].idCommand == command) return int(i);
    return -1;
}

// Finds the strip that holds the image number and copies its cell. With a strip whose first is 4
// and count 3, image 6 is the third cell and starts at x = (6 - 4) * 16 = 32. A number outside the
// strips draws nothing.
void DrawImage(HDC hdc, const ToolBarState& t, int image, int x, int y, bool enabled) {
    for (const Strip& s : t.strips) {
        if (image < s.first || image >= s.first + s.count) continue;
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, s.bitmap);
        BitBlt(hdc, x, y, t.image.cx, t.image.cy, mem, (image - s.first) * t.image.cx, 0, SRCCOPY);
        // The old bitmap goes back in before the DC is deleted, so the strip's bitmap is free to
        // be selected again for the next button.
        SelectObject(mem, old);
        DeleteDC(mem);
        if (!enabled) {
            // greyed: every other pixel in the button face
            for (int j = 0; j < t.image.cy; ++j)
                for (int i = (j & 1); i < t.image.cx; i += 2) SetPixelV(hdc, x + i, y + j, GetSysColor(COLOR_BTNFACE));
        }
        return;
    }
}

// Updates the check state, then tells the parent. The command goes out last because the parent may
// change the buttons while handling it, which would leave b pointing at nothing valid.
void Click(HWND hwnd, ToolBarState& t, int i) {
    TBBUTTON& b = t.buttons[size_t(i)];
    // TBSTYLE_CHECKGROUP is made of several bits, one shared with TBSTYLE_CHECK. The whole mask is
    // compared, and before the plain check, or a group button would simply toggle.
    if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        // one down in the run of group buttons around it
        int a = i, z = i;
        while (a > 0 && (t.buttons[size_t(a - 1)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) --a;
        while (z + 1 < int(t.buttons.size()) && (t.buttons[size_t(z + 1)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
            ++z;
        // If buttons 1 to 3 are group buttons and 2 is clicked, a ends at 1 and z at 3; the three
        // are cleared and then 2 is set. Clicking the one already down leaves it down.
        for (int k = a; k <= z; ++k) t.buttons[size_t(k)].fsState &= ~TBSTATE_CHECKED;
        b.fsState |= TBSTATE_CHECKED;
    } else if (b.fsStyle & TBSTYLE_CHECK) {
        b.fsState ^= TBSTATE_CHECKED;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    Window* w = Find(hwnd);
    if (w && w->IsChild()) Send(w->parent, WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// The window procedure. count is taken once on entry and is the bound for index checks in the
// cases below.
LRESULT CALLBACK ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    ToolBarState& t = BarOf(*w);
    int count = int(t.buttons.size());
    auto byCommand = [&](WPARAM id) -> TBBUTTON* {
        int i = IndexOf(t, int(id));
        return i < 0 ? nullptr : &t.buttons[size_t(i)];
    };
    // Sets or clears one state bit of the button with this command id. The result says whether the
    // button exists, not whether anything changed; a repaint is asked for just on a real change,
    // so repeated calls do not flicker.
    auto setFlag = [&](WPARAM id, BYTE flag, bool on) -> LRESULT {
        TBBUTTON* b = byCommand(id);
        if (!b) return FALSE;
        BYTE before = b->fsState;
        if (on) b->fsState |= flag;
        else b->fsState &= ~flag;
        if (b->fsState != before) InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    };
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
            std::vector<RECT> rects = Layout(t);
            for (int i = 0; i < count; ++i) {
                const TBBUTTON& b = t.buttons[size_t(i)];
                RECT br = rects[size_t(i)];
                if (b.fsState & TBSTATE_HIDDEN) continue;
                if (b.fsStyle & TBSTYLE_SEP) {
                    RECT line{br.left + 3, br.top + 2, br.left + 5, br.bottom - 2};
                    DrawEdge(hdc, &line, EDGE_ETCHED, BF_LEFT);
                    continue;
                }
                // A button looks down when it is checked, held down by TB_PRESSBUTTON, or under a
                // mouse press in progress.
                bool down = (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) || i == t.pressed;
                if (down) {
                    if (b.fsState & TBSTATE_CHECKED) FillRect(hdc, &br, GetSysColorBrush(COLOR_3DLIGHT));
                    DrawEdge(hdc, &br, BDR_SUNKENOUTER, BF_RECT);
                } else if (!(w->style & TBSTYLE_FLAT)) {
                    DrawEdge(hdc, &br, BDR_RAISEDINNER, BF_RECT);
                }
                // Centres the image and shifts it one pixel when down. A 23 by 22 button at (2, 2)
                // with a 16 by 15 image draws at (5, 5), or at (6, 6) when pressed.
                int x = br.left + (br.right - br.left - t.image.cx) / 2 + (down ? 1 : 0);
                int y = br.top + (br.bottom - br.top - t.image.cy) / 2 + (down ? 1 : 0);
                DrawImage(hdc, t, b.iBitmap, x, y, (b.fsState & TBSTATE_ENABLED) != 0);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        // WM_PAINT fills the whole client area itself, so erasing first would add nothing but
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        // The second press of a fast pair arrives as a double click and is treated as an ordinary
        // press, so quick clicking loses none.
        case WM_LBUTTONDBLCLK: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            std::vector<RECT> rects = Layout(t);
            for (int i = 0; i < count; ++i) {
                const TBBUTTON& b = t.buttons[size_t(i)];
                if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED) || !PtInRect(&rects[size_t(i)], p)) continue;
                t.pressed = i;
                // a pressed button shows no tip, nor one due later where the mouse goes
                KillTimer(hwnd, kTipTimer);
                HideTip(t);
                // With the capture held, the button-up arrives here even when the mouse is let go
                // outside the bar.
                SetCapture(hwnd);
                InvalidateRect(hwnd, nullptr, TRUE);
                break;
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            int i = t.pressed;
            // Cleared before the capture is released, so that WM_CAPTURECHANGED finds no press to
            // cancel; i keeps the index for the click test.
            t.pressed = -1;
            if (GetCapture() == hwnd) ReleaseCapture();
            HideTip(t);
            if (i < 0 || i >= count) return 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            std::vector<RECT> rects = Layout(t);
            // Letting go outside the pressed button cancels the click.
            if (PtInRect(&rects[size_t(i)], POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Click(hwnd, t, i);
            return 0;
        }
        case WM_MOUSEMOVE: {
            if (!(w->style & TBSTYLE_TOOLTIPS)) return 0;
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            std::vector<RECT> rects = Layout(t);
            int over = -1;
            for (int i = 0; i < count; ++i)
                if (!(t.buttons[size_t(i)].fsStyle & TBSTYLE_SEP) && PtInRect(&rects[size_t(i)], p)) over = i;
            // The timer restarts when the mouse reaches another button, not on movement within
            // one, so the tip comes half a second after entering it.
            if (over != t.hover) {
                t.hover = over;
                HideTip(t);
                if (over >= 0) SetTimer(hwnd, kTipTimer, 500, nullptr);
                else KillTimer(hwnd, kTipTimer);
            }
            RECT client;
            GetClientRect(hwnd, &client);
            // the mouse leaving the bar is seen by capturing it while a button is under it
            if (over >= 0 && GetCapture() != hwnd) SetCapture(hwnd);
            else if (over < 0 && GetCapture() == hwnd && t.pressed < 0) ReleaseCapture();
            return 0;
        }
        case WM_TIMER:
            if (wParam == kTipTimer) {
                // Window timers repeat; killing it here makes this one fire once per hover.
                KillTimer(hwnd, kTipTimer);
                ShowTip(hwnd, t);
            }
            return 0;
        case WM_CAPTURECHANGED:
            // without the capture the bar no longer sees the mouse leave: the next move over
            // a button starts its tip afresh
            KillTimer(hwnd, kTipTimer);
            t.hover = -1;
            if (t.pressed >= 0) {
                t.pressed = -1;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case TB_BUTTONSTRUCTSIZE: return 0;
        case TB_SETBITMAPSIZE:
            // The button grows to fit the image plus 7 pixels and does not shrink: 24 by 24 images
            // turn the default 23 by 22 into 31 by 31, while 8 by 8 images leave it unchanged.
            t.image = SIZE{std::clamp<LONG>(LOWORD(lParam), 1, 256), std::clamp<LONG>(HIWORD(lParam), 1, 256)};
            t.button.cx = std::max<LONG>(t.button.cx, t.image.cx + 7);
            t.button.cy = std::max<LONG>(t.button.cy, t.image.cy + 7);
            return TRUE;
        case TB_SETBUTTONSIZE:
            t.button = SIZE{std::clamp<LONG>(LOWORD(lParam), 1, 512), std::clamp<LONG>(HIWORD(lParam), 1, 512)};
            return TRUE;
        case TB_GETBUTTONSIZE: return MAKELRESULT(t.button.cx, t.button.cy);
        // wParam is the number of images in the bitmap, and the result is the number of the first
        // one, which callers add to their own offsets. Without hInst, nID is itself a bitmap
        // handle, and it remains the caller's to delete.
        case TB_ADDBITMAP: {
            auto* add = reinterpret_cast<const TBADDBITMAP*>(lParam);
            if (!add || wParam > 4096) return -1;
            // the same resource again: a bar that switches its buttons does not grow
            if (add->hInst)
                for (const Strip& s : t.strips)
                    if (s.owned && s.module == add->hInst && s.id == add->nID) return s.first;
            HBITMAP bmp = add->hInst ? LoadBitmapA(add->hInst, MAKEINTRESOURCEA(add->nID))
                                     : reinterpret_cast<HBITMAP>(add->nID);
            if (!bmp) return -1;
            int first = t.images;
            int n = int(wParam);
            t.strips.push_back(Strip{bmp, first, n, add->hInst != nullptr, add->hInst, add->nID});
            t.images += n;
            return first;
        }
        // Swaps a bitmap the caller supplied by handle for another one. Strips the bar loaded
        // itself are passed over.
        case TB_REPLACEBITMAP: {
            auto* r = reinterpret_cast<const TBREPLACEBITMAP*>(lParam);
            if (!r || r->nButtons < 0) return FALSE;
            for (size_t i = 0; i < t.strips.size(); ++i) {
                Strip& s = t.strips[i];
                if (s.owned || r->hInstOld || s.bitmap != reinterpret_cast<HBITMAP>(r->nIDOld)) continue;
                HBITMAP bmp = r->hInstNew ? LoadBitmapA(r->hInstNew, MAKEINTRESOURCEA(r->nIDNew))
                                          : reinterpret_cast<HBITMAP>(r->nIDNew);
                if (!bmp) return FALSE;
                s = Strip{bmp, s.first, r->nButtons, r->hInstNew != nullptr};
                // the strips after it move to follow its new count
                int first = 0;
                // With counts 4, 3 and 5, replacing the middle strip by one of 6 gives firsts 0, 4
                // and 10, and 15 images in total.
                for (Strip& k : t.strips) k.first = first, first += k.count;
                t.images = first;
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case TB_ADDBUTTONSA: {
            auto* b = reinterpret_cast<const TBBUTTON*>(lParam);
            if (!b || wParam > 4096) return FALSE;
            t.buttons.insert(t.buttons.end(), b, b + wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TB_DELETEBUTTON:
            if (intptr_t(wParam) < 0 || int(wParam) >= count) return FALSE;
            t.buttons.erase(t.buttons.begin() + intptr_t(wParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case TB_GETBUTTON:
            if (intptr_t(wParam) < 0 || int(wParam) >= count || !lParam) return FALSE;
            *reinterpret_cast<TBBUTTON*>(lParam) = t.buttons[wParam];
            return TRUE;
        case TB_BUTTONCOUNT: return count;
        case TB_COMMANDTOINDEX: return IndexOf(t, int(wParam));
        case TB_GETITEMRECT: {
            if (intptr_t(wParam) < 0 || int(wParam) >= count || !lParam) return FALSE;
            *reinterpret_cast<RECT*>(lParam) = Layout(t)[wParam];
            return TRUE;
        }
        case TB_ENABLEBUTTON: return setFlag(wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
        case TB_CHECKBUTTON: return setFlag(wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
        case TB_PRESSBUTTON: return setFlag(wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
        case TB_HIDEBUTTON: return setFlag(wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
        case TB_ISBUTTONENABLED: {
            TBBUTTON* b = byCommand(wParam);
            return b && (b->fsState & TBSTATE_ENABLED);
        }
        case TB_ISBUTTONCHECKED: {
            TBBUTTON* b = byCommand(wParam);
            return b && (b->fsState & TBSTATE_CHECKED);
        }
        // Replaces the whole state byte, so bits missing from lParam are cleared, TBSTATE_ENABLED
        // among them.
        case TB_SETSTATE: {
            TBBUTTON* b = byCommand(wParam);
            if (!b) return FALSE;
            b->fsState = BYTE(LOWORD(lParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TB_GETSTATE: {
            TBBUTTON* b = byCommand(wParam);
            return b ? b->fsState : -1;
        }
        // Sizes the window to its rows without moving it. The three-piece row of Layout's example
        // ends at x 56 and y 24, giving 58 by 26; a bar without buttons still gets the height of
        // one row.
        case TB_AUTOSIZE: {
            std::vector<RECT> rects = Layout(t);
            LONG right = 0, bottom = t.button.cy + 4;
            for (const RECT& r : rects) right = std::max(right, r.right), bottom = std::max(bottom, r.bottom + 2);
            SetWindowPos(hwnd, nullptr, 0, 0, right + 2, bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_COMMAND:
            // the controls inside the bar (combo boxes) command the bar's parent
            if (lParam && w->IsChild()) return Send(w->parent, WM_COMMAND, wParam, lParam);
            return 0;
        case WM_DESTROY:
            HideTip(t);
            for (Strip& s : t.strips)
                if (s.owned) DeleteObject(s.bitmap);
            // The handles are dropped with their bitmaps, so a late message can neither draw with
            // a deleted bitmap nor delete it twice.
            t.strips.clear();
            return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is what makes the double-click messages arrive; ToolBarProc handles them as presses.
void RegisterToolBarClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ToolBarProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLBARCLASSNAMEA;
    RegisterClassA(&wc);
}

}  // namespace user
