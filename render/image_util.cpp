// Resampling, frame conversion, the style libraries' tiles and masks, time and text helpers,
// and the key-frame splines.
#include "render/image_util.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/title_model.h"
#include "platform/win/kernel.h"

namespace {

constexpr int kTileSide = 96;
// 36,864 bytes a tile, four for a pixel.
constexpr LONG kTileBytes = kTileSide * kTileSide * 4;
constexpr LONG kMaskBytes = 256 * 256;

// Reads size bytes at offset of a file in the program folder; false unless all were read.
bool ReadLibrary(const char* library, int64_t offset, LONG size, void* buffer) {
    char path[512];
    std::snprintf(path, sizeof(path), "%s\\%s", g_programDir, library);
    // The seek below passes a 32-bit signed distance, so the end of the block must stay within
    // that range. A negative tile or mask number gives a negative offset and is refused here too.
    if (offset < 0 || offset + size > int64_t(0x7FFFFFFF))
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD got = 0;
    // Seeking past the end of a file succeeds, so it is the byte count that catches a number
    // beyond the last stored block.
    bool ok = SetFilePointer(file, LONG(offset), nullptr, FILE_BEGIN) == DWORD(offset) &&
              ReadFile(file, buffer, DWORD(size), &got, nullptr) && got == DWORD(size);
    CloseHandle(file);
    return ok;
}

}  // namespace

// Width and height are written only after every check has passed, so a refused file leaves the
// caller's values as they were.
int CImageUtil::GetFlsInfo(const char* path, int& width, int& height) {
    uint8_t header[164];
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD got = 0;
    const bool read = ReadFile(file, header, sizeof(header), &got, nullptr) && got == sizeof(header);
    CloseHandle(file);
    // A file shorter than the 164 header bytes is refused even if its first four bytes match.
    if (!read || std::memcmp(header, "KMXD", 4) != 0)
        return 0;
    uint32_t version;
    int32_t count, w, h;
    // The fields are copied out because a byte array promises no alignment for wider types; they
    // are read in the machine's own byte order.
    std::memcpy(&version, header + 4, 4);
    std::memcpy(&count, header + 12, 4);
    std::memcpy(&w, header + 24, 4);
    std::memcpy(&h, header + 28, 4);
    // the sizes the animation player itself takes: 16,383 columns, 65,535 rows, 4096 x 4096
    if (version != 44820 || count < 0 || w < 0 || h < 0 || w > 16383 || h > 65535 ||
        int64_t(w) * h > int64_t(4096) * 4096)
        return 0;
    // A count of 0 gets this far as well: the sizes are then set although the result is 0.
    width = w;
    height = h;
    return count;
}

void CImageUtil::ResampleImage(int sw, int sh, const uint32_t* source, int dw, int dh,
                               uint32_t* destination, int flip) {
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1)
        return;
    if (sw == dw && sh == dh) {
        // both steps are exactly 1, so every pixel lands on its own column: whole rows move
        // (the host's buffer wants the frame with its rows turned)
        for (int r = 0; r < dh; ++r)
            std::memcpy(destination + size_t(r) * dw, source + size_t(flip ? sh - 1 - r : r) * sw,
                        size_t(dw) * 4);
        return;
    }
    // The steps map first pixel to first and last to last: 9 columns into 5 give a step of 2 and
    // columns 0, 2, 4, 6, 8. A single destination column would divide by zero, so it takes step 0
    // and the first column.
    const float sx = dw > 1 ? float(sw - 1) / float(dw - 1) : 0.0f;
    const float sy = dh > 1 ? float(sh - 1) / float(dh - 1) : 0.0f;
    for (int r = 0; r < dh; ++r) {
        int y = flip ? int(float(sh) - float(r) * sy - 1.0f) : int(float(r) * sy);
        // Rounding in the float product may land just outside the picture, so the row is held
        // inside it. Flipped, 9 rows into 5 read rows 8, 6, 4, 2, 0.
        y = y < 0 ? 0 : (y >= sh ? sh - 1 : y);
        const uint32_t* row = source + size_t(y) * sw;
        uint32_t* out = destination + size_t(r) * dw;
        if (dw == sw) {  // the step is exactly 1: the row as it is (a host's frame at our size)
            std::memcpy(out, row, size_t(dw) * 4);
            continue;
        }
        for (int c = 0; c < dw; ++c) {
            int x = int(float(c) * sx);
            out[c] = row[x < sw ? x : sw - 1];
        }
    }
}

void CImageUtil::ConvertFrame(int w, int h, const uint32_t* source, void* destination, int field,
                              int format) {
    if (format < 0 || format > 3 || w < 1 || h < 1)
        return;
    const bool bottomUp = format == 1 || format == 3;
    const int bytes = (format == 1 || format == 2) ? 3 : 4;
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (int r = 0; r < h; ++r) {
        // Skipped rows keep what the buffer held, so two calls with fields 0 and 1 can weave two
        // frames into one. A negative field matches no row and writes nothing.
        if (field < 2 && (r & 1) != field)
            continue;
        // Only the source row is turned; output rows are still written in rising order. With h =
        // 4, output row 0 takes source row 3.
        const uint32_t* in = source + size_t(bottomUp ? h - 1 - r : r) * w;
        uint8_t* row = out + size_t(r) * w * bytes;
        if (bytes == 4) {
            std::memcpy(row, in, size_t(w) * 4);
        } else {
            for (int x = 0; x < w; ++x) {
                row[3 * x] = uint8_t(in[x]);
                row[3 * x + 1] = uint8_t(in[x] >> 8);
                row[3 * x + 2] = uint8_t(in[x] >> 16);
            }
        }
    }
}

int CImageUtil::ReadTemplateTile(int n, uint32_t* destination) {
    // The tiles follow two leading bytes, so tile 2 starts at 2 + 2 x 36,864 = 73,730.
    if (!ReadLibrary("libs\\tvmoban8.lib", 2 + int64_t(n) * kTileBytes, kTileBytes, destination)) {
        // A short read may already have stored part of the tile, so the whole of it is cleared.
        std::memset(destination, 0, kTileBytes);
        return 0;
    }
    for (int i = 0; i < kTileSide * kTileSide; ++i)
        destination[i] |= 0xFF000000u;
    return 1;
}

int CImageUtil::ReadAlphaMask(int n, uint8_t* destination) {
    // The mask goes through its own buffer because the rows are reversed on the way to the caller.
    std::vector<uint8_t> stored(kMaskBytes);
    // Masks lie 65,792 bytes apart but only 65,536 are read, so 256 bytes between them are passed
    // over. Mask 1 starts at 67,144.
    if (!ReadLibrary("libs\\alphamode.pak", 1352 + int64_t(n) * 65792, kMaskBytes, stored.data())) {
        std::memset(destination, 0, kMaskBytes);
        return 0;
    }
    // stored bottom-up
    for (int r = 0; r < 256; ++r)
        std::memcpy(destination + (255 - r) * 256, stored.data() + r * 256, 256);
    return 1;
}

void CImageUtil::GetTime(int& hour, int& minute, int& second) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    hour = now.wHour;
    minute = now.wMinute;
    second = now.wSecond;
}

// Reads the clock separately from GetTime, so a date and a time fetched around midnight may belong
// to different days.
void CImageUtil::GetDate(int& year, int& month, int& day) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
}

void CImageUtil::FormatTime(char* buffer) {
    int h, m, s;
    GetTime(h, m, s);
    // the clock's fields are in range; held there so the text always fits its 9 bytes
    std::snprintf(buffer, 9, "%02d:%02d:%02d", unsigned(h) % 24u, unsigned(m) % 60u, unsigned(s) % 60u);
}

void CImageUtil::StripLineBreaks(char* text, int n) {
    // out never gets ahead of p, so the text can be compacted in its own buffer. Breaks go first,
    // so they do not use up any of the n characters counted below.
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (*p != '\r' && *p != '\n')
            *out++ = *p;
    *out = '\0';
    const int keep = n < 1 ? 1 : n;
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    // Counts characters, not bytes: with n = 3, the text A, one double-byte character, B, C is cut
    // after B, at four bytes.
    for (int count = 0; *p && count < keep; ++count) {
        if (*p >= 0x80) {
            if (!p[1]) {
                ++p;  // a lone lead byte counts as one and ends the text
                break;
            }
            p += 2;
        } else {
            ++p;
        }
    }
    *p = '\0';
}

void CImageUtil::SolveSplineTangents(int n, const float* v, float* t) {
    if (n < 1)
        return;
    t[0] = 1.0f;
    t[n - 1] = 1.0f;
    // With one or two values there is no inner point to solve for, and the fixed end tangents are
    // the whole answer.
    if (n < 3)
        return;
    const int m = n - 2;
    std::vector<float> c(m), d(m);
    for (int k = 0; k < m; ++k)
        d[k] = 3.0f * (v[k + 2] - v[k]);
    d[0] -= 0.5f;
    d[m - 1] -= t[n - 1];
    c[0] = 0.25f;
    d[0] = d[0] / 4.0f;
    // Forward sweep over a system whose rows have the weights 1, 4, 1. Row k removes the unknown
    // before it, so row k - 1 must be finished first. c stays below 0.27, which keeps the divisor
    // well away from 0.
    for (int k = 1; k < m; ++k) {
        const float denominator = 4.0f - c[k - 1];
        c[k] = 1.0f / denominator;
        d[k] = (d[k] - d[k - 1]) / denominator;
    }
    // Back substitution from the last inner point. Row k holds the unknown of point k + 1, hence
    // the shifted index, and each step needs the tangent after it.
    t[m] = d[m - 1];
    for (int k = m - 2; k >= 0; --k)
        t[k + 1] = d[k] - c[k] * t[k + 2];
}

// The end point comes before the start point in the arguments, and likewise for the tangents. With
// p0 = 0, p1 = 100, both tangents 0 and u = 0.5 the terms are 75 - 25 = 50.
int32_t CImageUtil::EvalHermite(float u, int p1, int p0, float m1, float m0) {
    // double keeps the ends exact: at u = 1 the terms cancel to p1
    const double uu = u, a = m0, b = m1;
    const double value = p0 + a * uu + (3.0 * (p1 - p0) - 2.0 * a - b) * uu * uu +
                         (2.0 * (p0 - p1) + a + b) * uu * uu * uu;
    const int32_t result = int32_t(value);
    return result < 0 ? 0 : result;
}
