// The picture on air of the simulated card and the sink it is written to.
//
// A pixel on air is the memory pixel under the output window keyed over the input video:
// its key value k comes from the alpha table by the pixel's alpha (32-bit memory) or from
// the 16-bit alpha value for a set 1555 alpha bit (a clear bit keys the video through); the
// result is title x (255 - k) / 255 + video x k / 255 per channel. Key mode 3 shows the frame
// store alone, key mode 0 the video alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/card/xom_sim.h"
#include "platform/win/file_replace.h"

namespace xomsim {

namespace {

const uint32_t kBars[8] = {0xFEFEFE, 0xBFBF00, 0x00BFBF, 0x00BF00,
                           0xBF00BF, 0xBF0000, 0x0000BF, 0x000000};

// An uncompressed 24- or 32-bit TGA at the frame size, else nothing and why. The file is
// opened without waiting and only when it is a regular file: a pipe or a device named as the
// background never blocks the card.
std::vector<uint32_t> LoadTga(const std::string& path, int width, int height, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0) {
        why = errno == ENOENT ? "is missing" : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return {};
    }
    std::vector<uint8_t> file;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    } else {
        file.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < file.size()) {
            const ssize_t n = pread(fd, file.data() + got, file.size() - got, off_t(got));
            if (n <= 0) break;
            got += size_t(n);
        }
        file.resize(got);
    }
    close(fd);
    if (!why.empty()) return {};
    if (file.size() < 18) {
        why = "is not a TGA picture";
        return {};
    }
    const uint8_t* h = file.data();
    const int w = h[12] | h[13] << 8, hh = h[14] | h[15] << 8, bpp = h[16];
    if (h[2] != 2 || (bpp != 24 && bpp != 32) || h[1] != 0) {
        why = "is not an uncompressed 24- or 32-bit TGA picture";
        return {};
    }
    if (w != width || hh != height) {
        why = "is " + std::to_string(w) + " x " + std::to_string(hh) + " where the card shows " +
              std::to_string(width) + " x " + std::to_string(height);
        return {};
    }
    const int bytes = bpp / 8;
    const size_t at = 18 + size_t(h[0]), need = size_t(w) * hh * bytes;
    if (file.size() < at || file.size() - at < need) {
        why = "is cut short";
        return {};
    }
    const uint8_t* raw = file.data() + at;
    bool topDown = (h[17] & 0x20) != 0;
    std::vector<uint32_t> out(size_t(w) * hh);
    for (int y = 0; y < hh; ++y) {
        const uint8_t* row = raw + size_t(topDown ? y : hh - 1 - y) * w * bytes;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + x * bytes;
            out[size_t(y) * w + x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    return out;
}

// A field as a 24-bit TGA, whole or not at all.
bool WriteTga(const std::string& path, const uint32_t* pixels, int width, int height) {
    std::vector<uint8_t> file(18 + size_t(width) * height * 3);
    uint8_t* h = file.data();
    h[2] = 2;
    h[12] = uint8_t(width);
    h[13] = uint8_t(width >> 8);
    h[14] = uint8_t(height);
    h[15] = uint8_t(height >> 8);
    h[16] = 24;
    h[17] = 0x20;  // rows top-down
    uint8_t* out = h + 18;
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i, out += 3) {
        const uint32_t p = pixels[i];
        out[0] = uint8_t(p);
        out[1] = uint8_t(p >> 8);
        out[2] = uint8_t(p >> 16);
    }
    return cgwin::WriteWholeFile(path, file.data(), file.size());
}

}  // namespace

uint32_t Expand1555(uint16_t v) {
    uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}

uint32_t BackgroundPixel(int x, int y) {
    const Card& c = g_card;
    if (c.backgroundBars) return kBars[(x / 90) & 7];
    if (!c.backgroundPicture.empty()) return c.backgroundPicture[size_t(y) * kCardRowPixels + x];
    return 0;
}

void SinkStart() {
    Card& c = g_card;
    c.backgroundPicture.clear();
    c.backgroundBars = c.background == "bars";
    c.backgroundProblem.clear();
    if (c.background != "black" && !c.backgroundBars) {
        std::string why;
        c.backgroundPicture = LoadTga(c.background, kCardRowPixels, Lines(), why);
        if (c.backgroundPicture.empty())
            c.backgroundProblem = "the background picture " + c.background + " " + why + "; the background is black";
    }
    c.lastWritten.clear();
    c.lastSources.clear();
    c.framesWritten = 0;
    c.framesLost = 0;
    c.sinkProblem.clear();
    if (c.sinkTga) {
        std::error_code ec;
        std::filesystem::create_directories(c.sinkFolder, ec);
        if (ec) c.sinkProblem = "cannot make the folder " + c.sinkFolder + " (" + ec.message() + ")";
    }
    if (c.sinkWindow && !WindowOpen(Lines())) c.sinkWindow = false;
}

// What the picture on air is made of: the registers and the memory rows under the window.
std::vector<uint8_t> OnAirSources() {
    const Card& c = g_card;
    const int lines = Lines(), wrap = WrapRows();
    const size_t rowBytes = size_t(kCardRowPixels) * (c.type == kCardType16 ? 2 : 4);
    std::vector<uint8_t> v(rowBytes * lines + 256 + 16);
    uint8_t* p = v.data();
    for (int y = 0; y < lines; ++y, p += rowBytes)
        std::memcpy(p, c.memory + size_t((c.originY + y) % wrap) * rowBytes, rowBytes);
    std::memcpy(p, c.alphaTable, 256);
    const int registers[4] = {c.originX, c.keyMode, c.fAlpha, wrap};
    std::memcpy(p + 256, registers, sizeof registers);
    return v;
}

void SinkBlank() {
    Card& c = g_card;
    if ((!c.sinkTga && !c.sinkWindow) || !c.ready) return;
    WindowPump();
    std::vector<uint8_t> sources = OnAirSources();
    if (sources == c.lastSources) return;
    c.lastSources.swap(sources);
    std::vector<uint32_t> picture(size_t(kCardRowPixels) * Lines());
    xomsim_on_air(picture.data());
    if (picture == c.lastWritten) return;
    if (c.sinkWindow) WindowShow(picture.data());
    if (!c.sinkTga) {
        c.lastWritten.swap(picture);
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "/field_%06llu.tga", static_cast<unsigned long long>(c.blanks));
    if (WriteTga(c.sinkFolder + name, picture.data(), kCardRowPixels, Lines())) {
        c.framesWritten++;
    } else {
        const int error = errno;
        c.framesLost++;
        if (c.sinkProblem.empty())
            c.sinkProblem = "cannot write " + c.sinkFolder + name + " (" + std::strerror(error) + ")";
    }
    c.lastWritten.swap(picture);
}

void SinkStop() {
    // the last picture is on air until the card stops: it gets the next blank, so that it
    // never takes the name of the picture before it
    try {
        if (g_card.ready) {
            g_card.blanks++;
            SinkBlank();
        }
    } catch (...) {
        // the last picture is lost; the window still closes
    }
    WindowClose();
    g_card.sinkWindow = false;
}

}  // namespace xomsim

using xomsim::g_card;

XOM_API int xomsim_on_air(uint32_t* destination) {
    if (!g_card.ready || !destination) return 0;
    const int lines = xomsim::Lines(), wrap = xomsim::WrapRows();
    const bool is16 = g_card.type == kCardType16;
    const bool background = g_card.backgroundBars || !g_card.backgroundPicture.empty();
    const int ox = g_card.originX;
    for (int y = 0; y < lines; ++y) {
        const int row = (g_card.originY + y) % wrap;
        const uint8_t* memory = g_card.memory + size_t(row) * kCardRowPixels * (is16 ? 2 : 4);
        uint32_t* out = destination + size_t(y) * kCardRowPixels;
        for (int x = 0, col = ox; x < kCardRowPixels; ++x, col = col + 1 == kCardRowPixels ? 0 : col + 1) {
            uint32_t title;
            int k;
            if (is16) {
                uint16_t v;
                std::memcpy(&v, memory + size_t(col) * 2, 2);
                title = xomsim::Expand1555(v);
                k = (v & 0x8000) ? g_card.fAlpha : 255;
            } else {
                std::memcpy(&title, memory + size_t(col) * 4, 4);
                k = g_card.alphaTable[title >> 24];
            }
            if (g_card.keyMode == 3) k = 0;
            if (g_card.keyMode == 0) k = 255;
            const uint32_t video = background ? xomsim::BackgroundPixel(x, y) : 0;
            uint32_t pixel = 0xFF000000u;
            for (int s = 0; s < 24; s += 8) {
                const uint32_t t = (title >> s) & 0xFF, b = (video >> s) & 0xFF;
                pixel |= ((t * uint32_t(255 - k) + b * uint32_t(k) + 127) / 255) << s;
            }
            out[x] = pixel;
        }
    }
    return lines;
}

XOM_API int xomsim_frames_written() { return g_card.framesWritten; }

XOM_API int xomsim_frames_lost() { return g_card.framesLost; }

XOM_API const char* xomsim_sink_problem() { return g_card.sinkProblem.c_str(); }

XOM_API const char* xomsim_background_problem() { return g_card.backgroundProblem.c_str(); }
