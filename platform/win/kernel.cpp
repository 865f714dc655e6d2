// Handles, errors, files and the current directory.
#include "platform/win/kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/win/file_replace.h"
#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

namespace cgwin {
namespace {

// Emulates Windows file handles, last-error codes and current-directory calls on top of POSIX
// descriptors. Opening a file maps its name, checks it against the handles already in the table,
// opens a descriptor and stores it in an object there; reading, writing, seeking and closing then
// look that object up by handle value. The table owns the objects, so erasing an entry closes its
// descriptor. It is also the record of who shares what, which the open and delete calls scan.
// Errno values go through a shared mapping function into an error code kept per thread.
std::map<uintptr_t, std::unique_ptr<KernelObject>>& Table() {
    static std::map<uintptr_t, std::unique_ptr<KernelObject>> table;
    return table;
}

// Values only grow, 0x1000, then 0x1004 and so on, so the map's key order is also the order in
// which handles were made.
uintptr_t g_nextHandle = 0x1000;

}  // namespace

HANDLE AddHandle(std::unique_ptr<KernelObject> object) {
    uintptr_t value = g_nextHandle;
    g_nextHandle += 4;
    Table()[value] = std::move(object);
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* FindHandle(HANDLE handle) {
    auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
    return it == Table().end() ? nullptr : it->second.get();
}

const std::map<uintptr_t, std::unique_ptr<KernelObject>>& HandleTable() { return Table(); }

bool RemoveHandle(HANDLE handle) { return Table().erase(reinterpret_cast<uintptr_t>(handle)) > 0; }

DWORD ErrorFromErrno(int err, const std::string& path) {
    switch (err) {
        case ENOENT: {
            // For "a/b.txt" the folder is "a/". For a bare "b.txt" find_last_of gives npos, and
            // npos + 1 wraps to 0, which leaves an empty folder that counts as present.
            std::string folder = path.substr(0, path.find_last_of('/') + 1);
            struct stat st;
            bool hasFolder = folder.empty() || (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
            return hasFolder ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        }
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_FILE_EXISTS;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERROR_DISK_FULL;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        // open reports ENXIO for a FIFO opened write-only without blocking while nobody reads it.
        case ENXIO:
        case ENODEV: return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        default: return ERROR_GEN_FAILURE;
    }
}

// Type and size come from fstat on the open descriptor, not from the name, so they describe the
// very file that is read. The size found there fixes how much is read: bytes appended later are
// left out, and a file that shrinks meanwhile gives the shorter text.
bool ReadRegularFile(const std::string& path, std::string& text, DWORD& error) {
    text.clear();
    // without blocking, so that a FIFO in the file's place cannot hold the caller
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorFromErrno(errno, path);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok)
        error = ErrorFromErrno(errno, path);
    else if (!S_ISREG(st.st_mode))
        ok = false, error = ERROR_ACCESS_DENIED;
    else if (uint64_t(st.st_size) > kMaxTextFileSize)
        ok = false, error = ERROR_NOT_ENOUGH_MEMORY;
    if (ok) {
        // A failed allocation becomes an error code here; an exception leaving the function would
        // also skip the close below.
        try {
            text.resize(size_t(st.st_size));
        } catch (const std::bad_alloc&) {
            ok = false;
            error = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    if (ok) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            // A signal that interrupts the read is no failure: the same offset is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                error = ERROR_READ_FAULT;
                break;
            }
            if (n == 0) break;  // cut short while we read: keep what is there
            done += size_t(n);
        }
        text.resize(done);
    }
    close(fd);
    if (!ok) text.clear();
    return ok;
}

}  // namespace cgwin

using namespace cgwin;

namespace {

// Each thread has its own code, so a failure in one does not overwrite what another is about to
// read.
thread_local DWORD t_lastError = 0;

// Owns its descriptor: destroying the object, as RemoveHandle does, closes the file. access and
// share keep what the open asked for and what it allows others, while dev and ino identify the
// file itself, so two names for one file are recognised as the same.
struct OpenFile : KernelObject {
    int fd = -1;
    DWORD access = 0;
    DWORD share = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    ~OpenFile() override {
        if (fd >= 0) close(fd);
    }
};

// The first other handle on the same file that the new open would conflict with.
bool SharingConflict(const struct stat& st, DWORD access, DWORD share) {
    for (const auto& [value, object] : HandleTable()) {
        auto* f = dynamic_cast<OpenFile*>(object.get());
        if (!f || f->dev != st.st_dev || f->ino != st.st_ino) continue;
        // The rule is tested both ways: the new access against the old share mode, then the old
        // access against the new share mode. With a writer open that shares reading, a new reader
        // that shares only reading passes the first three tests and conflicts on the fourth,
        // because it does not tolerate the writer.
        if ((access & GENERIC_READ) && !(f->share & FILE_SHARE_READ)) return true;
        if ((access & GENERIC_WRITE) && !(f->share & FILE_SHARE_WRITE)) return true;
        if ((f->access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return true;
        if ((f->access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return true;
    }
    return false;
}

// A delete has no share mode of its own, so only what the existing handles permit matters, and a
// single one without FILE_SHARE_DELETE is enough for true.
bool OpenWithoutDeleteSharing(const struct stat& st) {
    for (const auto& [value, object] : HandleTable()) {
        auto* f = dynamic_cast<OpenFile*>(object.get());
        if (f && f->dev == st.st_dev && f->ino == st.st_ino && !(f->share & FILE_SHARE_DELETE)) return true;
    }
    return false;
}

// Only the last component up to its first dot counts, in upper case and without trailing blanks:
// "C:\logs\con.txt" reduces to "CON" and matches, while "COM10" does not, as its stem has five
// characters.
bool IsDeviceName(const char* name) {
    const char* last = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
    std::string stem;
    for (const char* p = last; *p && *p != '.'; ++p) stem += char(std::toupper(static_cast<unsigned char>(*p)));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// n for a plain "COMn" (1..9, optionally with "\\.\\" before it), else 0.
int CommPortNumber(const char* name) {
    if (std::strncmp(name, "\\\\.\\", 4) == 0) name += 4;
    // The length is tested first, so that indexes 0 to 3 lie inside the string; it also makes
    // "COM10" give 0.
    if (std::strlen(name) != 4 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'M' || name[3] < '1' || name[3] > '9')
        return 0;
    return name[3] - '0';
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

DWORD WINAPI GetLastError() { return t_lastError; }

void WINAPI SetLastError(DWORD error) { t_lastError = error; }

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creation,
                          DWORD, HANDLE) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING ||
        (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // This must come before IsDeviceName, which matches "COM1" too and would refuse it.
    if (int port = CommPortNumber(fileName)) return OpenCommPort(port, access, creation);
    if (IsDeviceName(fileName)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = MapWindowsPath(fileName);
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    DWORD error = 0;
    // These refusals are decided before open is called, because O_TRUNC would already have emptied
    // a file that another handle does not share.
    if (exists && S_ISDIR(st.st_mode))
        error = ERROR_ACCESS_DENIED;
    else if (exists && creation == CREATE_NEW)
        error = ERROR_FILE_EXISTS;
    else if (!exists && (creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING))
        error = ErrorFromErrno(ENOENT, path);
    else if (exists && SharingConflict(st, access, shareMode))
        error = ERROR_SHARING_VIOLATION;
    if (error) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
    // Access with neither GENERIC bit opens read-only, yet ReadFile still refuses such a handle
    // because it tests the stored access. O_EXCL below makes CREATE_NEW fail even when the file
    // appears after the stat above.
    int flags = O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
    switch (creation) {
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
        default: break;
    }
    // Opened without blocking, so that a FIFO or a device in the file's place cannot hold the
    // caller; only a regular file is read (what stands at the name is checked on the open file).
    int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0 || fstat(fd, &st) != 0) {
        // The error is taken before close, which may change errno.
        SetLastError(ErrorFromErrno(errno, path));
        if (fd >= 0) close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // A folder is tested for again because one may have taken the name since the stat, and a
    // read-only open of a folder succeeds.
    if (!S_ISREG(st.st_mode) && (reads || S_ISDIR(st.st_mode))) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // What is left here is a device or FIFO opened without reading. Blocking is restored so that a
    // later write waits instead of failing with EAGAIN.
    if (!S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<OpenFile>();
    file->fd = fd;
    file->access = access & (GENERIC_READ | GENERIC_WRITE);
    file->share = shareMode;
    // The identity comes from the fstat after the open, since a file created just now had none at
    // the first stat.
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    HANDLE h = AddHandle(std::move(file));
    // exists still holds the state before the open, so a file created by this call leaves 0.
    SetLastError(exists && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : 0);
    return h;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read) *read = 0;
    // FindHandle is used instead of HandleAs because an ordinary file is no error here, and
    // HandleAs would set ERROR_INVALID_HANDLE for it.
    if (auto* stream = dynamic_cast<StreamObject*>(FindHandle(file))) {
        if (overlapped || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
        DWORD done = 0;
        BOOL ok = stream->Read(buffer, toRead, &done);
        if (read) *read = done;
        return ok;
    }
    auto* f = HandleAs<OpenFile>(file);
    if (!f) return FALSE;
    if (overlapped || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
    if (!(f->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
    DWORD done = 0;
    // One read may return less than asked, so the loop goes on until the count is reached or the
    // file ends. An error midway returns FALSE but still reports the bytes already read.
    while (done < toRead) {
        ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (read) *read = done;
            return Fail(ErrorFromErrno(errno, ""));
        }
        if (n == 0) break;
        done += DWORD(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
    if (written) *written = 0;
    if (auto* stream = dynamic_cast<StreamObject*>(FindHandle(file))) {
        if (overlapped || (!buffer && toWrite)) return Fail(ERROR_INVALID_PARAMETER);
        DWORD done = 0;
        BOOL ok = stream->Write(buffer, toWrite, &done);
        if (written) *written = done;
        return ok;
    }
    auto* f = HandleAs<OpenFile>(file);
    if (!f) return FALSE;
    if (overlapped || (!buffer && toWrite)) return Fail(ERROR_INVALID_PARAMETER);
    if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a full disk; simply trying again could loop forever.
        if (n <= 0) {
            if (written) *written = done;
            return Fail(n < 0 ? ErrorFromErrno(errno, "") : ERROR_DISK_FULL);
        }
        done += DWORD(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    auto* f = HandleAs<OpenFile>(file);
    if (!f) return INVALID_SET_FILE_POINTER;
    // The low half goes through uint32_t so that its sign does not spill into the high half: high
    // -1 with low -16 joins to 0xFFFFFFFFFFFFFFF0, which is -16. Without a high part the 32-bit
    // distance keeps its own sign.
    int64_t move = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                                : int64_t(distance);
    int64_t base = 0;
    if (moveMethod == FILE_CURRENT) {
        base = lseek(f->fd, 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat st;
        // fstat gives the end without moving the position, so a request refused below leaves the
        // position where it was.
        base = fstat(f->fd, &st) == 0 ? st.st_size : -1;
    } else if (moveMethod != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        SetLastError(ErrorFromErrno(errno, ""));
        return INVALID_SET_FILE_POINTER;
    }
    int64_t pos = base + move;
    // Without a high part the largest position is 0xFFFFFFFE, since 0xFFFFFFFF would read as
    // INVALID_SET_FILE_POINTER.
    if (pos < 0 || (!distanceHigh && pos > int64_t(0xFFFFFFFE))) {
        SetLastError(pos < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(f->fd, pos, SEEK_SET) < 0) {
        SetLastError(ErrorFromErrno(errno, ""));
        return INVALID_SET_FILE_POINTER;
    }
    // Position 0x100000005 comes back as high part 1 and return value 5. The caller's high part is
    // changed only after the seek has worked.
    if (distanceHigh) *distanceHigh = LONG(uint64_t(pos) >> 32);
    SetLastError(0);
    return DWORD(pos);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    auto* f = HandleAs<OpenFile>(file);
    if (!f) return FALSE;
    if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    off_t pos = lseek(f->fd, 0, SEEK_CUR);
    // ftruncate leaves the position alone, so the next write continues at the new end.
    if (pos < 0 || ftruncate(f->fd, pos) != 0) return Fail(ErrorFromErrno(errno, ""));
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    auto* f = HandleAs<OpenFile>(file);
    struct stat st;
    if (!f || fstat(f->fd, &st) != 0) {
        // For an unknown handle HandleAs has already set the error.
        if (f) SetLastError(ErrorFromErrno(errno, ""));
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh) *sizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    // The low half of a valid size can equal INVALID_FILE_SIZE, as with 4294967295 bytes; only the
    // cleared error tells the two apart.
    SetLastError(0);
    return DWORD(st.st_size);
}

BOOL WINAPI CloseHandle(HANDLE object) {
    // Asking for the base type accepts any kind of object, ports included, and sets the error for
    // an unknown handle. Removal also ends the handle's part in sharing checks.
    if (!HandleAs<KernelObject>(object)) return FALSE;
    RemoveHandle(object);
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
    if (!fileName || !*fileName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = MapWindowsPath(fileName);
    struct stat st;
    // lstat looks at a symbolic link itself, as unlink does, so a link to a folder is not refused
    // as a folder.
    if (lstat(path.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, path));
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (OpenWithoutDeleteSharing(st)) return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(path.c_str()) != 0) return Fail(ErrorFromErrno(errno, path));
    cgwin::ReleaseTemporary(path);
    return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
    if (!pathName || !*pathName) return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = MapWindowsPath(pathName);
    // Two codes differ from the shared mapping: an existing name gives ERROR_ALREADY_EXISTS
    // instead of ERROR_FILE_EXISTS, and ENOENT from mkdir means that a parent is missing, so no
    // folder check is needed.
    if (mkdir(path.c_str(), 0777) != 0)
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                                                             : ErrorFromErrno(errno, path));
    return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    std::string dir = CurrentDirectoryName();
    // The two results differ by the NUL: a name of 7 characters returns 8 when the buffer holds
    // only 7, and 7 once it holds 8. A result below bufferLength therefore means that the name was
    // copied.
    if (!buffer || bufferLength < dir.size() + 1) return DWORD(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return DWORD(dir.size());
}

UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    const std::string dir = WindowsNameForPath(SystemFolder());
    if (!buffer || size < dir.size() + 1) return UINT(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return UINT(dir.size());
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName) {
    if (!pathName || !*pathName) return Fail(ERROR_INVALID_PARAMETER);
    if (ChangeCurrentDirectory(pathName)) return TRUE;
    std::string path = MapWindowsPath(pathName);
    struct stat st;
    // The path is examined only after the change failed, to choose the error: a folder that is
    // there could not be entered, anything else that exists is not a folder, and a failed stat
    // supplies its own errno.
    if (stat(path.c_str(), &st) == 0) return Fail(S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_DIRECTORY);
    return Fail(ErrorFromErrno(errno, path));
}
