// The timeline page in the running editor: the ruler's scale, the rows and scroll range, the
// hit codes, the arrangement buttons with their undo, and the operator's drags and double
// click through the display's input, checked on the units and on a snapshot of the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "editor_units.h"
#include "frame_watch.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/main_frame_ids.h"
#include "resources/time_sort_ids.h"
#include "shell/shell_messages.h"
#include "shell/time_sort.h"

using namespace editortest;

namespace {

CTimeSort& Page() { return *dynamic_cast<CTimeSort*>(g_mainFrame->PageHost().Page(3)); }
void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }

struct Times {
    int start, length;
    bool operator==(const Times&) const = default;
};
std::vector<Times> TimesOf() {
    std::vector<Times> t;
    for (int i = 0; i < g_unitCount; ++i) t.push_back({g_unitTable[i]->m_startFrame, g_unitTable[i]->m_effectLength});
    return t;
}

// n units on screen 0 of a screen of 100 frames, unit i starting at 10 i for 20 frames; the
// timeline shown.
void Build(int n, int frames = 100) {
    ClearUnits();
    InitScreenRecord(&g_screenTable[0], 0);
    g_screenTable[0].wipeInLength = frames;
    g_screenCount = 1;
    for (int i = 0; i < n; ++i) {
        CTitleUnit* u = TextUnit(("T" + std::to_string(i)).c_str(), 40, 40 + 40 * i);
        u->m_startFrame = 10 * i;
        u->m_effectLength = 20;
        g_unitTable[g_unitCount++] = u;
    }
    g_mainFrame->SwitchScreen(g_currentScreen, 0);
    g_mainFrame->PageHost().SendMessage(WM_SHOW_PAGE, 3, 0);
    cgtest::PumpPending();
    Page().Rebuild(g_unitCount, true);
}

// A press, moves and a release on the page through the display's input.
// The timeline brought up again (an undo may show the screen's first page).
void ShowTimeline() {
    g_mainFrame->PageHost().SendMessage(WM_SHOW_PAGE, 3, 0);
    cgtest::PumpPending();
}

void DragOnPage(CPoint from, CPoint to) {
    ShowTimeline();
    cgtest::AdvanceClock(1000);  // no double click with the press before
    CPoint a = from, b = to;
    Page().ClientToScreen(&a);
    Page().ClientToScreen(&b);
    cgtest::MouseMove(a.x, a.y);
    cgtest::MouseButton(0, true, a.x, a.y);
    cgtest::PumpPending();
    for (int k = 1; k <= 4; ++k) {
        cgtest::MouseMove(a.x + (b.x - a.x) * k / 4, b.y);
        cgtest::PumpPending();
    }
    cgtest::MouseButton(0, false, b.x, b.y);
    cgtest::PumpPending();
}

using TimeSort = EditorTest;

}  // namespace

// 100 frames: divisor 20, step 5, 30 pixels a step; 25 frames: divisor 16, step 2, four
// subdivisions, 48 pixels. A screen too long for the largest step still gets a positive step
// width and its end inside the timeline.
TEST(TimeSortScale, FollowsTheScreensFrameCount) {
    const struct {
        int frames, divisor, step, subdivisions, pixels;
    } cases[] = {{100, 20, 5, 5, 30}, {25, 16, 2, 4, 48}, {250, 20, 20, 5, 48}, {1500, 20, 75, 5, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const CTimeSort::Scale s = CTimeSort::ScaleFor(c.frames, 610);
        EXPECT_EQ(s.divisor, c.divisor);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.subdivisions, c.subdivisions);
        EXPECT_EQ(s.pixels, c.pixels);
    }
    for (int frames : {244000, 244001, 1000000, 2000000000}) {
        const CTimeSort::Scale s = CTimeSort::ScaleFor(frames, 610);
        EXPECT_GE(s.pixels, 1) << frames;
        EXPECT_LE(int64_t(s.pixels) * frames / s.step, 610) << frames;
    }
}

// Rows of the current screen and item, the canvas at least the client height, the scroll
// range by 8 pixels; the hit codes by half of the timeline, none on the ruler.
TEST_F(TimeSort, RowsScrollRangeAndHitCodes) {
    WhenShown([&] {
        for (int n : {0, 3, 12}) {
            SCOPED_TRACE(n);
            Build(n);
            const int client = Page().ClientHeight();
            EXPECT_EQ(Page().Rows(), std::max(n, 1));
            EXPECT_EQ(Page().CanvasHeight(), std::max((std::max(n, 1) + 1) * 24, client));
            EXPECT_EQ(Page().ScrollMax(), (Page().CanvasHeight() - client) / 8);
        }
        Build(3);
        EXPECT_EQ(Page().Frames(), 100);
        // unit 0: 0..20 frames = x 0..120; unit 1 moved to the right half: 70..90 = x 420..540;
        // unit 2 a short bar in the right half, 80..82 = x 480..492
        g_unitTable[1]->m_startFrame = 70;
        g_unitTable[2]->m_startFrame = 80;
        g_unitTable[2]->m_effectLength = 2;
        Page().Rebuild(3, true);
        const struct {
            int x, y, hit;
        } points[] = {
            {5, 30, 1},    {115, 30, 2},  {60, 30, 3},   {200, 30, 0}, {60, 10, 0},  {60, 23, 0},
            {425, 54, 1},  {535, 54, 2},  {480, 54, 3},  {486, 78, 1}, {60, 100, 0},
        };
        for (const auto& p : points) EXPECT_EQ(Page().HitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
        // a short bar in the left half: the right handle wins
        g_unitTable[2]->m_startFrame = 10;
        EXPECT_EQ(Page().HitTest(66, 78), 2);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The buttons in one undo group each, announced with a change of screen times.
TEST_F(TimeSort, ArrangementButtonsChangeTheTimesAsOneUndoStep) {
    WhenShown([&] {
        Watch();
        Build(4);
        const std::vector<Times> before = TimesOf();
        auto press = [](UINT id) { Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(Page().m_hWnd, int(id)))); };
        press(IDC_TIME_SPREAD);
        EXPECT_EQ(TimesOf(), (std::vector<Times>{{0, 25}, {25, 25}, {50, 25}, {75, 25}}));
        ASSERT_FALSE(g_changes.empty());
        EXPECT_EQ(g_changes.back(), WPARAM(CHANGE_SCREEN_TIMES));
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(TimesOf(), before);

        press(IDC_TIME_STAGGER);
        EXPECT_EQ(TimesOf(), (std::vector<Times>{{0, 20}, {25, 20}, {50, 20}, {75, 20}}));
        Command(ID_EDIT_UNDO);

        // nothing without a selected unit among the rows
        g_selectedUnit = -1;
        press(IDC_TIME_LEFT);
        press(IDC_TIME_RIGHT);
        EXPECT_EQ(TimesOf(), before);

        // 右对齐: the selected unit ends at 50; a unit of length 80 starts at 0 with length 50
        g_unitTable[1]->m_startFrame = 30;
        g_unitTable[1]->m_effectLength = 20;
        g_unitTable[2]->m_effectLength = 80;
        g_selectedUnit = 1;
        const std::vector<Times> set = TimesOf();
        press(IDC_TIME_RIGHT);
        EXPECT_EQ(TimesOf(), (std::vector<Times>{{30, 20}, {30, 20}, {0, 50}, {30, 20}}));
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(TimesOf(), set);
        g_selectedUnit = 1;
        press(IDC_TIME_LEFT);
        EXPECT_EQ(TimesOf(), (std::vector<Times>{{30, 20}, {30, 20}, {30, 80}, {30, 20}}));
        EXPECT_FALSE(dynamic_cast<CBmpButton*>(CWnd::FromHandle(::GetDlgItem(Page().m_hWnd, IDC_TIME_LEFT)))->GetCheck());
        g_selectedUnit = -1;
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The operator's drags: the right handle past the end stops at the frame count, the left
// handle, the body and a double click; each one undo step, announced at the release. A
// snapshot shows the ruler's labels and the bars where their times put them.
TEST_F(TimeSort, AnOperatorDragsTheBarsOnTheNullDisplay) {
    WhenShown([&] {
        Watch();
        Build(3);
        const std::vector<Times> before = TimesOf();
        // unit 1's right handle (frame 30 = x 180, row 1 at y 48..71) past the end
        DragOnPage(CPoint(175, 60), CPoint(700, 60));
        EXPECT_EQ(TimesOf()[1], (Times{10, 90}));
        ASSERT_FALSE(g_changes.empty());
        EXPECT_EQ(g_changes.back(), WPARAM(CHANGE_SCREEN_TIMES));
        EXPECT_EQ(g_selectedUnit, 1);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(TimesOf()[1], (Times{10, 20}));

        // unit 2's body (frames 20..40 = x 120..240) moved by 60 pixels = 10 frames
        DragOnPage(CPoint(180, 84), CPoint(240, 84));
        EXPECT_EQ(TimesOf()[2], (Times{30, 20}));
        // its left handle back to frame 5
        DragOnPage(CPoint(190, 84), CPoint(30, 84));
        EXPECT_EQ(TimesOf()[2], (Times{5, 45}));
        Command(ID_EDIT_UNDO);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(TimesOf(), before);

        // a double click spans the whole screen
        ShowTimeline();
        CPoint at(60, 36);
        Page().ClientToScreen(&at);
        cgtest::MouseMove(at.x, at.y);
        for (bool down : {true, false, true, false}) cgtest::MouseButton(0, down, at.x, at.y);
        cgtest::PumpPending();
        EXPECT_EQ(TimesOf()[0], (Times{0, 100}));
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(TimesOf(), before);

        ShowTimeline();
        const widgettest::Pixels shot = widgettest::Snapshot(Page().m_hWnd);
        // labels every 60 pixels on the ruler: ink just right of x - 16 for 00:00, 00:10 ...
        for (int x : {60, 120, 180}) {
            const widgettest::Pixels label = shot.Region(RECT{x - 16, 2, x + 16, 17});
            EXPECT_TRUE(label.Has(widgettest::BlackInk)) << x;
        }
        // each row's bar from its start: the body colour inside, the row background outside
        const uint32_t other = widgettest::Rgb(0x30, 0x70, 0xC0);
        for (int r = 0; r < 3; ++r) {
            const int y = 24 * (r + 1) + 10, x1 = 60 * r;
            EXPECT_EQ(shot.At(x1 + 60, y) & 0xFFFFFF, other) << r;
            EXPECT_NE(shot.At(x1 + 130, y) & 0xFFFFFF, other) << r;
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}
