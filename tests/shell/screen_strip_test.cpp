// The screen strip in the running editor: inserts, drags, copies and deletions of screens
// with their units and records, their undo and redo, the full table, the slot and scroll
// geometry, the Film menu, and an operator's road through mouse, keys and the scroll bar
// checked on snapshots of the strip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/window_pixels.h"
#include "editor_run.h"
#include "editor_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/gdi.h"
#include "resources/context_menus_ids.h"
#include "resources/main_frame_ids.h"
#include "resources/screen_strip_ids.h"
#include "shell/screen_strip.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

constexpr uint32_t kLit = 0xF0C030, kPlain = 0x606878;  // the frames' edges

CScreenStrip& Strip() { return g_mainFrame->ScreenStrip(); }

LRESULT ToStrip(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(Strip().m_hWnd, message, wParam, lParam);
}
void Command(UINT id) { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0); }
void Undo() { Command(ID_EDIT_UNDO); }
void Redo() { Command(ID_EDIT_REDO); }

CTitleUnit* TextUnit(const std::string& text, int screen, int x = 40, int y = 200) {
    return editortest::TextUnit(text.c_str(), x, y, screen, 300, 120);
}

// n screens, each of its own kind-free record (background, wipes, a crawl item, a lyric
// mark) and with the unit "S<s>", screens of odd index also "S<s>b".
void BuildScreens(int n, int current = 0) {
    ClearUnits();
    for (int s = 0; s < kMaxScreens; ++s) InitScreenRecord(&g_screenTable[s], 0);
    for (int s = 0; s < n; ++s) {
        ScreenRecord& r = g_screenTable[s];
        r.background.fillKind = 0;
        r.background.colour = 0xFF102030u + 0x00200000u * uint32_t(s);
        r.wipeInKind = SW_FADE;
        r.wipeOutKind = SW_SLIDE_LEFT + s % 2;
        r.wipeOutLength = 10 + s;
        r.holdLength = 100 + s;
        r.crawl.items[0].speed = s % 4;
        r.crawl.items[1].repeat = 7 * s;
        std::snprintf(r.wipeInMask, sizeof r.wipeInMask, "mask%d.bmp", s);
        g_unitTable[g_unitCount++] = TextUnit("S" + std::to_string(s), s);
        if (s % 2) g_unitTable[g_unitCount++] = TextUnit("S" + std::to_string(s) + "b", s, 40, 420);
    }
    g_screenCount = n;
    g_mainFrame->SwitchScreen(g_currentScreen, current);
    Strip().Rebuild(0, 0);
}

// Everything the strip's operations touch: the records of the screens in use (made flags
// left out), each unit's text and screen, the count and the current screen.
struct State {
    std::vector<ScreenRecord> screens;
    std::vector<std::pair<std::string, int>> units;
    int count = 0, current = 0;
};

State Take() {
    State s;
    s.count = g_screenCount;
    s.current = g_currentScreen;
    for (int i = 0; i < g_screenCount; ++i) {
        s.screens.push_back(g_screenTable[i]);
        s.screens.back().packMade = 0;
    }
    for (int i = 0; i < g_unitCount; ++i) s.units.emplace_back(g_unitTable[i]->m_text, g_unitTable[i]->m_screen);
    return s;
}

void ExpectSame(const State& a, const State& b) {
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.units, b.units);
    ASSERT_EQ(a.screens.size(), b.screens.size());
    for (size_t i = 0; i < a.screens.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.screens[i], &b.screens[i], sizeof(ScreenRecord)), 0) << "screen " << i;
}

// The units of a screen by text, in table order.
std::vector<std::string> UnitsOf(int screen) {
    std::vector<std::string> texts;
    for (int i = 0; i < g_unitCount; ++i)
        if (g_unitTable[i]->m_screen == screen) texts.push_back(g_unitTable[i]->m_text);
    return texts;
}

// A client point in the middle of slot i, at the strip's scroll position.
CPoint SlotPoint(int i) { return CPoint(30, 47 * i - 8 * Strip().ScrollPos() + 25); }

// A drag of slot from onto slot to through the strip's messages.
void Drag(int from, int to, bool ctrl) {
    const CPoint a = SlotPoint(from), b = SlotPoint(to);
    ToStrip(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    ToStrip(WM_MOUSEMOVE, MK_LBUTTON | (ctrl ? MK_CONTROL : 0), MAKELPARAM(b.x, b.y));
    ToStrip(WM_LBUTTONUP, ctrl ? MK_CONTROL : 0, MAKELPARAM(b.x, b.y));
}

bool Near(uint32_t pixel, uint32_t want) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 8) return false;
    return true;
}

// The edge colour of a slot's frame and the thumbnail region in a snapshot of the strip.
uint32_t FrameEdge(const widgettest::Pixels& p, int slot) {
    return p.At(6, 47 * slot - 8 * Strip().ScrollPos() + 2) & 0xFFFFFF;
}
widgettest::Pixels Thumbnail(const widgettest::Pixels& p, int slot) {
    const int top = 47 * slot - 8 * Strip().ScrollPos() + 4;
    return p.Region(RECT{8, top, 57, top + 43});
}

using ScreenStrip = EditorTest;

}  // namespace

// The Film menu's inserts put a screen of their kind where the current one was; the later
// screens move down one with their units and records, the new one is current, and one undo
// takes it back.
TEST_F(ScreenStrip, InsertBeforeTheCurrentScreenMovesTheLaterScreensWithTheirUnits) {
    const struct {
        UINT command;
        int kind, direction;
    } inserts[] = {{ID_FILM_INSERT_TITLE, SK_TITLE, 0},         {ID_FILM_INSERT_LYRICS, SK_LYRICS, 0},
                   {ID_FILM_INSERT_CRAWL, SK_CRAWL, 0},         {ID_FILM_INSERT_ROLL, SK_ROLL, 0},
                   {ID_FILM_INSERT_ANIMATION, SK_ANIMATION, 0}, {ID_FILM_INSERT_KARAOKE, SK_KARAOKE, 0},
                   {ID_FILM_INSERT_RIGHT_CRAWL, SK_CRAWL, 1}};
    WhenShown([&] {
        g_settings.wipeInLength = 37;
        for (const auto& insert : inserts) {
            SCOPED_TRACE(insert.command);
            BuildScreens(4, 2);
            const State before = Take();
            ToStrip(WM_COMMAND, insert.command);
            EXPECT_EQ(g_screenCount, 5);
            EXPECT_EQ(g_currentScreen, 2);
            EXPECT_EQ(g_screenTable[2].kind, insert.kind);
            EXPECT_EQ(g_screenTable[2].crawlDirection, insert.direction);
            EXPECT_EQ(g_screenTable[2].wipeInLength, 37);
            EXPECT_TRUE(UnitsOf(2).empty());
            EXPECT_EQ(UnitsOf(3), (std::vector<std::string>{"S2"}));
            EXPECT_EQ(UnitsOf(4), (std::vector<std::string>{"S3", "S3b"}));
            EXPECT_EQ(std::memcmp(&g_screenTable[4], &before.screens[3], sizeof(ScreenRecord)), 0);
            EXPECT_EQ(Strip().SlotCount(), 10);
            Undo();
            ExpectSame(Take(), before);
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// Without Ctrl a drop on its own slot or the next does nothing; further on, the screen moves
// with its units and its own record, and one undo puts the order back.
TEST_F(ScreenStrip, DraggingAScreenMovesItWithItsUnitsAndRecord) {
    WhenShown([&] {
        BuildScreens(4);
        State before = Take();
        Drag(1, 2, false);
        Drag(1, 1, false);
        ExpectSame(Take(), before);
        EXPECT_EQ(Strip().DragSource(), -1);

        // the records are numbered anew by each build
        BuildScreens(4);
        before = Take();
        Drag(1, 3, false);
        EXPECT_EQ(g_screenCount, 4);
        EXPECT_EQ(g_currentScreen, 2);
        const std::vector<int> down{0, 2, 1, 3}, up{3, 0, 1, 2};
        for (int s = 0; s < 4; ++s) EXPECT_EQ(UnitsOf(s).at(0), "S" + std::to_string(down[size_t(s)]));
        EXPECT_EQ(UnitsOf(2), (std::vector<std::string>{"S1", "S1b"}));
        EXPECT_EQ(std::memcmp(&g_screenTable[2], &before.screens[1], sizeof(ScreenRecord)), 0);
        EXPECT_EQ(std::memcmp(&g_screenTable[1], &before.screens[2], sizeof(ScreenRecord)), 0);
        const State moved = Take();
        Undo();
        ExpectSame(Take(), before);
        Redo();
        ExpectSame(Take(), moved);

        // upwards: screen 3 onto slot 0
        BuildScreens(4);
        before = Take();
        Drag(3, 0, false);
        EXPECT_EQ(g_currentScreen, 0);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(UnitsOf(s).at(0), "S" + std::to_string(up[size_t(s)]));
        Undo();
        ExpectSame(Take(), before);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// With Ctrl a new screen of the source's kind takes copies of its units at the drop; the
// source stays, also when dropped on its own slot.
TEST_F(ScreenStrip, CtrlDraggingAScreenCopiesItsUnitsIntoANewScreen) {
    WhenShown([&] {
        BuildScreens(3);
        g_screenTable[1].kind = SK_ROLL;
        const State before = Take();
        Drag(1, 2, true);
        EXPECT_EQ(g_screenCount, 4);
        EXPECT_EQ(g_currentScreen, 2);
        EXPECT_EQ(g_screenTable[2].kind, SK_ROLL);
        EXPECT_EQ(UnitsOf(1), (std::vector<std::string>{"S1", "S1b"}));
        EXPECT_EQ(UnitsOf(2), (std::vector<std::string>{"S1", "S1b"}));
        EXPECT_EQ(UnitsOf(3), (std::vector<std::string>{"S2"}));
        EXPECT_EQ(g_unitCount, 6);
        Undo();
        ExpectSame(Take(), before);

        BuildScreens(3);
        Drag(0, 2, true);
        EXPECT_EQ(UnitsOf(0), (std::vector<std::string>{"S0"}));
        EXPECT_EQ(UnitsOf(2), (std::vector<std::string>{"S0"}));
        EXPECT_EQ(UnitsOf(3), (std::vector<std::string>{"S2"}));

        BuildScreens(3);
        Drag(1, 1, true);
        EXPECT_EQ(UnitsOf(1), (std::vector<std::string>{"S1", "S1b"}));
        EXPECT_EQ(UnitsOf(2), (std::vector<std::string>{"S1", "S1b"}));
        EXPECT_EQ(g_currentScreen, 1);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The deletion asks first; OK removes the screen and its units in one undo group, which one
// undo brings back record for record. Deleting the last screen shows the one before it.
TEST_F(ScreenStrip, DeletingTheCurrentScreenAsksAndUndoesAsOneStep) {
    WhenShown([&] {
        BuildScreens(3, 1);
        const State before = Take();
        cgtest::ClearMessageBoxes();
        cgtest::QueueMessageBoxAnswer(IDCANCEL);
        ToStrip(WM_COMMAND, ID_FILM_DELETE);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "确定删除吗?");
        EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "项目删除");
        EXPECT_EQ(cgtest::MessageBoxes()[0].buttons, UINT(MB_OKCANCEL));
        EXPECT_EQ(cgtest::MessageBoxes()[0].icon, UINT(MB_ICONQUESTION));
        ExpectSame(Take(), before);

        cgtest::QueueMessageBoxAnswer(IDOK);
        ToStrip(WM_COMMAND, ID_FILM_DELETE);
        EXPECT_EQ(g_screenCount, 2);
        EXPECT_EQ(g_currentScreen, 1);
        EXPECT_EQ(Take().units, (std::vector<std::pair<std::string, int>>{{"S0", 0}, {"S2", 1}}));
        EXPECT_EQ(std::memcmp(&g_screenTable[1], &before.screens[2], sizeof(ScreenRecord)), 0);
        Undo();
        ExpectSame(Take(), before);
        EXPECT_EQ(g_currentScreen, 1);

        BuildScreens(3, 2);
        cgtest::QueueMessageBoxAnswer(IDOK);
        ToStrip(WM_COMMAND, ID_FILM_DELETE);
        EXPECT_EQ(g_screenCount, 2);
        EXPECT_EQ(g_currentScreen, 1);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// Inserts, deletions, moves and copies, each undone and redone: the table comes back record
// for record (backgrounds, wipes, crawl items), units and all.
TEST_F(ScreenStrip, UndoAndRedoRestoreTheTableRecordForRecord) {
    const struct {
        const char* name;
        int current;
        std::function<void()> change;
    } cases[] = {
        {"insert title", 1, [] { ToStrip(WM_COMMAND, ID_FILM_INSERT_TITLE); }},
        {"insert right crawl", 4, [] { ToStrip(WM_COMMAND, ID_FILM_INSERT_RIGHT_CRAWL); }},
        {"delete first", 0,
         [] {
             cgtest::QueueMessageBoxAnswer(IDOK);
             ToStrip(WM_COMMAND, ID_FILM_DELETE);
         }},
        {"delete last", 4,
         [] {
             cgtest::QueueMessageBoxAnswer(IDOK);
             ToStrip(WM_COMMAND, ID_FILM_DELETE);
         }},
        {"move down", 0, [] { Drag(0, 4, false); }},
        {"move up", 0, [] { Drag(4, 1, false); }},
        {"move below the last", 0, [] { Drag(2, 5, false); }},
        {"copy", 0, [] { Drag(3, 0, true); }},
    };
    WhenShown([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            BuildScreens(5, c.current);
            const State before = Take();
            c.change();
            const State after = Take();
            ASSERT_NE(after.units, before.units);
            Undo();
            ExpectSame(Take(), before);
            Redo();
            ExpectSame(Take(), after);
            Undo();
            ExpectSame(Take(), before);
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// 300 screens in use: an insert and a drop below the last slot are refused with a message,
// and nothing is recorded or changed.
TEST_F(ScreenStrip, AFullTableRefusesInsertsWithAMessage) {
    WhenShown([&] {
        BuildScreens(2);
        g_unitTable[g_unitCount++] = TextUnit("last", kMaxScreens - 1);
        Strip().Rebuild(0, -1);
        ASSERT_EQ(g_screenCount, kMaxScreens);
        const State before = Take();
        const int changes = g_mainFrame->ChangeCount();
        cgtest::ClearMessageBoxes();
        ToStrip(WM_COMMAND, ID_FILM_INSERT_TITLE);
        ToStrip(WM_CHAR, '-');
        Drag(0, 2, true);
        ToStrip(WM_VSCROLL, SB_BOTTOM);
        const CPoint low(30, 470);
        ToStrip(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 47 * 299 - 8 * Strip().ScrollPos() + 25));
        ToStrip(WM_LBUTTONUP, 0, MAKELPARAM(low.x, low.y));
        ASSERT_EQ(cgtest::MessageBoxes().size(), 4u);
        for (const auto& box : cgtest::MessageBoxes()) EXPECT_EQ(box.text, "屏已满, 不能再插入屏!");
        ExpectSame(Take(), before);
        // the press switched screens, nothing else was recorded
        EXPECT_EQ(g_mainFrame->ChangeCount(), changes + 1);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// Slots, scroll range and the scroll position of a full rebuild by screen count and current
// screen; the press and release areas at their edges.
TEST_F(ScreenStrip, SlotsScrollAndHitAreasFollowTheScreenCount) {
    const struct {
        int screens, current, slots, scrollMax, position;
    } layouts[] = {
        {1, 0, 10, 0, 0},          {2, 1, 10, 0, 0},           {9, 8, 10, 0, 0},
        {10, 9, 11, 6, 6},
        {40, 20, 41, (41 * 47 - 474 + 7) / 8, (47 * 20 + 7) / 8},
        {300, 299, 301, (301 * 47 - 474 + 7) / 8, (301 * 47 - 474 + 7) / 8},
    };
    WhenShown([&] {
        for (const auto& l : layouts) {
            SCOPED_TRACE(l.screens);
            BuildScreens(std::min(l.screens, 2));
            if (l.screens > 2) g_unitTable[g_unitCount++] = TextUnit("last", l.screens - 1);
            g_mainFrame->SwitchScreen(g_currentScreen, l.current);
            Strip().Rebuild(0, -1);
            EXPECT_EQ(g_screenCount, l.screens);
            EXPECT_EQ(Strip().SlotCount(), l.slots);
            EXPECT_EQ(Strip().ScrollMax(), l.scrollMax);
            EXPECT_EQ(Strip().ScrollPos(), l.position);
            int low = 0, high = 0;
            Strip().ScrollBar()->GetScrollRange(&low, &high);
            EXPECT_EQ(high, l.scrollMax);
            EXPECT_EQ(Strip().ScrollBar()->GetScrollPos(), l.position);
        }
        // p = 5: slot i's press area is x 6..56, y 47 i - 36 .. 47 i + 7; its release area
        // starts at 47 i - 39
        BuildScreens(2);
        g_unitTable[g_unitCount++] = TextUnit("last", 19);
        Strip().Rebuild(0, -1);
        ToStrip(WM_VSCROLL, SB_THUMBTRACK | (5 << 16));
        ASSERT_EQ(Strip().ScrollPos(), 5);
        const struct {
            int x, y, press, release;
        } points[] = {
            {30, 47 * 2 - 36, 2, 2}, {30, 47 * 2 - 37, -1, 2}, {30, 47 * 2 - 39, -1, 2}, {30, 47 * 2 - 40, 1, 1},
            {30, 47 * 2 + 7, 2, 2},  {6, 47 * 3 - 20, 3, 3},   {56, 47 * 3 - 20, 3, 3},  {5, 47 * 3 - 20, -1, -1},
            {57, 47 * 3 - 20, -1, -1}, {30, -50, -1, -1},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(Strip().PressSlot(CPoint(p.x, p.y)), p.press);
            EXPECT_EQ(Strip().ReleaseSlot(CPoint(p.x, p.y)), p.release);
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// Insert Karla Ok is grey under a host or with the second output device; Insert Match has no
// handler and does nothing.
TEST_F(ScreenStrip, TheFilmMenuGreysKaraokeWhenHostedAndInsertMatchDoesNothing) {
    WhenShown([&] {
        BuildScreens(2);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_CONTEXT_MENUS));
        ASSERT_EQ(menu.GetMenuItemCount(), 5u);
        HMENU film = ::GetSubMenu(menu.GetSafeHmenu(), CONTEXT_POPUP_FILM);
        ASSERT_EQ(::GetMenuItemCount(film), 9);
        auto grey = [&] {
            ToStrip(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(film), CONTEXT_POPUP_FILM);
            return (::GetMenuState(film, ID_FILM_INSERT_KARAOKE, MF_BYCOMMAND) & MF_GRAYED) != 0;
        };
        EXPECT_TRUE(grey());
        CHostDialog* host = g_hostDialog;
        g_hostDialog = nullptr;
        EXPECT_FALSE(grey());
        g_outputMode = 2;
        EXPECT_TRUE(grey());
        g_outputMode = 0;
        EXPECT_FALSE(grey());
        g_hostDialog = host;

        const State before = Take();
        ToStrip(WM_COMMAND, ID_FILM_INSERT_MATCH);
        ExpectSame(Take(), before);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The operator's road: the Film menu from a right click, '-' and '.', drags with and without
// Ctrl and the scroll bar, through the display's input; snapshots show the frames with the
// current one lit and each screen's thumbnail with its text.
TEST_F(ScreenStrip, AnOperatorWorksTheStripWithMouseAndKeys) {
    auto screenPoint = [](CPoint client) {
        ::ClientToScreen(Strip().m_hWnd, &client);
        return client;
    };
    auto press = [&](int button, CPoint client, bool ctrl = false) {
        const CPoint at = screenPoint(client);
        cgtest::MouseMove(at.x, at.y);
        if (ctrl) cgtest::KeyDown(VK_CONTROL);
        cgtest::MouseButton(button, true, at.x, at.y);
        cgtest::PumpPending();
    };
    auto release = [&](int button, CPoint client, bool ctrl = false) {
        const CPoint at = screenPoint(client);
        cgtest::MouseMove(at.x, at.y);
        cgtest::PumpPending();
        cgtest::MouseButton(button, false, at.x, at.y);
        cgtest::PumpPending();
        if (ctrl) cgtest::KeyUp(VK_CONTROL);
    };
    WhenShown(std::vector<std::function<void()>>{
        [&] {
            BuildScreens(3);
            cgtest::PumpPending();
            const widgettest::Pixels shot = widgettest::Snapshot(Strip().m_hWnd);
            EXPECT_TRUE(Near(FrameEdge(shot, 0), kLit));
            for (int slot = 1; slot < 10; ++slot) EXPECT_TRUE(Near(FrameEdge(shot, slot), kPlain)) << slot;
            // each screen's text on its background; the empty slots show no text
            for (int s = 0; s < 3; ++s) {
                const widgettest::Pixels thumb = Thumbnail(shot, s);
                const uint32_t background = g_screenTable[s].background.colour & 0xFFFFFF;
                const RECT ink = thumb.BoxOf([&](uint32_t p) { return !Near(p & 0xFFFFFF, background); });
                EXPECT_LT(ink.left, ink.right) << s;
                // the text sits at (40, 200) of the frame: the upper left of the thumbnail
                EXPECT_LT(ink.left, 10) << s;
                EXPECT_GT(ink.top, 10) << s;
                if (s % 2 == 0) {
                    EXPECT_LT(ink.bottom, 30) << s;
                }
            }
        },
        [&] {
            // a click on slot 1 selects it and lights its frame
            press(0, SlotPoint(1));
            release(0, SlotPoint(1));
            EXPECT_EQ(g_currentScreen, 1);
            const widgettest::Pixels shot = widgettest::Snapshot(Strip().m_hWnd);
            EXPECT_TRUE(Near(FrameEdge(shot, 1), kLit));
            EXPECT_TRUE(Near(FrameEdge(shot, 0), kPlain));
            // the Film menu: Insert Crawl before screen 1
            cgtest::QueueMenuChoice(ID_FILM_INSERT_CRAWL);
            press(1, SlotPoint(1));
            release(1, SlotPoint(1));
            EXPECT_EQ(g_screenCount, 4);
            EXPECT_EQ(g_screenTable[1].kind, SK_CRAWL);
            EXPECT_EQ(UnitsOf(2), (std::vector<std::string>{"S1", "S1b"}));
            EXPECT_EQ(g_currentScreen, 1);
        },
        [&] {
            // '-' inserts a title screen, '.' deletes it again after the question
            cgtest::TypeText("-");
            cgtest::PumpPending();
            EXPECT_EQ(g_screenCount, 5);
            EXPECT_EQ(g_screenTable[1].kind, SK_TITLE);
            EXPECT_EQ(g_screenTable[2].kind, SK_CRAWL);
            cgtest::QueueMessageBoxAnswer(IDOK);
            cgtest::TypeText(".");
            cgtest::PumpPending();
            EXPECT_EQ(g_screenCount, 4);
            EXPECT_EQ(g_screenTable[1].kind, SK_CRAWL);
        },
        [&] {
            // screen 2 ("S1") dragged below screen 3 with the move cursor
            press(0, SlotPoint(2));
            const CPoint at = screenPoint(SlotPoint(4));
            cgtest::MouseMove(at.x, at.y);
            cgtest::PumpPending();
            EXPECT_EQ(::GetCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_SCREEN_MOVE)));
            release(0, SlotPoint(4));
            EXPECT_EQ(UnitsOf(3), (std::vector<std::string>{"S1", "S1b"}));
            EXPECT_EQ(UnitsOf(2), (std::vector<std::string>{"S2"}));
            EXPECT_EQ(g_currentScreen, 3);
            // and copied with Ctrl onto slot 0
            press(0, SlotPoint(3), true);
            const CPoint to = screenPoint(SlotPoint(0));
            cgtest::MouseMove(to.x, to.y);
            cgtest::PumpPending();
            EXPECT_EQ(::GetCursor(), ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_SCREEN_COPY)));
            release(0, SlotPoint(0), true);
            EXPECT_EQ(g_screenCount, 5);
            EXPECT_EQ(UnitsOf(0), (std::vector<std::string>{"S1", "S1b"}));
            EXPECT_EQ(UnitsOf(4), (std::vector<std::string>{"S1", "S1b"}));
            EXPECT_EQ(g_currentScreen, 0);
        },
        [&] {
            // enough screens to scroll: the bar's lower arrow moves the film by 8 pixels
            g_unitTable[g_unitCount++] = TextUnit("far", 24);
            Strip().Rebuild(0, -1);
            ASSERT_EQ(Strip().ScrollPos(), 0);
            const widgettest::Pixels before = widgettest::Snapshot(Strip().m_hWnd);
            CRect bar;
            Strip().ScrollBar()->GetClientRect(&bar);
            cgtest::Click(Strip().ScrollBar()->m_hWnd, bar.Width() / 2, bar.Height() - 3);
            cgtest::PumpPending();
            EXPECT_EQ(Strip().ScrollPos(), 1);
            EXPECT_EQ(Strip().ScrollBar()->GetScrollPos(), 1);
            const widgettest::Pixels after = widgettest::Snapshot(Strip().m_hWnd);
            for (int y = 0; y + 8 < 474; y += 13) EXPECT_EQ(after.At(30, y), before.At(30, y + 8)) << y;
            EXPECT_TRUE(Near(FrameEdge(after, 1), kPlain));
            ClearUnits();
        },
    });
    EXPECT_EQ(Launch(), 1);
}
