// The crawl play page on the null display: band placement with its undo group, the item and
// screen fields it loads and writes, the clock timer beside typing, and the overlay switches.
#include <memory>
#include <vector>

#include "pages/def_play_fly.h"
#include "common/xvfb_server.h"
#include "play_page_fixture.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "resources/def_play_fly_ids.h"

namespace pages_test {
namespace {

// Drives the crawl play page through clicks, typed text, scroll messages and timer messages, then
// checks three places: the page's own members and controls, the screen record behind Screen(), and
// the messages the frame received. SetUp opens the page on a crawl screen, so each fixture test
// starts from a page already shown on the null display. Sent messages collect in sent and the
// screen records saved for undo in kept, so a test that counts them for one action clears sent
// first. The rules test needs no page and calls the static functions directly.
class DefPlayFlyTest : public ShownPlayPageTest<CDefPlayFly> {
protected:
    void SetUp() override {
        PlayPageTest::SetUp();
        Show(SK_CRAWL, IDD_DEF_PLAY_FLY);
    }
};

TEST(DefPlayFlyRules, BandTargetsAndQuickButtons) {
    // No fixture runs for this test, so it sets the frame height that the targets depend on.
    g_frameHeight = 576;
    const struct {
        int where, top, bottom, target;
    } cases[] = {
        {0, 100, 200, 120}, {0, 0, 300, 260}, {1, 100, 200, 338}, {2, 100, 200, 556}, {2, 0, 556, 556},
    };
    // The targets are rows for the band's bottom edge. With a band 100 high, place 0 gives 20 +
    // 100 = 120, place 1 gives 576 / 2 + 50 = 338 and place 2 gives 576 - 20 = 556. A band 300
    // high would give 320 at place 0, but the answer stops at 260.
    for (const auto& c : cases)
        EXPECT_EQ(CDefPlayFly::BandTarget(c.where, c.top, c.bottom), c.target) << c.where << " " << c.top;
    // Each pair sits on an edge of a range: 0..259 lights button 0, 260..459 button 1, and 460
    // upward button 2.
    const int quick[][2] = {{0, 0}, {259, 0}, {260, 1}, {459, 1}, {460, 2}, {576, 2}};
    for (const auto& q : quick) EXPECT_EQ(CDefPlayFly::QuickButton(q[0]), q[1]) << q[0];
}

TEST_F(DefPlayFlyTest, FirstValuesAndTheClockFromTheLocalTime) {
    EXPECT_EQ(page->m_verticalPos, 480);
    EXPECT_EQ(page->m_speed, 1);
    EXPECT_EQ(page->m_trigger, 0);
    EXPECT_EQ(page->m_loop, 1);
    EXPECT_EQ(Field(IDC_FLY_YEAR), "1998");
    EXPECT_EQ(Field(IDC_FLY_MONTH), "12");
    EXPECT_EQ(Field(IDC_FLY_DAY), "26");
    EXPECT_EQ(Field(IDC_FLY_HOUR), "17");
    EXPECT_EQ(Field(IDC_FLY_MINUTE), "12");
    EXPECT_EQ(Field(IDC_FLY_SECOND), "16");
    EXPECT_EQ(Field(IDC_FLY_CLOCK_HOUR), "9");
    EXPECT_EQ(Field(IDC_FLY_CLOCK_MINUTE), "30");
    EXPECT_TRUE(page->m_speedButtons[1].GetCheck());
    // The first position, 480, falls in the range of the last place button.
    EXPECT_TRUE(page->m_placeButtons[2].GetCheck());
}

TEST_F(DefPlayFlyTest, LoadingAnItemWithoutAStartYearShowsTodayAndClampsTheRest) {
    CrawlItem& it = Screen().crawl.items[2];
    // Year 0 marks an item without a start date, so the page shows the current date instead of the
    // stored one.
    it.year = 0;
    it.speed = 3;
    it.trigger = 2;
    it.repeat = 0;
    Screen().crawl.intervals[1] = 99;
    Screen().crawl.overlaySwitch[2] = 1;
    page->LoadFromScreen(0, 2);
    EXPECT_EQ(Field(IDC_FLY_YEAR), "2026");
    EXPECT_EQ(Field(IDC_FLY_MONTH), "3");
    EXPECT_EQ(Field(IDC_FLY_DAY), "14");
    EXPECT_EQ(page->m_loop, 1);
    EXPECT_EQ(page->m_intervals[1], 60);
    // Speed indexes its buttons from 0, while trigger 2 lights triggerButtons[1]: the trigger
    // buttons are offset by one.
    EXPECT_TRUE(page->m_speedButtons[3].GetCheck());
    EXPECT_FALSE(page->m_speedButtons[1].GetCheck());
    EXPECT_TRUE(page->m_triggerButtons[1].GetCheck());
    EXPECT_TRUE(page->m_switchButtons[2].GetCheck());
    // Loading also copies the item's speed into the screen's wipeOutLength.
    EXPECT_EQ(Screen().wipeOutLength, 3);

    // A year other than 0 makes the page use the stored date, so this load reaches the upper
    // limits of month, day and hour.
    it.year = 2001, it.month = 13, it.day = 40, it.hour = 30;
    page->LoadFromScreen(0, 2);
    EXPECT_EQ(Field(IDC_FLY_MONTH), "12");
    EXPECT_EQ(Field(IDC_FLY_DAY), "31");
    EXPECT_EQ(Field(IDC_FLY_HOUR), "23");
}

TEST_F(DefPlayFlyTest, TypedFieldsAreHeldInRangeAndSurviveTheClock) {
    Type(IDC_FLY_MONTH, "13");
    EXPECT_EQ(Screen().crawl.items[0].month, 12);
    Type(IDC_FLY_LOOP_EDIT, "5000");
    EXPECT_EQ(Screen().crawl.items[0].repeat, 999);
    Type(IDC_FLY_STATION_EDIT, "7");
    Type(IDC_FLY_DIGITAL_EDIT, "15");
    // The intervals have their own order: digital 0, station 1, corner 2. The overlay switches
    // differ, with station at 0.
    EXPECT_EQ(Screen().crawl.intervals[1], 7);
    EXPECT_EQ(Screen().crawl.intervals[0], 15);
    EXPECT_GE(Count(kModelChanged, 29), 2);
    Type(IDC_FLY_CORNER_EDIT, "3");
    cgtest::AdvanceClock(2500);
    // The tick is sent by hand because the null display starts no timer. It must refresh the clock
    // fields without overwriting what was typed.
    SendMessageA(page->m_hWnd, WM_TIMER, CDefPlayFly::kClockTimer, 0);
    EXPECT_EQ(Field(IDC_FLY_CORNER_EDIT), "3");
    EXPECT_EQ(Field(IDC_FLY_STATION_EDIT), "7");
    EXPECT_EQ(Field(IDC_FLY_CLOCK_SECOND), "7");
}

TEST_F(DefPlayFlyTest, SpeedAndTriggerButtonsWriteTheItemAndAnnounce) {
    Click(IDC_FLY_SPEED2);
    EXPECT_EQ(Screen().wipeOutLength, 2);
    EXPECT_EQ(Screen().crawl.items[0].speed, 2);
    EXPECT_TRUE(page->m_speedButtons[2].GetCheck());
    EXPECT_FALSE(page->m_speedButtons[1].GetCheck());
    Click(IDC_FLY_GPI);
    EXPECT_EQ(Screen().crawl.items[0].trigger, 3);
    EXPECT_TRUE(page->m_triggerButtons[2].GetCheck());
    EXPECT_EQ(Count(kModelChanged, 29), 1);
    ASSERT_EQ(kept.size(), 2u);  // one undo step each
    EXPECT_EQ(kept[0].crawl.items[0].speed, 2);
    EXPECT_EQ(kept[0].wipeOutLength, 2);
    // The kept record still has trigger 0, the value from before the click that set it to 3.
    EXPECT_EQ(kept[1].crawl.items[0].trigger, 0);
    Click(IDC_FLY_GPI);  // no change, no step
    EXPECT_EQ(kept.size(), 2u);
}

TEST_F(DefPlayFlyTest, PlacingTheBandMovesEveryUnitInOneUndoGroup) {
    CTitleUnit* a = AddText(0, "a", 100, 100);  // 100..160
    CTitleUnit* b = AddText(0, "b", 200, 340);  // 340..400
    CTitleUnit* other = AddText(1, "c", 10, 10);
    // The target 260 lies 140 above the band's bottom at 400, and both units move by that same
    // amount, so a goes from 100 to -40 and their spacing is kept.
    Click(IDC_FLY_TOP);  // band 100..400, 300 high: its bottom goes to 260
    EXPECT_EQ(b->m_rect.bottom, 260);
    EXPECT_EQ(a->m_rect.top, -40);
    EXPECT_EQ(a->m_savedRect.top, -40);
    EXPECT_EQ(other->m_rect.top, 10);
    ASSERT_EQ(Count(kRecordUndo, 30), 1);
    EXPECT_EQ(Count(kRecordUndo, 10), 2);
    // the two moves and the position they give, in one group
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].stopRow, 480);
    for (const SentMessage& s : sent) {
        if (s.message == kRecordUndo && s.wParam == 31) {
            // Two unit moves and one screen record make the 3 steps of the group.
            EXPECT_EQ(s.lParam, 3);
        }
    }
    EXPECT_EQ(Screen().stopRow, 260);
    EXPECT_TRUE(page->m_placeButtons[1].GetCheck());  // 260 is a middle position

    sent.clear();
    Click(IDC_FLY_BOTTOM);
    EXPECT_EQ(b->m_rect.bottom, 556);
    sent.clear();
    Click(IDC_FLY_BOTTOM);  // already there: nothing moves, no group
    EXPECT_EQ(Count(kRecordUndo, 30), 0);
    EXPECT_EQ(Screen().stopRow, 556);
    EXPECT_TRUE(page->m_placeButtons[2].GetCheck());
}

TEST_F(DefPlayFlyTest, ScrollBarEndsAndSteps) {
    HWND bar = GetDlgItem(page->m_hWnd, IDC_FLY_POS_BAR);
    // The bar's handle in lParam tells the page which value to change; the position bar ends at
    // 576 and the interval bar at 0 and 60.
    SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), LPARAM(bar));
    EXPECT_EQ(Screen().stopRow, 576);
    EXPECT_EQ(Field(IDC_FLY_POS_EDIT), "576");
    SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), LPARAM(bar));
    EXPECT_EQ(Screen().stopRow, 568);
    HWND interval = GetDlgItem(page->m_hWnd, IDC_FLY_CORNER_BAR);
    SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), LPARAM(interval));
    EXPECT_EQ(Screen().crawl.intervals[2], 60);
    SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), LPARAM(interval));
    EXPECT_EQ(Screen().crawl.intervals[2], 0);
}

TEST_F(DefPlayFlyTest, ALogoSwitchNeedsItsUnitAndClocksSwitchBothWays) {
    Click(IDC_FLY_STATION_SWITCH);
    EXPECT_EQ(Screen().crawl.overlaySwitch[0], 0);
    EXPECT_FALSE(page->m_switchButtons[0].GetCheck());
    // The switch goes on once the screen holds a unit of kind 38; the clock switches below need no
    // unit.
    AddText(0, "logo")->m_kind = 38;
    Click(IDC_FLY_STATION_SWITCH);
    EXPECT_EQ(Screen().crawl.overlaySwitch[0], 1);
    EXPECT_TRUE(page->m_switchButtons[0].GetCheck());
    Click(IDC_FLY_ROUND_SWITCH);
    EXPECT_EQ(Screen().crawl.overlaySwitch[2], 1);
    Click(IDC_FLY_ROUND_SWITCH);
    EXPECT_EQ(Screen().crawl.overlaySwitch[2], 0);
    Click(IDC_FLY_DIGITAL_SWITCH);
    EXPECT_EQ(Screen().crawl.overlaySwitch[3], 1);
    // Station on, round on, round off and digital on give four notices; the refused first click
    // gives none.
    EXPECT_EQ(Count(kModelChanged, 29), 4);
}

TEST_F(DefPlayFlyTest, TheTimersRunOnlyWhileThePageIsShownOnADisplay) {
    // KillTimer answers whether the timer was running (and ends it). On the null display no
    // one sees the clock: a shown page starts nothing that keeps an unattended run going.
    EXPECT_FALSE(KillTimer(page->m_hWnd, CDefPlayFly::kClockTimer));
    EXPECT_FALSE(KillTimer(page->m_hWnd, CDefPlayFly::kOverlayTimer));

    cgtest::XvfbServer server;
    if (server.name.empty()) GTEST_SKIP() << "no X server for the display half: " << server.why;
    // The page and its frame go before the windows are reset and the display changes, since both
    // belong to the old display.
    page.reset();
    CloseFrame();
    cgtest::ResetWindows();
    ASSERT_TRUE(cgtest::UseX11Display(server.name.c_str()));
    OpenFrame(SK_CRAWL);
    {
        CDefPlayFly shown;
        ASSERT_TRUE(shown.Create(IDD_DEF_PLAY_FLY, CWnd::FromHandle(frame)));
        EXPECT_FALSE(KillTimer(shown.m_hWnd, CDefPlayFly::kClockTimer));  // made hidden: none
        shown.ShowWindow(SW_SHOW);
        EXPECT_TRUE(KillTimer(shown.m_hWnd, CDefPlayFly::kClockTimer));
        // The check above ended the clock timer, so the page is hidden and shown to start it
        // again; the last hide then has a running clock timer to stop.
        shown.ShowWindow(SW_HIDE);
        shown.ShowWindow(SW_SHOW);
        EXPECT_TRUE(KillTimer(shown.m_hWnd, CDefPlayFly::kOverlayTimer));
        shown.ShowWindow(SW_HIDE);
        EXPECT_FALSE(KillTimer(shown.m_hWnd, CDefPlayFly::kClockTimer));
        EXPECT_FALSE(KillTimer(shown.m_hWnd, CDefPlayFly::kOverlayTimer));
    }
    CloseFrame();
    cgtest::ResetWindows();
    // The null display, a frame and a page are put back, as the fixture had them before the X
    // server half.
    cgtest::UseNullDisplay();
    OpenFrame(SK_CRAWL);
    page = std::make_unique<CDefPlayFly>();
    ASSERT_TRUE(page->Create(IDD_DEF_PLAY_FLY, CWnd::FromHandle(frame)));
}

}  // namespace
}  // namespace pages_test
