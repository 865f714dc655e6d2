// Pack-file frames: encoding one 720 x 576 frame against the frame before it, and applying one
// to the card's frame memory. Two pictures of change: a title whose lower third changes
// (a band of 576 x 130 pixels of new text colours, the rest still), and the worst case, where
// every pixel changes and no two neighbours are equal (one run per pixel).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "playout/card_wrap.h"
#include "playout/play_engine.h"
#include "render/raster_surface.h"

namespace {

constexpr int kW = 720, kH = 576, kPixels = kW * kH;

struct Frames {
    std::vector<uint32_t> previous, current;
};

// 0: the lower third changes; 1: every pixel changes.
Frames MakeFrames(int kind) {
    Frames f{std::vector<uint32_t>(kPixels, 0), std::vector<uint32_t>(kPixels, 0)};
    uint32_t noise = 12345;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = size_t(y) * kW + x;
            if (kind == 1) {
                noise = noise * 1664525u + 1013904223u;
                f.previous[i] = 0xFF000000u | (noise >> 8);
                f.current[i] = 0xFF000000u | ((noise >> 8) ^ 0x5A5A5Au);
            } else if (y >= 420 && y < 550 && x >= 72 && x < 648) {
                // glyph strokes: runs of a few pixels of face, edge and background
                const int k = (x / 3 + y) % 5;
                f.previous[i] = k < 2 ? 0xFFFFFFFFu : k == 2 ? 0xFF202020u : 0;
                f.current[i] = k < 3 ? 0xFFFFD700u : k == 3 ? 0xFF101010u : 0;
            }
        }
    return f;
}

void BM_EncodePackFrame(benchmark::State& state) {
    g_frameWidth = kW;
    g_frameHeight = kH;
    Frames f = MakeFrames(int(state.range(0)));
    std::vector<uint8_t> lengths(kPixels);
    std::vector<uint32_t> codes(kPixels);
    CPlayEngine engine;
    int runs = 0;
    for (auto _ : state) {
        runs = engine.EncodePackFrame(lengths.data(), codes.data(), f.previous.data(), f.current.data());
        benchmark::DoNotOptimize(codes.data());
    }
    state.counters["runs"] = runs;
}
BENCHMARK(BM_EncodePackFrame)->Arg(0)->Arg(1)->ArgName("every_pixel")->Unit(benchmark::kMicrosecond);

void BM_DecodePackFrameToCard(benchmark::State& state) {
    setenv("ZOLCG_CARD", "32", 1);
    setenv("ZOLCG_CARD_SINK", "none", 1);
    g_frameWidth = kW;
    g_frameHeight = kH;
    CCardWrap card(0);
    if (!card.Ready()) {
        state.SkipWithError("no simulated card");
        return;
    }
    g_card = &card;
    CRasterSurface surface(card.GetMemAddress(), kW, 1364, 0);
    g_cardSurface = &surface;
    g_card16Bit = 0;
    Frames f = MakeFrames(int(state.range(0)));
    std::vector<uint8_t> lengths(kPixels);
    std::vector<uint32_t> codes(kPixels);
    CPlayEngine engine;
    const int runs = engine.EncodePackFrame(lengths.data(), codes.data(), f.previous.data(), f.current.data());
    for (auto _ : state) {
        engine.DecodePackFrameToCard(runs, lengths.data(), codes.data());
        benchmark::DoNotOptimize(card.GetMemAddress());
    }
    state.counters["runs"] = runs;
    g_cardSurface = nullptr;
    g_card = nullptr;
    card.DeInit();
}
BENCHMARK(BM_DecodePackFrameToCard)->Arg(0)->Arg(1)->ArgName("every_pixel")->Unit(benchmark::kMicrosecond);

}  // namespace
