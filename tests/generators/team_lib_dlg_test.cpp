// The team-library editor on the null display, run modally and driven through its fields,
// buttons and list: teams and players entered, deleted, saved and read again, the messages
// and the close question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "generators/team_lib_dlg.h"
#include "modal_dialog.h"
#include "generators/team_library.h"
#include "model/title_model.h"
#include "platform/win/commctrl.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "resources/sports_dialogs_ids.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own program folder and runs the editor modally in it. A test passes steps to
// Run, which work the dialog through its controls and check its members; what has to last from one
// Run to the next goes through the library file.
class TeamLibDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        // The process id and the test name keep runs at the same time out of each other's folders.
        folder = fs::temp_directory_path() / ("cg_teamdlg_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "libs");
        // The dialog finds its library through g_programDir, so this has to be set before a dialog
        // is made.
        std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.string().c_str());
        file = (folder / "libs" / "sportteam.lib").string();
        owner = CreateWindowExA(0, "Static", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                                nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner);
        cgtest::ResetWindows();
        cgtest::ClearMessageBoxes();
        fs::remove_all(folder);
    }

    // Each call makes a new dialog, so a second Run sees only what the first one saved. The steps
    // run in order while the dialog is open; a later step therefore also shows that the earlier
    // one did not close it.
    INT_PTR Run(std::vector<std::function<void(CTeamLibDlg&)>> steps) {
        CTeamLibDlg dlg(CWnd::FromHandle(owner));
        return modaltest::RunModal(dlg, steps);
    }
    static void Type(CTeamLibDlg& d, int id, const char* text) { modaltest::TypeInto(d.m_hWnd, id, text); }
    static void Press(CTeamLibDlg& d, int id) { modaltest::PressButton(d.m_hWnd, id); }
    static bool Enabled(CTeamLibDlg& d, int id) { return IsWindowEnabled(GetDlgItem(d.m_hWnd, id)); }
    // Age and height are the same for each player; the weight is passed as text because its
    // display is under test. The result of the add is left to the caller, since one test expects a
    // refusal.
    static void Player(CTeamLibDlg& d, const char* number, const char* name, const char* weight) {
        Type(d, IDC_PLAYER_NUMBER, number);
        Type(d, IDC_PLAYER_NAME, name);
        Type(d, IDC_PLAYER_AGE, "24");
        Type(d, IDC_PLAYER_HEIGHT, "181");
        Type(d, IDC_PLAYER_WEIGHT, weight);
        Press(d, IDC_PLAYER_ADD);
    }
    // Double-clicks list row r.
    static void Pick(CTeamLibDlg& d, int r) {
        RECT rect{};
        d.m_list.GetItemRect(r, &rect, 0);
        const int x = 30, y = (rect.top + rect.bottom) / 2;
        // Click sends the first press and release in client coordinates. The second pair goes to
        // the same point in screen coordinates, and nothing is drained in between, so the two
        // count as a double click.
        cgtest::Click(d.m_list.m_hWnd, x, y);
        POINT p{x, y};
        ClientToScreen(d.m_list.m_hWnd, &p);
        cgtest::MouseButton(0, true, p.x, p.y);
        cgtest::MouseButton(0, false, p.x, p.y);
        modaltest::Drain();
    }
    // Column 0 is the number, 1 the name, 4 the height and 5 the weight.
    static std::string Cell(CTeamLibDlg& d, int row, int column) {
        return std::string(static_cast<LPCSTR>(d.m_list.GetItemText(row, column)));
    }
    // A file that is not there gives an empty vector.
    std::vector<uint8_t> Bytes() const {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
    std::string file;
    HWND owner = nullptr;
};

TEST_F(TeamLibDlgTest, ATeamWithThreePlayersIsEnteredOneDeletedSavedAndReadAgain) {
    Run({[](CTeamLibDlg& d) {
             EXPECT_EQ(d.m_list.GetItemCount(), 0);
             EXPECT_EQ(d.m_list.GetColumnWidth(1), 120);
             // Asking for a row that does not exist gives an empty text.
             EXPECT_EQ(std::string(static_cast<LPCSTR>(d.m_list.GetItemText(0, 0))), "");
             EXPECT_FALSE(Enabled(d, IDC_TEAM_PREVIOUS));
             EXPECT_FALSE(Enabled(d, IDC_TEAM_NEXT));  // slot 0 is the new team's
             // Typing the name is what counts the team; no button is needed.
             Type(d, IDC_TEAM_NAME, "北京队");
             EXPECT_EQ(d.m_teamCount, 1);
             EXPECT_TRUE(Enabled(d, IDC_TEAM_NEXT));
             Type(d, IDC_TEAM_COACH, "王教练");
             Player(d, "7", "张三", "62.05");
             Player(d, "9", "李四", "65");
             Player(d, "11", "王五", "62.3");
             ASSERT_EQ(d.m_list.GetItemCount(), 3);
             EXPECT_EQ(Cell(d, 0, 1), "张三");
             // The three weights cover the three forms: 62.05 keeps its digits, 65 becomes 65.0
             // and 62.3 becomes 62.30.
             EXPECT_EQ(Cell(d, 0, 5), "62.05");
             EXPECT_EQ(Cell(d, 1, 5), "65.0");
             EXPECT_EQ(Cell(d, 2, 5), "62.30");
             EXPECT_EQ(Cell(d, 2, 0), "11");
             EXPECT_EQ(Cell(d, 2, 4), "181");
             // a double click loads the player; modify renames it
             Pick(d, 1);
             // The slot is the index in m_players, here the second player entered.
             EXPECT_EQ(d.m_slot, 1);
             EXPECT_TRUE(Enabled(d, IDC_PLAYER_MODIFY));
             EXPECT_TRUE(Enabled(d, IDC_PLAYER_DELETE));
             Type(d, IDC_PLAYER_NAME, "李四四");
             Press(d, IDC_PLAYER_MODIFY);
             EXPECT_EQ(Cell(d, 1, 1), "李四四");
             // and deletes it after the question
             cgtest::QueueMessageBoxAnswer(IDOK);
             // The question is modal, so its answer has to be queued before the press.
             Press(d, IDC_PLAYER_DELETE);
             EXPECT_EQ(d.m_list.GetItemCount(), 2);
             // Deleting marks the slot with team -1 and leaves the later players where they are;
             // the list simply skips it.
             EXPECT_EQ(d.m_players[1].teamId, -1);
             EXPECT_FALSE(Enabled(d, IDC_PLAYER_DELETE));
             Press(d, IDC_TEAM_SAVE);
             EXPECT_FALSE(d.m_modified);
             Press(d, IDC_TEAM_EXIT);
         }});
    // A header of 124 bytes, one team of 472 and two players of 340 make 1276, so the deleted
    // player's slot is not written.
    ASSERT_EQ(Bytes().size(), 124u + 472 + 2 * 340);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].caption, "队员删除");

    Run({[](CTeamLibDlg& d) {
        EXPECT_EQ(d.m_teamCount, 1);
        // The reload has closed the gap: two players, with the third one entered now second.
        EXPECT_EQ(d.m_playerCount, 2);
        ASSERT_EQ(d.m_list.GetItemCount(), 2);
        EXPECT_EQ(Cell(d, 0, 1), "张三");
        EXPECT_EQ(Cell(d, 1, 1), "王五");  // the order kept
        char text[64] = {};
        GetDlgItemTextA(d.m_hWnd, IDC_TEAM_COACH, text, sizeof text);
        EXPECT_STREQ(text, "王教练");
        EXPECT_FALSE(d.m_modified);
        Press(d, IDC_TEAM_EXIT);  // unchanged: no question
    }});
    // Still the delete question alone; neither the save nor the two exits asked anything.
    EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
}

TEST_F(TeamLibDlgTest, StepsBetweenTeamsCountANewTeamOnlyOnceNamed) {
    Run({[](CTeamLibDlg& d) {
        Type(d, IDC_TEAM_NAME, "甲");
        Player(d, "1", "一号", "70");
        // Stepping past the last team opens an empty slot that does not count until it has a name.
        Press(d, IDC_TEAM_NEXT);
        EXPECT_EQ(d.m_team, 1);
        EXPECT_EQ(d.m_teamCount, 1);  // nothing counted yet
        // Next works while the current index is below the count: with one team, index 0 can step
        // on and index 1 cannot. Naming the second team makes the count 2 and frees the button
        // again.
        EXPECT_FALSE(Enabled(d, IDC_TEAM_NEXT));
        EXPECT_TRUE(Enabled(d, IDC_TEAM_PREVIOUS));
        EXPECT_EQ(d.m_list.GetItemCount(), 0);  // team 1001 has nobody
        Type(d, IDC_TEAM_NAME, "乙");
        EXPECT_EQ(d.m_teamCount, 2);
        EXPECT_TRUE(Enabled(d, IDC_TEAM_NEXT));
        Player(d, "2", "二号", "71");
        Press(d, IDC_TEAM_PREVIOUS);
        ASSERT_EQ(d.m_list.GetItemCount(), 1);
        EXPECT_EQ(Cell(d, 0, 1), "一号");
        // A player's team id is 1000 plus the team's index, so the second team has 1001.
        EXPECT_EQ(d.m_players[1].teamId, 1001);
        // an empty name is refused with the message, and changes nothing
        Press(d, IDC_PLAYER_ADD);
        EXPECT_EQ(d.m_playerCount, 2);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, "队员名不能为空!");
        // the close question: Cancel stays, No leaves without saving
        cgtest::QueueMessageBoxAnswer(IDCANCEL);
        Press(d, IDC_TEAM_EXIT);
    },
         [](CTeamLibDlg& d) {
             // This step runs only because Cancel kept the dialog open. The two messages are the
             // refused name and the close question.
             ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
             EXPECT_EQ(cgtest::MessageBoxes()[1].text, "队员库已修改，确定存盘退出吗?");
             EXPECT_EQ(cgtest::MessageBoxes()[1].caption, "退出确认");
             cgtest::QueueMessageBoxAnswer(IDNO);
             // The close box takes another way in than the exit button and has to ask the same
             // question.
             SendMessageA(d.m_hWnd, WM_CLOSE, 0, 0);
         }});
    // Nothing was saved in this run, so the file was never created.
    EXPECT_FALSE(fs::exists(file));
    // Yes saves and closes
    Run({[](CTeamLibDlg& d) {
        Type(d, IDC_TEAM_NAME, "丙");
        cgtest::QueueMessageBoxAnswer(IDYES);
        Press(d, IDC_TEAM_EXIT);
    }});
    int T = 0, P = 0;
    // With null arrays only the two counts are read, which is all this check needs.
    ASSERT_TRUE(ReadTeamLibrary(nullptr, &T, nullptr, &P));
    EXPECT_EQ(T, 1);
}

TEST_F(TeamLibDlgTest, ARefusedLibraryAFullTableAndAFailedWriteAreReported) {
    // 101 teams: refused, the dialog empty, the file untouched
    std::vector<uint8_t> bad(124, 0);
    // The header carries its text at byte 0, the magic number at 64 and the team count at 68. Text
    // and magic are right here, so the count of 101 is the reason for the refusal.
    std::memcpy(bad.data(), "KMX SportTeamLib", 16);
    const uint32_t magic = kTeamLibMagic, teams = 101;
    std::memcpy(&bad[64], &magic, 4);
    std::memcpy(&bad[68], &teams, 4);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
    Run({[](CTeamLibDlg& d) {
        EXPECT_EQ(d.m_teamCount, 0);
        EXPECT_EQ(d.m_playerCount, 0);
        Press(d, IDC_TEAM_EXIT);
    }});
    // Counted after the exit, so the refused load did not mark the dialog as modified and no close
    // question came.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("sportteam.lib"), std::string::npos);
    EXPECT_EQ(Bytes(), bad);

    // a full player table refuses the 2,001st player
    std::vector<TeamRecord> t(1);
    std::snprintf(t[0].name, sizeof t[0].name, "满");
    std::vector<PlayerRecord> p(kMaxPlayers);
    // Id 1000 is the first team's, so the list shows all 2000 players at once.
    for (PlayerRecord& r : p) r.teamId = 1000;
    ASSERT_TRUE(WriteTeamLibrary(t.data(), 1, p.data(), kMaxPlayers));
    cgtest::ClearMessageBoxes();
    // Taken before the dialog opens, to compare with the file after the failed save.
    const std::vector<uint8_t> full = Bytes();
    HANDLE held = nullptr;
    Run({[&](CTeamLibDlg& d) {
        EXPECT_EQ(d.m_list.GetItemCount(), 2000);
        Player(d, "1", "多一个", "60");
        EXPECT_EQ(d.m_playerCount, 2000);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        // a write that fails is reported and keeps the mark and the old file
        Type(d, IDC_TEAM_COACH, "某");
        // The handle shares reading only, so the file cannot be opened for writing while it is
        // held. The typed coach before it gives the save something to write.
        held = CreateFileA(TeamLibraryPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        Press(d, IDC_TEAM_SAVE);
        EXPECT_TRUE(d.m_modified);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 2u);
        EXPECT_NE(cgtest::MessageBoxes()[1].text.find("sportteam.lib"), std::string::npos);
        // The failed save left the changes marked, so the exit asks; No leaves without another
        // attempt to write.
        cgtest::QueueMessageBoxAnswer(IDNO);
        Press(d, IDC_TEAM_EXIT);
    }});
    // Released only after the dialog has closed, so the file was held through the whole save and
    // exit.
    CloseHandle(held);
    EXPECT_EQ(Bytes(), full);
}

}  // namespace
