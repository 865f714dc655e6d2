// The crawl, roll and lyrics pages of the bottom strip inside the running editor on the null
// display: each shown by making a screen of its kind, driven by clicks and keys through the
// message queue, loaded again after a switch and after an undo, with the screen records and
// the units checked after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_menu.h"
#include "editor_run.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/def_play_cc.h"
#include "pages/def_play_fly.h"
#include "pages/def_play_up.h"
#include "platform/win/kernel.h"
#include "playout/play_state.h"
#include "resources/def_play_cc_ids.h"
#include "resources/def_play_fly_ids.h"
#include "resources/def_play_up_ids.h"
#include "resources/main_frame_ids.h"
#include "shell/shell_messages.h"

using namespace editortest;

namespace {

using PlayPagesRoad = EditorTest;

template <class Page>
Page* PageAt(int index) {
    return dynamic_cast<Page*>(g_mainFrame->PageHost().Page(index));
}
CDefPlayFly* Crawl() { return PageAt<CDefPlayFly>(5); }
CDefPlayUp* Roll() { return PageAt<CDefPlayUp>(6); }
CDefPlayCC* Lyrics() { return PageAt<CDefPlayCC>(7); }

ScreenRecord& Current() { return g_screenTable[g_currentScreen]; }

// A press and release in the middle of a page's control, apart from the click before it (no
// double click).
void ClickControl(CWnd* page, int id) {
    cgtest::AdvanceClock(1000);
    HWND control = ::GetDlgItem(page->m_hWnd, id);
    RECT r{};
    ::GetClientRect(control, &r);
    cgtest::Click(control, r.right / 2, r.bottom / 2);
}

std::string Field(CWnd* page, int id) {
    char text[32] = "";
    ::GetDlgItemTextA(page->m_hWnd, id, text, sizeof text);
    return text;
}

// The keyboard focus in an edit, all of its text selected and the new text typed over it.
void TypeInto(CWnd* page, int id, const char* text) {
    HWND edit = ::GetDlgItem(page->m_hWnd, id);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    cgtest::TypeText(text);
}

CTitleUnit* AddText(const char* text, int x, int y, int item = 0) {
    CTitleUnit* u = TextUnit(text, x, y, g_currentScreen);
    u->m_item = item;
    g_unitTable[g_unitCount++] = u;
    return u;
}

int UnitsOfKind(int kind) {
    int n = 0;
    for (int i = 0; i < g_unitCount; ++i) n += g_unitTable[i]->m_screen == g_currentScreen && g_unitTable[i]->m_kind == kind;
    return n;
}

// The controls of a page that lie outside the part of the bottom strip the frame shows, where
// no operator can reach them.
std::vector<int> ControlsOutside(CWnd* page) {
    RECT host{}, client{}, shown{};
    ::GetWindowRect(g_mainFrame->PageHost().m_hWnd, &host);
    ::GetClientRect(g_mainFrame->m_hWnd, &client);
    ::MapWindowPoints(g_mainFrame->m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ::IntersectRect(&shown, &host, &client);
    host = shown;
    std::vector<int> outside;
    for (HWND c = ::GetWindow(page->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT r{};
        ::GetWindowRect(c, &r);
        if (r.left < host.left || r.top < host.top || r.right > host.right || r.bottom > host.bottom)
            outside.push_back(::GetDlgCtrlID(c));
    }
    return outside;
}

TEST_F(PlayPagesRoad, EveryControlOfThePlayPagesLiesInTheStrip) {
    WhenShown([&] {
        for (CWnd* page : {static_cast<CWnd*>(Crawl()), static_cast<CWnd*>(Roll()), static_cast<CWnd*>(Lyrics())}) {
            ASSERT_TRUE(page);
            EXPECT_EQ(ControlsOutside(page), std::vector<int>{}) << page->GetRuntimeClass()->m_lpszClassName;
        }
    });
    EXPECT_EQ(Launch(), 1);
}

TEST_F(PlayPagesRoad, TheCrawlPageLoadsPlacesTheBandAndEachActionIsOneUndo) {
    RECT a0{}, b0{};
    CTitleUnit *a = nullptr, *b = nullptr;
    WhenShown({
        [&] {
            EXPECT_FALSE(::IsWindowVisible(Crawl()->m_hWnd));
            EXPECT_FALSE(::KillTimer(Crawl()->m_hWnd, CDefPlayFly::kClockTimer));  // not shown: no timers
            Command(ID_KIND_CRAWL);
        },
        [&] {
            EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 5);
            EXPECT_TRUE(::IsWindowVisible(Crawl()->m_hWnd));
            // a new crawl item starts medium, without a start date (today is shown), run once
            EXPECT_TRUE(Crawl()->m_speedButtons[2].GetCheck());
            EXPECT_EQ(Field(Crawl(), IDC_FLY_YEAR), "2026");
            EXPECT_EQ(Field(Crawl(), IDC_FLY_LOOP_EDIT), "1");
            a = AddText("crawl a", 100, 100);
            b = AddText("crawl b", 200, 340);
            a0 = a->m_rect;
            b0 = b->m_rect;
            g_mainFrame->SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
            g_titleWnd->Redraw(0);
            // the title window's band tells the page where the band ends
            EXPECT_EQ(Crawl()->m_verticalPos, std::min<int>(b->m_rect.bottom + 10, 575));
            ClickControl(Crawl(), IDC_FLY_TOP);
        },
        [&] {
            EXPECT_EQ(b->m_rect.bottom, std::min<int>(b0.bottom - a0.top + 20, 260));
            EXPECT_EQ(Current().stopRow, Crawl()->m_verticalPos);
            Command(ID_EDIT_UNDO);  // the whole band back at once
            EXPECT_TRUE(Same(a->m_rect, a0)) << Show(a->m_rect);
            EXPECT_TRUE(Same(b->m_rect, b0)) << Show(b->m_rect);
            ClickControl(Crawl(), IDC_FLY_SPEED0);
        },
        [&] {
            EXPECT_EQ(Current().wipeOutLength, 0);
            EXPECT_EQ(Current().crawl.items[0].speed, 0);
            EXPECT_TRUE(Crawl()->m_speedButtons[0].GetCheck());
            Command(ID_EDIT_UNDO);  // the record back, and the page shows it
            EXPECT_EQ(Current().crawl.items[0].speed, 2);
            EXPECT_TRUE(Crawl()->m_speedButtons[2].GetCheck());
            EXPECT_FALSE(Crawl()->m_speedButtons[0].GetCheck());
            Command(ID_EDIT_REDO);
            EXPECT_TRUE(Crawl()->m_speedButtons[0].GetCheck());
            TypeInto(Crawl(), IDC_FLY_LOOP_EDIT, "25");
        },
        [&] {
            EXPECT_EQ(Current().crawl.items[0].repeat, 25);
            // the clock's tick (none runs on the null display) leaves the typed field alone
            cgtest::AdvanceClock(3000);
            ::SendMessageA(Crawl()->m_hWnd, WM_TIMER, CDefPlayFly::kClockTimer, 0);
            EXPECT_EQ(Field(Crawl(), IDC_FLY_LOOP_EDIT), "25");
            SYSTEMTIME now{};
            GetLocalTime(&now);
            EXPECT_EQ(Field(Crawl(), IDC_FLY_CLOCK_SECOND), std::to_string(now.wSecond));
            ClickControl(Crawl(), IDC_FLY_ROUND_SWITCH);
        },
        [&] {
            // switched on without a round clock: the switch and its new unit are one step
            EXPECT_EQ(Current().crawl.overlaySwitch[CO_ROUND_CLOCK], 1);
            EXPECT_EQ(UnitsOfKind(UK_ROUND_CLOCK), 1);
            EXPECT_TRUE(Crawl()->m_switchButtons[2].GetCheck());
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Current().crawl.overlaySwitch[CO_ROUND_CLOCK], 0);
            EXPECT_EQ(UnitsOfKind(UK_ROUND_CLOCK), 0);
            EXPECT_FALSE(Crawl()->m_switchButtons[2].GetCheck());
            ClickControl(Crawl(), IDC_FLY_DIGITAL_SWITCH);
        },
        [&] {
            EXPECT_EQ(UnitsOfKind(UK_DIGITAL_CLOCK), 1);
            ClickControl(Crawl(), IDC_FLY_ROUND_SWITCH);
        },
        [&] { ClickControl(Crawl(), IDC_FLY_ROUND_SWITCH); },
        [&] {
            // on and off again: one round clock, none added by the turning off
            EXPECT_EQ(Current().crawl.overlaySwitch[CO_ROUND_CLOCK], 0);
            EXPECT_EQ(UnitsOfKind(UK_ROUND_CLOCK), 1);
            ::SendMessageA(g_titleWnd->m_hWnd, WM_KEYDOWN, VK_NEXT, 0);
            // the next item starts as a copy of this one, and the page shows it
            EXPECT_EQ(g_currentItem, 1);
            EXPECT_EQ(Crawl()->m_loop, 25);
            EXPECT_EQ(Field(Crawl(), IDC_FLY_LOOP_EDIT), "25");
            WriteText(Folder() / "one.bmp", "BM");
            WriteText(Folder() / "two.bmp", "BM");
            cgtest::QueueFileDialogAnswer({Typed("one.bmp")});
            ClickControl(Crawl(), IDC_FLY_STATION_PICK);
        },
        [&] {
            // the station logo's picture as a new unit; picked again, the same unit refitted
            ASSERT_EQ(UnitsOfKind(UK_STATION_LOGO), 1);
            const int logo = FindUnitOfKind(UK_STATION_LOGO);
            EXPECT_NE(std::string(g_unitTable[logo]->m_fill[0].pictureFile).find("one.bmp"), std::string::npos);
            cgtest::QueueFileDialogAnswer({Typed("two.bmp")});
            ClickControl(Crawl(), IDC_FLY_STATION_PICK);
        },
        [&] {
            ASSERT_EQ(UnitsOfKind(UK_STATION_LOGO), 1);
            const int logo = FindUnitOfKind(UK_STATION_LOGO);
            EXPECT_NE(std::string(g_unitTable[logo]->m_fill[0].pictureFile).find("two.bmp"), std::string::npos);
            Command(ID_EDIT_UNDO);  // the refit taken back alone
            ASSERT_EQ(UnitsOfKind(UK_STATION_LOGO), 1);
            EXPECT_NE(std::string(g_unitTable[logo]->m_fill[0].pictureFile).find("one.bmp"), std::string::npos);
            ClickControl(Crawl(), IDC_FLY_STATION_SWITCH);  // allowed now that the logo is there
        },
        [&] {
            EXPECT_EQ(Current().crawl.overlaySwitch[CO_STATION_LOGO], 1);
            Command(ID_KIND_TITLE);  // a title screen after this one
        },
        [&] {
            EXPECT_EQ(Current().kind, SK_TITLE);
            EXPECT_FALSE(::IsWindowVisible(Crawl()->m_hWnd));
            EXPECT_FALSE(::KillTimer(Crawl()->m_hWnd, CDefPlayFly::kClockTimer));
            EXPECT_FALSE(::KillTimer(Crawl()->m_hWnd, CDefPlayFly::kOverlayTimer));
            ClearUnits();
        },
    });
    EXPECT_EQ(Launch(), 1);
}

TEST_F(PlayPagesRoad, TheRollPageSetsTheStopAndTheDrawnViewWindow) {
    WhenShown({
        [&] { Command(ID_KIND_ROLL); },
        [&] {
            EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 6);
            // a new roll screen stops at 480
            EXPECT_TRUE(Roll()->m_stopLast.GetCheck());
            EXPECT_FALSE(Roll()->m_rollOut.GetCheck());
            EXPECT_EQ(Field(Roll(), IDC_UP_STOP_EDIT), "480");
            ClickControl(Roll(), IDC_UP_ROLL_OUT);
        },
        [&] {
            EXPECT_EQ(Current().stopRow, 0);
            EXPECT_TRUE(Roll()->m_rollOut.GetCheck());
            TypeInto(Roll(), IDC_UP_STOP_EDIT, "9999");
        },
        [&] {
            EXPECT_EQ(Field(Roll(), IDC_UP_STOP_EDIT), "9999");
            EXPECT_EQ(Roll()->m_stopPos, 576);
            EXPECT_EQ(Current().stopRow, 0);  // rolling out: the position is only kept
            ClickControl(Roll(), IDC_UP_STOP_LAST);
        },
        [&] {
            EXPECT_EQ(Current().stopRow, 576);
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Current().stopRow, 0);
            EXPECT_TRUE(Roll()->m_rollOut.GetCheck());
            EXPECT_FALSE(Roll()->m_stopLast.GetCheck());
            ClickControl(Roll(), IDC_UP_VIEW);
        },
        // the view window's rubber band, drawn inside its own loop
        [&] {
            POINT p{100, 80};
            ::ClientToScreen(g_titleWnd->m_hWnd, &p);
            cgtest::MouseMove(p.x, p.y);
            cgtest::MouseButton(0, true, p.x, p.y);
        },
        [&] {
            POINT p{400, 300};
            ::ClientToScreen(g_titleWnd->m_hWnd, &p);
            cgtest::MouseMove(p.x, p.y);
        },
        [&] {
            POINT p{400, 300};
            ::ClientToScreen(g_titleWnd->m_hWnd, &p);
            cgtest::MouseButton(0, false, p.x, p.y);
        },
        [&] {
            EXPECT_EQ(Current().crawlDirection, 1);
            EXPECT_EQ(Current().rollLeft, 100 + g_viewOriginX);
            EXPECT_EQ(Current().rollTop, 80 + g_viewOriginY);
            EXPECT_EQ(Current().rollRight, 400 + g_viewOriginX);
            EXPECT_EQ(Current().rollBottom, 300 + g_viewOriginY);
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Current().crawlDirection, 0);
            WriteText(Folder() / "logo.bmp", "BM");
            cgtest::QueueFileDialogAnswer({Typed("logo.bmp")});
            ClickControl(Roll(), IDC_UP_LOGO);
        },
        [&] {
            // the name and the logo unit, taken back by one undo
            EXPECT_EQ(std::string(Current().rollPicture), Typed("logo.bmp"));
            EXPECT_EQ(UnitsOfKind(UK_STATION_LOGO), 1);
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(std::string(Current().rollPicture), "");
            EXPECT_EQ(UnitsOfKind(UK_STATION_LOGO), 0);
            const std::string leaf = std::string(130, 'n') + ".bmp";
            WriteText(Folder() / leaf, "BM");
            cgtest::ClearMessageBoxes();
            cgtest::QueueFileDialogAnswer({Typed(leaf)});
            ClickControl(Roll(), IDC_UP_LOGO);
        },
        [&] {
            // a name longer than the record's field: said, and nothing changed
            ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
            EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "台标");
            EXPECT_EQ(std::string(Current().rollPicture), "");
            EXPECT_EQ(UnitsOfKind(UK_STATION_LOGO), 0);
        },
    });
    EXPECT_EQ(Launch(), 1);
}

// The blue pixels of a lyrics page's control, as the frame's picture shows them.
int BluePixels(int id) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = cgtest::WindowPixels(g_mainFrame->m_hWnd, &w, &h);
    RECT frame{}, r{};
    ::GetWindowRect(g_mainFrame->m_hWnd, &frame);
    ::GetWindowRect(::GetDlgItem(Lyrics()->m_hWnd, id), &r);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int X = x - frame.left, Y = y - frame.top;
            if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
            const uint32_t p = px[size_t(Y) * size_t(w) + size_t(X)];
            n += (p & 0xFF) > 0x80 && ((p >> 16) & 0xFF) < 0x60;
        }
    return n;
}

TEST_F(PlayPagesRoad, TheLyricsPageLaysLinesOutShowsPersonsAndTimesByKeys) {
    CTitleUnit* lines[3] = {};
    CTitleUnit* who = nullptr;
    WhenShown({
        [&] { Command(ID_KIND_LYRICS); },
        [&] {
            EXPECT_EQ(g_mainFrame->PageHost().CurrentIndex(), 7);
            EXPECT_TRUE(Lyrics()->m_lineButtons[0].GetCheck());
            // each transition picture shows its bitmap: a blue bar, wider from one to the next
            EXPECT_LT(BluePixels(IDC_CC_PICTURE0), BluePixels(IDC_CC_PICTURE11));
            EXPECT_GT(BluePixels(IDC_CC_PICTURE0), 0);
            for (int i = 0; i < 3; ++i) lines[i] = AddText("line", 100, 460, i);
            who = AddText("who", 400, 60, 0);
            who->m_tag = 2;
            g_mainFrame->SendMessage(WM_MODEL_CHANGED, UNDO_UNIT_ADDED);
            g_mainFrame->ShowScreen(g_currentScreen, 0);
            EXPECT_EQ(g_mainFrame->PersonButtonState(2), 2);
            EXPECT_EQ(Lyrics()->m_persons[1].GetState(), 2);
            EXPECT_EQ(g_personMask, 2);
            ClickControl(Lyrics(), IDC_CC_LINES_DOUBLE);
        },
        [&] {
            // two lines a page: the first two on item 0, the third on item 1
            EXPECT_EQ(Current().linesPerPage, 2);
            EXPECT_EQ(lines[0]->m_item, 0);
            EXPECT_EQ(lines[1]->m_item, 0);
            EXPECT_EQ(lines[2]->m_item, 1);
            EXPECT_LT(lines[0]->m_rect.bottom, lines[1]->m_rect.top);
            lines[2]->m_item = 5;
            ClickControl(Lyrics(), IDC_CC_LINES_DOUBLE);  // the same mode: no new layout
        },
        [&] {
            EXPECT_EQ(lines[2]->m_item, 5);
            lines[2]->m_item = 1;
            ClickControl(Lyrics(), IDC_CC_PERSON2);  // shown: hidden everywhere
        },
        [&] {
            EXPECT_EQ(who->m_screen, -2);
            EXPECT_EQ(who->m_item, -2);
            EXPECT_EQ(g_personMask, 0);
            ClickControl(Lyrics(), IDC_CC_PERSON2);
        },
        [&] {
            EXPECT_EQ(who->m_screen, g_currentScreen);
            EXPECT_EQ(who->m_item, g_currentItem);
            ClickControl(Lyrics(), IDC_CC_TIMING);
        },
        [&] {
            ASSERT_EQ(Lyrics()->m_timing, 1);
            cgtest::PressKey(VK_SPACE);  // before the first Enter: nothing
        },
        [&] {
            EXPECT_EQ(g_lyricTimingCount, 0);
            cgtest::PressKey(VK_RETURN);
        },
        [&] { cgtest::AdvanceClock(1500); },
        [&] { cgtest::PressKey(VK_RETURN); },
        [&] {
            EXPECT_EQ(Lyrics()->m_timing, 2);
            EXPECT_EQ(g_lyricTimingCount, 2);
            EXPECT_EQ(Current().lyricMarks[0], 0);
            EXPECT_GE(Current().lyricMarks[1], 150);
            cgtest::PressKey(VK_ESCAPE);
        },
        [&] {
            EXPECT_EQ(Lyrics()->m_timing, 0);
            EXPECT_EQ(Current().markCount, 0);
            ClickControl(Lyrics(), IDC_CC_TIMING);
        },
        [&] { cgtest::PressKey(VK_RETURN); },
        [&] {
            ASSERT_NE(Lyrics()->m_timing, 0);
            // a switch ends the run with its marks on the screen they were timed on
            const int timed = g_currentScreen;
            Command(ID_KIND_TITLE);
            EXPECT_NE(g_currentScreen, timed);
            EXPECT_EQ(Lyrics()->m_timing, 0);
            EXPECT_EQ(g_screenTable[timed].markCount, 1);
            EXPECT_EQ(Current().markCount, 0);
            ClearUnits();
        },
    });
    EXPECT_EQ(Launch(), 1);
}

}  // namespace
