// A whole 720 x 576 frame alpha-blended onto a frame surface, as a full-screen unit or a
// background picture is drawn on every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "render/raster_surface.h"

namespace {

void BM_AlphaBlitFullFrame(benchmark::State& state) {
    const int w = 720, h = 576;
    std::vector<uint32_t> frame(size_t(w) * h, 0xFF204080u);
    // a mix of empty, partly covered and opaque pixels, as a rendered title has
    std::vector<uint32_t> image(size_t(w) * h);
    for (size_t i = 0; i < image.size(); i++) {
        uint32_t a = (i * 7) % 5 == 0 ? 0 : (i * 7) % 5 == 1 ? 255 : uint32_t(i * 13 % 256);
        image[i] = a << 24 | uint32_t(i * 2654435761u & 0xFFFFFFu);
    }
    CRasterSurface surface(frame.data(), w, h, 0);
    const int alpha = int(state.range(0));
    for (auto _ : state) {
        surface.AlphaBlit(0, 0, w, h, image.data(), alpha);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_AlphaBlitFullFrame)->Arg(255)->Arg(128)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
