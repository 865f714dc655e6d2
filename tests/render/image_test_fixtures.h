// Fixtures for the picture tests: a temporary folder, ImageMagick's convert to make files the
// system did not write, and a little-endian byte writer for hand-made files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace picture_test {

namespace fs = std::filesystem;

inline fs::path FreshFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("cg_pictures_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs convert with the arguments; a missing convert fails the test (the installer provides it).
inline void Convert(const std::string& arguments) {
    static const bool present = std::system("convert -version > /dev/null 2>&1") == 0;
    ASSERT_TRUE(present) << "ImageMagick's convert is needed to make the picture fixtures; "
                            "install it with scripts/install-deps.sh";
    const std::string command = "convert " + arguments + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Little-endian fields appended to a byte vector.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(unsigned v) { b.push_back(uint8_t(v)); return *this; }
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& fill(size_t n, uint8_t v = 0) { b.insert(b.end(), n, v); return *this; }
};

// ARGB of red, green, blue and alpha.
constexpr uint32_t Argb(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return (uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace picture_test
