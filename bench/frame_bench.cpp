// Baseline: the cost of clearing one 720 x 576 ARGB frame, the unit every other figure is read against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

static void BM_ClearFrame(benchmark::State& state) {
    std::vector<uint32_t> frame(720 * 576);
    for (auto _ : state) {
        std::memset(frame.data(), 0, frame.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ClearFrame);
