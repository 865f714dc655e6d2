// The frame's bars in the running editor on the null display: a tool switch (the option bar
// laid out again, the parameter bar made or removed, the title window redrawn) and the font
// bar filled with 800 faces.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include "app/launch.h"
#include "bench/monotonic_seconds.h"
#include "model/shell_services.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/font_bar.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

// Runs body inside the editor once its frame is shown.
void InEditor(benchmark::State& state, const std::function<void()>& body) {
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        if (ran || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd) || ::IsIconic(g_mainFrame->m_hWnd)) return;
        ran = true;
        body();
        ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
    });
    const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
    cgtest::SetIdleHandler(nullptr);
    if (result != 1 || !ran) state.SkipWithError("the editor did not run");
}

// Star (with the parameter bar) and select (without) in turn, as the unit-tool bar commands
// them.
void BM_ToolSwitch(benchmark::State& state) {
    InEditor(state, [&] {
        HWND frame = g_mainFrame->m_hWnd;
        bool star = false;
        for (auto _ : state) {
            star = !star;
            const double start = MonotonicSeconds();
            ::SendMessageA(frame, WM_COMMAND, star ? ID_TOOL_STAR : ID_TOOL_SELECT, 0);
            g_titleWnd->Redraw(0);
            state.SetIterationTime(MonotonicSeconds() - start);
            if ((g_mainFrame->ParamBar() != nullptr) != star) {
                state.SkipWithError("the parameter bar did not follow the tool");
                break;
            }
        }
    });
}
BENCHMARK(BM_ToolSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FontBarFill800Faces(benchmark::State& state) {
    InEditor(state, [&] {
        static FontList list;
        list.count = kMaxFontFaces;
        for (int i = 0; i < kMaxFontFaces; ++i) {
            std::snprintf(list.name[i], sizeof list.name[i], "Face %03d", i);
            list.charset[i] = i % 2 ? 134 : 0;
            list.pitchAndFamily[i] = 0;
        }
        for (auto _ : state) {
            const double start = MonotonicSeconds();
            g_mainFrame->FontBar()->FillFaces(list);
            state.SetIterationTime(MonotonicSeconds() - start);
        }
        state.counters["faces"] = g_mainFrame->FontBar()->ChineseCombo().GetCount() +
                                  g_mainFrame->FontBar()->WesternCombo().GetCount();
    });
}
BENCHMARK(BM_FontBarFill800Faces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
