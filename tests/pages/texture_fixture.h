// The texture page and the 2D page in a test frame, with a program folder on drive C: and
// small picture files to list.
#pragma once

#include <fstream>
#include <memory>
#include <vector>

#include "pages/style_state.h"
#include "pages_fixture.h"
#include "platform/win/paths.h"
#include "test_frame.h"

namespace pages_test {

// A 24-bit BMP of one colour; `claimedRows` above h writes a header that claims more rows
// than the file holds.
inline void WriteBmp(const fs::path& file, int w, int h, uint32_t rgb, int claimedRows = 0) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54, 0);
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = uint8_t(v >> (8 * b));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, uint32_t(54 + stride * h));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(claimedRows ? claimedRows : h));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int b = 0; b < 3; ++b) bytes.push_back(uint8_t(rgb >> (8 * b)));
        for (int p = w * 3; p < stride; ++p) bytes.push_back(0);
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A BMP of w x h at the depth, the bytes of row y given by pixel(x, y); 8-bit pictures get a
// grey table.
template <class Pixel>
void WriteGreyBmp(const fs::path& file, int w, int h, int bpp, Pixel pixel) {
    const int stride = ((w * bpp + 31) / 32) * 4, table = bpp == 8 ? 1024 : 0;
    std::vector<uint8_t> bytes(54 + size_t(table), 0);
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = uint8_t(v >> (8 * b));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, uint32_t(bytes.size() + size_t(stride) * h));
    put32(10, uint32_t(54 + table));
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    bytes[26] = 1;
    bytes[28] = uint8_t(bpp);
    for (int i = 0; i < table / 4; ++i) bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = uint8_t(i);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) bytes.push_back(uint8_t(pixel(x, y)));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteTga(const fs::path& file, int w, int h, uint32_t argb) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(w), bytes[13] = uint8_t(w >> 8);
    bytes[14] = uint8_t(h), bytes[15] = uint8_t(h >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(argb >> (8 * b)));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class TexturePagesTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        SetDriveRoot((folder / "drives").string());
        program = folder / "drives" / "c" / "prog";
        effect = program / "images" / "effect";
        fs::create_directories(effect);
        fs::create_directories(program / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", "C:\\prog");
        g_templateUnit = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 100, 60);
        g_textureFile[0] = 0;
        g_fillLayer = 0;
        frame = std::make_unique<TestFrame>();
    }
    void TearDown() override {
        frame.reset();
        SetDriveRoot("");
        fs::remove(fs::path(SystemFolder()) / "drives.ini");
        PagesTest::TearDown();
    }
    // A library file of the program folder.
    std::string ProgLib(const char* name) const { return (program / "libs" / name).string(); }
    void DriveSettings(const std::string& text) { std::ofstream(fs::path(SystemFolder()) / "drives.ini") << text; }
    // A page made as its host makes it: from its template, then placed where the panel shows
    // it (clear of the frame's combo).
    template <class Page>
    std::unique_ptr<Page> Open(UINT templateId, int w, int h) {
        auto page = std::make_unique<Page>();
        EXPECT_TRUE(page->Create(templateId, CWnd::FromHandle(frame->hwnd)));
        page->SetWindowPos(nullptr, 802, 90, w, h, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        cgtest::PumpPending();
        return page;
    }
    static POINT ScreenPoint(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    // A press at a client point, a move of (dx, dy) and the release.
    static void Drag(HWND hwnd, int x, int y, int dx, int dy) {
        const POINT a = ScreenPoint(hwnd, x, y);
        cgtest::MouseMove(a.x, a.y);
        cgtest::MouseButton(0, true, a.x, a.y);
        cgtest::PumpPending();
        cgtest::MouseMove(a.x + dx, a.y + dy);
        cgtest::PumpPending();
        cgtest::MouseButton(0, false, a.x + dx, a.y + dy);
        cgtest::PumpPending();
    }

    fs::path program;
    fs::path effect;
    std::unique_ptr<TestFrame> frame;
};

}  // namespace pages_test
