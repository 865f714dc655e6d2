// The progress window on the null display: its bar's drawn parts, the count text, the cancel
// flag and the bitmap cancel button.
#include <gtest/gtest.h>

#include <memory>

#include "platform/win/user.h"
#include "platform/win/user_constants.h"
#include "platform/win/windows.h"
#include "playout/progress_dlg.h"
#include "resources/progress_window.h"

namespace {

bool White(uint32_t p) { return p == 0xFFFFFFu; }
bool Blue(uint32_t p) { return int(p & 0xFF) > int((p >> 16) & 0xFF) + 40; }
bool Grey(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r == g && g == b && r >= 0xA0 && r < 0xFF;
}
bool Dark(uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

class ProgressDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        cgtest::ResetWindows();
        cgtest::ResetKeyState();
        cgtest::ClearMessageBoxes();
        dialog = std::make_unique<CProgressDlg>(nullptr);
        ASSERT_NE(dialog->m_hWnd, nullptr);
        bar = GetDlgItem(dialog->m_hWnd, IDC_PROGRESS_BAR);
        cancel = GetDlgItem(dialog->m_hWnd, IDCANCEL);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(cancel, nullptr);
    }
    void TearDown() override {
        dialog.reset();
        cgtest::ResetWindows();
    }
    void Show() {
        dialog->ShowWindow(SW_SHOW);
        cgtest::PumpPending();
    }
    // Row y of a child of the dialog.
    std::vector<uint32_t> RowOf(HWND child, int y, int* width) {
        int w = 0, h = 0;
        std::vector<uint32_t> px = cgtest::WindowPixels(child, &w, &h);
        *width = w;
        if (y >= h) return {};
        return std::vector<uint32_t>(px.begin() + size_t(y) * w, px.begin() + size_t(y + 1) * w);
    }

    std::unique_ptr<CProgressDlg> dialog;
    HWND bar = nullptr;
    HWND cancel = nullptr;
};

TEST_F(ProgressDlgTest, MadeHiddenAtItsPlace) {
    RECT r;
    GetWindowRect(dialog->m_hWnd, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 110);
    EXPECT_FALSE(IsWindowVisible(dialog->m_hWnd));
    EXPECT_EQ(dialog->m_bar.m_total, 100);
    EXPECT_EQ(dialog->m_bar.m_position, 0);
}

TEST_F(ProgressDlgTest, TheBarsDonePartGrowsWithThePosition) {
    RECT r;
    GetWindowRect(bar, &r);
    ScreenToClient(dialog->m_hWnd, reinterpret_cast<POINT*>(&r));
    MoveWindow(bar, r.left, r.top, 300, 22, TRUE);
    // a total of 0 draws nothing, and no position divides by it
    dialog->SetTotal(0);
    Show();
    dialog->SetDone(7);
    cgtest::PumpPending();
    int w = 0;
    std::vector<uint32_t> row = RowOf(bar, 5, &w);
    ASSERT_EQ(w, 300);
    for (int x = 0; x < w; ++x) EXPECT_FALSE(Blue(row[x])) << x;

    dialog->SetTotal(100);
    const struct {
        int position;
        int doneEnd;  // the first column of the remaining part
    } cases[] = {{50, 171}, {0, 21}, {100, 300}};
    for (const auto& c : cases) {
        dialog->SetDone(c.position);
        cgtest::PumpPending();
        std::vector<uint32_t> top = RowOf(bar, 0, &w);
        row = RowOf(bar, 5, &w);
        for (int x = 0; x < 300; ++x) EXPECT_TRUE(White(top[x])) << c.position << " top " << x;
        EXPECT_TRUE(White(row[0]));
        // the done part runs over the right edge once it is full
        EXPECT_EQ(White(row[299]), c.doneEnd < 299);
        for (int x = 1; x < 299; ++x) {
            if (x < c.doneEnd)
                EXPECT_TRUE(Blue(row[x])) << c.position << " done " << x << std::hex << " " << row[x];
            else
                EXPECT_TRUE(Grey(row[x])) << c.position << " rest " << x << std::hex << " " << row[x];
        }
    }
    // a position past the total stays inside the control
    dialog->SetTotal(10);
    dialog->SetDone(1000000);
    dialog->SetDone(-50);
}

TEST_F(ProgressDlgTest, TheCountFollowsTheTitle) {
    Show();
    dialog->SetTitle("          ");  // 10 bytes
    EXPECT_EQ(dialog->m_titleWidth, 80);
    cgtest::PumpPending();
    dialog->SetDone(5);
    EXPECT_STREQ(dialog->m_count, "完成 5 帧");
    int w = 0, h = 0;
    std::vector<uint32_t> px = cgtest::WindowPixels(dialog->m_hWnd, &w, &h);
    int first = w;
    for (int y = 26; y < 46 && y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Dark(px[size_t(y) * w + x])) first = std::min(first, x);
    EXPECT_GE(first, 110);
    EXPECT_LT(first, 120);

    // a title too long for its buffer is cut without halving a character
    std::string longTitle(99, 'a');
    longTitle.insert(0, "正");
    dialog->SetTitle(longTitle.c_str());
    EXPECT_EQ(std::strlen(dialog->m_title), 99u);
    longTitle = std::string(98, 'a') + "在";
    dialog->SetTitle(longTitle.c_str());
    EXPECT_EQ(std::strlen(dialog->m_title), 98u);
}

TEST_F(ProgressDlgTest, CancelRaisesTheCallersFlag) {
    Show();
    // before any flag was given it only ends the window
    cgtest::Click(cancel, 4, 4);
    cgtest::PumpPending();
    EXPECT_FALSE(IsWindowVisible(dialog->m_hWnd));

    Show();
    int flag = 5;
    dialog->SetCancelFlag(&flag);
    EXPECT_EQ(flag, 0);
    cgtest::Click(cancel, 4, 4);
    cgtest::PumpPending();
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(IsWindowVisible(dialog->m_hWnd));
}

TEST_F(ProgressDlgTest, TheCancelButtonShowsItsBitmaps) {
    Show();
    RECT r;
    GetWindowRect(cancel, &r);
    const int midX = (r.right - r.left) / 2;
    auto face = [&] {
        int w = 0;
        return RowOf(cancel, 2, &w)[size_t(midX)];
    };
    EXPECT_TRUE(Grey(face())) << std::hex << face();
    // the mouse over it: the hover bitmap; away again: the normal one
    cgtest::MouseMove(r.left + 3, r.top + 3);
    cgtest::PumpPending();
    EXPECT_TRUE(Blue(face())) << std::hex << face();
    cgtest::MouseMove(r.left - 30, r.top - 30);
    cgtest::PumpPending();
    EXPECT_TRUE(Grey(face()));

    // as a toggle button it stays down while checked
    dialog->m_cancelButton.SetTwoBitmaps(IDB_CANCEL_PRESSED, IDB_CANCEL_NORMAL, 1);
    dialog->m_cancelButton.SetCheck(true);
    cgtest::PumpPending();
    EXPECT_EQ(dialog->m_cancelButton.Style(), CBmpButton::kToggleDown);
    EXPECT_TRUE(Blue(face()));
    dialog->m_cancelButton.SetCheck(false);
    cgtest::PumpPending();
    EXPECT_TRUE(Grey(face()));
}

}  // namespace
