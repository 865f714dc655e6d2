// The title window's operations on several units of the current screen at once: alignment,
// centring, stacking, equal spacing, the karaoke line layouts and the two style copies. Each
// records every unit it changes inside one undo group and redraws once; none runs on a crawl
// screen, and the overlays (logos and clocks) never take part.
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "playout/play_engine.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

namespace {

// Each operation takes its figures from the selected unit or from the fixed constants, collects
// the table indices of the units it will change, and hands that list with a per-unit change to
// ChangeInGroup. Membership, edges, distances and source records are settled before the first
// change, because the selected unit may itself be among those changed. Most lists come from
// ScreenUnits; the karaoke line layouts ask the play engine for each line's two units instead.
// Changes run in list order, and the operations that count along with a running index or height
// depend on that.
constexpr int kCentreX = 359, kCentreY = 287;
constexpr int kMaxArranged = 1000;
constexpr int kMaxLineUnits = 10;
constexpr int kStackTop = 50, kStackGap = 10;
constexpr int kKaraokeLeft = 90, kKaraokeRightMargin = 80;

// The clamp keeps every loop and index test inside the table, whatever the global count holds.
int TableCount() { return std::clamp(g_unitCount, 0, kMaxUnits); }

// Gives -1 when the current index names no screen, so the table is never read out of range.
int CurrentKind() {
    return g_currentScreen >= 0 && g_currentScreen < kMaxScreens ? g_screenTable[g_currentScreen].kind : -1;
}

// The selected unit of the table (not the group), else null.
CTitleUnit* Selected() {
    // The result is also null when the index is in range but its slot is empty, so one null test
    // covers both cases for the callers.
    const int s = g_selectedUnit;
    return s >= 0 && s < TableCount() ? g_unitTable[s] : nullptr;
}

// The units of the current screen that take part in arrangements, in table order, that pass.
template <class Pass>
std::vector<int> ScreenUnits(Pass pass) {
    // The result is a list of indices in ascending order, fixed before any change: moving a unit
    // later cannot bring it into the set or drop it out.
    std::vector<int> units;
    for (int i = 0, n = TableCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        // The predicate runs last, so it is handed only existing, non-overlay units of the current
        // screen and need not test for these itself.
        if (u && u->m_screen == g_currentScreen && u->GetOverlayKind() == 0 && pass(i, *u)) units.push_back(i);
    }
    return units;
}

int PosInItem(int index) {
    // The slot must hold a unit, since it is read without a test; callers pass the selected index
    // or one that ScreenUnits has accepted.
    return CPlayEngine().GetUnitPosInItem(g_currentScreen, g_unitTable[index]->m_item, index);
}

// The record of the source with another unit's place: what a style copy loads into it.
const UnitRecord& StyleFor(const UnitRecord& source, int x, int y) {
    static UnitRecord record;  // 5,728 bytes: kept off the stack
    // Each call overwrites the same record, so the returned reference is good only until the next
    // call. The copies pass it straight to FromRecord and do not keep it.
    record = source;
    record.originX = x;
    record.originY = y;
    return record;
}

}  // namespace

// An empty list leaves no trace: no undo group is opened and nothing is redrawn. Otherwise the
// change gets the table index and the unit, strictly in list order.
template <class Change>
void CTitleWnd::ChangeInGroup(const std::vector<int>& units, Change change) {
    if (units.empty()) return;
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
    for (int index : units) {
        // The undo notice goes out while the unit still holds its old state; sent after the
        // change, it would come too late for that.
        SendOwner(WM_RECORD_UNDO, UNDO_UNIT_CHANGED, index);
        change(index, *g_unitTable[index]);
    }
    SendOwner(WM_RECORD_UNDO, UNDO_GROUP_END, int(units.size()));
    Redraw(0);
    SendOwner(WM_MODEL_CHANGED, UNDO_UNIT_CHANGED);
}

// ---- alignment ----

void CTitleWnd::AlignLeft() { AlignEdges(false); }
void CTitleWnd::AlignRight() { AlignEdges(true); }

// The left (or right) edges of the units from the selected one on to its edge: on lyrics
// screens the lines from its line on, elsewhere the units at or below its top (on karaoke
// screens only those at its place in their line).
void CTitleWnd::AlignEdges(bool right) {
    CTitleUnit* s = Selected();
    const int kind = CurrentKind();
    if (!s || kind == SK_CRAWL) return;
    // The edge is copied now because the selected unit passes its own test and is aligned with the
    // rest. With left 120 and top 200, units whose top is 200 or more go to 120, and one at 199
    // stays.
    const int x = right ? s->m_rect.right : s->m_rect.left, top = s->m_rect.top, item = s->m_item;
    const int position = kind == SK_KARAOKE ? PosInItem(g_selectedUnit) : -1;
    ChangeInGroup(ScreenUnits([&](int i, const CTitleUnit& u) {
                      if (kind == SK_LYRICS) return u.m_item >= item;
                      // The place in the line is looked up only on karaoke screens; elsewhere the
                      // height alone decides.
                      return u.m_rect.top >= top && (kind != SK_KARAOKE || PosInItem(i) == position);
                  }),
                  [x, right](int, CTitleUnit& u) {
                      if (right)
                          u.AlignEnd(x);
                      else
                          u.AlignStart(x);
                  });
}

void CTitleWnd::CentreAll() {
    const int kind = CurrentKind();
    if (kind < 0 || kind == SK_CRAWL) return;
    CTitleUnit* s = Selected();
    // Half the width is added to the left edge, rounding down: edges 100 and 201 give 150. Without
    // a selection the fixed centre is used.
    const int cx = s ? s->m_rect.left + (s->m_rect.right - s->m_rect.left) / 2 : kCentreX;
    const int cy = s ? s->m_rect.top + (s->m_rect.bottom - s->m_rect.top) / 2 : kCentreY;
    const int singer = s ? s->m_karaokeSinger : g_karaokeSinger;
    const int position = s && kind == SK_KARAOKE ? PosInItem(g_selectedUnit) : -1;
    // Karaoke screens are narrowed to one singer: the selected unit's, or the global one when
    // nothing is selected. A selection narrows them further to units at the same place in their
    // line.
    ChangeInGroup(ScreenUnits([&](int i, const CTitleUnit& u) {
                      if (kind != SK_KARAOKE) return true;
                      return u.m_karaokeSinger == singer && (!s || PosInItem(i) == position);
                  }),
                  [cx, cy](int, CTitleUnit& u) { u.CentreAt(cx, cy); });
}

// ---- distribution ----

void CTitleWnd::StackUnits() {
    const int kind = CurrentKind();
    if (kind != SK_TITLE && kind != SK_ROLL) return;
    int y = kStackTop;
    // The running height is captured by reference, so each unit in table order starts where the
    // one before it ended.
    ChangeInGroup(ScreenUnits([](int, const CTitleUnit&) { return true; }), [&y](int, CTitleUnit& u) {
        // The height is read before the unit is laid out again. Heights of 40 and 60 give origins
        // 50 and 100, and a third unit would start at 170.
        const int height = u.m_rect.bottom - u.m_rect.top;
        u.m_originY = y;
        // The sum is made in 64 bits and held within half the int range, so a very tall stack
        // cannot wrap round to a negative origin.
        y = int(std::clamp<int64_t>(int64_t(y) + height + kStackGap, INT32_MIN / 2, INT32_MAX / 2));
        u.CentreAt(kCentreX, kCentreY);
        u.Relayout();
    });
}

void CTitleWnd::AutoArrange() {
    CTitleUnit* s = Selected();
    const int kind = CurrentKind();
    if (!s || (kind != SK_TITLE && kind != SK_ROLL)) return;
    const int y0 = s->m_originY;
    // The test is strict: units level with the selected one are left alone, and the spacing worked
    // out below is always positive.
    std::vector<int> below = ScreenUnits([y0](int, const CTitleUnit& u) { return u.m_originY > y0; });
    // The cap comes before the sort, so it keeps the first thousand in table order, not the
    // thousand highest.
    if (below.size() > size_t(kMaxArranged)) below.resize(size_t(kMaxArranged));
    std::stable_sort(below.begin(), below.end(),
                     [](int a, int b) { return g_unitTable[a]->m_originY < g_unitTable[b]->m_originY; });
    // The first unit below only sets the distance, so a second is needed before there is anything
    // to move.
    if (below.size() < 2) return;
    const int64_t d = int64_t(g_unitTable[below.front()]->m_originY) - y0;
    // the first keeps its place; the k-th comes (k + 1) d below the selected unit
    const std::vector<int> moved(below.begin() + 1, below.end());
    int64_t k = 1;
    ChangeInGroup(moved, [&](int, CTitleUnit& u) {
        // With the selected unit at 100 and others at 150, 170 and 400, the distance is 50: 150
        // stays, 170 becomes 200 and 400 becomes 250.
        u.m_originY = int(std::clamp<int64_t>(y0 + (k + 1) * d, INT32_MIN / 2, INT32_MAX / 2));
        ++k;
        u.Relayout();
    });
    UpdateScrollRange();
}

// ---- karaoke lines ----

void CTitleWnd::AlignKaraokeLines() {
    if (CurrentKind() != SK_KARAOKE) return;
    CPlayEngine engine;
    std::vector<int> units;
    std::map<int, bool> first;  // unit -> it is its line's first
    for (int i = 0, items = engine.GetItemCount(g_currentScreen); i < items; ++i)
        for (int n : {0, 1})
            if (const int u = engine.FindKaraokeUnit(g_currentScreen, i, n); u >= 0) {
                units.push_back(u);
                // The change is given only a table index, so this map carries over which of the
                // two places the unit was found at.
                first[u] = n == 0;
            }
    // A frame 720 wide puts the right edge of the second units at 640.
    const int right = g_frameWidth - kKaraokeRightMargin;
    ChangeInGroup(units, [&](int index, CTitleUnit& u) {
        if (first[index])
            u.AlignStart(kKaraokeLeft);
        else
            u.AlignEnd(right);
    });
}

// Unlike CentreAll this ignores the selection and the singer: both units of every line go to the
// fixed centre.
void CTitleWnd::CentreKaraokeLines() {
    if (CurrentKind() != SK_KARAOKE) return;
    CPlayEngine engine;
    std::vector<int> units;
    for (int i = 0, items = engine.GetItemCount(g_currentScreen); i < items; ++i)
        for (int n : {0, 1})
            if (const int u = engine.FindKaraokeUnit(g_currentScreen, i, n); u >= 0) units.push_back(u);
    ChangeInGroup(units, [](int, CTitleUnit& u) { u.CentreAt(kCentreX, kCentreY); });
}

// ---- style copying ----

void CTitleWnd::CopyStyle() {
    CTitleUnit* s = Selected();
    const int kind = CurrentKind();
    if (!s || s->m_kind != UK_TEXT || kind == SK_CRAWL) return;
    const int source = g_selectedUnit;
    if (kind == SK_KARAOKE) CopyStyleToAll();
    if (kind == SK_LYRICS) {
        CopyStyleToLyricLines(g_currentItem, source);
        return;
    }
    // Being static, the record can be read by the lambda below without a capture.
    static UnitRecord record;
    s->ToRecord(&record);
    const int singer = s->m_karaokeSinger, unitKind = s->m_kind;
    std::vector<int> targets;
    for (int i = source, n = TableCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == g_currentScreen && u->m_kind == unitKind &&
            (kind != SK_KARAOKE || u->m_karaokeSinger == singer))
            targets.push_back(i);
    }
    ChangeInGroup(targets, [](int, CTitleUnit& u) {
        u.FromRecord(&StyleFor(record, u.m_originX, u.m_originY), URM_STYLE | URM_PLAY | URM_SIZE);
        u.Relayout();
        u.Render(3);
    });
}

void CTitleWnd::CopyStyleToAll() {
    CTitleUnit* s = Selected();
    const int kind = CurrentKind();
    if (!s || s->m_kind != UK_TEXT || kind == SK_CRAWL) return;
    const int source = g_selectedUnit;
    if (kind == SK_LYRICS) {
        CopyStyleToLyricLines(0, source);
        return;
    }
    const int unitKind = s->m_kind, singer = s->m_karaokeSinger;
    // on karaoke screens the current line's two units give the look, by position
    int lineUnit[2] = {-1, -1};
    static UnitRecord lineRecord[2], record;
    if (kind == SK_KARAOKE) {
        CPlayEngine engine;
        // A negative result means the line has no unit at that place; units at the matching places
        // of other lines are then skipped.
        for (int n : {0, 1})
            if ((lineUnit[n] = engine.FindKaraokeUnit(g_currentScreen, g_currentItem, n)) >= 0)
                g_unitTable[lineUnit[n]]->ToRecord(&lineRecord[n]);
    }
    s->ToRecord(&record);
    std::vector<int> targets = ScreenUnits([&](int i, const CTitleUnit& u) {
        if (u.m_kind != unitKind) return false;
        if (kind != SK_KARAOKE) return i != source;
        if (u.m_item == g_currentItem || u.m_karaokeSinger != singer) return false;
        const int position = PosInItem(i);
        return position >= 0 && lineUnit[position % 2] >= 0;
    });
    // the positions are taken before any unit changes
    std::vector<int> parity;
    for (int i : targets) parity.push_back(kind == SK_KARAOKE ? PosInItem(i) % 2 : 0);
    size_t next = 0;
    ChangeInGroup(targets, [&](int, CTitleUnit& u) {
        // The parities were stored in target order, so one counter keeps them in step with the
        // units.
        const int p = parity[next++];
        const UnitRecord& from = kind == SK_KARAOKE ? lineRecord[p] : record;
        // Karaoke units also take the height of the current line's unit at their place; elsewhere
        // each unit keeps its own height.
        const int y = kind == SK_KARAOKE ? from.originY : u.m_originY;
        u.FromRecord(&StyleFor(from, u.m_originX, y), URM_STYLE | URM_PLAY | URM_SIZE);
        u.m_originY = y;
        u.Relayout();
        u.Render(3);
    });
}

void CTitleWnd::CopyStyleToLyricLines(int firstLine, int source) {
    if (source < 0 || source >= TableCount() || !g_unitTable[source]) return;
    CTitleUnit& s = *g_unitTable[source];
    const int unitKind = s.m_kind;
    // the lines (items), each of at most ten units in the order of their height on the screen
    std::map<int, std::vector<int>> lines;
    for (int i : ScreenUnits([unitKind](int, const CTitleUnit& u) { return u.m_kind == unitKind; })) {
        std::vector<int>& line = lines[g_unitTable[i]->m_item];
        // Units past the tenth in table order are left out of the line and are not changed at all.
        if (int(line.size()) < kMaxLineUnits) line.push_back(i);
    }
    for (auto& [item, line] : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](int a, int b) { return g_unitTable[a]->m_originY < g_unitTable[b]->m_originY; });
    // Stays 0 when the source is not in the first line or is the lowest there; units after the
    // first in each line then keep their own heights.
    int64_t d = 0;
    if (auto it = lines.find(firstLine); it != lines.end()) {
        const std::vector<int>& line = it->second;
        const auto at = std::find(line.begin(), line.end(), source);
        if (at != line.end() && at + 1 != line.end()) d = int64_t(g_unitTable[*(at + 1)]->m_originY) - s.m_originY;
    }
    static UnitRecord record;
    s.ToRecord(&record);
    std::vector<int> targets;
    std::vector<int> ys, items;
    for (auto it = lines.lower_bound(firstLine); it != lines.end(); ++it)
        for (size_t k = 0; k < it->second.size(); ++k) {
            const int i = it->second[k];
            if (i == source) continue;
            // With the source first in its line at 100 and the next unit at 140, the distance is
            // 40, so a line of three units goes to 100, 140 and 180.
            const int64_t y = k == 0 ? record.originY : d != 0 ? record.originY + int64_t(k) * d : g_unitTable[i]->m_originY;
            targets.push_back(i);
            ys.push_back(int(std::clamp<int64_t>(y, INT32_MIN / 2, INT32_MAX / 2)));
            items.push_back(it->first);
        }
    size_t next = 0;
    ChangeInGroup(targets, [&](int, CTitleUnit& u) {
        const size_t n = next++;
        u.FromRecord(&StyleFor(record, u.m_originX, ys[n]), URM_STYLE | URM_PLAY | URM_SIZE | URM_POSITION);
        // Gives the unit the line number it had when the lists were made, whatever the loaded
        // record brought with it.
        u.SetItem(items[n]);
        u.Relayout();
        u.Render(3);
    });
}
