/*
 * Builds the tree from the global unit table and turns mouse and label edits back into changes of
 * that table. Fill stores a unit's table index as its node's data, and UnitOf reads it back, so a
 * node is right only until the table order changes and Fill runs again. A drag passes from
 * OnBeginDrag through OnMouseMove to OnLButtonUp, which hands two indices to MoveUnitAfter. Undo
 * records and change notices go to the main frame as messages, the undo record before the change
 * it covers.
 */
#include "shell/unit_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "platform/win/commctrl.h"
#include "resources/tree_page_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"

namespace {

// The count is held to 0..kMaxUnits, so the loops below stay inside g_unitTable whatever
// g_unitCount contains. Slots under the limit may still be null.
int UnitLimit() { return std::clamp(g_unitCount, 0, kMaxUnits); }

const ScreenRecord* CurrentScreen() {
    return g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? &g_screenTable[g_currentScreen] : nullptr;
}

// Sent, not posted: the frame has finished recording a state before the caller goes on to alter
// it. With no frame window the message is dropped and the result is 0.
LRESULT ToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_mainFrame || !::IsWindow(g_mainFrame->m_hWnd)) return 0;
    return ::SendMessageA(g_mainFrame->m_hWnd, message, wParam, lParam);
}

// The overlay kinds in the order a crawl screen lists them, with their switches.
constexpr struct {
    int kind, overlay;
} kOverlays[] = {{UK_STATION_LOGO, CO_STATION_LOGO},
                 {UK_CORNER_LOGO, CO_CORNER_LOGO},
                 {UK_ROUND_CLOCK, CO_ROUND_CLOCK},
                 {UK_DIGITAL_CLOCK, CO_DIGITAL_CLOCK}};

// Must name the same kinds as kOverlays. Fill uses that table to list overlays and this test to
// keep them out of the crawl items; a kind in only one of them would be listed twice or not at
// all.
bool IsOverlayKind(int kind) {
    return kind == UK_STATION_LOGO || kind == UK_CORNER_LOGO || kind == UK_ROUND_CLOCK || kind == UK_DIGITAL_CLOCK;
}

}  // namespace

BEGIN_MESSAGE_MAP(CUnitTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CUnitTree::CUnitTree() {}

CUnitTree::~CUnitTree() { delete m_dragImage; }

// ---- labels ----

std::string CUnitTree::RootLabel(int screen, int kind) {
    static const char* const kKinds[] = {"字幕", "左飞", "上滚", "唱词", "动画", "卡拉OK", "体育比赛"};
    const char* name = kind >= 0 && kind <= 6 ? kKinds[kind] : kKinds[0];
    char label[64];
    std::snprintf(label, sizeof label, "第 %d 屏:%s", screen + 1, name);
    return label;
}

std::string CUnitTree::UnitLabel(const CTitleUnit& unit) {
    const int k = unit.m_kind;
    if (k == UK_SYMBOL) return "〖符号〗";
    if (k == UK_DIGITAL_CLOCK) return "〖数字钟〗";
    if (k >= UK_FREEHAND_FIRST && k <= UK_FREEHAND_LAST) return "〖徒手画〗";
    if (k >= 20 && k <= 24) return "〖圆形〗";
    if (k >= 30 && k <= 35) return "〖矩形〗";
    if (k == UK_ROUND_CLOCK) return "〖园钟〗";
    if (k == UK_CORNER_LOGO) return "〖角标〗";
    if (k == UK_STATION_LOGO) return "〖台标〗";
    if (k >= 40 && k <= 42) return "〖椭圆〗";
    if (k >= 50 && k <= 52) return "〖多边形〗";
    if (k >= 60 && k <= 62) return "〖五角星〗";
    if (k >= 70 && k <= 72) return "〖弧形〗";
    return std::string(unit.m_text, GbkPrefixLength(unit.m_text, sizeof unit.m_text - 1));
}

// A position outside the table gets the same label as an unknown trigger value. Only trigger 2
// reads the date and time fields.
std::string CUnitTree::StartLine(int screen, int item) {
    if (screen < 0 || screen >= kMaxScreens || item < 0 || item >= kCrawlItems) return "[手控播出]";
    const CrawlItem& it = g_screenTable[screen].crawl.items[item];
    if (it.trigger == 1) return "[实时播出]";
    if (it.trigger == 3) return "[GPI触发播出]";
    if (it.trigger != 2) return "[手控播出]";
    char label[96];
    std::snprintf(label, sizeof label, "[%d月%d日%d:%d:%d播出]", it.month, it.day, it.hour, it.minute, it.second);
    return label;
}

// ---- building ----

void CUnitTree::InitImageList() {
    m_images.DeleteImageList();
    if (!m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 5, 0)) return;
    // The order fixes the image numbers used by Fill: 0 the screen, 1 and 2 a unit, 3 and 4 a
    // crawl item, the selected picture right after the plain one.
    for (UINT id : {IDB_TREE_SCREEN, IDB_TREE_UNIT, IDB_TREE_UNIT_SELECTED, IDB_TREE_ITEM, IDB_TREE_ITEM_SELECTED}) {
        CBitmap picture;
        picture.LoadBitmap(id);
        m_images.Add(&picture, RGB(0, 0, 0));
    }
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(HIMAGELIST(m_images)));
}

HTREEITEM CUnitTree::InsertUnit(int index, HTREEITEM parent, int image) {
    if (index < 0) {
        const ScreenRecord* screen = CurrentScreen();
        const std::string label = RootLabel(g_currentScreen, screen ? screen->kind : 0);
        std::snprintf(m_rootLabel, sizeof m_rootLabel, "%s", label.c_str());
        HTREEITEM node = InsertItem(m_rootLabel, 0, 0, TVI_ROOT, TVI_FIRST);
        SetItemData(node, DWORD_PTR(LPARAM(kRootData)));
        return node;
    }
    // Null for an index past the limit or an empty slot; no node is made then.
    if (index >= UnitLimit() || !g_unitTable[index]) return nullptr;
    const std::string label = UnitLabel(*g_unitTable[index]);
    HTREEITEM node = InsertItem(label.c_str(), image, image + 1, parent, TVI_LAST);
    SetItemData(node, DWORD_PTR(index));
    return node;
}

void CUnitTree::Fill() {
    if (!m_hWnd) return;
    DeleteAllItems();
    // DeleteAllItems has made the old handles invalid. A drag under way loses its node here and
    // ends in OnLButtonUp with a beep.
    m_rightHit = m_dragItem = m_dropTarget = nullptr;
    m_root = InsertUnit(-1, TVI_ROOT, 0);
    const ScreenRecord* screen = CurrentScreen();
    const int n = UnitLimit();
    auto onScreen = [](const CTitleUnit* u) { return u && u->m_screen == g_currentScreen; };
    if (!screen || screen->kind != SK_CRAWL) {
        for (int i = 0; i < n; ++i)
            if (onScreen(g_unitTable[i])) InsertUnit(i, m_root, 1);
        Expand(m_root, TVE_EXPAND);
        return;
    }
    // crawl: the overlays that are switched on, then item by item
    for (const auto& overlay : kOverlays) {
        // An overlay that is switched off appears nowhere, since the item loop below skips its
        // kind too.
        if (!screen->crawl.overlaySwitch[overlay.overlay]) continue;
        for (int i = 0; i < n; ++i)
            if (onScreen(g_unitTable[i]) && g_unitTable[i]->m_kind == overlay.kind) {
                InsertUnit(i, m_root, 1);
                // One node for each overlay kind: the first unit in table order stands for it.
                break;
            }
    }
    // The highest item number in use. Units in items 0 and 2 give three item nodes, the middle one
    // holding just its start line; with no units, item 0 is still shown.
    int items = 0;
    for (int i = 0; i < n; ++i)
        if (onScreen(g_unitTable[i]) && !IsOverlayKind(g_unitTable[i]->m_kind))
            items = std::max(items, std::clamp(g_unitTable[i]->m_item, 0, kCrawlItems - 1));
    for (int item = 0; item <= items; ++item) {
        HTREEITEM node = InsertItem("", 3, 4, m_root, TVI_LAST);
        SetItemData(node, DWORD_PTR(kItemData));
        HTREEITEM line = InsertItem(StartLine(g_currentScreen, item).c_str(), 1, 2, node, TVI_LAST);
        SetItemData(line, DWORD_PTR(kItemData));
        for (int i = 0; i < n; ++i) {
            const CTitleUnit* u = g_unitTable[i];
            if (onScreen(u) && !IsOverlayKind(u->m_kind) && std::clamp(u->m_item, 0, kCrawlItems - 1) == item)
                InsertUnit(i, node, 1);
        }
        // Expanded after its children are in, because a tree control does not expand a node
        // without any.
        Expand(node, TVE_EXPAND);
    }
    Expand(m_root, TVE_EXPAND);
}

// Root and crawl item nodes give -1 because their data lies outside the unit range; kItemData must
// therefore stay at or above the unit limit.
int CUnitTree::UnitOf(HTREEITEM node) const {
    if (!node) return -1;
    const auto data = int64_t(LPARAM(GetItemData(node)));
    return data >= 0 && data < kMaxUnits && data < UnitLimit() ? int(data) : -1;
}

// ---- reordering ----

bool CUnitTree::MoveUnitAfter(int from, int to) {
    const int n = UnitLimit();
    if (from < 0 || from >= n || to < 0 || to >= n) return false;
    // Moving down the table, the units between close up and to itself shifts by one. In A B C D,
    // from 1 to 3 gives dest 3 and A C D B; from 3 to 0 gives dest 1 and A D B C. A unit already
    // right after to has dest equal to from.
    const int dest = to >= from ? to : to + 1;
    if (dest == from) return false;
    const int steps = std::abs(dest - from);
    ToFrame(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    // one place at a time, each recorded as the z-order step that undo knows
    for (int k = from; k != dest; k += dest > from ? 1 : -1) {
        const int next = dest > from ? k + 1 : k - 1;
        // Recorded before the swap, with the slot the unit is leaving. The closing group record
        // carries the number of these steps.
        ToFrame(WM_RECORD_UNDO, dest > from ? UNDO_ONE_UP : UNDO_ONE_DOWN, k);
        std::swap(g_unitTable[k], g_unitTable[next]);
    }
    ToFrame(WM_RECORD_UNDO, UNDO_GROUP_END, steps);
    ToFrame(WM_MODEL_CHANGED, UNDO_UNIT_ADDED, 0);
    return true;
}

void CUnitTree::OnBeginDrag(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTREEVIEWA*>(header);
    if (result) *result = 0;
    m_dragItem = info ? info->itemNew.hItem : nullptr;
    m_dropTarget = nullptr;
    delete m_dragImage;
    // The caller owns the image CreateDragImage returns, so EndDrag or the destructor deletes it.
    // The drag goes on without a picture if there is none.
    m_dragImage = m_dragItem ? CreateDragImage(m_dragItem) : nullptr;
    if (m_dragImage) {
        m_dragImage->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, info->ptDrag);
    }
    m_dragging = true;
    // With the mouse captured, the button release arrives even when it happens outside the
    // control.
    SetCapture();
}

void CUnitTree::OnMouseMove(UINT, CPoint point) {
    if (m_dragging) {
        if (m_dragImage) CImageList::DragMove(point);
        if (HTREEITEM under = HitTest(point)) {
            // The drag picture is hidden while the highlight is repainted, or it would leave
            // traces on the screen. Where no node is hit, the last target stays in force.
            if (m_dragImage) CImageList::DragShowNolock(FALSE);
            SelectDropTarget(under);
            m_dropTarget = under;
            if (m_dragImage) CImageList::DragShowNolock(TRUE);
        }
    }
    Default();
}

void CUnitTree::EndDrag() {
    if (m_dragImage) {
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        delete m_dragImage;
        m_dragImage = nullptr;
    }
    m_dragging = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SelectDropTarget(nullptr);
}

void CUnitTree::OnLButtonUp(UINT, CPoint) {
    if (m_dragging) {
        // Refused with a beep: no target, the node itself, a node beneath the dragged one, or a
        // root or crawl item node at either end. A move that changes nothing is silent.
        HTREEITEM dragged = m_dragItem, target = m_dropTarget;
        EndDrag();
        bool ancestor = false;
        for (HTREEITEM up = target ? GetParentItem(target) : nullptr; up; up = GetParentItem(up))
            ancestor = ancestor || up == dragged;
        const int from = UnitOf(dragged), to = UnitOf(target);
        if (!dragged || !target || dragged == target || dragged == m_root || ancestor || from < 0 || to < 0) {
            ::MessageBeep(0);
        } else if (MoveUnitAfter(from, to)) {
            ToFrame(WM_REFRESH_REQUEST, 0, 0);
        }
    }
    Default();
}

// ---- renaming ----

void CUnitTree::OnRButtonDown(UINT, CPoint point) {
    m_rightHit = HitTest(point);
    const int index = UnitOf(m_rightHit);
    if (index >= 0 && g_unitTable[index] && g_unitTable[index]->IsTextEditable()) EditLabel(m_rightHit);
}

void CUnitTree::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFOA*>(header);
    if (result) *result = TRUE;
    // The text is null when the user cancels the edit.
    if (!info || !info->item.pszText) return;
    HTREEITEM node = info->item.hItem;
    const int index = UnitOf(node);
    if (index < 0 || !g_unitTable[index]) return;
    // The node still has its old label at this point, so an unchanged name leaves no undo record.
    if (GetItemText(node) == info->item.pszText) return;
    SetItemText(node, info->item.pszText);
    ToFrame(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
    CTitleUnit* unit = g_unitTable[index];
    // the field holds 999 bytes and the NUL; a character that does not fit whole stays out
    CopyTextField(unit->m_text, info->item.pszText, sizeof unit->m_text);
    unit->Relayout();
    unit->Render(3);
    // Posted, so that the refresh is handled after this notification returns and not while the
    // control is still ending the edit.
    if (g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd)) ::PostMessageA(g_mainFrame->m_hWnd, WM_REFRESH_REQUEST, 0, 0);
}
