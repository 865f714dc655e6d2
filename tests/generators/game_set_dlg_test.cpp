// The game-rules dialog: it shows the five rules, edits copies by its radios, spins and
// fields, writes them back on OK and nothing on Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "generators/game_set_dlg.h"
#include "modal_dialog.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"
#include "resources/sports_dialogs_ids.h"

namespace {

// Operates the rules dialog on a GameRules owned by the test, checking what the controls show
// while it is open and what the struct holds once it has closed. Run builds the dialog over that
// struct, and the step gets only the window handle, so it works through the controls and closes
// with OK or Cancel. The second run starts from the values the first one wrote.
class GameSetDlgTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetWindows(); }
    void TearDown() override { cgtest::ResetWindows(); }
    static INT_PTR Run(GameRules& rules, const std::function<void(HWND)>& step) {
        CGameSetDlg dlg(rules);
        return modaltest::RunModal<CGameSetDlg>(dlg, {[&](CGameSetDlg& d) { step(d.m_hWnd); }});
    }
    static void Press(HWND d, int id) { modaltest::PressButton(d, id); }
    static void Type(HWND d, int id, const char* text) { modaltest::TypeInto(d, id, text); }
};

TEST_F(GameSetDlgTest, OkWritesTheEditedCopiesAndCancelNothing) {
    // In order: home serves, automatic change, 2 points per change, match point 11, home on the
    // left.
    GameRules rules{0, 1, 2, 11, 0};
    EXPECT_EQ(Run(rules,
                  [](HWND d) {
                      EXPECT_TRUE(IsDlgButtonChecked(d, IDC_SERVE_HOME));
                      EXPECT_TRUE(IsDlgButtonChecked(d, IDC_CHANGE_AUTO));
                      EXPECT_TRUE(IsDlgButtonChecked(d, IDC_SIDES_HOME_LEFT));
                      EXPECT_EQ(GetDlgItemInt(d, IDC_MATCH_POINT, nullptr, TRUE), 11u);
                      Press(d, IDC_SERVE_AWAY);
                      Press(d, IDC_CHANGE_MANUAL);
                      Press(d, IDC_SIDES_AWAY_LEFT);
                      // the spin's upper half steps the points up by one
                      HWND spin = GetDlgItem(d, IDC_CHANGE_POINTS_SPIN);
                      RECT r;
                      GetClientRect(spin, &r);
                      // Two pixels below the top edge at mid-width lies in the upper half, taking
                      // the points from 2 to 3.
                      cgtest::Click(spin, r.right / 2, 2);
                      modaltest::Drain();
                      EXPECT_EQ(GetDlgItemInt(d, IDC_CHANGE_POINTS, nullptr, TRUE), 3u);
                      Type(d, IDC_MATCH_POINT, "150");  // kept within 1..99
                      Press(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(rules.servingSide, 1);
    EXPECT_EQ(rules.serveChange, 0);
    EXPECT_EQ(rules.pointsPerChange, 3);
    EXPECT_EQ(rules.matchPoint, 99);
    EXPECT_EQ(rules.sides, 1);

    // Now 1, 0, 3, 99, 1, so the home serve (0) and match point 21 entered below both differ from
    // it and would show if Cancel wrote them.
    const GameRules before = rules;
    Run(rules, [](HWND d) {
        Press(d, IDC_SERVE_HOME);
        Type(d, IDC_MATCH_POINT, "21");
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(rules.servingSide, before.servingSide);
    EXPECT_EQ(rules.matchPoint, before.matchPoint);
}

}  // namespace
