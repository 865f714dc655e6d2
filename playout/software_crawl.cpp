// The software crawl: a crawl item moved across the card frame by frame, for crawl screens
// with an on-air overlay switched on. The item is composed once into a strip (the text and
// one frame width of background); each step writes the frame's window of the strip into card
// memory, leaving the pixels under the overlays as they are.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "model/title_unit.h"
#include "playout/card_access.h"
#include "playout/piece_compose.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/image_util.h"

namespace {

struct CrawlState {
    int counter = -1;  // -1 idle
    int screen = -1;
    int item = -1;
    std::vector<uint32_t> strip;
    std::vector<uint16_t> strip16;  // the strip as 1555 pixels on a 16-bit card
    std::vector<uint8_t> mask;      // frame size; 1 under an overlay
    int sw = 0;
    int sh = 0;
    int top = 0;  // the strip's first row on the card
    float step = 2.0f;
    int steps = 0;
    uint32_t background = 0;
    uint16_t background16 = 0;
    bool rightward = false;

    void Drop() {
        std::vector<uint32_t>().swap(strip);
        std::vector<uint16_t>().swap(strip16);
        std::vector<uint8_t>().swap(mask);
        counter = -1;
    }
};
CrawlState g_crawl;

constexpr int64_t kStripPixels = int64_t(1) << 26;

// 0 set up, 2 nothing to crawl.
int SetUp(int screen, int item) {
    CrawlState& c = g_crawl;
    const ScreenRecord* r = piececompose::Screen(screen);
    const int W = g_frameWidth, H = g_frameHeight;
    int left, top, right, bottom;
    if (!r || W < 1 || H < 1 || !piececompose::ItemBox(screen, item, left, top, right, bottom)) return 2;
    const int64_t sw = int64_t(W) - left + right + 1, sh = int64_t(bottom) - top + 21;
    if (sw < 1 || sh < 1 || sw * sh > kStripPixels) return 2;
    const int speed = item >= 0 && item < kCrawlItems ? r->crawl.items[item].speed : -1;
    c.step = speed >= 0 && speed <= 3 ? float(g_crawlSteps[speed]) : 2.0f;
    if (c.step < 1.0f) c.step = 2.0f;
    // one step past the strip, so that the last step shows the background only and no tail
    // of the text stays on air
    c.steps = int(std::ceil(double(sw) / double(c.step))) + 1;
    c.sw = int(sw);
    c.sh = int(sh);
    c.top = top - 10;
    c.background = piececompose::BackgroundColour(*r);
    c.rightward = r->crawlDirection == 1;
    try {
        c.strip.assign(size_t(sw * sh), c.background);
        c.mask.assign(size_t(W) * H, 0);
        if (g_card16Bit) c.strip16.resize(c.strip.size());
    } catch (const std::bad_alloc&) {
        c.Drop();
        return 2;
    }
    for (int i = 0, n = piececompose::UnitCount(); i < n; ++i) {
        CTitleUnit* u = g_unitTable[i];
        if (!u || u->m_screen != screen || u->m_item != item || u->GetOverlayKind() != 0) continue;
        piececompose::ComposeUnit(u, c.strip.data(), c.sw, c.sh, left, c.top, 0, u->m_throughLayer);
    }
    if (g_card16Bit) {
        for (size_t i = 0; i < c.strip.size(); ++i) c.strip16[i] = CImageUtil::ArgbTo1555(c.strip[i]);
        c.background16 = CImageUtil::ArgbTo1555(c.background);
    }
    g_card->MoveWindows(0, 0);
    c.counter = 0;
    c.screen = screen;
    c.item = item;

    // the overlays' rectangles (right and bottom exclusive), clipped to the frame
    int rects[4][4];
    CPlayEngine().GetOverlayRects(screen, rects);
    for (const auto& rc : rects) {
        const int x0 = std::max(rc[0], 0), x1 = std::min(rc[2], W);
        const int y0 = std::max(rc[1], 0), y1 = std::min(rc[3], H);
        for (int y = y0; y < y1; ++y)
            std::fill(c.mask.begin() + size_t(y) * W + x0, c.mask.begin() + size_t(y) * W + std::max(x0, x1), 1);
    }
    return 0;
}

template <typename Pixel>
void WriteStep(Pixel* memory, int stride, const Pixel* strip, Pixel background, int x0) {
    const CrawlState& c = g_crawl;
    const int W = g_frameWidth, H = g_frameHeight;
    const int firstRow = std::max(0, -c.top), lastRow = std::min(c.sh - 1, H - 1 - c.top);
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = c.top + r;
        Pixel* out = memory + size_t(y) * stride;
        const uint8_t* under = c.mask.data() + size_t(y) * W;
        const Pixel* row = strip + size_t(r) * c.sw;
        for (int col = 0; col < W; ++col) {
            if (under[col]) continue;
            const int64_t sx = int64_t(x0) + col;
            out[col] = sx >= 0 && sx < c.sw ? row[sx] : background;
        }
    }
}

}  // namespace

int CPlayEngine::CrawlCardStep(int screen, int item, int finish, int start) {
    CrawlState& c = g_crawl;
    if (start >= 0) c.counter = start;
    if (finish) {
        c.Drop();
        c.screen = c.item = -1;
        return 2;
    }
    if (!cardplay::CardReady()) return 2;
    if (screen != c.screen || item != c.item) {
        c.Drop();
        c.screen = c.item = -1;
    }
    if (c.counter < 0 || c.strip.empty()) {
        c.counter = -1;
        return SetUp(screen, item);
    }
    const double travel = double(c.counter) * double(c.step);
    const double at = c.rightward ? double(c.sw - g_frameWidth) - travel : travel - g_frameWidth;
    const int x0 = int(std::trunc(std::clamp(at, -1e9, 1e9)));
    if (g_card16Bit)
        WriteStep(static_cast<uint16_t*>(g_card->GetMemAddress()), g_frameWidth, c.strip16.data(),
                  c.background16, x0);
    else
        WriteStep(static_cast<uint32_t*>(g_card->GetMemAddress()), g_cardStride, c.strip.data(),
                  c.background, x0);
    if (++c.counter < c.steps) return 1;
    c.Drop();
    return 2;
}
