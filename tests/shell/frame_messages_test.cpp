// The private messages to the running frame: what a model change refreshes, crawl scrolling,
// selection by index, the text attributes' apply, Refresh, and the wipe-time and compressor
// dialogs of the Parameter menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_run.h"
#include "frame_watch.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/avi_ids.h"
#include "resources/main_frame_ids.h"
#include "resources/wipe_time_ids.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

// Two text units on screen 0, nothing selected.
void TwoUnits() {
    // Unit 0 is built from 60, 60, 200, 100 and unit 1 from 60, 160, 200, 200, so the two lie 100
    // apart. The table gets raw pointers, and the tests that call this do not delete them.
    for (int i = 0; i < 2; ++i) {
        auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, 60, 60 + 100 * i, 200, 100 + 100 * i);
        std::strcpy(unit->m_text, i ? "Second" : "First");
        unit->Relayout();
        unit->Render(3);
        g_unitTable[i] = unit;
    }
    // The count has to match the two slots filled above, since the tests address the units by
    // index 0 and 1.
    g_unitCount = 2;
    g_selectedUnit = -1;
}

using FrameMessages = EditorTest;

// Each kind is checked twice: through the mapping function, and through what the running frame
// does to the current screen's packMade when the message arrives.
TEST_F(FrameMessages, AModelChangeRefreshesByItsKind) {
    constexpr uint32_t made = REFRESH_MADE, timeline = REFRESH_TIMELINE, tree = REFRESH_TREE,
                       strip = REFRESH_STRIP, scroll = REFRESH_SCROLL;
    const struct {
        // The last row stands for the fallback: 0, 19, 30, 31 and 1000 get the same strip and
        // scroll refresh as 17.
        std::vector<int> kinds;
        uint32_t refresh;
    } rows[] = {
        {{1, 9, 10, 18}, made | timeline | strip | scroll},
        {{2, 3, 4, 5, 6, 7, 8, 11, 29}, made | timeline | tree | strip | scroll},
        {{12, 13, 14}, timeline | strip | scroll},
        {{15}, made},
        {{16}, made | timeline},
        {{17, 0, 19, 30, 31, 1000}, strip | scroll},
    };
    WhenShown([&] {
        for (const auto& row : rows)
            for (int kind : row.kinds) {
                SCOPED_TRACE(kind);
                EXPECT_EQ(ModelRefreshOf(kind), row.refresh);
                // Set again before each message, because an earlier kind may have cleared it. Kind
                // 15 takes it to 0; kind 17 must then find 1 and leave it at 1.
                g_screenTable[g_currentScreen].packMade = 1;
                Send(WM_MODEL_CHANGED, WPARAM(kind));
                EXPECT_EQ(g_screenTable[g_currentScreen].packMade, (row.refresh & made) ? 0 : 1);
            }
        // an announcement is no recording: the project is not changed by it
        EXPECT_EQ(g_mainFrame->ChangeCount(), 0);
    });
    // The step handed to WhenShown runs inside this call, while the frame exists, so its
    // expectations are checked here.
    EXPECT_EQ(Launch(), 1);
}

TEST_F(FrameMessages, CrawlScrollMovesOnlyACrawlScreensView) {
    WhenShown([&] {
        // SK_CRAWL has to stay last: the negative scroll after the loop starts from a crawl screen
        // whose origin is 30.
        for (int kind : {SK_ROLL, SK_TITLE, SK_CRAWL}) {
            SCOPED_TRACE(kind);
            g_screenTable[0].kind = kind;
            g_viewOriginX = 0;
            Send(WM_CRAWL_SCROLL, 30);
            EXPECT_EQ(g_viewOriginX, kind == SK_CRAWL ? 30 : 0);
        }
        // The cast makes this 0xFFFFFFF4, which in a 64-bit WPARAM is a large positive number. The
        // frame must read the low 32 bits as signed to get 30 - 12 = 18.
        Send(WM_CRAWL_SCROLL, WPARAM(uint32_t(-12)));
        EXPECT_EQ(g_viewOriginX, 18);
        g_viewOriginX = 0;
        g_screenTable[0].kind = SK_TITLE;
    });
    EXPECT_EQ(Launch(), 1);
}

TEST_F(FrameMessages, SelectUnitByIndexLeavesTheSelectedUnitAlone) {
    WhenShown([&] {
        TwoUnits();
        // Watch() zeroes the counters and hooks the frame's window procedure, so it comes before
        // the first message whose notices are counted.
        Watch();
        Send(WM_SELECT_UNIT, 1);
        EXPECT_EQ(g_selectedUnit, 1);
        EXPECT_EQ(g_selectionNotices, 1);
        // Selecting the index that is already selected sends no second notice, so the count stays
        // at 1.
        Send(WM_SELECT_UNIT, 1);
        EXPECT_EQ(g_selectedUnit, 1);
        EXPECT_EQ(g_selectionNotices, 1);
        Send(WM_SELECT_UNIT, 0);
        EXPECT_EQ(g_selectedUnit, 0);
        EXPECT_EQ(g_selectionNotices, 2);
        // Refresh deselects, also when the unit tree asks for it
        Send(WM_COMMAND, ID_REFRESH);
        EXPECT_EQ(g_selectedUnit, -1);
        // Refresh has just deselected. Without selecting again, the last check would find -1 even
        // if the posted request did nothing.
        Send(WM_SELECT_UNIT, 1);
        ::PostMessageA(g_mainFrame->m_hWnd, WM_REFRESH_REQUEST, 0, 0);
        // The request was posted, not sent, so it is handled only once the queue is pumped.
        cgtest::PumpPending();
        EXPECT_EQ(g_selectedUnit, -1);
    });
    EXPECT_EQ(Launch(), 1);
}

// With nothing selected the text attributes only redraw, also when the last selected index
// is left over from a unit that has gone; a selected unit is applied to and stays selected.
TEST_F(FrameMessages, TextAttributesGoToTheSelectedOrLastSelectedUnit) {
    WhenShown([&] {
        TwoUnits();
        Watch();
        const RECT first = g_unitTable[0]->m_rect;
        // With two units the valid indexes are 0 and 1: -1 means none, 2 is the first index past
        // the end and 5 lies further out.
        for (int last : {-1, 2, 5}) {
            SCOPED_TRACE(last);
            g_lastSelectedUnit = last;
            Send(WM_APPLY_TEXT_ATTRIBUTES, 0);
            EXPECT_EQ(g_selectedUnit, -1);
            EXPECT_EQ(g_selectionNotices, 0);
        }
        EXPECT_TRUE(EqualRect(&g_unitTable[0]->m_rect, &first));
        // Index 1 is in range, so this time the message selects that unit and the title window
        // gives notice.
        g_lastSelectedUnit = 1;
        Send(WM_APPLY_TEXT_ATTRIBUTES, 0);
        EXPECT_EQ(g_selectedUnit, 1);
        EXPECT_GE(g_selectionNotices, 1);
        g_lastSelectedUnit = -1;
    });
    EXPECT_EQ(Launch(), 1);
}

// OK stores the three lengths in the screen and as the defaults of the settings, and
// announces the screen times; Cancel keeps everything.
TEST_F(FrameMessages, TheWipeTimeDialogStoresTheLengthsOnOK) {
    HWND dialog = nullptr, compressor = nullptr;
    // The dialog is looked up by its caption, so the leading space in the text matters. It is
    // looked up anew for each opening, because the first window is gone after Cancel.
    auto findDialog = [&] {
        dialog = ::FindWindowA(nullptr, " 划入划出时间设置");
        ASSERT_NE(dialog, nullptr);
    };
    auto type = [&](int id, const char* text) { ::SetDlgItemTextA(dialog, id, text); };
    WhenShown({[&] {
                   // The starting lengths differ from what is typed later, so a kept value and a
                   // stored one can be told apart. The command is posted, which lets this step
                   // return before the dialog opens.
                   InitScreenRecord(&g_screenTable[0], SK_TITLE);
                   g_screenTable[0].wipeInLength = 50;
                   g_screenTable[0].wipeOutLength = 10;
                   g_screenTable[0].holdLength = 75;
                   Watch();
                   ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_WIPE_TIME, 0);
               },
               [&] {
                   findDialog();
                   type(IDC_WIPE_IN_SECONDS, "3");
                   type(IDC_WIPE_IN_FRAMES, "5");
                   ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
               },
               [&] {
                   // 3 seconds and 5 frames were typed before Cancel, yet the old 50 stands and no
                   // change was announced.
                   EXPECT_EQ(g_screenTable[0].wipeInLength, 50);
                   EXPECT_TRUE(g_changes.empty());
                   ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_WIPE_TIME, 0);
               },
               [&] {
                   findDialog();
                   type(IDC_WIPE_IN_SECONDS, "3");
                   type(IDC_WIPE_IN_FRAMES, "5");
                   type(IDC_HOLD_SECONDS, "4");
                   type(IDC_HOLD_FRAMES, "0");
                   type(IDC_WIPE_OUT_SECONDS, "1");
                   type(IDC_WIPE_OUT_FRAMES, "2");
                   ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
               },
               [&] {
                   const ScreenRecord& screen = g_screenTable[0];
                   // Lengths are in frames at 25 to the second: 3 * 25 + 5 = 80, 4 * 25 + 0 = 100
                   // and 1 * 25 + 2 = 27.
                   EXPECT_EQ(screen.wipeInLength, 80);
                   EXPECT_EQ(screen.holdLength, 100);
                   EXPECT_EQ(screen.wipeOutLength, 27);
                   const auto* settings = reinterpret_cast<const uint8_t*>(&g_settings);
                   // Reads a 32-bit value at a byte offset of the settings record; memcpy keeps
                   // the read independent of alignment and member types.
                   auto at = [&](size_t offset) {
                       int32_t value;
                       std::memcpy(&value, settings + offset, 4);
                       return value;
                   };
                   // The record's order is wipe in, wipe out, hold, unlike the dialog steps above,
                   // which type the hold length second.
                   EXPECT_EQ(at(52), 80);
                   EXPECT_EQ(at(64), 27);
                   EXPECT_EQ(at(76), 100);
                   EXPECT_EQ(g_templateUnit->m_effectLength, 80);
                   // Comparing the whole list also fails on a second announcement or one of
                   // another kind.
                   EXPECT_EQ(g_changes, std::vector<WPARAM>{CHANGE_SCREEN_TIMES});
                   ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_COMPRESSOR, 0);
               },
               [&] {
                   // Found as the active window instead of by caption. The check against the frame
                   // makes sure that the Cancel below goes to a dialog.
                   compressor = ::GetActiveWindow();
                   ASSERT_NE(compressor, g_mainFrame->m_hWnd);
                   EXPECT_NE(::GetDlgItem(compressor, IDC_FIELD_FULL), nullptr);
                   ::SendMessageA(compressor, WM_COMMAND, IDCANCEL, 0);
               },
               [&] { EXPECT_FALSE(::IsWindow(compressor)); }});
    EXPECT_EQ(Launch(), 1);
}

}  // namespace
