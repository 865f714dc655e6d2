// One Undo of a group of 1,000 unit changes in the running editor on the null display, with
// its refresh and the title window's redraw: each unit's record swapped back, laid out and
// rendered again. Redo (not timed) makes the changes again between the iterations.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>

#include "editor_bench_run.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/shell_messages.h"

namespace {

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void BM_UndoGroupOf1000UnitChanges(benchmark::State& state) {
    RunInEditor(state, [&](HWND frame) {
        constexpr int kUnits = 1000;
        AddTextGrid(kUnits);
        ::SendMessageA(frame, WM_RECORD_UNDO, UNDO_GROUP_BEGIN, 0);
        for (int i = 0; i < kUnits; ++i) {
            ::SendMessageA(frame, WM_RECORD_UNDO, UNDO_UNIT_CHANGED, i);
            CTitleUnit* unit = g_unitTable[i];
            std::snprintf(unit->m_text, sizeof unit->m_text, "X%02d", i % 100);
            unit->Relayout();
            unit->Render(3);
        }
        ::SendMessageA(frame, WM_RECORD_UNDO, UNDO_GROUP_END, kUnits);
        for (auto _ : state) {
            const double start = Seconds();
            ::SendMessageA(frame, WM_COMMAND, ID_EDIT_UNDO, 0);
            state.SetIterationTime(Seconds() - start);
            if (g_unitTable[0]->m_text[0] != '0' || !g_mainFrame->CanRedo()) {
                state.SkipWithError("the group was not undone");
                break;
            }
            ::SendMessageA(frame, WM_COMMAND, ID_EDIT_REDO, 0);
        }
        state.counters["units"] = g_unitCount;
    });
}
BENCHMARK(BM_UndoGroupOf1000UnitChanges)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
