// A sports screen's scoreboard in the running editor: hidden units are neither drawn nor hit
// in the title window until their item is shown, and in the screen strip they stay with
// their screen through inserts, deletions, moves and copies, which undo puts back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor_run.h"
#include "editor_units.h"
#include "generators/scoreboard_gen.h"
#include "generators/sport_match.h"
#include "model/hidden_units.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "resources/context_menus_ids.h"
#include "resources/main_frame_ids.h"
#include "platform/win/gdi.h"
#include "shell/screen_strip.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

CScreenStrip& Strip() { return g_mainFrame->ScreenStrip(); }
void ToStrip(UINT id) { ::SendMessageA(Strip().m_hWnd, WM_COMMAND, id, 0); }
void Undo() { ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, ID_EDIT_UNDO, 0); }

// A drag of slot `from` onto slot `to` through the strip's mouse messages.
void Drag(int from, int to, bool ctrl) {
    auto at = [](int slot) { return MAKELPARAM(30, 47 * slot - 8 * Strip().ScrollPos() + 25); };
    ::SendMessageA(Strip().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
    ::SendMessageA(Strip().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON | (ctrl ? MK_CONTROL : 0), at(to));
    ::SendMessageA(Strip().m_hWnd, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0, at(to));
}

// Title screens 0 and 2 with a unit each, sports screen 1 with its board (the current score
// shown), screen `current` current.
void BuildScreens(int current) {
    ClearUnits();
    for (int s = 0; s < kMaxScreens; ++s) InitScreenRecord(&g_screenTable[s], SK_TITLE);
    g_screenTable[1].kind = SK_SPORTS;
    g_screenCount = 3;
    g_unitTable[g_unitCount++] = TextUnit("S0", 40, 40, 0);
    g_unitTable[g_unitCount++] = TextUnit("S2", 40, 40, 2);
    const int before = g_currentScreen;
    g_currentScreen = 1;
    CScoreboardGen().BuildUnits();
    CScoreboardGen().ShowItem(SPORT_CURRENT_SCORE, 1);
    g_currentScreen = before;
    g_mainFrame->SwitchScreen(g_currentScreen, current);
    Strip().Rebuild(0, 0);
}

// Shown and hidden units of a screen.
std::pair<int, int> UnitsOf(int screen) {
    std::pair<int, int> n{0, 0};
    for (int i = 0; i < g_unitCount; ++i) {
        n.first += g_unitTable[i]->m_screen == screen;
        n.second += g_unitTable[i]->m_screen == HiddenScreenIndex(screen);
    }
    return n;
}

std::vector<std::pair<int, int>> Units() {
    std::vector<std::pair<int, int>> units;
    for (int i = 0; i < g_unitCount; ++i) units.emplace_back(g_unitTable[i]->m_tag, g_unitTable[i]->m_screen);
    return units;
}

constexpr std::pair<int, int> kBoard{7, 23};  // the current score shown, the rest hidden

// The title window's memory copy, row by row.
std::vector<uint32_t> TitleMemory() {
    const int w = g_frameWidth, h = g_frameHeight;
    std::vector<uint32_t> px(size_t(w) * h);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    GetDIBits(g_titleMemDC, HBITMAP(GetCurrentObject(g_titleMemDC, OBJ_BITMAP)), 0, UINT(h), px.data(), &info,
              DIB_RGB_COLORS);
    return px;
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

using ScoreboardStrip = EditorTest;
using ScoreboardTitle = EditorTest;

}  // namespace

TEST_F(ScoreboardStrip, HiddenUnitsStayWithTheirScreen) {
    WhenShown([&] {
        // a screen inserted before the sports screen
        BuildScreens(1);
        std::vector<std::pair<int, int>> before = Units();
        ToStrip(ID_FILM_INSERT_TITLE);
        EXPECT_EQ(g_screenTable[2].kind, SK_SPORTS);
        EXPECT_EQ(UnitsOf(2), kBoard);
        EXPECT_EQ(UnitsOf(1), (std::pair{0, 0}));
        Undo();
        EXPECT_EQ(Units(), before);

        // the screen before it deleted
        BuildScreens(0);
        before = Units();
        cgtest::QueueMessageBoxAnswer(IDOK);
        ToStrip(ID_FILM_DELETE);
        EXPECT_EQ(g_screenTable[0].kind, SK_SPORTS);
        EXPECT_EQ(UnitsOf(0), kBoard);
        Undo();
        EXPECT_EQ(Units(), before);

        // the sports screen deleted: its hidden units go with it, and come back with it
        BuildScreens(1);
        before = Units();
        cgtest::QueueMessageBoxAnswer(IDOK);
        ToStrip(ID_FILM_DELETE);
        EXPECT_EQ(g_unitCount, 2);
        Undo();
        EXPECT_EQ(UnitsOf(1), kBoard);
        EXPECT_EQ(g_unitCount, 32);

        // dragged to the front, and copied with Ctrl after the last screen
        BuildScreens(0);
        before = Units();
        Drag(1, 0, false);
        EXPECT_EQ(g_screenTable[0].kind, SK_SPORTS);
        EXPECT_EQ(UnitsOf(0), kBoard);
        EXPECT_EQ(UnitsOf(1), (std::pair{1, 0}));
        Undo();
        EXPECT_EQ(Units(), before);
        Drag(1, 3, true);
        EXPECT_EQ(UnitsOf(1), kBoard);
        EXPECT_EQ(UnitsOf(3), kBoard);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}

TEST_F(ScoreboardTitle, HiddenFieldsAreNeitherDrawnNorHitUntilTheirItemIsShown) {
    WhenShown([&] {
        ClearUnits();
        for (int s = 0; s < kMaxScreens; ++s) InitScreenRecord(&g_screenTable[s], SK_TITLE);
        g_screenTable[0].kind = SK_SPORTS;
        g_screenCount = 1;
        g_mainFrame->SwitchScreen(g_currentScreen, 0);
        CScoreboardGen board;
        g_titleWnd->Redraw(0);
        const std::vector<uint32_t> empty = TitleMemory();
        board.BuildUnits();
        ASSERT_EQ(g_unitCount, 30);
        g_titleWnd->Redraw(0);
        EXPECT_EQ(Differing(TitleMemory(), empty), 0);

        // a click on the hidden home name finds nothing
        const RECT home = g_unitTable[board.FindFieldUnit(1001)]->m_rect;
        const int x = (home.left + home.right) / 2 - g_viewOriginX, y = (home.top + home.bottom) / 2 - g_viewOriginY;
        cgtest::Click(g_titleWnd->m_hWnd, x, y);
        cgtest::PumpPending();
        EXPECT_EQ(g_selectedUnit, -1);

        // shown, the item is drawn (by the generator's own redraw) and its units are hit
        board.ShowItem(SPORT_CURRENT_SCORE, 1);
        EXPECT_GT(Differing(TitleMemory(), empty), 100);
        cgtest::Click(g_titleWnd->m_hWnd, x, y);
        cgtest::PumpPending();
        EXPECT_EQ(g_selectedUnit, board.FindFieldUnit(1001));
        board.ShowItem(SPORT_CURRENT_SCORE, 0);
        EXPECT_EQ(g_selectedUnit, -1);
        EXPECT_EQ(Differing(TitleMemory(), empty), 0);
        ClearUnits();
    });
    EXPECT_EQ(Launch(), 1);
}
