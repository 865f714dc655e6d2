// The screen-kind commands, the title window's keys, paging, scrolling and clock, and the
// operations on several units at once, in the running editor; and an operator typing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "edit_menu.h"
#include "editor_run.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/unit_record.h"
#include "platform/win/kernel.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"
#include "shell/title_wnd.h"
#include "shell/tool_option_bar.h"

using namespace editortest;

namespace {

HWND Title() { return g_titleWnd->m_hWnd; }
void Char(UINT ch) { ::SendMessageA(Title(), WM_CHAR, ch, 0); }
void SysChar(UINT ch) { ::SendMessageA(Title(), WM_SYSCHAR, ch, 0); }
void Key(UINT key) { ::SendMessageA(Title(), WM_KEYDOWN, key, 0); }

// Screen 0 of that kind, empty and current.
void EmptyScreen(int kind) {
    BuildBoxes(0);
    g_screenTable[0].kind = kind;
    g_mainFrame->SwitchScreen(0, 0);
}

CTitleUnit* AddText(const char* text, int x, int y, int item = 0) {
    CTitleUnit* u = TextUnit(text, x, y, g_currentScreen);
    u->m_item = item;
    g_unitTable[g_unitCount++] = u;
    return u;
}

// Each unit's rectangle and box origin, to compare a model before and after.
std::string Places() {
    std::string s;
    for (int i = 0; i < g_unitCount; ++i) {
        const CTitleUnit* u = g_unitTable[i];
        s += Show(u->m_rect) + "@" + std::to_string(u->m_originX) + "," + std::to_string(u->m_originY) + "#" +
             std::to_string(u->m_item) + "/" + std::to_string(u->m_fill[0].colour) + " ";
    }
    return s;
}

using ScreenKinds = EditorTest;

// The kind commands by their mask bits and check marks; an empty screen changes in place, one
// with units gets a new screen after it; a full table refuses with a message and no step.
TEST_F(ScreenKinds, KindsConvertEmptyScreensAndInsertAfterOthers) {
    WhenShown([] {
        const struct {
            UINT id;
            int bit;
        } bits[] = {{ID_KIND_TITLE, 1},     {ID_KIND_CRAWL, 4},     {ID_KIND_RIGHT_CRAWL, 64},
                    {ID_KIND_ROLL, 2},      {ID_KIND_LYRICS, 8},    {ID_KIND_ANIMATION, 16},
                    {ID_KIND_KARAOKE, 32},  {ID_KIND_MATCH, 128},   {6229, 32}};
        for (const auto& b : bits) EXPECT_EQ(CMainFrame::KindMaskBit(b.id), b.bit) << b.id;
        EXPECT_EQ(g_mainFrame->ModeMask(), 511);

        // Title on an empty crawl screen: in place
        EmptyScreen(SK_CRAWL);
        EXPECT_TRUE(MenuChecked(ID_KIND_CRAWL, kProjectMenu));
        const int screens = g_screenCount;
        Command(ID_KIND_TITLE);
        EXPECT_EQ(g_screenCount, screens);
        EXPECT_EQ(g_screenTable[0].kind, SK_TITLE);
        EXPECT_EQ(g_currentScreen, 0);
        EXPECT_TRUE(MenuChecked(ID_KIND_TITLE, kProjectMenu));

        // on a crawl screen with units: a title screen after it, shown
        EmptyScreen(SK_CRAWL);
        AddText("crawl", 40, 200);
        Command(ID_KIND_TITLE);
        EXPECT_EQ(g_currentScreen, 1);
        EXPECT_EQ(g_screenTable[0].kind, SK_CRAWL);
        EXPECT_EQ(g_screenTable[1].kind, SK_TITLE);
        EXPECT_EQ(g_unitTable[0]->m_screen, 0);
        EXPECT_TRUE(MenuChecked(ID_KIND_TITLE, kProjectMenu));
        Command(ID_EDIT_UNDO);  // the switch
        EXPECT_EQ(g_currentScreen, 0);

        // Right Crawl, then Crawl on that screen: the first keeps moving right
        EmptyScreen(SK_TITLE);
        AddText("title", 40, 200);
        Command(ID_KIND_RIGHT_CRAWL);
        ASSERT_EQ(g_currentScreen, 1);
        EXPECT_TRUE(MenuChecked(ID_KIND_RIGHT_CRAWL, kProjectMenu));
        EXPECT_FALSE(MenuChecked(ID_KIND_CRAWL, kProjectMenu));
        AddText("right", 40, 200);
        Command(ID_KIND_CRAWL);
        ASSERT_EQ(g_currentScreen, 2);
        EXPECT_EQ(g_screenTable[1].kind, SK_CRAWL);
        EXPECT_EQ(g_screenTable[1].crawlDirection, 1);
        EXPECT_EQ(g_screenTable[2].kind, SK_CRAWL);
        EXPECT_EQ(g_screenTable[2].crawlDirection, 0);
        EXPECT_TRUE(MenuChecked(ID_KIND_CRAWL, kProjectMenu));

        // all screens in use: the message, nothing switched, nothing recorded
        AddText("left", 40, 200);
        const int steps = g_mainFrame->ChangeCount(), count = g_screenCount;
        g_screenCount = kMaxScreens;
        cgtest::ClearMessageBoxes();
        Command(ID_KIND_LYRICS);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "屏已满, 不能再插入屏!");
        EXPECT_EQ(g_currentScreen, 2);
        EXPECT_EQ(g_mainFrame->ChangeCount(), steps);
        g_screenCount = count;

        // 6203 does nothing; 6199 is there without a selection and does nothing then
        g_titleWnd->DeselectUnit();
        const std::string before = Places();
        EXPECT_FALSE(MenuEnabled(ID_ALIGN_SPACE));
        EXPECT_TRUE(MenuEnabled(ID_ALL_MIDDLE));
        Command(ID_ALL_MIDDLE);
        Select(g_unitCount - 1);
        Command(ID_ALIGN_SPACE);
        EXPECT_EQ(Places(), before);
        EXPECT_EQ(g_mainFrame->ChangeCount(), steps);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// The screen-kind layout of the tool option bar gives the same commands: its Lyrics button on
// a screen with units adds a lyrics screen after it.
TEST_F(ScreenKinds, TheToolOptionBarGivesTheKinds) {
    WhenShown({[] {
                   EmptyScreen(SK_TITLE);
                   AddText("title", 40, 200);
                   Command(ID_TOOL_PROJECT_CHOICE);
               },
               [] {
                   CToolOptionBar* bar = g_mainFrame->ToolOptionBar();
                   ASSERT_NE(bar, nullptr);
                   const int i = bar->CommandToIndex(ID_KIND_LYRICS);
                   ASSERT_GE(i, 0);
                   RECT r;
                   bar->GetItemRect(i, &r);
                   cgtest::Click(bar->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
               },
               [] {
                   EXPECT_EQ(g_currentScreen, 1);
                   EXPECT_EQ(g_screenTable[1].kind, SK_LYRICS);
                   EXPECT_EQ(g_screenTable[0].kind, SK_TITLE);
                   ClearUnits();
               }});
    EXPECT_EQ(Launch(), 1);
}

// 6243 opens the stock play-out dialog over the frame until it is closed.
TEST_F(ScreenKinds, StockOpensItsDialog) {
    bool seen = false;
    WhenShown({[] { ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_STOCK_PLAY, 0); },
               [&] {
                   HWND dialog = ::FindWindowA(nullptr, "股票播出");
                   ASSERT_NE(dialog, nullptr);
                   seen = ::IsWindowVisible(dialog) && !::IsWindowEnabled(g_mainFrame->m_hWnd);
                   ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
               },
               [] { EXPECT_EQ(::FindWindowA(nullptr, "股票播出"), nullptr); }});
    EXPECT_EQ(Launch(), 1);
    EXPECT_TRUE(seen);
}

using TitleKeys = EditorTest;

// Order keys at the ends record nothing; spacing keys stop at their bounds; arrows nudge by 2
// with undo; the clock arms on the next whole second, then every second.
TEST_F(TitleKeys, KeysAtTheirBounds) {
    WhenShown({[] {
                   BuildBoxes(3);
                   const int steps = g_mainFrame->ChangeCount();
                   Select(2);
                   Char(21);  // Ctrl+U on the last
                   Select(0);
                   Char(4);  // Ctrl+D on the first
                   EXPECT_EQ(Tags(), (std::vector<int>{100, 101, 102}));
                   EXPECT_EQ(g_mainFrame->ChangeCount(), steps);
                   Char(21);
                   EXPECT_EQ(Tags(), (std::vector<int>{101, 100, 102}));
                   EXPECT_EQ(g_selectedUnit, 1);

                   const struct {
                       int spacing;
                       UINT key;
                       int after;
                   } spacings[] = {{78, '+', 80}, {79, '=', 81}, {80, '+', 80}, {-79, '-', -81}, {-80, '_', -80}};
                   ClearUnits();
                   AddText("AB", 100, 100);
                   for (const auto& k : spacings) {
                       g_unitTable[0]->m_charSpacing = k.spacing;
                       Select(0);
                       Char(k.key);
                       EXPECT_EQ(g_unitTable[0]->m_charSpacing, k.after) << k.spacing;
                   }

                   g_unitTable[0]->Relayout();  // the rectangle as undo lays it out again
                   Select(0);
                   const RECT r = g_unitTable[0]->m_rect;
                   Key(VK_RIGHT);
                   Key(VK_DOWN);
                   Key(VK_DOWN);
                   EXPECT_PRED2(Same, g_unitTable[0]->m_rect, Shifted(r, 2, 4));
                   for (int i = 0; i < 3; ++i) Command(ID_EDIT_UNDO);
                   EXPECT_PRED2(Same, g_unitTable[0]->m_rect, r);
                   ClearUnits();

                   SYSTEMTIME at{2026, 12, 6, 19, 10, 0, 0, 250};
                   cgtest::UseManualClock(at);
                   g_titleWnd->StartClock(1, 0);
                   EXPECT_EQ(g_titleWnd->ClockInterval(), 1750);
                   cgtest::AdvanceClock(1750);
               },
               [] {
                   EXPECT_EQ(g_titleWnd->ClockInterval(), 1000);
                   g_titleWnd->StartClock(0, 0);
               }});
    EXPECT_EQ(Launch(), 1);
}

// An edit's focus notifications, reflected from the frame to the window, hide its caret while
// the edit has the focus and show it again after, and leave it alone while a unit is selected.
TEST_F(TitleKeys, ReflectedEditFocusHidesAndShowsTheCaret) {
    constexpr int kX = 400, kY = 300;
    auto caretPixel = [] {
        const std::vector<uint32_t> picture = TitlePicture();
        const size_t at = size_t(kY + 5) * 720 + kX;
        return at < picture.size() ? picture[at] & 0xFFFFFF : 0xDEADBEEFu;
    };
    auto notify = [](UINT code) {
        ::PostMessageA(g_mainFrame->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TITLE_WND, code),
                       reinterpret_cast<LPARAM>(Title()));
    };
    auto caret = [] {
        ::CreateCaret(Title(), nullptr, 2, 16);
        ::SetCaretPos(kX, kY);
        ::ShowCaret(Title());
    };
    uint32_t shown = 0, hidden = 0, back = 0, selectedShown = 0, selectedAfter = 0;
    WhenShown({[&] {
                   EmptyScreen(SK_TITLE);
                   caret();
               },
               [&] {
                   shown = caretPixel();
                   notify(EN_SETFOCUS);
               },
               [&] {
                   hidden = caretPixel();
                   notify(EN_KILLFOCUS);
               },
               [&] {
                   back = caretPixel();
                   ::DestroyCaret();
                   BuildBoxes(1);
                   Select(0);
               },
               [&] { caret(); },
               [&] {
                   selectedShown = caretPixel();
                   notify(EN_SETFOCUS);
               },
               [&] {
                   selectedAfter = caretPixel();
                   ::DestroyCaret();
                   ClearUnits();
               }});
    EXPECT_EQ(Launch(), 1);

    EXPECT_NE(shown, hidden);
    EXPECT_EQ(back, shown);
    EXPECT_EQ(selectedAfter, selectedShown);
    EXPECT_EQ(selectedShown, shown);
}

// Lyric lines laid out in pages; the scroll step of roll screens; PgDn through crawl items.
TEST_F(TitleKeys, PagesScrollingAndItems) {
    WhenShown([] {
        EmptyScreen(SK_LYRICS);
        for (int i = 0; i < 5; ++i) AddText("line", 100, 40 + 50 * i);
        g_unitTable[4]->m_charHeight += 10;  // one taller line
        g_unitTable[4]->Relayout();
        g_screenTable[0].linesPerPage = 0;
        const std::string unmoved = Places();
        g_titleWnd->LayoutLyricPages(-1);
        EXPECT_EQ(Places(), unmoved);
        g_screenTable[0].linesPerPage = 2;
        g_titleWnd->LayoutLyricPages(-1);
        const int pages[5] = {0, 0, 1, 1, 2};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g_unitTable[i]->m_item, pages[i]) << i;
        for (int last : {1, 3, 4}) EXPECT_EQ(g_unitTable[last]->m_rect.bottom, 530) << last;
        for (int above : {0, 2}) EXPECT_EQ(g_unitTable[above]->m_rect.bottom, g_unitTable[above + 1]->m_rect.top - 20);
        EXPECT_EQ(g_currentItem, 0);
        EXPECT_EQ(g_selectedUnit, 0);
        // deleting a line lays the pages out again and keeps the page shown
        g_titleWnd->DeselectUnit();
        g_currentItem = 1;
        Select(2);
        cgtest::QueueMessageBoxAnswer(IDOK);
        Key(VK_DELETE);
        ASSERT_EQ(g_unitCount, 4);
        EXPECT_EQ(g_unitTable[2]->m_item, 1);
        EXPECT_EQ(g_unitTable[3]->m_item, 1);
        EXPECT_EQ(g_currentItem, 1);

        const struct {
            int bottom, step;
        } steps[] = {{90000, 4}, {576, 2}};
        for (const auto& k : steps) {
            EmptyScreen(SK_ROLL);
            ASSERT_NE(g_titleWnd->ScrollBar(), nullptr);
            AddText("roll", 100, 100)->m_rect.bottom = k.bottom;
            EXPECT_EQ(g_titleWnd->UpdateScrollRange(), k.bottom);
            EXPECT_EQ(g_titleWnd->ScrollStep(), k.step);
        }
        // PgDn on the roll: 240 positions of the step, within the range 0 .. 576 / 2
        Key(VK_NEXT);
        EXPECT_EQ(g_viewOriginY, 240 * 2);
        Key(VK_NEXT);
        EXPECT_EQ(g_viewOriginY, 288 * 2);
        // the bar's line step: 18 positions, now of 4 pixels
        g_unitTable[0]->m_rect.bottom = 90000;
        g_titleWnd->UpdateScrollRange();
        ::SendMessageA(Title(), WM_VSCROLL, SB_LINEDOWN, LPARAM(g_titleWnd->ScrollBar()->m_hWnd));
        EXPECT_EQ(g_viewOriginY, (576 / 4 + 18) * 4);

        // crawl items: a new item takes the record before it, one with units keeps its own
        EmptyScreen(SK_CRAWL);
        EXPECT_EQ(g_viewOriginY, 0);
        CrawlItem* items = g_screenTable[0].crawl.items;
        items[0].speed = 3;
        items[2].speed = 1;
        AddText("two", 100, 300, 2);
        Key(VK_NEXT);
        EXPECT_EQ(g_currentItem, 1);
        EXPECT_EQ(items[1].speed, 3);
        Key(VK_NEXT);
        EXPECT_EQ(g_currentItem, 2);
        EXPECT_EQ(items[2].speed, 1);
        EXPECT_EQ(g_selectedUnit, 0);
        g_currentItem = kCrawlItems - 1;
        Key(VK_NEXT);
        EXPECT_EQ(g_currentItem, kCrawlItems - 1);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

using Arrangements = EditorTest;

// The key values of the arrangements, and one undo taking each of them back whole.
TEST_F(Arrangements, KeyValuesAndOneUndoEach) {
    WhenShown([] {
        // auto arrange: the selected unit at 100, the others at 150, 170 and 400
        EmptyScreen(SK_TITLE);
        for (int y : {100, 400, 150, 170}) AddText("A", 100, 0)->m_originY = y;
        for (int i = 0; i < 4; ++i) g_unitTable[i]->Relayout();
        Select(0);
        Char(25);  // Ctrl+Y
        EXPECT_EQ(g_unitTable[2]->m_originY, 150);
        EXPECT_EQ(g_unitTable[3]->m_originY, 200);
        EXPECT_EQ(g_unitTable[1]->m_originY, 250);

        // stacking units 40, 60 and 30 high
        EmptyScreen(SK_TITLE);
        for (int h : {40, 60, 30}) {
            CTitleUnit* u = AddText("S", 30, 30);
            u->m_charHeight += h - (u->m_rect.bottom - u->m_rect.top);
            u->Relayout();
            ASSERT_EQ(u->m_rect.bottom - u->m_rect.top, h);
        }
        g_titleWnd->StackUnits();
        const int stacked[3] = {50, 100, 170};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g_unitTable[i]->m_originY, stacked[i]) << i;
            EXPECT_NEAR((g_unitTable[i]->m_rect.left + g_unitTable[i]->m_rect.right) / 2, 359, 1) << i;
        }

        // Alt+L: nothing on a crawl screen; on a title screen the units at or below the selected one
        EmptyScreen(SK_CRAWL);
        AddText("c", 200, 100);
        AddText("d", 300, 200);
        Select(0);
        const int steps = g_mainFrame->ChangeCount();
        SysChar('l');
        EXPECT_EQ(g_mainFrame->ChangeCount(), steps);
        EmptyScreen(SK_TITLE);
        AddText("sel", 200, 100);
        AddText("below", 300, 200);
        AddText("above", 400, 20);
        Select(0);
        SysChar('L');
        EXPECT_EQ(g_unitTable[1]->m_rect.left, g_unitTable[0]->m_rect.left);
        EXPECT_NE(g_unitTable[2]->m_rect.left, g_unitTable[0]->m_rect.left);

        // par copy rewrites the source too and records a step for it
        EmptyScreen(SK_TITLE);
        AddText("src", 100, 100)->m_fill[0].colour = 0xFF00FF00u;
        AddText("t1", 100, 200);
        AddText("t2", 100, 300);
        Select(0);
        const int before = g_mainFrame->ChangeCount();
        Command(ID_PARAM_COPY);
        EXPECT_EQ(g_mainFrame->ChangeCount(), before + 5);  // begin, three units, end
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g_unitTable[i]->m_fill[0].colour, 0xFF00FF00u) << i;
        EXPECT_STREQ(g_unitTable[2]->m_text, "t2");
        EXPECT_EQ(g_unitTable[2]->m_originY, 300 + g_unitTable[0]->m_originY - 100);

        // karaoke: all par copy gives even positions line unit 0's look and y, odd ones unit 1's
        EmptyScreen(SK_KARAOKE);
        const uint32_t colours[2] = {0xFFFF0000u, 0xFF0000FFu};
        for (int item = 0; item < 3; ++item)
            for (int n = 0; n < 2; ++n) {
                CTitleUnit* u = AddText("k", 100 + 300 * n, 100 + 100 * item + 20 * n, item);
                u->m_karaokeSinger = 1;
                if (item == 0) u->m_fill[0].colour = colours[n];
            }
        Select(0);
        SysChar('j');
        for (int item = 1; item < 3; ++item)
            for (int n = 0; n < 2; ++n) {
                const CTitleUnit* u = g_unitTable[item * 2 + n];
                EXPECT_EQ(u->m_fill[0].colour, colours[n]) << item << n;
                EXPECT_EQ(u->m_originY, g_unitTable[n]->m_originY) << item << n;
                EXPECT_EQ(u->m_originX, g_unitTable[n]->m_originX) << item << n;
            }

        // one undo takes each arrangement back whole
        struct Case {
            const char* name;
            int kind;
            std::function<void()> run;
        };
        const Case cases[] = {
            {"align left", SK_TITLE, [] { Command(ID_ALIGN_LEFT); }},
            {"align right", SK_TITLE, [] { Command(ID_ALIGN_RIGHT); }},
            {"all middle", SK_TITLE, [] { Command(ID_ALL_MIDDLE); }},
            {"stack", SK_ROLL, [] { Command(ID_STACK_UNITS); }},
            {"auto arrange", SK_TITLE, [] { Command(ID_AUTO_ARRANGE); }},
            {"par copy", SK_TITLE, [] { Command(ID_PARAM_COPY); }},
            {"all par copy", SK_TITLE, [] { Command(ID_ALL_PARAM_COPY); }},
            {"karaoke sides", SK_KARAOKE, [] { g_titleWnd->AlignKaraokeLines(); }},
            {"karaoke centre", SK_KARAOKE, [] { g_titleWnd->CentreKaraokeLines(); }},
        };
        for (const Case& k : cases) {
            EmptyScreen(k.kind);
            const int ys[4] = {60, 150, 200, 330};
            for (int i = 0; i < 4; ++i) {
                CTitleUnit* u = AddText(i == 0 ? "first" : "unit", 60 + 70 * i, ys[i], k.kind == SK_KARAOKE ? i / 2 : 0);
                u->m_karaokeSinger = k.kind == SK_KARAOKE ? 1 : 0;
                u->m_fill[0].colour = 0xFF000000u + uint32_t(i) * 0x30;
            }
            Select(0);
            const std::string before = Places();
            k.run();
            EXPECT_NE(Places(), before) << k.name;
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Places(), before) << k.name;
        }
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

// An operator types on the null display: a click selects, the arrows nudge, Ctrl+U raises,
// Del with OK deletes, Alt+M centres the rest on the selected unit, PgDn on a crawl screen
// goes to the next item.
TEST_F(TitleKeys, AnOperatorTypesTheKeys) {
    std::vector<uint32_t> empty;
    RECT first{};
    auto press = [](UINT modifier, UINT key) {
        if (modifier) cgtest::KeyDown(int(modifier));
        cgtest::PressKey(int(key));
        if (modifier) cgtest::KeyUp(int(modifier));
    };
    WhenShown({[&] {
                   EmptyScreen(SK_TITLE);
                   g_titleWnd->Redraw(0);
                   empty = TitlePicture();
                   g_unitTable[0] = Box(100, 100, 159, 139, 100);
                   g_unitTable[1] = Box(400, 300, 459, 339, 101);
                   g_unitTable[2] = Box(500, 400, 559, 439, 102);
                   g_unitCount = 3;
                   first = g_unitTable[0]->m_rect;
                   g_titleWnd->Redraw(0);
                   cgtest::Click(Title(), 130, 120);
               },
               [&] {
                   ASSERT_EQ(g_selectedUnit, 0);
                   press(0, VK_RIGHT);
                   press(0, VK_RIGHT);
                   press(0, VK_UP);
               },
               [&] {
                   EXPECT_PRED2(Same, g_unitTable[0]->m_rect, Shifted(first, 4, -2));
                   press(VK_CONTROL, 'U');
               },
               [&] {
                   EXPECT_EQ(Tags(), (std::vector<int>{101, 100, 102}));
                   EXPECT_EQ(g_selectedUnit, 1);
                   cgtest::QueueMessageBoxAnswer(IDOK);
                   press(0, VK_DELETE);
               },
               [&] {
                   EXPECT_EQ(Tags(), (std::vector<int>{101, 102}));
                   EXPECT_EQ(Ink(TitlePicture(), empty, RECT{first.left + 6, first.top + 6, first.right - 6, first.bottom - 6}), 0);
                   Select(0);
                   press(VK_MENU, 'M');
               },
               [&] {
                   // both centred on the selected unit's centre, where the picture shows them
                   const RECT a = g_unitTable[0]->m_rect, b = g_unitTable[1]->m_rect;
                   EXPECT_NEAR((a.left + a.right) / 2, 429, 1);
                   EXPECT_NEAR((b.left + b.right) / 2, 429, 1);
                   EXPECT_GT(Ink(TitlePicture(), empty, RECT{b.left + 8, b.top + 8, b.right - 8, b.bottom - 8}), 100);
                   EXPECT_EQ(Ink(TitlePicture(), empty, RECT{510, 410, 550, 430}), 0);
                   g_titleWnd->DeselectUnit();
                   g_screenTable[0].kind = SK_CRAWL;
                   g_mainFrame->SwitchScreen(0, 0);
                   ::SetFocus(Title());
                   press(0, VK_NEXT);
               },
               [&] {
                   EXPECT_EQ(g_currentItem, 1);
                   EXPECT_EQ(g_screenTable[0].crawl.items[1].repeat, g_screenTable[0].crawl.items[0].repeat);
                   EXPECT_EQ(g_selectedUnit, -1);  // item 1 holds nothing
                   EXPECT_EQ(g_titleWnd->FirstUnitOfItem(), -1);
                   ClearUnits();
               }});
    EXPECT_EQ(Launch(), 1);
}

}  // namespace
