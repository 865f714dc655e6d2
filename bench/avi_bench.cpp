// The AVI maker's writing: 100 frames of 720 x 576 at 24 bits through the writer, with each
// compressor the operator can choose.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "model/shell_services.h"
#include "model/title_model.h"
#include "platform/vfw/vfw.h"
#include "platform/win/paths.h"
#include "playout/avi_writer.h"

namespace {

// A title-like frame: a soft gradient with a band of fine detail that moves with n.
std::vector<uint8_t> Frame(int n) {
    // Rows are packed without padding: 720 pixels of 3 bytes make 2160, already a multiple of
    // four.
    std::vector<uint8_t> rows(size_t(720) * 576 * 3);
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x) {
            uint8_t* p = &rows[(size_t(y) * 720 + size_t(x)) * 3];
            // Cells six pixels wide, one in three white, in rows 421 to 499. At y = 426 and n = 0,
            // x from 6 to 11 gives 1 + 71 = 72, divisible by three, so white; in frame 1 the same
            // cell covers x from 2 to 7, four pixels further left.
            bool band = y > 420 && y < 500 && ((x + n * 4) / 6 + y / 6) % 3 == 0;
            // The gradients stay within a byte: at most 80 + 143 = 223 here and 40 + 89 = 129 in
            // the next channel.
            p[0] = band ? 255 : uint8_t(80 + y / 4);
            p[1] = band ? 255 : uint8_t(40 + x / 8);
            p[2] = band ? 255 : 30;
        }
    return rows;
}

void BM_WriteAvi100(benchmark::State& state, DWORD fcc) {
    std::string dir = SystemFolder() + "/avi_bench";
    std::filesystem::create_directories(dir);
    std::snprintf(g_programDir, sizeof g_programDir, "%s", WindowsNameForPath(dir).c_str());
    // All the frames are made before the loop, so drawing them is not timed.
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 100; ++i) frames.push_back(Frame(i));
    // OpenWrite takes no compressor argument; the choice is put in the shared settings before it
    // is called.
    auto* options = reinterpret_cast<AVICOMPRESSOPTIONS*>(g_settings.compressorOptions);
    *options = AVICOMPRESSOPTIONS{};
    options->fccType = streamtypeVIDEO;
    options->fccHandler = fcc;
    std::string path = std::string(g_programDir) + "\\bench.avi";
    for (auto _ : state) {
        VTavi avi;
        if (!avi.OpenWrite(path.c_str(), 720, 576, 24, 25)) state.SkipWithError("cannot write");
        for (int i = 0; i < 100; ++i) avi.WriteFrame(i, frames[size_t(i)].data());
        // Closing inside the loop makes finishing the file part of the measured time.
        avi.Close();
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(BM_WriteAvi100, uncompressed, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteAvi100, ffv1, mmioFOURCC('F', 'F', 'V', '1'))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteAvi100, huffyuv, mmioFOURCC('H', 'F', 'Y', 'U'))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteAvi100, mjpeg, mmioFOURCC('M', 'J', 'P', 'G'))->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
