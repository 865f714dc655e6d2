// Face matches kept between runs in "facematch.dat" of the system folder, so that a process
// whose fonts name the faces an earlier run matched opens them without loading fontconfig's
// configuration first (which costs several milliseconds of a first frame).
//
// The file also holds what its answers were made from, and is used only while every part of
// that stands as it was: this library's file (whose matching rules made the answers),
// fontconfig's version, the environment variables fontconfig reads and the program's name (a
// configuration may match on it), every configuration file and folder
// fontconfig read with the folders that hold them and the user's configuration places (a file
// added there changes a folder), every font folder it scanned, and the font file of each
// answer, each given by its device, inode, size, modification and change times (or as
// missing). A file that does not check out, is cut short or fails its checksum is ignored;
// the file is written again whole (temporary name, then rename) when this process matches a
// face afresh. Fonts added at run time are never part of it (the caller asks only without
// them).
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/font_engine.h"
#include "platform/win/kernel_private.h"
#include "platform/win/paths.h"

namespace gdi {

namespace {

const char kHeader[] = "zolcg face matches 1";
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxLines = 20000;
// answers kept at most (a program that tries every installed face stops adding at this)
constexpr size_t kMaxAnswers = 512;

// What fontconfig reads from the environment (and the user's folders hang on).
const char* const kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT",
                                    "FC_LANG",         "LC_ALL",          "LC_CTYPE",
                                    "LANG",            "HOME",            "XDG_CONFIG_HOME",
                                    "XDG_DATA_HOME",   "XDG_CACHE_HOME"};

uint64_t Checksum(const std::string& text, size_t n) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 1099511628211ull;
    }
    return h;
}

bool Storable(const std::string& s) { return s.find_first_of("\t\n") == std::string::npos; }

// One "file" line (a file or folder the answers were made from) or "font" line (an answer's
// font file): the path's state as stat gives it.
std::string FileLine(const char* tag, const std::string& path) {
    struct stat st {};
    char line[256];
    if (stat(path.c_str(), &st) != 0)
        std::snprintf(line, sizeof line, "%s\t0\t0\t0\t0\t0\t0\t0\t0\t", tag);
    else
        std::snprintf(line, sizeof line, "%s\t1\t%llu\t%llu\t%lld\t%lld\t%ld\t%lld\t%ld\t", tag,
                      static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                      static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return line + path;
}

std::string ProgramName() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string exe(buf, size_t(n));
    return exe.substr(exe.rfind('/') + 1);
}

std::string LibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FileLine), &info) == 0 || !info.dli_fname) return std::string();
    return info.dli_fname;
}

// The lines that do not depend on fontconfig's configuration being loaded; empty when one
// cannot be written on a line of its own.
std::vector<std::string> ProcessLines() {
    std::vector<std::string> lines;
    const std::string library = LibraryPath();
    const std::string program = ProgramName();
    if (library.empty() || !Storable(library) || !Storable(program)) return {};
    lines.push_back(FileLine("file", library));
    lines.push_back("fc\t" + std::to_string(FcGetVersion()));
    for (const char* name : kEnvironment) {
        const char* v = std::getenv(name);
        if (v && !Storable(v)) return {};
        lines.push_back(std::string("env\t") + name + (v ? std::string("\t1\t") + v : "\t0\t"));
    }
    lines.push_back("prg\t" + program);
    return lines;
}

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

void AddList(FcStrList* list, std::set<std::string>& into, bool parents) {
    if (!list) return;
    while (FcChar8* s = FcStrListNext(list)) {
        const std::string path = reinterpret_cast<const char*>(s);
        into.insert(path);
        if (parents) into.insert(Parent(path));
    }
    FcStrListDone(list);
}

struct Store {
    bool loaded = false;
    std::string stamp;  // the file's state when it was read or written
    // the record of the file read, when it checked out
    std::vector<std::string> fileRecord;
    // the record of this process's configuration, taken when fontconfig loaded it; empty when
    // it could not be taken up to date (nothing is written then)
    std::vector<std::string> liveRecord;
    bool live = false;
    std::map<std::string, FaceChoice> answers;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string StorePath() { return SystemFolder() + "/facematch.dat"; }

// The answers of the file when it is whole and everything it was made from stands as it was.
void Load(Store& store) {
    std::string text;
    DWORD error = 0;
    if (!cgwin::ReadRegularFile(StorePath(), text, error) || text.size() > kMaxFileBytes) return;
    // the last line is "end\t<checksum of everything before it>\n"
    if (text.empty() || text.back() != '\n') return;
    const size_t endLine = text.rfind("\nend\t", text.size() - 2);
    if (endLine == std::string::npos) return;
    const std::string sum = text.substr(endLine + 5, text.size() - endLine - 6);
    char* stop = nullptr;
    errno = 0;
    const unsigned long long want = std::strtoull(sum.c_str(), &stop, 16);
    if (sum.empty() || errno != 0 || *stop != '\0' || want != Checksum(text, endLine + 1)) return;

    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos <= endLine && lines.size() <= kMaxLines) {
        const size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    if (lines.size() > kMaxLines || lines.empty() || lines[0] != kHeader) return;
    const std::vector<std::string> process = ProcessLines();
    if (process.empty() || lines.size() < 1 + process.size()) return;
    for (size_t i = 0; i < process.size(); ++i)
        if (lines[1 + i] != process[i]) return;

    std::vector<std::string> record(lines.begin() + 1, lines.begin() + 1 + long(process.size()));
    std::map<std::string, FaceChoice> answers;
    std::set<std::string> files;
    for (size_t i = 1 + process.size(); i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool font = line.compare(0, 5, "font\t") == 0;
        if (font || line.compare(0, 5, "file\t") == 0) {
            // the path follows the ninth tab
            size_t at = 0;
            for (int tabs = 0; tabs < 9 && at != std::string::npos; ++tabs)
                at = line.find('\t', at + (tabs ? 1 : 0));
            if (at == std::string::npos) return;
            const std::string path = line.substr(at + 1);
            if (path.empty() || FileLine(font ? "font" : "file", path) != line) return;
            if (font)
                files.insert(path);
            else
                record.push_back(line);
        } else if (line.compare(0, 6, "match\t") == 0) {
            const size_t a = line.find('\t', 6), b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b == std::string::npos) return;
            FaceChoice choice;
            const std::string index = line.substr(a + 1, b - a - 1);
            errno = 0;
            const long n = std::strtol(index.c_str(), &stop, 10);
            if (index.empty() || errno != 0 || *stop != '\0' || n < 0 || n > 0xFFFF) return;
            choice.index = int(n);
            choice.path = line.substr(b + 1);
            if (choice.path.empty()) return;
            answers[line.substr(6, a - 6)] = choice;
        } else {
            return;
        }
    }
    // every answer's font file is among what was checked
    for (const auto& [key, choice] : answers)
        if (!files.count(choice.path)) return;
    store.fileRecord = std::move(record);
    store.answers = std::move(answers);
}

void Save(const Store& store) {
    std::string text = std::string(kHeader) + "\n";
    std::set<std::string> fonts;
    for (const auto& [key, choice] : store.answers) {
        if (!Storable(key) || !Storable(choice.path)) return;
        fonts.insert(choice.path);
    }
    for (const std::string& line : store.liveRecord) text += line + "\n";
    for (const std::string& font : fonts) text += FileLine("font", font) + "\n";
    for (const auto& [key, choice] : store.answers)
        text += "match\t" + key + "\t" + std::to_string(choice.index) + "\t" + choice.path + "\n";
    char sum[32];
    std::snprintf(sum, sizeof sum, "end\t%016llx\n",
                  static_cast<unsigned long long>(Checksum(text, text.size())));
    text += sum;

    const std::string folder = SystemFolder();
    mkdir(folder.c_str(), 0777);  // the platform's folder, made here when nothing made it yet
    std::string temp = folder + "/facematch.XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), StorePath().c_str()) != 0) unlink(temp.c_str());
}

}  // namespace

// Reads the file when it was not read yet or has changed since (another process wrote it).
void Refresh(Store& store) {
    std::string stamp = FileLine("file", StorePath());
    if (store.loaded && stamp == store.stamp) return;
    store.loaded = true;
    store.stamp = std::move(stamp);
    store.fileRecord.clear();
    store.answers.clear();
    Load(store);
}

bool StoredMatch(const std::string& key, FaceChoice& out) {
    Store& store = TheStore();
    Refresh(store);
    auto it = store.answers.find(key);
    if (it == store.answers.end()) return false;
    out.path = it->second.path;
    out.index = it->second.index;
    return true;
}

void NoteFontconfigLoaded() {
    Store& store = TheStore();
    std::vector<std::string> record = ProcessLines();
    if (record.empty()) return;
    std::set<std::string> paths;
    AddList(FcConfigGetConfigFiles(nullptr), paths, true);
    AddList(FcConfigGetConfigDirs(nullptr), paths, true);
    AddList(FcConfigGetFontDirs(nullptr), paths, false);
    // the user's places that the standard configuration includes when they exist
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && *xdg ? xdg : home && *home ? std::string(home) + "/.config" : "";
    if (!config.empty()) {
        paths.insert(config);
        paths.insert(config + "/fontconfig");
        paths.insert(config + "/fontconfig/conf.d");
    }
    if (home && *home) {
        paths.insert(std::string(home) + "/.fonts.conf");
        paths.insert(std::string(home) + "/.fonts.conf.d");
    }
    for (const std::string& path : paths) {
        if (!Storable(path)) return;
        record.push_back(FileLine("file", path));
    }
    // only a configuration that nothing changed while it was read is recorded
    if (FcConfigUptoDate(nullptr) != FcTrue) return;
    store.liveRecord = std::move(record);
    store.live = true;
}

void StoreMatch(const std::string& key, const FaceChoice& choice) {
    Store& store = TheStore();
    if (!store.live) return;
    Refresh(store);
    // answers of the file read are kept only when they were made from this configuration
    if (store.fileRecord != store.liveRecord) {
        store.answers.clear();
        store.fileRecord = store.liveRecord;
    }
    if (store.answers.size() >= kMaxAnswers && !store.answers.count(key)) return;
    FaceChoice& kept = store.answers[key];
    kept.path = choice.path;
    kept.index = choice.index;
    Save(store);
    store.stamp = FileLine("file", StorePath());
}

}  // namespace gdi
