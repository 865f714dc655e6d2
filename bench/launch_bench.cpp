// The editor's start: LaunchCG until the main frame is shown, on the null display. The 60 ms
// start timer of the host dialog is part of it.
#include <benchmark/benchmark.h>

#include "app/launch.h"
#include "bench/monotonic_seconds.h"
#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

void BM_LaunchToFrameShown(benchmark::State& state) {
    for (auto _ : state) {
        const double start = MonotonicSeconds();
        double shownAfter = -1;
        cgtest::SetIdleHandler([&] {
            if (shownAfter >= 0 || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd) ||
                ::IsIconic(g_mainFrame->m_hWnd))
                return;
            shownAfter = MonotonicSeconds() - start;
            ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
        });
        const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
        cgtest::SetIdleHandler(nullptr);
        if (result != 1 || shownAfter < 0) {
            state.SkipWithError("the frame was not shown");
            break;
        }
        state.SetIterationTime(shownAfter);
    }
}
BENCHMARK(BM_LaunchToFrameShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
