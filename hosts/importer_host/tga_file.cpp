#include "tga_file.h"

#include <cstdio>

bool WriteTga32(const std::string& path, const uint32_t* pixels, int width, int height, bool topDown) {
    if (!pixels || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    header[12] = uint8_t(width);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height);
    header[15] = uint8_t(height >> 8);
    header[16] = 32;
    header[17] = uint8_t(8 | (topDown ? 0x20 : 0));  // 8 alpha bits; origin top or bottom left
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    // an ARGB word in memory is the B, G, R, A bytes that a TGA pixel holds
    for (int y = 0; ok && y < height; ++y)
        ok = std::fwrite(pixels + size_t(y) * width, 4, width, f) == size_t(width);
    return std::fclose(f) == 0 && ok;
}
