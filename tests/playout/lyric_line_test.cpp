// Lyric lines on the card: the in- and out-wipes of each transition, the line on air kept for
// its take-out, and the lyric background.
#include <memory>
#include <vector>

#include "card_fixture.h"
#include "effects/ani_source.h"
#include "piece_units.h"
#include "play_hook.h"

namespace {

using cgtest::CardTest;
using cgtest::PieceUnit;
using cgtest::StepHook;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class LyricLine : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Lyrics(2, 1);
        MakeCard("32");
    }
    static void Lyrics(int transition, int speed) {
        g_screenTable[0].kind = SK_LYRICS;
        g_screenTable[0].wipeOutKind = transition;
        g_screenTable[0].wipeOutLength = speed;
    }
    // Line 0: 440 x 40 at (130, 400), so its box is x 100, w 500, y 390, h 60.
    static CTitleUnit* LineZero() { return PieceUnit(0, 0, 130, 400, 440, 40, kRed); }
    static int FirstRed(int y) {
        for (int x = 0; x < 720; ++x)
            if (Card(x, y) == kRed) return x;
        return -1;
    }
    // The card's box shows the picture of line 0: the text red, the margins empty or keyed
    // through (a fade lays the picture over the key pixel).
    static bool LineZeroStandsInItsBox() {
        for (int y = 390; y < 450; ++y)
            for (int x = 100; x < 600; ++x) {
                const bool text = x >= 130 && x < 570 && y >= 400 && y < 440;
                const uint32_t p = Card(x, y);
                if (text ? p != kRed : p != 0u && p != kKeyPixel) return false;
            }
        return true;
    }
};

TEST_F(LyricLine, SlideInFromLeftStepsTwelvePixelsAtSpeedOne) {
    LineZero();
    std::vector<int> seen;
    {
        StepHook hook([&] { seen.push_back(FirstRed(420)); });
        engine.PlayLyricLine(0, 0, 0);
    }
    // d = 50, s = 600 / 50 = 12: the box at 12 f - 500, then at 100 on the last frame
    ASSERT_EQ(seen.size(), 50u);
    for (int f = 0; f < 50; ++f) {
        const int box = f == 49 ? 100 : 12 * f - 500, text = box + 30;
        const int expected = text + 440 <= 0 ? -1 : std::max(text, 0);
        EXPECT_EQ(seen[f], expected) << f;
    }
    EXPECT_TRUE(LineZeroStandsInItsBox());
    EXPECT_EQ(g_onAirLyricScreen, 0);
    EXPECT_EQ(g_onAirLyricLine, 0);
    EXPECT_EQ(g_lyricLineRecord.left, 100);
    EXPECT_EQ(g_lyricLineRecord.top, 390);
    EXPECT_EQ(g_lyricLineRecord.right, 599);
    EXPECT_EQ(g_lyricLineRecord.bottom, 449);
    EXPECT_EQ(g_playStop, 1);
}

TEST_F(LyricLine, TheNextLineTakesTheLineOnAirOutToTheRight) {
    LineZero();
    PieceUnit(0, 1, 130, 100, 440, 40, kBlue);
    engine.PlayLyricLine(0, 0, 0);
    std::vector<int> seen;
    {
        StepHook hook([&] {
            if (seen.size() < 50) seen.push_back(FirstRed(420));
        });
        engine.PlayLyricLine(0, 1, 0);
    }
    // s = (720 - 100) / 50 = 12.4: the text at 130 + trunc(12.4 f), one step short of leaving
    ASSERT_EQ(seen.size(), 50u);
    for (int f = 0; f < 50; ++f) {
        const int text = 130 + int(f * double(12.4f));
        EXPECT_EQ(seen[f], text < 720 ? text : -1) << f;
    }
    for (int y = 390; y < 450; ++y) EXPECT_EQ(FirstRed(y), -1) << "no trail of the line at row " << y;
    EXPECT_EQ(g_onAirLyricLine, 1);
    EXPECT_EQ(Card(300, 120), kBlue);
}

TEST_F(LyricLine, TransitionLengthFollowsTheSpeed) {
    LineZero();
    // transition, speed, blanks: a step a blank, d = 25, 50, 75 for speeds 0..2, else 25;
    // the roll runs 5 d / 3 steps, 25 at other speeds
    const int cases[][3] = {{2, 0, 25}, {2, 1, 50}, {2, 2, 75}, {2, 3, 25}, {2, -1, 25}, {2, 7, 25},
                            {0, 1, 50}, {6, 0, 41}, {6, 1, 83}, {6, 2, 125}, {6, 9, 25}};
    for (const auto& c : cases) {
        g_onAirLyricScreen = g_onAirLyricLine = -1;
        Lyrics(c[0], c[1]);
        const uint64_t blanks = xomsim_blank_count();
        engine.PlayLyricLine(0, 0, 0);
        EXPECT_EQ(xomsim_blank_count() - blanks, uint64_t(c[2])) << "transition " << c[0] << " speed " << c[1];
    }
    // the fade's take-out runs as long
    const uint64_t blanks = xomsim_blank_count();
    Lyrics(0, 1);
    engine.TakeOutLyricLine(0, 0);
    EXPECT_EQ(xomsim_blank_count() - blanks, 50u);
}

TEST_F(LyricLine, EveryInWipeEndsWithTheLineWholeInItsBox) {
    LineZero();
    // transitions 0..6 give fade, from right, from left, from bottom, from above, cut, roll;
    // 11 and -1 have no entry and cut
    for (int t : {0, 1, 2, 3, 4, 5, 6, 11, -1}) {
        g_card->Clear();
        g_onAirLyricScreen = g_onAirLyricLine = -1;
        Lyrics(t, 0);
        engine.PlayLyricLine(0, 0, 0);
        EXPECT_TRUE(LineZeroStandsInItsBox()) << "transition " << t;
    }
}

TEST_F(LyricLine, FadeOnASixteenBitCard) {
    MakeCard("5");
    LineZero();
    Lyrics(0, 0);
    engine.PlayLyricLine(0, 0, 0);
    EXPECT_EQ(Card(300, 420), OnCard(kRed));
    engine.TakeOutLyricLine(0, 0);
    // faded to nothing: the scaled pixels below alpha 2 are stored as 0, not as the key pixel
    EXPECT_EQ(Card(300, 420), 0u);
    EXPECT_EQ(Card(110, 395), 0u);
}

TEST_F(LyricLine, RollInStartsWithTheRollOfTheLinesBox) {
    CTitleUnit* u = LineZero();
    Lyrics(6, 2);  // d = 75: 125 roll frames
    // the first step stands where frame 1 of a 125-frame roll of the same picture stands
    PressEscape();
    engine.PlayLyricLine(0, 0, 0);
    ReleaseEscape();
    std::vector<uint32_t> picture(500 * 60, 0u);
    for (int y = 10; y < 50; ++y) std::fill_n(&picture[size_t(y) * 500 + 30], 440, kRed);
    std::unique_ptr<CAniSource> roll(engine.NewRollSource(picture.data(), 100, 390, 599, 449, 125, 0));
    ASSERT_TRUE(roll);
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* first = roll->GetGeneratorFrame(1, &x, &y, &w, &h);
    ASSERT_TRUE(first);
    ASSERT_GT(w, 0);
    int differing = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) differing += Card(x + c, y + r) != first[size_t(r) * w + c];
    EXPECT_EQ(differing, 0);
    (void)u;
}

TEST_F(LyricLine, WithABackgroundBandEveryLineCutsOverTheBandSentAgain) {
    CTitleUnit* band = PieceUnit(0, 0, 0, 380, 720, 170, kBlue);  // rows 380..549
    band->m_tag = 99;
    LineZero();
    PieceUnit(0, 1, 130, 400, 440, 40, kRed);
    int rect[4];
    ASSERT_TRUE(engine.GetLyricBackgroundRect(0, rect));
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[3], 549);

    const uint64_t blanks = xomsim_blank_count();
    engine.PlayLyricLine(0, 0, 0);
    EXPECT_EQ(xomsim_blank_count(), blanks) << "a cut waits for no blank";
    EXPECT_EQ(Card(300, 420), kRed);
    // the band covers its inclusive box, its last row and column too
    EXPECT_EQ(Card(719, 549), kBlue);
    EXPECT_EQ(Card(0, 380), kBlue);
    EXPECT_EQ(Card(719, 550), 0u);

    // the band is sent again under the next line; scribbles on it go
    static_cast<uint32_t*>(g_card->GetMemAddress())[500 * 720 + 10] = 0xFF00FF00u;
    engine.PlayLyricLine(0, 1, 0);
    EXPECT_EQ(Card(10, 500), kBlue);
    EXPECT_EQ(Card(300, 420), kRed);
    EXPECT_EQ(g_onAirLyricLine, 1);
}

TEST_F(LyricLine, AFixedCaptionAwayFromTheLinesStillTakesTheLineOut) {
    PieceUnit(0, 0, 40, 40, 160, 30, kBlue)->m_tag = 99;  // a caption at the top
    LineZero();
    PieceUnit(0, 1, 200, 405, 100, 30, kRed);  // a shorter line in the same place
    engine.PlayLyricLine(0, 0, 0);
    engine.PlayLyricLine(0, 1, 0);
    EXPECT_EQ(Card(150, 420), 0u) << "nothing of the line before";
    EXPECT_EQ(Card(250, 420), kRed);
    EXPECT_EQ(Card(100, 50), kBlue);
    engine.TakeOutLyricLine(0, 1);
    EXPECT_EQ(Card(250, 420), 0u);
    EXPECT_EQ(Card(100, 50), kBlue);
}

TEST_F(LyricLine, ALineWithoutUnitsIsNotPlayedAndAFullFrameLineFits) {
    LineZero();
    engine.PlayLyricLine(0, 0, 0);
    engine.PlayLyricLine(0, 5, 0);
    EXPECT_EQ(g_onAirLyricLine, 0);
    EXPECT_TRUE(LineZeroStandsInItsBox());

    // a line as large as the frame keeps its whole box in the record
    PieceUnit(0, 2, -20, -20, 800, 700, kBlue);
    Lyrics(5, 0);
    engine.PlayLyricLine(0, 2, 0);
    EXPECT_EQ(g_lyricLineRecord.left, 0);
    EXPECT_EQ(g_lyricLineRecord.bottom, 575);
    EXPECT_EQ(g_lyricLineRecord.pixels.size(), size_t(720) * 576);
    EXPECT_EQ(Card(719, 575), kBlue);
    // taken out with a cut: the box is cleared
    engine.TakeOutLyricLine(g_onAirLyricScreen, g_onAirLyricLine);
    EXPECT_EQ(Card(719, 575), 0u);
    EXPECT_EQ(Card(0, 0), 0u);
}

TEST_F(LyricLine, BackgroundRenderedIntoAFrame) {
    std::vector<uint32_t> frame(720 * 576, 7u);
    EXPECT_FALSE(engine.RenderLyricBackground(0, frame.data()));
    EXPECT_EQ(frame[0], 7u) << "no background: the frame is left alone";
    PieceUnit(0, 0, 10, 20, 30, 40, kBlue)->m_tag = 99;
    EXPECT_TRUE(engine.RenderLyricBackground(0, frame.data()));
    EXPECT_EQ(frame[0], 0u);
    EXPECT_EQ(frame[59 * 720 + 39], kBlue);

    // on the frame canvas: the box cleared, the band drawn at rest
    cgtest::ScopedCanvas canvas;
    canvas.canvas->Clear(kRed);
    engine.DrawLyricBackground(0, 0);
    EXPECT_EQ(canvas.At(39, 59), kBlue);
    EXPECT_EQ(canvas.At(40, 59), kRed) << "outside the box";
    g_screenTable[0].kind = SK_TITLE;
    int rect[4];
    EXPECT_FALSE(engine.GetLyricBackgroundRect(0, rect));
    canvas.canvas->Clear(kRed);
    engine.DrawLyricBackground(0, 0);
    EXPECT_EQ(canvas.At(39, 59), kRed) << "not a lyrics screen";
}

}  // namespace
