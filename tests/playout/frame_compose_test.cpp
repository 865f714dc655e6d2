// Still frames for the host and for export, the crawl strip, and the software crawl that
// moves an item across the card under the on-air overlays.
#include <vector>

#include "card_fixture.h"
#include "piece_units.h"

namespace {

using cgtest::CardTest;
using cgtest::PieceUnit;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kGrey = 0xFF404040u;

class FrameCompose : public CardTest {
protected:
    void Crawl(int direction = 0) {
        ScreenRecord& r = g_screenTable[0];
        r.kind = SK_CRAWL;
        r.crawlDirection = direction;
        r.background.colour = kGrey;
    }
    static int FirstOf(int y, uint32_t colour) {
        for (int x = 0; x < 720; ++x)
            if (Card(x, y) == colour) return x;
        return -1;
    }
};

TEST_F(FrameCompose, SoftwareCrawlRunsUntilTheTextHasLeft) {
    Crawl();
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);  // speed 0: 12 pixels a step
    MakeCard("32");
    // the strip is the text and one frame width: 820 columns, x0 = 12 k - 720
    ASSERT_EQ(engine.CrawlCardStep(0, 0, 0, -1), 0);
    int k = 0, result = 1;
    for (; (result = engine.CrawlCardStep(0, 0, 0, -1)) == 1; ++k) {
        const int x0 = 12 * k - 720, text = -x0;
        const int expected = text >= 720 || text + 100 <= 0 ? -1 : std::max(text, 0);
        ASSERT_EQ(FirstOf(520, kRed), expected) << k;
        EXPECT_EQ(Card(719, 520), text <= 719 && text + 99 >= 719 ? kRed : kGrey) << k;
    }
    EXPECT_EQ(result, 2);
    // 69 steps that show the text, and a last one past it: nothing of the text stays on air
    EXPECT_EQ(k, 69);
    EXPECT_EQ(FirstOf(520, kRed), -1);
    EXPECT_EQ(Card(0, 520), kGrey);
    // the strip's rows: 10 above and below the item
    EXPECT_EQ(Card(5, 490), kGrey);
    EXPECT_EQ(Card(5, 489), 0u);
    EXPECT_EQ(Card(5, 549), kGrey);
    EXPECT_EQ(Card(5, 550), 0u);
}

TEST_F(FrameCompose, SoftwareCrawlToTheRightAndAStartPastTheFirstStep) {
    Crawl(1);
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);
    MakeCard("32");
    ASSERT_EQ(engine.CrawlCardStep(0, 0, 0, -1), 0);
    // x0 = 100 - 12 k: the text's left edge at 12 k - 100
    EXPECT_EQ(engine.CrawlCardStep(0, 0, 0, 10), 1);
    EXPECT_EQ(FirstOf(520, kRed), 20);
    EXPECT_EQ(engine.CrawlCardStep(0, 0, 0, -1), 1);
    EXPECT_EQ(FirstOf(520, kRed), 32);
    // a finish drops the strip; another item is set up afresh
    EXPECT_EQ(engine.CrawlCardStep(0, 0, 1, -1), 2);
    EXPECT_EQ(engine.CrawlCardStep(0, 0, 0, -1), 0);
    EXPECT_EQ(engine.CrawlCardStep(0, 3, 0, -1), 2) << "an item without units is done at once";
    engine.CrawlCardStep(0, 0, 1, -1);
}

TEST_F(FrameCompose, OverlayPixelsStayThroughoutTheCrawl) {
    Crawl();
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);
    CTitleUnit* logo = PieceUnit(0, 0, 600, 480, 60, 80, kBlue);
    logo->m_kind = UK_STATION_LOGO;
    logo->m_renderOriginX = logo->m_renderOriginY = 0;
    g_screenTable[0].crawl.overlaySwitch[CO_STATION_LOGO] = 1;
    int rects[4][4];
    engine.GetOverlayRects(0, rects);
    EXPECT_EQ(rects[0][0], 600);
    EXPECT_EQ(rects[0][3], 559);
    EXPECT_EQ(rects[1][2], 0);
    MakeCard("32");
    // the logo as the overlay drivers left it on the card
    for (int y = 480; y < 560; ++y)
        for (int x = 600; x < 660; ++x) static_cast<uint32_t*>(g_card->GetMemAddress())[y * 720 + x] = kGreen;
    engine.CrawlCardStep(0, 0, 0, -1);
    bool kept = true, textSeenUnder = false;
    for (int k = 0; engine.CrawlCardStep(0, 0, 0, -1) == 1; ++k) {
        kept = kept && Card(600, 480) == kGreen && Card(658, 520) == kGreen;
        textSeenUnder = textSeenUnder || Card(599, 520) == kRed;
    }
    EXPECT_TRUE(kept);
    EXPECT_TRUE(textSeenUnder) << "the text passed beside the logo";
    // the rectangle's right column and bottom row are not under the mask
    EXPECT_EQ(Card(660, 520), kGrey);

    // a switch that is off leaves no mask
    g_screenTable[0].crawl.overlaySwitch[CO_STATION_LOGO] = 0;
    engine.GetOverlayRects(0, rects);
    EXPECT_EQ(rects[0][0], 0);
}

TEST_F(FrameCompose, NoCardNoCrawl) {
    Crawl();
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);
    EXPECT_EQ(engine.CrawlCardStep(0, 0, 0, -1), 2);
    MakeCard("none");
    EXPECT_EQ(engine.CrawlCardStep(0, 0, 0, -1), 2);
}

TEST_F(FrameCompose, CrawlStripHasAFrameWidthOnEachSide) {
    Crawl();
    PieceUnit(0, 0, 200, 300, 100, 30, kRed);  // x 200..299
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* strip = engine.RenderCrawlStrip(0, 0, &x, &y, &w, &h);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip, g_screenImage);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 290);
    EXPECT_EQ(w, 1540);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(strip[10 * 1540 + 719], kGrey);
    EXPECT_EQ(strip[10 * 1540 + 720], kRed);
    EXPECT_EQ(strip[39 * 1540 + 819], kRed);
    EXPECT_EQ(strip[40 * 1540 + 819], kGrey);
    EXPECT_EQ(strip[10 * 1540 + 820], kGrey);
    engine.FreeScreenImage();
    EXPECT_EQ(g_screenImage, nullptr);
    EXPECT_EQ(engine.RenderCrawlStrip(0, 1, &x, &y, &w, &h), nullptr);
}

TEST_F(FrameCompose, HostFramesOfALyricLineAndThePersonCaptions) {
    g_screenTable[0].kind = SK_LYRICS;
    PieceUnit(0, 0, 0, 500, 720, 76, kBlue)->m_tag = 99;  // the band, to the last row
    PieceUnit(0, 1, 100, 520, 200, 30, kRed);             // line 1
    PieceUnit(0, 2, 100, 100, 200, 30, kRed);             // line 2
    PieceUnit(3, 0, 10, 10, 50, 20, kGreen)->m_tag = 4;   // a caption of group 4 on another screen
    std::vector<uint32_t> frame(720 * 576, 7u);

    engine.RenderLyricLineFrame(0, 1, frame.data());
    EXPECT_EQ(frame[530 * 720 + 150], kRed);
    EXPECT_EQ(frame[530 * 720 + 50], kBlue);
    EXPECT_EQ(frame[110 * 720 + 150], 0u) << "another line";
    EXPECT_EQ(frame[15 * 720 + 20], 0u) << "no captions";

    int shown[9] = {};
    shown[4] = 1;
    int x = -1, y = -1, w = 0, h = 0;
    engine.RenderHostLyricFrame(frame.data(), 0, 1, 0, &x, &y, &w, &h, shown);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(frame[15 * 720 + 20], kGreen);
    EXPECT_EQ(frame[530 * 720 + 150], kRed);
    // flipped, the last row comes first
    engine.RenderHostLyricFrame(frame.data(), 0, 1, 1, &x, &y, &w, &h, shown);
    EXPECT_EQ(frame[(575 - 15) * 720 + 20], kGreen);
    EXPECT_EQ(frame[(575 - 530) * 720 + 150], kRed);
    EXPECT_EQ(frame[0], kBlue);
    // without a screen only the captions; a group not shown is left out
    shown[4] = 0;
    engine.RenderHostLyricFrame(frame.data(), -1, 1, 0, &x, &y, &w, &h, shown);
    EXPECT_EQ(frame[15 * 720 + 20], 0u);
    EXPECT_EQ(frame[530 * 720 + 50], 0u);
    engine.RenderHostLyricFrame(nullptr, 0, 1, 0, &x, &y, &w, &h, shown);

    // the take-out frame: band and captions, no line, flipped
    shown[4] = 1;
    engine.RenderHostCaptionFrame(0, frame.data(), shown);
    EXPECT_EQ(frame[(575 - 15) * 720 + 20], kGreen);
    EXPECT_EQ(frame[(575 - 530) * 720 + 150], kBlue);
    EXPECT_EQ(frame[575 * 720 + 20], 0u);
}

}  // namespace
