// Scroll bars (controls, and the stored values of windows' own bars), track bars, up-down
// controls and progress bars.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Implements the scroll bar, track bar, up-down and progress controls, and the scroll bars that
// windows carry themselves. Each control procedure finds its window, gets its state from
// w.control, creating it on first use, and switches on the message. User actions go to the parent
// through ScrollNotify; a scroll bar control only reports and waits for its owner to set the
// position, while track bars and up-downs move themselves. A window's own bars have no control
// behind them: their values sit in a map that the Set and Get functions use, PaintWindowBars draws
// and TrackWindowBar reads when the mouse is pressed. RegisterScrollClasses must run before such
// controls can be created.
struct Range {
    int min = 0, max = 100, page = 0, pos = 0;
    int Clamp(int v) const {
        // With a page, the last position is the one where the page's end reaches max: 0 to 100
        // with page 10 stops at 91. Without a page it is max itself.
        int hi = page > 0 ? std::max(min, max - page + 1) : max;
        // A page larger than the range would put hi below min, and std::clamp needs ordered
        // bounds, so the result is then min.
        return std::clamp(v, min, std::max(min, hi));
    }
};

// Gives null for a window that is not a child, so such controls notify nobody.
HWND ParentOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->IsChild() ? w->parent : nullptr;
}

bool Vertical(const Window& w, DWORD flag) { return (w.style & flag) != 0; }

// Sends WM_VSCROLL or WM_HSCROLL at once, with the control's handle in lParam. The position is cut
// to 16 bits, so 70000 arrives as 4464; larger positions must be asked for from the control. The
// parent's handler runs before this returns.
void ScrollNotify(HWND hwnd, bool vertical, int code, int pos) {
    if (HWND p = ParentOf(hwnd))
        Send(p, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, uint16_t(pos)), reinterpret_cast<LPARAM>(hwnd));
}

// ---- scroll bar controls ----

struct ScrollState {
    // range.pos is the position the owner has set; dragging does not change it.
    Range range;
    // The position under the mouse during a drag, shown and reported in place of range.pos.
    int trackPos = 0;
    bool dragging = false;
    // Pixels from the thumb's start to where it was pressed, so the thumb does not jump under the
    // mouse.
    int grab = 0;
};

// Pixels taken by the arrow box at each end, for scroll bar controls and windows' own bars alike.
constexpr int kArrow = 16;

// The cast is unchecked, so this may be called only for windows that ScrollBarProc serves.
ScrollState& ScrollOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ScrollState>();
    return *static_cast<ScrollState*>(w.control.get());
}

// The thumb's place along the bar (pixels from the start of the track) and its length.
void Thumb(HWND hwnd, const ScrollState& s, bool vertical, int* at, int* length, int* track) {
    RECT r;
    GetClientRect(hwnd, &r);
    int total = vertical ? r.bottom : r.right;
    *track = std::max(0, total - 2 * kArrow);
    // Both ends count, so 0 to 100 spans 101 positions.
    int span = std::max(1, s.range.max - s.range.min + 1);
    // Without a page the thumb stands for about a tenth of the range. On a 132-pixel bar the track
    // is 100, and for 0 to 100 the thumb is 100 * 10 / 101 = 9 pixels.
    int page = s.range.page > 0 ? s.range.page : std::max(1, span / 10);
    *length = std::clamp(int(int64_t(*track) * page / span), 8, std::max(8, *track));
    int room = std::max(0, *track - *length);
    // The number of steps up to the last position Range::Clamp allows, so the thumb then touches
    // the far arrow. In the example, position 100 gives 16 + 91 * 100 / 100 = 107, and the 9-pixel
    // thumb ends at 116, where the arrow begins.
    int travel = std::max(1, span - (s.range.page > 0 ? s.range.page : 1));
    // During a drag the thumb follows the mouse even if the owner has not set the position yet.
    int pos = s.dragging ? s.trackPos : s.range.pos;
    *at = kArrow + int(int64_t(room) * (pos - s.range.min) / travel);
}

// Mouse input leads only to notifications here; range.pos changes through the SBM_ messages, which
// the owner sends in reply.
LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    ScrollState& s = ScrollOf(*w);
    bool vertical = Vertical(*w, SBS_VERT);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
            RECT a = vertical ? RECT{0, 0, r.right, kArrow} : RECT{0, 0, kArrow, r.bottom};
            RECT b = vertical ? RECT{0, r.bottom - kArrow, r.right, r.bottom} : RECT{r.right - kArrow, 0, r.right, r.bottom};
            const bool enabled = IsWindowEnabled(hwnd) != 0;
            DrawArrowBox(hdc, a, vertical ? 0 : 2, false, enabled);
            DrawArrowBox(hdc, b, vertical ? 1 : 3, false, enabled);
            int at, length, track;
            Thumb(hwnd, s, vertical, &at, &length, &track);
            // A disabled bar, or one whose track is no longer than the smallest thumb, shows no
            // thumb.
            if (track > 8 && IsWindowEnabled(hwnd)) {
                RECT t = vertical ? RECT{0, at, r.right, at + length} : RECT{at, 0, at + length, r.bottom};
                DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        // WM_PAINT fills the whole client area, so erasing first would only cause flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: {
            int p = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            RECT r;
            GetClientRect(hwnd, &r);
            int total = vertical ? r.bottom : r.right;
            int at, length, track;
            Thumb(hwnd, s, vertical, &at, &length, &track);
            // Without the capture, moves and the button's release outside the bar would be lost.
            SetCapture(hwnd);
            // The tests run from the arrows inwards, and what remains is the thumb. Line and page
            // codes carry no position; the owner works out the new one.
            if (p < kArrow) ScrollNotify(hwnd, vertical, SB_LINEUP, 0);
            else if (p >= total - kArrow) ScrollNotify(hwnd, vertical, SB_LINEDOWN, 0);
            else if (p < at) ScrollNotify(hwnd, vertical, SB_PAGEUP, 0);
            else if (p >= at + length) ScrollNotify(hwnd, vertical, SB_PAGEDOWN, 0);
            else {
                s.dragging = true;
                // Starting from the current position makes the first move report only a real
                // change.
                s.trackPos = s.range.pos;
                s.grab = p - at;
                ScrollNotify(hwnd, vertical, SB_THUMBTRACK, s.trackPos);
            }
            return 0;
        }
        case WM_MOUSEMOVE: {
            if (!s.dragging) return 0;
            int p = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            int at, length, track;
            Thumb(hwnd, s, vertical, &at, &length, &track);
            int room = std::max(1, track - length);
            int travel = std::max(1, s.range.max - s.range.min + 1 - (s.range.page > 0 ? s.range.page : 1));
            // The reverse of Thumb. With track 100, thumb 9 and 100 steps, a grab at 4 and the
            // mouse at 66 give (66 - 4 - 16) * 100 / 91 = 50.
            int pos = s.range.Clamp(s.range.min + int(int64_t(p - s.grab - kArrow) * travel / room));
            // Many mouse moves fall on the same position; only a change is drawn and reported.
            if (pos != s.trackPos) {
                s.trackPos = pos;
                InvalidateRect(hwnd, nullptr, FALSE);
                ScrollNotify(hwnd, vertical, SB_THUMBTRACK, pos);
            }
            return 0;
        }
        case WM_LBUTTONUP:
            // The capture may have gone to another window in the meantime, and must not be taken
            // from it.
            if (GetCapture() == hwnd) ReleaseCapture();
            if (s.dragging) {
                s.dragging = false;
                // Gives the final position of a drag. SB_ENDSCROLL follows on every release, also
                // after a click on an arrow or the track.
                ScrollNotify(hwnd, vertical, SB_THUMBPOSITION, s.trackPos);
            }
            ScrollNotify(hwnd, vertical, SB_ENDSCROLL, 0);
            return 0;
        // lParam asks for a redraw. The previous position is returned, not the clamped new one.
        case SBM_SETPOS: {
            int old = s.range.pos;
            s.range.pos = s.range.Clamp(int(wParam));
            if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case SBM_GETPOS: return s.range.pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW:
            s.range.min = int(wParam);
            // A maximum below the minimum is raised to it, so the range is never reversed.
            s.range.max = std::max(int(wParam), int(lParam));
            // The old position may lie outside the new range.
            s.range.pos = s.range.Clamp(s.range.pos);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case SBM_GETRANGE:
            // Both parameters are addresses to fill, and either may be null.
            if (wParam) *reinterpret_cast<int*>(wParam) = s.range.min;
            if (lParam) *reinterpret_cast<int*>(lParam) = s.range.max;
            return 0;
        // Changes only the fields named in fMask and returns the resulting position.
        case SBM_SETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!info) return s.range.pos;
            if (info->fMask & SIF_RANGE) {
                s.range.min = info->nMin;
                s.range.max = std::max(info->nMin, info->nMax);
            }
            // nPage is unsigned; the cap keeps it from turning negative as an int.
            if (info->fMask & SIF_PAGE) s.range.page = int(std::min<UINT>(info->nPage, 0x7FFFFFFF));
            if (info->fMask & SIF_POS) s.range.pos = info->nPos;
            // Clamped once, after range and page are in place, because both set the limit. Range 0
            // to 100, page 10 and position 95 sent together give 91.
            s.range.pos = s.range.Clamp(s.range.pos);
            if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
            return s.range.pos;
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!info) return FALSE;
            if (info->fMask & SIF_RANGE) info->nMin = s.range.min, info->nMax = s.range.max;
            if (info->fMask & SIF_PAGE) info->nPage = UINT(s.range.page);
            if (info->fMask & SIF_POS) info->nPos = s.range.pos;
            // The full position of a running drag, without the 16-bit cut of the notification.
            if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.dragging ? s.trackPos : s.range.pos;
            return TRUE;
        }
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The values of windows' own scroll bars, kept per window.
std::map<std::pair<HWND, int>, Range>& WindowBars() {
    // The key is the window and SB_HORZ or SB_VERT. Adding entries to a std::map leaves pointers
    // to the others valid, which WindowBar's callers rely on.
    static std::map<std::pair<HWND, int>, Range> bars;
    return bars;
}

// ---- track bars ----

struct TrackState {
    Range range{0, 100, 0, 0};
    // The step of an arrow key; pageSize is the step of the page keys and of a click beside the
    // thumb.
    int line = 1;
    int pageSize = 20;
    int ticFreq = 1;
    bool dragging = false;
    bool pressed = false;  // the left button went down on the bar and is not up yet
};

// As with ScrollOf, the unchecked cast is right only for windows of this control's own class.
TrackState& TrackOf(Window& w) {
    if (!w.control) w.control = std::make_shared<TrackState>();
    return *static_cast<TrackState*>(w.control.get());
}

// The thumb's fixed length in pixels along the bar; unlike a scroll bar's, it does not depend on
// the range.
constexpr int kThumb = 10;

// The distance the thumb's start can move: the bar less the thumb and 2 pixels at each end, so 114
// pixels give 100. It is at least 1 because PosAt divides by it.
int TrackLength(HWND hwnd, bool vertical) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, int((vertical ? r.bottom : r.right) - kThumb - 4));
}

// Finds the position whose thumb would have its middle under pixel p.
int PosAt(HWND hwnd, const TrackState& t, bool vertical, int p) {
    int length = TrackLength(hwnd, vertical);
    int span = t.range.max - t.range.min;
    int off = std::clamp(p - 2 - kThumb / 2, 0, length);
    // Adding half the length rounds to the nearest position. With length 100 and range 0 to 10, p
    // = 62 gives off 55 and (550 + 50) / 100 = 6, while p = 61 gives 5.
    return t.range.min + int((int64_t(off) * span + length / 2) / length);
}

// The pixel where the thumb starts, the counterpart of PosAt: position 6 of 0 to 10 on length 100
// gives 62. The span is at least 1, so an empty range does not divide by zero.
int PixelOf(HWND hwnd, const TrackState& t, bool vertical) {
    int span = std::max(1, t.range.max - t.range.min);
    return 2 + int(int64_t(TrackLength(hwnd, vertical)) * (t.range.pos - t.range.min) / span);
}

// Moves the bar on the user's behalf. The position is stored before the parent is told, so a
// handler that asks for it gets the new one. The notification goes out even if clamping left the
// position unchanged; only the redraw is skipped.
void TrackTo(HWND hwnd, TrackState& t, bool vertical, int pos, int code) {
    pos = std::clamp(pos, t.range.min, t.range.max);
    if (pos != t.range.pos) {
        t.range.pos = pos;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    ScrollNotify(hwnd, vertical, code, pos);
}

// Programs set the position silently through the TBM_ messages; user input goes through TrackTo,
// which also notifies the parent.
LRESULT CALLBACK TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    TrackState& t = TrackOf(*w);
    bool vertical = Vertical(*w, TBS_VERT);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            HWND parent = ParentOf(hwnd);
            // The parent may supply the background brush, as for a static control; with no parent
            // or no brush the button face colour is used.
            HBRUSH back = parent ? reinterpret_cast<HBRUSH>(Send(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                                                 reinterpret_cast<LPARAM>(hwnd)))
                                 : nullptr;
            FillRect(hdc, &r, back ? back : GetSysColorBrush(COLOR_BTNFACE));
            int mid = vertical ? r.right / 2 : r.bottom / 2;
            RECT channel = vertical ? RECT{mid - 2, 2, mid + 2, r.bottom - 2} : RECT{2, mid - 2, r.right - 2, mid + 2};
            DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
            int at = PixelOf(hwnd, t, vertical);
            RECT thumb = vertical ? RECT{mid - 8, at, mid + 8, at + kThumb} : RECT{at, mid - 8, at + kThumb, mid + 8};
            DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
            if (GetFocus() == hwnd) DrawFocusRect(hdc, &r);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        // Makes a dialog pass the arrow keys to the bar instead of moving the focus with them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        // The focus rectangle is part of the painting, so gaining or losing the focus needs a
        // redraw.
        case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            t.pressed = true;
            int p = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            int at = PixelOf(hwnd, t, vertical);
            if (p >= at && p < at + kThumb) {
                t.dragging = true;
                SetCapture(hwnd);
                // A drag is announced with the current position before the mouse has moved.
                ScrollNotify(hwnd, vertical, TB_THUMBTRACK, t.range.pos);
            } else {
                // A click beside the thumb moves one page towards the mouse: from 50 with page 20,
                // a click before the thumb gives 30. No drag begins, so TB_ENDTRACK follows at
                // once.
                TrackTo(hwnd, t, vertical, t.range.pos + (p < at ? -t.pageSize : t.pageSize), p < at ? TB_PAGEUP : TB_PAGEDOWN);
                ScrollNotify(hwnd, vertical, TB_ENDTRACK, t.range.pos);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (t.dragging) {
                int p = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
                int pos = PosAt(hwnd, t, vertical, p);
                // TrackTo notifies even without a change, so moves within the same position are
                // stopped here.
                if (pos != t.range.pos) TrackTo(hwnd, t, vertical, pos, TB_THUMBTRACK);
            }
            return 0;
        case WM_LBUTTONUP:
            if (t.dragging) {
                t.dragging = false;
                if (GetCapture() == hwnd) ReleaseCapture();
                // The parent hears the final position first, then the end of the track, and
                // NM_RELEASEDCAPTURE last.
                ScrollNotify(hwnd, vertical, TB_THUMBPOSITION, t.range.pos);
                ScrollNotify(hwnd, vertical, TB_ENDTRACK, t.range.pos);
            }
            if (t.pressed) {
                // the bar lets the mouse go: its parent hears it once per press
                t.pressed = false;
                HWND parent = ParentOf(hwnd);
                // The structure lives on the stack and is valid only while Send runs.
                NMHDR n{hwnd, UINT_PTR(w->id), UINT(NM_RELEASEDCAPTURE)};
                if (parent) Send(parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n));
            }
            return 0;
        case WM_KEYDOWN: {
            // pos may leave the range here; TrackTo clamps it.
            int code = -1, pos = t.range.pos;
            switch (wParam) {
                case VK_LEFT:
                case VK_UP: code = TB_LINEUP, pos -= t.line; break;
                case VK_RIGHT:
                case VK_DOWN: code = TB_LINEDOWN, pos += t.line; break;
                case VK_PRIOR: code = TB_PAGEUP, pos -= t.pageSize; break;
                case VK_NEXT: code = TB_PAGEDOWN, pos += t.pageSize; break;
                case VK_HOME: code = TB_TOP, pos = t.range.min; break;
                case VK_END: code = TB_BOTTOM, pos = t.range.max; break;
                // Other keys cause no notification.
                default: return 0;
            }
            TrackTo(hwnd, t, vertical, pos, code);
            return 0;
        }
        case WM_KEYUP:
            // The same keys that move the bar in WM_KEYDOWN end the track when released. A held
            // key sends several moves but only one TB_ENDTRACK.
            if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
                wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
                ScrollNotify(hwnd, vertical, TB_ENDTRACK, t.range.pos);
            return 0;
        case TBM_GETPOS: return t.range.pos;
        case TBM_GETRANGEMIN: return t.range.min;
        case TBM_GETRANGEMAX: return t.range.max;
        // wParam asks for the redraw and lParam holds the position. The parent is not notified.
        case TBM_SETPOS:
            t.range.pos = std::clamp(int(lParam), t.range.min, t.range.max);
            if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case TBM_SETRANGE:
            // Both ends are packed into lParam as signed 16-bit values, so a minimum of -50 works;
            // wider ranges need the two separate messages below.
            t.range.min = int(short(LOWORD(lParam)));
            t.range.max = std::max(t.range.min, int(short(HIWORD(lParam))));
            t.range.pos = std::clamp(t.range.pos, t.range.min, t.range.max);
            if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case TBM_SETRANGEMIN:
            // The minimum stops at the present maximum: 150 on a range of 0 to 100 becomes 100.
            // Where both ends move up, the maximum must therefore be set first.
            t.range.min = std::min(int(lParam), t.range.max);
            t.range.pos = std::clamp(t.range.pos, t.range.min, t.range.max);
            if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case TBM_SETRANGEMAX:
            // Likewise the maximum cannot go below the present minimum.
            t.range.max = std::max(int(lParam), t.range.min);
            t.range.pos = std::clamp(t.range.pos, t.range.min, t.range.max);
            if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case TBM_SETTICFREQ: t.ticFreq = std::max(1, int(wParam)); return 0;
        case TBM_SETPAGESIZE: {
            int old = t.pageSize;
            t.pageSize = int(lParam);
            return old;
        }
        case TBM_GETPAGESIZE: return t.pageSize;
        case TBM_SETLINESIZE: {
            int old = t.line;
            t.line = int(lParam);
            return old;
        }
        case TBM_GETLINESIZE: return t.line;
        case TBM_SETTIC:
        case TBM_CLEARTICS:
        case TBM_SETSEL: return TRUE;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// ---- up-down controls ----

struct UpDownState {
    int min = 100, max = 0, pos = 0;  // the Win32 defaults: counting down
    // Only a handle is kept and the buddy may be destroyed first, so the text functions check it
    // with IsWindow.
    HWND buddy = nullptr;
    int pressed = 0;  // +1 the up half, -1 the down half
};

// Created on first use like the other controls' state, and only for up-down windows.
UpDownState& UpDownOf(Window& w) {
    if (!w.control) w.control = std::make_shared<UpDownState>();
    return *static_cast<UpDownState*>(w.control.get());
}

// Writes the position into the buddy, if the style asks for it. 16 bytes hold the longest int, 11
// characters and the end mark.
void SetBuddyText(Window& w, const UpDownState& u) {
    if (!(w.style & UDS_SETBUDDYINT) || !u.buddy || !IsWindow(u.buddy)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", u.pos);
    SetWindowTextA(u.buddy, text);
}

// The user may have typed into the buddy, so its text is read back before the position is used or
// reported.
void ReadBuddy(UpDownState& u, DWORD style) {
    if (!(style & UDS_SETBUDDYINT) || !u.buddy || !IsWindow(u.buddy)) return;
    char text[32] = "";
    GetWindowTextA(u.buddy, text, sizeof text);
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Text that does not begin with a number keeps the old position; "12abc" gives 12. The value
    // is not limited to the control's range here; Step does that after adding.
    if (end != text) u.pos = int(std::clamp<long>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Carries out one click or key press: reads the buddy, asks the parent, moves, shows the result
// and notifies. direction is +1 for up and -1 for down.
void Step(HWND hwnd, int direction) {
    Window* w = Find(hwnd);
    UpDownState& u = UpDownOf(*w);
    ReadBuddy(u, w->style);
    // "up" moves towards max, whichever way round the range is
    int delta = (u.max >= u.min ? 1 : -1) * direction;
    HWND parent = ParentOf(hwnd);
    if (parent) {
        // The parent sees the step before it happens. It may refuse with a nonzero result or
        // change iDelta.
        NMUPDOWN n{{hwnd, UINT_PTR(w->id), UINT(UDN_DELTAPOS)}, u.pos, delta};
        if (Send(parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n))) return;  // refused
        // The handler may have destroyed the control, and then its state is gone too.
        if (!(w = Find(hwnd))) return;
        delta = n.iDelta;
    }
    // The range may be reversed, so the limits are sorted before comparing.
    int lo = std::min(u.min, u.max), hi = std::max(u.min, u.max);
    // 64 bits, because a parent may return any iDelta and the sum could overflow an int.
    int64_t next = int64_t(u.pos) + delta;
    // Wrapping goes to the opposite end and does not carry the excess: in 0 to 10, position 9 plus
    // 5 gives 0 with UDS_WRAP and 10 without.
    if (next < lo) next = (w->style & UDS_WRAP) ? hi : lo;
    else if (next > hi) next = (w->style & UDS_WRAP) ? lo : hi;
    u.pos = int(next);
    SetBuddyText(*w, u);
    if (parent) ScrollNotify(hwnd, !(w->style & UDS_HORZ), SB_THUMBPOSITION, u.pos);
    // Looked up again because the notification before it may have destroyed the window.
    if (parent && (w = Find(hwnd))) ScrollNotify(hwnd, !(w->style & UDS_HORZ), SB_ENDSCROLL, u.pos);
}

// Remembers the buddy and, with an alignment style, makes room for the control at its edge.
void AttachBuddy(HWND hwnd, HWND buddy) {
    Window* w = Find(hwnd);
    if (!w) return;
    UpDownState& u = UpDownOf(*w);
    u.buddy = buddy;
    Window* b = Find(buddy);
    // The buddy is already stored, so without alignment it still works and only the placing is
    // skipped.
    if (!b || !(w->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    // the up-down sits at the buddy's edge and the buddy gives it room
    int width = std::max(w->Width(), 12);
    // A copy, because the first MoveWindow changes the buddy's rectangle while the second still
    // needs the old edges. Aligned right with width 16, a buddy from 10 to 110 shrinks to 10 to 94
    // and the control takes 94 to 110.
    RECT br = b->rect;
    if (w->style & UDS_ALIGNRIGHT) {
        MoveWindow(buddy, br.left, br.top, std::max<int>(1, br.right - br.left - width), br.bottom - br.top, TRUE);
        MoveWindow(hwnd, br.right - width, br.top, width, br.bottom - br.top, TRUE);
    } else {
        MoveWindow(buddy, br.left + width, br.top, std::max<int>(1, br.right - br.left - width), br.bottom - br.top, TRUE);
        MoveWindow(hwnd, br.left, br.top, width, br.bottom - br.top, TRUE);
    }
}

// Clicks and keys go through Step, which asks and notifies the parent; the UDM_ messages change
// the state without doing so.
LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    UpDownState& u = UpDownOf(*w);
    bool horizontal = (w->style & UDS_HORZ) != 0;
    switch (message) {
        case WM_CREATE:
            if ((w->style & UDS_AUTOBUDDY) && w->IsChild()) {
                // the buddy is the control made just before it
                HWND prev = GetWindow(hwnd, GW_HWNDPREV);
                if (prev) AttachBuddy(hwnd, prev);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            RECT a = horizontal ? RECT{0, 0, r.right / 2, r.bottom} : RECT{0, 0, r.right, r.bottom / 2};
            RECT b = horizontal ? RECT{r.right / 2, 0, r.right, r.bottom} : RECT{0, r.bottom / 2, r.right, r.bottom};
            const bool enabled = IsWindowEnabled(hwnd) != 0;
            // Upright, the first box is the up half (+1); lying flat, the first box is the left
            // one, which counts down (-1).
            DrawArrowBox(hdc, a, horizontal ? 2 : 0, u.pressed == (horizontal ? -1 : 1), enabled);
            DrawArrowBox(hdc, b, horizontal ? 3 : 1, u.pressed == (horizontal ? 1 : -1), enabled);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click.
        // Without this case every other fast click would be lost.
        case WM_LBUTTONDBLCLK: {
            RECT r;
            GetClientRect(hwnd, &r);
            int direction = horizontal ? (GET_X_LPARAM(lParam) >= r.right / 2 ? 1 : -1)
                                       : (GET_Y_LPARAM(lParam) < r.bottom / 2 ? 1 : -1);
            u.pressed = direction;
            InvalidateRect(hwnd, nullptr, FALSE);
            // Step comes last because its notifications can destroy the window, and nothing here
            // touches it afterwards.
            Step(hwnd, direction);
            return 0;
        }
        case WM_LBUTTONUP:
            if ((w = Find(hwnd))) {
                UpDownOf(*w).pressed = 0;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_RIGHT) Step(hwnd, 1);
            else if (wParam == VK_DOWN || wParam == VK_LEFT) Step(hwnd, -1);
            return 0;
        case UDM_SETRANGE:
            // The maximum is in the low word and the minimum in the high word, both signed. The
            // position is not clamped now; the next step does it.
            u.max = int(short(LOWORD(lParam)));
            u.min = int(short(HIWORD(lParam)));
            return 0;
        case UDM_GETRANGE: return MAKELRESULT(uint16_t(u.max), uint16_t(u.min));
        case UDM_SETRANGE32:
            u.min = int(wParam);
            u.max = int(lParam);
            return 0;
        case UDM_GETRANGE32:
            if (wParam) *reinterpret_cast<int*>(wParam) = u.min;
            if (lParam) *reinterpret_cast<int*>(lParam) = u.max;
            return 0;
        // The 16-bit form takes a signed low word, the other one all of lParam. The buddy's text
        // is updated, but the parent is not notified.
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            int old = u.pos;
            int v = message == UDM_SETPOS ? int(short(LOWORD(lParam))) : int(lParam);
            // std::clamp needs ordered bounds, and a range counting down has min above max.
            u.pos = std::clamp(v, std::min(u.min, u.max), std::max(u.min, u.max));
            SetBuddyText(*w, u);
            return old;
        }
        case UDM_GETPOS:
            // Numbers typed into the buddy count as the position, so they are read first.
            ReadBuddy(u, w->style);
            return MAKELRESULT(uint16_t(u.pos), 0);
        case UDM_GETPOS32:
            ReadBuddy(u, w->style);
            return u.pos;
        case UDM_SETBUDDY: {
            // Saved before AttachBuddy overwrites it, as the sender gets the previous buddy back.
            HWND old = u.buddy;
            AttachBuddy(hwnd, reinterpret_cast<HWND>(wParam));
            return reinterpret_cast<LRESULT>(old);
        }
        case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(u.buddy);
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// ---- progress bars ----

struct ProgressState {
    int low = 0, high = 100, pos = 0, step = 10;
};

// The unchecked cast holds only for windows of the progress class.
ProgressState& ProgressOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ProgressState>();
    return *static_cast<ProgressState*>(w.control.get());
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    ProgressState& p = ProgressOf(*w);
    // The common way to move the bar: clamps, redraws only on a change and returns the old
    // position. It takes 64 bits so that callers can pass a sum that does not fit an int.
    auto setPos = [&](int64_t v) {
        int old = p.pos;
        // If high is below low, the position stays at low and the bounds remain ordered.
        p.pos = int(std::clamp<int64_t>(v, p.low, std::max(p.low, p.high)));
        if (p.pos != old) InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    };
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
            int span = std::max(1, p.high - p.low);
            bool vertical = (w->style & PBS_VERTICAL) != 0;
            // One pixel on each side is left for the sunken edge.
            int inner = vertical ? r.bottom - 2 : r.right - 2;
            // The filled part grows in proportion: 200 inner pixels, range 0 to 100 and position
            // 25 give 50.
            int done = int(int64_t(inner) * (p.pos - p.low) / span);
            // An upright bar fills from the bottom, a flat one from the left.
            RECT bar = vertical ? RECT{1, r.bottom - 1 - done, r.right - 1, r.bottom - 1} : RECT{1, 1, 1 + done, r.bottom - 1};
            FillRect(hdc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case PBM_SETRANGE: {
            LRESULT old = MAKELRESULT(uint16_t(p.low), uint16_t(p.high));
            // The words are taken as unsigned, 0 to 65535; negative limits need PBM_SETRANGE32.
            p.low = LOWORD(lParam);
            p.high = HIWORD(lParam);
            // Brings the position into the new range.
            setPos(p.pos);
            // Needed even if the position did not change, because the filled share depends on the
            // range.
            InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case PBM_SETRANGE32: {
            LRESULT old = MAKELRESULT(uint16_t(p.low), uint16_t(p.high));
            p.low = int(wParam);
            p.high = int(lParam);
            setPos(p.pos);
            InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case PBM_GETRANGE: {
            if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{p.low, p.high};
            // The structure is optional; the result alone gives the low limit for a nonzero wParam
            // and the high limit otherwise.
            return wParam ? p.low : p.high;
        }
        case PBM_SETPOS: return setPos(int(wParam));
        case PBM_DELTAPOS: return setPos(int64_t(p.pos) + int(wParam));
        case PBM_SETSTEP: {
            int old = p.step;
            p.step = int(wParam);
            return old;
        }
        case PBM_STEPIT: {
            int old = p.pos;
            int64_t next = int64_t(p.pos) + p.step;
            // In 0 to 100, position 95 with step 10 reaches 105 and comes back as 5. Exactly 100
            // does not wrap, so a full bar can be seen.
            if (next > p.high) next = p.low + (next - p.high);  // it wraps, as the common control does
            setPos(next);
            return old;
        }
        case PBM_GETPOS: return p.pos;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Finds the stored values of a window's own bar. The result is null for a dead window, for any bar
// but SB_HORZ and SB_VERT, and, unless create is set, for a bar that has no values yet. The
// pointer stays good until the entry is erased, which happens here once its window is gone.
Range* WindowBar(HWND hwnd, int bar, bool create) {
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    auto& bars = WindowBars();
    auto it = bars.find({hwnd, bar});
    if (it != bars.end()) return &it->second;
    if (!create) return nullptr;
    // forget the bars of windows that are gone
    for (auto i = bars.begin(); i != bars.end();) i = IsWindow(i->first.first) ? std::next(i) : bars.erase(i);
    // A new entry starts with Range's defaults: 0 to 100, no page, position 0.
    return &bars[{hwnd, bar}];
}

// Thumb place and length along a bar of the given length (arrows at both ends).
void ThumbOf(const Range& r, int length, int* at, int* size) {
    // The same sums as in Thumb, but from a plain Range and length, without drag state. Both use
    // kArrow, so a change to one calculation belongs in the other too.
    int track = std::max(0, length - 2 * kArrow);
    int span = std::max(1, r.max - r.min + 1);
    int page = r.page > 0 ? r.page : std::max(1, span / 10);
    *size = std::clamp(int(int64_t(track) * page / span), 8, std::max(8, track));
    // For length 232, range 0 to 99 and page 25, the track is 200, the thumb 50 and the travel 75.
    // Position 75 puts the thumb at 16 + 150 * 75 / 75 = 166, and it ends at 216, where the arrow
    // begins.
    int travel = std::max(1, span - (r.page > 0 ? r.page : 1));
    *at = kArrow + int(int64_t(std::max(0, track - *size)) * (r.pos - r.min) / travel);
}

}  // namespace

// Draws the window's own bars into hdc, using stored values only; painting creates no entries.
void PaintWindowBars(Window& w, HDC hdc) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!HasWindowBar(w, bar)) continue;
        RECT br = WindowBarRect(w, bar);
        FillRect(hdc, &br, GetSysColorBrush(COLOR_SCROLLBAR));
        bool vertical = bar == SB_VERT;
        int length = vertical ? br.bottom - br.top : br.right - br.left;
        RECT a = vertical ? RECT{br.left, br.top, br.right, br.top + kArrow} : RECT{br.left, br.top, br.left + kArrow, br.bottom};
        RECT b = vertical ? RECT{br.left, br.bottom - kArrow, br.right, br.bottom}
                          : RECT{br.right - kArrow, br.top, br.right, br.bottom};
        DrawArrowBox(hdc, a, vertical ? 0 : 2, false, true);
        DrawArrowBox(hdc, b, vertical ? 1 : 3, false, true);
        Range* r = WindowBar(w.handle, bar, false);
        // Without stored values, or without room for the smallest thumb of 8 pixels between the
        // arrows, only the background and arrows are drawn.
        if (!r || length <= 2 * kArrow + 8) continue;
        int at, size;
        ThumbOf(*r, length, &at, &size);
        RECT t = vertical ? RECT{br.left, br.top + at, br.right, br.top + at + size}
                          : RECT{br.left + at, br.top, br.left + at + size, br.bottom};
        DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    // Where both bars meet, the square belongs to neither and must be filled separately.
    if (HasWindowBar(w, SB_VERT) && HasWindowBar(w, SB_HORZ)) {
        RECT v = WindowBarRect(w, SB_VERT), h = WindowBarRect(w, SB_HORZ);
        RECT corner{v.left, h.top, v.right, h.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// Handles a press on a window's own bar from start to end. It runs its own message loop and
// returns only when the button is up, the window is gone or the program quits. screen is the press
// in screen coordinates.
void TrackWindowBar(HWND hwnd, bool vertical, POINT screen) {
    Window* w = Find(hwnd);
    if (!w) return;
    int bar = vertical ? SB_VERT : SB_HORZ;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    RECT br = WindowBarRect(*w, bar);
    int length = vertical ? br.bottom - br.top : br.right - br.left;
    // Turns a screen point into pixels from the bar's start, the measure ThumbOf uses.
    auto along = [&](POINT s) { return vertical ? s.y - wr.top - br.top : s.x - wr.left - br.left; };
    int p = along(screen);
    Range none;
    Range* r = WindowBar(hwnd, bar, false);
    // The drag works on a copy, so the thumb's size and travel stay fixed even if the window
    // changes its range while handling the notifications.
    Range range = r ? *r : none;
    int at, size;
    ThumbOf(range, length, &at, &size);
    // The smallest thumb can overlap the arrows on a very short bar; the arrows win then.
    bool thumb = p >= at && p < at + size && p >= kArrow && p < length - kArrow;
    if (!thumb) {
        int code = p < kArrow ? SB_LINEUP : p >= length - kArrow ? SB_LINEDOWN : p < at ? SB_PAGEUP : SB_PAGEDOWN;
        // lParam is 0 for a window's own bar, where a control would pass its handle.
        Send(hwnd, message, MAKEWPARAM(code, 0), 0);
    }
    // follow the mouse until its button comes up
    int grab = p - at, pos = range.pos;
    // Keeps the mouse with this window; the former holder gets it back at the end.
    HWND old = SetCapture(hwnd);
    MSG m;
    for (;;) {
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // This inner loop took WM_QUIT, so it is put back for the outer loop to end as well.
            PostQuitMessage(int(m.wParam));
            break;
        }
        bool move = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
        bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
        if (!move && !up) {
            // Other messages go on as usual, so timers and painting continue during the drag. Any
            // of them may destroy the window, hence the check after the dispatch.
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (!IsWindow(hwnd)) return;
            continue;
        }
        if (thumb && move) {
            int track = std::max(1, length - 2 * kArrow - size);
            int travel = std::max(1, range.max - range.min + 1 - (range.page > 0 ? range.page : 1));
            // m.pt is in screen coordinates for client and non-client moves alike. With length
            // 232, thumb 50 and travel 75, dragging 30 pixels from position 0 gives 30 * 75 / 150
            // = 15.
            int next = range.Clamp(range.min + int(int64_t(along(m.pt) - grab - kArrow) * travel / track));
            // Only a new position is reported; the window itself decides whether to store it.
            if (next != pos) {
                pos = next;
                Send(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, uint16_t(pos)), 0);
                if (!IsWindow(hwnd)) return;
            }
        }
        if (up) break;
    }
    // The capture is settled before the last notifications, so their handlers may take it for
    // themselves.
    if (GetCapture() == hwnd) ReleaseCapture();
    if (old && IsWindow(old)) SetCapture(old);
    if (!IsWindow(hwnd)) return;
    // Sent only after a drag; SB_ENDSCROLL closes a press on the arrows or track too. Each Send
    // may destroy the window, so it is checked again in between.
    if (thumb) Send(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, uint16_t(pos)), 0);
    if (IsWindow(hwnd)) Send(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

// One WNDCLASSA is reused, with only procedure and name changed, as RegisterClassA keeps its own
// copy. CS_DBLCLKS is what brings UpDownProc its double clicks.
void RegisterScrollClasses() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpfnWndProc = ScrollBarProc;
    wc.lpszClassName = "ScrollBar";
    RegisterClassA(&wc);
    wc.lpfnWndProc = TrackBarProc;
    wc.lpszClassName = "msctls_trackbar32";
    RegisterClassA(&wc);
    wc.lpfnWndProc = UpDownProc;
    wc.lpszClassName = "msctls_updown32";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ProgressProc;
    wc.lpszClassName = "msctls_progress32";
    RegisterClassA(&wc);
}

}  // namespace user

using namespace user;

// With SB_CTL, hwnd is the scroll bar control itself and the work is passed to it; otherwise the
// window's stored bar is changed, and created if needed. Returns the position after clamping.
int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info) return 0;
    if (bar == SB_CTL) return int(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    Range* r = WindowBar(hwnd, bar, true);
    if (!r) return 0;
    if (info->fMask & SIF_RANGE) r->min = info->nMin, r->max = std::max(info->nMin, info->nMax);
    if (info->fMask & SIF_PAGE) r->page = int(std::min<UINT>(info->nPage, 0x7FFFFFFF));
    if (info->fMask & SIF_POS) r->pos = info->nPos;
    // Done after range and page are set, even if no position was given, since new limits can shut
    // out the old one.
    r->pos = r->Clamp(r->pos);
    int pos = r->pos;
    // A window's own bar lies outside its client area, so it is redrawn with the non-client parts.
    if (redraw)
        if (Window* w = Find(hwnd)) PaintNonClient(*w);
    return pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info) return FALSE;
    if (bar == SB_CTL) return BOOL(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    Range* r = WindowBar(hwnd, bar, false);
    // A bar that was never set reports all zeros here, not the 0 to 100 a new entry would start
    // with.
    Range none{0, 0, 0, 0};
    if (!r) {
        if (!IsWindow(hwnd)) return FALSE;
        r = &none;
    }
    if (info->fMask & SIF_RANGE) info->nMin = r->min, info->nMax = r->max;
    if (info->fMask & SIF_PAGE) info->nPage = UINT(r->page);
    if (info->fMask & SIF_POS) info->nPos = r->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = r->pos;
    return TRUE;
}

// Returns the position from before the call; the new one may differ from pos through clamping.
int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) return int(SendMessageA(hwnd, SBM_SETPOS, WPARAM(pos), redraw));
    Range* r = WindowBar(hwnd, bar, true);
    if (!r) return 0;
    int old = r->pos;
    r->pos = r->Clamp(pos);
    if (redraw)
        if (Window* w = Find(hwnd)) PaintNonClient(*w);
    return old;
}

// Returns 0 also when nothing is stored, so 0 alone does not show that a bar has values.
int WINAPI GetScrollPos(HWND hwnd, int bar) {
    if (bar == SB_CTL) return int(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
    Range* r = WindowBar(hwnd, bar, false);
    return r ? r->pos : 0;
}

// The page is kept, and the position is clamped to the new range with it.
BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (bar == SB_CTL) {
        SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(min), max);
        return IsWindow(hwnd);
    }
    Range* r = WindowBar(hwnd, bar, true);
    if (!r) return FALSE;
    r->min = min;
    r->max = std::max(min, max);
    r->pos = r->Clamp(r->pos);
    if (redraw)
        if (Window* w = Find(hwnd)) PaintNonClient(*w);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
    if (bar == SB_CTL) {
        SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
        return IsWindow(hwnd);
    }
    Range* r = WindowBar(hwnd, bar, false);
    // Either pointer may be null; a bar without values gives 0 and 0.
    if (min) *min = r ? r->min : 0;
    if (max) *max = r ? r->max : 0;
    return IsWindow(hwnd);
}

BOOL WINAPI ShowScrollBar(HWND hwnd, int, BOOL) { return IsWindow(hwnd); }
BOOL WINAPI EnableScrollBar(HWND hwnd, UINT, UINT) { return IsWindow(hwnd); }

// Nothing is left to do here, as RegisterScrollClasses registers the control classes.
void WINAPI InitCommonControls() {}
