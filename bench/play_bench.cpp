// The play engine's per-frame paths: composing a frame of a title screen whose three text
// units (40 CJK characters in all, with edge, shadow and blur) fly in and fade up along their
// key frames, on the render surfaces, and played live on the card; and one step of a line
// wipe-in into the card memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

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
#include "render/render_surfaces.h"

namespace {

const char* const kTexts[] = {"新闻联播今日要闻国际国内财经体育", "北京上海广州深圳天津重庆南京",
                              "字幕机广播电视节目制作播出系统"};

void ClearUnits() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

// The simulated 32-bit card without a sink, as g_card with g_cardSurface over its memory for
// the life of one benchmark; taken down at its end.
class BenchCard {
public:
    BenchCard() : card_(Standard()) {
        if (!card_.Ready()) return;
        ready_ = true;
        g_card = &card_;
        surface_.emplace(card_.GetMemAddress(), 720, 1364, 0);
        g_cardSurface = &*surface_;
    }
    ~BenchCard() {
        if (!ready_) return;
        g_cardSurface = nullptr;
        g_card = nullptr;
        card_.DeInit();
    }
    BenchCard(const BenchCard&) = delete;
    BenchCard& operator=(const BenchCard&) = delete;
    bool Ready() const { return ready_; }

private:
    // the card's settings come from the environment, read when the wrapper is made
    static int Standard() {
        setenv("ZOLCG_CARD", "32", 1);
        setenv("ZOLCG_CARD_SINK", "none", 1);
        return 0;
    }
    CCardWrap card_;
    std::optional<CRasterSurface> surface_;
    bool ready_ = false;
};

void BuildAnimatedTitle() {
    ClearUnits();
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    s.wipeInKind = SW_LIVE;
    s.wipeInLength = 25;
    g_screenCount = 1;
    for (int i = 0; i < 3; ++i) {
        const int top = 120 + i * 130;
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 20, top, 700, top + 44);
        std::snprintf(u->m_text, sizeof u->m_text, "%s", kTexts[i]);
        u->m_edgeWidth = 2;
        u->m_shadowX = u->m_shadowY = 4;
        u->m_blurAmount = 5;
        u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow |
                           CEffectFlags::kBlur;
        u->m_screen = 0;
        u->m_horizontal = 1;
        u->Relayout();
        u->Render(3);
        // in from the left, fading up
        u->InitKeyFrame(&u->m_keyFrames[0]);
        u->InitKeyFrame(&u->m_keyFrames[1]);
        u->m_keyFrames[0].x = int16_t(u->m_keyFrames[0].x - 300);
        u->m_keyFrames[0].alpha = 0;
        u->m_keyFrameCount = 2;
        u->m_effectLength = 25;
        u->m_playMode = PM_STATIC;
        g_unitTable[g_unitCount++] = u;
    }
}

void BM_ComposeAnimatedTitleFrame(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    BuildAnimatedTitle();
    CPlayEngine engine;
    if (!engine.BeginComposition(0)) {
        state.SkipWithError("no memory for the composition");
        return;
    }
    int moving = 0;
    for (int i = 0; i < g_unitCount; ++i) moving += g_unitTable[i]->m_frameTable != nullptr;
    if (moving != 3) state.SkipWithError("the units have no frame tables");
    int n = 0, s = 0;
    for (auto _ : state) {
        s = engine.ComposeFrame(0, 2 + n % 20, n);
        benchmark::DoNotOptimize(g_renderSurface[s]->m_pixels);
        ++n;
    }
    // the frame shows the units
    int lit = 0;
    for (int i = 0; i < 720 * 576; ++i) lit += (g_renderSurface[s]->m_pixels[i] >> 24) != 0;
    state.counters["lit_pixels"] = lit;
    engine.EndComposition(0);
    ClearUnits();
    g_glyphDC = nullptr;
    DeleteDC(dc);
}
BENCHMARK(BM_ComposeAnimatedTitleFrame)->Unit(benchmark::kMillisecond);

// The same title played live on the card: each of its 25 frames composed and the pixels that
// changed written into the card memory, a blank a frame. frame_time is one frame's time.
void BM_LiveTitleFrameOnCard(benchmark::State& state) {
    BenchCard card;
    if (!card.Ready()) {
        state.SkipWithError("no simulated card");
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    g_glyphDC = dc;
    BuildAnimatedTitle();
    CPlayEngine engine;
    for (auto _ : state) engine.PlayScreenLive(0, 0);
    state.counters["frame_time"] =
        benchmark::Counter(double(state.iterations()) * 25, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ClearUnits();
    g_glyphDC = nullptr;
    DeleteDC(dc);
}
BENCHMARK(BM_LiveTitleFrameOnCard)->Unit(benchmark::kMillisecond);

// Steps of the row wipe over the whole frame, 25 frames long, the edge band on: each copies
// about 46 rows from the still (neighbouring steps overlap), draws five in the edge colour
// and waits for the card's blank. step_time is the time of one step.
void BM_CardLineWipeInStep(benchmark::State& state) {
    BenchCard card;
    if (!card.Ready()) {
        state.SkipWithError("no simulated card");
        return;
    }
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    s.wipeInKind = 7;
    s.wipeInLength = 25;
    s.inEdgeBand = 1;
    s.inEdgeColour = 0xFFFFFFFFu;
    g_playRectX = g_playRectY = 0;
    g_playRectWidth = 720;
    g_playRectHeight = 576;
    std::vector<uint32_t> still(720 * 576, 0xFF336699u);
    CPlayEngine engine;
    for (auto _ : state) engine.WipeInLines(0, 1, still.data(), 0);
    state.counters["step_time"] =
        benchmark::Counter(double(state.iterations()) * 25, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CardLineWipeInStep)->Unit(benchmark::kMicrosecond);

}  // namespace
