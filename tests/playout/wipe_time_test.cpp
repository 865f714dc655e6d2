// The wipe-time dialog driven through its edits and scroll bars on the null display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/title_model.h"
#include "platform/win/user.h"
#include "playout/wipe_time_dlg.h"
#include "resources/wipe_time_ids.h"

namespace {

class WipeTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
    }
    void TearDown() override {
        // A test that never calls Open leaves dlg null, and one that closed the dialog itself has
        // no window left to destroy, so both are checked. The window goes before the object that
        // handles its messages.
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        cgtest::ResetWindows();
        // The line count is a global, so the 480 set by some tests would otherwise carry over into
        // later ones.
        g_frameHeight = 576;
    }
    void Open(int lines) {
        // Set before the dialog is created, because its texts and bar ranges depend on the line
        // count. The dialog gets pointers to the fixture's own lengths, so the tests see its
        // writes there directly.
        g_frameHeight = lines;
        dlg = std::make_unique<CWipeTimeDlg>(nullptr, &wipeIn, &wipeOut, &hold);
        ASSERT_TRUE(dlg->Create(IDD_WIPE_TIME));
    }
    std::string Text(int id) {
        char buf[32] = {};
        GetDlgItemTextA(dlg->m_hWnd, id, buf, sizeof buf);
        return buf;
    }
    int Pos(int bar) { return GetScrollPos(GetDlgItem(dlg->m_hWnd, bar), SB_CTL); }
    // Sends what a real scroll bar would: the code in the low word, the thumb position in the high
    // word and the bar's handle in lParam, which tells the bars apart.
    void Scroll(int bar, int code, int thumb = 0) {
        SendMessageA(dlg->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, thumb), LPARAM(GetDlgItem(dlg->m_hWnd, bar)));
    }
    // Setting an edit's text raises its change notification, so the dialog reacts before this
    // returns.
    void Type(int id, const char* text) { SetDlgItemTextA(dlg->m_hWnd, id, text); }

    int wipeIn = 60, wipeOut = 25, hold = 130;
    std::unique_ptr<CWipeTimeDlg> dlg;
};

TEST_F(WipeTimeTest, LengthsShowAsSecondsAndFramesAtTheFrameRateOfTheLines) {
    // At 576 lines a second has 25 frames: 60 = 2 * 25 + 10 and 130 = 5 * 25 + 5. At 480 lines it
    // has 30: 60 = 2 * 30 and 130 = 4 * 30 + 10. The range ends at 120 seconds, 3000 or 3600
    // frames.
    const struct {
        int lines;
        const char *inSeconds, *inFrames, *holdSeconds, *holdFrames;
        int max;
    } cases[] = {{576, "2", "10", "5", "5", 3000}, {480, "2", "0", "4", "10", 3600}};
    for (const auto& c : cases) {
        Open(c.lines);
        EXPECT_EQ(Text(IDC_WIPE_IN_SECONDS), c.inSeconds);
        EXPECT_EQ(Text(IDC_WIPE_IN_FRAMES), c.inFrames);
        EXPECT_EQ(Text(IDC_HOLD_SECONDS), c.holdSeconds);
        EXPECT_EQ(Text(IDC_HOLD_FRAMES), c.holdFrames);
        EXPECT_EQ(Pos(IDC_WIPE_IN_BAR), 60);
        EXPECT_EQ(Pos(IDC_WIPE_OUT_BAR), 25);
        int lo = -1, hi = -1;
        GetScrollRange(GetDlgItem(dlg->m_hWnd, IDC_HOLD_BAR), SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, c.max);
        dlg->DestroyWindow();
    }
    // opening wrote nothing back
    EXPECT_EQ(wipeIn, 60);
    EXPECT_EQ(hold, 130);
}

TEST_F(WipeTimeTest, ScrollingStepsClampsAndWritesThrough) {
    wipeOut = 25 * 120 - 3;
    Open(576);
    // The rows run in order on one dialog, each starting from the value the last one left. A page
    // is 8 frames: 2997 + 8 stops at 3000, and 3000 - 8 = 2992 is 119 s 17 f. Tracking sets 777 at
    // once; the thumb position and end codes after it change nothing.
    const struct {
        int bar, code, thumb;
        int* value;
        int expected;
        const char *seconds, *frames;
        int secondsEdit, framesEdit;
    } steps[] = {
        {IDC_WIPE_OUT_BAR, SB_PAGERIGHT, 0, &wipeOut, 3000, "120", "0", IDC_WIPE_OUT_SECONDS, IDC_WIPE_OUT_FRAMES},
        {IDC_WIPE_OUT_BAR, SB_LINERIGHT, 0, &wipeOut, 3000, "120", "0", IDC_WIPE_OUT_SECONDS, IDC_WIPE_OUT_FRAMES},
        {IDC_WIPE_OUT_BAR, SB_PAGELEFT, 0, &wipeOut, 2992, "119", "17", IDC_WIPE_OUT_SECONDS, IDC_WIPE_OUT_FRAMES},
        {IDC_WIPE_IN_BAR, SB_LINELEFT, 0, &wipeIn, 59, "2", "9", IDC_WIPE_IN_SECONDS, IDC_WIPE_IN_FRAMES},
        {IDC_WIPE_IN_BAR, SB_THUMBTRACK, 777, &wipeIn, 777, "31", "2", IDC_WIPE_IN_SECONDS, IDC_WIPE_IN_FRAMES},
        {IDC_WIPE_IN_BAR, SB_THUMBPOSITION, 5, &wipeIn, 777, "31", "2", IDC_WIPE_IN_SECONDS, IDC_WIPE_IN_FRAMES},
        {IDC_WIPE_IN_BAR, SB_ENDSCROLL, 0, &wipeIn, 777, "31", "2", IDC_WIPE_IN_SECONDS, IDC_WIPE_IN_FRAMES},
        {IDC_HOLD_BAR, SB_LEFT, 0, &hold, 0, "0", "0", IDC_HOLD_SECONDS, IDC_HOLD_FRAMES},
        {IDC_HOLD_BAR, SB_RIGHT, 0, &hold, 3000, "120", "0", IDC_HOLD_SECONDS, IDC_HOLD_FRAMES},
    };
    for (const auto& s : steps) {
        Scroll(s.bar, s.code, s.thumb);
        EXPECT_EQ(*s.value, s.expected) << s.bar << " " << s.code;
        EXPECT_EQ(Pos(s.bar), s.expected);
        EXPECT_EQ(Text(s.secondsEdit), s.seconds);
        EXPECT_EQ(Text(s.framesEdit), s.frames);
    }
    // the other groups were left alone
    EXPECT_EQ(wipeOut, 2992);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(WipeTimeTest, TypedLengthsAreCheckedThenStoredAndMoveTheirBar) {
    Open(576);
    Type(IDC_WIPE_IN_SECONDS, "3");
    EXPECT_EQ(wipeIn, 85);  // 3 s 10 f
    EXPECT_EQ(Pos(IDC_WIPE_IN_BAR), 85);
    Type(IDC_HOLD_FRAMES, "24");
    EXPECT_EQ(hold, 149);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());

    // 30 frames at 25 frames a second: refused, nothing changes
    Type(IDC_WIPE_IN_FRAMES, "30");
    EXPECT_EQ(wipeIn, 85);
    EXPECT_EQ(Pos(IDC_WIPE_IN_BAR), 85);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg->m_hWnd, IDC_WIPE_IN_FRAMES));
    EXPECT_EQ(dlg->m_wipeInFrames, 10);
    // more than 120 seconds: refused as well
    Type(IDC_WIPE_IN_FRAMES, "0");
    // The seconds edit still holds 3, so a valid frame count makes the pair acceptable again: 3 *
    // 25 + 0.
    EXPECT_EQ(wipeIn, 75);
    Type(IDC_WIPE_OUT_SECONDS, "121");
    EXPECT_EQ(wipeOut, 25);
    EXPECT_EQ(cgtest::MessageBoxes().size(), 2u);
}

TEST_F(WipeTimeTest, ChangesStayWhicheverWayTheDialogEnds) {
    g_frameHeight = 480;
    for (int button : {IDOK, IDCANCEL}) {
        hold = 130;
        CWipeTimeDlg modal(nullptr, &wipeIn, &wipeOut, &hold);
        // DoModal does not return until the dialog ends, so the idle handler plays the user. It
        // waits for the window, pages the hold bar once, posts the button and unhooks itself.
        cgtest::SetIdleHandler([&] {
            if (!modal.m_hWnd) return;
            SendMessageA(modal.m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0),
                         LPARAM(GetDlgItem(modal.m_hWnd, IDC_HOLD_BAR)));
            PostMessageA(modal.m_hWnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            cgtest::SetIdleHandler(nullptr);
        });
        EXPECT_EQ(modal.DoModal(), button);
        // The handler refers to modal, which goes out of scope with this pass, so it must not stay
        // installed even if it never ran to its end.
        cgtest::SetIdleHandler(nullptr);
        // 130 + 8, after Cancel too: scrolling writes through the pointer at once and Cancel does
        // not take it back.
        EXPECT_EQ(hold, 138);
    }
}

}  // namespace
