#include "tga_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

// The frame goes to a new file beside the target, which takes the target's name only once it
// is whole: an interrupted or failed write leaves no cut frame under the frame's name.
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
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    fchmod(fd, 0644);
    bool ok = WriteAll(fd, header, sizeof header);
    // an ARGB word in memory is the B, G, R, A bytes that a TGA pixel holds
    for (int y = 0; ok && y < height; ++y) {
        int row = bottomUp ? height - 1 - y : y;
        ok = WriteAll(fd, pixels + size_t(row) * width, size_t(width) * 4);
    }
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}
