// Runs a benchmark's steps inside the running editor on the null display, once its frame is
// shown, and closes the editor afterwards (without saving); the steps get the frame's window.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/launch.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

template <class Steps>
void RunInEditor(benchmark::State& state, Steps steps) {
    bool ran = false;
    cgtest::SetIdleHandler([&] {
        if (ran) {
            // the changed project asks whether to save it: the steps are over, so No
            if (HWND question = ::FindWindowA(nullptr, "系统退出")) cgtest::Click(::GetDlgItem(question, IDNO), 6, 6);
            return;
        }
        if (!g_mainFrame || !::IsWindowVisible(g_mainFrame->m_hWnd) || ::IsIconic(g_mainFrame->m_hWnd)) return;
        ran = true;
        HWND frame = g_mainFrame->m_hWnd;
        steps(frame);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    const int result = LaunchEditor(0, nullptr, 0, kHostIdentity, 0, 0);
    cgtest::SetIdleHandler(nullptr);
    if (result != 1 || !ran) state.SkipWithError("the editor did not run");
}

// n small text units "000", "001" ... appended to the table, 25 to a row, laid out and rendered.
inline void AddTextGrid(int n) {
    for (int i = 0; i < n; ++i) {
        const int x = 8 + (i % 25) * 28, y = 10 + (i / 25) * 14;
        auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, x, y, x + 26, y + 12);
        std::snprintf(unit->m_text, sizeof unit->m_text, "%03d", i % 1000);
        unit->Relayout();
        unit->Render(3);
        g_unitTable[g_unitCount++] = unit;
    }
}
