// Pack files: their names, the run encoder, the reader and the clean-up when the editor closes.
#include "playout/pack_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/title_model.h"
#include "platform/win/kernel.h"
#include "playout/play_engine.h"
#include "playout/play_state.h"

namespace {

// Names, encodes, reads and deletes pack files. ReadPackFile owns the file handle and passes it to
// ReadFrames, which checks every record header before it reads any run data and hands the result
// over only when it is complete. EncodePackFrame turns one composed frame into runs against the
// frame before it, in buffers the caller supplies. DeletePackFiles works from the g_packMade marks
// and rebuilds each name with GetPackFileName.
bool ReadAt(HANDLE file, uint64_t offset, void* buffer, uint64_t size) {
    LONG high = LONG(offset >> 32);
    // INVALID_SET_FILE_POINTER is also a valid low half of a large offset, so only GetLastError
    // tells a failure from a success.
    if (SetFilePointer(file, LONG(uint32_t(offset)), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return false;
    DWORD got = 0;
    // A read that comes up short at the end of the file counts as a failure, so no caller sees a
    // partly filled buffer.
    return ReadFile(file, buffer, DWORD(size), &got, nullptr) && got == size;
}

bool ReadFrames(HANDLE file, int64_t framePixels, PackFile& out) {
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    const uint64_t size = (uint64_t(high) << 32) | low;
    uint32_t count = 0;
    if (size < 4 || !ReadAt(file, 0, &count, 4)) return false;
    // The sum is made in 64 bits: a count of 0x40000000 would wrap to a table end of 4 in 32 bits
    // and pass the check below. The check comes before the count sizes any vector.
    const uint64_t tableEnd = 4 + uint64_t(count) * 4;
    if (tableEnd > size) return false;
    std::vector<uint32_t> offsets(count);
    if (count && !ReadAt(file, 4, offsets.data(), uint64_t(count) * 4)) return false;

    // every record inside the file and within the frame, before anything is held
    PackFile frames;
    frames.runs.resize(count);
    frames.first.resize(count);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = offsets[i];
        uint32_t runs = 0;
        if (at < tableEnd || at + 4 > size || !ReadAt(file, at, &runs, 4)) return false;
        // A run takes 5 bytes, one for its length and four for its code. The lengths themselves
        // are not added up here; the decoders stop at the frame's last pixel.
        if (runs > uint64_t(framePixels) || at + 4 + uint64_t(runs) * 5 > size) return false;
        frames.runs[i] = runs;
        // Running sum of the runs so far: frames of 3, 0 and 2 runs start at 0, 3 and 3, so an
        // empty frame shares its start with the next one.
        frames.first[i] = size_t(total);
        total += runs;
    }
    frames.lengths.resize(size_t(total));
    frames.codes.resize(size_t(total));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t runs = frames.runs[i];
        if (!runs) continue;
        const uint64_t at = uint64_t(offsets[i]) + 4;
        if (!ReadAt(file, at, frames.lengths.data() + frames.first[i], runs) ||
            !ReadAt(file, at + runs, frames.codes.data() + frames.first[i], uint64_t(runs) * 4))
            return false;
    }
    out = std::move(frames);
    return true;
}

}  // namespace

bool ReadPackFile(const char* name, int64_t framePixels, PackFile& frames) {
    if (!name || framePixels < 1) return false;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    try {
        ok = ReadFrames(file, framePixels, frames);
    } catch (const std::bad_alloc&) {
        // The counts come from the file, so the vectors can be too large to allocate; catching
        // that here still lets the handle be closed below.
        ok = false;
    }
    CloseHandle(file);
    return ok;
}

void CPlayEngine::GetPackFileName(int screen, char* name) {
    if (!name) return;
    // three digits: leading zeros below 100, the first three digits above 999
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", std::max(screen, 0));
    // The name is always 15 characters and its terminator, so name must have room for 16 bytes.
    // Screen 7 gives packfile007.pak, 1234 gives packfile123.pak, and a negative screen is named
    // as 0.
    std::snprintf(name, 16, "packfile%.3s.pak", digits);
}

// Returns the number of runs, or 0 for an empty frame or a null pointer. Each run covers at least
// one pixel, so lengths and codes need room for one entry per pixel. The current frame is changed
// in place, which keeps it equal to what a decoder will hold when it serves as previous for the
// next frame.
int CPlayEngine::EncodePackFrame(uint8_t* lengths, uint32_t* codes, const uint32_t* previous,
                                 uint32_t* current) {
    const int64_t n = int64_t(std::max(g_frameWidth, 0)) * std::max(g_frameHeight, 0);
    if (n < 1 || !lengths || !codes || !previous || !current) return 0;
    // the unchanged code never stands for a real pixel
    for (int64_t i = 0; i < n; ++i)
        if (current[i] == kPackUnchanged) current[i] = 0xFFFFFFu;
    int runs = 0;
    auto emit = [&](uint32_t code, int64_t length) {
        // A length has to fit a byte: 600 pixels become runs of 255, 255 and 90, while exactly 255
        // stay one run.
        for (; length > 255; length -= 255) {
            lengths[runs] = 255;
            codes[runs++] = code;
        }
        lengths[runs] = uint8_t(length);
        codes[runs++] = code;
    };
    int64_t i = 0;
    while (i < n) {
        int64_t j = i + 1;
        const uint32_t p = current[i];
        if (p == previous[i]) {
            // still stretches are most of a title: compare them a block at a time
            while (j + 8 <= n && std::memcmp(current + j, previous + j, 32) == 0) j += 8;
            while (j < n && current[j] == previous[j]) ++j;
            emit(kPackUnchanged, j - i);
        } else {
            while (j < n && current[j] == p && previous[j] != p) ++j;
            // A changed run also ends where the old pixel already had this colour: from 1 1 5 5 to
            // 5 5 5 5 gives two pixels of code 5, then two unchanged.
            emit(p, j - i);
        }
        i = j;
    }
    return runs;
}

// MakePackFile sets a mark only once the finished file is in place, so files for screens without a
// mark are left on disk.
void CPlayEngine::DeletePackFiles() {
    bool any = false;
    for (int32_t made : g_packMade) any = any || made;
    if (!any) return;
    char name[16];
    for (int n = 0; n < 1000; ++n) {
        if (!g_packMade[n]) continue;
        GetPackFileName(n, name);
        DeleteFileA(name);  // a missing file is no error
    }
}
