// Fonts and glyph outlines with the pinned Debian fonts: the conventions the glyph
// rasteriser and the text layout rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/win/paths.h"
#include "platform/win/windows.h"

namespace {

// FIXED holds the fraction first and the whole part second, so {0, 1} is 1.0 and the diagonal
// leaves glyphs unscaled. GetGlyphOutlineA needs a matrix even when nothing is transformed.
const MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// Packs the first character into the form GetGlyphOutlineA takes, lead byte high: the bytes CB CE
// become 0xCBCE, and 'A' stays 0x41. The text must be GBK bytes; UTF-8 would give the first two
// bytes of a longer sequence. Reading through unsigned char keeps bytes from 0x80 up from turning
// negative.
UINT Code(const char* gbk) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(gbk);
    return p[0] >= 0x80 ? UINT(p[0]) << 8 | p[1] : p[0];
}

// Each test gets one memory DC. Use adds a font and selects it, Metrics and Fetch read glyphs
// through whichever font was selected last, and TearDown frees all the fonts together, so a test
// may call Use as often as it likes.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateCompatibleDC(nullptr); }
    void TearDown() override {
        // The DC's first font goes back before the deletions, so that none of the test's fonts is
        // still selected when it is deleted.
        if (old) SelectObject(dc, old);
        for (HFONT f : fonts) DeleteObject(f);
        DeleteDC(dc);
    }
    // A negative height is the em and a positive one the whole cell, width 0 keeps the natural
    // proportions, and escapement is in tenths of a degree, counter-clockwise.
    void Use(int height, int width, int escapement, int charset, const char* face) {
        HFONT f = CreateFontA(height, width, escapement, 0, FW_NORMAL, 0, 0, 0, DWORD(charset),
                              0, 0, PROOF_QUALITY, 0, face);
        // A failure here leaves Use only, not the calling test, which would go on with the font
        // selected before.
        ASSERT_NE(f, nullptr);
        fonts.push_back(f);
        HGDIOBJ prev = SelectObject(dc, f);
        // Only the first call sees the DC's original font; later ones get back a font of this
        // fixture, which must not replace it.
        if (!old) old = prev;
    }
    GLYPHMETRICS Metrics(UINT code) {
        GLYPHMETRICS gm{};
        // Only GDI_ERROR means failure; no buffer is passed, as this format has no glyph data to
        // copy.
        EXPECT_NE(GetGlyphOutlineA(dc, code, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
        return gm;
    }
    std::vector<uint8_t> Fetch(UINT code, UINT format, GLYPHMETRICS& gm) {
        // The first call, without a buffer, asks for the size; the second copies the data and must
        // report the same size.
        DWORD size = GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &kIdentity);
        EXPECT_NE(size, GDI_ERROR);
        if (size == GDI_ERROR) return {};
        std::vector<uint8_t> data(size);
        // A blank glyph such as a space has size 0, which is a success with nothing to copy.
        if (size) {
            EXPECT_EQ(GetGlyphOutlineA(dc, code, format, &gm, size, data.data(), &kIdentity), size);
        }
        return data;
    }
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    std::vector<HFONT> fonts;
};

// The fraction is unsigned and is added to the signed whole part, so value -1 with fract 32768 is
// -0.5.
double Fix(const FIXED& f) { return f.value + f.fract / 65536.0; }

// Polygons of a native outline flattened to line loops (glyph coordinates, y up).
std::vector<std::vector<std::pair<double, double>>> Flatten(const std::vector<uint8_t>& data) {
    // The data is a run of polygons, each a header followed by curve records. at steps over whole
    // polygons and c over the records inside one.
    std::vector<std::vector<std::pair<double, double>>> loops;
    size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= data.size()) {
        TTPOLYGONHEADER h;
        std::memcpy(&h, &data[at], sizeof h);
        EXPECT_EQ(h.dwType, DWORD(TT_POLYGON_TYPE));
        // cb counts the header too. A smaller value, 0 above all, would keep the walk from moving
        // on properly, and one beyond the data would have it read past the end.
        if (h.cb < sizeof h || at + h.cb > data.size()) {
            ADD_FAILURE() << "bad polygon size";
            break;
        }
        // The closing edge back to this start is not stored; EvenOdd joins the last point to the
        // first.
        std::vector<std::pair<double, double>> loop{{Fix(h.pfxStart.x), Fix(h.pfxStart.y)}};
        size_t c = at + sizeof h;
        while (c < at + h.cb) {
            // A record is two 16-bit words, type and count, then 8 bytes per point, so three
            // points take 28 bytes. The values are copied out with memcpy because the buffer is
            // plain bytes.
            WORD type, count;
            std::memcpy(&type, &data[c], 2);
            std::memcpy(&count, &data[c + 2], 2);
            std::vector<POINTFX> pts(count);
            std::memcpy(pts.data(), &data[c + 4], count * sizeof(POINTFX));
            c += 4 + count * sizeof(POINTFX);
            if (type == TT_PRIM_LINE) {
                for (const POINTFX& p : pts) loop.push_back({Fix(p.x), Fix(p.y)});
            } else {
                EXPECT_EQ(type, TT_PRIM_QSPLINE);
                // every point but the last is a control; ends between controls are implied
                auto p0 = loop.back();
                // Points A, B, C give two curves: one with control A ending midway between A and
                // B, and one with control B ending at C. Writing i + 1 on the left also avoids
                // wrapping below zero for an empty record.
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    std::pair<double, double> ctl{Fix(pts[i].x), Fix(pts[i].y)};
                    std::pair<double, double> end =
                        i + 2 == pts.size()
                            ? std::pair<double, double>{Fix(pts[i + 1].x), Fix(pts[i + 1].y)}
                            : std::pair<double, double>{(ctl.first + Fix(pts[i + 1].x)) / 2,
                                                        (ctl.second + Fix(pts[i + 1].y)) / 2};
                    // Eight straight steps replace each quadratic curve. k starts at 1 because p0
                    // is already in the loop, and at k = 8 the weights are 0, 0 and 1, so the last
                    // step lands on the end point.
                    for (int k = 1; k <= 8; ++k) {
                        double t = k / 8.0, u = 1 - t;
                        loop.push_back({u * u * p0.first + 2 * u * t * ctl.first + t * t * end.first,
                                        u * u * p0.second + 2 * u * t * ctl.second + t * t * end.second});
                    }
                    p0 = end;
                }
            }
        }
        loops.push_back(loop);
        // Moves on by the stated size, so the next header is found from cb and not from where the
        // records stopped.
        at += h.cb;
    }
    return loops;
}

// Counts the edges crossed by a ray going right from the point; an odd number means inside. All
// loops share one flag, so a point within a hole is crossed twice and comes out as outside.
bool EvenOdd(const std::vector<std::vector<std::pair<double, double>>>& loops, double x, double y) {
    bool inside = false;
    for (const auto& loop : loops)
        for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            auto [xi, yi] = loop[i];
            auto [xj, yj] = loop[j];
            // An end point on the ray counts as below it, so a corner shared by two edges is not
            // counted twice. Horizontal edges fail the first test, which keeps yi - yj from being
            // 0 in the division. For the edge (0, 0) to (10, 10) and y = 5 the crossing is at x =
            // 5: a point at x = 3 flips the flag, one at x = 7 does not.
            if ((yi > y) != (yj > y) && x < xj + (y - yj) * (xi - xj) / (yi - yj)) inside = !inside;
        }
    return inside;
}

}  // namespace

TEST_F(FontTest, CjkAndLatinMetricsAtFortyPixels) {
    Use(-40, 0, 0, GB2312_CHARSET, "宋体");
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // With a negative height the em is exactly 40, so whatever the cell has beyond that is
    // internal leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 40);
    EXPECT_GE(tm.tmHeight, 40);
    EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);
    EXPECT_EQ(tm.tmAveCharWidth, 20);  // half the em in the Chinese faces

    GLYPHMETRICS gm = Metrics(Code("中"));
    EXPECT_EQ(gm.gmCellIncX, 40);
    EXPECT_EQ(gm.gmCellIncY, 0);
    EXPECT_GT(gm.gmptGlyphOrigin.y, 20);  // black box top above the baseline
    EXPECT_LE(gm.gmptGlyphOrigin.y, tm.tmAscent);
    // The origin is the top left of the black box with y up, so its bottom is y minus the height.
    // The cast matters: the box size is unsigned, and without it a bottom below the baseline would
    // turn into a huge positive number.
    EXPECT_GE(gm.gmptGlyphOrigin.y - LONG(gm.gmBlackBoxY), -tm.tmDescent);
    EXPECT_GE(gm.gmptGlyphOrigin.x, 0);
    EXPECT_LE(gm.gmptGlyphOrigin.x + LONG(gm.gmBlackBoxX), 40);
    EXPECT_GT(gm.gmBlackBoxX, 25u);

    Use(-40, 0, 0, ANSI_CHARSET, "Arial");
    gm = Metrics('g');
    // 1139 / 2048 * 40 is 22.2, rounded to 22.
    EXPECT_EQ(gm.gmCellIncX, 22);  // 1139 of 2048 units
    EXPECT_LT(gm.gmptGlyphOrigin.y - LONG(gm.gmBlackBoxY), 0);  // the descender
    gm = Metrics(' ');
    EXPECT_EQ(gm.gmCellIncX, 11);
    GLYPHMETRICS grey{};
    // A blank glyph answers 0 bytes and not GDI_ERROR, in both formats; Fetch depends on that
    // difference.
    EXPECT_EQ(GetGlyphOutlineA(dc, ' ', GGO_GRAY8_BITMAP, &grey, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(GetGlyphOutlineA(dc, ' ', GGO_NATIVE, &grey, 0, nullptr, &kIdentity), 0u);

    Use(40, 0, 0, ANSI_CHARSET, "Arial");  // a positive height is the cell
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    // The whole cell is now 40 with the leading inside it, so the em itself is smaller than 40.
    EXPECT_NEAR(tm.tmHeight, 40, 1);
    EXPECT_GT(tm.tmInternalLeading, 0);
}

TEST_F(FontTest, ChineseFaceNamesReachDistinctFaces) {
    std::vector<DWORD> sizes;
    for (const char* face : {"宋体", "黑体", "楷体"}) {
        Use(-40, 0, 0, GB2312_CHARSET, face);
        GLYPHMETRICS gm{};
        // The byte size of the outline serves as a fingerprint. If two names led to the same face,
        // or failed alike, their sizes would be equal and the checks below would fail.
        sizes.push_back(GetGlyphOutlineA(dc, Code("永"), GGO_NATIVE, &gm, 0, nullptr, &kIdentity));
        char name[LF_FACESIZE];
        // The expected count is in bytes, without the terminator, so a two-character Chinese name
        // gives 4.
        EXPECT_EQ(GetTextFaceA(dc, sizeof name, name), int(std::strlen(face)));
        EXPECT_STREQ(name, face);
    }
    EXPECT_NE(sizes[0], sizes[1]);
    EXPECT_NE(sizes[1], sizes[2]);
    EXPECT_NE(sizes[0], sizes[2]);
}

TEST_F(FontTest, GreyBitmapLevelsAndRowPadding) {
    Use(-40, 0, 0, GB2312_CHARSET, "黑体");
    GLYPHMETRICS gm{};
    std::vector<uint8_t> grey = Fetch(Code("国"), GGO_GRAY8_BITMAP, gm);
    // Rows are padded to a multiple of 4 bytes: a box 37 wide takes 40 bytes a row.
    const size_t pitch = (gm.gmBlackBoxX + 3) & ~3u;
    ASSERT_EQ(grey.size(), pitch * gm.gmBlackBoxY);
    bool full = false, partial = false;
    for (size_t y = 0; y < gm.gmBlackBoxY; ++y)
        for (size_t x = 0; x < pitch; ++x) {
            uint8_t v = grey[y * pitch + x];
            // GGO_GRAY8_BITMAP has 65 levels, from 0 for empty to 64 for full, and not 256.
            ASSERT_LE(v, 64);
            if (x >= gm.gmBlackBoxX) {
                ASSERT_EQ(v, 0) << "padding";
            }
            full |= v == 64;
            partial |= v > 0 && v < 64;
        }
    EXPECT_TRUE(full);
    EXPECT_TRUE(partial);
    // a buffer too small is refused
    std::vector<uint8_t> small(grey.size() - 1);
    EXPECT_EQ(GetGlyphOutlineA(dc, Code("国"), GGO_GRAY8_BITMAP, &gm, DWORD(small.size()),
                               small.data(), &kIdentity),
              GDI_ERROR);
}

// Fills the native outline by the even-odd rule at pixel centres and compares the result with the
// grey bitmap, so an offset, a flip or a missing hole in either format shows up.
TEST_F(FontTest, NativeOutlineAgreesWithGreyBitmap) {
    struct Case {
        const char* face;
        int charset;
        const char* text;
        int escapement;
    };
    const Case cases[] = {{"宋体", GB2312_CHARSET, "永", 0},
                          {"楷体", GB2312_CHARSET, "回", 0},
                          {"Times New Roman", ANSI_CHARSET, "B", 0},
                          {"黑体", GB2312_CHARSET, "字", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Use(-40, 0, c.escapement, c.charset, c.face);
        GLYPHMETRICS gn{}, gg{};
        std::vector<uint8_t> native = Fetch(Code(c.text), GGO_NATIVE, gn);
        std::vector<uint8_t> grey = Fetch(Code(c.text), GGO_GRAY8_BITMAP, gg);
        // The metrics must agree, since the origin and box of the grey bitmap are used below to
        // place the outline.
        ASSERT_EQ(std::memcmp(&gn, &gg, sizeof gn), 0) << "both formats report the same metrics";
        auto loops = Flatten(native);
        ASSERT_FALSE(loops.empty());
        const int w = int(gg.gmBlackBoxX), h = int(gg.gmBlackBoxY), pitch = (w + 3) & ~3;
        // Maps a pixel centre to glyph coordinates, where y runs up: with the origin at (2, 35),
        // pixel (0, 0) is tested at (2.5, 34.5). Pixels beyond the box count as outside, so
        // strokes touching its border have an edge there.
        auto inside = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            return EvenOdd(loops, gg.gmptGlyphOrigin.x + x + 0.5, gg.gmptGlyphOrigin.y - y - 0.5);
        };
        int solid = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool in = inside(x, y);
                const uint8_t v = grey[size_t(y) * pitch + x];
                solid += in;
                // Only flat contradictions matter: a centre inside the outline with no grey at
                // all, or one outside with full grey. Partial levels agree with either answer.
                if ((in && v == 0) || (!in && v == 64)) {
                    // Such a pixel is accepted only if one of its eight neighbours falls on the
                    // other side of the outline, which allows for rounding along edges but not for
                    // a shift of several pixels.
                    bool edge = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) edge |= inside(x + dx, y + dy) != in;
                    EXPECT_TRUE(edge) << "pixel " << x << "," << y << " grey " << int(v);
                }
            }
        // Without a minimum of filled pixels, a nearly empty outline beside an empty bitmap would
        // pass.
        EXPECT_GT(solid, 50);
    }
}

TEST_F(FontTest, EscapementTurnsCellIncrementsAndBox) {
    Use(-40, 0, 0, ANSI_CHARSET, "Arial");
    GLYPHMETRICS upright = Metrics('W');
    // 900 tenths of a degree is a quarter turn counter-clockwise, so the text runs straight up.
    Use(-40, 0, 900, ANSI_CHARSET, "Arial");
    GLYPHMETRICS turned = Metrics('W');
    EXPECT_EQ(turned.gmCellIncX, 0);
    EXPECT_EQ(turned.gmCellIncY, -upright.gmCellIncX);  // up the screen
    // Width and height of the box trade places, give or take a pixel from fitting it to the grid.
    EXPECT_NEAR(double(turned.gmBlackBoxX), upright.gmBlackBoxY, 1);
    EXPECT_NEAR(double(turned.gmBlackBoxY), upright.gmBlackBoxX, 1);
    // a clockwise unit (negative escapement) runs down the screen
    Use(-40, 0, -300, ANSI_CHARSET, "Arial");
    GLYPHMETRICS down = Metrics('W');
    // For 30 degrees the cosine is 0.866 and the sine 0.5, so an advance of 38 would become about
    // 33 across and 19 down. A positive gmCellIncY points down the screen.
    EXPECT_NEAR(down.gmCellIncX, upright.gmCellIncX * std::cos(M_PI / 6), 1);
    EXPECT_NEAR(down.gmCellIncY, upright.gmCellIncX * std::sin(M_PI / 6), 1);
}

TEST_F(FontTest, WidthNarrowsGlyphs) {
    // Width 20 is the natural average for this face at 40 pixels, so the first font is unsqueezed
    // and width 10 halves it.
    Use(-40, 20, 0, GB2312_CHARSET, "宋体");
    GLYPHMETRICS wide = Metrics(Code("国"));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 20);
    Use(-40, 10, 0, GB2312_CHARSET, "宋体");
    GLYPHMETRICS narrow = Metrics(Code("国"));
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 10);
    EXPECT_EQ(narrow.gmCellIncX, wide.gmCellIncX / 2);
    // Both sides of the box are rounded to whole pixels, hence the wider tolerance; the height
    // must not change at all.
    EXPECT_NEAR(double(narrow.gmBlackBoxX), wide.gmBlackBoxX / 2.0, 1.5);
    EXPECT_EQ(narrow.gmBlackBoxY, wide.gmBlackBoxY);
}

TEST_F(FontTest, WeightAndItalic) {
    // Makes its own font because Use fixes the weight and has no italic. The font is swapped out
    // and deleted before returning, so the fixture's old stays null and TearDown has nothing to
    // put back.
    auto metrics = [&](const char* face, int charset, int weight, int italic, UINT code) {
        HFONT f = CreateFontA(-40, 0, 0, 0, weight, DWORD(italic), 0, 0, DWORD(charset), 0, 0,
                              PROOF_QUALITY, 0, face);
        HGDIOBJ prev = SelectObject(dc, f);
        GLYPHMETRICS gm{};
        EXPECT_NE(GetGlyphOutlineA(dc, code, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
        SelectObject(dc, prev);
        DeleteObject(f);
        return gm;
    };
    // the Hei face has no bold or italic: both are made from its outlines
    const UINT code = Code("田");
    GLYPHMETRICS plain = metrics("黑体", GB2312_CHARSET, FW_NORMAL, 0, code);
    GLYPHMETRICS bold = metrics("黑体", GB2312_CHARSET, FW_BOLD, 0, code);
    GLYPHMETRICS italic = metrics("黑体", GB2312_CHARSET, FW_NORMAL, 1, code);
    EXPECT_GT(bold.gmBlackBoxX, plain.gmBlackBoxX);
    EXPECT_GT(bold.gmCellIncX, plain.gmCellIncX);
    EXPECT_EQ(italic.gmCellIncX, plain.gmCellIncX);
    // A slant of 20 degrees shifts the top by about 0.36 of the height, some 11 pixels for a box
    // 30 high, so more than 8 rules out a mere rounding change.
    EXPECT_GT(italic.gmBlackBoxX, plain.gmBlackBoxX + 8);  // slanted by about 20 degrees
    EXPECT_EQ(italic.gmBlackBoxY, plain.gmBlackBoxY);
    // Liberation has real bold faces, with their own advances
    EXPECT_EQ(metrics("Arial", ANSI_CHARSET, FW_NORMAL, 0, 'a').gmCellIncX, 22);  // 1139 units
    // For 'a' both weights advance by 22, so this alone could not show that the bold face is used;
    // 'i', with 569 against 455 units, tells them apart.
    EXPECT_EQ(metrics("Arial", ANSI_CHARSET, FW_BOLD, 0, 'a').gmCellIncX, 22);
    EXPECT_EQ(metrics("Arial", ANSI_CHARSET, FW_BOLD, 0, 'i').gmCellIncX, 11);   // 569 units
    EXPECT_EQ(metrics("Arial", ANSI_CHARSET, FW_NORMAL, 0, 'i').gmCellIncX, 9);  // 455 units
}

TEST_F(FontTest, AdvancesFollowTheHeightOverManySizes) {
    // more sizes than are kept at once, twice over
    for (int round = 0; round < 2; ++round) {
        // Reset for each round, as the heights start again from 10.
        int previous = 0;
        for (int h = 10; h < 90; ++h) {
            // 80 heights in two rounds leave 160 fonts held until TearDown. The second round asks
            // again for sizes whose results may have been dropped in between.
            Use(-h, 0, 0, GB2312_CHARSET, "黑体");
            GLYPHMETRICS gm = Metrics(Code("国"));
            EXPECT_EQ(gm.gmCellIncX, h);
            // The cast to int is needed: at the first height the right side is -1, which an
            // unsigned comparison would take for the largest value.
            EXPECT_GE(int(gm.gmBlackBoxX), previous - 1);  // the pixel grid may take one
            previous = int(gm.gmBlackBoxX);
        }
    }
}

TEST_F(FontTest, GbkCodesReachTheirCharacters) {
    Use(-40, 0, 0, GB2312_CHARSET, "黑体");
    // 一 is one flat stroke, 丨 one tall stroke; the ideographic space has no outline
    GLYPHMETRICS one = Metrics(Code("一"));
    // Shape stands in for identity: a wrongly mapped code would hardly give a box six times as
    // wide as it is high, or four times as high as wide in the check after it.
    EXPECT_GT(one.gmBlackBoxX, 6 * one.gmBlackBoxY);
    GLYPHMETRICS bar = Metrics(Code("丨"));
    EXPECT_GT(bar.gmBlackBoxY, 4 * bar.gmBlackBoxX);
    GLYPHMETRICS gm{};
    // The ideographic space has no outline data but still advances by a full em of 40.
    EXPECT_EQ(GetGlyphOutlineA(dc, Code("　"), GGO_NATIVE, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(gm.gmCellIncX, 40);
    // the same Latin letter as a single byte and as a full-width GBK code differ in advance
    EXPECT_LT(Metrics('A').gmCellIncX, Metrics(Code("Ａ")).gmCellIncX);
    // the default character set also reads GBK codes
    Use(32, 16, 0, DEFAULT_CHARSET, "宋体");
    // The code is given as a number here, so the result does not depend on how the source text is
    // encoded.
    GLYPHMETRICS song = Metrics(0xCBCE);
    EXPECT_GT(song.gmBlackBoxX, 1u);
}

TEST_F(FontTest, CharactersTheFaceLacksComeFromAnotherFace) {
    GLYPHMETRICS gm{};
    // 中 is in no Liberation face; 刏 (GBK 845A) is not in the Song face
    Use(-40, 0, 0, ANSI_CHARSET, "Arial");
    std::vector<uint8_t> zhong = Fetch(Code("中"), GGO_NATIVE, gm);
    EXPECT_FALSE(zhong.empty());
    EXPECT_GT(gm.gmBlackBoxX, 20u);
    Use(-40, 0, 0, GB2312_CHARSET, "宋体");
    EXPECT_FALSE(Fetch(0x845A, GGO_NATIVE, gm).empty());
    EXPECT_GT(gm.gmBlackBoxX, 20u);
    EXPECT_GT(gm.gmBlackBoxY, 20u);
    // The borrowed glyph still advances by one em of the requested size.
    EXPECT_EQ(gm.gmCellIncX, 40);
    std::vector<uint8_t> grey = Fetch(0x845A, GGO_GRAY8_BITMAP, gm);
    // Level 64 means that some pixel is fully covered, so the bitmap has solid strokes and not
    // just faint edges.
    EXPECT_TRUE(std::any_of(grey.begin(), grey.end(), [](uint8_t v) { return v == 64; }));
}

TEST_F(FontTest, CodesThatNameNoCharacterFail) {
    GLYPHMETRICS gm{};
    Use(-40, 0, 0, GB2312_CHARSET, "宋体");
    // The second byte 0x30 lies below 0x40, where GBK trail bytes begin, so the pair names no
    // character.
    EXPECT_EQ(GetGlyphOutlineA(dc, 0x8130, GGO_NATIVE, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    // The code is valid here; it is the unknown format, and in the next call the null matrix, that
    // must make it fail.
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', 99, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
}

// GDI never fails a character for want of it in the face: one the face lacks comes from an
// installed face that has it, else it is the face's default glyph. Only codes that name no
// character fail.
TEST_F(FontTest, EveryGbkCharacterHasAGlyph) {
    Use(-24, 0, 0, GB2312_CHARSET, "宋体");
    int characters = 0, failed = 0, wrongly = 0;
    // Goes through all 126 lead bytes and 190 trail bytes, 23940 codes in all; 0x7F is skipped
    // because it is not a trail byte in GBK.
    for (UINT lead = 0x81; lead <= 0xFE; ++lead)
        for (UINT trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char bytes[3] = {char(lead), char(trail), 0};
            // GbkToUtf8 answers "?" for a pair without a character. A real question mark is a
            // single byte, so it cannot turn up among these pairs.
            const bool character = GbkToUtf8(bytes) != "?";
            GLYPHMETRICS gm{};
            const bool ok = GetGlyphOutlineA(dc, lead << 8 | trail, GGO_METRICS, &gm, 0, nullptr, &kIdentity) != GDI_ERROR;
            // The bools add 0 or 1. failed counts characters without a glyph and wrongly counts
            // glyphs given for codes that name nothing, so one run yields two totals instead of
            // thousands of separate failures.
            characters += character;
            failed += character && !ok;
            wrongly += !character && ok;
        }
    // Guards the next check: if the conversion answered "?" for everything, there would be no
    // characters and failed would be 0 for no good reason.
    EXPECT_GT(characters, 21000);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wrongly, 0);
}
