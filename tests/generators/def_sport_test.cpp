// The sports match page driven through the message queue: its teams and players from the
// library, scores and games typed and spun, the automatic serve, the new game, the display
// toggles and the backgrounds, the record it writes into the screen byte by byte, one undo
// step per action, and a damaged record or library on the way in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/control_input.h"
#include "common/model_reset.h"
#include "generators/def_sport.h"
#include "generators/game_set_dlg.h"
#include "generators/scoreboard_gen.h"
#include "generators/sport_match.h"
#include "generators/team_library.h"
#include "modal_dialog.h"
#include "model/hidden_units.h"
#include "model/screen_record.h"
#include "model/shell_services.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "pages/proj_mode_library.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "resources/def_sport_ids.h"
#include "resources/sports_dialogs_ids.h"
#include "shell/shell_messages.h"

namespace {

namespace fs = std::filesystem;

// The frame's part: what the page asks to record and announces, with the screen record as
// it was when the record request came.
struct Frame {
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND hwnd = nullptr;
    std::vector<Message> messages;
    std::vector<ScreenRecord> recorded;

    static Frame*& Current() {
        static Frame* frame = nullptr;
        return frame;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (Frame* f = Current(); f && (message == WM_RECORD_UNDO || message == WM_MODEL_CHANGED)) {
            f->messages.push_back(Message{message, wParam, lParam});
            if (message == WM_RECORD_UNDO && lParam >= 0 && lParam < kMaxScreens)
                f->recorded.push_back(g_screenTable[lParam]);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    Frame() {
        Current() = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "SportTestFrame";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "SportTestFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                               nullptr, nullptr);
        g_mainFrameWnd = hwnd;
    }
    ~Frame() {
        g_mainFrameWnd = nullptr;
        DestroyWindow(hwnd);
        UnregisterClassA("SportTestFrame", nullptr);
        Current() = nullptr;
    }
    int Count(UINT message) const {
        int n = 0;
        for (const Message& m : messages) n += m.message == message;
        return n;
    }
};

int32_t I32(const ScreenRecord& s, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(s.area) + at, 4);
    return v;
}

class DefSportTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetTitleModel();
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        folder = fs::temp_directory_path() / ("cg_sport_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "libs");
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
        for (ScreenRecord& record : g_screenTable) InitScreenRecord(&record, SK_TITLE);
        InitScreenRecord(&g_screenTable[0], SK_SPORTS);
        g_screenTable[0].kind = SK_SPORTS;
        g_screenCount = 1;
        g_currentScreen = 0;
        g_currentScreenKind = SK_SPORTS;
        g_firstServer = 0;
        SYSTEMTIME start{2026, 12, 6, 19, 10, 0, 0, 0};
        cgtest::UseManualClock(start);
        // the board made first, so that the match a test stores is the one the page loads
        CScoreboardGen().BuildUnits();
        SportMatchRecord fresh{};
        fresh.game = 1;
        fresh.awayTeam = 1;
        StoreSportMatch(g_screenTable[0], fresh);
    }
    void TearDown() override {
        cgtest::SetIdleHandler(nullptr);
        delete page;
        page = nullptr;
        frame.reset();
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        cgtest::ResetTitleModel();
        cgtest::UseSystemClock();
        fs::remove_all(folder);
    }

    // Past the double-click time, so that the next click is a click of its own.
    static void Later() { cgtest::AdvanceClock(1000); }

    // Three teams: 甲队 with players 7 and 9, 乙队 with player 4, 丙队 with none.
    static void WriteLibrary() {
        std::vector<TeamRecord> teams(3);
        const char* names[3] = {"甲队", "乙队", "丙队"};
        for (int t = 0; t < 3; ++t) std::snprintf(teams[t].name, sizeof teams[t].name, "%s", names[t]);
        std::vector<PlayerRecord> players(3);
        const struct {
            int team, number;
            const char* name;
        } rows[3] = {{0, 7, "张三"}, {1, 4, "李四"}, {0, 9, "王五"}};
        for (int i = 0; i < 3; ++i) {
            players[i].teamId = kTeamIdBase + rows[i].team;
            players[i].number = rows[i].number;
            std::snprintf(players[i].name, sizeof players[i].name, "%s", rows[i].name);
        }
        ASSERT_TRUE(WriteTeamLibrary(teams.data(), 3, players.data(), 3));
    }

    // The page made as the page host makes it, loaded with screen 0.
    void Open() {
        frame = std::make_unique<Frame>();
        page = new CDefSport;
        ASSERT_TRUE(page->Create(IDD_DEF_SPORT, CWnd::FromHandle(frame->hwnd)));
        page->ShowWindow(SW_SHOW);
        page->LoadFromScreen(0);
        cgtest::PumpPending();
        frame->messages.clear();
        frame->recorded.clear();
    }

    HWND Item(int id) const { return ::GetDlgItem(page->m_hWnd, id); }
    std::string Text(int id) const {
        char text[128] = "";
        ::GetDlgItemTextA(page->m_hWnd, id, text, sizeof text);
        return text;
    }
    std::vector<std::string> ComboRows(int id) const {
        std::vector<std::string> rows;
        const int n = int(::SendMessageA(Item(id), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            ::SendMessageA(Item(id), CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    // The operator's input, each a click of its own (past the double-click time).
    void Choose(int id, int row) {
        Later();
        cgtest::ChooseComboRow(Item(id), row);
    }
    void Type(int id, const char* text) {
        Later();
        cgtest::TypeIntoEdit(Item(id), text);
    }
    void Press(int id) {
        Later();
        cgtest::ClickControl(Item(id));
    }
    void Spin(int id, bool up) {
        Later();
        cgtest::StepSpin(Item(id), up);
    }
    // Runs the action; once the modal dialog of that caption is up, step acts in it.
    static void WithDialog(const char* caption, const std::function<void(HWND)>& step,
                           const std::function<void()>& action) {
        bool done = false;
        cgtest::SetIdleHandler([&] {
            HWND d = ::FindWindowA(nullptr, caption);
            if (!d || done) return;
            done = true;
            Later();
            step(d);
            ::PostMessageA(nullptr, WM_NULL, 0, 0);  // wakes the loop to see the dialog end
        });
        action();
        cgtest::SetIdleHandler(nullptr);
        EXPECT_TRUE(done) << caption;
    }
    static void Rules(GameRules rules) {
        SportMatchRecord m = SportMatchOf(g_screenTable[0]);
        m.serving = rules.servingSide;
        m.serveChange = rules.serveChange;
        m.pointsPerServe = rules.pointsPerChange;
        m.matchPoint = rules.matchPoint;
        m.sides = rules.sides;
        StoreSportMatch(g_screenTable[0], m);
    }
    static SportMatchRecord Match() { return SportMatchOf(g_screenTable[0]); }
    static const CTitleUnit* Field(int tag) {
        const int i = CScoreboardGen().FindFieldUnit(tag);
        return i >= 0 ? g_unitTable[i] : nullptr;
    }

    fs::path folder;
    std::unique_ptr<Frame> frame;
    CDefSport* page = nullptr;
};

TEST_F(DefSportTest, TeamsAndPlayersComeFromTheLibrary) {
    WriteLibrary();
    Open();
    EXPECT_EQ(ComboRows(IDC_SPORT_HOME_TEAM), (std::vector<std::string>{"甲队", "乙队", "丙队"}));
    EXPECT_EQ(ComboRows(IDC_SPORT_AWAY_TEAM), ComboRows(IDC_SPORT_HOME_TEAM));
    EXPECT_EQ(Text(IDC_SPORT_HOME_TEAM), "甲队");
    EXPECT_EQ(Text(IDC_SPORT_AWAY_TEAM), "乙队");
    // the home team's players, in library order
    EXPECT_EQ(ComboRows(IDC_SPORT_PLAYER), (std::vector<std::string>{"7 张三", "9 王五"}));

    Press(IDC_SPORT_LIST_AWAY);
    EXPECT_EQ(ComboRows(IDC_SPORT_PLAYER), (std::vector<std::string>{"4 李四"}));
    EXPECT_STREQ(Match().player.name, "李四");
    // another home team while the away players are listed leaves the list
    Choose(IDC_SPORT_HOME_TEAM, 2);
    EXPECT_EQ(Match().homeTeam, 2);
    EXPECT_STREQ(Match().home.name, "丙队");
    EXPECT_EQ(ComboRows(IDC_SPORT_PLAYER), (std::vector<std::string>{"4 李四"}));
    // the away team's change rebuilds it: 甲队's players, the first one chosen
    Choose(IDC_SPORT_AWAY_TEAM, 0);
    EXPECT_EQ(ComboRows(IDC_SPORT_PLAYER), (std::vector<std::string>{"7 张三", "9 王五"}));
    Choose(IDC_SPORT_PLAYER, 1);
    EXPECT_STREQ(Match().player.name, "王五");
    EXPECT_EQ(Match().player.number, 9);
    EXPECT_EQ(I32(g_screenTable[0], 1220), 1);  // the player's list position
    // the board shows the teams and the player
    ASSERT_TRUE(Field(1001) && Field(1002) && Field(1040));
    EXPECT_STREQ(Field(1001)->m_text, "丙队");
    EXPECT_STREQ(Field(1002)->m_text, "甲队");
    EXPECT_STREQ(Field(1040)->m_text, "王五");
}

// What SaveToScreen writes, at the record's offsets, after the operator's actions.
TEST_F(DefSportTest, TheRecordHoldsWhatThePageShows) {
    WriteLibrary();
    Open();
    Type(IDC_SPORT_HOME_SCORE, "11");
    Spin(IDC_SPORT_AWAY_SPIN, true);
    Spin(IDC_SPORT_AWAY_SPIN, true);
    const ScreenRecord& s = g_screenTable[0];
    EXPECT_EQ(I32(s, 1284), 1);
    EXPECT_EQ(I32(s, 1292 + 4), 11);
    EXPECT_EQ(I32(s, 1332 + 4), 2);
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "2");
    // game 10 is taken, its own (empty) scores shown; back on game 1 its scores return
    Type(IDC_SPORT_GAME, "10");
    EXPECT_EQ(I32(s, 1284), 10);
    EXPECT_EQ(Text(IDC_SPORT_GAME), "10");
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "0");
    Type(IDC_SPORT_HOME_SCORE, "5");
    EXPECT_EQ(I32(s, 1292 + 40), 5);
    Spin(IDC_SPORT_GAME_SPIN, true);  // no game 11
    EXPECT_EQ(I32(s, 1284), 10);
    Type(IDC_SPORT_GAME, "1");
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "11");
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "2");
    Spin(IDC_SPORT_GAME_SPIN, true);
    EXPECT_EQ(I32(s, 1284), 2);
    // a typed score beyond 99 is kept at 99
    Type(IDC_SPORT_HOME_SCORE, "150");
    EXPECT_EQ(I32(s, 1292 + 8), 99);
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "99");

    Press(IDC_SPORT_SERVE_AWAY);
    EXPECT_EQ(I32(s, 1376), 1);
    EXPECT_TRUE(page->m_serveAway.GetCheck());
    EXPECT_FALSE(page->m_serveHome.GetCheck());
    Press(IDC_SPORT_SERVE_HOME);
    EXPECT_EQ(I32(s, 1376), 0);

    // the switches in the record's order: venue, total, current, player, sides, team
    const int toggles[6] = {IDC_SPORT_SHOW_VENUE, IDC_SPORT_SHOW_TOTAL, IDC_SPORT_SHOW_CURRENT,
                            IDC_SPORT_SHOW_PLAYER, IDC_SPORT_SHOW_SIDES, IDC_SPORT_SHOW_TEAM};
    for (int k = 0; k < 6; ++k) {
        Press(toggles[k]);
        for (int j = 0; j < 6; ++j) EXPECT_EQ(I32(s, 1396 + 4 * j), j == k ? 1 : 0) << k << " " << j;
        Press(toggles[k]);
        EXPECT_EQ(I32(s, 1396 + 4 * k), 0);
    }
    EXPECT_EQ(I32(s, 1288), 0);
    EXPECT_EQ(I32(s, 1292), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.area) + 8, "甲队");
    EXPECT_STREQ(reinterpret_cast<const char*>(s.area) + 472 + 8, "乙队");
}

// Automatic change, 2 points per change, match point 10; the first server is home.
TEST_F(DefSportTest, TheServeChangesByTheRules) {
    const struct {
        const char* home;
        const char* away;
        int serving;
    } cases[] = {{"1", "0", 0}, {"1", "1", 1}, {"2", "1", 1}, {"2", "2", 0},
                 {"10", "10", 0}, {"11", "10", 1}, {"11", "11", 0}};
    Open();
    for (const auto& c : cases) {
        SportMatchRecord m{};
        m.game = 1;
        StoreSportMatch(g_screenTable[0], m);
        Rules(GameRules{0, 1, 2, 10, 0});
        g_firstServer = 0;
        page->LoadFromScreen(0);
        Type(IDC_SPORT_HOME_SCORE, c.home);
        Type(IDC_SPORT_AWAY_SCORE, c.away);
        EXPECT_EQ(I32(g_screenTable[0], 1376), c.serving) << c.home << ":" << c.away;
        EXPECT_EQ(page->m_serveAway.GetCheck(), c.serving == 1) << c.home << ":" << c.away;
        // under the automatic change the operator does not set the serve
        EXPECT_FALSE(IsWindowEnabled(Item(IDC_SPORT_SERVE_HOME)));
    }
}

TEST_F(DefSportTest, ANewGameClearsTheScoresAndAsksForTheRules) {
    Open();
    SportMatchRecord m{};
    m.game = 3;
    for (int g = 0; g < kSportGames; ++g) m.homeScores[g] = m.awayScores[g] = g + 1;
    StoreSportMatch(g_screenTable[0], m);
    page->LoadFromScreen(0);
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "3");
    // on game 3 only the current scores; the rules dialog set to the automatic change
    WithDialog("每局比赛设置",
               [](HWND d) {
                   modaltest::PressButton(d, IDC_SERVE_AWAY);
                   modaltest::PressButton(d, IDC_CHANGE_AUTO);
                   modaltest::TypeInto(d, IDC_CHANGE_POINTS, "2");
                   modaltest::PressButton(d, IDOK);
               },
               [&] { Press(IDC_SPORT_NEW_GAME); });
    SportMatchRecord after = Match();
    EXPECT_EQ(after.homeScores[2], 0);
    EXPECT_EQ(after.awayScores[2], 0);
    EXPECT_EQ(after.homeScores[1], 2);
    EXPECT_EQ(after.awayScores[9], 10);
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "0");
    EXPECT_EQ(after.serveChange, 1);
    EXPECT_EQ(after.pointsPerServe, 2);
    EXPECT_EQ(after.serving, 1);
    EXPECT_EQ(g_firstServer, 1);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SPORT_SERVE_AWAY)));
    // one action, one undo step
    EXPECT_EQ(frame->Count(WM_RECORD_UNDO), 1);

    // on game 1 all twenty; Cancel in the rules changes none of them
    Type(IDC_SPORT_GAME, "1");
    WithDialog("每局比赛设置", [](HWND d) {
        modaltest::PressButton(d, IDCANCEL); },
               [&] { Press(IDC_SPORT_NEW_GAME); });
    after = Match();
    for (int g = 0; g < kSportGames; ++g) {
        EXPECT_EQ(after.homeScores[g], 0) << g;
        EXPECT_EQ(after.awayScores[g], 0) << g;
    }
    EXPECT_EQ(after.serveChange, 1);
}

// Each action records the screen's record as it was, once, before it is changed, and then
// announces the change; an action that changes nothing records nothing.
TEST_F(DefSportTest, EveryActionIsOneUndoStep) {
    WriteLibrary();
    Open();
    const ScreenRecord before = g_screenTable[0];
    Spin(IDC_SPORT_HOME_SPIN, true);
    ASSERT_EQ(frame->messages.size(), 2u);
    EXPECT_EQ(frame->messages[0].message, UINT(WM_RECORD_UNDO));
    EXPECT_EQ(frame->messages[0].wParam, WPARAM(UNDO_SCREEN_RECORD));
    EXPECT_EQ(frame->messages[0].lParam, 0);
    EXPECT_EQ(frame->messages[1].message, UINT(WM_MODEL_CHANGED));
    EXPECT_EQ(frame->messages[1].wParam, WPARAM(UNDO_SCREEN_RECORD));
    ASSERT_EQ(frame->recorded.size(), 1u);
    EXPECT_EQ(std::memcmp(&frame->recorded[0], &before, sizeof before), 0);

    // the record put back (as the undo ring does) and the page loads it again
    g_screenTable[0] = frame->recorded[0];
    page->LoadFromScreen(0);
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "0");
    EXPECT_EQ(I32(g_screenTable[0], 1296), 0);

    frame->messages.clear();
    Type(IDC_SPORT_HOME_SCORE, "0");  // the same score
    Choose(IDC_SPORT_PLAYER, 0);      // the same player
    EXPECT_EQ(frame->Count(WM_RECORD_UNDO), 0);
    Press(IDC_SPORT_SHOW_TOTAL);
    Choose(IDC_SPORT_HOME_TEAM, 1);
    EXPECT_EQ(frame->Count(WM_RECORD_UNDO), 2);
    EXPECT_EQ(frame->Count(WM_MODEL_CHANGED), 2);
}

TEST_F(DefSportTest, AnEmptyLibraryLeavesTheTeamCopiesZeroed) {
    // a match whose teams came from a library that is gone since
    SportMatchRecord m{};
    m.game = 1;
    m.homeTeam = 0;
    m.awayTeam = 1;
    std::snprintf(m.home.name, sizeof m.home.name, "旧主队");
    std::snprintf(m.away.name, sizeof m.away.name, "旧客队");
    m.home.id = 77;
    StoreSportMatch(g_screenTable[0], m);
    Open();
    EXPECT_EQ(ComboRows(IDC_SPORT_HOME_TEAM).size(), 0u);
    EXPECT_EQ(ComboRows(IDC_SPORT_PLAYER).size(), 0u);
    Type(IDC_SPORT_HOME_SCORE, "3");  // the scores still work
    const SportMatchRecord after = Match();
    EXPECT_EQ(after.homeScores[0], 3);
    const TeamRecord zero{};
    EXPECT_EQ(std::memcmp(&after.home, &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&after.away, &zero, sizeof zero), 0);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());  // a missing library says nothing
}

TEST_F(DefSportTest, ALibraryTheReaderRefusesIsReported) {
    WriteLibrary();
    // a team count beyond the table
    {
        FILE* f = std::fopen((folder / "libs" / "sportteam.lib").c_str(), "r+b");
        ASSERT_TRUE(f);
        const uint32_t teams = 5000;
        std::fseek(f, 68, SEEK_SET);
        std::fwrite(&teams, 4, 1, f);
        std::fclose(f);
    }
    Open();
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("已损坏"), std::string::npos);
    EXPECT_EQ(ComboRows(IDC_SPORT_HOME_TEAM).size(), 0u);
    Spin(IDC_SPORT_HOME_SPIN, true);
    EXPECT_EQ(Match().homeScores[0], 1);
}

// A record from a damaged project is brought within what the page handles, and shown so.
TEST_F(DefSportTest, ADamagedRecordIsClampedWhenLoaded) {
    WriteLibrary();
    SportMatchRecord m{};
    m.game = 14;
    m.homeTeam = 50;
    m.awayTeam = -3;
    m.homeScores[9] = 150;
    m.awayScores[9] = -5;
    m.serving = 9;
    m.display[1] = 7;
    m.plates[2].kind = 9;
    std::memset(m.plates[3].path, 'p', sizeof m.plates[3].path);  // no NUL
    m.plates[3].kind = 1;
    m.player.listPosition = 40;
    StoreSportMatch(g_screenTable[0], m);
    Open();
    EXPECT_EQ(Text(IDC_SPORT_GAME), "10");
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "99");
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "0");
    EXPECT_EQ(Text(IDC_SPORT_HOME_TEAM), "丙队");
    EXPECT_EQ(Text(IDC_SPORT_AWAY_TEAM), "甲队");
    EXPECT_EQ(Text(IDC_SPORT_PLAYER), "9 王五");  // the last player listed
    EXPECT_TRUE(page->m_serveAway.GetCheck());
    EXPECT_TRUE(page->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    const SportMatchRecord after = Match();
    EXPECT_EQ(after.game, 10);
    EXPECT_EQ(after.homeTeam, 2);
    EXPECT_EQ(after.awayTeam, 0);
    EXPECT_EQ(after.homeScores[9], 99);
    EXPECT_EQ(after.serving, 1);
    EXPECT_EQ(after.display[1], 1);
    EXPECT_EQ(after.plates[2].kind, 0u);
    EXPECT_EQ(std::strlen(after.plates[3].path), 255u);
}

// A picture of unknown size is centred at 103 x 106 on the current screen as the item's
// background; a path too long for a unit is refused and the old background kept.
TEST_F(DefSportTest, APictureBackgroundIsCentredAndAPathTooLongRefused) {
    Open();
    Press(IDC_SPORT_SHOW_CURRENT);
    const int units = g_unitCount;
    WithDialog("底版选择",
               [](HWND d) {
                   modaltest::PressButton(d, IDC_PLATE_PICTURE);
                   SetDlgItemTextA(d, IDC_PLATE_PATH, "C:\\pictures\\missing.tga");
                   modaltest::PressButton(d, IDOK);
               },
               [&] { Press(IDC_SPORT_PLATE_CURRENT); });
    ASSERT_EQ(g_unitCount, units + 1);
    const CTitleUnit* plate = g_unitTable[g_unitCount - 1];
    EXPECT_EQ(plate->m_tag, kBackgroundTagBase + SPORT_CURRENT_SCORE);
    EXPECT_EQ(plate->m_screen, 0);  // the item is on, so its background is shown
    // the box (308, 235)-(410, 340); the rectangle also takes the rendering's margin
    EXPECT_EQ(plate->m_originX, 308);
    EXPECT_EQ(plate->m_originY, 235);
    EXPECT_EQ(plate->m_originX + plate->m_charWidth - 1, 410);
    EXPECT_EQ(plate->m_originY + plate->m_charHeight - 1, 340);
    EXPECT_STREQ(plate->m_fill[0].pictureFile, "C:\\pictures\\missing.tga");
    EXPECT_EQ(Match().plates[SPORT_CURRENT_SCORE].kind, 1u);

    const std::string tooLong = "C:\\" + std::string(140, 'q') + ".bmp";
    WithDialog("底版选择",
               [&](HWND d) {
                   SetDlgItemTextA(d, IDC_PLATE_PATH, tooLong.c_str());
                   modaltest::PressButton(d, IDOK);
               },
               [&] { Press(IDC_SPORT_PLATE_CURRENT); });
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("太长"), std::string::npos);
    EXPECT_EQ(g_unitCount, units + 1);
    EXPECT_STREQ(g_unitTable[g_unitCount - 1]->m_fill[0].pictureFile, "C:\\pictures\\missing.tga");
    EXPECT_STREQ(Match().plates[SPORT_CURRENT_SCORE].path, "C:\\pictures\\missing.tga");
}

TEST_F(DefSportTest, AModeGoneFromTheLibraryLoadsNothingAndSaysSo) {
    ASSERT_TRUE(CreateProjModeLibrary(ProjModeLibraryPath().c_str()));
    Open();
    const int units = g_unitCount;
    WithDialog("底版选择",
               [](HWND d) {
                   modaltest::PressButton(d, IDC_PLATE_MODE);
                   modaltest::PressButton(d, IDOK);
               },
               [&] { Press(IDC_SPORT_PLATE_VENUE); });
    EXPECT_EQ(g_unitCount, units);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("已没有这个模式"), std::string::npos);
    EXPECT_EQ(Match().plates[SPORT_VENUE].kind, 0u);
}

// A toggle shows or hides its item's field units on the board.
TEST_F(DefSportTest, AToggleShowsItsItemOnTheBoard) {
    Open();
    ASSERT_TRUE(Field(1020));
    EXPECT_EQ(Field(1020)->m_screen, HiddenScreenIndex(0));
    Press(IDC_SPORT_SHOW_TOTAL);
    EXPECT_TRUE(page->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    for (int tag = 1020; tag <= 1031; ++tag) EXPECT_EQ(Field(tag)->m_screen, 0) << tag;
    EXPECT_EQ(Field(1001)->m_screen, HiddenScreenIndex(0));
    Press(IDC_SPORT_SHOW_TOTAL);
    EXPECT_FALSE(page->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    EXPECT_EQ(Field(1020)->m_screen, HiddenScreenIndex(0));
}

}  // namespace

namespace {

// Each sports screen keeps its own match: loading one shows its game, scores, switches,
// serve and player, not those of the screen shown before.
TEST_F(DefSportTest, EachScreenShowsItsOwnMatch) {
    WriteLibrary();
    InitScreenRecord(&g_screenTable[1], SK_SPORTS);
    g_screenTable[1].kind = SK_SPORTS;
    g_screenCount = 2;
    g_currentScreen = 1;
    CScoreboardGen().BuildUnits();
    SportMatchRecord second{};
    second.game = 2;
    second.homeScores[1] = 15;
    second.awayScores[1] = 13;
    second.serving = 1;
    second.display[kSportSwitchOfItem[SPORT_PLAYER]] = 1;
    second.awayTeam = 1;
    second.player.listPosition = 1;
    StoreSportMatch(g_screenTable[1], second);
    g_currentScreen = 0;
    Open();
    Type(IDC_SPORT_HOME_SCORE, "4");
    Press(IDC_SPORT_SHOW_TOTAL);

    g_currentScreen = 1;
    page->LoadFromScreen(1);
    EXPECT_EQ(Text(IDC_SPORT_GAME), "2");
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "15");
    EXPECT_EQ(Text(IDC_SPORT_AWAY_SCORE), "13");
    EXPECT_EQ(Text(IDC_SPORT_PLAYER), "9 王五");
    EXPECT_TRUE(page->m_serveAway.GetCheck());
    EXPECT_TRUE(page->m_itemToggles[SPORT_PLAYER].GetCheck());
    EXPECT_FALSE(page->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    ASSERT_TRUE(Field(1003));
    EXPECT_STREQ(Field(1003)->m_text, "15");
    // an edit here leaves screen 0's match alone
    Spin(IDC_SPORT_HOME_SPIN, true);
    EXPECT_EQ(SportMatchOf(g_screenTable[1]).homeScores[1], 16);
    EXPECT_EQ(SportMatchOf(g_screenTable[0]).homeScores[0], 4);

    g_currentScreen = 0;
    page->LoadFromScreen(0);
    EXPECT_EQ(Text(IDC_SPORT_GAME), "1");
    EXPECT_EQ(Text(IDC_SPORT_HOME_SCORE), "4");
    EXPECT_FALSE(page->m_serveAway.GetCheck());
    EXPECT_TRUE(page->m_itemToggles[SPORT_TOTAL_SCORE].GetCheck());
    EXPECT_STREQ(Field(1003)->m_text, "4");
}

}  // namespace
