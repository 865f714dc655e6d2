// Live play of screens on the card, the live preview on the frame canvas, and the crawl and
// roll previews.
#include <cstring>

#include "card_fixture.h"
#include "piece_units.h"

namespace {

using cgtest::CardTest;
using cgtest::PieceUnit;
using cgtest::ScopedCanvas;

constexpr uint32_t kRed = 0xFFFF0000u;

class LivePlay : public CardTest {
protected:
    void Title(int frames, int wipeIn = SW_LIVE) {
        ScreenRecord& r = g_screenTable[0];
        r.kind = SK_TITLE;
        r.wipeInKind = wipeIn;
        r.wipeInLength = frames;
        r.background.fillKind = 99;  // no background
    }
    static uint32_t* Memory() { return static_cast<uint32_t*>(g_card->GetMemAddress()); }
};

TEST_F(LivePlay, FrameZeroIsWrittenWholeALaterStartOnlyWhereItShows) {
    Title(3);
    PieceUnit(0, 0, 100, 100, 50, 20, kRed);
    MakeCard("32");
    const uint32_t kMarker = 0xFF00FF00u;
    Memory()[570 * 720 + 700] = kMarker;

    uint64_t blanks = xomsim_blank_count();
    engine.PlayScreenLive(0, 1);
    EXPECT_EQ(xomsim_blank_count() - blanks, 2u);
    EXPECT_EQ(Card(120, 110), kRed);
    EXPECT_EQ(Card(700, 570), kMarker) << "an empty pixel of a later first frame is not written";
    EXPECT_EQ(g_playStop, 1);

    blanks = xomsim_blank_count();
    engine.PlayScreenLive(0, 0);
    EXPECT_EQ(xomsim_blank_count() - blanks, 3u);
    EXPECT_EQ(Card(700, 570), 0u);
    EXPECT_EQ(Card(120, 110), kRed);

    // at or past the end, and for crawls and rolls, nothing is played
    Memory()[570 * 720 + 700] = kMarker;
    CTitleUnit* const before = g_unitTable[0];
    blanks = xomsim_blank_count();
    engine.PlayScreenLive(0, 3);
    g_screenTable[0].kind = SK_CRAWL;
    engine.PlayScreenLive(0, 0);
    g_screenTable[0].kind = SK_ROLL;
    engine.PlayScreenLive(0, 0);
    EXPECT_EQ(xomsim_blank_count(), blanks);
    EXPECT_EQ(Card(700, 570), kMarker);
    EXPECT_EQ(g_unitTable[0], before);
    EXPECT_EQ(g_unitWipes[0], nullptr);

    // a 16-bit card gets 1555 pixels at the frame width
    g_screenTable[0].kind = SK_TITLE;
    MakeCard("5");
    engine.PlayScreenLive(0, 0);
    EXPECT_EQ(Card(120, 110), OnCard(kRed));
    EXPECT_EQ(Card(99, 110), 0u);
}

TEST_F(LivePlay, EscapeEndsAfterTheFirstFrame) {
    Title(50);
    PieceUnit(0, 0, 100, 100, 50, 20, kRed);
    MakeCard("32");
    PressEscape();
    const uint64_t blanks = xomsim_blank_count();
    engine.PlayScreenLive(0, 0);
    EXPECT_EQ(xomsim_blank_count() - blanks, 1u);
    EXPECT_EQ(g_playStop, 1);
    ReleaseEscape();
}

TEST_F(LivePlay, PreviewOfACutIsOneFrame) {
    ScopedCanvas canvas;
    // a unit that fades in over the screen's ten frames
    Title(10, SW_FADE);
    CTitleUnit* u = PieceUnit(0, 0, 100, 100, 50, 20, kRed);
    u->m_playMode = PM_WIPE_FADE;
    u->m_effectLength = 10;
    engine.PreviewScreenLive(0);
    EXPECT_EQ(canvas.At(120, 110), kRed) << "the fade ran to its end";
    EXPECT_EQ(g_playStop, 1);

    g_screenTable[0].wipeInKind = SW_CUT;
    canvas.canvas->Clear(0);
    engine.PreviewScreenLive(0);
    EXPECT_NE(canvas.At(120, 110), kRed) << "only the first frame of the fade was shown";

    // nothing to preview without frames, and the units are given back in their order
    g_screenTable[0].wipeInLength = 0;
    canvas.canvas->Clear(0);
    engine.PreviewScreenLive(0);
    EXPECT_EQ(canvas.At(120, 110), 0u);
    EXPECT_EQ(g_unitTable[0], u);
}

TEST_F(LivePlay, CrawlPreviewStepsAcrossTheCanvas) {
    ScopedCanvas canvas;
    g_screenTable[0].kind = SK_CRAWL;
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);  // 100 pixels wide, speed 0: 12-pixel steps
    EXPECT_EQ(engine.PreviewCrawlStep(0, 0), 0);
    for (int k = 1; k <= 72; ++k) {
        canvas.canvas->Clear(0);
        ASSERT_EQ(engine.PreviewCrawlStep(0, 0), k < 72 ? 1 : 2) << k;
        // step k draws the item's left edge at 720 - 12 (k - 1)
        const int x = 720 - 12 * (k - 1);
        if (x > 0 && x < 720) {
            EXPECT_EQ(canvas.FirstColumn(510, kRed), x) << k;
        } else if (x <= -100) {
            EXPECT_EQ(canvas.FirstColumn(510, kRed), -1) << k;
        }
    }
}

TEST_F(LivePlay, RightCrawlPreviewStartsOutsideTheLeftEdge) {
    ScopedCanvas canvas;
    g_screenTable[0].kind = SK_CRAWL;
    g_screenTable[0].crawlDirection = 1;
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);
    // the last step of the crawl before reset the state: this is a set-up
    EXPECT_EQ(engine.PreviewCrawlStep(0, 0), 0);
    engine.PreviewCrawlStep(0, 0);
    EXPECT_EQ(canvas.FirstColumn(510, kRed), -1) << "the item begins just left of the frame";
    canvas.canvas->Clear(0);
    for (int k = 2; k <= 10; ++k) engine.PreviewCrawlStep(0, 0);
    // ten steps: the item's left edge at -100 + 9 x 12
    EXPECT_EQ(canvas.FirstColumn(510, kRed), 0);
    canvas.canvas->Clear(0);
    engine.PreviewCrawlStep(0, 0);
    EXPECT_EQ(canvas.FirstColumn(510, kRed), 20);
    while (engine.PreviewCrawlStep(0, 0) != 2) {
    }
}

TEST_F(LivePlay, RollPreviewStaysInsideItsWindow) {
    ScopedCanvas canvas;
    ScreenRecord& r = g_screenTable[0];
    r.kind = SK_ROLL;
    r.rollLeft = 100;
    r.rollTop = 0;
    r.rollRight = 600;
    r.rollBottom = 575;
    r.stopRow = 300;  // speed 0: (576 + 50 - 300) / 12 = 27 frames, the last at row 576 - 12 x 26
    PieceUnit(0, 0, 0, 0, 720, 50, kRed);
    engine.PreviewRoll(0);
    EXPECT_EQ(canvas.At(300, 264), kRed);
    EXPECT_EQ(canvas.At(300, 263), 0u);
    EXPECT_EQ(canvas.At(300, 313), kRed);
    EXPECT_EQ(canvas.At(50, 280), 0u) << "outside the roll window";
    EXPECT_EQ(canvas.At(601, 280), 0u);
    EXPECT_EQ(g_playStop, 1);
    int l, t, rr, b;
    canvas.canvas->GetClip(l, t, rr, b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(rr, 719);
}

TEST_F(LivePlay, WhichScreensNeedLiveRendering) {
    struct Case {
        int kind;
        int playMode;
        const char* effect;
        bool live;
    } cases[] = {
        {SK_TITLE, PM_STATIC, "", true},         // a unit that stands by itself
        {SK_ANIMATION, PM_NONE, "", true},
        {SK_SPORTS, PM_STATIC, "", true},
        {SK_TITLE, PM_WIPE_FADE, "", false},     // built-in wipes only
        {SK_TITLE, PM_NONE, "0libs\\a.FLT", true},
        {SK_TITLE, PM_NONE, "pics\\b.fls", true},
        {SK_TITLE, PM_NONE, "pics\\mask.bmp", false},  // a grey mask
        {SK_LYRICS, PM_STATIC, "", false},
        {SK_KARAOKE, PM_STATIC, "", false},
        {SK_CRAWL, PM_STATIC, "", false},
        {SK_ROLL, PM_STATIC, "", false},
    };
    for (const Case& c : cases) {
        cgtest::ResetTitleModel();
        g_screenTable[2].kind = c.kind;
        CTitleUnit* u = PieceUnit(2, 0, 0, 0, 10, 10, kRed);
        u->m_playMode = c.playMode;
        std::strcpy(u->m_effectFile, c.effect);
        EXPECT_EQ(engine.NeedsLiveRender(2), c.live) << c.kind << " " << c.playMode << " " << c.effect;
    }
    EXPECT_FALSE(engine.NeedsLiveRender(-1));
    EXPECT_FALSE(engine.NeedsLiveRender(kMaxScreens));
}

}  // namespace
