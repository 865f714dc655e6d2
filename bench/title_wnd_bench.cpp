// The title window's full redraw, which every editor calls after a change: a title screen of
// 200 rendered text units in a 20 x 10 grid over a gradient background, drawn into the memory
// copy and shown in the window of a 1024 x 768 frame on the null display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "shell/title_wnd.h"

namespace {

void BM_TitleWndRedraw200TextUnits(benchmark::State& state) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BenchTitleFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "BenchTitleFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                 nullptr, nullptr, nullptr);
    auto* title = new CTitleWnd;
    if (!title->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{80, 30, 800, 606}, CWnd::FromHandle(frame),
                       CTitleWnd::kControlId)) {
        state.SkipWithError("the title window was not made");
        return;
    }
    FillLayer& background = g_screenTable[0].background;
    background.fillKind = 1;
    background.stopCount = 2;
    background.gradientColours[0] = 0xFF000040u;
    background.gradientColours[1] = 0xFF4080C0u;
    background.gradientShape = 1;
    background.gradientParam1 = 1;
    background.alphaValue = 255;
    std::snprintf(g_fontTemplate.faceChinese, sizeof g_fontTemplate.faceChinese, "%s", "\xCB\xCE\xCC\xE5");
    std::snprintf(g_fontTemplate.faceWestern, sizeof g_fontTemplate.faceWestern, "%s", "Arial");
    g_fontTemplate.charsetChinese = 134;
    for (int i = 0; i < 200; ++i) {
        const int x = 8 + (i % 10) * 70, y = 10 + (i / 10) * 28;
        auto* unit = new CTitleUnit(title, &g_fontTemplate, x, y, x + 64, y + 24);
        std::snprintf(unit->m_text, sizeof unit->m_text, "\xD7\xD6%03d", i);  // 字 and a number
        unit->Relayout();
        unit->Render(3);
        g_unitTable[g_unitCount++] = unit;
    }
    title->Redraw(0);
    for (auto _ : state) title->Redraw(0);
    int pieces = 0;
    for (int i = 0; i < g_unitCount; ++i) pieces += g_unitTable[i]->m_pieceCount;
    state.counters["units"] = g_unitCount;
    state.counters["pieces"] = pieces;

    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
    delete title;
    DestroyWindow(frame);
    UnregisterClassA("BenchTitleFrame", nullptr);
}
BENCHMARK(BM_TitleWndRedraw200TextUnits)->Unit(benchmark::kMillisecond);

}  // namespace
