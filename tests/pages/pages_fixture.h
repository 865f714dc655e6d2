// A program folder of its own for each test of the pages and their libraries, the title model
// and the windows reset around it, and helpers to read the files the libraries write.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/user.h"

namespace pages_test {

namespace fs = std::filesystem;

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        folder = fs::temp_directory_path() / ("cg_pages_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
        for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
        g_screenCount = 1;
    }
    void TearDown() override {
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        cgtest::ResetTitleModel();
        fs::remove_all(folder);
    }

    std::string Lib(const char* name) const { return (folder / "libs" / name).string(); }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static int32_t I32(const std::vector<uint8_t>& bytes, size_t at) {
        int32_t v = 0;
        if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    static void PutI32(const std::string& path, size_t at, int32_t value) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at));
        f.write(reinterpret_cast<const char*>(&value), 4);
    }
    static std::string Text(const std::vector<uint8_t>& bytes, size_t at) {
        return at < bytes.size() ? std::string(reinterpret_cast<const char*>(bytes.data() + at)) : std::string();
    }

    // A text unit of screen s, appended to the table.
    static CTitleUnit* AddText(int s, const char* text, int x = 100, int y = 100) {
        auto* u = new CTitleUnit(nullptr, &g_fontTemplate, x, y, x + 120, y + 60);
        u->m_screen = s;
        std::snprintf(u->m_text, sizeof u->m_text, "%s", text);
        g_unitTable[g_unitCount++] = u;
        return u;
    }
    // A line drawing (kind 10) of screen s through the points.
    static CTitleUnit* AddDrawing(int s, const std::vector<POINT>& points) {
        auto* u = new CTitleUnit(nullptr, points.data(), int(points.size()), 0);
        u->m_screen = s;
        g_unitTable[g_unitCount++] = u;
        return u;
    }

    fs::path folder;
};

}  // namespace pages_test
