// Tree views: items with text, item data, images and state under one root, expanded and
// collapsed, selected by mouse and keys, labels edited in place, with the notifications the
// parent reads.
// Item handles are never reused within a tree's life; a handle of a deleted item is refused.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/win/commctrl.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Implements a tree view window whose items live in a map keyed by handle, while the order of
// items is kept in separate lists of handles. Drawing, hit testing, scrolling and keys work on a
// flat list of shown rows, rebuilt from the tree when needed. Expanding, selecting, deleting and
// label editing notify the parent, and the parent may veto some of these or change the tree while
// answering. For that reason items, and sometimes the window itself, are looked up again after a
// notification.
struct Node {
    uintptr_t parent = 0;  // 0: a top-level item
    std::vector<uintptr_t> children;
    std::string text;
    // cChildren is the caller's own claim that there are children. It earns the item an expand
    // button before any child has been inserted.
    int image = 0, selectedImage = 0, cChildren = 0;
    UINT state = 0;
    LPARAM param = 0;
};

// nodes owns the items; roots and the children lists hold handles into it and must name existing
// items. selected, dropHilite and editItem are handles too, with 0 for none, and DeleteTree resets
// them when their item goes.
struct TreeState {
    std::unordered_map<uintptr_t, Node> nodes;
    std::vector<uintptr_t> roots;
    // Counts up and is not turned back when items are deleted. Starting above zero keeps 0 free to
    // mean no item.
    uintptr_t next = 0x100;
    uintptr_t selected = 0;
    uintptr_t dropHilite = 0;
    // An index into the rows that Visible returns, not a pixel offset.
    int top = 0;  // first visible row
    int itemHeight = 18;
    int indent = 19;
    HANDLE imageList = nullptr;
    HANDLE stateImageList = nullptr;
    bool pressed = false;
    POINT pressAt{0, 0};
    uintptr_t pressItem = 0;
    bool dragStarted = false;
    // label editing: the edit field over the label, the item, and the field's own procedure
    HWND editor = nullptr;
    uintptr_t editItem = 0;
    WNDPROC editProc = nullptr;
    // Set while EndEdit runs, so that the focus loss it causes does not start a second one.
    bool ending = false;
};

// Creates the state on first use. The cast is unchecked, so control must hold a TreeState for
// windows of this class.
TreeState& TreeOf(Window& w) {
    if (!w.control) w.control = std::make_shared<TreeState>();
    return *static_cast<TreeState*>(w.control.get());
}

uintptr_t H(HTREEITEM h) { return reinterpret_cast<uintptr_t>(h); }
HTREEITEM T(uintptr_t h) { return reinterpret_cast<HTREEITEM>(h); }

// Returns null for 0 and for deleted handles, so callers can pass either without testing first.
// The pointer holds until that item is erased; inserting others does not move it. After a
// notification it has to be fetched again.
Node* Get(TreeState& t, uintptr_t h) {
    auto it = t.nodes.find(h);
    return it == t.nodes.end() ? nullptr : &it->second;
}

// The list that contains h: its parent's children, or the roots for a top-level item. An unknown
// handle also gives the roots, so a search there simply fails to find it.
std::vector<uintptr_t>& SiblingsOf(TreeState& t, uintptr_t h) {
    Node* n = Get(t, h);
    if (n && n->parent) return t.nodes[n->parent].children;
    return t.roots;
}

// The room an item's picture takes before its label: the image list's width and a gap, or
// nothing without a list.
int ImageRoom(const TreeState& t) {
    int cx = 0, cy = 0;
    if (!t.imageList || !ImageList_GetIconSize(static_cast<HIMAGELIST>(t.imageList), &cx, &cy)) return 0;
    // A 16 pixel wide list gives 19. HitTest, Paint and LabelRect all add this room, which keeps
    // the label's click area over its drawn text.
    return std::clamp(cx, 0, 256) + 3;
}

// The rows shown: items whose ancestors are all expanded, in order, with their depths.
void Visible(TreeState& t, std::vector<std::pair<uintptr_t, int>>& out) {
    out.clear();
    std::vector<std::pair<uintptr_t, int>> stack;
    for (auto it = t.roots.rbegin(); it != t.roots.rend(); ++it) stack.push_back({*it, 0});
    while (!stack.empty()) {
        auto [h, depth] = stack.back();
        stack.pop_back();
        out.push_back({h, depth});
        Node& n = t.nodes[h];
        if (n.state & TVIS_EXPANDED)
            for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.push_back({*it, depth + 1});
    }
}

// Sends a tree notification and returns the parent's answer. Without a parent to ask it returns 0,
// which callers read as consent. The parent can insert, delete or select items before this
// returns.
LRESULT Notify(HWND hwnd, UINT code, TreeState& t, uintptr_t oldItem, uintptr_t newItem, UINT action, POINT pt = {0, 0}) {
    Window* w = Find(hwnd);
    if (!w || !w->IsChild()) return 0;
    NMTREEVIEWA n{};
    n.hdr = NMHDR{hwnd, UINT_PTR(w->id), code};
    n.action = action;
    auto fill = [&](TVITEMA& item, uintptr_t h) {
        item.hItem = T(h);
        item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        // A handle of 0 or of a missing item leaves lParam and state zero.
        if (Node* node = Get(t, h)) item.lParam = node->param, item.state = node->state;
    };
    fill(n.itemOld, oldItem);
    fill(n.itemNew, newItem);
    n.ptDrag = pt;
    return Send(w->parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n));
}

LRESULT NotifySimple(HWND hwnd, UINT code) {
    Window* w = Find(hwnd);
    if (!w || !w->IsChild()) return 0;
    NMHDR n{hwnd, UINT_PTR(w->id), code};
    return Send(w->parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n));
}

// Opens, closes or toggles an item. The result is true when the item ends up as asked, including
// when it already was, in which case nothing is sent. It is false for an unknown item or when the
// parent refuses.
bool Expand(HWND hwnd, TreeState& t, uintptr_t h, UINT how) {
    Node* n = Get(t, h);
    if (!n) return false;
    bool open = (n->state & TVIS_EXPANDED) != 0;
    bool want = how == TVE_EXPAND ? true : how == TVE_COLLAPSE ? false : !open;
    if (want == open) return true;
    UINT action = want ? TVE_EXPAND : TVE_COLLAPSE;
    if (Notify(hwnd, UINT(TVN_ITEMEXPANDING), t, 0, h, action)) return false;
    // Parents often fill in children during TVN_ITEMEXPANDING, and may also delete the item, so
    // the earlier pointer is not reused.
    if (!(n = Get(t, h))) return false;
    if (want) n->state |= TVIS_EXPANDED;
    else n->state &= ~TVIS_EXPANDED;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, UINT(TVN_ITEMEXPANDED), t, 0, h, action);
    return true;
}

// Makes the item a shown row, then scrolls by the least amount that brings it into view. If the
// parent refuses to open an ancestor, the item is not among the rows and the scroll position
// stays.
void EnsureVisible(HWND hwnd, TreeState& t, uintptr_t h) {
    // open its ancestors, then scroll to it
    for (Node* n = Get(t, h); n && n->parent; n = Get(t, n->parent))
        if (!(t.nodes[n->parent].state & TVIS_EXPANDED)) Expand(hwnd, t, n->parent, TVE_EXPAND);
    std::vector<std::pair<uintptr_t, int>> rows;
    Visible(t, rows);
    RECT r;
    GetClientRect(hwnd, &r);
    // Counts whole rows, so one cut off at the bottom is treated as not in view. The minimum of 1
    // keeps the arithmetic sound in a very low window.
    int shown = std::max(1, int(r.bottom / t.itemHeight));
    for (int i = 0; i < int(rows.size()); ++i) {
        if (rows[size_t(i)].first != h) continue;
        if (i < t.top) t.top = i;
        else if (i >= t.top + shown) t.top = i - shown + 1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
}

// Moves the selection, or clears it when h is 0. Selecting the current item succeeds without
// notifying. A non-zero answer to TVN_SELCHANGING leaves everything as it was; TVN_SELCHANGED goes
// out after the state is complete, so the parent reads the new selection.
bool SelectItem(HWND hwnd, TreeState& t, uintptr_t h, UINT action) {
    if (h && !Get(t, h)) return false;
    if (h == t.selected) return true;
    if (Notify(hwnd, UINT(TVN_SELCHANGINGA), t, t.selected, h, action)) return false;
    // Read after the notification rather than before, because the parent may have changed the
    // selection while answering.
    uintptr_t old = t.selected;
    if (Node* o = Get(t, old)) o->state &= ~TVIS_SELECTED;
    t.selected = h;
    if (Node* n = Get(t, h)) n->state |= TVIS_SELECTED;
    if (h) EnsureVisible(hwnd, t, h);
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, UINT(TVN_SELCHANGEDA), t, old, h, action);
    return true;
}

// Deletes an item after its descendants, so the parent hears of children before their parent.
// TVN_DELETEITEM is sent while the item still exists, which lets the parent read its param and
// release what it refers to.
void DeleteTree(HWND hwnd, TreeState& t, uintptr_t h) {
    Node* n = Get(t, h);
    if (!n) return;
    // A copy, because each recursive call removes its item from the original list.
    std::vector<uintptr_t> kids = n->children;
    for (uintptr_t k : kids) DeleteTree(hwnd, t, k);
    if (t.editItem == h && t.editor) {  // the edited item goes: its field with it, unasked
        HWND editor = t.editor;
        // Forgotten before the window is destroyed, so the focus loss this brings does not match
        // t.editor in WM_COMMAND and start EndEdit.
        t.editor = nullptr;
        t.editItem = 0;
        DestroyWindow(editor);
    }
    Notify(hwnd, UINT(TVN_DELETEITEM), t, h, 0, 0);
    n = Get(t, h);
    if (!n) return;
    // The list is found through the item's parent field, so this has to come before the item is
    // erased.
    auto& sib = SiblingsOf(t, h);
    sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    if (t.selected == h) t.selected = 0;
    if (t.dropHilite == h) t.dropHilite = 0;
    t.nodes.erase(h);
}

// Row under a client point, with what part of it.
uintptr_t HitTest(HWND hwnd, TreeState& t, POINT p, UINT* flags) {
    Window* w = Find(hwnd);
    std::vector<std::pair<uintptr_t, int>> rows;
    Visible(t, rows);
    int row = p.y / std::max(1, t.itemHeight) + t.top;
    // p.y is tested for itself because integer division rounds towards zero: -5 / 18 is 0 and
    // would pass for the first row.
    if (p.y < 0 || row < 0 || row >= int(rows.size())) {
        if (flags) *flags = TVHT_NOWHERE;
        return 0;
    }
    auto [h, depth] = rows[size_t(row)];
    // The left edge of the item's contents. TVS_LINESATROOT adds one step, which gives top-level
    // items room for a button.
    int base = (depth + ((w->style & TVS_LINESATROOT) ? 1 : 0)) * t.indent;
    HDC hdc = GetDC(nullptr);
    SelectObject(hdc, w->font ? w->font : DefaultGuiFont());
    SIZE s{0, 0};
    const std::string& text = t.nodes[h].text;
    if (!text.empty()) GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &s);
    ReleaseDC(nullptr, hdc);
    UINT f;
    // With an indent of 19, depth 1, no root lines and 16 pixel images, base is 19: x below 4 is
    // indent, 4 to 18 the button, 19 to 37 the icon, and the label starts at 38. At depth 0 base
    // is 0, and there is no button zone.
    if (p.x < base - t.indent + 4 || p.x < 0) f = TVHT_ONITEMINDENT;
    else if (p.x < base) f = (t.nodes[h].children.empty() && !t.nodes[h].cChildren) ? TVHT_ONITEMINDENT : TVHT_ONITEMBUTTON;
    else if (p.x < base + ImageRoom(t)) f = TVHT_ONITEMICON;
    else if (p.x < base + ImageRoom(t) + 4 + s.cx) f = TVHT_ONITEMLABEL;
    else f = TVHT_ONITEMRIGHT;
    if (flags) *flags = f;
    return h;
}

// Draws from the top row down until the client area is full. The horizontal steps repeat those of
// HitTest and LabelRect, so a change to one has to be made in the others.
void Paint(HWND hwnd, HDC hdc, TreeState& t) {
    Window* w = Find(hwnd);
    const RECT r = BeginListPaint(hwnd, hdc);
    std::vector<std::pair<uintptr_t, int>> rows;
    Visible(t, rows);
    bool focused = GetFocus() == hwnd;
    for (int i = t.top; i < int(rows.size()); ++i) {
        int y = (i - t.top) * t.itemHeight;
        if (y >= r.bottom) break;
        auto [h, depth] = rows[size_t(i)];
        Node& n = t.nodes[h];
        int base = (depth + ((w->style & TVS_LINESATROOT) ? 1 : 0)) * t.indent;
        // The last condition skips top-level items without root lines: their base is 0, and the
        // button would fall left of the window.
        if ((w->style & TVS_HASBUTTONS) && (!n.children.empty() || n.cChildren) && base >= t.indent) {
            RECT box{base - t.indent + 5, y + 4, base - t.indent + 14, y + 13};
            FrameRect(hdc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
            RECT dash{box.left + 2, box.top + 4, box.right - 2, box.top + 5};
            FillRect(hdc, &dash, GetSysColorBrush(COLOR_WINDOWTEXT));
            // The dash alone reads as a minus; the upright bar through the middle of the 9 by 9
            // box turns it into a plus for a closed item.
            if (!(n.state & TVIS_EXPANDED)) {
                RECT bar{box.left + 4, box.top + 2, box.left + 5, box.bottom - 2};
                FillRect(hdc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
        if (int room = ImageRoom(t)) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(static_cast<HIMAGELIST>(t.imageList), &cx, &cy);
            int image = h == t.selected ? n.selectedImage : n.image;
            ImageList_Draw(static_cast<HIMAGELIST>(t.imageList), image, hdc, base + 1, y + (t.itemHeight - cy) / 2,
                           ILD_TRANSPARENT);
            base += room;
        }
        SIZE s{0, 0};
        if (!n.text.empty()) GetTextExtentPoint32A(hdc, n.text.data(), int(n.text.size()), &s);
        RECT label{base, y, base + s.cx + 4, y + t.itemHeight};
        bool selected = h == t.selected && (focused || (w->style & TVS_SHOWSELALWAYS));
        bool hilite = selected || h == t.dropHilite;
        // The drop target is highlighted whether or not the tree has the focus. A selection
        // without the focus is drawn just under TVS_SHOWSELALWAYS, and then in the button face
        // colour with normal text.
        if (hilite) FillRect(hdc, &label, GetSysColorBrush(focused || h == t.dropHilite ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(hdc, GetSysColor(hilite && (focused || h == t.dropHilite) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // Centres the text vertically, taking it as 12 pixels high: in an 18 pixel row it starts 3
        // pixels down.
        TextOutA(hdc, base + 2, y + (t.itemHeight - 12) / 2, n.text.data(), int(n.text.size()));
    }
}

// The rectangle of an item's label in client coordinates; false when the item is not shown.
bool LabelRect(HWND hwnd, TreeState& t, uintptr_t h, RECT* out) {
    Window* w = Find(hwnd);
    std::vector<std::pair<uintptr_t, int>> rows;
    Visible(t, rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].first != h) continue;
        // Counted from the top row, so an item scrolled out of view gets a rectangle above or
        // below the client area, and the function still returns true.
        int y = (int(i) - t.top) * t.itemHeight;
        int base = (rows[i].second + ((w->style & TVS_LINESATROOT) ? 1 : 0)) * t.indent + ImageRoom(t);
        HDC hdc = GetDC(nullptr);
        SelectObject(hdc, w->font ? w->font : DefaultGuiFont());
        SIZE s{0, 0};
        const std::string& text = t.nodes[h].text;
        if (!text.empty()) GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &s);
        ReleaseDC(nullptr, hdc);
        *out = RECT{base, y, base + s.cx + 4, y + t.itemHeight};
        return true;
    }
    return false;
}

// Sends a label edit notification carrying the item's data and the text. A null text is how
// TVN_ENDLABELEDIT reports a cancelled edit. The pointer is passed as it is, so the buffer must be
// writable and last until the parent returns.
LRESULT NotifyLabel(HWND hwnd, UINT code, TreeState& t, uintptr_t h, LPSTR text) {
    Window* w = Find(hwnd);
    if (!w || !w->IsChild()) return 0;
    NMTVDISPINFOA n{};
    n.hdr = NMHDR{hwnd, UINT_PTR(w->id), code};
    n.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    n.item.hItem = T(h);
    if (Node* node = Get(t, h)) {
        n.item.lParam = node->param;
        n.item.state = node->state;
        n.item.iImage = node->image;
        n.item.iSelectedImage = node->selectedImage;
    }
    n.item.pszText = text;
    n.item.cchTextMax = text ? int(std::strlen(text) + 1) : 0;
    return Send(w->parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&n));
}

// Ends an edit of a label: the parent reads the new text (none when cancelled) and keeps it
// by answering TRUE; the field goes away either way.
void EndEdit(HWND hwnd, TreeState& t, bool cancel) {
    // Nothing to do without a field. The ending test stops a second entry when the field loses the
    // focus during this call, whether to the parent's own window or to the tree below.
    if (!t.editor || t.ending) return;
    t.ending = true;
    HWND editor = t.editor;
    uintptr_t h = t.editItem;
    std::string text;
    if (!cancel) {
        int length = std::max(0, GetWindowTextLengthA(editor));
        // Makes room for the terminator that GetWindowTextA writes; the string is then cut back to
        // the characters in front of it.
        text.resize(size_t(length) + 1);
        GetWindowTextA(editor, text.data(), length + 1);
        text.resize(std::strlen(text.c_str()));
    }
    LRESULT keep = NotifyLabel(hwnd, UINT(TVN_ENDLABELEDITA), t, h, cancel ? nullptr : text.data());
    Window* w = Find(hwnd);
    if (!w) return;  // the parent destroyed the tree, and the field with it
    // Fetched again because the parent ran its own code in between. The item is looked up again
    // too, since the parent may have deleted it.
    TreeState& now = TreeOf(*w);
    if (!cancel && keep)
        if (Node* n = Get(now, h)) n->text = text;
    now.editor = nullptr;
    now.editItem = 0;
    if (IsWindow(editor)) {
        // The focus returns to the tree just when the field still has it, so an edit ended by
        // clicking another control does not pull the focus back.
        if (GetFocus() == editor) SetFocus(hwnd);
        DestroyWindow(editor);
    }
    // Cleared after the field is gone, so a focus loss reported while it is destroyed still finds
    // the guard set.
    now.ending = false;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The label's edit field: Enter keeps the text, Esc cancels, and it wants every key so that
// a dialog does not take them.
LRESULT CALLBACK LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND tree = GetParent(edit);
    Window* tw = Find(tree);
    TreeState* t = tw && tw->control ? &TreeOf(*tw) : nullptr;
    // EndEdit leaves editProc set, so messages sent while the field is being destroyed still reach
    // the original procedure.
    WNDPROC proc = t ? t->editProc : nullptr;
    if (!proc) return DefWindowProcA(edit, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcA(proc, edit, message, wParam, lParam);
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                // The field may be destroyed on return, so the message is finished here and not
                // passed on.
                if (t->editor == edit) EndEdit(tree, *t, wParam == VK_ESCAPE);
                return 0;
            }
            break;
        case WM_CHAR:
            // Enter and Esc also arrive as characters after the key press; they are swallowed so
            // the edit control does not act on them.
            if (wParam == 13 || wParam == 27) return 0;
            break;
        default: break;
    }
    return CallWindowProcA(proc, edit, message, wParam, lParam);
}

// Starts editing a label and returns the field, or null when the item is unknown or the parent
// refuses. An edit already open is ended first and its text offered to the parent. Window and item
// are looked up again after the parent has been called, because it may have destroyed either.
HWND BeginEdit(HWND hwnd, TreeState& t, uintptr_t h) {
    if (!Get(t, h)) return nullptr;
    EndEdit(hwnd, t, false);
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    TreeState& now = TreeOf(*w);
    // A field is still present when this is called from inside the handling of TVN_ENDLABELEDIT,
    // where EndEdit returned at once; a second edit is refused then.
    if (now.editor || !Get(now, h)) return nullptr;
    EnsureVisible(hwnd, now, h);
    // A copy gives the parent a writable buffer that stays valid even if it deletes the item.
    std::string label = now.nodes[h].text;
    if (NotifyLabel(hwnd, UINT(TVN_BEGINLABELEDITA), now, h, label.data())) return nullptr;  // refused
    if (!(w = Find(hwnd))) return nullptr;
    TreeState& t2 = TreeOf(*w);
    RECT r;
    if (!Get(t2, h) || !LabelRect(hwnd, t2, h, &r)) return nullptr;
    RECT client;
    GetClientRect(hwnd, &client);
    // The label's width plus 16 for typing, at least 60, but not beyond the right edge. A 40 pixel
    // label at x 38 in a 200 pixel window gives max(56, 60) = 60, within the 162 available.
    int width = std::min<int>(std::max<int>(int(r.right - r.left) + 16, 60), std::max<int>(1, client.right - r.left));
    HWND editor = CreateWindowExA(0, "Edit", t2.nodes[h].text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                  r.left - 2, r.top, width, r.bottom - r.top, hwnd, nullptr, nullptr, nullptr);
    if (!editor) return nullptr;
    SendMessageA(editor, WM_SETFONT, reinterpret_cast<WPARAM>(w->font ? w->font : DefaultGuiFont()), FALSE);
    t2.editor = editor;
    t2.editItem = h;
    // The old procedure is saved for LabelEditProc to call. This is done before the field gets the
    // focus, so its keys are caught from the first one.
    t2.editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelEditProc)));
    SendMessageA(editor, EM_SETSEL, 0, -1);
    SetFocus(editor);
    return editor;
}

// The window procedure. Commands arrive as TVM_ messages, user input as mouse and key messages,
// and both use the same helpers, so the parent gets the same notifications either way.
LRESULT CALLBACK TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    TreeState& t = TreeOf(*w);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            Paint(hwnd, hdc, t);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifySimple(hwnd, message == WM_SETFOCUS ? UINT(NM_SETFOCUS) : UINT(NM_KILLFOCUS));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: {
            // Taking the focus makes an open label field lose it, which ends that edit before the
            // click is looked at.
            SetFocus(hwnd);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            UINT flags = 0;
            uintptr_t h = HitTest(hwnd, t, p, &flags);
            if (message == WM_RBUTTONDOWN) {
                // A right click is just reported; the selection does not move.
                NotifySimple(hwnd, UINT(NM_RCLICK));
                return 0;
            }
            // A click on the expand button neither selects nor starts a press, so no NM_CLICK or
            // drag follows from it.
            if (h && (flags & TVHT_ONITEMBUTTON)) {
                Expand(hwnd, t, h, TVE_TOGGLE);
                return 0;
            }
            if (h && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT))) SelectItem(hwnd, t, h, TVC_BYMOUSE);
            if (message == WM_LBUTTONDBLCLK) {
                // a parent that answers non-zero keeps the item as it is
                if (NotifySimple(hwnd, UINT(NM_DBLCLK)) == 0 && h && IsWindow(hwnd)) Expand(hwnd, t, h, TVE_TOGGLE);
                return 0;
            }
            // Remembered so that WM_MOUSEMOVE can tell a drag from a click and WM_LBUTTONUP can
            // report the click.
            t.pressed = true;
            t.pressAt = p;
            t.pressItem = h;
            t.dragStarted = false;
            SetCapture(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            // A drag begins once the mouse is more than 4 pixels away in one direction: after a
            // press at (50, 30), (54, 34) is still a click and (55, 30) is a drag. A press outside
            // the rows has no item to drag.
            if (t.pressed && !t.dragStarted && t.pressItem && !(w->style & TVS_DISABLEDRAGDROP) &&
                (std::abs(GET_X_LPARAM(lParam) - t.pressAt.x) > 4 || std::abs(GET_Y_LPARAM(lParam) - t.pressAt.y) > 4)) {
                t.dragStarted = true;
                // With the press cleared, the later button-up sends no NM_CLICK. The capture is
                // released before the notification, so the parent can take it for its own
                // dragging.
                t.pressed = false;
                if (GetCapture() == hwnd) ReleaseCapture();
                Notify(hwnd, UINT(TVN_BEGINDRAGA), t, 0, t.pressItem, 0, t.pressAt);
            }
            return 0;
        case WM_LBUTTONUP:
            if (t.pressed) {
                t.pressed = false;
                if (GetCapture() == hwnd) ReleaseCapture();
                NotifySimple(hwnd, UINT(NM_CLICK));
            }
            return 0;
        case WM_MOUSEWHEEL: {
            std::vector<std::pair<uintptr_t, int>> rows;
            Visible(t, rows);
            // Three rows per wheel notch. The cast to short keeps the sign: a delta of -120 raises
            // top by 3, and a partial delta of 40 lowers it by 1. The upper limit lets the last
            // row scroll up to the top of the window.
            t.top = std::clamp(t.top - 3 * short(HIWORD(wParam)) / WHEEL_DELTA, 0, std::max(0, int(rows.size()) - 1));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_KEYDOWN: {
            std::vector<std::pair<uintptr_t, int>> rows;
            Visible(t, rows);
            // Stays -1 when nothing is selected or the selected item is inside a closed one. Up
            // then does nothing, and Down goes to row 0.
            int at = -1;
            for (int i = 0; i < int(rows.size()); ++i)
                if (rows[size_t(i)].first == t.selected) at = i;
            Node* n = Get(t, t.selected);
            switch (wParam) {
                case VK_UP:
                    if (at > 0) SelectItem(hwnd, t, rows[size_t(at - 1)].first, TVC_BYKEYBOARD);
                    break;
                case VK_DOWN:
                    if (at + 1 < int(rows.size())) SelectItem(hwnd, t, rows[size_t(at + 1)].first, TVC_BYKEYBOARD);
                    break;
                case VK_HOME:
                    if (!rows.empty()) SelectItem(hwnd, t, rows.front().first, TVC_BYKEYBOARD);
                    break;
                case VK_END:
                    if (!rows.empty()) SelectItem(hwnd, t, rows.back().first, TVC_BYKEYBOARD);
                    break;
                case VK_LEFT:
                    // Left closes an open item first and moves to its parent on the next press.
                    // Right mirrors this by opening, then going to the first child.
                    if (n && (n->state & TVIS_EXPANDED)) Expand(hwnd, t, t.selected, TVE_COLLAPSE);
                    else if (n && n->parent) SelectItem(hwnd, t, n->parent, TVC_BYKEYBOARD);
                    break;
                case VK_RIGHT:
                    if (n && !(n->state & TVIS_EXPANDED) && !n->children.empty()) Expand(hwnd, t, t.selected, TVE_EXPAND);
                    else if (n && !n->children.empty()) SelectItem(hwnd, t, n->children.front(), TVC_BYKEYBOARD);
                    break;
                default: break;
            }
            return 0;
        }
        // Adds an item and returns its handle, or 0 for a missing structure, an unknown parent or
        // a tree that already holds a million items. A null parent means top level, as TVI_ROOT
        // does.
        case TVM_INSERTITEMA: {
            auto* is = reinterpret_cast<TVINSERTSTRUCTA*>(lParam);
            if (!is) return 0;
            uintptr_t parent = (is->hParent == TVI_ROOT || !is->hParent) ? 0 : H(is->hParent);
            if (parent && !Get(t, parent)) return 0;
            if (t.nodes.size() >= 1000000) return 0;
            uintptr_t h = t.next++;
            Node n;
            n.parent = parent;
            const TVITEMA& item = is->item;
            if ((item.mask & TVIF_TEXT) && item.pszText) n.text = item.pszText;
            if (item.mask & TVIF_IMAGE) n.image = item.iImage;
            if (item.mask & TVIF_SELECTEDIMAGE) n.selectedImage = item.iSelectedImage;
            if (item.mask & TVIF_PARAM) n.param = item.lParam;
            // The selected bit is dropped, because t.selected decides what is selected and the two
            // must agree.
            if (item.mask & TVIF_STATE) n.state = (item.state & item.stateMask) & ~TVIS_SELECTED;
            if (item.mask & TVIF_CHILDREN) n.cChildren = item.cChildren;
            auto& sib = parent ? t.nodes[parent].children : t.roots;
            // The end is the default and also serves a null, TVI_LAST or unknown hInsertAfter.
            auto pos = sib.end();
            if (is->hInsertAfter == TVI_FIRST) {
                pos = sib.begin();
            } else if (is->hInsertAfter == TVI_SORT) {
                // Goes before the first sibling that compares greater without regard to case, so
                // equal texts keep their order of insertion. Into apple, Cherry the item banana
                // goes at index 1. The place is right just when the siblings are already sorted.
                pos = std::find_if(sib.begin(), sib.end(),
                                   [&](uintptr_t s) { return strcasecmp(t.nodes[s].text.c_str(), n.text.c_str()) > 0; });
            } else if (is->hInsertAfter != TVI_LAST && is->hInsertAfter) {
                auto after = std::find(sib.begin(), sib.end(), H(is->hInsertAfter));
                if (after != sib.end()) pos = after + 1;
            }
            // Kept as an index, which stays meaningful when the list is fetched again below.
            size_t index = size_t(pos - sib.begin());
            t.nodes.emplace(h, std::move(n));
            auto& siblings = parent ? t.nodes[parent].children : t.roots;  // the map may have moved nothing, but be safe
            siblings.insert(siblings.begin() + std::min(index, siblings.size()), h);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(T(h));
        }
        case TVM_DELETEITEM: {
            HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
            if (item == TVI_ROOT || !item) {
                // A copy, because DeleteTree removes each item from t.roots as it goes. A null
                // handle empties the tree just as TVI_ROOT does.
                std::vector<uintptr_t> roots = t.roots;
                for (uintptr_t r : roots) DeleteTree(hwnd, t, r);
                t.top = 0;
            } else {
                if (!Get(t, H(item))) return FALSE;
                DeleteTree(hwnd, t, H(item));
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        // The mask keeps the bits that choose between expand, collapse and toggle, and drops
        // modifier flags that Expand does not compare against.
        case TVM_EXPAND: return Expand(hwnd, t, H(reinterpret_cast<HTREEITEM>(lParam)), UINT(wParam) & TVE_TOGGLE);
        case TVM_GETCOUNT: return LRESULT(t.nodes.size());
        case TVM_GETINDENT: return t.indent;
        case TVM_SETINDENT: t.indent = std::clamp(int(wParam), 4, 64); return 0;
        case TVM_GETITEMHEIGHT: return t.itemHeight;
        case TVM_SETITEMHEIGHT: {
            int old = t.itemHeight;
            // Zero or a negative height changes nothing. The lower limit also keeps the divisions
            // by itemHeight away from zero.
            if (intptr_t(wParam) > 0) t.itemHeight = std::clamp(int(wParam), 4, 255);
            return old;
        }
        // Stores the list and returns the previous one. The tree does not destroy either, so they
        // remain the caller's to free.
        case TVM_SETIMAGELIST: {
            HANDLE& slot = wParam ? t.stateImageList : t.imageList;
            HANDLE old = slot;
            slot = reinterpret_cast<HANDLE>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam ? t.stateImageList : t.imageList);
        case TVM_GETNEXTITEM: {
            uintptr_t h = H(reinterpret_cast<HTREEITEM>(lParam));
            Node* n = Get(t, h);
            // The sibling before or after h, or 0 at the ends of the list and for an unknown item.
            auto neighbour = [&](int step) -> uintptr_t {
                if (!n) return 0;
                auto& sib = SiblingsOf(t, h);
                auto it = std::find(sib.begin(), sib.end(), h);
                if (it == sib.end()) return 0;
                if (step > 0) return it + 1 == sib.end() ? 0 : *(it + 1);
                return it == sib.begin() ? 0 : *(it - 1);
            };
            switch (wParam) {
                case TVGN_ROOT: return t.roots.empty() ? 0 : reinterpret_cast<LRESULT>(T(t.roots.front()));
                case TVGN_NEXT: return reinterpret_cast<LRESULT>(T(neighbour(1)));
                case TVGN_PREVIOUS: return reinterpret_cast<LRESULT>(T(neighbour(-1)));
                case TVGN_PARENT: return n ? reinterpret_cast<LRESULT>(T(n->parent)) : 0;
                case TVGN_CHILD:
                    if (!lParam || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT)
                        return t.roots.empty() ? 0 : reinterpret_cast<LRESULT>(T(t.roots.front()));
                    return n && !n->children.empty() ? reinterpret_cast<LRESULT>(T(n->children.front())) : 0;
                case TVGN_CARET: return reinterpret_cast<LRESULT>(T(t.selected));
                case TVGN_DROPHILITE: return reinterpret_cast<LRESULT>(T(t.dropHilite));
                case TVGN_FIRSTVISIBLE: {
                    std::vector<std::pair<uintptr_t, int>> rows;
                    Visible(t, rows);
                    return t.top < int(rows.size()) ? reinterpret_cast<LRESULT>(T(rows[size_t(t.top)].first)) : 0;
                }
                case TVGN_NEXTVISIBLE:
                case TVGN_PREVIOUSVISIBLE: {
                    std::vector<std::pair<uintptr_t, int>> rows;
                    Visible(t, rows);
                    // Follows the rows as displayed, not the siblings: where an expanded A holds B
                    // and C and D comes next, the one after C is D. An item that is not displayed
                    // has no neighbour here.
                    for (size_t i = 0; i < rows.size(); ++i) {
                        if (rows[i].first != h) continue;
                        if (wParam == TVGN_NEXTVISIBLE) return i + 1 < rows.size() ? reinterpret_cast<LRESULT>(T(rows[i + 1].first)) : 0;
                        return i > 0 ? reinterpret_cast<LRESULT>(T(rows[i - 1].first)) : 0;
                    }
                    return 0;
                }
                default: return 0;
            }
        }
        case TVM_SELECTITEM: {
            uintptr_t h = H(reinterpret_cast<HTREEITEM>(lParam));
            // The drop highlight is separate from the selection and moves without notifying. A
            // handle of 0 removes it.
            if (wParam == TVGN_DROPHILITE) {
                if (h && !Get(t, h)) return FALSE;
                if (Node* o = Get(t, t.dropHilite)) o->state &= ~TVIS_DROPHILITED;
                t.dropHilite = h;
                if (Node* n = Get(t, h)) n->state |= TVIS_DROPHILITED;
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            if (wParam == TVGN_FIRSTVISIBLE) {
                EnsureVisible(hwnd, t, h);
                return TRUE;
            }
            return SelectItem(hwnd, t, h, TVC_UNKNOWN);
        }
        case TVM_GETITEMA: {
            auto* item = reinterpret_cast<TVITEMA*>(lParam);
            if (!item) return FALSE;
            Node* n = Get(t, H(item->hItem));
            if (!n) return FALSE;
            if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                // Cuts the text to leave room for the terminator: with cchTextMax 5, "Folder"
                // comes back as "Fold".
                size_t len = std::min<size_t>(n->text.size(), size_t(item->cchTextMax - 1));
                std::memcpy(item->pszText, n->text.data(), len);
                item->pszText[len] = 0;
            }
            if (item->mask & TVIF_IMAGE) item->iImage = n->image;
            if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n->selectedImage;
            if (item->mask & TVIF_PARAM) item->lParam = n->param;
            // A zero stateMask returns the full state instead of nothing.
            if (item->mask & TVIF_STATE) item->state = n->state & (item->stateMask ? item->stateMask : ~0u);
            // Real children outweigh the caller's claim, which counts just while none are
            // inserted.
            if (item->mask & TVIF_CHILDREN) item->cChildren = n->children.empty() ? n->cChildren : 1;
            return TRUE;
        }
        case TVM_SETITEMA: {
            auto* item = reinterpret_cast<const TVITEMA*>(lParam);
            if (!item) return FALSE;
            Node* n = Get(t, H(item->hItem));
            if (!n) return FALSE;
            if ((item->mask & TVIF_TEXT) && item->pszText) n->text = item->pszText;
            if (item->mask & TVIF_IMAGE) n->image = item->iImage;
            if (item->mask & TVIF_SELECTEDIMAGE) n->selectedImage = item->iSelectedImage;
            if (item->mask & TVIF_PARAM) n->param = item->lParam;
            if (item->mask & TVIF_STATE) {
                UINT keep = TVIS_SELECTED;  // the selection changes through TVM_SELECTITEM only
                // Bits in stateMask come from the caller and the rest stay. With state 0x02
                // (selected), new state 0x20 and mask 0x22, the result is 0x22: expanded is set
                // and selected survives, although the mask covers it.
                n->state = (n->state & (~item->stateMask | keep)) | (item->state & item->stateMask & ~keep);
            }
            if (item->mask & TVIF_CHILDREN) n->cChildren = item->cChildren;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case TVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) return FALSE;
            // The handle is copied out before anything is written, since the result goes into the
            // same memory.
            uintptr_t h = *reinterpret_cast<uintptr_t*>(lParam);  // the item handle comes in the rectangle
            if (wParam) return Get(t, h) && LabelRect(hwnd, t, h, r);  // the label only
            std::vector<std::pair<uintptr_t, int>> rows;
            Visible(t, rows);
            RECT client;
            GetClientRect(hwnd, &client);
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].first != h) continue;
                int y = (int(i) - t.top) * t.itemHeight;
                *r = RECT{0, y, client.right, y + t.itemHeight};
                return TRUE;
            }
            return FALSE;
        }
        case TVM_HITTEST: {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
            if (!info) return 0;
            info->hItem = T(HitTest(hwnd, t, info->pt, &info->flags));
            return reinterpret_cast<LRESULT>(info->hItem);
        }
        // Renders the item's picture and label into a bitmap and returns it as a one-image list,
        // which the caller has to destroy. The result is 0 for an unknown item or when the list
        // cannot be made.
        case TVM_CREATEDRAGIMAGE: {
            uintptr_t h = H(reinterpret_cast<HTREEITEM>(lParam));
            Node* n = Get(t, h);
            if (!n) return 0;
            HDC screen = GetDC(nullptr);
            HDC mem = CreateCompatibleDC(screen);
            SelectObject(mem, w->font ? w->font : DefaultGuiFont());
            SIZE s{0, 0};
            if (!n->text.empty()) GetTextExtentPoint32A(mem, n->text.data(), int(n->text.size()), &s);
            int room = ImageRoom(t);
            // A room of 19 and a 40 pixel text give 63. The limits keep an empty label from asking
            // for a bitmap of no width and a very long one from asking for a huge one.
            int width = std::clamp(int(room + s.cx + 4), 1, 4096), height = std::max(1, t.itemHeight);
            HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
            ReleaseDC(nullptr, screen);
            HGDIOBJ old = SelectObject(mem, picture);
            RECT all{0, 0, width, height};
            FillRect(mem, &all, GetSysColorBrush(COLOR_WINDOW));
            if (room) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(static_cast<HIMAGELIST>(t.imageList), &cx, &cy);
                ImageList_Draw(static_cast<HIMAGELIST>(t.imageList), n->image, mem, 1, (height - cy) / 2, ILD_TRANSPARENT);
            }
            SetBkMode(mem, TRANSPARENT);
            SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
            TextOutA(mem, room + 2, (height - 12) / 2, n->text.data(), int(n->text.size()));
            // The bitmap must be out of the DC before ImageList_Add can use it.
            SelectObject(mem, old);
            DeleteDC(mem);
            HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, 1, 0);
            if (list && ImageList_Add(list, picture, nullptr) < 0) {
                ImageList_Destroy(list);
                list = nullptr;
            }
            // The image list holds its own copy of the pixels, so the bitmap is deleted whether or
            // not adding it worked.
            DeleteObject(picture);
            return reinterpret_cast<LRESULT>(list);
        }
        case TVM_EDITLABELA: return reinterpret_cast<LRESULT>(BeginEdit(hwnd, t, H(reinterpret_cast<HTREEITEM>(lParam))));
        case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(t.editor);
        case TVM_ENDEDITLABELNOW:
            // A non-zero wParam cancels the edit; zero offers the typed text to the parent.
            EndEdit(hwnd, t, wParam != 0);
            return TRUE;
        case WM_COMMAND:
            // the field losing the focus keeps what was typed
            if (t.editor && reinterpret_cast<HWND>(lParam) == t.editor && HIWORD(wParam) == EN_KILLFOCUS) EndEdit(hwnd, t, false);
            return 0;
        case TVM_ENSUREVISIBLE:
            EnsureVisible(hwnd, t, H(reinterpret_cast<HTREEITEM>(lParam)));
            return TRUE;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, from which NM_DBLCLK and expanding by double click
// come.
void RegisterTreeClass() {
    RegisterControlClass(WC_TREEVIEWA, TreeProc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

}  // namespace user
