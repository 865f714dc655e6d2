/*
 * Loads a whole clip into memory through the Win32 file calls. ReadDptClip opens and closes the
 * file around Read, which checks the header and the exact file size before taking memory for the
 * frames. Read fills a local clip and hands it over only once every frame is in.
 */
#include "platform/dpt/dpt_clip.h"

#include <cstring>
#include <exception>

namespace {

uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool ReadAll(HANDLE file, void* data, uint64_t bytes) {
    uint8_t* p = static_cast<uint8_t*>(data);
    while (bytes > 0) {
        // ReadFile counts in 32 bits, so longer reads are split; a short read counts as a failure.
        DWORD chunk = bytes > (1u << 30) ? (1u << 30) : DWORD(bytes);
        DWORD read = 0;
        if (!ReadFile(file, p, chunk, &read, nullptr) || read != chunk) return false;
        p += chunk;
        bytes -= chunk;
    }
    return true;
}

bool Read(HANDLE file, DptClip* out) {
    uint8_t header[kDptHeaderBytes];
    if (!ReadAll(file, header, sizeof header)) return false;
    if (std::memcmp(header, "DPTC", 4) != 0 || GetU32(header + 4) != kDptClipVersion) return false;
    DptClip clip;
    clip.kind = GetU32(header + 8);
    clip.width = GetU32(header + 12);
    clip.height = GetU32(header + 16);
    const uint32_t frames = GetU32(header + 20);
    if (frames > kDptMaxFrames) return false;
    // A clip closed without frames has zero sides and is still accepted.
    if (frames > 0 && (clip.width == 0 || clip.height == 0 || clip.width > kDptMaxSide || clip.height > kDptMaxSide))
        return false;
    const uint64_t pixels = uint64_t(clip.width) * clip.height;
    DWORD high = 0;
    const uint64_t size = GetFileSize(file, &high) | uint64_t(high) << 32;
    // Two frames of 720 x 486 need 24 + 1399680 x 2 = 2799384 bytes. Testing this before the
    // resize keeps a false frame count from claiming memory the file does not back.
    if (size != kDptHeaderBytes + pixels * 4 * frames) return false;
    clip.frames.resize(frames);
    for (auto& frame : clip.frames) {
        frame.resize(pixels);
        if (!ReadAll(file, frame.data(), pixels * 4)) return false;
    }
    *out = std::move(clip);
    return true;
}

}  // namespace

bool ReadDptClip(const char* windowsName, DptClip* clip) {
    if (!windowsName || !clip) return false;
    HANDLE file = CreateFileA(windowsName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    try {
        ok = Read(file, clip);
    } catch (const std::exception&) {
        ok = false;  // a clip too large for memory
    }
    CloseHandle(file);
    return ok;
}
