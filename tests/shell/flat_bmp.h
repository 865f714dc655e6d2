// A wipe folder's picture for the editor's tests: a flat square 24-bit BMP.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace editortest {

// A 24-bit BMP of one colour.
inline void WriteFlatBmp(const std::filesystem::path& file, int side, uint32_t rgb) {
    const int stride = (side * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54, 0);
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = uint8_t(v >> (8 * b));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, uint32_t(54 + stride * side));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(side));
    put32(22, uint32_t(side));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            for (int b = 0; b < 3; ++b) bytes.push_back(uint8_t(rgb >> (8 * b)));
        for (int p = side * 3; p < stride; ++p) bytes.push_back(0);
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace editortest
