// Font files installed at run time, the enumeration of faces, and text output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tiny_symbol_font.h"
#include "platform/win/paths.h"
#include "platform/win/windows.h"

namespace {

// Each FIXED is written fraction first, so {0, 1} is 1.0 and {0, 0} is 0; the matrix leaves glyphs
// unscaled and unrotated.
const MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The LPARAM carries the address of the caller's vector, which must hold exactly this pair type
// for the cast to be valid. Returning 1 keeps the enumeration going; 0 would end it after the
// first face.
int CollectFace(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM out) {
    auto* list = reinterpret_cast<std::vector<std::pair<std::string, int>>*>(out);
    EXPECT_EQ(type, DWORD(TRUETYPE_FONTTYPE));
    EXPECT_GT(tm->tmHeight, 0);
    list->push_back({lf->lfFaceName, lf->lfCharSet});
    return 1;
}

// A negative charset matches the face under whichever character set it was reported, so a false
// result with -1 means the name is absent altogether.
bool Listed(const std::vector<std::pair<std::string, int>>& list, const std::string& face, int charset) {
    for (auto& [f, c] : list)
        if (f == face && (charset < 0 || c == charset)) return true;
    return false;
}

}  // namespace

TEST(GdiText, SymbolFontInstalledAtRunTimeIsFoundByItsFace) {
    const char* windowsName = "C:\\symbol\\TinySym.ttf";
    const std::string path = MapWindowsPath(windowsName);
    cgtest::WriteTinySymbolFont(path, "Tiny Symbol");
    HDC dc = CreateCompatibleDC(nullptr);
    // The font is created afresh on every call, so the face name is looked up again each time; the
    // call after RemoveFontResourceA relies on that. A null buffer of size 0 asks only for the
    // outline's size, while gm is filled in all the same. The old font goes back into the DC
    // before DeleteObject, because a selected font must not be deleted.
    auto measure = [&](UINT code, GLYPHMETRICS& gm) {
        // A negative height sets the em itself, not the cell, to 40 pixels.
        HFONT f = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, PROOF_QUALITY, 0, "Tiny Symbol");
        HGDIOBJ old = SelectObject(dc, f);
        DWORD r = GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
        SelectObject(dc, old);
        DeleteObject(f);
        return r;
    };
    ASSERT_EQ(AddFontResourceA(windowsName), 1);
    GLYPHMETRICS gm{};
    ASSERT_NE(measure('A', gm), GDI_ERROR);
    EXPECT_EQ(gm.gmBlackBoxX, 32u);  // the square, 800 of 1000 units at 40 pixels
    EXPECT_EQ(gm.gmBlackBoxY, 32u);
    // At 0.04 pixel a unit, an origin of 4 pixels is 100 font units, and the advance of 40 pixels
    // is the full em of 1000.
    EXPECT_EQ(gm.gmptGlyphOrigin.x, 4);
    EXPECT_EQ(gm.gmCellIncX, 40);
    ASSERT_NE(measure('B', gm), GDI_ERROR);
    EXPECT_EQ(gm.gmBlackBoxX, 32u);
    EXPECT_NE(measure('C', gm), GDI_ERROR);  // no glyph for it: the face's default glyph, as GDI gives

    std::vector<std::pair<std::string, int>> faces;
    LOGFONTA want{};
    want.lfCharSet = SYMBOL_CHARSET;
    // The face name in the zeroed LOGFONTA is empty, so the families are filtered by character set
    // alone.
    EnumFontFamiliesExA(dc, &want, CollectFace, LPARAM(&faces), 0);
    EXPECT_TRUE(Listed(faces, "Tiny Symbol", SYMBOL_CHARSET));
    EXPECT_FALSE(Listed(faces, "Liberation Sans", -1));

    EXPECT_TRUE(RemoveFontResourceA(windowsName));
    // One add is matched by one remove, so a second remove finds nothing to take away.
    EXPECT_FALSE(RemoveFontResourceA(windowsName));
    // the name now goes to a stand-in face, whose 'A' is a letter, not the square
    ASSERT_NE(measure('A', gm), GDI_ERROR);
    EXPECT_NE(gm.gmBlackBoxY, 32u);
    EXPECT_EQ(AddFontResourceA("C:\\symbol\\Missing.ttf"), 0);
    // a FIFO in a font's place is refused at once, never waited on
    ASSERT_EQ(mkfifo(MapWindowsPath("C:\\symbol\\Pipe.ttf").c_str(), 0600), 0);
    EXPECT_EQ(AddFontResourceA("C:\\symbol\\Pipe.ttf"), 0);
    // A FIFO left behind would make mkfifo fail with EEXIST on the next run in the same folder.
    std::filesystem::remove(MapWindowsPath("C:\\symbol\\Pipe.ttf"));
    DeleteDC(dc);
    std::filesystem::remove(path);
}

TEST(GdiText, EnumerationNamesFamiliesWithTheirCharacterSets) {
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<std::pair<std::string, int>> all;
    // A null family name asks for one entry per family, while a name, as with Liberation Serif
    // below, asks for one entry per style of that family.
    EnumFontFamiliesA(dc, nullptr, CollectFace, LPARAM(&all));
    EXPECT_TRUE(Listed(all, "Liberation Sans", ANSI_CHARSET));
    EXPECT_TRUE(Listed(all, "宋体", GB2312_CHARSET));
    EXPECT_TRUE(Listed(all, "Arial", -1));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].first, all[j].first) << "one call per family";
    std::vector<std::pair<std::string, int>> styles;
    EnumFontFamiliesA(dc, "Liberation Serif", CollectFace, LPARAM(&styles));
    EXPECT_EQ(styles.size(), 4u);  // regular, bold, italic, bold italic
    std::vector<std::pair<std::string, int>> chinese;
    LOGFONTA want{};
    want.lfCharSet = GB2312_CHARSET;
    EnumFontFamiliesExA(dc, &want, CollectFace, LPARAM(&chinese), 0);
    EXPECT_TRUE(Listed(chinese, "AR PL UKai CN", GB2312_CHARSET));
    EXPECT_FALSE(Listed(chinese, "Liberation Mono", -1));
    // a callback returning 0 stops the enumeration and is the result
    int calls = 0;
    // The lambda captures nothing, so that it converts to a plain callback pointer; the counter
    // travels through the LPARAM instead.
    auto stop = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM n) {
        ++*reinterpret_cast<int*>(n);
        return 0;
    };
    EXPECT_EQ(EnumFontFamiliesA(dc, nullptr, stop, LPARAM(&calls)), 0);
    EXPECT_EQ(calls, 1);
    DeleteDC(dc);
}

TEST(GdiText, TextOutDrawsAntialiasedClippedText) {
    const int w = 120, h = 40;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    // The negative height makes the bitmap top-down, so px[y * w + x] is row y counted from the
    // top. Rows of 32-bit pixels need no padding, so the stride is exactly w.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    uint32_t* px = static_cast<uint32_t*>(p);
    HGDIOBJ oldBm = SelectObject(dc, bm);
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "黑体");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size{};
    // The length counts bytes, not characters: A and b take one each and 中 takes two, the pair
    // 0xD6D0 measured below.
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Ab中", 4, &size));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(size.cy, tm.tmHeight);
    GLYPHMETRICS gm{};
    GetGlyphOutlineA(dc, 0xD6D0, GGO_METRICS, &gm, 0, nullptr, &kIdentity);
    EXPECT_GT(size.cx, gm.gmCellIncX + 10);

    // Finds the box of all pixels that differ from back. Its right and bottom are the last pixels
    // drawn, not one past them as is usual for a RECT, and if nothing was drawn it stays inverted,
    // with left at w and right at -1. The result counts pixels whose blue is neither 0 nor 255,
    // which tells of smoothed edges only for white text on black.
    auto bounds = [&](uint32_t back, RECT& r) {
        r = {w, h, -1, -1};
        int partial = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[y * w + x] != back) {
                    r.left = std::min<LONG>(r.left, x), r.right = std::max<LONG>(r.right, x);
                    r.top = std::min<LONG>(r.top, y), r.bottom = std::max<LONG>(r.bottom, y);
                    uint32_t g = px[y * w + x] & 0xFF;
                    partial += g > 0 && g < 255;
                }
        return partial;
    };
    std::fill(px, px + w * h, 0u);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(dc, 10, 5, "Ab中", 4));
    RECT r;
    EXPECT_GT(bounds(0, r), 5);  // anti-aliased edges
    EXPECT_GE(r.left, 10);
    EXPECT_LE(r.right, 10 + size.cx);
    EXPECT_GE(r.top, 5);
    EXPECT_LT(r.bottom, 5 + tm.tmHeight);
    // clipped to the DC's clip
    std::fill(px, px + w * h, 0u);
    IntersectClipRect(dc, 0, 0, 25, h);
    TextOutA(dc, 10, 5, "Ab中", 4);
    bounds(0, r);
    // The clip's right edge of 25 is exclusive, so column 24 is the last that may be drawn.
    EXPECT_LE(r.right, 24);
    // A null region takes the clip away again; otherwise the drawing below would still be cut at
    // column 25.
    SelectClipRgn(dc, nullptr);
    // an opaque background fills the text cell
    std::fill(px, px + w * h, 0u);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    TextOutA(dc, 10, 5, "Ab", 2);
    // A COLORREF keeps red in its low byte but a 32-bit DIB pixel keeps blue there, so RGB(0, 0,
    // 255) is stored as 0x000000FF. The samples are the first row of the cell, its last row, and
    // the row just below, which must stay black.
    EXPECT_EQ(px[5 * w + 10], 0x000000FFu);
    EXPECT_EQ(px[(5 + tm.tmHeight - 1) * w + 10], 0x000000FFu);
    EXPECT_EQ(px[(5 + tm.tmHeight) * w + 10], 0u);
    // aligned on the baseline and from the right
    std::fill(px, px + w * h, 0u);
    SetBkMode(dc, TRANSPARENT);
    // The point (100, 30) now means the right end of the text and its baseline. Neither A nor b
    // has a descender, so the lowest ink must lie at the baseline or just above it, in rows 27 to
    // 30.
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    TextOutA(dc, 100, 30, "Ab", 2);
    bounds(0, r);
    EXPECT_LE(r.right, 100);
    EXPECT_LE(r.bottom, 30);
    EXPECT_GE(r.bottom, 27);
    // The DC must let go of the font and the bitmap before they are deleted. Deleting the bitmap
    // also frees the memory px points to.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBm);
    DeleteObject(font);
    DeleteObject(bm);
    DeleteDC(dc);
}
