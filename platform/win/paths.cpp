/*
 * Translates GBK Windows names to UTF-8 Linux paths and back, and keeps a Windows-style current
 * directory in step with the process's own. A name goes through Parse into a WinName, where dots
 * and relative parts are settled as text; Format then writes it out again, or MapWindowsPath walks
 * the disk component by component. The way back, WindowsNameForPath, does not use Parse, which
 * lets Parse ask for the current directory without recursing. The drive root and the remembered
 * current directory are process-wide state on which the meaning of a name depends.
 */
#include "platform/win/paths.h"

#include <dirent.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::string StripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// A normalised absolute Windows name: drive letter (upper case, or 0 for the machine's
// root) and its components (GBK, never "." or "..").
struct WinName {
    char drive = 0;
    std::vector<std::string> parts;
};

// The root keeps its backslash and other names end without one: drive C with no parts gives "C:\",
// with parts a and b "C:\a\b", and drive 0 gives "\a\b".
std::string Format(const WinName& n) {
    std::string s;
    if (n.drive) {
        s += n.drive;
        s += ':';
    }
    s += '\\';
    for (size_t i = 0; i < n.parts.size(); ++i) {
        if (i) s += '\\';
        s += n.parts[i];
    }
    return s;
}

// Appends the components of text to n, resolving "." and "..". A separator inside a
// double-byte character (trail byte 0x5C) does not split it.
void AppendParts(WinName& n, const char* text) {
    std::string part;
    auto flush = [&] {
        if (part == "..") {
            // ".." also removes parts that were in n before the call, which is how "..\x" against
            // "C:\a\b" becomes "C:\a\x"; at the root there is nothing to remove and it is dropped.
            if (!n.parts.empty()) n.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            n.parts.push_back(part);
        }
        part.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (IsGbkLead(static_cast<unsigned char>(*p)) && p[1]) {
            part += p[0];
            part += p[1];
            ++p;
        } else if (IsSeparator(*p)) {
            flush();
        } else {
            part += *p;
        }
    }
    flush();
}

// The Windows name last given to or found for the current directory, with the process's
// directory and the drive root it stood for: a name is answered again only while both hold.
std::string g_currentDir;
std::string g_currentDirProcess;
std::string g_currentDirRoot;
std::string g_driveRoot;  // empty: the default below the system folder

std::string ProcessDirectory() {
    std::vector<char> buf(4096);
    // getcwd reports ERANGE when the buffer is too small, so it is doubled until the path fits;
    // another failure, such as a deleted directory, falls back to "/".
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

WinName ParseAbsolute(const std::string& abs) {
    WinName n;
    const char* p = abs.c_str();
    if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        n.drive = char(std::toupper(static_cast<unsigned char>(p[0])));
        p += 2;
    }
    AppendParts(n, p);
    return n;
}

WinName Parse(const char* name) {
    if (!name || !*name) return ParseAbsolute(CurrentDirectoryName());
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        char drive = char(std::toupper(static_cast<unsigned char>(name[0])));
        const char* rest = name + 2;
        WinName n;
        if (!IsSeparator(*rest)) {
            // drive-relative: against the current directory when it is on that drive
            WinName cur = ParseAbsolute(CurrentDirectoryName());
            // With "C:\a" current, "C:b" becomes "C:\a\b"; with "D:\a" current, n stays empty and
            // the result is "C:\b".
            if (cur.drive == drive) n = cur;
        }
        n.drive = drive;
        AppendParts(n, rest);
        return n;
    }
    WinName n;
    if (!IsSeparator(name[0])) n = ParseAbsolute(CurrentDirectoryName());
    AppendParts(n, name);
    return n;
}

// The entry of dir whose name equals want ignoring ASCII case, or empty.
std::string FindNoCase(const std::string& dir, const std::string& want) {
    std::string found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (EqualNoCase(e->d_name, want)) {
                found = e->d_name;
                break;
            }
        }
        closedir(d);
    }
    return found;
}

std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string Convert(iconv_t cd, const std::string& in, bool fromGbk) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    // The descriptor is reused between calls, so it is put back to its initial state before new
    // input.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buf[256];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        // E2BIG only means that buf is full: src and left have moved on, and the next round
        // continues with the rest.
        if (r != size_t(-1) || errno == E2BIG) continue;
        // an invalid or cut sequence: one '?' for the whole character
        auto c = static_cast<unsigned char>(*src);
        size_t skip = 1;
        if (fromGbk) {
            auto t = left > 1 ? static_cast<unsigned char>(src[1]) : 0;
            // A lead byte takes its neighbour along only if that can be a trail byte: 81 30 loses
            // just the 81 and becomes "?0".
            if (c >= 0x81 && c <= 0xFE && t >= 0x40 && t != 0x7F && t != 0xFF) skip = 2;
        } else if (c >= 0xC0) {
            skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            // Stops at the first byte that is not a continuation, so that what follows survives:
            // E4 B8 41 gives skip 2 and comes out as "?A", while a whole character that GBK lacks
            // gives a single "?".
            for (size_t i = 1; i < skip; ++i)
                if (i >= left || (static_cast<unsigned char>(src[i]) & 0xC0) != 0x80) {
                    skip = i;
                    break;
                }
        }
        skip = std::min(skip, left);
        out += '?';
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::string SystemFolder() {
    const char* sys = std::getenv("ZOLCG_SYSTEM_DIR");
    if (sys && *sys) return StripTrailingSlashes(sys);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return StripTrailingSlashes(std::string(home) + "/.config/zolcg");
}

void SetDriveRoot(const std::string& linuxRoot) { g_driveRoot = StripTrailingSlashes(linuxRoot); }

std::string DriveRoot() { return g_driveRoot.empty() ? SystemFolder() + "/drives" : g_driveRoot; }

std::string CurrentDirectoryName() {
    // the process's directory may be changed behind our back (chdir, a library): follow it
    std::string process = ProcessDirectory();
    std::string root = DriveRoot();
    // The root is part of the test because SetDriveRoot or a changed environment can give the same
    // directory another Windows name.
    if (g_currentDir.empty() || process != g_currentDirProcess || root != g_currentDirRoot) {
        g_currentDir = WindowsNameForPath(process);
        g_currentDirProcess = process;
        g_currentDirRoot = root;
    }
    return g_currentDir;
}

bool ChangeCurrentDirectory(const char* windowsName) {
    if (!windowsName || !*windowsName) return false;
    std::string abs = AbsoluteWindowsName(windowsName);
    std::string linux = MapWindowsPath(abs.c_str());
    struct stat st;
    if (stat(linux.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (chdir(linux.c_str()) != 0) return false;
    // Reached only after chdir succeeded, so a failed change leaves the old name in force. The
    // process's directory is read back rather than copied from linux: symbolic links can make the
    // two differ, and CurrentDirectoryName would then discard the name just set.
    g_currentDir = abs;
    g_currentDirProcess = ProcessDirectory();
    g_currentDirRoot = DriveRoot();
    return true;
}

std::string AbsoluteWindowsName(const char* windowsName) { return Format(Parse(windowsName)); }

std::string MapWindowsPath(const char* windowsName) {
    WinName n = Parse(windowsName);
    std::string path = "/";
    std::vector<std::string> parts;
    if (n.drive) {
        path = DriveRoot();
        parts.push_back(std::string(1, AsciiLower(n.drive)));
    }
    for (const std::string& p : n.parts) parts.push_back(GbkToUtf8(p));
    bool lookup = true;
    for (const std::string& p : parts) {
        std::string next = Join(path, p);
        struct stat st;
        // The exact spelling wins; only when it is missing are the siblings searched. lstat counts
        // a dangling link as present. With a folder "data" on disk, "Data\New.txt" maps to
        // "data/New.txt", its missing tail left as spelled.
        if (lookup && lstat(next.c_str(), &st) != 0) {
            std::string found = FindNoCase(path, p);
            if (found.empty())
                lookup = false;  // nothing below a missing folder exists either
            else
                next = Join(path, found);
        }
        path = next;
    }
    return path;
}

std::string WindowsNameForPath(const std::string& linuxPath) {
    namespace fs = std::filesystem;
    fs::path p(linuxPath);
    if (p.is_relative()) p = fs::path(ProcessDirectory()) / p;
    p = p.lexically_normal();
    fs::path root = fs::path(DriveRoot()).lexically_normal();
    fs::path rel = p.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") {
        // the process's directory comes without symbolic links: so may the root
        std::error_code ec;
        fs::path real = fs::weakly_canonical(root, ec);
        if (!ec && real != root) rel = p.lexically_relative(real);
    }
    WinName n;
    auto it = rel.begin();
    if (!rel.empty() && it != rel.end()) {
        std::string first = it->string();
        // Only a one-letter first folder names a drive: c/Foo below the root gives "C:\Foo". The
        // root itself gives "." and a folder tools gives "tools"; both fall through to the form
        // from the machine's root, with n still empty.
        if (first.size() == 1 && std::isalpha(static_cast<unsigned char>(first[0]))) {
            n.drive = char(std::toupper(static_cast<unsigned char>(first[0])));
            for (++it; it != rel.end(); ++it)
                if (!it->empty() && *it != ".") n.parts.push_back(Utf8ToGbk(it->string()));
            return Format(n);
        }
    }
    for (const fs::path& part : p.relative_path())
        if (!part.empty() && part != ".") n.parts.push_back(Utf8ToGbk(part.string()));
    return Format(n);
}

std::string GbkToUtf8(const std::string& gbk) {
    // Opened on first use and kept for the life of the process; if iconv_open fails, Convert hands
    // the text back unchanged.
    static iconv_t cd = iconv_open("UTF-8", "GBK");
    return Convert(cd, gbk, true);
}

size_t CopyWholeChars(const std::string& text, char* buffer, size_t size) {
    size_t n = 0;
    while (n < text.size()) {
        // A lead byte with nothing after it counts as one byte. With size 4, "AB" and a two-byte
        // character copy only 2 bytes, since 2 + 2 exceeds the 3 that leave room for the NUL.
        const size_t len = IsGbkLead(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
        if (n + len > size - 1) break;
        n += len;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

std::string Utf8ToGbk(const std::string& utf8) {
    static iconv_t cd = iconv_open("GBK", "UTF-8");
    return Convert(cd, utf8, false);
}
