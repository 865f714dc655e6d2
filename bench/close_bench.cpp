// Closing the editor that holds 20,000 rendered units: from the close to LaunchCG's return,
// the settings file written and every unit and window released, on the null display.
#include <benchmark/benchmark.h>

#include "app/launch.h"
#include "bench/monotonic_seconds.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

void BM_CloseWith20000Units(benchmark::State& state) {
    for (auto _ : state) {
        // Negative until the units are made, so it also tells the idle handler whether it has
        // already done its work.
        double start = -1;
        cgtest::SetIdleHandler([&] {
            if (start >= 0 || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd) || ::IsIconic(g_mainFrame->m_hWnd))
                return;
            for (int i = 0; i < 20000; ++i) {
                // Spreads the units over the screen: unit 100 lands at x = 700 % 600 = 100, y =
                // 1300 % 500 = 300.
                const int x = (i * 7) % 600, y = (i * 13) % 500;
                auto* unit = new CTitleUnit(nullptr, x, y, x + 60, y + 40, 0);
                unit->Render(3);
                g_unitTable[g_unitCount++] = unit;
            }
            // The clock starts after the units exist, so making them is not counted. The close is
            // posted, not sent, so this handler returns before it is processed.
            start = MonotonicSeconds();
            ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
        });
        const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
        const double took = MonotonicSeconds() - start;
        // The handler refers to this iteration's start, so it is removed before that variable goes
        // out of scope.
        cgtest::SetIdleHandler(nullptr);
        // A unit count other than zero means the close left units in the table.
        if (result != 1 || start < 0 || g_unitCount != 0) {
            state.SkipWithError("the editor did not close");
            break;
        }
        state.SetIterationTime(took);
    }
}
BENCHMARK(BM_CloseWith20000Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
