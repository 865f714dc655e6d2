// Find-first/next over a snapshot of a folder's entries.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win/kernel.h"
#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

using namespace cgwin;

namespace {

// Lists a folder by pattern from a sorted copy of its entries. FindFirstFileA reads the whole
// folder, keeps what Match accepts and stores it in a FindSearch behind a handle; FindNextFileA
// then steps through that copy and FindClose drops the handle. Later changes to the folder
// therefore do not show in a running search. Names are matched in GBK, so the scanning code steps
// by whole characters, not bytes.
struct FindSearch : KernelObject {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

char Fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Length of the character at p: two bytes for a double-byte character.
size_t CharLen(const char* p) { return IsGbkLead(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1; }

// Compares character by character and calls itself after a star. For "*.TXT" and "a.txt", the rest
// ".TXT" fails at "a.txt" and then matches at ".txt".
bool Match(const char* pat, const char* name) {
    while (*pat) {
        if (*pat == '*') {
            while (*pat == '*') ++pat;
            if (!*pat) return true;
            for (const char* n = name; *n; n += CharLen(n))
                if (Match(pat, n)) return true;
            return false;
        }
        if (!*name) return false;
        size_t pl = CharLen(pat), nl = CharLen(name);
        // A question mark takes one whole character of the name, be it one byte or two.
        if (*pat == '?') {
            pat += 1;
        } else {
            if (pl != nl) return false;
            // Double-byte characters are compared exactly, since a trail byte can have the value
            // of an ASCII letter and must not be folded.
            if (pl == 1 ? Fold(*pat) != Fold(*name) : std::memcmp(pat, name, 2) != 0) return false;
            pat += pl;
        }
        name += nl;
    }
    return !*name;
}

// Counts in units of 100 ns: Unix time 0 becomes 116444736000000000, split into low and high
// halves.
FILETIME ToFileTime(const timespec& t) {
    // seconds between 1601-01-01 and 1970-01-01
    uint64_t ticks = (uint64_t(t.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(t.tv_nsec) / 100;
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

}  // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (!pattern || !*pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // split at the last separator that is not the trail byte of a double-byte character
    size_t split = std::string::npos;
    // A colon counts only as the second byte, so "c:*.txt" splits into "c:" and "*.txt".
    for (size_t i = 0; pattern[i]; i += CharLen(pattern + i))
        if (pattern[i] == '\\' || pattern[i] == '/' || (i == 1 && pattern[i] == ':')) split = i;
    std::string folder = split == std::string::npos ? std::string() : std::string(pattern, split + 1);
    std::string wanted = pattern + (split == std::string::npos ? 0 : split + 1);
    // By Windows custom "*.*" also finds names without a dot, which Match alone would refuse.
    if (wanted == "*.*") wanted.assign(1, '*');
    std::string dir = MapWindowsPath(folder.empty() ? "." : folder.c_str());
    DIR* d = opendir(dir.c_str());
    if (!d) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, dir));
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<FindSearch>();
    while (dirent* e = readdir(d)) {
        std::string name = Utf8ToGbk(e->d_name);
        if (name.size() >= MAX_PATH || !Match(wanted.c_str(), name.c_str())) continue;
        struct stat st;
        // stat follows links, so a link whose target is gone is left out.
        if (stat((dir + "/" + e->d_name).c_str(), &st) != 0) continue;
        WIN32_FIND_DATAA f{};
        bool isDir = S_ISDIR(st.st_mode);
        f.dwFileAttributes = isDir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        if (!(st.st_mode & S_IWUSR)) f.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        if (name[0] == '.' && name != "." && name != "..") f.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
        // st_ctim is the time of the last status change, used here as the creation time.
        f.ftCreationTime = ToFileTime(st.st_ctim);
        f.ftLastAccessTime = ToFileTime(st.st_atim);
        f.ftLastWriteTime = ToFileTime(st.st_mtim);
        if (!isDir) {
            // A file of 5368709120 bytes gives high 1 and low 1073741824.
            f.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
            f.nFileSizeLow = DWORD(st.st_size);
        }
        std::memcpy(f.cFileName, name.c_str(), name.size() + 1);
        search->entries.push_back(f);
    }
    closedir(d);
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir promises no order; sorting by bytes gives a repeatable one, with ASCII capitals
    // before small letters.
    std::sort(search->entries.begin(), search->entries.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a.cFileName, b.cFileName) < 0;
    });
    *data = search->entries[0];
    // Entry 0 has just been handed out, so FindNextFileA starts at 1.
    search->next = 1;
    SetLastError(0);
    return AddHandle(std::move(search));
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    auto* s = HandleAs<FindSearch>(find);
    if (!s) return FALSE;
    if (s->next >= s->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    // Without a buffer the entry is skipped, and the position still advances.
    if (data) *data = s->entries[s->next];
    ++s->next;
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
    if (!HandleAs<FindSearch>(find)) return FALSE;
    RemoveHandle(find);
    return TRUE;
}
