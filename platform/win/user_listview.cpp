// List views in report mode: columns with captions and widths over rows of texts, each row
// with its item data and state, selected by mouse and keys, with the notifications the parent
// reads. Other view modes draw as the report view.
#include <algorithm>
#include <cstring>

#include "platform/win/commctrl.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Keeps a report-style list in memory and draws it: a fixed header strip on top, then rows of
// equal height starting at the first shown row. The window procedure hangs the state on the window
// at the first message and hands a reference to it to the helpers. Mouse, keys and item messages
// change row state through one routine, which sends the parent a notification as each row changes.
// Because the parent's handler runs in the middle of that work, the code asks whether the window
// still exists before it goes on. Hit testing, painting and item rectangles share the same two
// heights and must stay in step.
constexpr int kHeaderHeight = 18;
constexpr int kRowHeight = 16;

struct Column {
    std::string text;
    int width = 60;
    int fmt = LVCFMT_LEFT;
};

struct Row {
    // May be shorter than the column list; a cell without a text is drawn blank.
    std::vector<std::string> texts;  // one per column, at least the first
    LPARAM param = 0;
    UINT state = 0;
};

struct ListViewState {
    std::vector<Column> columns;
    std::vector<Row> rows;
    // Index into rows, pulled back into range when rows are deleted or the list scrolls.
    int top = 0;  // first row shown
    DWORD exStyle = 0;
};

// Creates the state on first use. The window owns it, so the returned reference dies with the
// window.
ListViewState& ListOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ListViewState>();
    return *static_cast<ListViewState*>(w.control.get());
}

// Counts whole rows below the header: a client height of 100 gives (100 - 18) / 16 = 5. The floor
// of 1 keeps paging moving in a window too short for one row.
int VisibleRows(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, int(r.bottom - kHeaderHeight) / kRowHeight);
}

// The notification lives on this stack frame, so the parent may read it only while the call runs.
// The handler can do anything meanwhile, even destroy the list, so callers must check the window
// afterwards.
void NotifyChanged(HWND hwnd, int item, UINT oldState, UINT newState, LPARAM param) {
    Window* w = Find(hwnd);
    if (!w || !w->IsChild()) return;
    NMLISTVIEW n{};
    n.hdr = NMHDR{hwnd, UINT_PTR(w->id), UINT(LVN_ITEMCHANGED)};
    n.iItem = item;
    n.uNewState = newState;
    n.uOldState = oldState;
    n.uChanged = LVIF_STATE;
    n.lParam = param;
    Send(w->parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n));
}

// Reports clicks and the Return key. The item is -1 when no row is concerned, and the parent has
// to expect that.
void NotifyActivate(HWND hwnd, UINT code, int item, POINT p) {
    Window* w = Find(hwnd);
    if (!w || !w->IsChild()) return;
    NMITEMACTIVATE n{};
    n.hdr = NMHDR{hwnd, UINT_PTR(w->id), code};
    n.iItem = item;
    n.ptAction = p;
    Send(w->parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n));
}

// Sets the state bits of mask on item (every item for -1), telling the parent of each change;
// a selected item in a single-selection view deselects the others first.
void SetState(HWND hwnd, ListViewState& l, int item, UINT state, UINT mask) {
    Window* w = Find(hwnd);
    const bool single = w && (w->style & LVS_SINGLESEL);
    if (item >= 0 && size_t(item) >= l.rows.size()) return;
    // Reacts only to selected or focused bits being switched on. The inner calls pass a state of
    // 0, so they cannot enter this branch again and the recursion stops one level down.
    if (item >= 0 && single && (mask & state & (LVIS_SELECTED | LVIS_FOCUSED)))
        for (size_t i = 0; i < l.rows.size(); ++i)
            if (int(i) != item && (l.rows[i].state & mask & state & (LVIS_SELECTED | LVIS_FOCUSED)))
                SetState(hwnd, l, int(i), 0, mask & state & (LVIS_SELECTED | LVIS_FOCUSED));
    // One loop serves both cases: item 3 gives the range 3 to 4, while -1 gives the whole list.
    const size_t first = item < 0 ? 0 : size_t(item), last = item < 0 ? l.rows.size() : size_t(item) + 1;
    // The row count is read again on each pass because the parent's handler may have removed rows.
    for (size_t i = first; i < last && i < l.rows.size(); ++i) {
        // Bits outside the mask survive: an old state of 3 with mask 2 and state 0 becomes 1.
        const UINT old = l.rows[i].state, now = (old & ~mask) | (state & mask);
        // A row that already has the wanted bits causes no notification, so repeating a call is
        // silent.
        if (old == now) continue;
        l.rows[i].state = now;
        NotifyChanged(hwnd, int(i), old, now, l.rows[i].param);
        // If the handler destroyed the window, the list state went with it and must not be touched
        // again.
        if (!IsWindow(hwnd)) return;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, ListViewState& l, int item) {
    if (item < 0) return;
    const int shown = VisibleRows(hwnd);
    // Scrolls by the least amount: with 5 rows shown from 0, item 7 moves the top to 7 - 5 + 1 =
    // 3, so rows 3 to 7 show.
    if (item < l.top) l.top = item;
    else if (item >= l.top + shown) l.top = item - shown + 1;
    // Callers may pass an item past the end of the list; the top still lands on an existing row,
    // or on 0 for an empty list.
    l.top = std::clamp(l.top, 0, std::max(0, int(l.rows.size()) - 1));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The inverse of the row placement in Paint: y = 50 with the top at 4 gives (50 - 18) / 16 + 4 =
// 6. The header and the space under the last row give -1. The x position plays no part.
int HitRow(ListViewState& l, POINT p) {
    if (p.y < kHeaderHeight) return -1;
    const int row = (p.y - kHeaderHeight) / kRowHeight + l.top;
    return row >= 0 && size_t(row) < l.rows.size() ? row : -1;
}

// Searches strictly after the given index, so -1 starts at row 0 and feeding back each result
// walks through the matches.
int Selected(const ListViewState& l, int after, UINT flags) {
    for (size_t i = size_t(std::max(after + 1, 0)); i < l.rows.size(); ++i) {
        // LVNI_ALL is zero and cannot be tested as a bit, hence the comparison.
        if (flags == LVNI_ALL) return int(i);
        if ((flags & LVNI_SELECTED) && (l.rows[i].state & LVIS_SELECTED)) return int(i);
        if ((flags & LVNI_FOCUSED) && (l.rows[i].state & LVIS_FOCUSED)) return int(i);
    }
    return -1;
}

void DrawText(HDC hdc, const std::string& text, RECT cell, int fmt) {
    // The low two bits of the format hold the alignment; other format bits are ignored here.
    UINT align = (fmt & 3) == LVCFMT_CENTER ? DT_CENTER : (fmt & 3) == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
    cell.left += 3;
    cell.right -= 3;
    // With 3 pixels taken off both sides, a column 6 pixels wide or less has no room and its text
    // is skipped.
    if (cell.right > cell.left)
        DrawTextA(hdc, text.c_str(), int(text.size()), &cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND hwnd, HDC hdc, ListViewState& l) {
    Window* w = Find(hwnd);
    const RECT r = BeginListPaint(hwnd, hdc);
    // the header: one raised button per column
    int x = 0;
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (const Column& c : l.columns) {
        RECT cell{x, 0, x + c.width, kHeaderHeight};
        DrawEdge(hdc, &cell, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        DrawText(hdc, c.text, cell, LVCFMT_CENTER);
        // After the loop x is the total width of the columns, which the selection band and grid
        // lines below rely on.
        x += c.width;
    }
    // Fills the header strip to the right of the last column, so it reaches across the window.
    if (x < r.right) {
        RECT rest{x, 0, r.right, kHeaderHeight};
        DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    const bool focused = GetFocus() == hwnd;
    // Without the focus the selection is hidden unless the style asks for it, and then it is drawn
    // in the button colour instead of the highlight.
    const bool showSelection = focused || (w->style & LVS_SHOWSELALWAYS);
    for (int i = l.top; i < int(l.rows.size()); ++i) {
        const int y = kHeaderHeight + (i - l.top) * kRowHeight;
        // Stops at the first row that starts below the client area, so a row cut off by the bottom
        // edge is still drawn.
        if (y >= r.bottom) break;
        const Row& row = l.rows[size_t(i)];
        const bool selected = (row.state & LVIS_SELECTED) && showSelection;
        if (selected) {
            RECT band{0, y, std::max<int>(x, 1), y + kRowHeight};
            FillRect(hdc, &band, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        }
        SetTextColor(hdc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        int cx = 0;
        for (size_t c = 0; c < l.columns.size(); ++c) {
            RECT cell{cx, y, cx + l.columns[c].width, y + kRowHeight};
            if (c < row.texts.size()) DrawText(hdc, row.texts[c], cell, c == 0 ? LVCFMT_LEFT | (l.columns[c].fmt & 3) : l.columns[c].fmt);
            cx += l.columns[c].width;
        }
        // Drawn after the band and texts, so the line also shows on a selected row.
        if (l.exStyle & LVS_EX_GRIDLINES) {
            RECT line{0, y + kRowHeight - 1, x, y + kRowHeight};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNFACE));
        }
    }
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string TextOf(const char* text) { return text ? std::string(text) : std::string(); }

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    ListViewState& l = ListOf(*w);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            Paint(hwnd, hdc, l);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Claims the erase as done, which keeps the default erase from running ahead of the paint.
        case WM_ERASEBKGND: return 1;
        // Asks a dialog to leave the arrow keys to the list instead of moving the focus with them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        // The selection looks different with and without the focus, so both changes need a
        // repaint.
        case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const int row = HitRow(l, p);
            // A click on the header or on empty space leaves the selection as it was, but is still
            // reported below with item -1.
            if (row >= 0) SetState(hwnd, l, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            if (!IsWindow(hwnd)) return 0;
            NotifyActivate(hwnd, message == WM_LBUTTONDOWN ? UINT(NM_CLICK) : UINT(NM_DBLCLK), row, p);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // Only the direction of the wheel counts: one message moves three rows, whatever the
            // size of the turn.
            const int delta = short(HIWORD(wParam)) > 0 ? -3 : 3;
            // The last page stays full: 20 rows with 5 visible stop at a top of 15.
            l.top = std::clamp(l.top + delta, 0, std::max(0, int(l.rows.size()) - VisibleRows(hwnd)));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_KEYDOWN: {
            if (l.rows.empty()) return 0;
            const int n = int(l.rows.size());
            // Keys move from the focused row, else from the first selected one. With neither,
            // current is -1 and Down leads to row 0.
            int current = Selected(l, -1, LVNI_FOCUSED);
            if (current < 0) current = Selected(l, -1, LVNI_SELECTED);
            int next = current;
            switch (wParam) {
                case VK_UP: next = current < 0 ? 0 : current - 1; break;
                case VK_DOWN: next = current + 1; break;
                case VK_HOME: next = 0; break;
                case VK_END: next = n - 1; break;
                case VK_PRIOR: next = current - VisibleRows(hwnd); break;
                case VK_NEXT: next = current + VisibleRows(hwnd); break;
                case VK_RETURN: NotifyActivate(hwnd, UINT(NM_RETURN), current, POINT{0, 0}); return 0;
                default: return 0;
            }
            // Paging and arrows may overshoot either end; the list is known not to be empty, so
            // the range is valid.
            next = std::clamp(next, 0, n - 1);
            SetState(hwnd, l, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            if (IsWindow(hwnd)) EnsureVisible(hwnd, l, next);
            return 0;
        }
        case LVM_INSERTCOLUMNA: {
            const auto* c = reinterpret_cast<const LVCOLUMNA*>(lParam);
            if (!c) return -1;
            // Fields the mask leaves out keep the defaults of the structure, a width of 60 and
            // left alignment.
            Column col;
            if (c->mask & LVCF_TEXT) col.text = TextOf(c->pszText);
            if (c->mask & LVCF_WIDTH) col.width = std::clamp(c->cx, 0, 10000);
            if (c->mask & LVCF_FMT) col.fmt = c->fmt;
            // An index past the end appends, and the index really used is returned.
            const size_t at = std::min(size_t(std::max<WPARAM>(wParam, 0)), l.columns.size());
            l.columns.insert(l.columns.begin() + long(at), col);
            // Keeps existing cells under their own columns: texts a, b with a column inserted at 1
            // become a, blank, b. A row whose texts end before that point needs no change.
            for (Row& row : l.rows)
                if (row.texts.size() > at) row.texts.insert(row.texts.begin() + long(at), std::string());
            InvalidateRect(hwnd, nullptr, TRUE);
            return LRESULT(at);
        }
        case LVM_GETCOLUMNWIDTH:
            return wParam < l.columns.size() ? l.columns[wParam].width : 0;
        case LVM_GETITEMCOUNT: return LRESULT(l.rows.size());
        case LVM_INSERTITEMA: {
            const auto* it = reinterpret_cast<const LVITEMA*>(lParam);
            if (!it || it->iItem < 0) return -1;
            Row row;
            // Pushed even without a text, which gives the row its first cell from the start.
            row.texts.push_back((it->mask & LVIF_TEXT) ? TextOf(it->pszText) : std::string());
            if (it->mask & LVIF_PARAM) row.param = it->lParam;
            const size_t at = std::min(size_t(it->iItem), l.rows.size());
            l.rows.insert(l.rows.begin() + long(at), row);
            // Goes through SetState after the row is in the list, so the single-selection rule
            // holds and the parent hears of it.
            if (it->mask & LVIF_STATE) SetState(hwnd, l, int(at), it->state, it->stateMask);
            InvalidateRect(hwnd, nullptr, TRUE);
            return LRESULT(at);
        }
        case LVM_SETITEMTEXTA: {
            const auto* it = reinterpret_cast<const LVITEMA*>(lParam);
            // The limit of 255 bounds how far one message can grow a row. The subitem need not
            // have a column yet.
            if (!it || wParam >= l.rows.size() || it->iSubItem < 0 || it->iSubItem > 255) return FALSE;
            Row& row = l.rows[wParam];
            if (row.texts.size() <= size_t(it->iSubItem)) row.texts.resize(size_t(it->iSubItem) + 1);
            row.texts[size_t(it->iSubItem)] = TextOf(it->pszText);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_GETITEMTEXTA: {
            auto* it = reinterpret_cast<LVITEMA*>(lParam);
            if (!it || !it->pszText || it->cchTextMax <= 0) return 0;
            std::string text;
            // An unknown row or cell reads as an empty text, so the buffer still ends up
            // terminated.
            if (wParam < l.rows.size() && it->iSubItem >= 0 && size_t(it->iSubItem) < l.rows[wParam].texts.size())
                text = l.rows[wParam].texts[size_t(it->iSubItem)];
            // The capacity includes the terminator: a buffer of 5 takes at most 4 characters.
            const size_t n = std::min(text.size(), size_t(it->cchTextMax - 1));
            std::memcpy(it->pszText, text.data(), n);
            it->pszText[n] = 0;
            return LRESULT(n);
        }
        case LVM_SETITEMA:
        case LVM_GETITEMA: {
            auto* it = reinterpret_cast<LVITEMA*>(lParam);
            if (!it || it->iItem < 0 || size_t(it->iItem) >= l.rows.size()) return FALSE;
            Row& row = l.rows[size_t(it->iItem)];
            if (message == LVM_GETITEMA) {
                if (it->mask & LVIF_PARAM) it->lParam = row.param;
                // The caller's stateMask picks the bits it wants; the others come back as 0.
                if (it->mask & LVIF_STATE) it->state = row.state & it->stateMask;
                if ((it->mask & LVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
                    // The conditional yields a temporary string, which the const reference keeps
                    // alive to the end of the block.
                    const std::string& text = size_t(it->iSubItem) < row.texts.size() && it->iSubItem >= 0
                                                  ? row.texts[size_t(it->iSubItem)]
                                                  : std::string();
                    const size_t n = std::min(text.size(), size_t(it->cchTextMax - 1));
                    std::memcpy(it->pszText, text.data(), n);
                    it->pszText[n] = 0;
                }
                return TRUE;
            }
            if (it->mask & LVIF_PARAM) row.param = it->lParam;
            if ((it->mask & LVIF_TEXT) && it->iSubItem >= 0 && it->iSubItem <= 255) {
                if (row.texts.size() <= size_t(it->iSubItem)) row.texts.resize(size_t(it->iSubItem) + 1);
                row.texts[size_t(it->iSubItem)] = TextOf(it->pszText);
            }
            // Comes after the other fields because it calls the parent, whose handler may change
            // the rows and leave the row reference dangling.
            if (it->mask & LVIF_STATE) SetState(hwnd, l, it->iItem, it->state, it->stateMask);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case LVM_DELETEITEM:
            if (wParam >= l.rows.size()) return FALSE;
            l.rows.erase(l.rows.begin() + long(wParam));
            // Deleting near the end can leave the top past the last row, so it is brought back.
            l.top = std::clamp(l.top, 0, std::max(0, int(l.rows.size()) - 1));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_DELETEALLITEMS:
            l.rows.clear();
            l.top = 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETNEXTITEM: return Selected(l, int(intptr_t(wParam)), UINT(LOWORD(lParam)));
        case LVM_SETITEMSTATE: {
            const auto* it = reinterpret_cast<const LVITEMA*>(lParam);
            if (!it) return FALSE;
            // Passing -1 as the index applies the change to every row.
            SetState(hwnd, l, int(intptr_t(wParam)), it->state, it->stateMask);
            return TRUE;
        }
        case LVM_GETITEMSTATE: return wParam < l.rows.size() ? LRESULT(l.rows[wParam].state & UINT(lParam)) : 0;
        case LVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || wParam >= l.rows.size()) return FALSE;
            int width = 0;
            for (const Column& c : l.columns) width += c.width;
            // A row scrolled off the top gets a negative position: row 2 with the top at 5 lies at
            // 18 - 48 = -30.
            const int y = kHeaderHeight + (int(wParam) - l.top) * kRowHeight;
            *r = RECT{0, y, width, y + kRowHeight};
            return TRUE;
        }
        case LVM_HITTEST: {
            auto* h = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!h) return -1;
            h->iItem = HitRow(l, h->pt);
            h->flags = h->iItem < 0 ? LVHT_NOWHERE : LVHT_ONITEMLABEL;
            return h->iItem;
        }
        case LVM_ENSUREVISIBLE:
            if (wParam < l.rows.size()) EnsureVisible(hwnd, l, int(wParam));
            return TRUE;
        case LVM_GETTOPINDEX: return l.top;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            // A mask of 0 means that all bits are replaced; otherwise only the bits in the mask
            // change and the rest stay.
            const DWORD old = l.exStyle, mask = wParam ? DWORD(wParam) : ~DWORD(0);
            l.exStyle = (old & ~mask) | (DWORD(lParam) & mask);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return l.exStyle;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterListViewClass() {
    // CS_DBLCLKS is what makes the system deliver WM_LBUTTONDBLCLK, which the procedure turns into
    // NM_DBLCLK.
    RegisterControlClass(WC_LISTVIEWA, ListViewProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

}  // namespace user
