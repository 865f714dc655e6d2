// The editor's makers on a 100-frame title screen of three text units with edge and shadow:
// the numbered TGA sequence, the uncompressed AVI, and the region image of the whole frame.
// Each runs inside the editor's loop on the null display; the time is the maker's alone.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/launch.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "render/glyph_effects.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

namespace fs = std::filesystem;

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

const char* const kTexts[] = {"新闻联播今日要闻国际国内财经体育", "北京上海广州深圳天津重庆南京", "字幕机广播电视节目制作播出系统"};

void BuildTitle() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    ScreenRecord& s = g_screenTable[0];
    InitScreenRecord(&s, SK_TITLE);
    s.wipeInKind = SW_LIVE;  // the units play: every frame is drawn
    s.wipeInLength = 25;
    s.holdLength = 50;
    s.wipeOutKind = SW_FADE;
    s.wipeOutLength = 25;
    g_screenCount = 1;
    for (int i = 0; i < 3; ++i) {
        const int top = 120 + i * 130;
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 20, top, 700, top + 44);
        std::snprintf(u->m_text, sizeof u->m_text, "%s", kTexts[i]);
        u->m_edgeWidth = 2;
        u->m_shadowX = u->m_shadowY = 4;
        u->m_effectFlags = CEffectFlags::kFace | CEffectFlags::kEdge | CEffectFlags::kShadow;
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
    }
}

// Runs the editor once per iteration and times what run does inside it.
void InEditor(benchmark::State& state, const std::function<bool(const std::string&)>& run) {
    const fs::path folder = fs::temp_directory_path() / "cg_makers_bench";
    fs::create_directories(folder);
    const std::string base = WindowsNameForPath(folder.string()) + "\\";
    for (auto _ : state) {
        double took = -1;
        bool ok = false;
        cgtest::SetIdleHandler([&] {
            if (took >= 0 || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd)) return;
            BuildTitle();
            const double start = Seconds();
            ok = run(base);
            took = Seconds() - start;
            ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
        });
        const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
        cgtest::SetIdleHandler(nullptr);
        if (result != 1 || !ok) {
            state.SkipWithError("the maker did not run");
            break;
        }
        state.SetIterationTime(took);
    }
    fs::remove_all(folder);
}

void BM_TgaSequence100Frames(benchmark::State& state) {
    InEditor(state, [](const std::string& base) { return g_mainFrame->MakeTgaSequence((base + "CLIP.TGA").c_str()); });
}
BENCHMARK(BM_TgaSequence100Frames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Avi100FramesUncompressed(benchmark::State& state) {
    InEditor(state, [](const std::string& base) { return g_mainFrame->MakeAvi((base + "CLIP.AVI").c_str(), 0); });
}
BENCHMARK(BM_Avi100FramesUncompressed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegionImageWholeFrame(benchmark::State& state) {
    InEditor(state, [](const std::string& base) {
        return g_mainFrame->SaveRegionImage((base + "FRAME.TGA").c_str(), 0, 0, 720, 576, 0);
    });
}
BENCHMARK(BM_RegionImageWholeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
