#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/win/kernel.h"
#include "render/frame_canvas.h"
#include "render/play_clock.h"
#include "render/raster_surface.h"
#include "render/render_surfaces.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// A bare unit at (100, 100, 140, 120) with two 10 x 10 pieces: red at (0, 0), blue at (20, 0).
class UnitOutput : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_frameCanvas = new CFrameCanvas(720, 576, nullptr, nullptr);
        unit = std::make_unique<CTitleUnit>(nullptr, RECT{100, 100, 140, 120});
        unit->m_kind = UK_TEXT;
        AddPiece(0, 0, 0, kRed);
        AddPiece(1, 20, 0, kBlue);
    }
    void TearDown() override {
        unit->EndAnimation();
        unit.reset();
        delete g_frameCanvas;
        g_frameCanvas = nullptr;
        g_renderSurface[0] = nullptr;
        g_cardSurface = nullptr;
        cgtest::ResetTitleModel();
    }
    void AddPiece(int slot, int x, int y, uint32_t colour) {
        unit->m_pieceImage[slot] = new uint32_t[100];
        std::fill_n(unit->m_pieceImage[slot], 100, colour);
        unit->m_pieceX[slot] = x;
        unit->m_pieceY[slot] = y;
        unit->m_pieceWidth[slot] = unit->m_pieceHeight[slot] = 10;
        if (slot < 100) unit->m_pieceCount = std::max(unit->m_pieceCount, slot + 1);
    }
    // Every piece follows the same record for frames [start, start + frames).
    void Animate(int start, int frames, const KeyFrameRecord& record) {
        unit->m_startFrame = start;
        unit->m_effectLength = frames;
        unit->m_anim.pieceCount = unit->m_pieceCount;
        unit->m_anim.framesPerPiece = frames;
        unit->m_anim.trackMode = 0;
        unit->m_frameTable = new KeyFrameRecord[unit->m_pieceCount * frames];
        for (int p = 0; p < unit->m_pieceCount; ++p) {
            unit->m_pieceStartFrame[p] = start;
            for (int f = 0; f < frames; ++f) unit->m_frameTable[p * frames + f] = record;
        }
    }
    KeyFrameRecord Record(int x, int y) {
        KeyFrameRecord r;
        unit->InitKeyFrame(&r);
        r.x = static_cast<int16_t>(x);
        r.y = static_cast<int16_t>(y);
        return r;
    }
    uint32_t At(int x, int y) const { return g_frameCanvas->m_plane0[y * 720 + x]; }
    int Count(uint32_t colour) const {
        int n = 0;
        for (int i = 0; i < 720 * 576; ++i) n += g_frameCanvas->m_plane0[i] == colour;
        return n;
    }
    std::unique_ptr<CTitleUnit> unit;
};

TEST_F(UnitOutput, OverlayClassesPickWhatIsDrawn) {
    const int kinds[][2] = {{UK_STATION_LOGO, 1}, {UK_CORNER_LOGO, 2}, {UK_ROUND_CLOCK, 3},
                            {UK_DIGITAL_CLOCK, 4}, {UK_TEXT, 0}, {UK_RECTANGLE, 0}};
    for (const auto& k : kinds) {
        unit->m_kind = k[0];
        EXPECT_EQ(unit->GetOverlayKind(), k[1]) << k[0];
    }
    unit->m_kind = UK_DIGITAL_CLOCK;
    unit->DrawFrame(-1, 0);
    EXPECT_EQ(Count(kRed), 0);
    unit->DrawFrame(-1, 4);
    EXPECT_EQ(Count(kRed), 100);
    g_frameCanvas->Clear(0);
    unit->m_kind = UK_GROUP_BOX;  // never drawn
    unit->DrawFrame(-1, 0);
    EXPECT_EQ(Count(kRed), 0);
}

TEST_F(UnitOutput, AtRestLessTheViewOrigin) {
    g_viewOriginX = 10;
    g_viewOriginY = 5;
    unit->DrawFrame(-1, 0);
    EXPECT_EQ(At(90, 95), kRed);
    EXPECT_EQ(At(110, 95), kBlue);
    EXPECT_EQ(At(100, 100), 0u);
    unit->DrawOnCanvas(g_frameCanvas);
    EXPECT_EQ(Count(kRed), 100);
}

// Hidden before its start, at rest without a table, and by its record while it moves.
TEST_F(UnitOutput, DrawFrameHiddenRestingAndMoving) {
    unit->m_startFrame = 10;
    unit->DrawFrame(5, 0);
    EXPECT_EQ(Count(kRed), 0);
    unit->DrawFrame(12, 0);  // no table: at rest
    EXPECT_EQ(At(100, 100), kRed);

    g_frameCanvas->Clear(0);
    Animate(10, 20, Record(300, 200));
    unit->DrawFrame(5, 0);
    EXPECT_EQ(Count(kRed), 0);
    unit->DrawFrame(15, 0);
    EXPECT_EQ(At(295, 195), kBlue);  // drawn last, centred on the record
    EXPECT_EQ(At(304, 204), kBlue);
    EXPECT_EQ(At(305, 200), 0u);

    // a clip under 2 x 2 stands for the piece's own place at rest: a moved piece vanishes
    g_frameCanvas->Clear(0);
    KeyFrameRecord clipped = Record(300, 200);
    clipped.clipLeft = clipped.clipTop = 10;
    clipped.clipRight = clipped.clipBottom = 11;
    unit->EndAnimation();
    Animate(10, 20, clipped);
    unit->DrawFrame(15, 0);
    EXPECT_EQ(Count(kRed) + Count(kBlue), 0);
    clipped.x = 104;
    clipped.y = 104;  // over the red piece's own place: only that part shows
    unit->EndAnimation();
    Animate(10, 20, clipped);
    unit->DrawFrame(15, 0);
    EXPECT_EQ(At(100, 100), kRed);
    EXPECT_EQ(At(99, 99), 0u);
    EXPECT_EQ(Count(kRed), 81);
    EXPECT_EQ(Count(kBlue), 0);
    int left, top, right, bottom;
    g_frameCanvas->GetClip(left, top, right, bottom);
    EXPECT_EQ(right, 719);  // the canvas clip is restored
}

TEST_F(UnitOutput, DrawFrameToSurfaceScalesAndFades) {
    std::vector<uint32_t> pixels(720 * 576, 0);
    CRasterSurface surface(pixels.data(), 720, 576, 0);
    g_renderSurface[0] = &surface;
    unit->DrawFrameToSurface(3, 1);  // no such surface: nothing
    KeyFrameRecord r = Record(300, 200);
    r.scaleX = 2.0f;
    r.scaleY = 0.5f;
    r.alpha = 255;
    Animate(0, 10, r);
    unit->DrawFrameToSurface(4, 0);
    int blue = 0;
    for (uint32_t p : pixels) blue += p == kBlue;
    EXPECT_EQ(blue, 20 * 5);
    EXPECT_EQ(pixels[198 * 720 + 290], kBlue);
    EXPECT_EQ(pixels[197 * 720 + 290], 0u);

    std::fill(pixels.begin(), pixels.end(), 0xFF000000u);
    unit->EndAnimation();
    r.scaleX = r.scaleY = 1.0f;
    r.alpha = 128;
    Animate(0, 10, r);
    unit->DrawFrameToSurface(10004, 0);  // second field of frame 4
    const uint32_t red = CRasterSurface::BlendPixel(kRed, 0xFF000000u, 128, 0);
    EXPECT_EQ(pixels[200 * 720 + 300], CRasterSurface::BlendPixel(kBlue, red, 128, 0));
    unit->EndAnimation();
    std::fill(pixels.begin(), pixels.end(), 0u);
    unit->DrawFrameToSurface(4, 0);  // no table: at rest
    EXPECT_EQ(pixels[100 * 720 + 120], kBlue);
}

TEST_F(UnitOutput, CrawlAndRollSteps) {
    unit->DrawCrawlStep(-141);  // wholly left of the view
    EXPECT_EQ(Count(kRed), 0);
    unit->DrawCrawlStep(-100);
    EXPECT_EQ(At(0, 100), kRed);
    unit->DrawRollStep(500);  // wholly below
    EXPECT_EQ(Count(kBlue), 100);
    unit->m_kind = UK_STATION_LOGO;  // overlays stay in place
    g_frameCanvas->Clear(0);
    unit->DrawCrawlStep(-100);
    EXPECT_EQ(At(100, 100), kRed);
}

TEST_F(UnitOutput, LyricLinesTakeTheirRows) {
    g_frameCanvas->Clear(0xFF010101u);
    unit->ShowLyricLine(3, 0);
    EXPECT_EQ(At(100, 400), kRed);
    EXPECT_EQ(At(100, 100), 0xFF010101u);
    EXPECT_EQ(At(700, 439), 0u);  // band: the unit's height plus 20, whole width
    EXPECT_EQ(At(700, 441), 0xFF010101u);
    unit->ShowLyricLine(1, 0);
    EXPECT_EQ(At(100, 100), kRed);
    unit->ShowLyricLine(2, 1);  // erase only
    EXPECT_EQ(At(100, 250), 0u);
    // a line near the frame's edges stays inside it
    unit->m_rect = RECT{0, 560, 40, 600};
    unit->ShowLyricLine(0, 0);
    unit->m_rect = RECT{0, -30, 40, 0};
    unit->ShowLyricLine(1, 0);
}

TEST_F(UnitOutput, KaraokeHalvesShowTheSungPart) {
    unit->m_karaokeSinger = 1;
    AddPiece(100, 0, 0, kBlue);
    AddPiece(101, 20, 0, kRed);
    unit->DrawFrame(-1, 0);  // two characters: the first from the sung set
    EXPECT_EQ(At(100, 100), kBlue);
    EXPECT_EQ(At(120, 100), kBlue);

    for (int slot : {1, 101}) {
        delete[] unit->m_pieceImage[slot];
        unit->m_pieceImage[slot] = nullptr;
    }
    unit->m_pieceCount = 1;
    g_frameCanvas->Clear(0);
    unit->DrawFrame(-1, 0);  // a merged line: left half sung, right half normal
    EXPECT_EQ(At(104, 105), kBlue);
    EXPECT_EQ(At(105, 105), kRed);
    int left, top, right, bottom;
    g_frameCanvas->GetClip(left, top, right, bottom);
    EXPECT_EQ(right, 719);
}

TEST_F(UnitOutput, EraseAreaOnCanvasAndCard) {
    g_frameCanvas->Clear(0xFF333333u);
    unit->EraseArea(0);
    EXPECT_EQ(At(100, 100), 0u);
    EXPECT_EQ(At(140, 120), 0u);
    EXPECT_EQ(At(141, 120), 0xFF333333u);
    unit->EraseArea(1);  // no card: nothing
    std::vector<uint16_t> card(720 * 1364, 0xFFFF);
    CRasterSurface cardSurface(card.data(), 720, 1364, 1);
    g_cardSurface = &cardSurface;
    unit->EraseArea(1);
    EXPECT_EQ(card[120 * 720 + 140], 0);
    EXPECT_EQ(card[121 * 720 + 140], 0xFFFF);
}

// Lyric lines come in at their first word (less the lead) and go out after their last word.
TEST_F(UnitOutput, LyricLineTiming) {
    SYSTEMTIME start = {};
    start.wYear = 2026;
    start.wMonth = 1;
    start.wDay = 1;
    start.wHour = 23;
    start.wMinute = 59;
    start.wSecond = 58;
    cgtest::UseManualClock(start);
    // the play clock runs with the tick: bring it to two seconds before midnight too
    SYSTEMTIME tick;
    GetPlayClockTime(&tick);
    const int msOfDay = ((tick.wHour * 60 + tick.wMinute) * 60 + tick.wSecond) * 1000 + tick.wMilliseconds;
    cgtest::AdvanceClock(86400000 - 2000 - msOfDay);
    GetPlayClockTime(&start);
    unit->m_wordTime[0] = 30;  // 3 s
    unit->m_wordTime[1] = 40;  // end of the line: 4 s
    unit->m_wordCountPlusOne = 2;

    EXPECT_EQ(unit->LyricLineIn(0, 0, start), 2);  // at once
    EXPECT_EQ(At(100, 100), kRed);
    g_frameCanvas->Clear(0);
    EXPECT_EQ(unit->LyricLineIn(0, 0, start), 2);  // once only
    EXPECT_EQ(At(100, 100), 0u);

    unit->m_lineInState = 1;
    EXPECT_EQ(unit->LyricLineIn(0, 50, start), 1);  // 0 + 50 < 300
    EXPECT_EQ(At(100, 100), 0u);
    cgtest::AdvanceClock(2500);  // across midnight
    EXPECT_EQ(ElapsedCentiseconds(start), 250);
    EXPECT_EQ(unit->LyricLineIn(0, 50, start), 2);
    EXPECT_EQ(At(100, 100), kRed);

    g_frameCanvas->Clear(0xFF111111u);
    EXPECT_EQ(unit->LyricLineOut(0, 100, start), 0);  // 250 - 400 is not past the delay
    cgtest::AdvanceClock(2600);
    EXPECT_EQ(unit->LyricLineOut(0, 100, start), 2);
    EXPECT_EQ(At(700, 105), 0u);  // the line's band across the frame
    EXPECT_EQ(At(700, 110), 0xFF111111u);
    g_frameCanvas->Clear(0xFF111111u);
    EXPECT_EQ(unit->LyricLineOut(0, 0, start), 2);  // taken out already
    EXPECT_EQ(At(700, 105), 0xFF111111u);

    std::vector<uint16_t> card(720 * 1364, 0xFFFF);
    CRasterSurface cardSurface(card.data(), 720, 1364, 1);
    g_cardSurface = &cardSurface;
    unit->m_lineInState = 1;
    EXPECT_EQ(unit->LyricLineIn(1, 0, start), 2);
    EXPECT_EQ(card[100 * 720 + 100], 0xFC00);  // red in 1555
    cgtest::UseSystemClock();
}

}  // namespace
