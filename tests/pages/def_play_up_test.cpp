// The roll play page on the null display: the stop switches and position, the speed, the
// view window's least size and the logo path that must fit the screen record.
#include <memory>
#include <string>

#include "pages/def_play_up.h"
#include "play_page_fixture.h"
#include "resources/def_play_up_ids.h"

namespace pages_test {
namespace {

// Drives the roll play page by clicks, scroll messages and typed text, then compares its controls
// with the current screen's record. Clicks and scrolls pass through the page, while the view
// window and logo path go straight to static store functions whose result says whether the value
// was taken. The page keeps its own stop position, which can differ from the record's stopRow
// while the stop switch is off.
class DefPlayUpTest : public ShownPlayPageTest<CDefPlayUp> {
protected:
    void SetUp() override {
        PlayPageTest::SetUp();
        Show(SK_ROLL, IDD_DEF_PLAY_UP);
    }
    // Sends the scroll code straight to the page with the bar's handle as its source, so the
    // page's own handler must work out the new position.
    void Scroll(int code) {
        SendMessageA(page->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, 0), LPARAM(GetDlgItem(page->m_hWnd, IDC_UP_STOP_BAR)));
        cgtest::PumpPending();
    }
};

TEST_F(DefPlayUpTest, StopSwitchesSetTheStopFieldAndTheBarWritesOnlyWhileOn) {
    EXPECT_EQ(Field(IDC_UP_STOP_EDIT), "480");
    Click(IDC_UP_STOP_LAST);
    EXPECT_EQ(Screen().stopRow, 480);
    EXPECT_TRUE(page->m_stopLast.GetCheck());
    EXPECT_FALSE(page->m_rollOut.GetCheck());
    // A page step is 8 rows, so 480 becomes 472, written at once because the stop is on.
    Scroll(SB_PAGELEFT);
    EXPECT_EQ(Screen().stopRow, 472);
    Click(IDC_UP_ROLL_OUT);
    EXPECT_EQ(Screen().stopRow, 0);
    EXPECT_FALSE(page->m_stopLast.GetCheck());
    Scroll(SB_RIGHT);
    EXPECT_EQ(Field(IDC_UP_STOP_EDIT), "576");
    EXPECT_EQ(Screen().stopRow, 0);  // the switch is off
    // one undo step for each change of the record; the stop at the 480 it held already is none
    ASSERT_EQ(kept.size(), 2u);
    // Each kept record is the state before its change: 480 before the scroll to 472, then 472
    // before the roll-out switch wrote 0.
    EXPECT_EQ(kept[0].stopRow, 480);
    EXPECT_EQ(kept[1].stopRow, 472);
    EXPECT_EQ(Count(kModelChanged, kUndoScreenRecord), 2);
}

TEST_F(DefPlayUpTest, LoadingTakesTheStopOnlyWhenSetAndTheTypedPositionIsHeldToTheFrame) {
    Screen().stopRow = 300;
    Screen().wipeOutLength = 3;
    page->LoadFromScreen(0);
    EXPECT_EQ(page->m_stop, 1);
    EXPECT_EQ(Field(IDC_UP_STOP_EDIT), "300");
    EXPECT_TRUE(page->m_speedButtons[3].GetCheck());
    EXPECT_FALSE(page->m_speedButtons[1].GetCheck());
    Screen().stopRow = 0;
    page->LoadFromScreen(0);
    EXPECT_EQ(page->m_stop, 0);
    // A stopRow of 0 means no stop, so loading it turns the switch off but leaves the earlier 300
    // as the page's position.
    EXPECT_EQ(page->m_stopPos, 300);
    EXPECT_TRUE(page->m_rollOut.GetCheck());
    EXPECT_FALSE(page->m_stopLast.GetCheck());

    Click(IDC_UP_STOP_LAST);
    SetDlgItemTextA(page->m_hWnd, IDC_UP_STOP_EDIT, "9000");
    cgtest::PumpPending();
    EXPECT_EQ(Screen().stopRow, 576);
    Click(IDC_UP_SPEED0);
    EXPECT_EQ(Screen().wipeOutLength, 0);
}

TEST_F(DefPlayUpTest, AViewWindowNeedsItsLeastAreaAndIsKeptInTheFrame) {
    EXPECT_FALSE(CDefPlayUp::StoreViewWindow(RECT{10, 10, 79, 80}));  // 69 x 70
    EXPECT_EQ(Screen().crawlDirection, 0);
    EXPECT_TRUE(CDefPlayUp::StoreViewWindow(RECT{80, 80, 10, 10}));  // 70 x 70, drawn backwards
    EXPECT_EQ(Screen().crawlDirection, 1);
    EXPECT_EQ(Screen().rollLeft, 10);
    EXPECT_EQ(Screen().rollBottom, 80);
    EXPECT_TRUE(CDefPlayUp::StoreViewWindow(RECT{-20, -5, 900, 700}));
    EXPECT_EQ(Screen().rollLeft, 0);
    EXPECT_EQ(Screen().rollTop, 0);
    // Right and bottom are inclusive, so 900 and 700 are cut to the last column and row of a 720 x
    // 576 frame.
    EXPECT_EQ(Screen().rollRight, 719);
    EXPECT_EQ(Screen().rollBottom, 575);
}

TEST_F(DefPlayUpTest, ALogoPathThatDoesNotFitKeepsTheOldLogo) {
    ASSERT_TRUE(CDefPlayUp::StoreLogoPath("C:\\logos\\one.tga"));
    EXPECT_STREQ(Screen().rollPicture, "C:\\logos\\one.tga");
    const std::string longPath(200, 'a');
    EXPECT_FALSE(CDefPlayUp::StoreLogoPath(longPath.c_str()));
    EXPECT_STREQ(Screen().rollPicture, "C:\\logos\\one.tga");
    // 123 characters is the longest path accepted; one more is refused.
    EXPECT_TRUE(CDefPlayUp::StoreLogoPath(std::string(123, 'b').c_str()));
    EXPECT_FALSE(CDefPlayUp::StoreLogoPath(std::string(124, 'c').c_str()));
}

}  // namespace
}  // namespace pages_test
