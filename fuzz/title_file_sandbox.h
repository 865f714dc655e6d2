// A private folder for the title file readers' fuzz targets: the system folder and the
// current directory point into it, each input is written there as a file, and the folder
// is removed when the program ends.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"

class TitleFileSandbox {
public:
    explicit TitleFileSandbox(const char* fileName) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cg_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_dir = pattern;
        std::filesystem::create_directory(m_dir / "system");
        setenv("ZOLCG_SYSTEM_DIR", (m_dir / "system").c_str(), 1);
        SetCurrentDirectoryA(WindowsNameForPath(m_dir.string()).c_str());
        m_file = m_dir / fileName;
        m_name = WindowsNameForPath(m_file.string());
    }
    ~TitleFileSandbox() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TitleFileSandbox(const TitleFileSandbox&) = delete;
    TitleFileSandbox& operator=(const TitleFileSandbox&) = delete;

    // Writes the input as the file and gives its Windows name.
    const char* Write(const uint8_t* data, size_t size) {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return m_name.c_str();
    }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
    std::string m_name;
};
