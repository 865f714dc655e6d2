// The screen strip on the null display: a full rebuild of 300 title screens with their
// thumbnails (as after opening a large project), and one scroll step presented.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_frame.h"

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "shell/screen_strip.h"

namespace {

// A strip in a frame-sized window over 300 screens, each with a line of text.
class BenchStrip {
public:
    BenchStrip() {
        for (int s = 0; s < kMaxScreens; ++s) {
            InitScreenRecord(&g_screenTable[s], SK_TITLE);
            auto* unit = new CTitleUnit(nullptr, nullptr, 40, 200, 680, 260);
            std::snprintf(unit->m_text, sizeof unit->m_text, "第%d屏 新闻联播今日要闻", s + 1);
            unit->m_screen = s;
            unit->Relayout();
            unit->Render(3);
            g_unitTable[g_unitCount++] = unit;
        }
        g_screenCount = kMaxScreens;
        strip.Create(AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), nullptr), "", WS_CHILD | WS_VISIBLE,
                     RECT{0, 128, 78, 602}, CWnd::FromHandle(host.frame), 3204);
    }
    ~BenchStrip() { strip.DestroyWindow(); }

    BenchFrame host{"BenchStripFrame"};
    CScreenStrip strip;
};

void BM_StripRebuild300(benchmark::State& state) {
    BenchStrip bench;
    for (auto _ : state) bench.strip.Rebuild(0, 0);
    state.SetLabel("300 screens with thumbnails");
}
BENCHMARK(BM_StripRebuild300)->Unit(benchmark::kMillisecond);

void BM_StripScrollStep(benchmark::State& state) {
    BenchStrip bench;
    bench.strip.Rebuild(0, 0);
    int step = 0;
    for (auto _ : state)
        SendMessageA(bench.strip.m_hWnd, WM_VSCROLL, (step++ / 100) % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
    state.SetLabel("one line presented");
}
BENCHMARK(BM_StripScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
