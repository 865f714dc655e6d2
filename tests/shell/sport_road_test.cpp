// A match's road through the editor on the null display, without a host and over the
// simulated card: a new sports screen, the teams chosen, scores typed and spun, a step taken
// back, the serve changed, the total score shown, a background mode chosen, the project saved
// and opened again with the match intact, and the board played and looked at on air.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/control_input.h"
#include "editor_run.h"
#include "generators/def_sport.h"
#include "generators/scoreboard_gen.h"
#include "generators/sport_match.h"
#include "generators/team_library.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/proj_mode_library.h"
#include "platform/card/xom_driver.h"
#include "platform/win/commctrl.h"
#include "playout/card_wrap.h"
#include "resources/def_sport_ids.h"
#include "resources/main_frame_ids.h"
#include "resources/sports_dialogs_ids.h"
#include "shell/main_frame.h"

using namespace editortest;

namespace {

constexpr uint32_t kBallColour = 0xFFE02020u;

class SportRoad : public EditorTest {
protected:
    void TearDown() override {
        if (g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd)) ::DestroyWindow(g_mainFrame->m_hWnd);
        cgtest::PumpPending();
        unsetenv("ZOLCG_CARD");
        EditorTest::TearDown();
    }
    // The program folder (the current folder of an editor without a host) with a team
    // library, the serve ball's picture and a mode library of one mode: a rectangle below
    // the board.
    void MakeProgramFolder() {
        const std::string program = WindowsName(Folder());
        std::snprintf(g_programDir, sizeof g_programDir, "%s", program.c_str());
        fs::create_directories(Folder() / "libs");
        fs::create_directories(Folder() / "images" / "game");
        std::vector<uint8_t> tga(18, 0);
        tga[2] = 2, tga[12] = 40, tga[14] = 40, tga[16] = 32, tga[17] = 0x28;
        for (int i = 0; i < 40 * 40; ++i)
            for (int b = 0; b < 4; ++b) tga.push_back(uint8_t(kBallColour >> (8 * b)));
        std::ofstream(Folder() / "images" / "game" / "pingpang.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));

        std::vector<TeamRecord> teams(2);
        std::snprintf(teams[0].name, sizeof teams[0].name, "%s", "红队");
        std::snprintf(teams[1].name, sizeof teams[1].name, "%s", "蓝队");
        PlayerRecord player{};
        player.teamId = kTeamIdBase + 1;
        player.number = 8;
        std::snprintf(player.name, sizeof player.name, "%s", "赵六");
        ASSERT_TRUE(WriteTeamLibrary(teams.data(), 2, &player, 1));

        const std::string modes = ProjModeLibraryPath();
        ASSERT_TRUE(CreateProjModeLibrary(modes.c_str()));
        ProjModeIndex index;
        ASSERT_EQ(ReadProjModeIndex(modes.c_str(), index), int(PMS_READ));
        InitScreenRecord(&g_screenTable[0], SK_TITLE);
        g_unitTable[0] = new CTitleUnit(nullptr, 60, 470, 200, 540, 0);
        g_unitTable[0]->m_screen = 0;
        g_unitCount = 1;
        ASSERT_TRUE(AddProjMode(modes.c_str(), index, "底板", 0, {0}, -1));
        cgtest::ResetTitleModel();
    }
    void Start() {
        setenv("ZOLCG_CARD", "32", 1);
        g_hostDialog = nullptr;
        g_mainFrame = new CMainFrame;
        ASSERT_TRUE(g_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
        g_mainFrame->MoveWindow(0, 0, 1024, 768, FALSE);
        g_mainFrame->ShowWindow(SW_SHOW);
        cgtest::PumpPending();
    }
    static void Command(UINT id) {
        ::SendMessageA(g_mainFrame->m_hWnd, WM_COMMAND, id, 0);
        cgtest::PumpPending();
    }
    static CDefSport* Page() { return dynamic_cast<CDefSport*>(g_mainFrame->PageHost().Page(15)); }
    static HWND Item(int id) { return ::GetDlgItem(Page()->m_hWnd, id); }
    static std::string Text(int id) {
        char text[64] = "";
        ::GetDlgItemTextA(Page()->m_hWnd, id, text, sizeof text);
        return text;
    }
    static void Press(int id) { cgtest::ClickControl(Item(id)); }
    static void Choose(int id, int row) { cgtest::ChooseComboRow(Item(id), row); }
    static void Type(int id, const char* text) { cgtest::TypeIntoEdit(Item(id), text); }
    static void SpinUp(int id) { cgtest::StepSpin(Item(id), true); }
    static const CTitleUnit* Field(int tag) {
        const int i = CScoreboardGen().FindFieldUnit(tag);
        return i >= 0 ? g_unitTable[i] : nullptr;
    }
    static int CentreY(const CTitleUnit* u) { return (u->m_rect.top + u->m_rect.bottom) / 2; }
    // Pixels of the on-air picture inside a unit's rectangle that are not empty, and those of
    // one colour.
    static int Ink(const std::vector<uint32_t>& air, const RECT& r, uint32_t ground, bool same = false) {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y <= r.bottom && y < 576; ++y)
            for (int x = std::max<int>(r.left, 0); x <= r.right && x < 720; ++x)
                n += (air[size_t(y) * 720 + size_t(x)] == ground) == same;
        return n;
    }
};

TEST_F(SportRoad, AMatchIsKeptInTheProjectAndPlayedOnTheCard) {
    MakeProgramFolder();
    Start();
    Command(ID_KIND_MATCH);
    ASSERT_EQ(g_screenTable[g_currentScreen].kind, int(SK_SPORTS));
    ASSERT_TRUE(Page() && Page()->IsWindowVisible());
    ASSERT_TRUE(Field(1001) && Field(1005));
    // every control of the page lies inside the bottom strip
    RECT strip;
    ::GetWindowRect(g_mainFrame->PageHost().m_hWnd, &strip);
    for (HWND c = ::GetWindow(Page()->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(c, &r);
        EXPECT_TRUE(r.left >= strip.left && r.top >= strip.top && r.right <= strip.right && r.bottom <= strip.bottom)
            << ::GetDlgCtrlID(c);
    }

    Choose(IDC_SPORT_HOME_TEAM, 1);
    Choose(IDC_SPORT_AWAY_TEAM, 0);
    Type(IDC_SPORT_HOME_SCORE, "7");
    SpinUp(IDC_SPORT_AWAY_SPIN);
    SpinUp(IDC_SPORT_AWAY_SPIN);
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "2");
    // one step back takes back the last spin, on the page and in the screen
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "1");
    EXPECT_EQ(SportMatchOf(g_screenTable[g_currentScreen]).awayScores[0], 1);
    EXPECT_STREQ(Field(1004)->m_text, "1");
    SpinUp(IDC_SPORT_AWAY_SPIN);
    Press(IDC_SPORT_SERVE_AWAY);
    Press(IDC_SPORT_SHOW_CURRENT);
    Press(IDC_SPORT_SHOW_TOTAL);
    EXPECT_EQ(Field(1020)->m_screen, g_currentScreen);
    // undone, the item is off on the page and on the board; done again, on
    Command(ID_EDIT_UNDO);
    EXPECT_FALSE(Page()->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    EXPECT_LT(Field(1020)->m_screen, 0);
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(Page()->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    EXPECT_EQ(Field(1020)->m_screen, g_currentScreen);
    // the background of the current score: the mode of the library
    bool chosen = false;
    cgtest::SetIdleHandler([&] {
        HWND d = ::FindWindowA(nullptr, "底版选择");
        if (!d || chosen) return;
        chosen = true;
        cgtest::Click(::GetDlgItem(d, IDC_PLATE_MODE), 3, 3);
        ::SendDlgItemMessageA(d, IDC_PLATE_MODES, CB_SETCURSEL, 0, 0);
        ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_PLATE_MODES, CBN_SELCHANGE),
                       LPARAM(::GetDlgItem(d, IDC_PLATE_MODES)));
        cgtest::Click(::GetDlgItem(d, IDOK), 3, 3);
    });
    Press(IDC_SPORT_PLATE_CURRENT);
    cgtest::SetIdleHandler(nullptr);
    ASSERT_TRUE(chosen);
    const int plate = CScoreboardGen().FindFieldUnit(kBackgroundTagBase + SPORT_CURRENT_SCORE);
    ASSERT_GE(plate, 0);
    EXPECT_EQ(g_unitTable[plate]->m_screen, g_currentScreen);
    EXPECT_EQ(g_unitTable[plate]->m_originX, 60);
    // the next score brings the ball to the serving side's row
    Type(IDC_SPORT_HOME_SCORE, "8");
    EXPECT_LT(std::abs(CentreY(Field(1005)) - CentreY(Field(1002))), std::abs(CentreY(Field(1005)) - CentreY(Field(1001))));

    const int screen = g_currentScreen;
    const SportMatchRecord kept = SportMatchOf(g_screenTable[screen]);
    EXPECT_STREQ(kept.home.name, "蓝队");
    EXPECT_STREQ(kept.away.name, "红队");
    EXPECT_STREQ(kept.player.name, "赵六");
    EXPECT_EQ(kept.homeScores[0], 8);
    EXPECT_EQ(kept.awayScores[0], 2);
    EXPECT_EQ(kept.serving, 1);
    EXPECT_EQ(kept.plates[SPORT_CURRENT_SCORE].kind, 2u);

    cgtest::QueueFileDialogAnswer({"match.lst"}, 1);
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_NEW);
    EXPECT_NE(g_screenTable[0].kind, int(SK_SPORTS));
    cgtest::QueueFileDialogAnswer({"match.lst"});
    Command(ID_FILE_OPEN);
    ASSERT_EQ(g_screenTable[screen].kind, int(SK_SPORTS));
    EXPECT_EQ(std::memcmp(g_screenTable[screen].area, &kept, sizeof kept), 0);
    if (g_currentScreen != screen) g_mainFrame->SwitchScreen(g_currentScreen, screen);
    cgtest::PumpPending();
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "8");
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "2");
    EXPECT_EQ(Text(IDC_SPORT_HOME_TEAM), "蓝队");
    EXPECT_TRUE(Page()->m_serveAway.GetCheck());
    EXPECT_TRUE(Page()->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());

    Press(IDC_SPORT_PLAY);
    // the card's frame memory, and a corner the board leaves alone
    ASSERT_TRUE(g_card && g_card->Ready());
    const auto* memory = static_cast<const uint32_t*>(g_card->GetMemAddress());
    const std::vector<uint32_t> air(memory, memory + 720 * 576);
    const uint32_t ground = air[560 * 720 + 700];
    for (int tag : {1001, 1002, 1003, 1004}) {
        ASSERT_TRUE(Field(tag)) << tag;
        EXPECT_GT(Ink(air, Field(tag)->m_rect, ground), 20) << tag;
    }
    EXPECT_STREQ(Field(1003)->m_text, "8");
    EXPECT_STREQ(Field(1004)->m_text, "2");
    // the ball at the away row, nothing of it at the home row
    const CTitleUnit* ball = Field(1005);
    EXPECT_GT(Ink(air, ball->m_rect, kBallColour, true), 100);
    RECT homeRow = ball->m_rect;
    OffsetRect(&homeRow, 0, CentreY(Field(1001)) - CentreY(ball));
    EXPECT_EQ(Ink(air, homeRow, kBallColour, true), 0);
}

}  // namespace
