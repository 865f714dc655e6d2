// The stock play-out dialog on the null display, driven by clicks and typing through the
// message queue, playing on the simulated card.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/stock_play_dlg.h"
#include "platform/win/user.h"
#include "quote_pages_fixture.h"
#include "resources/stock_play_ids.h"

namespace {

using quotefiles::Quote;
using quotefiles::Share;

// Runs one modeless dialog per test on top of the quote-page fixture, which supplies the quote
// folder and the simulated card. A test writes its quote files, calls Open, then works the
// controls by id; what it checks is read back from the windows, the dialog's members and the card.
class StockPlayDlgTest : public quotefiles::QuotePagesTest {
protected:
    void SetUp() override {
        QuotePagesTest::SetUp();
        cgtest::ClearMessageBoxes();
    }
    // The window goes before its object, and both before the base fixture takes down what they
    // play on. The null test covers tests that never call Open.
    void TearDown() override {
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        cgtest::ClearMessageBoxes();
        QuotePagesTest::TearDown();
    }
    // A failed ASSERT here only leaves Open, not the test that called it.
    void Open() {
        dlg = std::make_unique<CStockPlayDlg>();
        ASSERT_TRUE(dlg->Create(IDD_STOCK_PLAY));
        dlg->ShowWindow(SW_SHOW);
        cgtest::PumpPending();
    }
    HWND Item(int id) const { return GetDlgItem(dlg->m_hWnd, id); }
    // A client rectangle starts at 0,0, so half of right and bottom is the middle of the control.
    // The pump handles the queued clicks, so a whole play has run by the time ClickOn on the play
    // button returns; the blank counts below depend on that.
    void ClickOn(int id) {
        RECT r{};
        GetClientRect(Item(id), &r);
        cgtest::Click(Item(id), r.right / 2, r.bottom / 2);
        cgtest::PumpPending();
    }
    std::string Text(int id) const {
        char text[64] = {};
        GetDlgItemTextA(dlg->m_hWnd, id, text, sizeof text);
        return text;
    }
    int Pos(int bar) const { return GetScrollPos(Item(bar), SB_CTL); }
    // Selecting everything first makes the typed text replace the old value instead of joining it.
    void Type(int id, const char* text) {
        SetFocus(Item(id));
        SendMessageA(Item(id), EM_SETSEL, 0, -1);
        cgtest::TypeText(text);
        cgtest::PumpPending();
    }
    std::unique_ptr<CStockPlayDlg> dlg;
};

TEST_F(StockPlayDlgTest, OpensWithItsRangesAndDefaultsAndTheBarsAnswerTheMouse) {
    Open();
    int lo = -1, hi = -1;
    for (int bar : {IDC_STOCK_INTERVAL_BAR, IDC_STOCK_SPEED_BAR}) {
        GetScrollRange(Item(bar), SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
    }
    EXPECT_EQ(Pos(IDC_STOCK_INTERVAL_BAR), 5);
    EXPECT_EQ(Pos(IDC_STOCK_SPEED_BAR), 0);
    EXPECT_EQ(Text(IDC_STOCK_INTERVAL), "5");
    EXPECT_EQ(Text(IDC_STOCK_SPEED), "0");
    for (int id : {IDC_STOCK_INDEX, IDC_STOCK_GAINERS, IDC_STOCK_SHANGHAI, IDC_STOCK_MONEY_FLOW, IDC_STOCK_SHENZHEN})
        EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, id), BST_CHECKED) << id;
    EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, IDC_STOCK_MODE_ROLL), BST_CHECKED);

    // a click in the trough right of the thumb: 8 on
    RECT r{};
    GetClientRect(Item(IDC_STOCK_INTERVAL_BAR), &r);
    // 20 pixels from the right end is just inside the 16-pixel arrow, so the click lands in the
    // trough: 5 + 8 = 13.
    cgtest::Click(Item(IDC_STOCK_INTERVAL_BAR), r.right - 20, r.bottom / 2);
    cgtest::PumpPending();
    EXPECT_EQ(Pos(IDC_STOCK_INTERVAL_BAR), 13);
    EXPECT_EQ(Text(IDC_STOCK_INTERVAL), "13");
    EXPECT_EQ(dlg->m_pageInterval, 13u);
    // the left arrow: one back
    cgtest::Click(Item(IDC_STOCK_INTERVAL_BAR), 4, r.bottom / 2);
    cgtest::PumpPending();
    EXPECT_EQ(Pos(IDC_STOCK_INTERVAL_BAR), 12);

    // the thumb dragged past the right end: 100
    // the thumb's middle: after the arrow, a tenth of the track long, at 12 of 0..100
    const int track = r.right - 32, length = std::max(8, track * 10 / 101);
    // The thumb starts after the 16-pixel arrow and has track - length pixels to travel over 91
    // steps. For a bar 232 wide: track 200, length 19, start 16 + 181 * 12 / 91 = 39, and the
    // middle at 48. A press beside the thumb would page the bar instead of dragging.
    const POINT from{16 + (track - length) * 12 / 91 + length / 2, r.bottom / 2};
    POINT screen = from;
    ClientToScreen(Item(IDC_STOCK_INTERVAL_BAR), &screen);
    // MouseButton and MouseMove take screen coordinates, hence the conversion above. Each event is
    // pumped before the next, so the press has taken hold of the thumb when the move arrives.
    cgtest::MouseButton(0, true, screen.x, screen.y);
    cgtest::PumpPending();
    // Moving by the bar's full width passes its right end from any starting point.
    cgtest::MouseMove(screen.x + r.right, screen.y);
    cgtest::PumpPending();
    cgtest::MouseButton(0, false, screen.x + r.right, screen.y);
    cgtest::PumpPending();
    EXPECT_EQ(Pos(IDC_STOCK_INTERVAL_BAR), 100);
    EXPECT_EQ(Text(IDC_STOCK_INTERVAL), "100");

    // the roll-speed bar moves only its own value
    GetClientRect(Item(IDC_STOCK_SPEED_BAR), &r);
    cgtest::Click(Item(IDC_STOCK_SPEED_BAR), r.right - 20, r.bottom / 2);
    cgtest::PumpPending();
    EXPECT_EQ(Text(IDC_STOCK_SPEED), "8");
    EXPECT_EQ(Text(IDC_STOCK_INTERVAL), "100");
}

TEST_F(StockPlayDlgTest, PlayDoesNothingBeforeAReadAndTypedValuesCountWithoutMovingTheBars) {
    MakeCard();
    // There are quotes on disk, so the idle play below comes from the missing read and not from
    // missing files.
    folder->WriteQuotes({Share("600001", "一号", 1)}, {});
    Open();
    Type(IDC_STOCK_SPEED, "37");
    Type(IDC_STOCK_INTERVAL, "0");
    const uint64_t before = Blanks();
    ClickOn(IDC_STOCK_PLAY);
    EXPECT_EQ(Blanks(), before);
    EXPECT_EQ(dlg->m_pages, nullptr);
    // The settings take the typed values although nothing was played, while the bars keep their
    // opening positions 0 and 5.
    EXPECT_EQ(dlg->m_settings.rollSpeed, 37);
    EXPECT_EQ(dlg->m_settings.pageInterval, 0);
    EXPECT_EQ(Pos(IDC_STOCK_SPEED_BAR), 0);
    EXPECT_EQ(Pos(IDC_STOCK_INTERVAL_BAR), 5);
    // the display mode and the switches are carried as they stand
    ClickOn(IDC_STOCK_MODE_CRAWL2);
    ClickOn(IDC_STOCK_SHENZHEN);
    ClickOn(IDC_STOCK_PLAY);
    EXPECT_EQ(dlg->m_settings.displayMode, 3);
    // The box opens checked, so the one click switched it off; its Shanghai neighbour must not
    // follow.
    EXPECT_EQ(dlg->m_settings.showShenzhenList, 0);
    EXPECT_EQ(dlg->m_settings.showShanghaiList, 1);
    // 预 示 does nothing
    ClickOn(IDC_STOCK_PREVIEW);
    EXPECT_EQ(Blanks(), before);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(StockPlayDlgTest, WithOnlyTheIndexTheIndexPagePlaysAndTheCardIsClearedAfterTheInterval) {
    // A plain colour that can be counted on the card tells the index page's background from its
    // texts.
    Background(u8"沪深指数底图.tga", 0xFF203040u);
    MakeCard();
    folder->WriteQuotes({Quote{"000001", "上证指数", "3000", "3030", "2.5e11", "100"}, Share("600001", "一号", 1)},
                        {Quote{"399001", "深证成指", "9000", "8910", "1.8e11", "100"}});
    Open();
    // All five boxes open checked; these clicks switch four off and leave the index.
    for (int id : {IDC_STOCK_GAINERS, IDC_STOCK_SHANGHAI, IDC_STOCK_MONEY_FLOW, IDC_STOCK_SHENZHEN}) ClickOn(id);
    Type(IDC_STOCK_INTERVAL, "2");
    ClickOn(IDC_STOCK_READ);
    ASSERT_NE(dlg->m_pages, nullptr);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());

    // what is on air a second into the interval
    static int background, red;
    // The timer callback captures nothing, so its results go into statics. The -1 stays if the
    // timer never fires, and the checks below then fail.
    background = red = -1;
    // The wipe takes 50 blanks, one second, so 2000 ms from here is one second into the two-second
    // interval. The play has to keep handling messages for the callback to run at all.
    SetTimer(nullptr, 0, 2000, [](HWND, UINT, UINT_PTR id, DWORD) {
        // A timer repeats until it is killed; a second run after the play would count a cleared
        // card.
        KillTimer(nullptr, id);
        background = red = 0;
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x) {
                background += Card(x, y) == 0xFF203040u;
                red += Card(x, y) == kQuoteRed;
            }
    });
    const uint64_t before = Blanks();
    ClickOn(IDC_STOCK_PLAY);
    EXPECT_EQ(Blanks() - before, 50u + 100u);  // the wipe, then two seconds
    // The full picture has 720 * 576 = 414,720 pixels, so this asks for well over half in the
    // background colour and leaves room for the texts.
    EXPECT_GT(background, 300000);
    EXPECT_GT(red, 50);
    // Every seventh pixel in both directions is enough to show that the card was cleared.
    for (int y = 0; y < 576; y += 7)
        for (int x = 0; x < 720; x += 7) ASSERT_EQ(Card(x, y), 0u);
    EXPECT_FALSE(dlg->Playing());
}

TEST_F(StockPlayDlgTest, AReadSaysWhichFileFailedAndWhyAndWithoutQuotesPlayStaysIdle) {
    MakeCard();
    Open();
    ClickOn(IDC_STOCK_READ);
    // Both files are missing, yet there is one message that names the two together.
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    std::string text = cgtest::MessageBoxes()[0].text;
    EXPECT_NE(text.find("\"SHOW128.DBF\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"SJSHQ.DBF\""), std::string::npos) << text;
    EXPECT_NE(text.find("不能播出"), std::string::npos) << text;
    EXPECT_EQ(dlg->m_pages, nullptr);
    const uint64_t before = Blanks();
    ClickOn(IDC_STOCK_PLAY);
    EXPECT_EQ(Blanks(), before);

    // Shanghai read, Shenzhen cut short inside its header: that one is named with its size
    cgtest::ClearMessageBoxes();
    // The second argument picks the exchange: 0 writes the Shanghai file, 1 the Shenzhen file.
    quotefiles::Write(folder->path, 0, quotefiles::File(0, {Share("600001", "一号", 1)}));
    quotefiles::Write(folder->path, 1, std::string(100, ' '));
    ClickOn(IDC_STOCK_READ);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    text = cgtest::MessageBoxes()[0].text;
    EXPECT_EQ(text.find("SHOW128"), std::string::npos) << text;
    EXPECT_NE(text.find("\"SJSHQ.DBF\" 只有 100 字节"), std::string::npos) << text;
    // One readable file is enough to get pages; the message about the other does not prevent them.
    EXPECT_NE(dlg->m_pages, nullptr);

    // everything read: no message
    cgtest::ClearMessageBoxes();
    folder->WriteQuotes({Share("600001", "一号", 1)}, {Share("000001", "平安", 1)});
    ClickOn(IDC_STOCK_READ);
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(StockPlayDlgTest, ClosingDuringAPlayStopsItAndClosesAfterIt) {
    MakeCard();
    folder->WriteQuotes({Share("600001", "一号", 1)}, {});
    // This test runs its own modal dialog, so the fixture's dlg stays null.
    CStockPlayDlg modal;
    static HWND shown;
    int step = 0;
    uint64_t before = 0;
    // 读数据库, then 播 出, with the close box pressed 3 s into the play (in the wait after the
    // index page); the dialog's own loop carries it all
    cgtest::SetIdleHandler([&] {
        shown = modal.m_hWnd;
        // The handler can be called before DoModal has created the window.
        if (!shown) return;
        RECT r{};
        const int id = step == 0 ? IDC_STOCK_READ : IDC_STOCK_PLAY;
        // The count and the timer start right before the play click, so the 3000 ms are measured
        // from the start of the play.
        if (step == 1) {
            before = Blanks();
            SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                // The close is posted, so it waits in the queue until the play's own message
                // handling picks it up.
                PostMessageA(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
            });
        }
        // Coming here again means the dialog outlived its play. EndDialog lets DoModal return, so
        // the test fails instead of hanging.
        if (step == 2) {
            ADD_FAILURE() << "the dialog stayed after the play";
            modal.EndDialog(IDOK);
            return;
        }
        ++step;
        GetClientRect(GetDlgItem(shown, id), &r);
        cgtest::Click(GetDlgItem(shown, id), r.right / 2, r.bottom / 2);
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    // The handler refers to locals of this test and must not outlive them.
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(step, 2);
    // 3 seconds are 150 blanks: 50 of wipe and 100 of waiting, with one to spare. The default
    // interval of 5 seconds would take 300 in all, so the close did cut the wait short.
    EXPECT_LE(Blanks() - before, 151u);
    EXPECT_GE(Blanks() - before, 150u);
    EXPECT_EQ(Card(10, 10), 0u);
}

TEST_F(StockPlayDlgTest, ClosingDuringAPausedRollEndsItAndTheListsAfterIt) {
    MakeCard();
    folder->WriteQuotes({Share("600001", "一号", 1)}, {Share("000001", "二号", 1)});
    Open();
    // This leaves the Shanghai and Shenzhen lists, so there is a second list that the close has to
    // stop as well.
    for (int id : {IDC_STOCK_INDEX, IDC_STOCK_GAINERS, IDC_STOCK_MONEY_FLOW}) ClickOn(id);
    ClickOn(IDC_STOCK_READ);
    // PAUSE as the Shanghai list starts, the close box a second later
    cgtest::PressKey(VK_PAUSE);
    static HWND shown;
    shown = dlg->m_hWnd;
    SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageA(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    // The log must hold this play's calls alone, because they are counted below.
    xomsim_clear_log();
    const uint64_t before = Blanks();
    ClickOn(IDC_STOCK_PLAY);
    // The close comes after 1000 ms, which is 50 blanks, with two to spare. A roll that stayed
    // paused, or a second list, would run past that.
    EXPECT_LE(Blanks() - before, 52u);
    // one list started, the card cleared at the end
    EXPECT_EQ(LogLines("xom_move_windows(0,0)").size(), 3u);
    EXPECT_EQ(Card(10, 10), 0u);
    EXPECT_FALSE(dlg->Playing());
}

}  // namespace
