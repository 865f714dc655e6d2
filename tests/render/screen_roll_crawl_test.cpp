// Roll and crawl screens: frame counts, where the content stands, the hold at the stop row,
// the roll window, the band of a crawl and the right crawl's reversed positions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model_reset.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "render/screen_renderer.h"
#include "screen_test_units.h"

namespace {

// Each test fills screen record 0 and the global unit table, then renders single frames into one
// shared 720 x 576 buffer and compares pixels with positions worked out by hand. Roll and Crawl
// only write the record; the renderer is built at the first call to R() or Render. A test that
// changes the record afterwards therefore drops the renderer first. The expected numbers rest on
// integer division and on inclusive right and bottom edges.
constexpr int W = 720, H = 576;
constexpr uint32_t kText = 0xFF00FF00u;
constexpr uint32_t kBack = 0xFF203040u;

class RollCrawl : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        g_screenCount = 1;
        // No test expects this filler colour, so a pixel the renderer fails to write cannot pass
        // for background or for an empty one.
        frame.assign(size_t(W) * H, 0x12345678u);
    }
    void TearDown() override {
        // The renderer must go before the model, because it borrows the model's units.
        renderer.reset();
        cgtest::ResetTitleModel();
    }
    static ScreenRecord& Screen() { return g_screenTable[0]; }
    void Roll(int speed, int stop, int hold) {
        Screen().kind = SK_ROLL;
        // A roll takes its speed from the wipe-out length field. The value is a code, not a rate:
        // 1 moves 8 rows a frame and 2 moves 4.
        Screen().wipeOutLength = speed;
        Screen().stopRow = stop;
        Screen().holdLength = hold;
        Screen().rollLeft = 0;
        Screen().rollTop = 0;
        Screen().rollRight = W - 1;
        Screen().rollBottom = H - 1;
        Screen().background.colour = kBack;
    }
    void Crawl(int speed, int direction) {
        Screen().kind = SK_CRAWL;
        Screen().crawl.items[0].speed = speed;
        Screen().crawlDirection = direction;
        Screen().background.colour = kBack;
    }
    // Built on demand, so that a test can set up the screen and its units before the renderer sees
    // them.
    CScreenRenderer& R() {
        if (!renderer)
            renderer = std::make_unique<CScreenRenderer>(0, W, H);
        return *renderer;
    }
    // Returns a copy, since the next call overwrites the shared buffer and tests compare earlier
    // frames with later ones.
    std::vector<uint32_t> Render(int n) {
        R().RenderFrame(n, frame.data(), 0, 0);
        return frame;
    }
    uint32_t At(int x, int y) const { return frame[size_t(y) * W + x]; }
    // Matches the exact colour value and returns -1 when no pixel has it.
    int TopRowOf(uint32_t colour) const {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y) == colour)
                    return y;
        return -1;
    }
    std::unique_ptr<CScreenRenderer> renderer;
    std::vector<uint32_t> frame;
};

// Speed 2 (4 rows a frame), content down to row 1,500, stop row 480, hold 50.
TEST_F(RollCrawl, RollRisesToItsStopRowAndHolds) {
    Roll(2, 480, 50);
    cgtest::AddSolidUnit(100, 0, 300, 40, kText);
    cgtest::AddSolidUnit(100, 1400, 300, 101, 0xFFFF0000u);  // bottom 1,500
    EXPECT_EQ(R().GetFrameCount(), 449);  // (576 + 1501 - 480) / 4 = 399, and the hold

    Render(0);
    EXPECT_EQ(TopRowOf(kText), -1) << "it starts just below the frame";
    EXPECT_EQ(At(5, 5), kBack);
    Render(10);
    EXPECT_EQ(TopRowOf(kText), 536);
    EXPECT_EQ(At(99, 540), kBack);
    const std::vector<uint32_t> rest = Render(398);
    // Content row 0 stands at 576 - 4 x 398 = -1016 in the last moving frame, so the second unit's
    // top is at row 384.
    EXPECT_EQ(TopRowOf(0xFFFF0000u), 1400 - 1016);
    // The picture of frame 398 stays through the hold, and frames past the count repeat it.
    for (int n : {420, 448, 449, 5000})
        EXPECT_EQ(Render(n), rest) << n;
    EXPECT_NE(Render(397), rest);
    EXPECT_EQ(Render(-7), Render(0));
}

TEST_F(RollCrawl, RollWithoutStopRowLeavesAtTheTop) {
    Roll(2, 0, 50);
    cgtest::AddSolidUnit(100, 1400, 300, 101, kText);
    EXPECT_EQ(R().GetFrameCount(), 519);  // (576 + 1501) / 4, no hold
    // Row 0 of the content is at 576 - 4 x 518 = -1496, which leaves content rows 1496 to 1500 on
    // frame rows 0 to 4.
    Render(518);  // the content's last rows stand at the top
    EXPECT_EQ(At(150, 4), kText);
    EXPECT_EQ(At(150, 5), kBack);
}

TEST_F(RollCrawl, RollDrawsOnlyInsideItsWindow) {
    Roll(1, 480, 0);
    Screen().rollLeft = 100;
    Screen().rollTop = 100;
    Screen().rollRight = 619;
    Screen().rollBottom = 475;
    cgtest::AddSolidUnit(0, 0, 720, 900, kText);  // wider and taller than the window
    cgtest::AddSolidUnit(300, 1000, 10, 10, kText);
    Render(40);  // the big unit covers rows 256 .. 575 of the frame
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= 100 && x <= 619 && y >= 100 && y <= 475;
            // Outside the window the filler must have been replaced by 0; inside it the text
            // starts at row 576 - 320 = 256.
            const uint32_t expected = !inside ? 0u : y >= 576 - 8 * 40 ? kText : kBack;
            ASSERT_EQ(At(x, y), expected) << x << ", " << y;
        }
}

TEST_F(RollCrawl, ScreensWithoutUnitsHaveNoFrames) {
    Roll(2, 480, 50);
    EXPECT_EQ(R().GetFrameCount(), 0);
    Render(3);
    // An empty roll still paints its background, whereas an empty crawl clears the frame to 0.
    EXPECT_EQ(At(5, 5), kBack);
    renderer.reset();
    Crawl(2, 0);
    EXPECT_EQ(R().GetFrameCount(), 0);
    Render(0);
    EXPECT_EQ(At(5, 5), 0u);
}

// Item 0 300 wide from left 100 at speed 0: 12 columns a frame.
TEST_F(RollCrawl, CrawlEntersAtTheRightEdge) {
    Crawl(0, 0);
    cgtest::AddSolidUnit(100, 400, 300, 40, kText);
    cgtest::AddSolidUnit(500, 400, 100, 40, 0xFFFF0000u, 1);  // item 1 crawls along
    // Only item 0's width counts: measured to item 1's right edge, 500 columns, the result would
    // be 105.
    EXPECT_EQ(R().GetFrameCount(), 89);  // (720 + 300 + 50) / 12
    Render(0);  // item 0's left edge stands at x = 720
    EXPECT_EQ(At(719, 410), kBack);
    EXPECT_EQ(At(300, 399), 0u) << "above the band";
    EXPECT_EQ(At(300, 439), kBack);
    EXPECT_EQ(At(300, 440), 0u) << "below the band";
    Render(1);
    EXPECT_EQ(At(708, 410), kText);
    EXPECT_EQ(At(707, 410), kBack);
    Render(88);  // 720 - 12 x 88 = -336: the last columns have left
    EXPECT_EQ(At(0, 410), kBack);
    Render(50);  // item 0 at 120, item 1 400 columns behind it at 520
    EXPECT_EQ(At(120, 410), kText);
    EXPECT_EQ(At(119, 410), kBack);
    EXPECT_EQ(At(520, 410), 0xFFFF0000u);
    EXPECT_EQ(At(620, 410), kBack);
    Render(20);
    std::vector<uint32_t> twenty = frame;
    // Unlike a roll, which keeps its last picture, a crawl leaves nothing from its frame count
    // onwards.
    Render(89);
    for (uint32_t p : frame)
        ASSERT_EQ(p, 0u) << "past the end the frame is empty";
    EXPECT_EQ(Render(20), twenty) << "any order gives the same frames";
}

TEST_F(RollCrawl, RightCrawlRunsThePositionsBackwards) {
    Crawl(1, 0);
    cgtest::AddSolidUnit(100, 400, 300, 40, kText);
    const int count = R().GetFrameCount();
    ASSERT_EQ(count, (720 + 300 + 50) / 8);
    std::vector<uint32_t> left = Render(count - 1), leftSome = Render(40);
    renderer.reset();
    Screen().crawlDirection = 1;
    EXPECT_EQ(Render(0), left);
    // With 1070 / 8 = 133 frames, right crawl frame 92 must equal left crawl frame 40.
    EXPECT_EQ(Render(count - 1 - 40), leftSome);
}

TEST_F(RollCrawl, UnknownSpeedsStepTwo) {
    Crawl(5, 0);
    cgtest::AddSolidUnit(100, 400, 300, 40, kText);
    EXPECT_EQ(R().GetFrameCount(), (720 + 300 + 50) / 2);
    renderer.reset();
    Roll(-1, 480, 0);
    // The crawl's unit is still in the table and its bottom row is 439, so the count is 536 / 2 =
    // 268.
    EXPECT_EQ(R().GetFrameCount(), (576 + 439 + 1 - 480) / 2);
}

}  // namespace
