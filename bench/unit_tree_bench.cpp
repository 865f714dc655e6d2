// The unit tree and the timeline on the null display: a tree filled with a screen of 1,000
// units, the timeline rebuilt and shown with 200 rows, and one mouse move of a bar drag.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_frame.h"

#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/commctrl.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "shell/time_sort.h"
#include "shell/tree_page.h"

namespace {

// A frame-sized window with the tree page and the timeline page in it over n text units of
// screen 0.
class BenchPages {
public:
    explicit BenchPages(int units) {
        InitScreenRecord(&g_screenTable[0], SK_TITLE);
        g_screenTable[0].wipeInLength = 250;
        g_screenCount = 1;
        for (int i = 0; i < units; ++i) {
            auto* unit = new CTitleUnit(nullptr, nullptr, 40, 40, 200, 80);
            std::snprintf(unit->m_text, sizeof unit->m_text, "字幕 %d", i);
            unit->m_startFrame = i % 200;
            unit->m_effectLength = 40;
            g_unitTable[g_unitCount++] = unit;
        }
        tree.Create(3150, CWnd::FromHandle(host.frame));
        tree.SetWindowPos(nullptr, 802, 60, 221, 544, SWP_NOZORDER | SWP_SHOWWINDOW);
        timeline.Create(193, CWnd::FromHandle(host.frame));
        timeline.SetWindowPos(nullptr, 78, 606, 722, 134, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    ~BenchPages() {
        tree.DestroyWindow();
        timeline.DestroyWindow();
    }

    BenchFrame host{"BenchPagesFrame"};
    CTreePage tree;
    CTimeSort timeline;
};

void BM_UnitTreeFill1000(benchmark::State& state) {
    BenchPages pages(1000);
    for (auto _ : state) pages.tree.Tree().Fill();
    state.counters["nodes"] = double(pages.tree.Tree().GetCount());
    state.SetLabel("1,000 units");
}
BENCHMARK(BM_UnitTreeFill1000)->Unit(benchmark::kMillisecond);

void BM_TimelineRebuild200(benchmark::State& state) {
    BenchPages pages(200);
    for (auto _ : state) pages.timeline.Rebuild(200, true);
    state.counters["rows"] = pages.timeline.Rows();
    state.SetLabel("200 rows, shown");
}
BENCHMARK(BM_TimelineRebuild200)->Unit(benchmark::kMillisecond);

void BM_TimelineDragMove(benchmark::State& state) {
    BenchPages pages(200);
    pages.timeline.Rebuild(200, true);
    // the body of row 2's bar (frames 2..42), pressed and moved to and fro
    const int x = pages.timeline.XOfFrame(20), y = 24 * 3 + 10;
    SendMessageA(pages.timeline.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    int step = 0;
    for (auto _ : state) {
        const int to = x + ((step++ & 1) ? 0 : 12);
        SendMessageA(pages.timeline.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
    }
    SendMessageA(pages.timeline.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    state.SetLabel("one move of a body drag, row redrawn and shown");
}
BENCHMARK(BM_TimelineDragMove)->Unit(benchmark::kMicrosecond);

}  // namespace
