// A score typed on the sports page until the board shows it in the title window: the score
// fields and the serve ball laid out and rendered again, then the window redrawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "editor_bench_run.h"
#include "generators/def_sport.h"
#include "generators/scoreboard_gen.h"
#include "resources/def_sport_ids.h"
#include "resources/main_frame_ids.h"

namespace {

void BM_SportScoreChangeRedrawn(benchmark::State& state) {
    RunInEditor(state, [&](HWND frame) {
        ::SendMessageA(frame, WM_COMMAND, ID_KIND_MATCH, 0);
        auto* page = dynamic_cast<CDefSport*>(g_mainFrame->PageHost().Page(15));
        if (!page || !page->m_hWnd) {
            state.SkipWithError("no sports page");
            return;
        }
        // the whole board on the screen
        for (int item = 0; item < kSportDisplayItems; ++item) CScoreboardGen().ShowItem(item, 1);
        int score = 0;
        for (auto _ : state) {
            score = (score + 1) % 100;
            char text[8];
            std::snprintf(text, sizeof text, "%d", score);
            ::SetDlgItemTextA(page->m_hWnd, IDC_SPORT_HOME_SCORE, text);
        }
        // the board must show the last score, else nothing was measured
        CScoreboardGen board;
        const int field = board.FindFieldUnit(1003);
        char last[8];
        std::snprintf(last, sizeof last, "%d", score);
        if (field < 0 || std::strcmp(g_unitTable[field]->m_text, last) != 0) state.SkipWithError("the board missed the score");
        state.counters["units"] = g_unitCount;
    });
}
BENCHMARK(BM_SportScoreChangeRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace
