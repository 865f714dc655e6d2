// Sizes of crawls, rolls and play rectangles, read from the title model.
#include <algorithm>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"

namespace {

bool ValidScreen(int screen) { return screen >= 0 && screen < kMaxScreens; }

// Limits the unit loops of this file to the table's slots whatever g_unitCount holds: a negative
// count visits nothing, one above kUnitSlots stops at the last slot.
int UnitCount() { return std::clamp(g_unitCount, 0, kUnitSlots); }

// The units of a screen in table order, each once.
template <typename Visit>
void ForScreenUnits(int screen, Visit visit) {
    // The count is read once before the loop, so visitors must not rely on units added meanwhile.
    // Empty slots are skipped.
    for (int i = 0, n = UnitCount(); i < n; ++i)
        if (CTitleUnit* u = g_unitTable[i]; u && u->m_screen == screen) visit(u);
}

}  // namespace

// Joins the rectangles of the item's units whose overlay kind is 0 and returns how many steps the
// crawl takes to cross the frame. With an invalid screen or no matching unit it returns 0 and
// leaves the outputs untouched, so callers must check the result before reading them. Any output
// pointer may be null.
int CPlayEngine::GetCrawlMetrics(int screen, int item, int* width, int* height, int* step,
                                 int* startOffset) {
    if (!ValidScreen(screen)) return 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    ForScreenUnits(screen, [&](CTitleUnit* u) {
        if (u->m_item != item || u->GetOverlayKind() != 0) return;
        const RECT& r = u->m_rect;
        left = any ? std::min<int>(left, r.left) : r.left;
        top = any ? std::min<int>(top, r.top) : r.top;
        right = any ? std::max<int>(right, r.right) : r.right;
        bottom = any ? std::max<int>(bottom, r.bottom) : r.bottom;
        any = true;
    });
    if (!any) return 0;
    // Rectangle edges are inclusive, hence the + 1: left 10 and right 109 make a width of 100.
    const int w = right - left + 1, h = bottom - top + 1;
    // The range check keeps a bad item from indexing past the items array; -1 then selects the
    // fallback step of 2 below.
    const int speed = item >= 0 && item < kCrawlItems ? g_screenTable[screen].crawl.items[item].speed : -1;
    const int s = speed >= 0 && speed <= 3 ? g_crawlSteps[speed] : 2;
    if (width) *width = w;
    if (height) *height = h;
    if (step) *step = s;
    // Added to the units' own left edge, this puts the text just past the frame's right side: left
    // 40 in a 720 frame gives 680, and 40 + 680 = 720.
    if (startOffset) *startOffset = g_frameWidth - left;
    // The travel is the frame plus the text plus 50 spare pixels. With frame 720, width 1000 and
    // step 8 that is 1770 / 8 = 221 steps, rounded down. The test on s avoids dividing by zero.
    return s > 0 ? (g_frameWidth + w + 50) / s : 0;
}

// Measures the roll from row 0 to the lowest unit edge, so blank rows above the first unit count
// in the height. Outputs stay unwritten when the screen is invalid or has no unit of overlay kind
// 0.
int CPlayEngine::GetRollMetrics(int screen, int* height, int* step) {
    if (!ValidScreen(screen)) return 0;
    int bottom = -9999;
    bool any = false;
    ForScreenUnits(screen, [&](CTitleUnit* u) {
        if (u->GetOverlayKind() != 0) return;
        bottom = std::max<int>(bottom, u->m_rect.bottom);
        any = true;
    });
    if (!any) return 0;
    const ScreenRecord& r = g_screenTable[screen];
    const int speed = r.wipeOutLength;  // a roll's speed
    const int s = speed >= 0 && speed <= 3 ? g_rollSteps[speed] : 2;
    if (height) *height = bottom + 1;
    if (step) *step = s;
    // A stop row shortens the travel: frame 480, bottom 959 and step 4 give 1440 / 4 = 360 steps,
    // and with stopRow 240 only 300.
    return s > 0 ? (g_frameHeight + bottom + 1 - r.stopRow) / s : 0;
}

// Takes the highest item number among units with tag 0, so gaps count too: items 0 and 3 give 4. A
// screen without such units still reports one item.
int CPlayEngine::GetItemCount(int screen) {
    int highest = -1;
    ForScreenUnits(screen, [&](CTitleUnit* u) {
        if (u->m_tag == 0) highest = std::max<int>(highest, u->m_item);
    });
    return highest >= 0 ? highest + 1 : 1;
}

// Fills rect with left, top, right, bottom, edges inclusive. When it returns false rect is left as
// it was.
bool CPlayEngine::GetItemBounds(int screen, int item, int rect[4]) {
    bool any = false;
    int b[4] = {};
    ForScreenUnits(screen, [&](CTitleUnit* u) {
        if (u->m_item != item || u->GetOverlayKind() != 0) return;
        const RECT& r = u->m_rect;
        b[0] = any ? std::min<int>(b[0], r.left) : r.left;
        b[1] = any ? std::min<int>(b[1], r.top) : r.top;
        b[2] = any ? std::max<int>(b[2], r.right) : r.right;
        b[3] = any ? std::max<int>(b[3], r.bottom) : r.bottom;
        any = true;
    });
    if (any && rect) std::copy(b, b + 4, rect);
    return any;
}

void CPlayEngine::GetScreenBounds(int screen, int* left, int* top, int* right, int* bottom) {
    const int W = g_frameWidth, H = g_frameHeight;
    // Starts inside out so that the first unit can set the edges. A screen without units keeps
    // left greater than right, which callers can take as empty.
    int l = W - 1, t = H - 1, r = 0, b = 0;
    const ScreenRecord* record = ValidScreen(screen) ? &g_screenTable[screen] : nullptr;
    // A background covers the full frame, so the units need not be looked at, even for a crawl or
    // roll.
    if (record && (record->background.fillKind != 0 || record->background.colour != 0)) {
        l = 0;
        t = 0;
        r = W - 1;
        b = H - 1;
    } else {
        ForScreenUnits(screen, [&](CTitleUnit* u) {
            if (u->GetOverlayKind() != 0) return;
            l = std::min<int>(l, u->m_rect.left);
            t = std::min<int>(t, u->m_rect.top);
            r = std::max<int>(r, u->m_rect.right);
            b = std::max<int>(b, u->m_rect.bottom);
        });
        // Crawls and rolls may be larger than the frame and keep their true extent; other screens
        // are clipped to it.
        if (!record || (record->kind != SK_CRAWL && record->kind != SK_ROLL)) {
            l = std::max(l, 0);
            t = std::max(t, 0);
            r = std::min(r, W - 1);
            b = std::min(b, H - 1);
        }
    }
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
}

// Tells which of the four overlay kinds share rows with the item. Only top and bottom are
// compared, so an overlay far to the side still hits. If a kind occurs twice, the later unit in
// table order counts.
void CPlayEngine::GetOverlayBandHits(int screen, int item, int hits[4]) {
    static const int kKinds[4] = {UK_STATION_LOGO, UK_CORNER_LOGO, UK_ROUND_CLOCK, UK_DIGITAL_CLOCK};
    CTitleUnit* last[4] = {};
    ForScreenUnits(screen, [&](CTitleUnit* u) {
        for (int k = 0; k < 4; ++k)
            if (u->m_kind == kKinds[k]) last[k] = u;
    });
    int rect[4];
    // rect is filled only when this succeeds, so hasItem must be tested before rect is read.
    const bool hasItem = GetItemBounds(screen, item, rect);
    for (int k = 0; k < 4; ++k)
        hits[k] = hasItem && last[k] && last[k]->m_rect.top <= rect[3] && last[k]->m_rect.bottom >= rect[1];
}

int CPlayEngine::CountPlayScreens(int screen, int) {
    int highest = -1;
    for (int i = 0, n = UnitCount(); i < n; ++i)
        if (g_unitTable[i]) highest = std::max<int>(highest, g_unitTable[i]->m_screen);
    return highest + 1 - screen + 1;
}
