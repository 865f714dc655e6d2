// Temporary files beside the file to write, and the atomic move into its place.
#include "platform/win/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Puts a file's data, or a folder's entries, on the disk.
bool SyncPath(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace

UINT WINAPI GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = pathName;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    const std::string pre = prefix ? std::string(prefix, strnlen(prefix, 3)) : std::string();
    // numbers of four hex digits, from a start that differs between processes
    static UINT next = UINT(getpid()) * 7919u;
    for (int tries = 0; tries < 0x10000; ++tries) {
        const UINT number = unique ? unique & 0xFFFF : (next++ & 0xFFFF);
        if (number == 0) continue;
        char tail[16];
        std::snprintf(tail, sizeof tail, "%X.TMP", number);
        const std::string name = folder + pre + tail;
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        if (!unique) {
            const std::string path = MapWindowsPath(name.c_str());
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                SetLastError(cgwin::ErrorFromErrno(errno, path));
                return 0;
            }
            close(fd);
        }
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return number;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
    if (!existingFileName || !*existingFileName || !newFileName || !*newFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    const std::string from = MapWindowsPath(existingFileName);
    const std::string to = MapWindowsPath(newFileName);
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return Fail(cgwin::ErrorFromErrno(errno, from));
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(to.c_str(), &st) == 0)
        return Fail(ERROR_ALREADY_EXISTS);
    if ((flags & MOVEFILE_WRITE_THROUGH) && S_ISREG(st.st_mode) && !SyncPath(from, O_RDONLY))
        return Fail(ERROR_WRITE_FAULT);
    if (rename(from.c_str(), to.c_str()) != 0)
        return Fail(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : cgwin::ErrorFromErrno(errno, to));
    if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncPath(FolderOf(to), O_RDONLY | O_DIRECTORY))
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}
