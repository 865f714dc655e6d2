// The project-mode and glyph-sample libraries as the operator meets them: adding a mode of
// 500 units to the library, and opening the samples tab on a library of 80 samples.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "pages/glyph_sample_library.h"
#include "pages/proj_mode_library.h"
#include "pages/zi_modal.h"
#include "platform/win/user.h"
#include "resources/zi_modal_ids.h"

namespace {

namespace fs = std::filesystem;

// A program folder of its own with its libs folder, removed at the end.
struct ProgramFolder {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    fs::path path = fs::temp_directory_path() / ("cg_pages_bench_" + std::to_string(::getpid()));
    ProgramFolder() {
        fs::create_directories(path / "libs");
        // Points the global program folder here; both benchmarks do this before they ask for a
        // library path.
        std::snprintf(g_programDir, sizeof g_programDir, "%s", path.string().c_str());
    }
    ~ProgramFolder() { fs::remove_all(path); }
};

// The table holds owning pointers: each unit is deleted and its slot nulled before the count drops
// to zero, since the loop runs by that count.
void ClearUnits() {
    for (int i = 0; i < g_unitCount; ++i) {
        delete g_unitTable[i];
        g_unitTable[i] = nullptr;
    }
    g_unitCount = 0;
}

void BM_AddMode500Units(benchmark::State& state) {
    ProgramFolder folder;
    ClearUnits();
    InitScreenRecord(&g_screenTable[0], SK_TITLE);
    g_screenCount = 1;
    g_currentScreen = 0;
    for (int i = 0; i < 500; ++i) {
        // One pixel lower per unit: unit 0 spans rows 40 to 80, unit 499 rows 539 to 579.
        CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 40, 40 + i, 680, 80 + i);
        std::snprintf(u->m_text, sizeof u->m_text, "第%d行 新闻联播今日要闻", i + 1);
        u->m_screen = 0;
        g_unitTable[g_unitCount++] = u;
    }
    const std::string path = ProjModeLibraryPath();
    ProjModeIndex index;
    for (auto _ : state) {
        // Untimed, the library is made anew and its index read again, so each timed add meets the
        // same ten modes; otherwise the file would grow with every iteration.
        state.PauseTiming();
        CreateProjModeLibrary(path.c_str());
        ReadProjModeIndex(path.c_str(), index);
        // a library that already holds ten modes of 500 units
        for (int m = 0; m < 10; ++m) AddProjMode(path.c_str(), index, "old", 0, ProjModeUnits(0), -1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(AddProjMode(path.c_str(), index, "new", 0, ProjModeUnits(0), -1));
    }
    ClearUnits();
    state.SetLabel("500 units after 10 modes of 500");
}
BENCHMARK(BM_AddMode500Units)->Unit(benchmark::kMillisecond);

void BM_OpenSamplesTab80(benchmark::State& state) {
    ProgramFolder folder;
    const std::string path = GlyphSampleLibraryPath();
    UnitRecord record{};
    std::vector<uint32_t> thumb(kGlyphSamplePixels, 0xFF336699u);
    // Fills the library up to kGlyphSampleMax with the same zeroed record and one-colour
    // thumbnail.
    for (int i = 0; i < kGlyphSampleMax; ++i) AppendGlyphSample(path.c_str(), i, record, thumb.data());
    HWND parent = CreateWindowExA(0, "Static", "panel", WS_POPUP | WS_VISIBLE, 802, 30, 222, 576, nullptr, nullptr,
                                  nullptr, nullptr);
    for (auto _ : state) {
        // The page lives for one iteration, so its destruction is timed along with its creation.
        CZiModal page;
        page.Create(IDD_ZI_MODAL, CWnd::FromHandle(parent));
        page.SetWindowPos(nullptr, 0, 30, 222, 545, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        // Paints at once; no message loop runs here, so a paint left pending would not be counted.
        page.UpdateWindow();
        benchmark::DoNotOptimize(page.m_count);
    }
    DestroyWindow(parent);
    state.SetLabel("80 samples, shown at the panel's size");
}
BENCHMARK(BM_OpenSamplesTab80)->Unit(benchmark::kMillisecond);

}  // namespace
