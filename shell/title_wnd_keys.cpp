// The title window's unit operations that its keys and the frame's Edit menu share: drawing
// order, deletion, and the page layout of lyric lines.
#include <algorithm>
#include <vector>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

constexpr int kLyricLineTag = 0;
constexpr int kMaxLyricLines = 200;
constexpr int kLyricPageBottom = 530;
constexpr int kLyricLineGap = 20;

int TableCount() { return std::clamp(g_unitCount, 0, kMaxUnits); }

bool CurrentScreenIs(int kind) {
    return g_currentScreen >= 0 && g_currentScreen < kMaxScreens && g_screenTable[g_currentScreen].kind == kind;
}

// Moves the unit at from to position to, the units between shifting by one.
void MoveInTable(int from, int to) {
    CTitleUnit** table = g_unitTable;
    if (from < to)
        std::rotate(table + from, table + from + 1, table + to + 1);
    else if (to < from)
        std::rotate(table + to, table + from, table + from + 1);
}

}  // namespace

// ---- drawing order ----

// A single unit of the table goes from s to `to` (front, back or a neighbour's place); the
// group unit never moves, and a unit already at that end records nothing.
void CTitleWnd::MoveSelectedInTable(int kind, int to) {
    const int s = g_selectedUnit, n = TableCount();
    if (s < 0 || s >= n || to < 0 || to >= n || to == s || !g_unitTable[s]) return;
    SendOwner(WM_RECORD_UNDO, WPARAM(kind), s);
    DeselectUnit();
    if (kind == UNDO_ONE_UP || kind == UNDO_ONE_DOWN)
        std::swap(g_unitTable[s], g_unitTable[to]);
    else
        MoveInTable(s, to);
    g_selectedUnit = to;
    g_currentUnit = g_unitTable[to];
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, WPARAM(kind));
}

void CTitleWnd::BringToFront() { MoveSelectedInTable(UNDO_TO_FRONT, TableCount() - 1); }

void CTitleWnd::MoveLayerUp() {
    if (g_selectedUnit >= 0 && g_selectedUnit < TableCount() - 1) MoveSelectedInTable(UNDO_ONE_UP, g_selectedUnit + 1);
}

void CTitleWnd::MoveLayerDown() {
    if (g_selectedUnit >= 1 && g_selectedUnit < TableCount()) MoveSelectedInTable(UNDO_ONE_DOWN, g_selectedUnit - 1);
}

void CTitleWnd::SendToBack() {
    if (g_selectedUnit >= 1) MoveSelectedInTable(UNDO_TO_BACK, 0);
}

// ---- deletion ----

void CTitleWnd::DeleteSelected() {
    const int s = g_selectedUnit;
    const bool group = s == kGroupUnitSlot;
    if (s < 0 || (!group && (s >= TableCount() || !g_unitTable[s]))) return;
    const int item = g_currentItem;
    const int tag = group ? -1 : g_unitTable[s]->m_tag;
    DeselectUnit();
    if (group) {
        SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
        int deleted = 0;
        for (int i = 0; i < TableCount();) {
            CTitleUnit* unit = g_unitTable[i];
            if (!unit || !unit->m_grouped) {
                ++i;
                continue;
            }
            SendOwner(WM_RECORD_UNDO, UNDO_UNIT_DELETED, i);
            RemoveUnitAt(i);
            ++deleted;
        }
        SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, deleted);
    } else {
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_DELETED, s);
        RemoveUnitAt(s);
    }
    if (CurrentScreenIs(SK_LYRICS) && tag == kLyricLineTag) LayoutLyricPages(item);
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_DELETED);
}

// ---- lyric pages ----

void CTitleWnd::LayoutLyricPages(int item) {
    if (!CurrentScreenIs(SK_LYRICS)) return;
    const int perPage = g_screenTable[g_currentScreen].linesPerPage;
    if (perPage != 1 && perPage != 2) return;
    std::vector<int> lines;
    for (int i = 0, n = TableCount(); i < n && int(lines.size()) < kMaxLyricLines; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_tag == kLyricLineTag) lines.push_back(i);
    }
    if (lines.empty()) return;
    const int count = int(lines.size());
    const int pages = (count + perPage - 1) / perPage;
    for (int p = 0; p < pages; ++p) {
        int y = kLyricPageBottom;
        for (int j = std::min(count, (p + 1) * perPage) - 1; j >= p * perPage; --j) {
            CTitleUnit* u = g_unitTable[lines[size_t(j)]];
            const int height = u->m_rect.bottom - u->m_rect.top;
            u->m_originY += y - u->m_rect.bottom;
            y -= height + kLyricLineGap;
            u->SetItem(p);
            u->Relayout();
        }
    }
    auto select = [](int index) {
        g_selectedUnit = index;
        g_currentUnit = g_unitTable[index];
    };
    if (item < 0) {
        g_currentItem = 0;
        DeselectUnit();
        select(lines.front());
        Redraw(0);
        return;
    }
    for (int index : lines)
        if (g_unitTable[index]->m_item == item) {
            g_currentItem = item;
            select(index);
            return;
        }
    g_currentItem = pages - 1;
    select(lines.back());
}

// ---- the paste point ----

POINT CTitleWnd::TakePastePoint(int x, int y) {
    constexpr int kStepX = 40, kStepY = 30;
    auto fit = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    if (m_pastePoint.x == kNoPastePoint) m_pastePoint = POINT{fit(int64_t(x) + kStepX), fit(int64_t(y) + kStepY)};
    const POINT at = m_pastePoint;
    m_pastePoint = POINT{fit(int64_t(at.x) + kStepX), fit(int64_t(at.y) + kStepY)};
    return at;
}
