// Fuzz target: the .fls animation player. Each input is written to a temporary file, opened
// as a playback source and asked for frames in the orders the renderer and the loaders use
// (the last frame first, forward, a step back, past the end), then loaded as a picture.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "effects/ani_source.h"
#include "render/unit_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path path =
        fs::temp_directory_path() / ("cg_fuzz_" + std::to_string(std::random_device()()) + ".fls");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::string name = path.string();
    {
        CAniSource player(name.c_str(), 10, 20, 30, 40);
        const int n = player.GetFrameCount();
        int x, y, w, h;
        for (int i : {-1, 0, 1, 2, 1, n, n + 1, 0, n - 1})
            if (const uint32_t* p = player.GetFlsFrame(i, &x, &y, &w, &h))
                if (w > 0 && h > 0) (void)p[size_t(w) * h - 1];
    }
    std::vector<uint32_t> picture(32 * 24);
    LoadFlsPicture(name.c_str(), 32, 24, picture.data());
    std::error_code ec;
    fs::remove(path, ec);
    return 0;
}
