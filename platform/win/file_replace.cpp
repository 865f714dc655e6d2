// Temporary files beside the file to write, and the atomic move into its place.
#include "platform/win/file_replace.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

namespace {

// Creates temporary files and renames them into place, and keeps a table, g_held, of those a
// signal must clean up. HoldTemporary enters a path there and ReleaseTemporary takes it out, while
// RemoveHeldAndEnd reads the table from inside a signal handler. WriteWholeFile runs the whole
// cycle itself; GetTempFileNameA leaves its file held until MoveFileExA renames it or
// ReleaseTemporary is called. WriteWholeFile reports failure through errno, the exported calls
// through SetLastError.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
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

// The temporaries held, in slots that the signal handler reads without locks: a slot's path
// is written while its state is kFilling and read only in kHeld.
constexpr int kHeldSlots = 64;
// A slot goes from kFree to kFilling to kHeld and back to kFree.
enum : int { kFree = 0, kFilling = 1, kHeld = 2 };
struct HeldTemporary {
    std::atomic<int> state{kFree};
    // A fixed array, because the handler must not allocate or touch a std::string that is being
    // changed.
    char path[PATH_MAX];
};
HeldTemporary g_held[kHeldSlots];

// Runs as a signal handler, so it may call only async-signal-safe functions such as unlink,
// sigaction and raise. Slots in kFilling are passed over, as their path may be half written.
void RemoveHeldAndEnd(int signal) {
    for (HeldTemporary& slot : g_held)
        if (slot.state.load() == kHeld) unlink(slot.path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending until the return and
    // then ends the process with the default action.
    raise(signal);
}

// The handlers go in once, and only where the program left the default.
void InstallHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // An ignored signal or a handler of the program's own is left as it is.
        if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = RemoveHeldAndEnd;
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESETHAND;
        sigaction(signal, &act, nullptr);
    }
    struct sigaction old {};
    if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        // With the signal ignored, a write past the limit returns EFBIG, which WriteAll can
        // report, instead of ending the process.
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

// Keeps SIGINT and SIGTERM waiting while a temporary is made and held, so that none is made
// that the handler does not know of.
class SignalsDeferred {
public:
    SignalsDeferred() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    // Restores the saved mask rather than unblocking both signals, so a signal the caller had
    // already blocked stays blocked. One that arrived meanwhile is delivered now.
    ~SignalsDeferred() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;

private:
    sigset_t m_old;
};

// Carries on after short writes: if 4 of 10 bytes go out, the next round writes the other 6. A
// size of 0 succeeds without a write.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 does not set errno, so the caller is given a reason here.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

namespace cgwin {

void HoldTemporary(const std::string& path) {
    InstallHandlers();
    if (path.size() >= PATH_MAX) return;
    for (HeldTemporary& slot : g_held) {
        int expected = kFree;
        // The exchange claims the slot, so two threads cannot fill the same one. When all slots
        // are taken, the loop ends and the path is not held.
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        // Set only after the copy, so that the handler finds a complete path.
        slot.state.store(kHeld);
        return;
    }
}

void ReleaseTemporary(const std::string& path) {
    for (HeldTemporary& slot : g_held) {
        if (slot.state.load() != kHeld || path != slot.path) continue;
        int expected = kHeld;
        // Only the slot is freed; the file itself is not touched.
        slot.state.compare_exchange_strong(expected, kFree);
        return;
    }
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
    std::string temporary = path + ".XXXXXX";
    int fd;
    {
        SignalsDeferred deferred;
        // mkostemp replaces the X's in the string itself, so temporary holds the real name from
        // here on. It lies in the target's folder, which keeps the rename within one folder.
        fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return false;
        HoldTemporary(temporary);
    }
    // mkostemp makes the file with mode 0600; this opens it for reading by others whatever the
    // umask.
    fchmod(fd, 0644);
    bool ok = WriteAll(fd, data, size);
    int error = ok ? 0 : errno;
    // close can report a write error that came late, so it counts as a failure, but it does not
    // replace an earlier one.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) unlink(temporary.c_str());
    // Released after the unlink, so that a signal in between still finds the path in the table.
    ReleaseTemporary(temporary);
    // unlink may have changed errno, so the first error is put back; on success it becomes 0.
    errno = error;
    return ok;
}

}  // namespace cgwin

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
        // 0 is the failure result, so it is not used as a number.
        if (number == 0) continue;
        char tail[16];
        // Digits are not padded: prefix "abc" and number 0x1A give "abc1A.TMP".
        std::snprintf(tail, sizeof tail, "%X.TMP", number);
        const std::string name = folder + pre + tail;
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        if (!unique) {
            const std::string path = MapWindowsPath(name.c_str());
            SignalsDeferred deferred;
            // O_EXCL makes the creation itself the test for a free name, so two processes cannot
            // both get the same one. A taken name moves on to the next number.
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                SetLastError(cgwin::ErrorFromErrno(errno, path));
                return 0;
            }
            close(fd);
            cgwin::HoldTemporary(path);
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
    // lstat looks at a symbolic link itself, which is also what rename moves.
    if (lstat(from.c_str(), &st) != 0) return Fail(cgwin::ErrorFromErrno(errno, from));
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(to.c_str(), &st) == 0)
        return Fail(ERROR_ALREADY_EXISTS);
    // The data is synced before the rename, so that the new name cannot reach the disk ahead of
    // its contents.
    if ((flags & MOVEFILE_WRITE_THROUGH) && S_ISREG(st.st_mode) && !SyncPath(from, O_RDONLY))
        return Fail(ERROR_WRITE_FAULT);
    if (rename(from.c_str(), to.c_str()) != 0)
        return Fail(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : cgwin::ErrorFromErrno(errno, to));
    // Done only after the rename succeeded; on failure a held temporary stays held. A path that
    // was not held is ignored.
    cgwin::ReleaseTemporary(from);
    // Syncing the folder puts the new name on the disk. A failure here returns FALSE although the
    // file has already moved.
    if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncPath(FolderOf(to), O_RDONLY | O_DIRECTORY))
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}
