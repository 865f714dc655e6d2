// The animation-file page and an effect page in the running editor on the null display: Make
// of a 250-frame 720 x 576 TGA sequence into an .fls file with the progress window up, and
// Exit of the wave page on a selected unit (save, undo record, refresh) on a screen of 20 and
// of 200 text units.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_bench_run.h"
#include "effects/ani_source.h"
#include "monotonic_seconds.h"
#include "pages/def_ani.h"
#include "pages/def_ani_effects.h"
#include "resources/def_ani_ids.h"
#include "shell/page_host.h"
#include "shell/title_wnd.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 250;

// Frame k of a title sequence as an RLE TGA: black with a box that moves across the frame.
void WriteFrame(const fs::path& path, int k) {
    constexpr int W = 720, H = 576;
    std::vector<uint8_t> b(18, 0);
    b[2] = 10;
    b[12] = uint8_t(W), b[13] = uint8_t(W >> 8), b[14] = uint8_t(H), b[15] = uint8_t(H >> 8);
    b[16] = 32;
    b[17] = 0x28;
    const int left = (k * 2) % (W - 200), top = 200;
    auto run = [&](int n, uint32_t argb) {
        while (n > 0) {
            const int m = n < 128 ? n : 128;
            b.push_back(uint8_t(0x80 | (m - 1)));
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(argb >> (8 * i)));
            n -= m;
        }
    };
    for (int y = 0; y < H; ++y) {
        if (y < top || y >= top + 120) {
            run(W, 0xFF000000u);
            continue;
        }
        run(left, 0xFF000000u);
        run(200, 0xFF2060C0u + uint32_t(y - top));
        run(W - left - 200, 0xFF000000u);
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

struct SequenceFolder {
    fs::path path = fs::temp_directory_path() / ("cg_ani_bench_" + std::to_string(::getpid()));
    SequenceFolder() {
        fs::create_directories(path);
        for (int k = 0; k < kFrames; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "title%04d.tga", k + 1);
            WriteFrame(path / name, k);
        }
    }
    ~SequenceFolder() { fs::remove_all(path); }
};

void BM_MakeFls250Frames720x576(benchmark::State& state) {
    SequenceFolder folder;
    const std::string first = (folder.path / "title0001.tga").string();
    const std::string out = (folder.path / "title.fls").string();
    RunInEditor(state, [&](HWND) {
        auto* page = dynamic_cast<CDefAni*>(g_mainFrame->PageHost().Page(8));
        if (!page) {
            state.SkipWithError("no animation page");
            return;
        }
        ::SetDlgItemTextA(page->m_hWnd, IDC_ANI_TGA_FILE, first.c_str());
        ::SetDlgItemTextA(page->m_hWnd, IDC_ANI_FLS_FILE, out.c_str());
        for (auto _ : state) {
            const double start = MonotonicSeconds();
            page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ANI_MAKE, BN_CLICKED), 0);
            state.SetIterationTime(MonotonicSeconds() - start);
            CAniSource player(out.c_str(), 0, 0, 720, 576);
            if (player.GetFrameCount() != kFrames) {
                state.SkipWithError("the animation file was not made");
                break;
            }
        }
    });
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_MakeFls250Frames720x576)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// On a title screen of n text units besides the wave unit.
void BM_WavePageExit(benchmark::State& state) {
    RunInEditor(state, [&](HWND) {
        AddTextGrid(int(state.range(0)));
        auto* unit = new CTitleUnit(g_titleWnd, RECT{100, 100, 400, 220});
        unit->m_screen = g_currentScreen;
        g_unitTable[g_unitCount++] = unit;
        g_titleWnd->SelectUnit(g_unitCount - 1);
        auto* wave = dynamic_cast<CDefAni4*>(g_mainFrame->PageHost().Page(12));
        if (!wave) {
            state.SkipWithError("no wave page");
            return;
        }
        g_mainFrame->PageHost().SendMessage(WM_SHOW_PAGE, 12, 0);
        for (auto _ : state) {
            const double start = MonotonicSeconds();
            wave->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EFFECT_EXIT, BN_CLICKED), 0);
            state.SetIterationTime(MonotonicSeconds() - start);
            if (unit->m_playMode != PM_WAVE) {
                state.SkipWithError("the unit was not saved");
                break;
            }
            g_mainFrame->PageHost().SendMessage(WM_SHOW_PAGE, 12, 0);
        }
    });
}
BENCHMARK(BM_WavePageExit)->Arg(20)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);


}  // namespace
