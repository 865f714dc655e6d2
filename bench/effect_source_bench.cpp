// Frame sources: a page-curl frame, a rolling-ball frame and decoding the next frame of a
// 720 x 576 animation file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "effects/ani_source.h"

namespace {

// Builds an opaque ARGB image, row by row. Red moves by 7 and blue by 1 for each step of phase,
// modulo 256, so two successive phases differ at every pixel. At x = 10, y = 2, phase 0 the pixel
// is 0xFF46060C; at phase 1 it is 0xFF4D060D.
std::vector<uint32_t> Gradient(int w, int h, int phase) {
    std::vector<uint32_t> p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * w + x] = 0xFF000000u | uint32_t(((x + phase) * 7) & 0xFF) << 16 |
                                   uint32_t((y * 3) & 0xFF) << 8 | uint32_t((x + y + phase) & 0xFF);
    return p;
}

// one frame half-way through the curl of a 300 x 100 unit with a back colour
void BM_PageCurlFrame(benchmark::State& state) {
    const std::vector<uint32_t> img = Gradient(300, 100, 0);
    // The corners are inclusive: 100 to 399 and 200 to 299 give the image's 300 x 100.
    CAniSource curl(AET_PAGE_CURL, 1, 0, img.data(), 100, 200, 399, 299, 50, 0xFF808080u, 100);
    int x, y, w, h, i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curl.GetEffectFrame(20 + (i++ & 15), &x, &y, &w, &h));
    }
}
BENCHMARK(BM_PageCurlFrame)->Unit(benchmark::kMicrosecond);

void BM_RollingBallFrame(benchmark::State& state) {
    const std::vector<uint32_t> img = Gradient(200, 50, 0);
    CAniSource ball(img.data(), 100, 200, 299, 249, 26, 0);
    int x, y, w, h, i = 0;
    for (auto _ : state) {
        // Cycles through frames 1 to 26, starting at 1 rather than 0.
        benchmark::DoNotOptimize(ball.GetGeneratorFrame(1 + (i++ % 26), &x, &y, &w, &h));
    }
}
BENCHMARK(BM_RollingBallFrame)->Unit(benchmark::kMicrosecond);

// Writes an uncompressed 32-bit TGA: an 18-byte header with little-endian sizes (720 is stored as
// D0 02), then the pixels. Descriptor 0x28 means 8 alpha bits and the top row first, matching
// Gradient's order.
void WriteTga(const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
    std::vector<uint8_t> b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = 32;
    b[17] = 0x28;
    b.reserve(18 + px.size() * 4);
    // Low byte first turns each ARGB value into the blue, green, red, alpha order TGA expects.
    for (uint32_t p : px)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(p >> (8 * i)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                std::streamsize(b.size()));
}

// every pixel of every frame changes: the heaviest record a frame can have
void BM_DecodeNextFlsFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("cg_bench_fls_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const int frames = 12;
    for (int k = 0; k < frames; ++k) {
        char name[32];
        // Numbering starts at 0001, the name handed to ConvertTgaSequence below.
        std::snprintf(name, sizeof name, "seq%04d.tga", k + 1);
        WriteTga((folder / name).string(), 720, 576, Gradient(720, 576, k));
    }
    const std::string file = (folder / "seq.fls").string();
    {
        // The inner scope destroys the writer before the player opens the same file.
        CAniSource writer(file.c_str());
        writer.ConvertTgaSequence((folder / "seq0001.tga").string().c_str(), 0, 0);
    }
    CAniSource player(file.c_str(), 0, 0, 720, 576);
    int x, y, w, h, i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.GetFlsFrame(i, &x, &y, &w, &h));
        // Frames are asked for in order, 0 to 11, then from 0 again.
        i = (i + 1) % frames;
    }
    state.counters["frames"] = player.GetFrameCount();
    // The size has to be read before the folder is removed, as file_size throws on a missing file.
    state.counters["record_bytes"] = double(fs::file_size(file)) / (frames + 1);
    fs::remove_all(folder);
}
BENCHMARK(BM_DecodeNextFlsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
