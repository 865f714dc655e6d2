// Crawls on the card: one column of the hardware crawl (drawn, written and, every step
// columns, panned) and one step of the software crawl under an overlay, for an item of 30
// CJK characters with edge and shadow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"
#include "render/glyph_effects.h"
#include "render/raster_surface.h"

namespace {

// Owns the card, the surface and the DC, and lends them to the engine through the globals. The
// destructor also copes with a Start that gave up halfway, as the pointers are null until made.
struct CrawlBench {
    CCardWrap* card = nullptr;
    CRasterSurface* surface = nullptr;
    HDC dc = nullptr;
    int columns = 0;

    bool Start(bool overlay) {
        // The last argument, 1, replaces a value already in the environment.
        setenv("ZOLCG_CARD", "32", 1);
        setenv("ZOLCG_CARD_SINK", "none", 1);
        card = new CCardWrap(0);
        if (!card->Ready()) return false;
        g_card = card;
        // The surface draws straight into the card's memory, so it must not outlive the card.
        surface = new CRasterSurface(card->GetMemAddress(), 720, 1364, 0);
        g_cardSurface = surface;
        dc = CreateCompatibleDC(nullptr);
        g_glyphDC = dc;
        ScreenRecord& s = g_screenTable[0];
        InitScreenRecord(&s, SK_CRAWL);
        s.kind = SK_CRAWL;
        s.wipeOutLength = 0;
        s.background.colour = 0xC0102040u;
        s.crawl.overlaySwitch[CO_STATION_LOGO] = overlay ? 1 : 0;
        g_screenCount = 1;
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 0, 500, 1500, 540);
        std::snprintf(u->m_text, sizeof u->m_text, "%s", "新闻快讯今日本市晴转多云气温十二到二十度东南风三到四级");
        u->m_edgeWidth = 2;
        u->m_shadowX = u->m_shadowY = 3;
        u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow;
        u->m_screen = 0;
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
        if (overlay) {
            // Its rows 480 to 560 take in the rows 500 to 540 given to the crawl item, so the
            // strip has to pass the overlay.
            CTitleUnit* logo = new CTitleUnit(nullptr, RECT{600, 480, 700, 560});
            logo->m_kind = UK_STATION_LOGO;
            logo->m_screen = 0;
            g_unitTable[g_unitCount++] = logo;
        }
        // The item comes in at one edge of the 720 columns and leaves at the other: a laid-out
        // width of 1,000 gives 1,721 columns. Read after Relayout, which may change the rectangle.
        columns = 720 + int(u->m_rect.right - u->m_rect.left) + 1;
        return u->m_pieceCount > 0;
    }
    // The globals are cleared before the objects behind them go, and the surface is deleted before
    // the card whose memory it uses.
    ~CrawlBench() {
        for (int i = 0; i < g_unitCount; ++i) {
            delete g_unitTable[i];
            g_unitTable[i] = nullptr;
        }
        g_unitCount = 0;
        g_glyphDC = nullptr;
        if (dc) DeleteDC(dc);
        g_cardSurface = nullptr;
        g_card = nullptr;
        delete surface;
        if (card) card->DeInit();
        delete card;
    }
};

// column_time: the whole crawl over its columns (pans and their blanks included).
void BM_HardwareCrawlColumn(benchmark::State& state) {
    CrawlBench bench;
    if (!bench.Start(false)) {
        state.SkipWithError("no simulated card or no rendered item");
        return;
    }
    // Declared after bench, so it is destroyed first, while the card and units still exist.
    CPlayEngine engine;
    for (auto _ : state) engine.HardwareCrawl(0, 0);
    // A rate inverted gives seconds per column: 2 crawls of 1,721 columns in 34.42 s are 100
    // columns a second, shown as 10 ms.
    state.counters["column_time"] = benchmark::Counter(double(state.iterations()) * bench.columns,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HardwareCrawlColumn)->Unit(benchmark::kMillisecond);

// One step: the frame's window of the strip written around the overlay's mask.
void BM_SoftwareCrawlStep(benchmark::State& state) {
    CrawlBench bench;
    if (!bench.Start(true)) {
        state.SkipWithError("no simulated card or no rendered item");
        return;
    }
    CPlayEngine engine;
    // The first call is made ahead of the loop, so its cost stays out of the step time.
    engine.CrawlCardStep(0, 0, 0, -1);
    for (auto _ : state) {
        // After a return of 2 the step is called again within the same iteration, which then times
        // two calls.
        if (engine.CrawlCardStep(0, 0, 0, -1) == 2) engine.CrawlCardStep(0, 0, 0, -1);
    }
    engine.CrawlCardStep(0, 0, 1, -1);
}
BENCHMARK(BM_SoftwareCrawlStep)->Unit(benchmark::kMicrosecond);

}  // namespace
