// The titling-card commands in the editor started without a host, on the simulated card and
// the null display: a grab (the card's frame read, the TGA written, the selected unit's fill
// set and the title window redrawn), and Show on TV of a screen of 50 text units.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/frame_wnd.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "playout/card_wrap.h"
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

// The frame made as without a host, `units` text units on screen 0, then the timed body.
void Standalone(benchmark::State& state, int units, const std::function<void(HWND)>& body) {
    setenv("ZOLCG_CARD", "32", 1);
    g_hostDialog = nullptr;
    g_mainFrame = new CMainFrame;
    if (!g_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        state.SkipWithError("the frame was not made");
        return;
    }
    g_mainFrame->MoveWindow(0, 0, 1024, 768, FALSE);
    g_mainFrame->ShowWindow(SW_SHOW);
    cgtest::PumpPending();
    if (!g_card || !g_card->Ready()) {
        state.SkipWithError("no simulated card");
    } else {
        for (int i = 0; i < units; ++i) {
            const int x = 20 + (i % 5) * 138, y = 20 + (i / 5) * 54;
            auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + 130, y + 46);
            std::snprintf(unit->m_text, sizeof unit->m_text, "Line %02d", i);
            unit->Relayout();
            unit->Render(3);
            g_unitTable[g_unitCount++] = unit;
        }
        g_titleWnd->Redraw(0);
        body(g_mainFrame->m_hWnd);
    }
    ::DestroyWindow(g_mainFrame->m_hWnd);
    cgtest::PumpPending();
    unsetenv("ZOLCG_CARD");
}

void BM_CardGrabIntoUnit(benchmark::State& state) {
    Standalone(state, 1, [&](HWND frame) {
        ::SendMessageA(frame, WM_COMMAND, ID_CARD_BARS, 0);
        g_titleWnd->SelectUnit(0);
        for (auto _ : state) {
            const double start = Seconds();
            ::SendMessageA(frame, WM_COMMAND, ID_CARD_CAPTURE, 0);
            state.SetIterationTime(Seconds() - start);
        }
        if (g_unitTable[0]->m_fill[0].fillKind != 3) state.SkipWithError("the unit took no picture");
    });
    char name[MAX_PATH];
    for (int n = 0; n < 20; ++n) {
        std::snprintf(name, sizeof name, "%s\\GRABE%03d.TGA", g_programDir, n);
        DeleteFileA(name);
    }
}
BENCHMARK(BM_CardGrabIntoUnit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShowOnTv50Units(benchmark::State& state) {
    Standalone(state, 50, [&](HWND frame) {
        for (auto _ : state) {
            const double start = Seconds();
            ::SendMessageA(frame, WM_COMMAND, ID_SHOW_ON_TV, 0);
            state.SetIterationTime(Seconds() - start);
        }
    });
}
BENCHMARK(BM_ShowOnTv50Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
