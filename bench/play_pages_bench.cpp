// The crawl page in the running editor on the null display: one tick of each of its timers
// while the page is hidden (the clock display, and the overlays of a crawl screen with its
// four overlay units), and a band move of 300 units to the top with its undo group, undone
// (not timed) between the iterations.
#include <benchmark/benchmark.h>

#include <time.h>

#include "editor_bench_run.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/def_play_fly.h"
#include "platform/win/user.h"
#include "resources/def_play_fly_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

CDefPlayFly* CrawlPage() { return dynamic_cast<CDefPlayFly*>(g_mainFrame->PageHost().Page(5)); }

// The current screen made a crawl screen with units of the four overlay kinds, all switched on.
void CrawlWithOverlays(HWND frame) {
    ::SendMessageA(frame, WM_COMMAND, ID_KIND_CRAWL, 0);
    AddTextGrid(4);
    const int kinds[4] = {UK_STATION_LOGO, UK_CORNER_LOGO, UK_ROUND_CLOCK, UK_DIGITAL_CLOCK};
    for (int i = 0; i < 4; ++i) {
        g_unitTable[i]->m_screen = g_currentScreen;
        g_unitTable[i]->m_kind = kinds[i];
        g_screenTable[g_currentScreen].crawl.overlaySwitch[i] = 1;
    }
}

void TimerTick(benchmark::State& state, UINT timer) {
    RunInEditor(state, [&](HWND frame) {
        CrawlWithOverlays(frame);
        CDefPlayFly* page = CrawlPage();
        // the title screen's page shown over it: the crawl page is hidden
        g_mainFrame->PageHost().SendMessage(WM_SHOW_PAGE, 0, 0);
        if (!page || ::IsWindowVisible(page->m_hWnd)) {
            state.SkipWithError("the crawl page is not there, or shown");
            return;
        }
        for (auto _ : state) {
            const double start = Seconds();
            ::SendMessageA(page->m_hWnd, WM_TIMER, timer, 0);
            state.SetIterationTime(Seconds() - start);
        }
        state.SetLabel("page hidden, 4 overlay units switched on");
    });
}

void BM_CrawlClockTickHidden(benchmark::State& state) { TimerTick(state, CDefPlayFly::kClockTimer); }
BENCHMARK(BM_CrawlClockTickHidden)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_CrawlOverlayTickHidden(benchmark::State& state) { TimerTick(state, CDefPlayFly::kOverlayTimer); }
BENCHMARK(BM_CrawlOverlayTickHidden)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_CrawlBandMoveOf300Units(benchmark::State& state) {
    RunInEditor(state, [&](HWND frame) {
        ::SendMessageA(frame, WM_COMMAND, ID_KIND_CRAWL, 0);
        constexpr int kUnits = 300;
        AddTextGrid(kUnits);  // 12 rows from y 10: the band ends at 176
        for (int i = 0; i < kUnits; ++i) {
            g_unitTable[i]->m_screen = g_currentScreen;
            ::OffsetRect(&g_unitTable[i]->m_rect, 0, 300);
            g_unitTable[i]->m_originY += 300;
        }
        CDefPlayFly* page = CrawlPage();
        HWND top = page ? ::GetDlgItem(page->m_hWnd, IDC_FLY_TOP) : nullptr;
        const int before = g_unitTable[0]->m_rect.top;
        for (auto _ : state) {
            const double start = Seconds();
            ::SendMessageA(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_FLY_TOP, BN_CLICKED), LPARAM(top));
            state.SetIterationTime(Seconds() - start);
            if (g_unitTable[0]->m_rect.top == before) {
                state.SkipWithError("the band did not move");
                break;
            }
            ::SendMessageA(frame, WM_COMMAND, ID_EDIT_UNDO, 0);
            if (g_unitTable[0]->m_rect.top != before) {
                state.SkipWithError("one undo did not put the band back");
                break;
            }
        }
        state.counters["units"] = kUnits;
    });
}
BENCHMARK(BM_CrawlBandMoveOf300Units)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
