// The wipe-mode picker over a folder of 500 pictures: the build with a cold cache (every
// thumbnail made from its picture), with a warm one, and one scroll step with its repaint.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/title_model.h"
#include "pages/bc_mode_set.h"
#include "platform/win/user.h"
#include "resources/wipe_modes_ids.h"

namespace {

namespace fs = std::filesystem;

struct WipeFolder {
    // Named by process id, so that runs at the same time keep apart.
    fs::path path = fs::temp_directory_path() / ("cg_wipe_bench_" + std::to_string(::getpid()));
    WipeFolder() {
        fs::create_directories(path / "wipe");
        // The picker gets its folder through this global, so a WipeFolder has to be made before
        // the page is.
        std::snprintf(g_programDir, sizeof g_programDir, "%s", path.string().c_str());
        // 500 pictures of 128 x 96, 24 bits
        const int w = 128, h = 96, stride = w * 3;
        // A row takes 384 bytes, already a multiple of 4 as a BMP requires, so no padding is
        // needed. The file comes to 54 + 36,864 = 36,918 bytes.
        std::vector<uint8_t> bytes(54 + size_t(stride) * h, 0);
        auto put32 = [&bytes](size_t at, uint32_t v) {
            for (int b = 0; b < 4; ++b) bytes[at + b] = uint8_t(v >> (8 * b));
        };
        bytes[0] = 'B', bytes[1] = 'M';
        put32(2, uint32_t(bytes.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, w);
        put32(22, h);
        bytes[26] = 1;
        bytes[28] = 24;
        for (int i = 0; i < 500; ++i) {
            // Only the low byte is kept, so the contents repeat after 256 pictures: numbers 0 and
            // 256 hold the same pixels and differ only in their names.
            for (size_t p = 54; p < bytes.size(); ++p) bytes[p] = uint8_t(p * 7 + i);
            char name[32];
            std::snprintf(name, sizeof name, "%03dwipe.bmp", i);
            std::ofstream(path / "wipe" / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    ~WipeFolder() { fs::remove_all(path); }
    // Removing a file that is not there is no error, so this also works when no cache has been
    // written yet.
    void DropCache() const { fs::remove(path / "wipe" / "bcmode.pak"); }
};

HWND Panel() {
    return CreateWindowExA(0, "Static", "strip", WS_POPUP | WS_VISIBLE, 78, 606, 722, 134, nullptr, nullptr, nullptr,
                           nullptr);
}

// Shared by the cold and the warm run. The page is made once, outside the timing, and each
// iteration rebuilds its thumbnails. In the cold run the time includes deleting the cache file. In
// the warm run the cache stays as earlier steps and iterations left it.
void Build(benchmark::State& state, bool warm) {
    WipeFolder folder;
    HWND parent = Panel();
    CBcModeSet page(CBcModeSet::kCommon);
    page.Create(IDD_BC_MODE_SET, CWnd::FromHandle(parent));
    page.SetWindowPos(nullptr, 0, 0, 722, 134, SWP_NOZORDER | SWP_SHOWWINDOW);
    for (auto _ : state) {
        if (!warm) folder.DropCache();
        page.RefreshThumbnails(false);
        benchmark::DoNotOptimize(page.Count());
    }
    // The page's window goes before its parent, which would otherwise take the child down with it.
    page.DestroyWindow();
    DestroyWindow(parent);
    state.SetLabel(warm ? "500 pictures, warm cache" : "500 pictures, cold cache");
}

void BM_WipePickerColdCache500(benchmark::State& state) { Build(state, false); }
BENCHMARK(BM_WipePickerColdCache500)->Unit(benchmark::kMillisecond);

void BM_WipePickerWarmCache500(benchmark::State& state) { Build(state, true); }
BENCHMARK(BM_WipePickerWarmCache500)->Unit(benchmark::kMillisecond);

void BM_WipePickerScrollStep(benchmark::State& state) {
    WipeFolder folder;
    HWND parent = Panel();
    CBcModeSet page(CBcModeSet::kCommon);
    page.Create(IDD_BC_MODE_SET, CWnd::FromHandle(parent));
    page.SetWindowPos(nullptr, 0, 0, 722, 134, SWP_NOZORDER | SWP_SHOWWINDOW);
    // A scroll bar control puts its own handle in the lParam of WM_VSCROLL, so the handle is
    // fetched here to send the message in the same form.
    HWND bar = ::GetDlgItem(page.m_hWnd, IDC_BC_MODE_SCROLL);
    int direction = SB_LINEDOWN;
    for (auto _ : state) {
        // Turns round at either end, so that the steps keep moving the strip and do not push
        // against a limit. The position is read before the step is sent. If there were nothing to
        // scroll, both tests would hold and the second would decide, leaving the direction down.
        if (page.ScrollPosition() >= page.ScrollMaximum()) direction = SB_LINEUP;
        if (page.ScrollPosition() <= 0) direction = SB_LINEDOWN;
        ::SendMessageA(page.m_hWnd, WM_VSCROLL, MAKEWPARAM(direction, 0), LPARAM(bar));
        ::UpdateWindow(page.m_hWnd);
    }
    page.DestroyWindow();
    DestroyWindow(parent);
}
BENCHMARK(BM_WipePickerScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
