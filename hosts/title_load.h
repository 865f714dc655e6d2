// What the host programs share at start: their error, their three answers for a title file
// they refuse (it cannot be opened, it is not a title file, it is damaged) and the loading of
// the title they play. The answers use only the platform, so the importer host, which
// links no more, gives the same words.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "model/title_files.h"
#include "platform/win/paths.h"

namespace hoststart {

// A failure that ends the program with its one-line message.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline bool IsProjectName(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".lst";
}

inline std::string NotTitle(const std::string& path) {
    return path + (IsProjectName(path) ? " is not a title project file" : " is not an animation title file");
}

inline std::string Damaged(const std::string& path) {
    return path + " is damaged: cut short or holding values no title has";
}

// Why a file is refused before any reader sees it: one that cannot be opened, or one whose
// header is no title's. Empty when it is worth reading. Special files are refused unopened,
// and the file is opened without waiting, so that a pipe or a device never blocks.
inline std::string RefusalOf(const std::string& path) {
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) return "cannot open " + path + ": no such file";
    if (std::filesystem::is_directory(st)) return "cannot open " + path + ": it is a folder";
    if (!std::filesystem::is_regular_file(st)) return NotTitle(path) + " (not a regular file)";
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
    ScreenFileHeader header{};
    const ssize_t got = pread(fd, &header, sizeof header, 0);
    close(fd);
    if (IsProjectName(path)) {
        if (got < ssize_t(kSignatureCompared) || !TitleSignatureMatches(header.signature)) return NotTitle(path);
    } else if (got < ssize_t(offsetof(ScreenFileHeader, magic) + sizeof header.magic) ||
               !IsScreenFileHeader(header)) {
        return NotTitle(path);
    }
    return std::string();
}

// Loads the title project (.lst) or animation title file (any other name) at the Linux path.
inline void LoadTitleFile(const std::string& file) {
    const std::string refusal = RefusalOf(file);
    if (!refusal.empty()) throw HostError(refusal);
    std::string name = WindowsNameForPath(file);
    const int status = IsProjectName(file) ? LoadProjectStatus(name.c_str()) : LoadScreenFileStatus(name.c_str(), 0);
    if (status == SFS_CANNOT_OPEN) throw HostError("cannot open " + file);
    if (status == SFS_NOT_TITLE) throw HostError(NotTitle(file));
    if (status != SFS_READ) throw HostError(Damaged(file));
}

}  // namespace hoststart
