// The colour-set page as the operator meets it: its start (the library written and read, the
// combo filled, the pictures drawn) and one step of a stop drag (strip, preview and marker row
// drawn again).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/var_page.h"
#include "platform/win/user.h"
#include "resources/colour_pages_ids.h"

namespace {

namespace fs = std::filesystem;

struct ColourFolder {
    // The process id keeps the folders of runs going on at the same time apart.
    fs::path path = fs::temp_directory_path() / ("cg_colour_bench_" + std::to_string(::getpid()));
    ColourFolder() {
        fs::create_directories(path / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", path.string().c_str());
        // Made once and kept for later benchmarks; the destructor removes only the folder.
        if (!g_templateUnit) g_templateUnit = new CTitleUnit(nullptr, nullptr, 0, 0, 100, 100);
    }
    ~ColourFolder() { fs::remove_all(path); }
};

HWND Panel() {
    return CreateWindowExA(0, "Static", "panel", WS_POPUP | WS_VISIBLE, 802, 200, 222, 400, nullptr, nullptr, nullptr,
                           nullptr);
}

void BM_ColourSetPageStart(benchmark::State& state) {
    ColourFolder folder;
    HWND parent = Panel();
    for (auto _ : state) {
        // The page is built within the loop body, so its destruction at the end of each pass is
        // timed too.
        CVarPage page;
        page.Create(IDD_VAR_PAGE, CWnd::FromHandle(parent));
        page.ShowWindow(SW_SHOW);
        // Paints at once instead of waiting for a message loop, which brings the drawing into the
        // measured time.
        page.UpdateWindow();
        benchmark::DoNotOptimize(page.m_libraryCount);
    }
    DestroyWindow(parent);
    state.SetLabel("168 sets written and read, shown");
}
BENCHMARK(BM_ColourSetPageStart)->Unit(benchmark::kMillisecond);

void BM_StopDragStep(benchmark::State& state) {
    ColourFolder folder;
    HWND parent = Panel();
    CVarPage page;
    page.Create(IDD_VAR_PAGE, CWnd::FromHandle(parent));
    page.ShowWindow(SW_SHOW);
    page.UpdateWindow();
    SendMessageA(page.m_combo.m_hWnd, CB_SETCURSEL, 164, 0);  // nine stops
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand for the
    // page to load the set.
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_VAR_COMBO, CBN_SELCHANGE), LPARAM(page.m_combo.m_hWnd));
    // The drag is set up through the page's fields instead of a button press, so the loop times
    // mouse moves alone.
    page.m_mouseState = 4;
    page.m_draggedStop = 4;
    const int y = page.MarkerRow().top + 4;
    int step = 0;
    for (auto _ : state) {
        // The target runs from 500 to 680 in steps of 12 and then starts again at 500, so two
        // moves in a row never ask for the same position.
        const int x = page.StopToX(500 + (step++ % 16) * 12);
        SendMessageA(page.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        benchmark::DoNotOptimize(page.m_set.positions[4]);
    }
    // No button release was sent, so the drag state is cleared by hand before the page's window
    // goes, and the page's window goes before its parent.
    page.m_mouseState = 0;
    page.DestroyWindow();
    DestroyWindow(parent);
    state.SetLabel("nine stops, strip, preview and markers");
}
BENCHMARK(BM_StopDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
