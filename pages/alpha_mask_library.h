// The alpha-mask library libs\alphamode.pak: 256 x 256 grey masks that fill layers take as
// their alpha (alpha mode 2). Little-endian:
//   0     28 bytes  "Podak Kmx AlphaMode Lib", NUL-padded
//   28    u32       entry count
//   32    40 bytes  BITMAPINFOHEADER of the first stored picture  } only when entries exist
//   72    1,024     its colour table, 256 RGBQUAD                  }
//   1,096 + i x 65,792: entry i, the picture's path (256 bytes, NUL-padded), then its 65,536
//                       8-bit pixels, bottom row first
// A library without entries is 32 bytes. It is built once from the 8-bit 256 x 256 BMP
// pictures of "\WipeBmp\alpha" on the program folder's drive and never rebuilt while it exists;
// it is written whole under a temporary name and renamed when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

constexpr char kAlphaLibraryText[] = "Podak Kmx AlphaMode Lib";
constexpr size_t kAlphaTextBytes = 28;
constexpr size_t kAlphaEmptyBytes = 32;
constexpr size_t kAlphaInfoAt = 32;
constexpr size_t kAlphaEntriesAt = 1096;
constexpr size_t kAlphaPathBytes = 256;
constexpr size_t kAlphaMaskBytes = 65536;
constexpr size_t kAlphaEntryBytes = kAlphaPathBytes + kAlphaMaskBytes;
// More masks than this are not listed (the page's sheet holds them all).
constexpr uint32_t kAlphaMaxEntries = 1000;

// g_programDir and "libs\alphamode.pak".
std::string AlphaMaskLibraryPath();
// "\WipeBmp\alpha" on the drive of g_programDir ("C:\WipeBmp\alpha"), or from the root of the
// current drive when the program folder names none.
std::string AlphaMaskFolder();

struct AlphaLibraryInfo {
    uint32_t count = 0;            // the whole entries usable
    BITMAPINFOHEADER header{};     // set to 256 x 256 x 8 on reading
    RGBQUAD colours[256] = {};
};

enum AlphaLibraryStatus { ALPHA_LIB_READ, ALPHA_LIB_MISSING, ALPHA_LIB_DAMAGED };
// Reads the count, header and colour table. A damaged library (wrong text, a count beyond
// the file or above kAlphaMaxEntries, a header not 256 x 256 x 8) gives ALPHA_LIB_DAMAGED with
// the count of the whole entries before the damage.
AlphaLibraryStatus ReadAlphaLibrary(const char* path, AlphaLibraryInfo& info);
// Mask i's 65,536 bytes as stored (bottom row first); false when it cannot be read.
bool ReadAlphaLibraryMask(const char* path, uint32_t i, uint8_t* mask);

struct AlphaBuildResult {
    bool written = false;
    uint32_t stored = 0;
    std::vector<std::string> skipped;  // pictures that are not 8-bit 256 x 256
};
// Builds the library from the folder's BMP pictures in search order.
AlphaBuildResult BuildAlphaMaskLibrary(const char* path, const char* folder);
