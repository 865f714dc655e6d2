// List boxes and combo boxes. A combo box keeps its items in a list model of its own; its
// drop-down list is a pop-up list box window over that same model.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/win/commctrl.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Implements list box and combo box windows as two window procedures that store, scroll, draw and
// select rows in a ListModel. ListProc builds that model from the window's style on its first
// message; a combo box instead owns one in its ComboState and lends it to the pop-up that OpenDrop
// creates, or to a hidden list box that answers the list messages. Mouse and key input moves cur
// and top through Select, SetTop and SetLeft, which invalidate the window so that Paint redraws
// it. CloseDrop takes the model back before it destroys the pop-up, then reports the outcome to
// the combo's parent.
struct Item {
    std::string text;
    // The application's own value. In a list without strings it is the whole content of the row,
    // and FindItem compares against it.
    ULONG_PTR data = 0;
    // Counts in multiple-selection lists. In single-selection lists Paint and LB_GETSEL go by
    // ListModel::cur, since the combo code moves cur without touching this flag.
    bool selected = false;
    // Used when the model is variable. It stays 0 until Measure or LB_SETITEMHEIGHT fills it in,
    // so read it through HeightOf where a usable height is needed.
    int height = 0;
};

// The state behind one list. A window holds it through its control pointer, and a combo's model
// outlives each pop-up that shows it, so selection and scroll position carry over from one opening
// to the next.
struct ListModel {
    std::vector<Item> items;
    // An index into items, or -1 for none. Insert and LB_DELETESTRING shift it so that it stays on
    // the same row when rows before it come or go.
    int cur = -1;  // the selection (single) or the caret (multiple)
    // The first row shown. SetTop keeps it between 0 and MaxTop, so the list does not scroll past
    // the point where the last rows fill the window.
    int top = 0;
    int itemHeight = 16;
    bool multiple = false, sorted = false, ownerDraw = false, variable = false, hasStrings = true, notify = false;
    // When set, notifications from the list are suppressed and owner-draw requests go out under
    // the combo's handle and id.
    HWND combo = nullptr;     // the combo box whose list this is
    HWND dropped = nullptr;   // a combo's open drop-down list
    // Limits a fixed-height owner-draw list to one WM_MEASUREITEM from WM_CREATE.
    bool measured = false;
    bool trackingThumb = false;
    bool openingPress = false;  // the press that dropped the list is still down
    // horizontal scrolling of rows wider than the list (lists with WS_HSCROLL)
    int left = 0;      // pixels scrolled
    // Anything that changes the rows' text or the font has to set this back to -1, or the
    // horizontal bar keeps working from the old width.
    int widest = -1;   // the widest row's text, -1 until measured again
    bool trackingHThumb = false;
    int grab = 0;      // where on the thumb it was taken
};

// The thickness of both scroll bars and the length of their arrow boxes; the combo's drop button
// takes its width from it too.
constexpr int kBar = 16;

// The cast is unchecked, so the window's control must hold a ListModel. A combo window's control
// holds a ComboState and must go through ComboOf instead.
ListModel* ModelOf(Window& w) { return static_cast<ListModel*>(w.control.get()); }

// Where notifications and owner-draw requests go, as whom.
struct Owner {
    HWND parent;
    HWND self;
    UINT id;
    UINT type;
};

// For a combo's list the sender is the combo, not the pop-up or the hidden list box, so the
// application sees the id and type of the control it created. The parent is null for a window that
// is not a child, and callers then send nothing.
Owner OwnerOf(HWND hwnd, const ListModel& m) {
    HWND self = m.combo ? m.combo : hwnd;
    Window* w = Find(self);
    HWND parent = w && w->IsChild() ? w->parent : nullptr;
    return Owner{parent, self, w ? UINT(w->id) : 0, m.combo ? UINT(ODT_COMBOBOX) : UINT(ODT_LISTBOX)};
}

void NotifyList(HWND hwnd, ListModel& m, int code) {
    if (m.combo) return;  // a combo's list reports through the combo
    // Without LBS_NOTIFY, LBN_ERRSPACE is the one code that still goes out.
    if (!m.notify && code != LBN_ERRSPACE) return;
    Owner o = OwnerOf(hwnd, m);
    if (o.parent) Send(o.parent, WM_COMMAND, MAKEWPARAM(o.id, code), reinterpret_cast<LPARAM>(hwnd));
}

// The combo is looked up afresh on each call. CloseDrop sends several codes in a row, and a parent
// that destroys the combo while handling one turns the later sends into no-ops.
void NotifyCombo(HWND combo, int code) {
    Window* w = Find(combo);
    if (w && w->IsChild()) Send(w->parent, WM_COMMAND, MAKEWPARAM(UINT(w->id), code), reinterpret_cast<LPARAM>(combo));
}

// The floor of 1 covers variable rows that were never measured, for instance in a list without a
// parent. A height of 0 would stack such rows on one line and leave ItemAt unable to hit them.
int HeightOf(const ListModel& m, int i) { return m.variable ? std::max(1, m.items[size_t(i)].height) : m.itemHeight; }

// Asks the parent for a row height. Index -1 asks for the common height and sends item 0 with no
// data; a real index stores the answer in that row when heights are variable. The request carries
// the current itemHeight, so a parent that leaves the field alone keeps it.
void Measure(HWND hwnd, ListModel& m, int index) {
    Owner o = OwnerOf(hwnd, m);
    if (!o.parent) return;
    MEASUREITEMSTRUCT mi{o.type, o.id, UINT(std::max(index, 0)), 0, UINT(m.itemHeight),
                         index >= 0 && size_t(index) < m.items.size() ? m.items[size_t(index)].data : 0};
    Send(o.parent, WM_MEASUREITEM, o.id, reinterpret_cast<LPARAM>(&mi));
    // The answer comes from the application, so it is held to 1..255: a 0 becomes 1 and a 400
    // becomes 255.
    int h = std::clamp<int>(int(mi.itemHeight), 1, 255);
    if (index >= 0 && m.variable) m.items[size_t(index)].height = h;
    else m.itemHeight = h;
}

// Stops adding as soon as the sum passes the height, so a long list costs no more than the rows
// that fit plus one.
bool RowsOverflow(const ListModel& m, int height) {
    int total = 0;
    for (int i = 0; i < int(m.items.size()) && total <= height; ++i) total += HeightOf(m, i);
    return total > height;
}

// The width of the rows' text as drawn (strings lists; owner-drawn rows say nothing of theirs).
int Extent(HWND hwnd, ListModel& m) {
    if (m.ownerDraw || !m.hasStrings) return 0;
    // The width is cached because painting, hit testing and scrolling all ask for it, and
    // measuring means walking every row's text.
    if (m.widest < 0) {
        Window* w = Find(hwnd);
        HDC hdc = GetDC(nullptr);
        SelectObject(hdc, w && w->font ? w->font : DefaultGuiFont());
        int widest = 0;
        for (const Item& it : m.items) {
            SIZE size{0, 0};
            if (!it.text.empty()) GetTextExtentPoint32A(hdc, it.text.data(), int(it.text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        ReleaseDC(nullptr, hdc);
        // Paint insets the text by 2 pixels on both sides, which makes up these 4. The sum is also
        // never negative, so an empty list caches 4 and is not measured again.
        m.widest = widest + 4;  // the text's margins
    }
    return m.widest;
}

// Decides whether the horizontal bar shows. It needs WS_HSCROLL, a list that is not a combo's,
// rows wider than the room, and a client more than two bars (32 pixels) high.
bool HasHBar(HWND hwnd, ListModel& m) {
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_HSCROLL) || m.combo) return false;
    RECT r;
    GetClientRect(hwnd, &r);
    // The vertical bar is judged here against the full client height, not through NeedsBar.
    // NeedsBar calls RowArea, which calls this function, so using it would recurse without end.
    int room = r.right - ((w->style & WS_VSCROLL) && RowsOverflow(m, r.bottom) ? kBar : 0);
    return Extent(hwnd, m) > room && r.bottom > 2 * kBar;
}

// Where the rows show: the client less the horizontal bar.
RECT RowArea(HWND hwnd, const ListModel& m) {
    RECT r;
    GetClientRect(hwnd, &r);
    // The cast is there because HasHBar may fill in the cached width; nothing else in the model
    // changes.
    if (HasHBar(hwnd, const_cast<ListModel&>(m))) r.bottom -= kBar;
    return r;
}

bool NeedsBar(HWND hwnd, const ListModel& m) {
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_VSCROLL)) return false;
    // The height is already less the horizontal bar. Six rows of 16 fit a client of 100, but with
    // a horizontal bar 84 pixels are left for their 96 and the vertical bar appears.
    return RowsOverflow(m, RowArea(hwnd, m).bottom);
}

// The width left for rows beside the vertical bar. It is at least 1, so divisions and rectangles
// built on it hold up in a very narrow window.
int RowRoom(HWND hwnd, const ListModel& m) {
    RECT r = RowArea(hwnd, m);
    return std::max<int>(1, r.right - (NeedsBar(hwnd, m) ? kBar : 0));
}

// Gives 0 when there is no horizontal bar, so SetLeft brings the rows back to the left edge once
// the bar goes away.
int MaxLeft(HWND hwnd, ListModel& m) {
    return HasHBar(hwnd, m) ? std::max(0, Extent(hwnd, m) - RowRoom(hwnd, m)) : 0;
}

// Callers may pass any offset, such as a drag past the end of the track; it is clamped here, and
// an unchanged offset causes no repaint.
void SetLeft(HWND hwnd, ListModel& m, int left) {
    left = std::clamp(left, 0, MaxLeft(hwnd, m));
    if (left != m.left) {
        m.left = left;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// The horizontal bar's track (between its arrows) and its thumb, in client coordinates.
void HThumb(HWND hwnd, ListModel& m, int* trackLeft, int* track, int* at, int* size) {
    // With a room of 100, an extent of 200 and left at 50, the track is 68 and the thumb 68 * 100
    // / 200 = 34. The offset can reach 100, so the thumb starts at 16 + 34 * 50 / 100 = 33.
    // Painting, pressing and dragging all take their numbers from here, which keeps the drawn
    // thumb and the hit area the same.
    int room = RowRoom(hwnd, m), extent = std::max(1, Extent(hwnd, m));
    *trackLeft = kBar;
    *track = std::max(0, room - 2 * kBar);
    *size = std::clamp(int(int64_t(*track) * room / extent), 8, std::max(8, *track));
    // Used as a divisor below, hence at least 1 even when nothing can scroll.
    int maxLeft = std::max(1, MaxLeft(hwnd, m));
    *at = kBar + int(int64_t(std::max(0, *track - *size)) * m.left / maxLeft);
}

// Counts rows from top down, including a last one that is partly shown: rows of 16 in a height of
// 100 give 7 when enough follow.
int VisibleRows(HWND hwnd, const ListModel& m) {
    RECT r = RowArea(hwnd, m);
    int h = r.bottom - r.top, rows = 0;
    for (int i = m.top; i < int(m.items.size()) && h > 0; ++i, ++rows) h -= HeightOf(m, i);
    // With no rows to count, the answer is how many of the default height would fit, and at least
    // 1.
    if (m.items.empty() || rows == 0) rows = std::max(1, (r.bottom - r.top) / std::max(1, m.itemHeight));
    return rows;
}

// Walks back from the end while whole rows still fit and returns the first of them. Ten rows of 16
// in a height of 100 leave room for six, so the answer is 4. A last row taller than the window
// gives the row count itself.
int MaxTop(HWND hwnd, const ListModel& m) {
    RECT r = RowArea(hwnd, m);
    int h = r.bottom, top = int(m.items.size());
    while (top > 0 && h - HeightOf(m, top - 1) >= 0) h -= HeightOf(m, --top);
    return std::max(0, top);
}

// The one place where top moves during scrolling. Passing the present top is useful too: after a
// deletion it pulls the list back if fewer rows remain below.
void SetTop(HWND hwnd, ListModel& m, int top) {
    top = std::clamp(top, 0, MaxTop(hwnd, m));
    if (top != m.top) {
        m.top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// Scrolls as little as needed: a row above the view becomes the top row, and a row below it
// becomes the last one that fits whole. A negative index means no selection and leaves the view
// alone.
void EnsureVisible(HWND hwnd, ListModel& m, int i) {
    if (i < 0) return;
    if (i < m.top) SetTop(hwnd, m, i);
    else if (i >= m.top + VisibleRows(hwnd, m) - 0) {
        int top = i;
        // Starts with the room left after row i itself, then takes in earlier rows while they fit
        // whole. With rows of 16 in 100 pixels and i = 9, rows 4 to 9 fit and top becomes 4.
        RECT r = RowArea(hwnd, m);
        int h = r.bottom - HeightOf(m, i);
        while (top > 0 && h - HeightOf(m, top - 1) >= 0) h -= HeightOf(m, --top);
        SetTop(hwnd, m, top);
    }
}

// Client coordinates, relative to the current scroll position. Rows above top get negative ones:
// with top 2 and rows of 16, row 0 starts at -32. The left edge moves with horizontal scrolling
// while the right edge stays at the end of the room.
RECT ItemRect(HWND hwnd, const ListModel& m, int i) {
    int right = RowRoom(hwnd, m);
    int y = 0;
    if (i >= m.top) {
        for (int k = m.top; k < i; ++k) y += HeightOf(m, k);
    } else {
        for (int k = i; k < m.top; ++k) y -= HeightOf(m, k);
    }
    return RECT{-m.left, y, right, y + HeightOf(m, i)};
}

// Looks at the vertical position alone, so callers that care about the sides or the bars must test
// those first. A point above the client or below the last row gives -1.
int ItemAt(HWND hwnd, const ListModel& m, POINT p) {
    RECT r = RowArea(hwnd, m);
    if (p.y < 0) return -1;
    int y = 0;
    for (int i = m.top; i < int(m.items.size()); ++i) {
        y += HeightOf(m, i);
        if (p.y < y) return i;
        if (y > r.bottom) break;
    }
    return -1;
}

// Adds one row and returns its index. An index outside the list means the caller leaves the place
// open: sorted order in a sorted list with strings, the end otherwise. In a list without strings
// the parameter is kept as the row's data, and in one with strings it is read as text, null
// counting as empty.
int Insert(HWND hwnd, ListModel& m, int at, LPCSTR text, LPARAM lParam) {
    Item it;
    if (m.hasStrings) it.text = text ? text : "";
    else it.data = ULONG_PTR(lParam);
    // Refused before anything changes. The cap also keeps indexes well inside an int.
    if (m.items.size() >= 0x7FFFFFF) return LB_ERRSPACE;
    if (at < 0 || at > int(m.items.size())) {
        at = int(m.items.size());
        if (m.sorted && m.hasStrings) {
            // The upper bound puts a new row after those that compare equal, so equal texts keep
            // their order of arrival. Case is ignored: "c" added to "B", "D" goes to index 1.
            auto pos = std::upper_bound(m.items.begin(), m.items.end(), it,
                                        [](const Item& a, const Item& b) { return strcasecmp(a.text.c_str(), b.text.c_str()) < 0; });
            at = int(pos - m.items.begin());
        }
    }
    m.items.insert(m.items.begin() + at, it);
    m.widest = -1;
    // Keeps the selection on the same row: with cur at 3, a row inserted at 3 or before makes it
    // 4. With no selection, -1 is below any index and stays.
    if (m.cur >= at) ++m.cur;
    // Has to follow the insertion, since Measure reads the row's data from the list and writes the
    // height back into it.
    if (m.ownerDraw && m.variable) Measure(hwnd, m, at);
    InvalidateRect(hwnd, nullptr, TRUE);
    // For a combo, hwnd is the hidden list box that ran the message, so an open drop-down needs
    // its own repaint.
    if (m.dropped) InvalidateRect(m.dropped, nullptr, TRUE);
    return at;
}

// Searches from the row after the given one, wraps round, and tries that row last. With three rows
// and a start of 1 the order is 2, 0, 1; a start of -1 gives 0, 1, 2. Case is ignored, and without
// exact a row matches when it begins with the text.
int FindItem(const ListModel& m, int after, LPCSTR text, bool exact) {
    if (!text) return LB_ERR;
    size_t n = std::strlen(text);
    int count = int(m.items.size());
    for (int k = 1; k <= count; ++k) {
        int i = ((after < -1 ? -1 : after) + k) % std::max(count, 1);
        if (i < 0 || i >= count) continue;
        const std::string& s = m.items[size_t(i)].text;
        bool match = exact ? strcasecmp(s.c_str(), text) == 0 : strncasecmp(s.c_str(), text, n) == 0;
        // Rows without strings hold just a value, so the pointer itself is compared with it and
        // the text result is discarded.
        if (!m.hasStrings) match = m.items[size_t(i)].data == ULONG_PTR(reinterpret_cast<uintptr_t>(text));
        if (match) return i;
    }
    return LB_ERR;
}

// Moves the selection, with any index outside the list meaning none. In a multiple-selection list
// it moves the caret and stops there, without scrolling or repainting. Callers acting for the
// application pass notify as false, so LBN_SELCHANGE is kept for the user's own changes.
void Select(HWND hwnd, ListModel& m, int i, bool notify) {
    if (i < -1 || i >= int(m.items.size())) i = -1;
    if (m.multiple) {
        m.cur = i;
        return;
    }
    bool changed = m.cur != i;
    if (m.cur >= 0 && size_t(m.cur) < m.items.size()) m.items[size_t(m.cur)].selected = false;
    m.cur = i;
    if (i >= 0) m.items[size_t(i)].selected = true;
    EnsureVisible(hwnd, m, i);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (changed && notify) NotifyList(hwnd, m, LBN_SELCHANGE);
}

// The thumb's length follows the share of rows in view and its place follows top. Ten rows of 16
// in 100 pixels, scrolled to 4, show six: the track is 68, the thumb 40, and it starts at 16 + 28
// = 44, so it ends at 84 where the lower arrow begins.
void DrawBar(HWND hwnd, HDC hdc, const ListModel& m) {
    RECT r = RowArea(hwnd, m);
    RECT bar{r.right - kBar, 0, r.right, r.bottom};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
    RECT up{bar.left, 0, bar.right, kBar}, down{bar.left, r.bottom - kBar, bar.right, r.bottom};
    DrawArrowBox(hdc, up, 0, false, true);
    DrawArrowBox(hdc, down, 1, false, true);
    int track = r.bottom - 2 * kBar;
    int total = int(m.items.size()), rows = VisibleRows(hwnd, m);
    if (total > 0 && track > 8) {
        int thumb = std::max(8, int(int64_t(track) * rows / total));
        int maxTop = std::max(1, MaxTop(hwnd, m));
        int y = kBar + int(int64_t(track - thumb) * m.top / maxTop);
        RECT t{bar.left, y, bar.right, y + thumb};
        DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

void DrawHBar(HWND hwnd, HDC hdc, ListModel& m) {
    RECT area = RowArea(hwnd, m);
    int room = RowRoom(hwnd, m);
    RECT bar{0, area.bottom, room, area.bottom + kBar};
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
    DrawArrowBox(hdc, RECT{0, bar.top, kBar, bar.bottom}, 2, false, true);
    DrawArrowBox(hdc, RECT{room - kBar, bar.top, room, bar.bottom}, 3, false, true);
    int trackLeft, track, at, size;
    HThumb(hwnd, m, &trackLeft, &track, &at, &size);
    if (track > 8) {
        RECT t{at, bar.top, at + size, bar.bottom};
        DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    // With both bars showing, the square where they meet belongs to neither and is filled with the
    // button colour.
    if (room < area.right) {
        RECT corner{room, bar.top, area.right, bar.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// Draws the background, then the rows from top down, then the bars. The parent may supply the
// background brush in answer to WM_CTLCOLORLISTBOX; without a parent or an answer the window
// colour is used.
void Paint(HWND hwnd, HDC hdc, ListModel& m) {
    Window* w = Find(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    Owner o = OwnerOf(hwnd, m);
    HBRUSH back = o.parent ? reinterpret_cast<HBRUSH>(Send(o.parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hdc),
                                                           reinterpret_cast<LPARAM>(hwnd)))
                           : nullptr;
    if (!back) back = GetSysColorBrush(COLOR_WINDOW);
    FillRect(hdc, &r, back);
    SelectObject(hdc, w->font ? w->font : DefaultGuiFont());
    SetBkMode(hdc, TRANSPARENT);
    // a list that has the focus shows it on its current row, or on the top row before any
    // is chosen (on the first row's place when it is empty)
    const bool focused = GetFocus() == hwnd && !m.combo;
    const int caret = m.cur >= 0 ? m.cur : m.top;
    SetLeft(hwnd, m, m.left);  // rows may have narrowed
    RECT area = RowArea(hwnd, m);
    const int room = RowRoom(hwnd, m);
    // The clip keeps wide or partly shown rows off the bars. It is undone before the bars are
    // drawn, as they lie outside it.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, 0, 0, room, area.bottom);
    for (int i = m.top; i < int(m.items.size()); ++i) {
        RECT ir = ItemRect(hwnd, m, i);
        if (ir.top >= area.bottom) break;
        const Item& it = m.items[size_t(i)];
        bool selected = m.multiple ? it.selected : i == m.cur;
        RECT shown{0, ir.top, ir.right, ir.bottom};
        if (m.ownerDraw && o.parent) {
            DRAWITEMSTRUCT di{o.type, o.id, UINT(i), ODA_DRAWENTIRE,
                              UINT((selected ? ODS_SELECTED : 0) | (focused && i == caret ? ODS_FOCUS : 0)),
                              o.self, hdc, ir, it.data};
            Send(o.parent, WM_DRAWITEM, o.id, reinterpret_cast<LPARAM>(&di));
            // The parent's drawing code can destroy the list. The model may have gone with it, so
            // nothing after this point may touch it.
            if (!IsWindow(hwnd)) return;
        } else {
            if (selected) FillRect(hdc, &shown, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            // The text rectangle reaches to the widest row's end, not just the window's edge.
            // DrawTextA clips to its rectangle, so a scrolled row would otherwise lose its right
            // part.
            RECT tr{ir.left + 2, ir.top, std::max<LONG>(ir.right, ir.left + Extent(hwnd, m)) - 2, ir.bottom};
            DrawTextA(hdc, it.text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // the owners draw their rows without it: the focus is shown over them too
        if (focused && i == caret) DrawFocusRect(hdc, &shown);
    }
    if (focused && m.items.empty()) {
        RECT first{0, 0, room, std::min<int>(area.bottom, m.itemHeight)};
        DrawFocusRect(hdc, &first);
    }
    RestoreDC(hdc, saved);
    if (NeedsBar(hwnd, m)) DrawBar(hwnd, hdc, m);
    if (HasHBar(hwnd, m)) DrawHBar(hwnd, hdc, m);
}

void CloseDrop(HWND combo, bool accept);

LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // The model is made on whichever message comes first, so later ones can rely on it. The list
    // styles are read here once. When CloseDrop has taken a combo's model away, messages sent
    // during the destruction get a fresh empty model and leave the combo's alone.
    if (!w->control) {
        auto m = std::make_shared<ListModel>();
        m->multiple = (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        m->sorted = (w->style & LBS_SORT) != 0;
        m->ownerDraw = (w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
        m->variable = (w->style & LBS_OWNERDRAWVARIABLE) != 0;
        m->hasStrings = !m->ownerDraw || (w->style & LBS_HASSTRINGS);
        m->notify = (w->style & LBS_NOTIFY) != 0;
        w->control = m;
    }
    ListModel& m = *ModelOf(*w);
    int count = int(m.items.size());
    // Message parameters arrive unsigned, so the signed cast is what rejects an index of -1. The
    // count was taken before the switch and is out of date once a case adds or removes rows.
    auto valid = [&](WPARAM i) { return intptr_t(i) >= 0 && intptr_t(i) < count; };
    switch (message) {
        case WM_CREATE:
            if (m.ownerDraw && !m.variable && !m.measured) {
                m.measured = true;
                Measure(hwnd, m, -1);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            Paint(hwnd, hdc, m);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_MOUSEACTIVATE:
            // a combo's drop-down list leaves the focus with its combo
            return m.combo ? MA_NOACTIVATE : DefWindowProcA(hwnd, message, wParam, lParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyList(hwnd, m, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // A new press inside an open list is a choice in its own right, so its release should
            // close the list wherever it happens.
            m.openingPress = false;
            if (!m.combo) SetFocus(hwnd);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT r = RowArea(hwnd, m);
            // Presses on the bars are dealt with before rows, because ItemAt ignores the
            // horizontal position and would pick a row under the vertical bar.
            if (HasHBar(hwnd, m) && p.y >= r.bottom) {
                int trackLeft, track, at, size;
                HThumb(hwnd, m, &trackLeft, &track, &at, &size);
                const int room = RowRoom(hwnd, m);
                if (p.x < kBar) SetLeft(hwnd, m, m.left - 8);
                else if (p.x >= room - kBar && p.x < room) SetLeft(hwnd, m, m.left + 8);
                else if (p.x >= room) return 0;
                else if (p.x < at) SetLeft(hwnd, m, m.left - room);
                else if (p.x >= at + size) SetLeft(hwnd, m, m.left + room);
                else {
                    m.trackingHThumb = true;
                    // Remembering the offset within the thumb stops it from jumping under the
                    // pointer: a press at 40 on a thumb that starts at 33 keeps 7.
                    m.grab = p.x - at;
                    SetCapture(hwnd);
                }
                return 0;
            }
            if (NeedsBar(hwnd, m) && p.x >= r.right - kBar) {
                int rows = VisibleRows(hwnd, m);
                if (p.y < kBar) SetTop(hwnd, m, m.top - 1);
                else if (p.y >= r.bottom - kBar) SetTop(hwnd, m, m.top + 1);
                else {
                    m.trackingThumb = true;
                    SetCapture(hwnd);
                    int track = std::max(1, int(r.bottom - 2 * kBar));
                    // A press in the vertical track goes straight to that place and begins a drag.
                    // With a track of 68 and MaxTop at 4, a press at 50 gives 34 * 4 / 68 = 2.
                    SetTop(hwnd, m, int(int64_t(p.y - kBar) * MaxTop(hwnd, m) / track));
                    (void)rows;
                }
                return 0;
            }
            int i = ItemAt(hwnd, m, p);
            if (i < 0) return 0;
            if (m.multiple) {
                m.items[size_t(i)].selected = !m.items[size_t(i)].selected;
                m.cur = i;
                InvalidateRect(hwnd, nullptr, TRUE);
                NotifyList(hwnd, m, LBN_SELCHANGE);
            } else {
                Select(hwnd, m, i, true);
            }
            if (message == WM_LBUTTONDBLCLK) NotifyList(hwnd, m, LBN_DBLCLK);
            if (m.combo && message == WM_LBUTTONDOWN) {
                // The release must come back here even when the pointer has left the pop-up, since
                // it decides between taking and cancelling.
                SetCapture(hwnd);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m.trackingHThumb) {
                int trackLeft, track, at, size;
                HThumb(hwnd, m, &trackLeft, &track, &at, &size);
                int travel = std::max(1, track - size);
                // The reverse of HThumb. With 7 as grab, a travel of 34 and a largest offset of
                // 100, a pointer at 50 gives (50 - 7 - 16) * 100 / 34 = 79. SetLeft clamps what
                // lies beyond the ends.
                SetLeft(hwnd, m, int(int64_t(GET_X_LPARAM(lParam) - m.grab - trackLeft) * MaxLeft(hwnd, m) / travel));
            } else if (m.trackingThumb) {
                RECT r = RowArea(hwnd, m);
                int track = std::max(1, int(r.bottom - 2 * kBar));
                SetTop(hwnd, m, int(int64_t(GET_Y_LPARAM(lParam) - kBar) * MaxTop(hwnd, m) / track));
            } else if (m.combo) {
                int i = ItemAt(hwnd, m, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                // In a drop-down the highlight follows the pointer by moving cur itself. Nothing
                // is reported yet, and CloseDrop puts the old index back if the user cancels. Off
                // the rows, the last highlight stays.
                if (i >= 0 && i != m.cur) Select(hwnd, m, i, false);
            }
            return 0;
        case WM_LBUTTONUP:
            if (m.trackingThumb || m.trackingHThumb) {
                m.trackingThumb = m.trackingHThumb = false;
                ReleaseCapture();
                return 0;
            }
            if (m.combo) {
                RECT r;
                GetClientRect(hwnd, &r);
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                const bool inside = PtInRect(&r, p) != FALSE;
                // the release of the press that dropped the list, away from it, leaves it open
                const bool opening = m.openingPress;
                m.openingPress = false;
                if (opening && !inside) return 0;
                if (GetCapture() == hwnd) ReleaseCapture();
                // Releasing inside accepts the highlighted row and outside cancels. The call
                // destroys this window, so the handler must return without using it again.
                CloseDrop(m.combo, inside);
            }
            return 0;
        case WM_MOUSEWHEEL:
            // One notch of 120 moves three rows. Multiplying first lets finer wheels count: a
            // delta of 40 moves one row, while 30 rounds to none.
            SetTop(hwnd, m, m.top - 3 * short(HIWORD(wParam)) / WHEEL_DELTA);
            return 0;
        case WM_KEYDOWN: {
            // Paging moves by one row less than are visible, so a row of the old page stays in
            // view. From no selection, both Up and Down lead to row 0.
            int rows = VisibleRows(hwnd, m), next = m.cur;
            switch (wParam) {
                case VK_UP: next = std::max(0, m.cur - 1); break;
                case VK_DOWN: next = std::min(count - 1, m.cur + 1); break;
                case VK_PRIOR: next = std::max(0, m.cur - rows + 1); break;
                case VK_NEXT: next = std::min(count - 1, m.cur + rows - 1); break;
                case VK_HOME: next = 0; break;
                case VK_END: next = count - 1; break;
                case VK_RETURN:
                case VK_ESCAPE:
                    if (m.combo) CloseDrop(m.combo, wParam == VK_RETURN);
                    return 0;
                case VK_SPACE:
                    if (m.multiple && valid(WPARAM(m.cur))) {
                        m.items[size_t(m.cur)].selected = !m.items[size_t(m.cur)].selected;
                        InvalidateRect(hwnd, nullptr, TRUE);
                        NotifyList(hwnd, m, LBN_SELCHANGE);
                    }
                    return 0;
                default: return 0;
            }
            // In an empty list some of the targets above are -1 and others 0, and neither is a
            // row.
            if (count == 0) return 0;
            // With multiple selection the keys move the caret and leave the marks alone; the space
            // bar toggles the row under it.
            if (m.multiple) {
                m.cur = next;
                EnsureVisible(hwnd, m, next);
                InvalidateRect(hwnd, nullptr, TRUE);
            } else if (next != m.cur) {
                Select(hwnd, m, next, true);
            }
            return 0;
        }
        // Another window can take the capture in the middle of a drag. The release would then
        // never arrive here, and later moves would go on scrolling.
        case WM_CAPTURECHANGED:
            m.trackingThumb = m.trackingHThumb = false;
            return 0;
        case LB_ADDSTRING: return Insert(hwnd, m, -1, reinterpret_cast<LPCSTR>(lParam), lParam);
        case LB_INSERTSTRING:
            // A negative index means the end. Passing the count rather than -1 keeps Insert from
            // looking for a sorted place, so this message puts the row where it was asked for even
            // in a sorted list.
            return Insert(hwnd, m, intptr_t(wParam) < 0 ? count : int(std::min<intptr_t>(intptr_t(wParam), count)),
                          reinterpret_cast<LPCSTR>(lParam), lParam);
        case LB_DELETESTRING:
            if (!valid(wParam)) return LB_ERR;
            m.items.erase(m.items.begin() + intptr_t(wParam));
            m.widest = -1;
            if (m.cur == int(wParam)) m.cur = -1;
            else if (m.cur > int(wParam)) --m.cur;
            // The list is shorter now and top may lie past the new MaxTop; setting it to itself
            // clamps it.
            SetTop(hwnd, m, m.top);
            InvalidateRect(hwnd, nullptr, TRUE);
            // Read from the list again, as the count above still includes the deleted row.
            return LRESULT(m.items.size());
        case LB_RESETCONTENT:
            m.items.clear();
            m.cur = -1;
            m.top = m.left = 0;
            m.widest = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETCOUNT: return count;
        case LB_GETCURSEL:
            if (m.multiple) return m.cur;
            return m.cur;
        case LB_SETCURSEL:
            if (m.multiple) return LB_ERR;
            Select(hwnd, m, valid(wParam) ? int(wParam) : -1, false);
            return valid(wParam) ? LRESULT(wParam) : LB_ERR;
        case LB_GETTEXT: {
            if (!valid(wParam)) return LB_ERR;
            const Item& it = m.items[wParam];
            if (!m.hasStrings) {
                if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof it.data);
                return sizeof it.data;
            }
            // the caller's buffer holds the text, as LB_GETTEXTLEN said
            if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
            return LRESULT(it.text.size());
        }
        case LB_GETTEXTLEN: return valid(wParam) ? LRESULT(m.hasStrings ? m.items[wParam].text.size() : sizeof(ULONG_PTR)) : LB_ERR;
        case LB_GETITEMDATA: return valid(wParam) ? LRESULT(m.items[wParam].data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid(wParam)) return LB_ERR;
            m.items[wParam].data = ULONG_PTR(lParam);
            return 0;
        case LB_GETTOPINDEX: return m.top;
        case LB_SETTOPINDEX:
            // An empty list accepts any index, which SetTop turns into 0.
            if (!valid(wParam) && count) return LB_ERR;
            SetTop(hwnd, m, int(wParam));
            return 0;
        case LB_GETSEL:
            if (!valid(wParam)) return LB_ERR;
            return m.multiple ? m.items[wParam].selected : int(wParam) == m.cur;
        case LB_SETSEL:
            if (!m.multiple) return LB_ERR;
            // An index of -1 sets or clears every row at once.
            if (intptr_t(lParam) == -1) {
                for (Item& it : m.items) it.selected = wParam != 0;
            } else {
                if (!valid(WPARAM(lParam))) return LB_ERR;
                m.items[size_t(lParam)].selected = wParam != 0;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETSELCOUNT: {
            if (!m.multiple) return LB_ERR;
            int n = 0;
            for (const Item& it : m.items) n += it.selected;
            return n;
        }
        case LB_GETSELITEMS: {
            if (!m.multiple) return LB_ERR;
            int n = 0, room = int(wParam);
            auto* out = reinterpret_cast<int*>(lParam);
            // Stops at the caller's capacity, so the result may be less than LB_GETSELCOUNT. A
            // null buffer gives 0.
            for (int i = 0; i < count && n < room && out; ++i)
                if (m.items[size_t(i)].selected) out[n++] = i;
            return n;
        }
        case LB_SETCARETINDEX:
            if (!valid(wParam)) return LB_ERR;
            m.cur = int(wParam);
            EnsureVisible(hwnd, m, m.cur);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case LB_GETCARETINDEX: return m.cur;
        case LB_FINDSTRING: return FindItem(m, int(intptr_t(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
        case LB_FINDSTRINGEXACT: return FindItem(m, int(intptr_t(wParam)), reinterpret_cast<LPCSTR>(lParam), true);
        case LB_SELECTSTRING: {
            int i = FindItem(m, int(intptr_t(wParam)), reinterpret_cast<LPCSTR>(lParam), false);
            if (i >= 0 && !m.multiple) Select(hwnd, m, i, false);
            return i;
        }
        case LB_GETITEMHEIGHT: return valid(wParam) && m.variable ? m.items[wParam].height : m.itemHeight;
        case LB_SETITEMHEIGHT: {
            int h = std::clamp<int>(LOWORD(lParam), 1, 255);
            if (m.variable) {
                if (!valid(wParam)) return LB_ERR;
                m.items[wParam].height = h;
            } else {
                m.itemHeight = h;
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case LB_GETITEMRECT: {
            if (!valid(wParam) || !lParam) return LB_ERR;
            *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, m, int(wParam));
            return 0;
        }
        case LB_ITEMFROMPOINT: {
            int i = ItemAt(hwnd, m, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // The high word is 1 when the point hits no row, and the low word then names the last
            // row, or 0 in an empty list.
            return i < 0 ? MAKELRESULT(std::max(0, count - 1), 1) : MAKELRESULT(i, 0);
        }
        case WM_SETFONT: {
            LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
            m.widest = -1;
            // Owner-drawn rows keep the height their owner gave. Others take the font's height
            // plus 2 pixels, and at least 8.
            if (!m.ownerDraw) {
                HDC hdc = GetDC(nullptr);
                SelectObject(hdc, reinterpret_cast<HFONT>(wParam) ? reinterpret_cast<HFONT>(wParam) : DefaultGuiFont());
                TEXTMETRICA tm{};
                GetTextMetricsA(hdc, &tm);
                ReleaseDC(nullptr, hdc);
                m.itemHeight = std::max<int>(8, tm.tmHeight + 2);
            }
            return r;
        }
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// ---- combo boxes ----

struct ComboState {
    // Shared rather than owned outright, because the pop-up and the hidden list box hold it as
    // their control while they work on it.
    std::shared_ptr<ListModel> model = std::make_shared<ListModel>();
    // The text field of an editable combo. It stays null for CBS_DROPDOWNLIST, and the text
    // messages then answer from the selected row.
    HWND edit = nullptr;
    // The value of cur when the list opened. CloseDrop restores it on a cancel and compares
    // against it to decide on CBN_SELCHANGE.
    int selectionWhenDropped = -1;
    bool pressed = false;
};

// Makes the state on first use, so messages that arrive before WM_CREATE find one as well.
ComboState& ComboOf(Window& w) {
    if (!w.control) w.control = std::make_shared<ComboState>();
    return *static_cast<ComboState*>(w.control.get());
}

// The kind is a number in the low two bits, not a set of flags, so compare it as a whole.
DWORD ComboKind(const Window& w) { return w.style & 3; }

// To be called after cur changes. It copies the selected text into the edit field, or empties the
// field when nothing is selected, and has the closed combo redrawn.
void ShowSelection(HWND combo) {
    Window* w = Find(combo);
    ComboState& c = ComboOf(*w);
    ListModel& m = *c.model;
    if (c.edit) {
        std::string text = m.cur >= 0 && size_t(m.cur) < m.items.size() ? m.items[size_t(m.cur)].text : "";
        SetWindowTextA(c.edit, text.c_str());
    }
    InvalidateRect(combo, nullptr, TRUE);
}

void OpenDrop(HWND combo) {
    Window* w = Find(combo);
    ComboState& c = ComboOf(*w);
    if (c.model->dropped) return;
    NotifyCombo(combo, CBN_DROPDOWN);
    // The parent may destroy the combo while handling CBN_DROPDOWN. It may also fill the list
    // then, which is why the rows are counted after the call.
    if (!(w = Find(combo))) return;
    RECT r;
    GetWindowRect(combo, &r);
    // Between one and eight rows show: an empty list still gets one, and twenty items get eight
    // plus a scroll bar. With rows of 16 that is 8 * 16 + 2 = 130 pixels, the 2 being the border.
    int rows = std::clamp(int(c.model->items.size()), 1, 8);
    int height = rows * c.model->itemHeight + 2;
    c.selectionWhenDropped = c.model->cur;
    HWND list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "",
                                WS_POPUP | WS_BORDER | (int(c.model->items.size()) > rows ? WS_VSCROLL : 0), r.left,
                                r.bottom, r.right - r.left, height, combo, nullptr, nullptr, nullptr);
    if (!list) return;
    Window* lw = Find(list);
    // The window made a model of its own while it was created; this swaps in the combo's. It must
    // come before anything that sizes, scrolls or paints the rows.
    lw->control = c.model;
    lw->font = w->font;
    c.model->dropped = list;
    c.model->combo = combo;
    // Tells a list opened by a mouse press from one opened by a key or a message. In the first
    // case the release is still to come and must not close the list at once.
    c.model->openingPress = GetKeyState(VK_LBUTTON) < 0;
    // The scroll position may have been clamped for the hidden list box's size, so it is worked
    // out again for the real pop-up.
    EnsureVisible(list, *c.model, c.model->cur);
    // Shown without activation, since a loss of focus would make the combo close its list again.
    ShowWindow(list, SW_SHOWNA);
    // With the capture, clicks outside the list reach it too and can close it.
    SetCapture(list);
}

// Ends a drop-down, doing nothing if none is open. If row 2 was selected and the pointer moved to
// 5, accepting sends CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE; cancelling restores 2 and sends
// CBN_SELENDCANCEL and CBN_CLOSEUP.
void CloseDrop(HWND combo, bool accept) {
    Window* w = Find(combo);
    if (!w) return;
    ComboState& c = ComboOf(*w);
    HWND list = c.model->dropped;
    if (!list) return;
    // Cleared before the capture, the window and the parent are touched. Any of these can lead
    // back here, and the second call then finds nothing to close.
    c.model->dropped = nullptr;
    if (GetCapture() == list) ReleaseCapture();
    // Detaches the model before the window goes, so messages during its destruction cannot reach
    // the combo's rows.
    if (Window* lw = Find(list)) lw->control.reset();
    DestroyWindow(list);
    if (!accept) {
        c.model->cur = c.selectionWhenDropped;
        NotifyCombo(combo, CBN_SELENDCANCEL);
    } else {
        NotifyCombo(combo, CBN_SELENDOK);
    }
    NotifyCombo(combo, CBN_CLOSEUP);
    ShowSelection(combo);
    if (accept && c.model->cur != c.selectionWhenDropped) NotifyCombo(combo, CBN_SELCHANGE);
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    ComboState& c = ComboOf(*w);
    ListModel& m = *c.model;
    // Runs a list message on the combo's model by lending it to a hidden list box for the length
    // of one ListProc call. That box is made once per thread, shared by its combos, and made again
    // if it has been destroyed.
    auto forward = [&](UINT lb) -> LRESULT {
        // the list messages are answered by a list model of our own, run by a hidden list box
        static thread_local HWND scratch = nullptr;
        if (!scratch || !IsWindow(scratch))
            scratch = CreateWindowExA(0, "ListBox", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        Window* sw = Find(scratch);
        sw->control = c.model;
        HWND saved = m.combo;
        // Makes ListProc act for this combo: list notifications are held back, and measure
        // requests go to the combo's parent under its id.
        m.combo = hwnd;
        LRESULT r = ListProc(scratch, lb, wParam, lParam);
        m.combo = saved;
        if (Window* again = Find(scratch)) again->control.reset();
        return r;
    };
    switch (message) {
        case WM_CREATE: {
            m.sorted = (w->style & CBS_SORT) != 0;
            m.ownerDraw = (w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
            m.variable = (w->style & CBS_OWNERDRAWVARIABLE) != 0;
            m.hasStrings = !m.ownerDraw || (w->style & CBS_HASSTRINGS);
            // Must be set before Measure, which otherwise would describe the control as a list
            // box.
            m.combo = hwnd;
            if (m.ownerDraw) Measure(hwnd, m, -1);
            if (ComboKind(*w) != CBS_DROPDOWNLIST) {
                RECT r;
                GetClientRect(hwnd, &r);
                // Leaves a pixel of border and the drop button free. A client of 120 by 22 gives a
                // field 102 wide and 20 high.
                c.edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 1, 1,
                                         std::max<int>(1, r.right - kBar - 2), std::max<int>(1, r.bottom - 2), hwnd,
                                         reinterpret_cast<HMENU>(1001), nullptr, nullptr);
            }
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
            DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
            RECT button{r.right - kBar, 1, r.right - 1, r.bottom - 1};
            DrawEdge(hdc, &button, c.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
            RECT arrow{button.left + 5, button.top + (button.bottom - button.top) / 2 - 1, button.right - 5,
                       button.top + (button.bottom - button.top) / 2 + 2};
            FillRect(hdc, &arrow, GetSysColorBrush(COLOR_BTNTEXT));
            if (ComboKind(*w) == CBS_DROPDOWNLIST) {
                RECT face{2, 2, r.right - kBar - 1, r.bottom - 2};
                bool focused = GetFocus() == hwnd;
                Window* parent = w->IsChild() ? Find(w->parent) : nullptr;
                if (m.ownerDraw && parent) {
                    // With nothing selected, cur is -1 and goes out as the largest UINT, with 0 as
                    // the data.
                    DRAWITEMSTRUCT di{ODT_COMBOBOX, UINT(w->id), UINT(m.cur), ODA_DRAWENTIRE,
                                      UINT(0x1000 | (focused ? ODS_SELECTED | ODS_FOCUS : 0)), hwnd, hdc, face,
                                      m.cur >= 0 && size_t(m.cur) < m.items.size() ? m.items[size_t(m.cur)].data : 0};
                    Send(parent->handle, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&di));
                } else {
                    if (focused) FillRect(hdc, &face, GetSysColorBrush(COLOR_HIGHLIGHT));
                    SelectObject(hdc, w->font ? w->font : DefaultGuiFont());
                    SetBkMode(hdc, TRANSPARENT);
                    SetTextColor(hdc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                    if (m.cur >= 0 && size_t(m.cur) < m.items.size()) {
                        RECT tr{face.left + 2, face.top, face.right, face.bottom};
                        DrawTextA(hdc, m.items[size_t(m.cur)].text.c_str(), -1, &tr,
                                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    }
                }
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            if (c.edit) SetFocus(c.edit);
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyCombo(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus counts as a cancel, so a row merely highlighted is not taken.
            if (m.dropped) CloseDrop(hwnd, false);
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyCombo(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            if (m.dropped) CloseDrop(hwnd, false);
            else OpenDrop(hwnd);
            return 0;
        case WM_KEYDOWN: {
            if (m.dropped) {
                // the keys move the dropped list's highlight, Enter and Esc close it, F4 takes it
                if (wParam == VK_F4) CloseDrop(hwnd, true);
                else ListProc(m.dropped, message, wParam, lParam);
                return 0;
            }
            if (wParam == VK_F4 || (wParam == VK_DOWN && GetKeyState(VK_MENU) < 0)) {
                OpenDrop(hwnd);
                return 0;
            }
            int count = int(m.items.size()), next = m.cur;
            if (wParam == VK_UP) next = std::max(0, m.cur - 1);
            else if (wParam == VK_DOWN) next = std::min(count - 1, m.cur + 1);
            else if (wParam == VK_HOME) next = 0;
            else if (wParam == VK_END) next = count - 1;
            // Arrow keys change the selection of a closed combo directly and report it at once.
            // The count is tested first because an empty list has no row to move to.
            if (count && next != m.cur) {
                m.cur = next;
                ShowSelection(hwnd);
                NotifyCombo(hwnd, CBN_SELCHANGE);
            }
            return 0;
        }
        case WM_COMMAND:
            if (c.edit && reinterpret_cast<HWND>(lParam) == c.edit && HIWORD(wParam) == EN_CHANGE)
                NotifyCombo(hwnd, CBN_EDITCHANGE);
            return 0;
        case WM_GETTEXT:
            if (c.edit) return Send(c.edit, message, wParam, lParam);
            if (!lParam || !wParam) return 0;
            {
                std::string text = m.cur >= 0 && size_t(m.cur) < m.items.size() ? m.items[size_t(m.cur)].text : "";
                // The size given includes the terminator: with room for 4, "Hello" is cut to "Hel"
                // and 3 is returned.
                size_t n = std::min<size_t>(text.size(), wParam - 1);
                std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
                reinterpret_cast<char*>(lParam)[n] = 0;
                return LRESULT(n);
            }
        case WM_GETTEXTLENGTH:
            if (c.edit) return Send(c.edit, message, wParam, lParam);
            return m.cur >= 0 && size_t(m.cur) < m.items.size() ? LRESULT(m.items[size_t(m.cur)].text.size()) : 0;
        case WM_SETTEXT:
            if (c.edit) return Send(c.edit, message, wParam, lParam);
            return CB_ERR;
        case WM_SETFONT:
            if (c.edit) Send(c.edit, WM_SETFONT, wParam, lParam);
            return DefWindowProcA(hwnd, message, wParam, lParam);
        case WM_DESTROY:
            if (m.dropped) CloseDrop(hwnd, false);
            return 0;
        case CB_ADDSTRING: return forward(LB_ADDSTRING);
        case CB_INSERTSTRING: return forward(LB_INSERTSTRING);
        case CB_DELETESTRING: return forward(LB_DELETESTRING);
        case CB_RESETCONTENT: {
            LRESULT r = forward(LB_RESETCONTENT);
            // Resetting the model clears the selection but not the edit field, which is emptied
            // here.
            ShowSelection(hwnd);
            return r;
        }
        case CB_GETCOUNT: return LRESULT(m.items.size());
        case CB_GETCURSEL: return m.cur;
        case CB_SETCURSEL: {
            bool ok = intptr_t(wParam) >= 0 && intptr_t(wParam) < intptr_t(m.items.size());
            // Sets cur directly, without Select, as there may be no list window to scroll. The
            // parent is not notified, and an index outside the list clears the selection.
            m.cur = ok ? int(wParam) : -1;
            ShowSelection(hwnd);
            return ok ? LRESULT(wParam) : CB_ERR;
        }
        case CB_GETLBTEXT: return forward(LB_GETTEXT);
        case CB_GETLBTEXTLEN: return forward(LB_GETTEXTLEN);
        case CB_GETITEMDATA: return forward(LB_GETITEMDATA);
        case CB_SETITEMDATA: return forward(LB_SETITEMDATA);
        case CB_FINDSTRING: return forward(LB_FINDSTRING);
        case CB_FINDSTRINGEXACT: return forward(LB_FINDSTRINGEXACT);
        case CB_SELECTSTRING: {
            // Takes its start and text from the same parameters. A miss returns -1 and leaves the
            // selection as it was.
            int i = int(forward(LB_FINDSTRING));
            if (i >= 0) {
                m.cur = i;
                ShowSelection(hwnd);
            }
            return i;
        }
        case CB_SETITEMHEIGHT:
            if (intptr_t(wParam) == -1) return 0;  // the selection field keeps its height
            return forward(LB_SETITEMHEIGHT);
        case CB_GETITEMHEIGHT: return m.itemHeight;
        case CB_SHOWDROPDOWN:
            if (wParam) OpenDrop(hwnd);
            else CloseDrop(hwnd, true);
            return TRUE;
        case CB_GETDROPPEDSTATE: return m.dropped != nullptr;
        case CB_GETDROPPEDCONTROLRECT:
            if (lParam) GetWindowRect(hwnd, reinterpret_cast<RECT*>(lParam));
            return TRUE;
        case CB_LIMITTEXT:
            if (c.edit) Send(c.edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Must run before any list or combo box is created. "ListBox" and "ComboLBox" share ListProc, so
// the drop-down is an ordinary list that behaves differently once its model names a combo.
// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive.
void RegisterListClasses() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ListProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ListBox";
    RegisterClassA(&wc);
    wc.lpszClassName = "ComboLBox";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ComboProc;
    wc.lpszClassName = "ComboBox";
    RegisterClassA(&wc);
}

}  // namespace user
