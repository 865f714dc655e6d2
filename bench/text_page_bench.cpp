// The text page inside the running editor on the null display: a height slider's release
// applied to a selected text unit of 200 characters (the frame lays it out, renders it and
// redraws the title window), and the page switched between text box and symbol picker with
// the page painted after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/launch.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/text_page.h"
#include "platform/win/user.h"
#include "resources/text_page_ids.h"
#include "shell/attr_panel.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

namespace {

// Runs the editor once and `run` inside its loop once the frame shows.
void InEditor(benchmark::State& state, const std::function<void(CTxt2Page&)>& run) {
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        if (ran || !g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd)) return;
        ran = true;
        if (auto* page = dynamic_cast<CTxt2Page*>(g_mainFrame->AttrPanel().Page(0))) run(*page);
        else state.SkipWithError("no text page");
        ::PostMessageA(g_mainFrame->m_hWnd, WM_CLOSE, 0, 0);
    });
    const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
    cgtest::SetIdleHandler(nullptr);
    if (result != 1) state.SkipWithError("the editor did not run");
}

void BM_TextPageSliderRelease200Chars(benchmark::State& state) {
    InEditor(state, [&](CTxt2Page& page) {
        CTitleUnit* u = new CTitleUnit(g_titleWnd, &g_fontTemplate, 20, 100, 700, 400);
        std::string text;
        for (int i = 0; i < 200; ++i) text += i % 2 ? "播" : "新";
        std::snprintf(u->m_text, sizeof u->m_text, "%s", text.c_str());
        u->m_screen = g_currentScreen;
        u->m_charHeight = 24;
        u->m_charWidth = 12;
        u->Relayout();
        u->Render(3);
        g_unitTable[g_unitCount++] = u;
        g_titleWnd->SelectUnit(g_unitCount - 1);
        const HWND slider = page.Slider(CTxt2Page::kHeight).m_hWnd;
        int height = 24;
        for (auto _ : state) {
            height = height == 24 ? 25 : 24;
            ::SendMessageA(page.m_hWnd, WM_SLIDER_SCROLL, MAKEWPARAM(SB_THUMBTRACK, height), LPARAM(slider));
            ::SendMessageA(page.m_hWnd, WM_SLIDER_SCROLL, MAKEWPARAM(SB_ENDSCROLL, height), LPARAM(slider));
        }
        if (u->m_charHeight != height) state.SkipWithError("the unit did not take the height");
    });
}
BENCHMARK(BM_TextPageSliderRelease200Chars)->Unit(benchmark::kMillisecond);

void BM_TextPageSwitchTextAndSymbols(benchmark::State& state) {
    InEditor(state, [&](CTxt2Page& page) {
        for (auto _ : state) {
            ::SendMessageA(page.m_hWnd, WM_COMMAND, ID_TEXT_SYMBOLS, 0);
            ::UpdateWindow(page.m_hWnd);
        }
    });
}
BENCHMARK(BM_TextPageSwitchTextAndSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
