// Screens on the simulated card: the span geometry, each wipe-in and wipe-out frame by frame
// in card memory on a 32-bit and a 16-bit card, take-out and reset, and the routing by kind.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "card_fixture.h"
#include "model/title_unit.h"
#include "platform/win/paths.h"

namespace {

using cgtest::CardTest;

constexpr int W = 720, H = 576;

// A still whose every pixel differs from its neighbours.
std::vector<uint32_t> Still() {
    std::vector<uint32_t> still(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) still[y * W + x] = 0xFF000000u | uint32_t(y * 97 + x * 13 + 1) << 3;
    return still;
}

class CardPlayout : public CardTest {
protected:
    ScreenRecord& Title(int wipeIn, int inLength, int wipeOut = SW_CUT, int outLength = 10) {
        ScreenRecord& r = g_screenTable[0];
        std::memset(&r, 0, sizeof r);
        r.kind = SK_TITLE;
        r.wipeInKind = wipeIn;
        r.wipeInLength = inLength;
        r.wipeOutKind = wipeOut;
        r.wipeOutLength = outLength;
        return r;
    }
    void Region(int x, int y, int w, int h) {
        g_playRectX = x;
        g_playRectY = y;
        g_playRectWidth = w;
        g_playRectHeight = h;
    }
    // Every pixel of rows [top, bottom] and columns [left, right] shows the still.
    bool Shows(const std::vector<uint32_t>& still, int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (Card(x, y) != OnCard(still[y * W + x])) return false;
        return true;
    }
    bool Holds(uint32_t colour, int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (Card(x, y) != OnCard(colour)) return false;
        return true;
    }
    void FillPage(uint32_t colour, int rows = H) {
        g_cardSurface->FillRect(0, 0, W - 1, rows - 1, colour);
    }
    void PutOnAir() {
        g_onAirScreen = 0;
        g_outputCleared = 0;
    }
    std::vector<uint32_t> still = Still();
};

TEST_F(CardPlayout, LineSpansCoverEveryRowOfTheRegion) {
    MakeCard();
    Title(7, 25);
    Region(100, 200, 300, 101);
    std::vector<int> x1(kLineSpanEntries), y1(kLineSpanEntries), x2(kLineSpanEntries), y2(kLineSpanEntries);
    const struct {
        int step, count, firstRow;
    } in[] = {{0, 5, 200}, {12, 9, 244}, {24, 9, 292}};
    for (const auto& c : in) {
        EXPECT_EQ(engine.GetLineSpans(1, 0, c.step, x1.data(), y1.data(), x2.data(), y2.data()), c.count) << c.step;
        EXPECT_EQ(y1[0], c.firstRow);
        EXPECT_EQ(x1[0], 100);
        EXPECT_EQ(x2[0], 399);
    }
    // the last step reaches the region's bottom row
    EXPECT_EQ(y1[8], 300);
    EXPECT_EQ(y1[9], 0);  // padding follows the lines

    // a wipe-out step covers the whole frame: columns from the left, L = 10
    Title(SW_CUT, 25, 9, 10);
    EXPECT_EQ(engine.GetLineSpans(3, 0, -1, x1.data(), y1.data(), x2.data(), y2.data()), 73);
    EXPECT_EQ(x1[72], 72);
    EXPECT_EQ(g_playRectWidth, W);
    EXPECT_EQ(engine.GetLineSpans(3, 0, -10, x1.data(), y1.data(), x2.data(), y2.data()), 144);
    EXPECT_EQ(x1[0], 576);
    EXPECT_EQ(x1[143], 719);
}

TEST_F(CardPlayout, DiagonalSpans) {
    MakeCard();
    Title(10, 1);
    Region(10, 20, 3, 2);
    std::vector<int> x1(kDiagonalSpanEntries), y1(kDiagonalSpanEntries), x2(kDiagonalSpanEntries), y2(kDiagonalSpanEntries);
    EXPECT_EQ(engine.GetDiagonalSpans(0, 0, 0, x1.data(), y1.data(), x2.data(), y2.data()), 4);
    EXPECT_EQ(std::vector<int>({x1[0], y1[0], x2[0], y2[0]}), std::vector<int>({10, 21, 10, 21}));
    EXPECT_EQ(std::vector<int>({x1[1], y1[1], x2[1], y2[1]}), std::vector<int>({10, 20, 11, 21}));
    EXPECT_EQ(std::vector<int>({x1[3], y1[3], x2[3], y2[3]}), std::vector<int>({12, 20, 12, 20}));

    Title(SW_CUT, 25, 10, 25);
    EXPECT_EQ(engine.GetDiagonalSpans(0, 0, -1, x1.data(), y1.data(), x2.data(), y2.data()), 52);
    EXPECT_EQ(engine.GetDiagonalSpans(0, 0, -25, x1.data(), y1.data(), x2.data(), y2.data()), 1294 - 1191 + 1);
    // every diagonal at once
    EXPECT_EQ(engine.GetDiagonalSpans(0, 0, -10000, x1.data(), y1.data(), x2.data(), y2.data()), 1295);
}

TEST_F(CardPlayout, LineWipeInFrameByFrame) {
    for (const char* type : {"32", "5"}) {
        SCOPED_TRACE(type);
        MakeCard(type);
        ScreenRecord& r = Title(7, 25);
        Region(100, 200, 300, 101);

        // frame 0 only: lines 0 to 4
        PressEscape();
        engine.WipeInLines(0, 1, still.data(), 0);
        ReleaseEscape();
        EXPECT_TRUE(Shows(still, 100, 200, 399, 204));
        EXPECT_TRUE(Holds(0, 100, 205, 399, 300));
        EXPECT_EQ(g_playStop, 1);

        // a late start catches up to frame 12: lines up to 52
        g_card->Clear();
        PressEscape();
        engine.WipeInLines(0, 1, still.data(), 12);
        ReleaseEscape();
        EXPECT_TRUE(Shows(still, 100, 200, 399, 252));
        EXPECT_TRUE(Holds(0, 100, 253, 399, 300));

        // the whole wipe: every row of the region, one blank a frame, nothing outside
        g_card->Clear();
        const uint64_t blanks = xomsim_blank_count();
        engine.WipeInLines(0, 1, still.data(), 0);
        EXPECT_EQ(xomsim_blank_count() - blanks, 25u);
        EXPECT_TRUE(Shows(still, 100, 200, 399, 300));
        EXPECT_TRUE(Holds(0, 99, 199, 400, 199));
        EXPECT_TRUE(Holds(0, 99, 301, 400, 301));
        EXPECT_TRUE(Holds(0, 99, 200, 99, 300));
        EXPECT_TRUE(Holds(0, 400, 200, 400, 300));

        // the edge band runs just ahead of the revealed lines, and only over the region
        g_card->Clear();
        r.inEdgeBand = 1;
        r.inEdgeColour = 0xFFFF0000u;
        PressEscape();
        engine.WipeInLines(0, 1, still.data(), 0);
        ReleaseEscape();
        EXPECT_TRUE(Holds(0xFFFF0000u, 100, 205, 399, 209));
        EXPECT_TRUE(Holds(0, 100, 210, 399, 210));
        engine.WipeInLines(0, 1, still.data(), 0);
        EXPECT_TRUE(Shows(still, 100, 200, 399, 300));
        EXPECT_EQ(Card(0, 0), 0u);
    }
}

TEST_F(CardPlayout, ColumnAndDiagonalWipeIns) {
    for (const char* type : {"32", "5"}) {
        SCOPED_TRACE(type);
        MakeCard(type);
        Title(9, 10);
        Region(0, 0, W, H);
        PressEscape();
        engine.WipeInLines(0, 3, still.data(), 0);
        ReleaseEscape();
        EXPECT_TRUE(Shows(still, 0, 0, 72, H - 1));
        EXPECT_TRUE(Holds(0, 73, 0, 73, H - 1));
        engine.WipeInLines(0, 3, still.data(), 0);
        EXPECT_TRUE(Shows(still, 0, 0, W - 1, H - 1));

        // a diagonal wipe of one frame on a 3 x 2 region reveals it all and nothing more
        g_card->Clear();
        Title(10, 1);
        Region(10, 20, 3, 2);
        engine.WipeInDiagonals(0, 0, still.data(), 0);
        EXPECT_TRUE(Shows(still, 10, 20, 12, 21));
        EXPECT_TRUE(Holds(0, 9, 19, 13, 19));
        EXPECT_TRUE(Holds(0, 9, 22, 13, 22));
        EXPECT_TRUE(Holds(0, 13, 20, 13, 21));
    }
}

// Each wipe-in leaves the still on the card and the window at its origin.
TEST_F(CardPlayout, EveryWipeInEndsWithTheStill) {
    for (const char* type : {"32", "5"}) {
        MakeCard(type);
        for (int wipe = 0; wipe <= 14; ++wipe) {
            SCOPED_TRACE(std::string(type) + " wipe " + std::to_string(wipe));
            g_card->Clear();
            ScreenRecord& r = Title(wipe, 12);
            r.background.colour = 0xFF336699u;  // the whole frame
            r.background.alphaValue = 255;
            engine.PlayScreen(0, 0);
            EXPECT_TRUE(Holds(0xFF336699u, 0, 0, W - 1, H - 1));
            int x = -1, y = -1;
            g_card->GetOrigin(&x, &y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
            EXPECT_EQ(g_onAirScreen, 0);
            EXPECT_EQ(g_outputCleared, 0);
            EXPECT_EQ(g_hiddenPageReady, 1);
        }
    }
}

TEST_F(CardPlayout, LineWipeOutFrameByFrame) {
    for (const char* type : {"32", "5"}) {
        SCOPED_TRACE(type);
        MakeCard(type);
        Title(SW_CUT, 10, 9, 10);
        FillPage(0xFF00FF00u, H + 1);
        PutOnAir();
        PressEscape();
        engine.TakeOut(0);
        ReleaseEscape();
        EXPECT_TRUE(Holds(0, 0, 0, 72, H - 1));
        EXPECT_TRUE(Holds(0xFF00FF00u, 73, 0, 73, H - 1));
        EXPECT_EQ(g_outputCleared, 1);
        EXPECT_EQ(g_onAirScreen, -1);

        // the whole wipe clears the last column too, and nothing below the frame
        FillPage(0xFF00FF00u, H + 1);
        PutOnAir();
        engine.TakeOut(0);
        EXPECT_TRUE(Holds(0, 0, 0, W - 1, H - 1));
        EXPECT_TRUE(Holds(0xFF00FF00u, 0, H, W - 1, H));
    }
}

TEST_F(CardPlayout, EveryWipeOutClearsTheFrame) {
    for (const char* type : {"32", "5"}) {
        MakeCard(type);
        for (int wipe = 0; wipe <= 14; ++wipe) {
            SCOPED_TRACE(std::string(type) + " wipe " + std::to_string(wipe));
            ScreenRecord& r = Title(SW_CUT, 10, wipe, 12);
            r.outEdgeBand = 1;
            r.outEdgeColour = 0xFFFFFFFFu;
            FillPage(0xFF00FF00u);
            PutOnAir();
            engine.TakeOut(0);
            EXPECT_TRUE(Holds(0, 0, 0, W - 1, H - 1));
            int x = -1, y = -1;
            g_card->GetOrigin(&x, &y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
}

TEST_F(CardPlayout, TakeOutAndReset) {
    MakeCard();
    Title(SW_CUT, 10, SW_FADE, 10);
    FillPage(0xFF00FF00u);
    // nothing on air: a take-out does nothing, an immediate one clears
    engine.TakeOut(0);
    EXPECT_TRUE(Holds(0xFF00FF00u, 0, 0, 9, 9));
    engine.TakeOut(1);
    EXPECT_TRUE(Holds(0, 0, 0, W - 1, H - 1));

    // a displaced window is cleared instead of faded
    FillPage(0xFF00FF00u);
    PutOnAir();
    g_card->MoveWindows(0, H);
    xomsim_clear_log();
    engine.TakeOut(0);
    EXPECT_TRUE(LogLines("xom_init_alpha_pixel_reg").empty());
    EXPECT_TRUE(Holds(0, 0, 0, W - 1, H - 1));
    int x = -1, y = -1;
    g_card->GetOrigin(&x, &y);
    EXPECT_EQ(y, 0);

    g_cardSurface->FillRect(0, 0, W - 1, 2 * H - 1, 0xFF0000FFu);
    g_card->MoveWindows(0, H);
    PutOnAir();
    engine.ResetOutput();
    EXPECT_EQ(g_onAirScreen, -1);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_EQ(g_hiddenPageReady, 1);
    EXPECT_TRUE(Holds(0, 0, 0, W - 1, 2 * H - 1));
    g_card->GetOrigin(&x, &y);
    EXPECT_EQ(y, 0);

    engine.MarkScreenOnAir(4);
    EXPECT_EQ(g_onAirScreen, 4);
    EXPECT_EQ(g_outputCleared, 0);
    EXPECT_EQ(g_hiddenPageReady, 0);
}

// Type 6 has no vertical slides: they play as cuts this time, the screen keeps them.
TEST_F(CardPlayout, TypeSixCutsTheVerticalSlides) {
    MakeCard("6");
    ScreenRecord& r = Title(SW_SLIDE_UP, 10, SW_SLIDE_DOWN, 10);
    r.background.colour = 0xFF336699u;
    r.background.alphaValue = 255;
    engine.PlayScreen(0, 0);
    EXPECT_TRUE(LogLines("xom_up_scroll").empty());
    EXPECT_TRUE(Holds(0xFF336699u, 0, 0, W - 1, H - 1));
    EXPECT_EQ(r.wipeInKind, SW_SLIDE_UP);
    engine.TakeOut(0);
    EXPECT_TRUE(LogLines("xom_down_scroll").empty());
    EXPECT_EQ(r.wipeOutKind, SW_SLIDE_DOWN);

    MakeCard("32");
    engine.PlayScreen(0, 0);
    EXPECT_FALSE(LogLines("xom_up_scroll").empty());
}

TEST_F(CardPlayout, LiveScreensByCardAndLengthZero) {
    Title(SW_LIVE, 8);
    for (int i = 0; i < 3; ++i) {
        CTitleUnit* u = new CTitleUnit(nullptr, RECT{10, 10 + i * 50, 100, 40 + i * 50});
        u->m_screen = 0;
        u->m_playMode = PM_WIPE_FADE;
        g_unitTable[g_unitCount++] = u;
    }
    // unit wipes are written straight into a 32-bit card, a frame a blank
    MakeCard("32");
    uint64_t blanks = xomsim_blank_count();
    engine.PlayScreen(0, 0);
    EXPECT_EQ(xomsim_blank_count() - blanks, 8u);
    EXPECT_EQ(g_onAirScreen, 0);
    // a 16-bit card plays them live instead, also a frame a blank
    MakeCard("5");
    blanks = xomsim_blank_count();
    engine.PlayScreen(0, 0);
    EXPECT_EQ(xomsim_blank_count() - blanks, 8u);
    EXPECT_EQ(g_onAirScreen, 0);

    // nothing to play: not on air, but no longer cleared either
    ResetPlayState();
    Title(SW_CUT, 0);
    engine.PlayScreen(0, 0);
    EXPECT_EQ(g_onAirScreen, -1);
    EXPECT_EQ(g_outputCleared, 0);
}

// grey < 0: a ramp from black at the left to white at the right.
void WriteGreyTga(const std::string& path, int w, int h, int grey) {
    std::ofstream out(path, std::ios::binary);
    uint8_t header[18] = {0, 0, 2};
    header[12] = uint8_t(w);
    header[13] = uint8_t(w >> 8);
    header[14] = uint8_t(h);
    header[15] = uint8_t(h >> 8);
    header[16] = 24;
    out.write(reinterpret_cast<char*>(header), 18);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x)
        row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = uint8_t(grey >= 0 ? grey : x * 255 / (w - 1));
    for (int y = 0; y < h; ++y) out.write(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()));
}

TEST_F(CardPlayout, GreyMaskWipes) {
    const std::string mask = SystemFolder() + "/grey.tga";
    WriteGreyTga(mask, 64, 48, 128);
    const std::string windowsName = WindowsNameForPath(mask);
    for (const char* type : {"32", "5"}) {
        SCOPED_TRACE(type);
        MakeCard(type);
        ScreenRecord& r = Title(SW_CUT, 10, SW_CUT, 10);
        r.background.colour = 0xFF336699u;
        r.background.alphaValue = 255;
        std::strcpy(r.wipeInMask, windowsName.c_str());
        std::strcpy(r.wipeOutMask, windowsName.c_str());
        // one level: every pixel comes on at the end and goes off at the end
        engine.PlayScreen(0, 0);
        EXPECT_TRUE(Holds(0xFF336699u, 0, 0, W - 1, H - 1));
        engine.TakeOut(0);
        EXPECT_TRUE(Holds(0, 0, 0, W - 1, H - 1));
        // a mask that is not there plays as a cut
        std::strcpy(r.wipeInMask, "C:\\nowhere\\mask.tga");
        engine.PlayScreen(0, 0);
        EXPECT_TRUE(Holds(0xFF336699u, 0, 0, W - 1, H - 1));
        g_card->Clear();
    }
}

// Going out by a ramp, the brightest levels leave first; the levels of the soft band below
// them are darkened on a 32-bit card and left whole on a 16-bit one.
TEST_F(CardPlayout, GreyMaskWipeOutSoftBand) {
    const std::string mask = SystemFolder() + "/ramp.tga";
    WriteGreyTga(mask, 256, 4, -1);
    for (const char* type : {"32", "5"}) {
        SCOPED_TRACE(type);
        MakeCard(type);
        ScreenRecord& r = Title(SW_CUT, 10, SW_CUT, 10);
        r.background.colour = 0xFF336699u;
        std::strcpy(r.wipeOutMask, WindowsNameForPath(mask).c_str());
        FillPage(0xFF00FF00u);
        PutOnAir();
        PressEscape();
        engine.TakeOut(0);  // the first frame only
        ReleaseEscape();
        int cleared = 0, whole = 0, darker = 0;
        for (int x = 0; x < W; ++x) {
            const uint32_t p = Card(x, 300);
            if (p == 0) ++cleared;
            else if (p == OnCard(0xFF00FF00u)) ++whole;
            else ++darker;
        }
        EXPECT_GT(cleared, 0);
        EXPECT_GT(whole, 0);
        EXPECT_EQ(Card(0, 300), OnCard(0xFF00FF00u));  // the darkest level stays longest
        EXPECT_EQ(Card(W - 1, 300), 0u);
        if (g_card16Bit) EXPECT_EQ(darker, 0);
        else EXPECT_GT(darker, 0);
    }
}

}  // namespace
