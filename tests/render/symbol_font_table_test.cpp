// The symbol font table and symbol units, with tiny symbol fonts written into the program
// folder's "symbol" folder: 'A' is a square, 'B' a triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/model_reset.h"
#include "common/tiny_symbol_font.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"
#include "platform/win/windows.h"
#include "render/symbol_font_table.h"

namespace {

constexpr char kProgramDir[] = "C:\\zolsym";
constexpr uint32_t kFaceColour = 0xFFFCFCFC;  // a new unit's face

std::string SymbolFile(const char* file) {
    return std::string(kProgramDir) + "\\symbol\\" + file;
}

class SymbolFonts : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        std::snprintf(g_programDir, sizeof g_programDir, "%s", kProgramDir);
        // entries 0 and 10 of the table; entry 3 ("Charting.ttf") is left missing
        cgtest::WriteTinySymbolFont(MapWindowsPath(SymbolFile("Amslan.ttf").c_str()), "Amslan");
        cgtest::WriteTinySymbolFont(MapWindowsPath(SymbolFile("Sports&H.ttf").c_str()),
                                    "Sports&Hobbies");
        dc = CreateCompatibleDC(nullptr);
    }
    void TearDown() override {
        DeleteDC(dc);
        std::filesystem::remove_all(
            std::filesystem::path(MapWindowsPath(SymbolFile("Amslan.ttf").c_str())).parent_path());
        cgtest::ResetTitleModel();
    }
    // The black box of code in the table's current font (GDI_ERROR height when none).
    GLYPHMETRICS Measure(const CSymbolFontTable& table, UINT code) {
        static const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS gm{};
        HGDIOBJ old = SelectObject(dc, table.GetFont());
        if (GetGlyphOutlineA(dc, code, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR)
            gm.gmBlackBoxY = GDI_ERROR;
        SelectObject(dc, old);
        return gm;
    }
    // Whether the file is still added: removing it answers so (and takes it away).
    static bool StillAdded(const char* file) {
        return RemoveFontResourceA(SymbolFile(file).c_str()) != FALSE;
    }
    HDC dc = nullptr;
};

// A selection adds the entry's file and makes its face; the next selection removes the first
// file; an index outside the table is refused and leaves the selection as it was; the
// destructor removes the last file.
TEST_F(SymbolFonts, SelectingAddsAndRemovesTheFontFiles) {
    {
        CSymbolFontTable table;
        EXPECT_EQ(table.GetFont(), nullptr);
        EXPECT_EQ(table.GetSelected(), -1);

        ASSERT_TRUE(table.SelectFont(0, 40, 20));
        EXPECT_TRUE(table.IsInstalled());
        ASSERT_NE(table.GetFont(), nullptr);
        EXPECT_EQ(Measure(table, 'A').gmBlackBoxY, 32u);  // the square at 0.8 of 40 pixels

        ASSERT_TRUE(table.SelectFont(10, 50, 25));
        EXPECT_EQ(table.GetSelected(), 10);
        EXPECT_TRUE(table.IsInstalled());
        EXPECT_EQ(Measure(table, 'A').gmBlackBoxY, 40u);
        EXPECT_FALSE(StillAdded("Amslan.ttf"));

        const HFONT font = table.GetFont();
        for (int bad : {-1, 30, 255, -2147483647 - 1}) {
            EXPECT_FALSE(table.SelectFont(bad, 40, 20)) << bad;
            EXPECT_EQ(table.GetFont(), font) << bad;
            EXPECT_EQ(table.GetSelected(), 10) << bad;
            EXPECT_TRUE(table.IsInstalled()) << bad;
        }
        EXPECT_EQ(Measure(table, 'A').gmBlackBoxY, 40u);
    }
    EXPECT_FALSE(StillAdded("Sports&H.ttf"));
}

// A missing file only clears the installed flag: the font is still made, by a face that the
// font mapper substitutes, and nothing is removed for it afterwards.
TEST_F(SymbolFonts, MissingFileStillMakesAFont) {
    CSymbolFontTable table;
    ASSERT_TRUE(table.SelectFont(3, 40, 20));
    EXPECT_FALSE(table.IsInstalled());
    ASSERT_NE(table.GetFont(), nullptr);
    EXPECT_EQ(table.GetSelected(), 3);
    EXPECT_NE(Measure(table, 'A').gmBlackBoxY, 32u);  // not the tiny font's square

    // the file of entry 0 added by someone else stays added when this table moves on
    ASSERT_EQ(AddFontResourceA(SymbolFile("Amslan.ttf").c_str()), 1);
    ASSERT_TRUE(table.SelectFont(10, 40, 20));
    EXPECT_TRUE(StillAdded("Amslan.ttf"));
}

std::unique_ptr<CTitleUnit> SymbolUnit(unsigned char code, unsigned char font, int angle = 0) {
    auto unit = std::make_unique<CTitleUnit>(nullptr, nullptr, 100, 100, 300, 160);
    unit->SetKind(UK_SYMBOL);
    const char text[] = {0x13, static_cast<char>(code), static_cast<char>(font), 0};
    std::memcpy(unit->m_text, text, sizeof text);
    unit->m_charWidth = 40;
    unit->m_charHeight = 40;
    unit->m_originX = 100;
    unit->m_originY = 100;
    unit->m_angle = angle;
    unit->Relayout();
    return unit;
}

struct FaceBox {
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double fill() const {
        return count ? double(count) / ((right - left + 1) * (bottom - top + 1)) : 0.0;
    }
};

FaceBox FacePixels(const CTitleUnit& u) {
    FaceBox box;
    for (int y = 0; y < u.m_pieceHeight[0]; ++y)
        for (int x = 0; x < u.m_pieceWidth[0]; ++x)
            if (u.m_pieceImage[0][y * u.m_pieceWidth[0] + x] == kFaceColour) {
                ++box.count;
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// A symbol unit is one cell-sized piece with the symbol font's character at the glyph
// origin; the font index 10 is the byte of a line feed and still selects entry 10; the
// symbol stands upright at the same place whatever the unit's angle; the font file is
// removed again after the render.
TEST_F(SymbolFonts, SymbolUnitShowsTheSymbolFontsCharacter) {
    struct Case {
        unsigned char code, font;
        int angle;
        bool square;
    } cases[] = {
        {'A', 0, 0, true},
        {'B', 0, 0, false},
        {'A', 0, 30, true},
        {'A', 10, 0, true},
        {'B', 10, 0, false},
    };
    FaceBox upright;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " of font " << int(c.font) << " at " << c.angle);
        // only entry 10's file can draw the font-10 symbols
        if (c.font == 10) std::filesystem::remove(MapWindowsPath(SymbolFile("Amslan.ttf").c_str()));
        auto u = SymbolUnit(c.code, c.font, c.angle);
        u->Render(3);
        ASSERT_EQ(u->m_pieceCount, 1);
        EXPECT_EQ(u->m_pieceWidth[0], u->m_cellWidth);
        EXPECT_EQ(u->m_pieceHeight[0], u->m_cellHeight);
        EXPECT_EQ(u->m_pieceX[0], u->m_originX - u->m_glyphOriginX - u->m_rect.left);
        const FaceBox box = FacePixels(*u);
        // the font is made 38 pixels high: the symbol's box is 0.8 of that, from the top of
        // the character box
        EXPECT_NEAR(box.bottom - box.top + 1, 30, 2);
        if (c.square) {
            EXPECT_NEAR(box.top, u->m_glyphOriginY, 1);
            EXPECT_GT(box.fill(), 0.9);
        } else {
            EXPECT_LT(box.fill(), 0.7);
        }
        if (c.angle == 0 && c.font == 0 && c.square) upright = box;
        if (c.angle != 0) {
            EXPECT_EQ(box.left, upright.left);
            EXPECT_EQ(box.top, upright.top);
        }
        EXPECT_FALSE(StillAdded(c.font == 0 ? "Amslan.ttf" : "Sports&H.ttf"));
    }
}

// Symbols that cannot be drawn from their font still leave one piece: an index beyond the
// table and a text without a code give an empty one, a missing file a substituted face.
TEST_F(SymbolFonts, SymbolUnitWithoutItsFont) {
    for (unsigned char font : {30, 200}) {
        auto u = SymbolUnit('A', font);
        u->Render(3);
        ASSERT_EQ(u->m_pieceCount, 1) << int(font);
        EXPECT_EQ(FacePixels(*u).count, 0) << int(font);
    }
    auto empty = SymbolUnit(0, 0);
    empty->Render(3);
    ASSERT_EQ(empty->m_pieceCount, 1);
    EXPECT_EQ(FacePixels(*empty).count, 0);

    auto missing = SymbolUnit('A', 3);
    missing->Render(3);
    ASSERT_EQ(missing->m_pieceCount, 1);
    EXPECT_LT(FacePixels(*missing).fill(), 0.9);  // whatever face stands in, not the square
}

}  // namespace
