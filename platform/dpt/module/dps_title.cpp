// The DPT title writer module: DptCreate starts a clip under a temporary name in the clip's
// folder, DptWrite appends frames, DptClose puts the header's frame count in and gives the
// file its name. The form is in platform/dpt/dpt_clip.h.
#include <cstring>
#include <exception>
#include <string>

#include "platform/dpt/dpt_clip.h"
#include "platform/win/file_replace.h"
#include "platform/win/kernel.h"

#define DPT_API extern "C" __attribute__((visibility("default")))

namespace {

// The state between DptCreate and DptClose, which frees it. The first frame sets width and height;
// failed, once set, stays set.
struct Clip {
    std::string name;  // the Windows name the clip takes when closed
    char temp[MAX_PATH] = {};
    HANDLE file = INVALID_HANDLE_VALUE;
    uint32_t kind = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frames = 0;
    bool failed = false;
};

// Low byte first whatever the machine's own order: 100000 (0x186A0) becomes A0 86 01 00.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool WriteAll(HANDLE file, const void* data, uint64_t bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (bytes > 0) {
        DWORD chunk = bytes > (1u << 30) ? (1u << 30) : DWORD(bytes);
        DWORD written = 0;
        if (!WriteFile(file, p, chunk, &written, nullptr) || written != chunk) return false;
        p += chunk;
        bytes -= chunk;
    }
    return true;
}

// DptCreate writes it as a placeholder, which leaves the file position at byte 24 for the first
// frame. DptClose writes it again over the same bytes with the final size and count.
bool WriteHeader(Clip* c) {
    uint8_t header[kDptHeaderBytes] = {'D', 'P', 'T', 'C'};
    PutU32(header + 4, kDptClipVersion);
    PutU32(header + 8, c->kind);
    PutU32(header + 12, c->width);
    PutU32(header + 16, c->height);
    PutU32(header + 20, c->frames);
    if (SetFilePointer(c->file, 0, nullptr, FILE_BEGIN) != 0) return false;
    return WriteAll(c->file, header, sizeof header);
}

// "D:\clips\a.dpt" gives "D:\clips" and a bare "a.dpt" gives ".". With the temporary file in the
// clip's own folder, the move in DptClose is a plain rename.
std::string FolderOf(const std::string& name) {
    size_t split = name.find_last_of("\\/");
    return split == std::string::npos ? std::string(".") : name.substr(0, split);
}

}  // namespace

DPT_API void* DptCreate(const char* fileName, int kind) {
    try {
        if (!fileName || !*fileName || std::strlen(fileName) >= MAX_PATH) return nullptr;
        auto* c = new Clip;
        c->name = fileName;
        c->kind = uint32_t(kind);
        // Given 0 as its number, GetTempFileNameA also creates the file, so each later failure has
        // to delete it.
        if (GetTempFileNameA(FolderOf(c->name).c_str(), "dpt", 0, c->temp) == 0) {
            delete c;
            return nullptr;
        }
        c->file = CreateFileA(c->temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (c->file == INVALID_HANDLE_VALUE || !WriteHeader(c)) {
            if (c->file != INVALID_HANDLE_VALUE) CloseHandle(c->file);
            DeleteFileA(c->temp);
            delete c;
            return nullptr;
        }
        return c;
    } catch (const std::exception&) {
        return nullptr;
    }
}

DPT_API int DptWrite(void* handle, const void* pixels, int width, int height) {
    auto* c = static_cast<Clip*>(handle);
    if (!c || c->failed) return 0;
    if (!pixels || width <= 0 || height <= 0 || uint32_t(width) > kDptMaxSide || uint32_t(height) > kDptMaxSide ||
        c->frames >= kDptMaxFrames)
        return 0;
    // A refused frame writes nothing and leaves failed clear, so the caller can go on with frames
    // of the right size.
    if (c->frames > 0 && (uint32_t(width) != c->width || uint32_t(height) != c->height)) return 0;
    if (c->frames == 0) {
        c->width = uint32_t(width);
        c->height = uint32_t(height);
    }
    if (!WriteAll(c->file, pixels, uint64_t(width) * uint64_t(height) * 4)) {
        // Part of the frame may already be in the file and would shift later ones, so further
        // writes are refused and DptClose discards the file.
        c->failed = true;
        return 0;
    }
    ++c->frames;
    return 1;
}

DPT_API int DptClose(void* handle) {
    auto* c = static_cast<Clip*>(handle);
    if (!c) return 0;
    bool ok = !c->failed && WriteHeader(c);
    // CloseHandle stands first so that it runs even after a failure. The file was opened without
    // sharing, so it must be closed before it can be renamed or deleted.
    ok = CloseHandle(c->file) && ok;
    // Replaces an earlier clip of that name only now, so a failed run leaves the old one in place.
    ok = ok && MoveFileExA(c->temp, c->name.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileA(c->temp);
    delete c;
    return ok ? 1 : 0;
}
