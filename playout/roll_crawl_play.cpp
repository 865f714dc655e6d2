// Rolls and crawls on the card, played with the card's own scrolling: the engine writes only
// the rows (roll) or columns (crawl) that come into view while the card moves its output
// window, by its vertical-blank roll service or by its pans. A crawl screen with an on-air
// overlay switched on is played by the software crawl instead (software_crawl.cpp).
//
// Card memory rows wrap at the roll period of the step; columns at the frame width. Every
// write is held to the card memory and to columns 0 .. W - 1, whatever the screen record or
// the units say.
#include <algorithm>
#include <new>
#include <vector>

#include "model/title_unit.h"
#include "platform/win/user.h"
#include "playout/card_access.h"
#include "playout/piece_compose.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"
#include "render/raster_surface.h"

namespace {

constexpr int kClearRows = 1301;  // rows 0 .. 1300 cleared before a roll or a crawl

int StepFor(int speed, const int32_t steps[4]) {
    const int s = speed >= 0 && speed <= 3 ? steps[speed] : 2;
    return s > 0 ? s : 2;
}

// Rows of card memory that the card surface covers.
int MemoryRows() { return g_cardSurface ? g_cardSurface->m_height : 0; }

// count ARGB pixels into card memory row `row` from column `column`, held to the row and the
// memory.
void WriteRow(int row, int column, const uint32_t* pixels, int count) {
    const int W = std::min(g_frameWidth, g_cardStride);
    if (row < 0 || row >= MemoryRows() || column >= W) return;
    const int first = std::max(column, 0), last = std::min(column + count, W);
    if (g_card16Bit) {
        uint16_t* out = static_cast<uint16_t*>(g_card->GetMemAddress()) + size_t(row) * g_frameWidth;
        for (int x = first; x < last; ++x) out[x] = CImageUtil::ArgbTo1555(pixels[x - column]);
    } else {
        uint32_t* out = static_cast<uint32_t*>(g_card->GetMemAddress()) + size_t(row) * g_cardStride;
        std::copy(pixels + (first - column), pixels + (last - column), out + first);
    }
}

void ClearRow(int row) {
    if (row < 0 || row >= MemoryRows()) return;
    if (g_card16Bit)
        std::fill_n(static_cast<uint16_t*>(g_card->GetMemAddress()) + size_t(row) * g_frameWidth, g_frameWidth, 0);
    else
        std::fill_n(static_cast<uint32_t*>(g_card->GetMemAddress()) + size_t(row) * g_cardStride, g_cardStride, 0u);
}

void FillCardRows(int first, int last, uint32_t colour) {
    int l, t, r, b;
    g_cardSurface->GetClip(l, t, r, b);
    g_cardSurface->SetClip(0, 0, g_frameWidth - 1, kClearRows - 1);
    g_cardSurface->FillRect(0, first, g_frameWidth - 1, last, colour);
    g_cardSurface->SetClip(l, t, r, b);
}

void NothingOnAir() { g_onAirScreen = g_onAirLyricScreen = g_onAirLyricLine = -1; }

bool OverlaysOff(const ScreenRecord& r) {
    for (int k = 0; k < 4; ++k)
        if (r.crawl.overlaySwitch[k]) return false;
    return true;
}

const CrawlItem* Item(int screen, int item) {
    const ScreenRecord* r = piececompose::Screen(screen);
    return r && item >= 0 && item < kCrawlItems ? &r->crawl.items[item] : nullptr;
}

// The item's start time as year, month, day, hour, minute, second.
void ItemTime(const CrawlItem& it, int t[6]) {
    t[0] = it.year, t[1] = it.month, t[2] = it.day, t[3] = it.hour, t[4] = it.minute, t[5] = it.second;
}

int Compare(const int a[6], const int b[6]) {
    for (int k = 0; k < 6; ++k)
        if (a[k] != b[k]) return a[k] > b[k] ? 1 : -1;
    return 0;
}

void Now(int t[6]) {
    CImageUtil::GetDate(t[0], t[1], t[2]);
    CImageUtil::GetTime(t[3], t[4], t[5]);
}

}  // namespace

// ---- roll ----

void CPlayEngine::PlayRoll(int screen, int) { CPlayEngine().HardwareRoll(screen); }

void CPlayEngine::HardwareRoll(int screen) {
    const ScreenRecord* r = piececompose::Screen(screen);
    const int W = g_frameWidth, H = g_frameHeight;
    if (!r || !cardplay::CardReady() || W < 1 || H < 1 || W > g_cardStride) return;
    int maxBottom = -1;
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        if (u && u->m_screen == screen && u->m_pieceCount > 0) maxBottom = std::max<int>(maxBottom, u->m_rect.bottom);
    }
    if (maxBottom < 0) return;
    // content rows past the card memory's reach cannot be shown in any case
    maxBottom = std::min(maxBottom, 1 << 20);

    const uint32_t bg = piececompose::BackgroundColour(*r);
    const int step = StepFor(r->wipeOutLength, g_rollSteps);
    const int P = std::clamp(g_card->GetRollPeriod(step), 1, std::max(MemoryRows(), 1));
    // the roll window from the record, held to the frame
    const int L = std::clamp<int>(r->rollLeft, 0, W - 1), R = std::clamp<int>(r->rollRight, 0, W - 1);
    const int T = std::clamp<int>(r->rollTop, 0, H - 1), B = std::clamp<int>(r->rollBottom, 0, H - 1);

    std::vector<uint32_t> strip, blank(size_t(W), 0u);
    try {
        strip.assign(size_t(W) * step, bg);
    } catch (const std::bad_alloc&) {
        return;
    }
    CRasterSurface stripSurface(strip.data(), W, step, 0);
    // the strip's columns outside the window are transparent, as is the window's frame
    auto resetStrip = [&] {
        std::fill(strip.begin(), strip.end(), bg);
        stripSurface.FillRect(0, 0, L, step - 1, 0);
        stripSurface.FillRect(R, 0, W - 1, step - 1, 0);
    };
    resetStrip();
    for (int x = L + 1; x < R; ++x) blank[x] = bg;

    const int stop = r->stopRow;
    const int rows = stop == 0 ? H + maxBottom : (B >= stop ? B - stop : 0) + maxBottom;
    int Y = B % P, A = T % P, Z = std::max(H - 1, B) % P;

    FillCardRows(0, kClearRows - 1, 0);
    g_card->MoveWindows(0, 0);
    if (R - 1 >= L + 1 && B - 1 >= T + 1) g_cardSurface->FillRect(L + 1, T + 1, R - 1, B - 1, bg);

    g_playStop = 0;
    g_card->StartVblankService(step);
    g_card->MoveWindows(0, 0);
    g_card->WaitVblankEvent();
    if (R - 1 >= L + 1 && B - 1 >= T + 1) g_cardSurface->FillRect(L + 1, T + 1, R - 1, B - 1, bg);

    for (int i = 0, k = 0; i < rows; ++i) {
        const uint32_t* source = blank.data();
        if (i < maxBottom) {
            RenderRollRows(screen, i, k, 1, &stripSurface);
            source = strip.data() + size_t(k) * W;
        }
        ClearRow(A);
        A = (A + 1) % P;
        ClearRow(Z);
        Z = (Z + 1) % P;
        if (R >= L) WriteRow(Y, L, source + L, R - L + 1);
        Y = (Y + 1) % P;
        if (++k == step) {
            PumpMessages();
            g_card->WaitVblankEvent();
            k = 0;
            resetStrip();
        }
        if (g_playStop) break;
    }
    g_card->StopVblankService(step);
    g_playStop = 1;

    if (stop != 0) {
        // the roll stands where it stopped; a later take-out clears the card
        g_onAirScreen = screen;
        g_onAirLyricScreen = g_onAirLyricLine = -1;
    } else {
        FillCardRows(0, 2 * H - 1, 0);
        g_card->MoveWindows(0, 0);
        NothingOnAir();
        g_outputCleared = 1;
        g_hiddenPageReady = 1;
    }
}

int CPlayEngine::RenderRollRows(int screen, int row, int stripRow, int count, CRasterSurface* strip) {
    if (!strip) return row + count;
    for (int j = 0; j < count; ++j) {
        const int y = row + j;
        for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
            const CTitleUnit* u = g_unitTable[i];
            if (!u || u->m_screen != screen || u->m_pieceCount <= 0 || y < u->m_rect.top || y > u->m_rect.bottom)
                continue;
            for (int p = 0, pieces = std::min<int>(u->m_pieceCount, kUnitMaxPieces); p < pieces; ++p) {
                const uint32_t* image = u->m_pieceImage[p];
                const int top = u->m_rect.top + u->m_pieceY[p], w = u->m_pieceWidth[p];
                if (!image || w < 1 || y < top || y >= top + u->m_pieceHeight[p]) continue;
                const uint32_t* line = image + size_t(y - top) * w;
                const int x = u->m_rect.left + u->m_pieceX[p];
                if (u->m_throughLayer)
                    strip->AlphaBlitOnTexture(line, x, stripRow + j, w, 1, 255, nullptr, 0);
                else
                    strip->AlphaBlit(x, stripRow + j, w, 1, line, 255);
            }
        }
    }
    return row + count;
}

// ---- crawl ----

void CPlayEngine::PlayCrawl(int screen, int item, int start) {
    const ScreenRecord* r = piececompose::Screen(screen);
    if (!r || !cardplay::CardReady()) return;
    if (OverlaysOff(*r)) {
        HardwareCrawl(screen, item);
        return;
    }
    g_playStop = 0;
    int result = -1;
    if (start > 0) {
        CrawlCardStep(screen, item, 0, -1);
        result = CrawlCardStep(screen, item, 0, start);
    }
    for (;;) {
        if (result >= 1) g_card->WaitVblank(1);
        result = CrawlCardStep(screen, item, 0, -1);
        if (result == 2) break;
        PumpMessages();
        if (g_playStop) break;
    }
    CrawlCardStep(screen, 0, 1, -1);
    g_outputCleared = 1;
    g_playStop = 1;
    NothingOnAir();
    g_hiddenPageReady = 0;
}

void CPlayEngine::HardwareCrawl(int screen, int item) {
    const ScreenRecord* r = piececompose::Screen(screen);
    const int W = g_frameWidth, H = g_frameHeight;
    if (!r || !cardplay::CardReady() || W < 1 || H < 1 || W > g_cardStride) return;
    int left, top, right, bottom;
    if (!piececompose::ItemBox(screen, item, left, top, right, bottom)) return;
    const int64_t columns = int64_t(W) - left + right + 1;
    const int r0 = top - 10, r1 = bottom + 10;
    const int64_t h = int64_t(r1) - r0 + 1;
    if (columns < 1 || h < 1 || h > MemoryRows()) return;

    const uint32_t bg = piececompose::BackgroundColour(*r);
    const int step = StepFor(r->wipeOutLength, g_crawlSteps);
    std::vector<uint32_t> column(size_t(h), bg);
    CRasterSurface columnSurface(column.data(), 1, int(h), 0);

    FillCardRows(0, kClearRows - 1, 0);
    g_card->MoveWindows(0, 0);
    // the band the columns are written into, its last row too, so it shows no step
    FillCardRows(std::max(r0, 0), std::min(r1, kClearRows - 1), bg);

    const bool rightward = r->crawlDirection == 1;
    // the right crawl starts at the item's last column, so that column is shown too; the left
    // crawl at the frame's left edge, or at the item's when it begins left of the frame, so
    // that none of it is lost (the count of columns is the same)
    int x = rightward ? right : std::min(left, 0);
    int m = rightward ? 0 : W - 1;
    g_playStop = 0;
    bool paused = false;
    for (int64_t i = 0; i < columns;) {
        const int key = PumpMessages();
        if (key == VK_PAUSE) paused = !paused;
        // a paused crawl still ends on a stop request or ESC
        if (g_playStop) break;
        if (paused) {
            g_card->WaitVblank(1);
            continue;
        }
        std::fill(column.begin(), column.end(), bg);
        RenderCrawlColumn(screen, item, r0, x, &columnSurface);
        for (int j = 0; j < h; ++j) WriteRow(r0 + j, m, &column[size_t(j)], 1);
        ++i;
        if (rightward) {
            --x;
            m = m == 0 ? W - 1 : m - 1;
            if (i % step == 0) g_card->RightPan(step);
        } else {
            ++x;
            m = m == W - 1 ? 0 : m + 1;
            if (i % step == 0) g_card->LeftPan(step);
        }
        if (g_playStop) break;
    }
    g_playStop = 1;
    NothingOnAir();
    FillCardRows(0, 2 * H - 1, 0);
    g_card->MoveWindows(0, 0);
    g_outputCleared = 1;
    g_hiddenPageReady = 1;
}

int CPlayEngine::RenderCrawlColumn(int screen, int item, int top, int x, CRasterSurface* column) {
    if (!column) return x + 1;
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || u->m_item != item || u->m_pieceCount <= 0 || u->GetOverlayKind() != 0 ||
            x < u->m_rect.left || x > u->m_rect.right)
            continue;
        for (int p = 0, pieces = std::min<int>(u->m_pieceCount, kUnitMaxPieces); p < pieces; ++p) {
            const int pl = u->m_rect.left + u->m_pieceX[p], w = u->m_pieceWidth[p];
            if (!u->m_pieceImage[p] || x < pl || x >= pl + w) continue;
            column->AlphaBlit(pl - x, u->m_rect.top + u->m_pieceY[p] - top, w, u->m_pieceHeight[p],
                              u->m_pieceImage[p], 255);
        }
    }
    return x + 1;
}

// ---- timed crawl items ----

int CPlayEngine::TickTimedCrawl(int screen, int mode) {
    if (mode != 0) {
        if (mode > 0) {
            int now[6];
            Now(now);
            std::copy(now, now + 6, g_timedCrawlStart);
        }
        g_timedCrawlPlays = 0;
        g_timedCrawlScreen = g_timedCrawlItem = g_timedCrawlLoops = -1;
        return 0;
    }
    const ScreenRecord* r = piececompose::Screen(screen);
    if (g_playStop == 0 || !r || r->kind != SK_CRAWL) return 0;
    int next;
    if (screen != g_timedCrawlScreen || g_timedCrawlItem < 0) {
        g_timedCrawlPlays = 0;
        g_timedCrawlScreen = screen;
        g_timedCrawlItem = -1;
        next = FindNextTimedItem(screen, -1, g_timedCrawlStart);
    } else {
        const CrawlItem* current = Item(screen, g_timedCrawlItem);
        if (!current) return 2;
        if (g_timedCrawlPlays < g_timedCrawlLoops) {
            PlayCrawl(screen, g_timedCrawlItem, 0);
            ++g_timedCrawlPlays;
            return 1;
        }
        g_timedCrawlLoops = current->repeat;
        if (g_timedCrawlPlays < g_timedCrawlLoops) {
            next = g_timedCrawlItem;
        } else {
            int t[6];
            ItemTime(*current, t);
            next = FindNextTimedItem(screen, g_timedCrawlItem, t);
        }
    }
    if (next < 0) return 2;
    int now[6];
    Now(now);
    if (CompareItemTime(screen, next, now) >= 0) return 0;
    if (next != g_timedCrawlItem) {
        // each item plays its own repeat count
        g_timedCrawlPlays = 0;
        g_timedCrawlLoops = Item(screen, next)->repeat;
    }
    g_timedCrawlItem = next;
    PlayCrawl(screen, next, 0);
    ++g_timedCrawlPlays;
    return 1;
}

int CPlayEngine::FindNextTimedItem(int screen, int excludedItem, const int time[6]) {
    int kept = -1;
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || u->GetOverlayKind() != 0) continue;
        const int item = u->m_item;
        if (item == excludedItem || !IsTimedItem(screen, item)) continue;
        // strictly after the excluded item in the order of time, then item: two items of one
        // time follow each other once
        const int c = CompareItemTime(screen, item, time);
        if (c < 0 || (c == 0 && excludedItem >= 0 && item < excludedItem)) continue;
        if (kept < 0) {
            kept = item;
            continue;
        }
        const int later = IsItemTimeAtLeast(screen, item, kept), earlier = IsItemTimeAtLeast(screen, kept, item);
        if (!later || (earlier && item < kept)) kept = item;
    }
    return kept;
}

int CPlayEngine::CompareItemTime(int screen, int item, const int time[6]) {
    const CrawlItem* it = Item(screen, item);
    if (!it || !time) return 0;
    int t[6];
    ItemTime(*it, t);
    return Compare(t, time);
}

int CPlayEngine::IsItemTimeAtLeast(int screen, int itemA, int itemB) {
    const CrawlItem* a = Item(screen, itemA);
    const CrawlItem* b = Item(screen, itemB);
    if (!a || !b) return 0;
    int ta[6], tb[6];
    ItemTime(*a, ta);
    ItemTime(*b, tb);
    return Compare(ta, tb) >= 0 ? 1 : 0;
}

bool CPlayEngine::IsTimedItem(int screen, int item) {
    const CrawlItem* it = Item(screen, item);
    return it && it->trigger == 2;
}
