// The shared controls as the operator works them: a step of the highlight in a dropped font
// list of 800 faces with the sample window painted in the new face, a switch of the bottom
// strip's page, and a repaint of the symbol grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/afx/wnd.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "shell/page_host.h"
#include "tests/common/tiny_symbol_font.h"
#include "widgets/font_combo.h"
#include "widgets/symbol_picker.h"

namespace {

CWnd* MakeOwner() {
    CWnd* owner = new CWnd;
    owner->CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr);
    return owner;
}

void BM_FontListHighlightStep(benchmark::State& state) {
    cgtest::ResetWindows();
    CWnd* owner = MakeOwner();
    CFontCombo combo;
    combo.Create(owner, CRect(10, 10, 170, 32), 1201);
    // the faces alternate, so that every step makes the sample's font anew
    const char* faces[] = {"宋体", "黑体", "楷体", "Liberation Sans", "Liberation Serif"};
    for (int i = 0; i < 800; ++i) combo.AddString(faces[i % 5]);
    cgtest::Click(combo.m_hWnd, 20, 10);
    cgtest::PumpPending();
    if (!combo.GetDroppedState() || !combo.SampleWindow().m_hWnd) state.SkipWithError("the list did not drop");
    int step = 0;
    for (auto _ : state) {
        // down the list and back up, one item a step
        cgtest::PressKey(step++ / 799 % 2 ? VK_UP : VK_DOWN);
        cgtest::PumpPending();
    }
    if (!combo.SampleWindow().Face()[0]) state.SkipWithError("the sample showed no face");
    state.SetLabel("800 faces, the list and the 184 x 44 sample repainted");
    combo.DestroyWindow();
    owner->DestroyWindow();
    delete owner;
    cgtest::ResetWindows();
}
BENCHMARK(BM_FontListHighlightStep)->Unit(benchmark::kMillisecond);

void BM_PageSwitch(benchmark::State& state) {
    cgtest::ResetWindows();
    CWnd* owner = MakeOwner();
    CPageHost host;
    host.Create("", WS_VISIBLE, CRect(78, 606, 800, 740), owner, 1134);
    host.CreatePlayPages(0);
    cgtest::PumpPending();
    int page = 0;
    for (auto _ : state) {
        page = (page + 5) % 16;
        host.SendMessage(WM_SHOW_PAGE, WPARAM(page), 0);
        cgtest::PumpPending();
    }
    state.SetLabel("16 play pages, the new page painted");
    host.DeletePlayPages();
    host.DestroyWindow();
    owner->DestroyWindow();
    delete owner;
    cgtest::ResetWindows();
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);

void BM_SymbolPickerRepaint(benchmark::State& state) {
    cgtest::ResetWindows();
    const std::string programDir = "C:\\zolbench";
    std::snprintf(g_programDir, sizeof g_programDir, "%s", programDir.c_str());
    cgtest::WriteTinySymbolFont(MapWindowsPath((programDir + "\\symbol\\Amslan.ttf").c_str()), "Amslan");
    CWnd* owner = MakeOwner();
    {
        CSymbolPicker picker;
        CRect r(600, 10, 724, 170);
        picker.Create(r, owner);
        picker.SetCategory(0);
        picker.SetFirstRow(2);
        picker.Show();
        cgtest::PumpPending();
        for (auto _ : state) {
            picker.Invalidate(FALSE);
            picker.UpdateWindow();
        }
        state.SetLabel("4 x 8 cells of 25 x 20");
        picker.ScrollBar().DestroyWindow();
        picker.DestroyWindow();
    }
    owner->DestroyWindow();
    delete owner;
    std::filesystem::remove_all(MapWindowsPath(programDir.c_str()));
    g_programDir[0] = 0;
    cgtest::ResetWindows();
}
BENCHMARK(BM_SymbolPickerRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
