// The quote pages over the simulated card, from quote files in a folder of the test's own,
// with text in the pinned faces and page backgrounds that the test paints.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "generators/quote_pages.h"
#include "generators/quote_table.h"
#include "model/title_model.h"
#include "platform/win/gdi.h"
#include "playout/card_fixture.h"
#include "quote_folder.h"

namespace quotefiles {

// A frame-size uncompressed TGA of one colour (top-down rows).
inline void WriteTga(const std::filesystem::path& file, int w, int h, uint32_t argb) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(w), bytes[13] = uint8_t(w >> 8);
    bytes[14] = uint8_t(h), bytes[15] = uint8_t(h >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(argb >> (8 * b)));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class QuotePagesTest : public cgtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        g_glyphDC = CreateCompatibleDC(nullptr);
        SetBkMode(g_glyphDC, TRANSPARENT);
        std::strcpy(g_fontTemplate.faceChinese, "黑体");
        std::strcpy(g_fontTemplate.faceWestern, "Arial");
        g_fontTemplate.charsetChinese = 134;
        folder = std::make_unique<QuoteFolder>();
        std::filesystem::create_directory(folder->path / "libs");
        std::strcpy(g_programDir, WindowsNameForPath(folder->path.string()).c_str());
    }
    void TearDown() override {
        pages.reset();
        folder.reset();
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
        CardTest::TearDown();
    }
    // Background slot n painted in one colour (before the pages are made).
    // (the name as it stands on disk, UTF-8)
    void Background(const char8_t* name, uint32_t argb) const {
        WriteTga(folder->path / "libs" / std::filesystem::path(name), 720, 576, argb);
    }
    void Load(const std::vector<Quote>& shanghai, const std::vector<Quote>& shenzhen) {
        folder->WriteQuotes(shanghai, shenzhen);
        table.Load();
        pages = std::make_unique<CQuotePages>(&table);
    }
    // Pixels of exactly that colour in the inclusive box of the page frame (or the card).
    int Count(uint32_t colour, int left, int top, int right, int bottom, bool onCard = false) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += (onCard ? Card(x, y) : pages->m_frame[y * 720 + x]) == colour;
        return n;
    }
    // Press (and release) a key after ms of program time, inside whatever loop pumps then.
    static void PressAfter(int key, UINT ms) {
        const UINT_PTR id = SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            const int pressed = Pending()[id];
            ::cgtest::KeyDown(pressed);
            ::cgtest::KeyUp(pressed);
        });
        Pending()[id] = key;
    }
    static std::map<UINT_PTR, int>& Pending() {
        static std::map<UINT_PTR, int> keys;
        return keys;
    }
    uint64_t Blanks() const { return xomsim_blank_count(); }

    std::unique_ptr<QuoteFolder> folder;
    CQuoteTable table;
    std::unique_ptr<CQuotePages> pages;
};

}  // namespace quotefiles
