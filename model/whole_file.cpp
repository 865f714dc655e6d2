/*
 * Replaces a file by building the new content in a temporary file beside it and renaming that over
 * the old name. The callback form of WriteFileWhole does the work; the buffer form and
 * RewriteFileWhole only supply callbacks that fill the temporary. A false result or a
 * CFileException at any step before the rename deletes the temporary and leaves the old file in
 * place.
 */
#include "model/whole_file.h"

#include <algorithm>
#include <string>
#include <vector>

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
    // Only a missing file counts as replaceable here; a missing folder gives a different error and
    // is refused.
    return GetLastError() == ERROR_FILE_NOT_FOUND;
}

// The folder part ends at the last separator that is not the second byte of a character.
std::string FolderOf(const char* path) {
    const std::string name(path);
    size_t folderEnd = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // A byte of 0x80 or more takes the next byte with it, because the second byte of a GBK
        // character can equal a backslash.
        if (static_cast<unsigned char>(name[i]) >= 0x80 && i + 1 < name.size()) ++i;
        else if (name[i] == '\\' || name[i] == '/') folderEnd = i == 0 ? 1 : i;
    }
    return name.substr(0, folderEnd);
}

}  // namespace

bool WriteFileWhole(const char* path, const std::function<bool(CFile&)>& write) {
    if (!path || !path[0] || !MayReplace(path)) return false;
    char temporary[MAX_PATH];
    // With 0 as its number the call also creates the file, so each later failure has to delete it.
    if (GetTempFileNameA(FolderOf(path).c_str(), "cg", 0, temporary) == 0) return false;
    CFile file;
    bool ok = false;
    if (file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive |
                                 CFile::typeBinary)) {
        try {
            ok = write(file);
            // Closed before the rename, since the exclusive handle would block it. Close can throw
            // as well, which is why it stands inside the try.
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
            // Pieces of at most 1 MiB keep each count within UINT: 2.5 MiB goes out as 1, 1 and
            // 0.5. Size 0 writes nothing and leaves an empty file.
            const UINT n = UINT(std::min<size_t>(size - at, 1u << 20));
            file.Write(bytes + at, n);
            at += n;
        }
        return true;
    });
}

bool RewriteFileWhole(const char* path, const std::function<bool(CFile&, uint32_t)>& edit) {
    return WriteFileWhole(path, [&](CFile& out) {
        CFile old;
        CFileException error;
        uint32_t length = 0;
        if (old.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
            bool whole = true;
            try {
                length = old.GetLength();
                std::vector<uint8_t> chunk(1 << 20);
                for (uint32_t done = 0; done < length;) {
                    const UINT want = UINT(std::min<uint64_t>(chunk.size(), length - done));
                    if (old.Read(chunk.data(), want) != want) {
                        whole = false;
                        break;
                    }
                    out.Write(chunk.data(), want);
                    done += want;
                }
            } catch (CFileException* e) {
                e->Delete();
                whole = false;
            }
            old.Abort();
            if (!whole) return false;
        } else if (error.m_cause != CFileException::fileNotFound) {
            return false;
        }
        return edit(out, length);
    });
}
