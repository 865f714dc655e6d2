// Paste of a copied group of 500 text units in the running editor on the null display: one
// undo record per copy inside one group, each copy made from its member's state, moved and
// rendered, and the title window's redraw. Undo (not timed) takes the paste back between the
// iterations.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "editor_bench_run.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "monotonic_seconds.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

void BM_PasteGroupOf500Units(benchmark::State& state) {
    RunInEditor(state, [&](HWND frame) {
        constexpr int kUnits = 500;
        AddTextGrid(kUnits);
        for (int i = 0; i < kUnits; ++i) g_unitTable[i]->m_grouped = 1;
        g_unitTable[kGroupUnitSlot]->m_rect = RECT{8, 10, 719, 300};
        g_titleWnd->SelectUnit(kGroupUnitSlot);
        ::SendMessageA(frame, WM_COMMAND, ID_EDIT_COPY, 0);
        for (auto _ : state) {
            const double start = MonotonicSeconds();
            ::SendMessageA(frame, WM_COMMAND, ID_EDIT_PASTE, 0);
            state.SetIterationTime(MonotonicSeconds() - start);
            if (g_unitCount != 2 * kUnits) {
                state.SkipWithError("the group was not pasted");
                break;
            }
            ::SendMessageA(frame, WM_COMMAND, ID_EDIT_UNDO, 0);
        }
        state.counters["units"] = g_unitCount;
    });
}
BENCHMARK(BM_PasteGroupOf500Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
