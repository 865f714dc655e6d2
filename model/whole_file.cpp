#include "model/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/afx/afx.h"
#include "platform/win/file_replace.h"
#include "platform/win/kernel.h"

namespace {

// A file that exists may be replaced only when it could be written in place: one that is
// read-only, or held by a handle that does not share writing, stays as it is.
bool MayReplace(const char* path) {
    HANDLE existing = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        CloseHandle(existing);
        return true;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool WriteFileWhole(const char* path, const std::function<bool(CFile&)>& write) {
    if (!MayReplace(path)) return false;
    // the folder part ends at the last separator that is not the second byte of a character
    const std::string name(path);
    size_t folderEnd = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80 && i + 1 < name.size()) ++i;
        else if (name[i] == '\\' || name[i] == '/') folderEnd = i == 0 ? 1 : i;
    }
    const std::string folder = name.substr(0, folderEnd);
    char temporary[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), "cg", 0, temporary) == 0) return false;
    CFile file;
    bool ok = false;
    if (file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive |
                                 CFile::typeBinary)) {
        try {
            ok = write(file);
            file.Close();
        } catch (CFileException* e) {
            e->Delete();
            file.Abort();
            ok = false;
        }
    }
    if (ok) ok = MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temporary);
    return ok;
}


bool WriteFileWhole(const char* path, const void* data, size_t size) {
    return WriteFileWhole(path, [data, size](CFile& file) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t at = 0; at < size;) {
            const UINT n = UINT(std::min<size_t>(size - at, 1u << 20));
            file.Write(bytes + at, n);
            at += n;
        }
        return true;
    });
}
