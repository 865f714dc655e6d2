// Shared body of the picture loaders' fuzz targets: the loaders take file names, so each input
// is written to a temporary file with the kind's extension, measured and loaded at a fixed
// size and at the picture's own size when that is small, then removed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/win/user.h"
#include "render/image_util.h"

inline int FuzzPictureLoader(const uint8_t* data, size_t size, const char* extension) {
    namespace fs = std::filesystem;
    static const fs::path path = fs::temp_directory_path() /
        ("cg_fuzz_" + std::to_string(std::random_device()()) + extension);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string name = path.string();
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');

    int w = 0, h = 0;
    const int known = CImageUtil::GetImageSize(text.data(), w, h);
    std::vector<uint32_t> pixels(64 * 48);
    CImageUtil::LoadImageFile(text.data(), 64, 48, pixels.data());
    if (known && w > 0 && h > 0 && int64_t(w) * h <= 256 * 256) {
        std::vector<uint32_t> own(size_t(w) * h);
        CImageUtil::LoadImageFile(text.data(), w, h, own.data());
    }
    // the headless message boxes are kept for tests; do not let them pile up
    cgtest::ClearMessageBoxes();
    std::error_code ec;
    fs::remove(path, ec);
    return 0;
}
