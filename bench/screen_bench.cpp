// Frames of a static title screen: three text units of 40 CJK characters in all, with edge,
// shadow and blur. The hold frame of a screen wipe comes from the cached still; the hold of a
// screen whose units play individually draws every unit; the first frame of a newly opened
// file includes reading, layout and rasterising.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/screen_record.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "render/glyph_effects.h"
#include "render/screen_renderer.h"

namespace {

const char* const kTexts[] = {"新闻联播今日要闻国际国内财经体育", "北京上海广州深圳天津重庆南京", "字幕机广播电视节目制作播出系统"};

void BuildTitle(int wipeIn) {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.kind = SK_TITLE;
    s.wipeInKind = wipeIn;
    s.wipeInLength = 25;
    s.holdLength = 50;
    s.wipeOutKind = SW_FADE;
    s.wipeOutLength = 25;
    g_screenCount = 1;
    for (int i = 0; i < 3; ++i) {
        int top = 120 + i * 130;
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 20, top, 700, top + 44);
        std::snprintf(u->m_text, sizeof u->m_text, "%s", kTexts[i]);
        u->m_edgeWidth = 2;
        u->m_shadowX = u->m_shadowY = 4;
        u->m_blurAmount = 5;
        u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow |
                           CEffectFlags::kBlur;
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
    }
}

void HoldFrame(benchmark::State& state, int wipeIn) {
    BuildTitle(wipeIn);
    CScreenRenderer renderer(0, 720, 576);
    std::vector<uint32_t> frame(720 * 576);
    for (auto _ : state) {
        renderer.RenderFrame(50, frame.data(), 0, 0);
        benchmark::DoNotOptimize(frame.data());
    }
}

void BM_TitleHoldFrame(benchmark::State& state) {
    HoldFrame(state, 9);
}
BENCHMARK(BM_TitleHoldFrame)->Unit(benchmark::kMillisecond);

void BM_TitleHoldFrameUnitsPlaying(benchmark::State& state) {
    HoldFrame(state, SW_LIVE);
}
BENCHMARK(BM_TitleHoldFrameUnitsPlaying)->Unit(benchmark::kMillisecond);

void BM_FirstFrameOfNewFile(benchmark::State& state) {
    BuildTitle(9);
    std::string path = (std::filesystem::temp_directory_path() / "cg_bench_title.acg").string();
    std::string name = WindowsNameForPath(path);
    SaveScreenFile(name.c_str(), 0);
    std::vector<uint32_t> frame(720 * 576);
    for (auto _ : state) {
        CScreenRenderer renderer(name.c_str(), 720, 576);
        renderer.RenderFrame(0, frame.data(), 0, 0);
        benchmark::DoNotOptimize(frame.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_FirstFrameOfNewFile)->Unit(benchmark::kMillisecond);

}  // namespace
