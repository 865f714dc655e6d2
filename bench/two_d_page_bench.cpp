// The style tab as the operator meets it: the texture page's browser filling from a folder of
// 255 pictures, and a layer switch of the 2D page (the commit of the old layer and the refresh
// from the new one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/texture_page.h"
#include "pages/two_d_page.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "resources/texture_page_ids.h"
#include "resources/two_d_page_ids.h"

namespace {

namespace fs = std::filesystem;

// A program folder "C:\bench" on a drive root of its own, removed at the end.
struct BenchDrive {
    fs::path root = fs::temp_directory_path() / ("cg_twod_bench_" + std::to_string(::getpid()));
    fs::path program = root / "c" / "bench";
    BenchDrive() {
        fs::create_directories(program / "images" / "effect");
        SetDriveRoot(root.string());
        std::snprintf(g_programDir, sizeof g_programDir, "%s", "C:\\bench");
        if (!g_templateUnit) g_templateUnit = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 100, 60);
    }
    ~BenchDrive() {
        SetDriveRoot("");
        fs::remove_all(root);
    }
};

// A 320 x 240 TGA picture of one colour.
void WriteTga(const fs::path& file, uint32_t argb) {
    const int w = 320, h = 240;
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2, bytes[12] = uint8_t(w), bytes[13] = uint8_t(w >> 8), bytes[14] = uint8_t(h), bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(argb >> (8 * b)));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

HWND Panel() {
    return CreateWindowExA(0, "Static", "panel", WS_POPUP | WS_VISIBLE, 802, 60, 222, 576, nullptr, nullptr, nullptr,
                           nullptr);
}

void BM_BrowserFill255(benchmark::State& state) {
    BenchDrive drive;
    const fs::path folder = drive.program / "pictures";
    fs::create_directories(folder);
    for (int i = 0; i < 255; ++i) WriteTga(folder / ("p" + std::to_string(1000 + i) + ".tga"), 0xFF000000u | uint32_t(i));
    HWND panel = Panel();
    CTexturePage page;
    page.Create(IDD_TEXTURE_PAGE, CWnd::FromHandle(panel));
    for (auto _ : state) {
        page.Browser().ListFolder("C:\\bench\\pictures\\", &page.ScrollBar());
        benchmark::DoNotOptimize(page.Browser().Items().size());
    }
    page.DestroyWindow();
    DestroyWindow(panel);
    state.SetLabel("255 pictures of 320 x 240");
}
BENCHMARK(BM_BrowserFill255)->Unit(benchmark::kMillisecond);

void BM_LayerSwitch(benchmark::State& state) {
    BenchDrive drive;
    HWND panel = Panel();
    C2DPage page;
    page.Create(IDD_2D_PAGE, CWnd::FromHandle(panel));
    page.OnFillKindButton(3);
    int layer = 0;
    for (auto _ : state) {
        layer = layer ? 0 : 1;
        page.OnLayerButton(layer);
        cgtest::PumpPending();
    }
    page.DestroyWindow();
    DestroyWindow(panel);
    state.SetLabel("face and edge in turn, the texture page showing, with the repaint");
}
BENCHMARK(BM_LayerSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
