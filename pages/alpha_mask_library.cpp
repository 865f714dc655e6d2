/*
 * Builds and reads a single library file that packs 256 x 256 8-bit masks. The file starts with a
 * text and a count; if it has entries, one bitmap header and colour table follow, then fixed-size
 * entries of a path field and the pixels. BuildAlphaMaskLibrary assembles all of it in memory from
 * a folder's BMP files and writes it once. ReadAlphaLibrary checks the layout and reports how many
 * entries can be used, and ReadAlphaLibraryMask then fetches one mask by its index.
 */
#include "pages/alpha_mask_library.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "model/title_model.h"
#include "platform/win/file_replace.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"

namespace {

constexpr size_t kTableBytes = 256 * sizeof(RGBQUAD);

bool ReadAt(std::ifstream& in, uint64_t at, void* buffer, size_t size) {
    // A read that ran past the end leaves the stream failed, and seeking would then fail too, so
    // the state is cleared first.
    in.clear();
    in.seekg(std::streamoff(at));
    return bool(in.read(static_cast<char*>(buffer), std::streamsize(size)));
}

uint64_t FileSize(std::ifstream& in) {
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff n = in.tellg();
    return n > 0 ? uint64_t(n) : 0;
}

// An 8-bit 256 x 256 BMP's colour table and pixels (bottom row first), or false.
bool ReadMaskPicture(const std::string& windowsName, BITMAPINFOHEADER& info, RGBQUAD* colours, uint8_t* pixels) {
    std::ifstream in(MapWindowsPath(windowsName.c_str()), std::ios::binary);
    if (!in) return false;
    const uint64_t size = FileSize(in);
    uint8_t file[14];
    if (!ReadAt(in, 0, file, sizeof file) || file[0] != 'B' || file[1] != 'M' || !ReadAt(in, 14, &info, sizeof info))
        return false;
    if (info.biSize < sizeof info || info.biWidth != 256 || (info.biHeight != 256 && info.biHeight != -256) ||
        info.biBitCount != 8 || info.biCompression != BI_RGB || info.biClrUsed > 256)
        return false;
    // In a BMP header 0 colours used means the full 256. A shorter table leaves the remaining
    // colours zero.
    const uint32_t entries = info.biClrUsed ? info.biClrUsed : 256;
    std::memset(colours, 0, kTableBytes);
    // The table is found through biSize, so pictures with a longer header than BITMAPINFOHEADER
    // are read as well.
    if (uint64_t(14) + info.biSize + entries * 4 > size ||
        !ReadAt(in, 14 + uint64_t(info.biSize), colours, entries * sizeof(RGBQUAD)))
        return false;
    uint32_t offset;
    std::memcpy(&offset, file + 10, 4);
    if (uint64_t(offset) + kAlphaMaskBytes > size || !ReadAt(in, offset, pixels, kAlphaMaskBytes)) return false;
    if (info.biHeight < 0) {  // top-down: stored bottom row first
        // Rows are swapped in pairs, 0 with 255 up to 127 with 128, hence half the height.
        for (int r = 0; r < 128; ++r)
            for (int x = 0; x < 256; ++x) std::swap(pixels[r * 256 + x], pixels[(255 - r) * 256 + x]);
        info.biHeight = 256;
    }
    return true;
}

}  // namespace

std::string AlphaMaskLibraryPath() { return std::string(g_programDir) + "\\libs\\alphamode.pak"; }

std::string AlphaMaskFolder() {
    // The masks lie at the root of the program's drive: "D:\app" gives "D:\WipeBmp\alpha". Without
    // a drive letter the path is relative to the current drive's root.
    if (std::isalpha(static_cast<unsigned char>(g_programDir[0])) && g_programDir[1] == ':')
        return std::string(g_programDir, 2) + "\\WipeBmp\\alpha";
    return "\\WipeBmp\\alpha";
}

AlphaLibraryStatus ReadAlphaLibrary(const char* path, AlphaLibraryInfo& info) {
    info = AlphaLibraryInfo{};
    std::ifstream in(MapWindowsPath(path), std::ios::binary);
    if (!in) return ALPHA_LIB_MISSING;
    const uint64_t size = FileSize(in);
    char text[kAlphaTextBytes] = {};
    uint32_t count = 0;
    if (size < kAlphaEmptyBytes || !ReadAt(in, 0, text, sizeof text) || !ReadAt(in, 28, &count, 4) ||
        std::memcmp(text, kAlphaLibraryText, sizeof kAlphaLibraryText) != 0)
        return ALPHA_LIB_DAMAGED;
    // An empty library ends before the bitmap header, so info keeps its cleared header and
    // colours.
    if (count == 0) return ALPHA_LIB_READ;
    if (size < kAlphaEntriesAt || !ReadAt(in, kAlphaInfoAt, &info.header, sizeof info.header) ||
        !ReadAt(in, kAlphaInfoAt + sizeof info.header, info.colours, kTableBytes))
        return ALPHA_LIB_DAMAGED;
    const BITMAPINFOHEADER& h = info.header;
    if (h.biWidth != 256 || (h.biHeight != 256 && h.biHeight != -256) || h.biBitCount != 8) return ALPHA_LIB_DAMAGED;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biHeight = 256;
    // The stored count is checked against the entries that are whole. A count of 5 with bytes for
    // three and a half entries gives info.count 3 and ALPHA_LIB_DAMAGED, so the first three remain
    // known to the caller.
    const uint64_t whole = (size - kAlphaEntriesAt) / kAlphaEntryBytes;
    info.count = uint32_t(std::min<uint64_t>({uint64_t(count), whole, uint64_t(kAlphaMaxEntries)}));
    return info.count == count ? ALPHA_LIB_READ : ALPHA_LIB_DAMAGED;
}

bool ReadAlphaLibraryMask(const char* path, uint32_t i, uint8_t* mask) {
    if (i >= kAlphaMaxEntries) return false;
    std::ifstream in(MapWindowsPath(path), std::ios::binary);
    // The index is not compared with the library's count; one beyond the end of the file fails
    // through the short read.
    return in && ReadAt(in, kAlphaEntriesAt + uint64_t(i) * kAlphaEntryBytes + kAlphaPathBytes, mask, kAlphaMaskBytes);
}

AlphaBuildResult BuildAlphaMaskLibrary(const char* path, const char* folder) {
    AlphaBuildResult result;
    std::vector<uint8_t> bytes(kAlphaEmptyBytes, 0);
    std::memcpy(bytes.data(), kAlphaLibraryText, sizeof kAlphaLibraryText);
    const std::string pattern = std::string(folder) + "\\*.bmp";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        BITMAPINFOHEADER info;
        RGBQUAD colours[256];
        std::vector<uint8_t> pixels(kAlphaMaskBytes);
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            // Pictures beyond the limit are neither stored nor listed as skipped.
            if (result.stored >= kAlphaMaxEntries) break;
            const std::string name = std::string(folder) + "\\" + found.cFileName;
            if (!ReadMaskPicture(name, info, colours, pixels.data())) {
                result.skipped.push_back(name);
                continue;
            }
            // The first picture accepted supplies the header and colour table for the whole
            // library; later ones add only their path and pixels. The resize must come before the
            // first entry is appended, as it fixes where entries start.
            if (result.stored == 0) {
                info.biSize = sizeof info;
                bytes.resize(kAlphaEntriesAt);
                std::memcpy(bytes.data() + kAlphaInfoAt, &info, sizeof info);
                std::memcpy(bytes.data() + kAlphaInfoAt + sizeof info, colours, kTableBytes);
            }
            const size_t at = bytes.size();
            bytes.resize(at + kAlphaEntryBytes, 0);
            // At most kAlphaPathBytes - 1 bytes are copied into the zeroed entry, so a cut path
            // still ends in a NUL.
            std::memcpy(bytes.data() + at, name.c_str(), std::min(name.size(), kAlphaPathBytes - 1));
            std::memcpy(bytes.data() + at + kAlphaPathBytes, pixels.data(), kAlphaMaskBytes);
            ++result.stored;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The count is known only after the loop. With no usable picture it is 0 and the file keeps
    // its kAlphaEmptyBytes length, which ReadAlphaLibrary accepts as empty.
    std::memcpy(bytes.data() + 28, &result.stored, 4);
    result.written = cgwin::WriteWholeFile(MapWindowsPath(path), bytes.data(), bytes.size());
    return result;
}
