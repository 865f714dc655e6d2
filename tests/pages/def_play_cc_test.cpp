// The lyrics play page on the null display: the manual timing by keys with its mark room and
// its end on a screen switch, the person captions hidden and brought back, and the line mode.
#include <memory>

#include "pages/def_play_cc.h"
#include "play_page_fixture.h"
#include "playout/play_state.h"
#include "resources/def_play_cc_ids.h"

namespace pages_test {
namespace {

class DefPlayCCTest : public ShownPlayPageTest<CDefPlayCC> {
protected:
    void SetUp() override {
        PlayPageTest::SetUp();
        g_lyricTimingCount = 0;
        g_personMask = 0;
        Show(SK_LYRICS, IDD_DEF_PLAY_CC);
    }
    void Lines(int count) {
        for (int i = 0; i < count; ++i) AddText(0, "line")->m_item = i;
    }
    bool Key(int key) {
        MSG msg{};
        msg.hwnd = page->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = WPARAM(key);
        return page->PreTranslateMessage(&msg) != FALSE;
    }
};

TEST_F(DefPlayCCTest, TimingByKeysMarksLinesAndSpaceBeforeTheFirstEnterMarksNothing) {
    Lines(2);
    PlayPageTest::Click(page->m_hWnd, IDC_CC_TIMING);
    ASSERT_EQ(page->m_timing, 1);
    EXPECT_TRUE(Key(32));
    EXPECT_EQ(g_lyricTimingCount, 0);
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(page->m_timing, 2);
    EXPECT_EQ(g_lyricTimingCount, 1);
    Key('A');  // other keys take their normal route
    EXPECT_EQ(g_lyricTimingCount, 1);
    EXPECT_TRUE(Key(13));
    EXPECT_TRUE(Key(13));  // past the last line: the run ends
    EXPECT_EQ(page->m_timing, 0);
    EXPECT_EQ(Screen().markCount, 3);
    Key(13);
    EXPECT_EQ(Screen().markCount, 3);
    // the whole run is one undo step, which keeps the marks as they were before it
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].markCount, 0);
    EXPECT_EQ(kept[0].lyricMarks[0], 0);
    EXPECT_EQ(Count(kModelChanged, kUndoScreenRecord), 1);
}

TEST_F(DefPlayCCTest, TimingOnAnotherKindOfScreenDoesNotStart) {
    Screen().kind = SK_CRAWL;
    Lines(2);
    page->StartTiming();
    EXPECT_EQ(page->m_timing, 0);
    Key(13);
    EXPECT_EQ(page->m_timing, 0);
    EXPECT_EQ(g_lyricTimingCount, 0);
}

TEST_F(DefPlayCCTest, TheMarksStopAtTheirRoomAndASwitchEndsTheRun) {
    Lines(2);
    Screen().crawl.overlaySwitch[0] = 1;
    page->StartTiming();
    Key(13);
    g_lyricTimingCount = CDefPlayCC::kMarkRoom;
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(page->m_timing, 0);
    EXPECT_EQ(Screen().markCount, 996);
    EXPECT_EQ(Screen().crawl.overlaySwitch[0], 1);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);

    InitScreenRecord(&g_screenTable[1], SK_LYRICS);
    g_screenTable[1].kind = SK_LYRICS;
    page->StartTiming();
    ASSERT_NE(page->m_timing, 0);
    Key(13);
    Key(13);
    g_currentScreen = 1;
    page->LoadFromScreen(1);
    EXPECT_EQ(page->m_timing, 0);
    Key(13);
    EXPECT_EQ(page->m_timing, 0);
    EXPECT_EQ(g_screenTable[1].markCount, 0);
    EXPECT_EQ(g_screenTable[0].markCount, 2);  // the marks so far stay with the screen they were timed on
}

TEST_F(DefPlayCCTest, AKeyAfterTheScreenChangedUnderTheRunEndsIt) {
    Lines(2);
    InitScreenRecord(&g_screenTable[1], SK_LYRICS);
    g_screenTable[1].kind = SK_LYRICS;
    page->StartTiming();
    Key(13);
    g_currentScreen = 1;  // switched without the page being told
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(page->m_timing, 0);
    EXPECT_EQ(g_screenTable[0].markCount, 1);
    EXPECT_EQ(g_screenTable[1].markCount, 0);
}

TEST_F(DefPlayCCTest, APersonButtonHidesItsCaptionsEverywhereAndBringsThemBack) {
    CTitleUnit* a = AddText(0, "who");
    CTitleUnit* b = AddText(3, "who too");
    CTitleUnit* other = AddText(0, "else");
    a->m_tag = b->m_tag = 2;
    g_selectedUnit = 1;
    page->SetPersonButtonState(2, 2);
    SendMessageA(page->m_hWnd, WM_PERSON_BUTTON, 2, 0);
    EXPECT_EQ(a->m_screen, -2);
    EXPECT_EQ(b->m_item, -2);
    EXPECT_EQ(other->m_screen, 0);
    EXPECT_EQ(g_selectedUnit, -1);
    g_currentItem = 1;
    SendMessageA(page->m_hWnd, WM_PERSON_BUTTON, 2, 0);
    EXPECT_EQ(a->m_screen, 0);
    EXPECT_EQ(b->m_screen, 0);
    EXPECT_EQ(b->m_item, 1);
    EXPECT_EQ(g_personMask, 2);
    SendMessageA(page->m_hWnd, WM_PERSON_BUTTON, 9, 0);  // no such person
    EXPECT_EQ(Count(kModelChanged, 29), 2);
}

TEST_F(DefPlayCCTest, LineModeAndSpeedAreOneUndoStepEachAndTheSameValueRecordsNothing) {
    Screen().linesPerPage = 1;
    Screen().wipeOutLength = 2;
    page->LoadFromScreen(0);
    EXPECT_TRUE(page->m_speedButtons[2].GetCheck());
    EXPECT_TRUE(kept.empty());  // loading is no operator's change
    PlayPageTest::Click(page->m_hWnd, IDC_CC_LINES_DOUBLE);
    EXPECT_EQ(Screen().linesPerPage, 2);
    EXPECT_TRUE(page->m_lineButtons[1].GetCheck());
    EXPECT_FALSE(page->m_lineButtons[0].GetCheck());
    PlayPageTest::Click(page->m_hWnd, IDC_CC_LINES_DOUBLE);
    PlayPageTest::Click(page->m_hWnd, IDC_CC_SPEED_FAST);
    EXPECT_EQ(Screen().wipeOutLength, 0);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].linesPerPage, 1);
    EXPECT_EQ(kept[1].wipeOutLength, 2);
    EXPECT_EQ(Count(kModelChanged, kUndoScreenRecord), 2);
}

}  // namespace
}  // namespace pages_test
