// The style tab as the operator meets it: the texture page's browser filling from a folder of
// 255 pictures, a layer switch of the 2D page (the commit of the old layer and the refresh
// from the new one), the alpha-mask library built from 100 masks, and the template page's
// sheet of 200 tiles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/alpha_mask_library.h"
#include "pages/moban_page.h"
#include "pages/template_tile_library.h"
#include "pages/texture_page.h"
#include "pages/two_d_page.h"
#include "platform/win/paths.h"
#include "platform/win/user.h"
#include "resources/moban_page_ids.h"
#include "resources/texture_page_ids.h"
#include "resources/two_d_page_ids.h"

namespace {

namespace fs = std::filesystem;

// A program folder "C:\bench" on a drive root of its own, removed at the end.
struct BenchDrive {
    // The process id in the name keeps two runs at the same time from sharing a folder, or from
    // deleting each other's files at the end.
    fs::path root = fs::temp_directory_path() / ("cg_twod_bench_" + std::to_string(::getpid()));
    // Declared after root because its initialiser reads root, and members are initialised in the
    // order of declaration. The "c" level stands for drive C:, so this is the real folder behind
    // "C:\bench" once the drive root is set.
    fs::path program = root / "c" / "bench";
    BenchDrive() {
        fs::create_directories(program / "images" / "effect");
        SetDriveRoot(root.string());
        std::snprintf(g_programDir, sizeof g_programDir, "%s", "C:\\bench");
        // Made only when there is none yet. The benchmark library may call a benchmark function
        // several times, each with a new BenchDrive, and the later ones use the unit the first one
        // left.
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
    // Type 2 is an uncompressed true-colour picture. The sizes are stored low byte first: 320 is
    // 0x140, so byte 12 gets 0x40 and byte 13 gets 0x01. 240 fits in one byte, so byte 15 stays 0.
    bytes[2] = 2, bytes[12] = uint8_t(w), bytes[13] = uint8_t(w >> 8), bytes[14] = uint8_t(h), bytes[16] = 32;
    // Eight alpha bits, and bit 5 set for rows stored from the top down.
    bytes[17] = 0x28;
    // The low byte goes first, which gives the blue, green, red, alpha order of a TGA: 0xFF000005
    // is written as 05 00 00 FF.
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(argb >> (8 * b)));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as the function returns.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The visible parent window for a page under test. The caller destroys it, after the page's own
// window.
HWND Panel() {
    return CreateWindowExA(0, "Static", "panel", WS_POPUP | WS_VISIBLE, 802, 60, 222, 576, nullptr, nullptr, nullptr,
                           nullptr);
}

void BM_BrowserFill255(benchmark::State& state) {
    BenchDrive drive;
    const fs::path folder = drive.program / "pictures";
    fs::create_directories(folder);
    // The names run from p1000 to p1254, all with four digits, so sorting by name gives the order
    // of the numbers. The index goes into the blue channel and gives each picture a colour of its
    // own.
    for (int i = 0; i < 255; ++i) WriteTga(folder / ("p" + std::to_string(1000 + i) + ".tga"), 0xFF000000u | uint32_t(i));
    HWND panel = Panel();
    CTexturePage page;
    page.Create(IDD_TEXTURE_PAGE, CWnd::FromHandle(panel));
    for (auto _ : state) {
        // The page was made before the loop, so only the listing is timed, and from the second
        // iteration on it replaces a list that is already full.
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
    // Chosen before the timing starts, so that the switches are measured with the texture page
    // showing.
    page.OnFillKindButton(3);
    int layer = 0;
    for (auto _ : state) {
        // Starts at 0 and flips before the call, so the first request is for layer 1 and no
        // iteration asks for the layer it asked for last.
        layer = layer ? 0 : 1;
        page.OnLayerButton(layer);
        // Handles the messages the switch left in the queue, so their repaint is timed with the
        // switch that caused it and does not pile up over the iterations.
        cgtest::PumpPending();
    }
    page.DestroyWindow();
    DestroyWindow(panel);
    state.SetLabel("face and edge in turn, the texture page showing, with the repaint");
}
BENCHMARK(BM_LayerSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// An 8-bit 256 x 256 BMP with a grey table.
void WriteMask(const fs::path& file, int seed) {
    // 14 bytes of file header and 40 of info header make 54, then 256 table entries of 4 bytes.
    // The pixels therefore start at 1078, the offset written at byte 10.
    std::vector<uint8_t> bytes(54 + 1024, 0);
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = uint8_t(v >> (8 * b));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(10, 54 + 1024);
    put32(14, 40);
    put32(18, 256);
    put32(22, 256);
    bytes[26] = 1;
    bytes[28] = 8;
    // Blue, green and red get the same value, and the fourth byte of the entry stays 0.
    for (int i = 0; i < 256; ++i) bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = uint8_t(i);
    // 256 times the seed is a multiple of 256, so all rows of a mask are equal and the seed sets
    // the step across a row: seed 2 gives 0, 2, 4 up to 254, then 0 again. The width is a multiple
    // of 4, so rows need no padding.
    for (int i = 0; i < 65536; ++i) bytes.push_back(uint8_t(i * seed));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void BM_AlphaLibraryBuild100(benchmark::State& state) {
    BenchDrive drive;
    const fs::path masks = drive.root / "c" / "WipeBmp" / "alpha";
    fs::create_directories(masks);
    fs::create_directories(drive.program / "libs");
    for (int i = 0; i < 100; ++i) WriteMask(masks / ("m" + std::to_string(100 + i) + ".bmp"), i + 1);
    const std::string path = AlphaMaskLibraryPath();
    for (auto _ : state) benchmark::DoNotOptimize(BuildAlphaMaskLibrary(path.c_str(), AlphaMaskFolder().c_str()).stored);
    state.SetLabel("100 masks of 256 x 256");
}
BENCHMARK(BM_AlphaLibraryBuild100)->Unit(benchmark::kMillisecond);

void BM_TemplateSheet200(benchmark::State& state) {
    BenchDrive drive;
    fs::create_directories(drive.program / "libs");
    std::vector<uint32_t> tile(kTilePixels);
    const std::string path = TemplateTileLibraryPath();
    // The standard library knows nothing of the drive root, so the Windows path is mapped to the
    // real one first. A missing file is no error here.
    fs::remove(MapWindowsPath(path.c_str()));
    for (int i = 0; i < 200; ++i) {
        // The factor shifts the pattern from tile to tile, so no two are alike: tile 2 starts at
        // 0xFF0007CA, which is 1994 under a full alpha.
        for (int p = 0; p < kTilePixels; ++p) tile[size_t(p)] = 0xFF000000u | uint32_t(i * 997 + p);
        AppendTile(path.c_str(), i, tile.data());
    }
    HWND panel = Panel();
    for (auto _ : state) {
        CMobanPage page;  // opening the page draws its whole sheet
        page.Create(IDD_MOBAN_PAGE, CWnd::FromHandle(panel));
        benchmark::DoNotOptimize(page.Count());
        // Inside the loop, so the time covers making and closing the page as well as drawing the
        // sheet.
        page.DestroyWindow();
    }
    DestroyWindow(panel);
    state.SetLabel("200 tiles");
}
BENCHMARK(BM_TemplateSheet200)->Unit(benchmark::kMillisecond);

}  // namespace
