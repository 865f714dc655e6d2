// Rolls and crawls on the card with its scrolling: the rows and columns written, the calls
// to the card, the picture on air across the roll period's wrap, pause and stop, and the
// timed-crawl driver.
#include <string>
#include <vector>

#include "card_fixture.h"
#include "piece_units.h"
#include "play_hook.h"

namespace {

using cgtest::CardTest;
using cgtest::PieceUnit;
using cgtest::StepHook;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGrey = 0xFF404040u;

std::vector<uint32_t> OnAir() {
    std::vector<uint32_t> picture(720 * 576);
    xomsim_on_air(picture.data());
    return picture;
}

// Rows of column x of the picture on air that show `colour`: first and last, -1 when none.
std::pair<int, int> RowsOf(const std::vector<uint32_t>& picture, int x, uint32_t colour) {
    int first = -1, last = -1;
    for (int y = 0; y < 576; ++y)
        if (picture[size_t(y) * 720 + x] == colour) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

std::pair<int, int> ColumnsOf(const std::vector<uint32_t>& picture, int y, uint32_t colour) {
    int first = -1, last = -1;
    for (int x = 0; x < 720; ++x)
        if (picture[size_t(y) * 720 + x] == colour) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

class RollCrawl : public CardTest {
protected:
    void Roll(int speed, int stop) {
        ScreenRecord& r = g_screenTable[0];
        r.kind = SK_ROLL;
        r.wipeOutLength = speed;
        r.rollLeft = 0;
        r.rollTop = 0;
        r.rollRight = 719;
        r.rollBottom = 575;
        r.stopRow = stop;
        r.background.colour = kGrey;
    }
    void Crawl(int direction) {
        ScreenRecord& r = g_screenTable[0];
        r.kind = SK_CRAWL;
        r.crawlDirection = direction;
        r.wipeOutLength = 0;  // 12 columns a pan
        r.background.colour = kGrey;
    }
    size_t Calls(const std::string& prefix) { return LogLines(prefix).size(); }
};

TEST_F(RollCrawl, RollWithAStopRowStandsWhereItStopped) {
    // speed 1 (8 rows a blank), stop 480, lowest bottom 1,000: 95 + 1,000 rows, past the card's
    // roll period of 1,154 rows
    Roll(1, 480);
    PieceUnit(0, 0, 100, 900, 200, 101, kRed);  // rows 900..1000
    MakeCard("32");
    std::vector<std::pair<int, int>> seen;
    int blanks = 0;
    {
        // the text comes into view after some 110 blanks
        StepHook hook([&] {
            if (++blanks > 100) seen.push_back(RowsOf(OnAir(), 150, kRed));
        });
        engine.HardwareRoll(0);
    }
    EXPECT_EQ(Calls("xom_service(1,1,8)"), 1u);
    EXPECT_EQ(Calls("xom_service(0,1,8)"), 1u);
    // one wait after the start, then one every 8 rows of the 1,095
    EXPECT_EQ(Calls("WaitForXomSingleObject"), 1u + 1095 / 8);
    // the text's top rose 8 rows a blank through the wrap
    int previous = -1, samples = 0;
    for (const auto& rows : seen) {
        if (rows.first < 0) continue;
        if (previous >= 0 && rows.first > 0) {
            EXPECT_EQ(previous - rows.first, 8);
            ++samples;
        }
        previous = rows.first;
    }
    EXPECT_GE(samples, 20);
    // content row 999, written 95 rows before the end, stands 97 rows above the window's
    // bottom: the service keeps the window a step ahead of the rows written, less the 7 rows
    // written after the last blank
    const auto last = RowsOf(OnAir(), 150, kRed);
    EXPECT_EQ(last.second, 478);
    EXPECT_EQ(last.second - last.first, 99);
    EXPECT_EQ(RowsOf(OnAir(), 50, kGrey).second, 573) << "the window's background below it";
    EXPECT_EQ(g_onAirScreen, 0);
    EXPECT_EQ(g_playStop, 1);
}

TEST_F(RollCrawl, RollOutCompletelyClearsTheCard) {
    Roll(7, 0);  // out of range: 2 rows a blank
    PieceUnit(0, 0, 100, 0, 200, 41, kRed);  // bottom 40: 576 + 40 rows
    MakeCard("32");
    g_onAirScreen = 3;
    engine.PlayRoll(0, 0);
    EXPECT_EQ(Calls("xom_service(1,1,2)"), 1u);
    EXPECT_EQ(Calls("WaitForXomSingleObject"), 1u + 616 / 2);
    EXPECT_EQ(RowsOf(OnAir(), 150, kRed).first, -1);
    EXPECT_EQ(Card(150, 20), 0u);
    EXPECT_EQ(g_onAirScreen, -1);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_EQ(g_hiddenPageReady, 1);
}

TEST_F(RollCrawl, EscapeEndsTheRollWithItsServiceStopped) {
    Roll(0, 0);
    PieceUnit(0, 0, 100, 0, 200, 41, kRed);
    MakeCard("32");
    PressEscape();
    engine.HardwareRoll(0);
    ReleaseEscape();
    // the first 12 rows, then the stop: the service is ended and the card cleared
    EXPECT_EQ(Calls("WaitForXomSingleObject"), 2u);
    EXPECT_EQ(Calls("xom_service(0,1,12)"), 1u);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_EQ(g_playStop, 1);
}

TEST_F(RollCrawl, SixteenBitCardRollsAndCrawls) {
    Roll(0, 300);
    PieceUnit(0, 0, 100, 0, 200, 41, kRed);
    MakeCard("5");
    engine.HardwareRoll(0);
    auto reddish = [](uint32_t p) { return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60; };
    auto anyRed = [&](const std::vector<uint32_t>& picture, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 720; ++x)
                if (reddish(picture[size_t(y) * 720 + x])) return true;
        return false;
    };
    EXPECT_TRUE(anyRed(OnAir(), 0, 576));
    cgtest::ResetTitleModel();
    Crawl(0);
    PieceUnit(0, 0, 100, 500, 300, 40, kRed);
    bool seen = false;
    {
        StepHook hook([&] {
            if (!seen) seen = anyRed(OnAir(), 500, 540);
        });
        engine.HardwareCrawl(0, 0);
    }
    EXPECT_TRUE(seen);
}

TEST_F(RollCrawl, RollWindowFromTheRecordIsHeldToTheFrame) {
    Roll(0, 0);
    ScreenRecord& r = g_screenTable[0];
    r.rollLeft = -500;
    r.rollRight = 5000;
    r.rollTop = -40;
    r.rollBottom = 100000;
    PieceUnit(0, 0, 0, 0, 720, 20, kRed);
    MakeCard("32");
    std::vector<uint32_t> middle;
    {
        StepHook hook([&] {
            const int top = RowsOf(OnAir(), 360, kRed).first;
            if (middle.empty() && top >= 0 && top < 300) middle = OnAir();
        });
        engine.HardwareRoll(0);
    }
    ASSERT_FALSE(middle.empty());
    // the window is the whole frame: the text across it, the background inside its frame
    const int row = RowsOf(middle, 360, kRed).first;
    EXPECT_EQ(ColumnsOf(middle, row + 5, kRed), std::make_pair(0, 719));
    EXPECT_EQ(ColumnsOf(middle, row + 40, kGrey), std::make_pair(1, 718));
    EXPECT_EQ(g_onAirScreen, -1);
    // a roll without rendered units plays nothing
    cgtest::ResetTitleModel();
    Roll(0, 0);
    g_onAirScreen = 4;
    xomsim_clear_log();
    engine.HardwareRoll(0);
    EXPECT_EQ(Calls("xom_service"), 0u);
    EXPECT_EQ(g_onAirScreen, 4);
}

TEST_F(RollCrawl, LeftCrawlEntersRightAndPansEveryTwelveColumns) {
    Crawl(0);
    PieceUnit(0, 0, 100, 500, 300, 40, kRed);  // x 100..399: 720 - 100 + 399 + 1 = 1,020 columns
    MakeCard("32");
    std::vector<std::pair<int, int>> seen;
    std::vector<uint32_t> first;
    {
        StepHook hook([&] {
            std::vector<uint32_t> picture = OnAir();
            if (first.empty()) first = picture;
            seen.push_back(ColumnsOf(picture, 520, kRed));
        });
        engine.PlayCrawl(0, 0, 0);
    }
    EXPECT_EQ(Calls("xom_left_pan(12)"), 1020u / 12);
    // the band of rows 490..549 is even from the first look on
    EXPECT_EQ(RowsOf(first, 700, kGrey), std::make_pair(490, 549));
    EXPECT_EQ(RowsOf(first, 5, kGrey), std::make_pair(490, 549));
    // the last pan ends the crawl before another look
    ASSERT_EQ(seen.size(), 1020u / 12 - 1);
    // after p pans item column 100 (written as column 100 of the 1,020) is at 819 - 12 p
    for (size_t p = 1; p <= seen.size(); ++p) {
        const int left = 819 - 12 * int(p), right = left + 299;
        if (left >= 0 && right <= 706) {
            EXPECT_EQ(seen[p - 1], std::make_pair(left, right)) << p;
        }
    }
    // the crawl clears the card and leaves nothing on air
    EXPECT_EQ(ColumnsOf(OnAir(), 520, kRed).first, -1);
    EXPECT_EQ(Card(5, 520), 0u);
    EXPECT_EQ(g_outputCleared, 1);
    EXPECT_EQ(g_hiddenPageReady, 1);
    EXPECT_EQ(g_onAirScreen, -1);
}

TEST_F(RollCrawl, LeftCrawlOfAnItemBeginningLeftOfTheFrameShowsAllOfIt) {
    Crawl(0);
    CTitleUnit* u = PieceUnit(0, 0, -200, 500, 300, 40, kRed);  // x -200..99
    for (int y = 0; y < 40; ++y) u->m_pieceImage[0][y * 300] = kBlue;  // its first column
    MakeCard("32");
    bool firstSeen = false;
    {
        StepHook hook([&] { firstSeen = firstSeen || ColumnsOf(OnAir(), 520, kBlue).first >= 0; });
        engine.PlayCrawl(0, 0, 0);
    }
    EXPECT_TRUE(firstSeen);
    EXPECT_EQ(Calls("xom_left_pan(12)"), (720u + 300) / 12);
}

TEST_F(RollCrawl, RightCrawlShowsTheItemsLastColumn) {
    Crawl(1);
    CTitleUnit* u = PieceUnit(0, 0, 100, 500, 300, 40, kRed);
    for (int y = 0; y < 40; ++y) u->m_pieceImage[0][y * 300 + 299] = kBlue;  // column 399
    MakeCard("32");
    std::vector<uint32_t> first;
    {
        StepHook hook([&] {
            if (first.empty()) first = OnAir();
        });
        engine.PlayCrawl(0, 0, 0);
    }
    EXPECT_EQ(Calls("xom_right_pan(12)"), 1020u / 12);
    ASSERT_FALSE(first.empty());
    // after the first pan the item's last twelve columns, its last one first, have come in at
    // the left edge
    EXPECT_EQ(ColumnsOf(first, 520, kBlue), std::make_pair(12, 12));
    EXPECT_EQ(ColumnsOf(first, 520, kRed), std::make_pair(1, 11));
}

TEST_F(RollCrawl, PausedTwiceTheCrawlResumesAtTheSameColumn) {
    Crawl(0);
    PieceUnit(0, 0, 100, 500, 300, 40, kRed);
    MakeCard("32");
    int ticks = 0;
    std::vector<uint32_t> atPause, beforeResume;
    {
        StepHook hook([&] {
            ++ticks;
            if (ticks == 40) cgtest::PressKey(VK_PAUSE);
            if (ticks == 42) atPause = OnAir();
            if (ticks == 60) {
                beforeResume = OnAir();
                cgtest::PressKey(VK_PAUSE);
            }
        });
        engine.PlayCrawl(0, 0, 0);
    }
    EXPECT_EQ(atPause, beforeResume) << "nothing moved while paused";
    EXPECT_NE(ColumnsOf(atPause, 520, kRed).first, -1);
    EXPECT_EQ(Calls("xom_left_pan(12)"), 1020u / 12) << "every column was still written";
    EXPECT_EQ(g_playStop, 1);
}

TEST_F(RollCrawl, APausedCrawlStillStopsOnEscape) {
    Crawl(0);
    PieceUnit(0, 0, 100, 500, 300, 40, kRed);
    MakeCard("32");
    int ticks = 0;
    {
        StepHook hook([&] {
            ++ticks;
            if (ticks == 10) cgtest::PressKey(VK_PAUSE);
            if (ticks == 20) PressEscape();
        });
        engine.PlayCrawl(0, 0, 0);
    }
    EXPECT_EQ(ticks, 20);
    EXPECT_LT(Calls("xom_left_pan(12)"), 20u);
    EXPECT_EQ(Card(300, 520), 0u) << "the card is cleared";
    ReleaseEscape();
}

TEST_F(RollCrawl, ColumnWritesStayInsideTheCardMemory) {
    // an item above the frame's top and far past its right edge
    Crawl(0);
    PieceUnit(0, 0, 5000, -30, 40, 50, kRed);
    MakeCard("32");
    engine.HardwareCrawl(0, 0);
    EXPECT_EQ(g_outputCleared, 1);
    Crawl(1);
    engine.HardwareCrawl(0, 0);
    EXPECT_EQ(Card(0, 0), 0u);
}

TEST_F(RollCrawl, OverlaysSwitchedOnPlayTheSoftwareCrawl) {
    Crawl(0);
    PieceUnit(0, 0, 300, 500, 100, 40, kRed);
    g_screenTable[0].crawl.overlaySwitch[CO_DIGITAL_CLOCK] = 1;
    MakeCard("32");
    engine.PlayCrawl(0, 0, 0);
    EXPECT_EQ(Calls("xom_left_pan"), 0u);
    // one blank between the 70 steps
    EXPECT_EQ(Calls("wait_vblank(1)"), 69u);
    EXPECT_EQ(g_hiddenPageReady, 0);
    EXPECT_EQ(g_outputCleared, 1);
}

class TimedCrawl : public RollCrawl {
protected:
    void SetUp() override {
        RollCrawl::SetUp();
        Crawl(0);
        MakeCard("32");
    }
    // item at hh:00 of the fixture's day, 19 December 2026, with its repeat count
    static void Timed(int item, int hour, int repeat) {
        CrawlItem& it = g_screenTable[0].crawl.items[item];
        it.trigger = 2;
        it.year = 2026, it.month = 12, it.day = 19, it.hour = hour, it.minute = 0, it.second = 0;
        it.repeat = repeat;
        PieceUnit(0, item, 700, 500, 10, 20, kRed);
    }
    static void At(int hour, int minute) {
        cgtest::UseManualClock(SYSTEMTIME{2026, 12, 6, 19, WORD(hour), WORD(minute), 0, 0});
    }
    std::string Ticks(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::to_string(engine.TickTimedCrawl(0, 0));
        return out;
    }
};

TEST_F(TimedCrawl, ItemsPlayInTimeOrderEachItsRepeatCount) {
    Timed(0, 9, 2);   // A
    Timed(1, 10, 1);  // B
    At(8, 0);
    engine.TickTimedCrawl(0, 1);
    EXPECT_EQ(Ticks(3), "000");
    At(9, 1);
    EXPECT_EQ(Ticks(2), "11");
    EXPECT_EQ(g_timedCrawlItem, 0);
    EXPECT_EQ(Ticks(2), "00");
    At(10, 1);
    EXPECT_EQ(Ticks(1), "1");
    EXPECT_EQ(g_timedCrawlItem, 1);
    EXPECT_EQ(Ticks(1), "2");
}

TEST_F(TimedCrawl, ALaterItemPlaysItsOwnRepeatCount) {
    Timed(0, 9, 1);
    Timed(1, 10, 2);
    At(8, 0);
    engine.TickTimedCrawl(0, 1);
    At(11, 0);
    std::string order;
    for (int i = 0; i < 5; ++i) {
        const int r = engine.TickTimedCrawl(0, 0);
        order += r == 1 ? char('A' + g_timedCrawlItem) : char('0' + r);
    }
    EXPECT_EQ(order, "ABB22");
}

TEST_F(TimedCrawl, ItemsOfOneTimeFollowEachOtherOnce) {
    Timed(0, 9, 1);
    Timed(1, 9, 1);
    Timed(2, 9, 1);
    At(8, 0);
    engine.TickTimedCrawl(0, 1);
    At(9, 30);
    std::string order;
    for (int i = 0; i < 5; ++i) {
        const int r = engine.TickTimedCrawl(0, 0);
        order += r == 1 ? char('A' + g_timedCrawlItem) : char('0' + r);
    }
    EXPECT_EQ(order, "ABC22");
    // a reset forgets the screen; items timed before the driver started are not played
    engine.TickTimedCrawl(0, -1);
    EXPECT_EQ(g_timedCrawlScreen, -1);
    engine.TickTimedCrawl(0, 1);
    EXPECT_EQ(engine.TickTimedCrawl(0, 0), 2);
}

TEST_F(TimedCrawl, NoTickWhileAPlayRunsOrOnAnotherKind) {
    Timed(0, 9, 1);
    At(8, 0);
    engine.TickTimedCrawl(0, 1);
    At(9, 30);
    g_playStop = 0;
    EXPECT_EQ(engine.TickTimedCrawl(0, 0), 0);
    g_playStop = 1;
    g_screenTable[0].kind = SK_ROLL;
    EXPECT_EQ(engine.TickTimedCrawl(0, 0), 0);
    g_screenTable[0].kind = SK_CRAWL;
    EXPECT_TRUE(engine.IsTimedItem(0, 0));
    EXPECT_FALSE(engine.IsTimedItem(0, 1));
    EXPECT_FALSE(engine.IsTimedItem(0, kCrawlItems));
    EXPECT_EQ(engine.TickTimedCrawl(0, 0), 1);
}

}  // namespace
