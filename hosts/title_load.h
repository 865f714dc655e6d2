// What the host programs share at start: their error and the loading of the title they play.
#pragma once

#include <cctype>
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

// Loads the title project (.lst) or animation title file (any other name) at the Linux path.
inline void LoadTitleFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw HostError("no title file at " + file);
    std::string name = WindowsNameForPath(file);
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    bool loaded = ext == ".lst" ? LoadProject(name.c_str()) == 1 : LoadScreenFile(name.c_str(), 0);
    if (!loaded) throw HostError("cannot read the title file " + file);
}

}  // namespace hoststart
