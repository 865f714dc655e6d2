// Text layout: frames, glyph cells, fitting, alignment and the clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/model_reset.h"
#include "model/shell_services.h"
#include "model/title_unit.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_glyphDC = CreateCompatibleDC(nullptr);
        unit.reset(new CTitleUnit(nullptr, nullptr, 100, 100, 300, 140));
        // the defaults: 宋体 and Arial, W = H = 40, E = 2, flags face and shadow
        unit->m_charWidth = 20;
        unit->m_charHeight = 40;
        unit->m_edgeWidth = 2;
        unit->m_effectFlags = 0x11;
    }
    void TearDown() override {
        unit.reset();
        DeleteDC(g_glyphDC);
        g_glyphDC = nullptr;
        cgtest::ResetTitleModel();
    }
    void SetText(const char* text) { std::strcpy(unit->m_text, text); }
    int Width() const { return unit->m_rect.right - unit->m_rect.left; }
    int Height() const { return unit->m_rect.bottom - unit->m_rect.top; }
    // the advance and black-box correction of one character in a face
    static GLYPHMETRICS Measure(const char* face, int charset, UINT code, int w, int h) {
        HFONT font = CreateFontA(h, w, 0, 0, 400, 0, 0, 0, charset, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(g_glyphDC, font);
        static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS gm{};
        GetGlyphOutlineA(g_glyphDC, code, GGO_METRICS, &gm, 0, nullptr, &identity);
        SelectObject(g_glyphDC, old);
        DeleteObject(font);
        return gm;
    }
    std::unique_ptr<CTitleUnit> unit;
};

TEST_F(TextLayoutTest, GlyphCellByKindAngleItalicShadowAndBlur) {
    struct Case {
        const char* name;
        int kind, angle, italic, sx, sy;
        uint32_t flags;
        int gx, gy, cw, ch;
    };
    // W = 20, H = 40, E = 2, P = 2; blur 5 with offsets (-3, 4) when on
    const Case cases[] = {
        {"upright text", 1, 0, 0, 0, 0, 0x11, 12, 12, 64, 64},
        {"clock", 9, 0, 0, 0, 0, 0x11, 12, 12, 64, 64},
        // italic alone takes the turned-box rule: R = 40 + trunc(40 tan 20) = 54
        {"italic", 1, 0, 1, 0, 0, 0x11, 12, 12, 79, 65},
        // 90 degrees: the 40-wide box turns to run down y, its height along -x
        {"turned 90", 1, 90, 0, 0, 0, 0x11, 52, 12, 65, 65},
        {"shape", 30, 0, 0, 0, 0, 0x11, 12, 12, 44, 64},
        {"symbol", 2, 0, 0, 0, 0, 0x11, 12, 12, 44, 64},
        {"curve", 14, 0, 0, 0, 0, 0x11, 32, 32, 84, 104},
        {"shadow left and up", 1, 0, 0, -5, -3, 0x11, 17, 15, 69, 67},
        {"shadow right and down", 1, 0, 0, 6, 4, 0x11, 12, 12, 70, 68},
        {"blur", 1, 0, 0, 0, 0, 0x10011, 17, 17, 74, 74},
        {"blur with offset", 1, 0, 0, 0, 0, 0x30011, 20, 17, 77, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit->m_kind = c.kind;
        unit->m_angle = c.angle;
        unit->m_italic = c.italic;
        unit->m_shadowX = c.sx, unit->m_shadowY = c.sy;
        unit->m_effectFlags = c.flags;
        unit->m_penWidth = 2;
        unit->m_blurAmount = 5;
        unit->m_blurOffsetX = -3, unit->m_blurOffsetY = 4;
        unit->ComputeCell();
        EXPECT_EQ(unit->m_glyphOriginX, c.gx);
        EXPECT_EQ(unit->m_glyphOriginY, c.gy);
        EXPECT_EQ(unit->m_cellWidth, c.cw);
        EXPECT_EQ(unit->m_cellHeight, c.ch);
    }
}

TEST_F(TextLayoutTest, ShrinkBoxUndoesExpandBox) {
    unit->m_shadowX = 4, unit->m_shadowY = -3;
    unit->m_effectFlags = 0x30011;
    unit->m_blurAmount = 5;
    unit->m_blurOffsetX = 7, unit->m_blurOffsetY = -2;
    int x[4] = {0, 50, 50, 0}, y[4] = {0, 0, 40, 40};
    EXPECT_EQ(unit->ExpandBox(x, y), 0);
    // edge 2, shadow right 4 and up 3, blur offset right 7 and up 2, blur 5, and 2
    EXPECT_EQ(x[0], -9);
    EXPECT_EQ(x[1], 50 + 2 + 4 + 7 + 5 + 2);
    EXPECT_EQ(y[0], -(2 + 3 + 2 + 5 + 2));
    EXPECT_EQ(y[2], 40 + 9);
    unit->ShrinkBox(x, y);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[2], 50);
    EXPECT_EQ(y[1], 0);
    EXPECT_EQ(y[3], 40);
    unit->m_kind = 40;  // shapes grow by the pen width too
    unit->m_penWidth = 3;
    int sx[4] = {0, 10, 10, 0}, sy[4] = {0, 0, 10, 10};
    unit->ExpandBox(sx, sy);
    EXPECT_EQ(sx[0], -(2 + 3 + 5 + 2));
}

TEST_F(TextLayoutTest, HorizontalWidthSumsAdvancesWithSpacingAndTheLastCorrection) {
    SetText("Ab\xD6\xD0");  // two Latin letters and 中
    unit->m_charSpacing = 2;
    unit->m_originX = 100, unit->m_originY = 100;
    unit->Relayout();
    const GLYPHMETRICS a = Measure("Arial", 0, 'A', 20, 40), b = Measure("Arial", 0, 'b', 20, 40);
    const GLYPHMETRICS c = Measure("\xCB\xCE\xCC\xE5", 134, 0xD6D0, 20, 40);
    const int width = a.gmCellIncX + b.gmCellIncX + c.gmCellIncX + 2 * 2 +
                      (static_cast<int>(c.gmBlackBoxX) + c.gmptGlyphOrigin.x - c.gmCellIncX);
    ASSERT_GT(c.gmCellIncX, a.gmCellIncX);  // the Chinese face was used for 中
    EXPECT_EQ(Width(), width + 2 * (2 + 2));
    EXPECT_EQ(Height(), 40 + 2 * (2 + 2));
    EXPECT_EQ(unit->m_rect.left, 100 - 4);
    EXPECT_EQ(unit->m_originOffsetX, 4);
    EXPECT_EQ(unit->m_savedRect.right, unit->m_rect.right);
    // the handles: corners and midpoints, relative to the rectangle
    EXPECT_EQ(unit->m_handleX[4], Width());
    EXPECT_EQ(unit->m_handleY[4], Height());
    EXPECT_EQ(unit->m_handleX[1], Width() / 2);
    EXPECT_EQ(unit->m_handleY[7], Height() / 2);
    // a clock is ten pixels wider
    unit->m_kind = 9;
    unit->Relayout();
    EXPECT_EQ(Width(), width + 8 + 10);
}

TEST_F(TextLayoutTest, VerticalTurnedItalicAndEmptyTexts) {
    SetText("\r\n");  // empty once stripped: still one character tall
    unit->m_horizontal = 0;
    unit->Relayout();
    EXPECT_EQ(Width(), 2 * 20 + 8);
    EXPECT_EQ(Height(), 40 + 8);
    SetText("ABC");
    unit->m_charSpacing = 5;
    unit->Relayout();
    EXPECT_EQ(Height(), 3 * 45 - 5 + 8);
    // turned a quarter clockwise: the column lies along -x from the origin
    unit->m_angle = 90;
    unit->Relayout();
    EXPECT_NEAR(Width(), 3 * 45 - 5 + 8, 1);
    EXPECT_NEAR(Height(), 48, 1);
    EXPECT_NEAR(unit->m_rect.right, unit->m_originX + 4, 1);
    // italic leans the right side by H tan 20
    unit->m_angle = 0;
    unit->m_italic = 1;
    unit->Relayout();
    EXPECT_EQ(Width(), 48 + 14);
    // an empty horizontal text is -S wide, without a last-character correction
    unit->m_italic = 0;
    unit->m_horizontal = 1;
    SetText("");
    unit->Relayout();
    EXPECT_EQ(Width(), -5 + 8);
}

TEST_F(TextLayoutTest, KaraokeLinesAreLaidOutUprightAndHorizontal) {
    SetText("AB");
    unit->m_karaokeSinger = 1;
    unit->m_angle = 30;
    unit->m_horizontal = 0;
    unit->Relayout();
    EXPECT_EQ(unit->m_angle, 0);
    EXPECT_EQ(unit->m_horizontal, 1);
    EXPECT_EQ(Height(), 48);
}

TEST_F(TextLayoutTest, FitToRectSizesTheTextToTheRectangle) {
    SetText("ABCD");
    unit->m_rect = {100, 100, 400, 160};
    unit->Relayout();
    unit->m_rect = {100, 100, 400, 160};
    unit->FitToRect(0);
    EXPECT_EQ(unit->m_charHeight, 60 - 2);
    EXPECT_NEAR(Width(), 300, 12);
    EXPECT_EQ(unit->m_originX, 102);
    // an empty text cannot reach any width: the search ends at its bound
    SetText("");
    unit->m_rect = {100, 100, 400, 160};
    unit->FitToRect(0);
    EXPECT_GE(unit->m_charWidth, 1);
    // reset: the origin and size follow the rectangle; a flag word of 0 drops the edge
    unit->m_rect = {50, 60, 250, 100};
    unit->m_effectFlags = 0;
    unit->FitToRect(1);
    EXPECT_EQ(unit->m_edgeWidth, 0);
    EXPECT_EQ(unit->m_originX, 50);
    EXPECT_EQ(unit->m_charHeight, 41);
    EXPECT_EQ(unit->m_charWidth, 20);
    // an empty rectangle changes nothing
    unit->m_rect = {50, 60, 50, 100};
    unit->FitToRect(1);
    EXPECT_EQ(unit->m_charHeight, 41);
}

TEST_F(TextLayoutTest, AlignmentOnALine) {
    SetText("AB");
    unit->Relayout();
    const int w = Width();
    unit->AlignStart(-1000);
    EXPECT_EQ(unit->m_rect.left, 30);
    unit->AlignEnd(-1000);
    EXPECT_EQ(unit->m_rect.right, 690);
    EXPECT_EQ(Width(), w);
    unit->CentreAt(360, 0);
    EXPECT_EQ((unit->m_rect.left + unit->m_rect.right) / 2, 360);
    unit->AlignStart(200);
    EXPECT_EQ(unit->m_rect.left, 200);
    EXPECT_EQ(unit->m_originOffsetX, unit->m_originX - 200);
    unit->m_horizontal = 0;
    unit->Relayout();
    unit->AlignEnd(-1000);
    EXPECT_EQ(unit->m_rect.bottom, 545);
    unit->AlignStart(-1000);
    EXPECT_EQ(unit->m_rect.top, 30);
    unit->SetItem(7);
    EXPECT_EQ(unit->m_item, 7);
}

TEST_F(TextLayoutTest, ClockReplacesChangedDigitsAndFollowsTheirAdvances) {
    unit->m_kind = 9;
    std::strcpy(unit->m_text, "09:59:59");
    // pieces 0..7 the shown characters, 8..18 the digits and the colon
    std::vector<std::unique_ptr<uint32_t[]>> images;
    for (int i = 0; i < 19; ++i) {
        images.emplace_back(new uint32_t[4]);
        for (int p = 0; p < 4; ++p) images.back()[p] = i >= 8 ? 0xFF000000u + i : 0;
        unit->m_pieceImage[i] = images.back().get();
        unit->m_pieceWidth[i] = 2, unit->m_pieceHeight[i] = 2;
        unit->m_pieceX[i] = i >= 8 ? 10 + i : i * 11;  // digits: their advance
        unit->m_pieceY[i] = i >= 8 ? 1 : 0;             // digits: their vertical increment
    }
    unit->m_pieceCount = 8;
    cgtest::UseManualClock(SYSTEMTIME{2026, 12, 6, 19, 10, 0, 0, 0});
    EXPECT_EQ(unit->UpdateClock(), 1);
    EXPECT_STREQ(unit->m_text, "10:00:00");
    EXPECT_EQ(unit->m_pieceImage[0][0], 0xFF000000u + 9);  // '1'
    EXPECT_EQ(unit->m_pieceImage[1][3], 0xFF000000u + 8);  // '0'
    EXPECT_EQ(unit->m_pieceImage[2][0], 0u);               // the colon did not change
    EXPECT_EQ(unit->m_pieceX[1], 0 + (10 + 9));            // after '1'
    EXPECT_EQ(unit->m_pieceY[1], 1);
    EXPECT_EQ(unit->m_pieceX[3], 2 * 11 + (10 + 18));      // after ':'
    EXPECT_EQ(unit->UpdateClock(), 0);
    cgtest::UseSystemClock();
    for (int i = 0; i < 19; ++i) unit->m_pieceImage[i] = nullptr;
    unit->m_pieceCount = 0;
}

// Boxes far larger than any frame (a damaged file): the areas stay at the 32-bit limit.
TEST_F(TextLayoutTest, AreasOfHugeBoxesStayWithin32Bits) {
    struct Case {
        int kind, horizontal;
        const char* text;
    };
    for (const Case c : {Case{UK_TEXT, 0, "AB"}, Case{UK_TEXT, 1, "AB"}, Case{UK_TEXT, 1, "\x14"},
                         Case{UK_SYMBOL, 1, "A"}, Case{30, 1, ""}}) {
        unit->SetKind(c.kind);
        unit->m_horizontal = static_cast<uint8_t>(c.horizontal);
        SetText(c.text);
        unit->m_charWidth = 300000;
        unit->m_charHeight = 300000;
        unit->m_charSpacing = 300000;
        unit->Relayout();
        EXPECT_EQ(unit->m_area, INT32_MAX) << c.kind << " " << c.text;
        EXPECT_GT(Height(), 0);
    }
}

}  // namespace
