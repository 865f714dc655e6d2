// The host services that hand pictures over, in the running editor on the null display with a
// screen of ten text units: Show Dib (the title window's picture read and given to the host)
// and the host's still request (the host screen rendered at rest and written as a TGA).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <functional>

#include "app/launch.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/host/launch.h"
#include "platform/win/user.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

int g_pictures = 0;
int TakePicture(int selector, intptr_t, intptr_t, intptr_t p3, intptr_t) {
    if (selector == HOST_SHOW_PICTURE && p3) ++g_pictures;
    return 0;
}

// Runs the timed body in the editor once its frame shows, over ten text units on screen 0.
void InEditor(benchmark::State& state, const std::function<void(HWND)>& body) {
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        if (ran || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd) || ::IsIconic(g_mainFrame->m_hWnd)) return;
        ran = true;
        for (int i = 0; i < 10; ++i) {
            auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, 40, 20 + 52 * i, 680, 66 + 52 * i);
            std::snprintf(unit->m_text, sizeof unit->m_text, "Evening news line %d", i);
            unit->Relayout();
            unit->Render(3);
            g_unitTable[g_unitCount++] = unit;
        }
        g_titleWnd->Redraw(0);
        body(g_mainFrame->m_hWnd);
        ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
    });
    const int result = LaunchEditor(0, &TakePicture, 0, kHostIdentity, 0, 0);
    cgtest::SetIdleHandler(nullptr);
    if (result != 1 || !ran) state.SkipWithError("the editor did not run");
}

void BM_ShowDibOnHost(benchmark::State& state) {
    InEditor(state, [&](HWND frame) {
        g_pictures = 0;
        for (auto _ : state) {
            const double start = Seconds();
            ::SendMessageA(frame, WM_COMMAND, ID_SHOW_DIB_ON_HOST, 0);
            state.SetIterationTime(Seconds() - start);
        }
        if (g_pictures != int(state.iterations())) state.SkipWithError("the host got no picture");
    });
}
BENCHMARK(BM_ShowDibOnHost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HostRenderStill(benchmark::State& state) {
    InEditor(state, [&](HWND frame) {
        ::SendMessageA(frame, WM_HOST_SELECT_SCREEN, 0, 0);
        for (auto _ : state) {
            const double start = Seconds();
            const LRESULT frames = ::SendMessageA(frame, WM_HOST_RENDER_STILL, 0, 0);
            state.SetIterationTime(Seconds() - start);
            if (frames < 0) {
                state.SkipWithError("the still was not written");
                break;
            }
        }
    });
}
BENCHMARK(BM_HostRenderStill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
