#include "tga_file.h"

#include <cstdio>

bool WriteTga32(const std::string& path, const uint32_t* pixels, int width, int height, bool bottomUp) {
    if (!pixels || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    header[12] = uint8_t(width);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height);
    header[15] = uint8_t(height >> 8);
    header[16] = 32;
    header[17] = 8 | 0x20;  // 8 alpha bits; rows from the top
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    // an ARGB word in memory is the B, G, R, A bytes that a TGA pixel holds
    for (int y = 0; ok && y < height; ++y) {
        int row = bottomUp ? height - 1 - y : y;
        ok = std::fwrite(pixels + size_t(row) * width, 4, width, f) == size_t(width);
    }
    return std::fclose(f) == 0 && ok;
}
