#include "tga_file.h"

#include <cstring>
#include <vector>

#include "platform/win/file_replace.h"

// The frame goes to a new file beside the target, which takes the target's name only once it
// is whole: an interrupted or failed write leaves no cut frame under the frame's name.
bool WriteTga32(const std::string& path, const uint32_t* pixels, int width, int height, bool bottomUp) {
    if (!pixels || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> file(18 + rowBytes * size_t(height));
    uint8_t* header = file.data();
    header[2] = 2;  // uncompressed true colour
    header[12] = uint8_t(width);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height);
    header[15] = uint8_t(height >> 8);
    header[16] = 32;
    header[17] = 8 | 0x20;  // 8 alpha bits; rows from the top
    // an ARGB word in memory is the B, G, R, A bytes that a TGA pixel holds
    for (int y = 0; y < height; ++y) {
        const int row = bottomUp ? height - 1 - y : y;
        std::memcpy(file.data() + 18 + rowBytes * size_t(y), pixels + size_t(row) * width, rowBytes);
    }
    return cgwin::WriteWholeFile(path, file.data(), file.size());
}
