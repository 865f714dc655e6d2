// A fresh folder per test: drive C: is <folder>/drives/c and the current directory is C:\.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/kernel.h"
#include "platform/win/paths.h"

// A UTF-8 literal as the bytes Linux sees (other literals are GBK).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = SystemFolder() + "/" + info->test_suite_name() + "." + info->name();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/drives/c");
        SetDriveRoot(root + "/drives");
        ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
        c = root + "/drives/c";
    }
    void TearDown() override {
        SetCurrentDirectoryA(root.c_str());
        SetDriveRoot("");
    }

    // Writes a file below drive C: (path relative to it, UTF-8).
    void Put(const std::string& rel, const std::string& bytes = "") {
        std::filesystem::path p = c + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string Slurp(const std::string& rel) {
        std::ifstream in(c + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;  // the test's folder
    std::string c;     // the folder of drive C:
};
