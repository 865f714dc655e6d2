// The title window's arrangements in the running editor on the null display: auto arrange of
// 1,000 units below the selected one with their undo records (Undo, not timed, puts them back
// between the iterations), and one arrow-key nudge of a unit among 200 with the window's redraw.
#include <benchmark/benchmark.h>

#include "editor_bench_run.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "monotonic_seconds.h"
#include "resources/main_frame_ids.h"
#include "shell/title_wnd.h"

namespace {

void BM_AutoArrange1000Units(benchmark::State& state) {
    RunInEditor(state, [&](HWND frame) {
        constexpr int kUnits = 1001;
        AddTextGrid(kUnits);
        // the selected unit on top, the others below it at uneven heights
        for (int i = 0; i < kUnits; ++i) g_unitTable[i]->m_originY = i == 0 ? 0 : 10 + (i * 37) % 500;
        g_titleWnd->SelectUnit(0);
        for (auto _ : state) {
            const double start = MonotonicSeconds();
            ::SendMessageA(frame, WM_COMMAND, ID_AUTO_ARRANGE, 0);
            state.SetIterationTime(MonotonicSeconds() - start);
            ::SendMessageA(frame, WM_COMMAND, ID_EDIT_UNDO, 0);
            g_titleWnd->SelectUnit(0);
        }
        state.counters["units"] = g_unitCount;
    });
}
BENCHMARK(BM_AutoArrange1000Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NudgeAmong200Units(benchmark::State& state) {
    RunInEditor(state, [&](HWND) {
        AddTextGrid(200);
        g_titleWnd->SelectUnit(100);
        HWND title = g_titleWnd->m_hWnd;
        bool right = true;
        for (auto _ : state) {
            const double start = MonotonicSeconds();
            ::SendMessageA(title, WM_KEYDOWN, right ? VK_RIGHT : VK_LEFT, 0);
            state.SetIterationTime(MonotonicSeconds() - start);
            right = !right;
        }
        state.counters["units"] = g_unitCount;
    });
}
BENCHMARK(BM_NudgeAmong200Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
