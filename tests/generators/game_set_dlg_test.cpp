// The game-rules dialog: it shows the five rules, edits copies by its radios, spins and
// fields, writes them back on OK and nothing on Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "generators/game_set_dlg.h"
#include "platform/win/commctrl.h"
#include "platform/win/user.h"
#include "resources/sports_dialogs_ids.h"

namespace {

// Inside a modal loop's idle step the loop itself does not run: the queued input is handed out
// here, as the loop would.
void Drain() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

class GameSetDlgTest : public ::testing::Test {
protected:
    void SetUp() override { cgtest::ResetWindows(); }
    void TearDown() override { cgtest::ResetWindows(); }
    INT_PTR Run(GameRules& rules, const std::function<void(HWND)>& step) {
        CGameSetDlg dlg(rules);
        int idles = 0;
        cgtest::SetIdleHandler([&] {
            if (!dlg.m_hWnd) return;
            if (idles++ == 0) {
                step(dlg.m_hWnd);
            } else if (idles > 3) {  // an ended dialog may see an idle before its loop returns
                ADD_FAILURE() << "the dialog is still open";
                dlg.EndDialog(IDABORT);
            } else {
                PostMessageA(dlg.m_hWnd, WM_NULL, 0, 0);  // wakes the loop to see the dialog end
            }
        });
        const INT_PTR result = dlg.DoModal();
        cgtest::SetIdleHandler(nullptr);
        return result;
    }
    static void Press(HWND d, int id) {
        cgtest::Click(GetDlgItem(d, id), 3, 3);
        Drain();
    }
    static void Type(HWND d, int id, const char* text) {
        HWND edit = GetDlgItem(d, id);
        cgtest::Click(edit, 4, 4);
        Drain();  // the keys go to the focus the click gives
        SendMessageA(edit, EM_SETSEL, 0, -1);
        cgtest::PressKey(VK_DELETE);
        cgtest::TypeText(text);
        Drain();
    }
};

TEST_F(GameSetDlgTest, OkWritesTheEditedCopiesAndCancelNothing) {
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
                      cgtest::Click(spin, r.right / 2, 2);
                      Drain();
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
