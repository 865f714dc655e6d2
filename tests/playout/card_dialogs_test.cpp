// The card settings and full-screen transparency dialogs on the simulated card, driven
// through their bars, edits, radios and buttons on the null display.
#include <cstdlib>
#include <memory>

#include "platform/win/user.h"
#include "playout/card_set_dlg.h"
#include "resources/card_dialogs_ids.h"

#include "card_fixture.h"

namespace {

// Opens the card dialog modeless over g_card, works its controls with the messages a user would
// cause, then checks three places: the controls, the record of the card, and the log of driver
// calls. The tests with a modal dialog leave dlg empty and act from an idle handler.
class CardDialogTest : public cgtest::CardTest {
protected:
    // The dialog goes first, while the card and the window system it uses still exist; the base
    // class then drops both. The board variable is removed so that it does not reach the next
    // test.
    void TearDown() override {
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        unsetenv("ZOLCG_CARD_BOARD");
        cgtest::ClearMessageBoxes();
        CardTest::TearDown();
    }
    // Needs MakeCard first, because it reads g_card. The log is cleared last, so that calls made
    // while the dialog opens do not count in the test.
    void Open() {
        dlg = std::make_unique<CCardSetDlg>(g_card->m_record);
        ASSERT_TRUE(dlg->Create(IDD_CARD_SET));
        xomsim_clear_log();
    }
    HWND Item(int id) { return GetDlgItem(dlg->m_hWnd, id); }
    // The scroll code is in the low word, the thumb position in the high word, and the bar is told
    // by its handle. The position matters only for the thumb codes.
    void Scroll(int bar, int code, int thumb = 0) {
        SendMessageA(dlg->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, thumb), LPARAM(Item(bar)));
    }
    void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
    int Pos(int bar) { return GetScrollPos(Item(bar), SB_CTL); }
    int Number(int edit) { return int(GetDlgItemInt(dlg->m_hWnd, edit, nullptr, FALSE)); }
    // The four SDI controls have to be switched together. all and any differ when some are on and
    // some off, and this fails the test instead of passing for one of the two states.
    bool SdiEnabled() {
        bool all = true, any = false;
        for (int id : {IDC_CARD_SDI_V_BAR, IDC_CARD_SDI_V_EDIT, IDC_CARD_SDI_H_BAR, IDC_CARD_SDI_H_EDIT}) {
            all = all && IsWindowEnabled(Item(id));
            any = any || IsWindowEnabled(Item(id));
        }
        EXPECT_EQ(all, any);
        return all;
    }
    // The calls that put settings on the card, in order.
    static std::vector<std::string> Applied() {
        std::vector<std::string> out;
        for (const std::string& l : LogLines("xom_")) {
            // rfind with position 0 tests only the start of the line. These two calls are left out
            // because they do not carry a setting the tests follow.
            if (l.rfind("xom_key_black", 0) == 0 || l.rfind("xom_card_type", 0) == 0) continue;
            out.push_back(l);
        }
        return out;
    }

    std::unique_ptr<CCardSetDlg> dlg;
};

TEST_F(CardDialogTest, DefaultsOnAnNtscCardFillTheDialogAndAreSent) {
    MakeCard("32", 1);
    // Brightness and source are moved away from their defaults first, so that the button has
    // something to change. Source 3 is the digital one, which is why the SDI controls are on
    // before the click and off after it.
    g_card->m_record.brightness = 1;
    g_card->m_record.signalSource = 3;
    Open();
    ASSERT_TRUE(SdiEnabled());
    Click(IDC_CARD_DEFAULTS);
    const struct {
        int bar, edit, value;
    } rows[] = {{IDC_CARD_BRIGHT_BAR, IDC_CARD_BRIGHT_EDIT, 22},       {IDC_CARD_CONTRAST_BAR, IDC_CARD_CONTRAST_EDIT, 55},
                {IDC_CARD_SATURATION_BAR, IDC_CARD_SATURATION_EDIT, 248}, {IDC_CARD_GAIN_BAR, IDC_CARD_GAIN_EDIT, 0},
                {IDC_CARD_HORPHASE_BAR, IDC_CARD_HORPHASE_EDIT, 58},   {IDC_CARD_KEYDELAY_BAR, IDC_CARD_KEYDELAY_EDIT, 41},
                {IDC_CARD_SUBPHASE_BAR, IDC_CARD_SUBPHASE_EDIT, 157}};
    // A bar and its edit show the same setting and must agree after the defaults are loaded.
    for (const auto& r : rows) {
        EXPECT_EQ(Pos(r.bar), r.value);
        EXPECT_EQ(Number(r.edit), r.value);
    }
    // A reference to the live record, so it shows what the click has done to the card's settings.
    const CardRecord& rec = g_card->m_record;
    EXPECT_EQ(rec.brightness, 22);
    EXPECT_EQ(rec.saturation, 248);
    EXPECT_EQ(rec.subcarrierPhase, 157);
    EXPECT_EQ(rec.signalSource, 0);
    EXPECT_EQ(rec.keyState, 2);
    EXPECT_EQ(rec.timeBase, 1);
    EXPECT_EQ(rec.sdiHorizontalPhase, 10u);
    EXPECT_EQ(rec.sdiVerticalPhase, 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, IDC_CARD_SOURCE_COMPOSITE), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, IDC_CARD_TIME_EXTERNAL), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, IDC_CARD_KEY_OVERLAY), UINT(BST_CHECKED));
    EXPECT_FALSE(SdiEnabled());
    // TV genlock: the levels are stored, not sent; the rest reaches the card
    const std::vector<std::string> expected = {"xom_genlock()",      "xom_genlock()",    "xom_key_state(1)",
                                               "xom_genlock()",      "xom_key_delay()",  "xom_subph_addjust()",
                                               "xom_horphase_delay()"};
    // The order counts as well as the calls. Key state 2 in the record appears as mode 1 in the
    // driver call.
    EXPECT_EQ(Applied(), expected);
}

TEST_F(CardDialogTest, BarsSendAtOnceAndClampToTheirRange) {
    MakeCard();
    g_card->m_record.brightness = 250;
    Open();
    // From 250 a page to the right would pass the end, so the bar stops at 255, and the edit, the
    // dialog field and the record follow it.
    Scroll(IDC_CARD_BRIGHT_BAR, SB_PAGERIGHT);
    EXPECT_EQ(Pos(IDC_CARD_BRIGHT_BAR), 255);
    EXPECT_EQ(Number(IDC_CARD_BRIGHT_EDIT), 255);
    EXPECT_EQ(dlg->m_brightness, 255);
    EXPECT_EQ(g_card->m_record.brightness, 255);
    Scroll(IDC_CARD_HORPHASE_BAR, SB_RIGHT);
    EXPECT_EQ(g_card->m_record.horizontalPhase, 63);
    Scroll(IDC_CARD_KEYDELAY_BAR, SB_THUMBTRACK, 77);
    EXPECT_EQ(g_card->m_record.keyDelay, 77);
    // The brightness change is missing here although the record has it, as the levels are not sent
    // on a TV genlock.
    EXPECT_EQ((std::vector<std::string>{"xom_horphase_delay()", "xom_key_delay()"}), Applied());

    // the gain on a TV genlock is kept in the record only; on a VTR genlock it is sent
    xomsim_clear_log();
    Scroll(IDC_CARD_GAIN_BAR, SB_THUMBTRACK, 300);
    EXPECT_EQ(g_card->m_record.videoGain, 300);
    EXPECT_TRUE(LogLines("xom_vo_gain").empty());
    Click(IDC_CARD_GENLOCK_VTR);
    EXPECT_EQ(g_card->m_record.genlock, 1);
    // One line up from the stored 300. The call with 301 shows that the value kept during TV
    // genlock is the starting point.
    Scroll(IDC_CARD_GAIN_BAR, SB_LINERIGHT);
    EXPECT_EQ(LogLines("xom_vo_gain"), std::vector<std::string>{"xom_vo_gain(301)"});
    Click(IDC_CARD_GENLOCK_TV);
    EXPECT_EQ(g_card->m_record.genlock, 0);
}

TEST_F(CardDialogTest, RadiosActOnTheCard) {
    MakeCard();
    g_card->m_record.timeBase = 0;  // internal
    g_card->m_record.keyState = 2;
    Open();
    // the time-base index is the opposite of the record's time base
    EXPECT_EQ(dlg->m_timeBaseIndex, 1);
    EXPECT_EQ(IsDlgButtonChecked(dlg->m_hWnd, IDC_CARD_TIME_INTERNAL), UINT(BST_CHECKED));
    Click(IDC_CARD_TIME_EXTERNAL);
    EXPECT_EQ(g_card->m_record.timeBase, 1);
    Click(IDC_CARD_TIME_INTERNAL);
    EXPECT_EQ(g_card->m_record.timeBase, 0);
    // The record and the driver number the key states differently: 0 goes out as 3, 1 as 0 and 2
    // as 1.
    const struct {
        int button, state, keyMode;
    } keys[] = {{IDC_CARD_KEY_FRAME_STORE, 0, 3}, {IDC_CARD_KEY_BYPASS, 1, 0}, {IDC_CARD_KEY_OVERLAY, 2, 1}};
    for (const auto& k : keys) {
        // Cleared for each button, so that the list compared below holds exactly one call.
        xomsim_clear_log();
        Click(k.button);
        EXPECT_EQ(g_card->m_record.keyState, k.state);
        EXPECT_EQ(LogLines("xom_key_state"), std::vector<std::string>{"xom_key_state(" + std::to_string(k.keyMode) + ")"});
    }
    Click(IDC_CARD_SOURCE_YUV);
    EXPECT_EQ(g_card->m_record.signalSource, 2);
    Click(IDC_CARD_BARS);
    // The bars are drawn into the card's memory, and its first pixel becomes opaque and nearly
    // white. Clear sets it to 0, which is transparent as well as black.
    EXPECT_EQ(Card(0, 0), 0xFFFEFEFEu);
    Click(IDC_CARD_CLEAR);
    EXPECT_EQ(Card(0, 0), 0u);
}

TEST_F(CardDialogTest, SdiControlsFollowTheSourceAndTheBoard) {
    const struct {
        const char* board;
        bool digitalEnables;
    } boards[] = {{"0", true}, {"1", false}, {"2", true}, {"3", false}};
    for (const auto& b : boards) {
        // Set before MakeCard so that the new card is created with this board number.
        setenv("ZOLCG_CARD_BOARD", b.board, 1);
        MakeCard();
        Open();
        EXPECT_FALSE(SdiEnabled());
        Click(IDC_CARD_SOURCE_DIGITAL);
        // The digital source alone is not enough: boards 0 and 2 switch the SDI controls on, 1 and
        // 3 leave them off.
        EXPECT_EQ(SdiEnabled(), b.digitalEnables) << b.board;
        Click(IDC_CARD_SOURCE_YC);
        EXPECT_FALSE(SdiEnabled());
        // Closed here because the next pass replaces both the card and the dialog object.
        dlg->DestroyWindow();
    }
}

TEST_F(CardDialogTest, EditsAreCheckedAndOnlyMoveTheirBar) {
    MakeCard();
    Open();
    HWND edit = Item(IDC_CARD_CONTRAST_EDIT);
    SetFocus(edit);
    SetWindowTextA(edit, "100");
    // Moving the focus to another edit is what has the typed number checked, so each entry in this
    // test ends with such a move.
    SetFocus(Item(IDC_CARD_GAIN_EDIT));
    EXPECT_EQ(Pos(IDC_CARD_CONTRAST_BAR), 100);
    EXPECT_EQ(dlg->m_contrast, 100);
    EXPECT_NE(g_card->m_record.contrast, 100);  // the card is not changed by typing
    EXPECT_TRUE(cgtest::MessageBoxes().empty());

    // out of range, the SDI edits too: refused once, the field and the bar keep their value
    for (int id : {IDC_CARD_HORPHASE_EDIT, IDC_CARD_SDI_V_EDIT}) {
        cgtest::ClearMessageBoxes();
        // The value is taken from the dialog's own field, since a refused number must leave that
        // field as it was.
        const int before = id == IDC_CARD_HORPHASE_EDIT ? dlg->m_horizontalPhase : dlg->m_sdiVerticalPhase;
        SetFocus(Item(id));
        SetWindowTextA(Item(id), "700");
        SetFocus(Item(IDC_CARD_GAIN_EDIT));
        EXPECT_EQ(cgtest::MessageBoxes().size(), 1u);
        // The focus comes back to the edit at fault, so the user can correct it.
        EXPECT_EQ(GetFocus(), Item(id));
        EXPECT_EQ(id == IDC_CARD_HORPHASE_EDIT ? dlg->m_horizontalPhase : dlg->m_sdiVerticalPhase, before);
        // A valid number is put back, or leaving this edit on the next pass would bring up another
        // box.
        SetWindowTextA(Item(id), std::to_string(before).c_str());
    }
}

TEST_F(CardDialogTest, CancelPutsTheCardBackInOrder) {
    MakeCard();
    CardRecord saved = g_card->m_record;
    saved.genlock = 1;
    saved.signalSource = 3;
    saved.keyState = 1;
    saved.timeBase = 0;
    saved.contrast = 70, saved.brightness = 80, saved.saturation = 90, saved.videoGain = 200;
    saved.sdiHorizontalPhase = 300, saved.sdiVerticalPhase = 20;
    g_card->m_record = saved;
    // Brings the card itself in line with the record before the dialog opens, so that Cancel has a
    // known state to return to.
    g_card->ApplyRecord(0);
    CCardSetDlg modal(saved);
    std::vector<std::string> applied;
    cgtest::SetIdleHandler([&] {
        if (!modal.m_hWnd) return;
        auto scroll = [&](int bar, int code) {
            SendMessageA(modal.m_hWnd, WM_HSCROLL, MAKEWPARAM(code, 0), LPARAM(GetDlgItem(modal.m_hWnd, bar)));
        };
        scroll(IDC_CARD_CONTRAST_BAR, SB_PAGERIGHT);
        scroll(IDC_CARD_GAIN_BAR, SB_LEFT);
        scroll(IDC_CARD_SDI_H_BAR, SB_RIGHT);
        scroll(IDC_CARD_SDI_V_BAR, SB_LINELEFT);
        SendMessageA(GetDlgItem(modal.m_hWnd, IDC_CARD_GENLOCK_TV), BM_CLICK, 0, 0);
        SendMessageA(GetDlgItem(modal.m_hWnd, IDC_CARD_KEY_OVERLAY), BM_CLICK, 0, 0);
        // The right end of the horizontal SDI bar; with the saved value of 300 this proves that
        // the changes reached the record before Cancel.
        EXPECT_EQ(g_card->m_record.sdiHorizontalPhase, 863u);
        // Drops the calls caused by the changes, so that what remains was sent by Cancel.
        xomsim_clear_log();
        // Posted and not sent, so that the dialog closes from its own loop after this handler has
        // returned.
        PostMessageA(modal.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // One pass is enough; a second would scroll again and clear the log before the check.
        cgtest::SetIdleHandler(nullptr);
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    cgtest::SetIdleHandler(nullptr);
    // Compares the whole record byte for byte, including fields that the handler did not touch.
    EXPECT_EQ(std::memcmp(&g_card->m_record, &saved, sizeof saved), 0);
    // The saved genlock is 1, so the levels are sent here, unlike in the defaults test. They
    // follow the genlock and key calls, with the two SDI phases last.
    const std::vector<std::string> expected = {
        "xom_genlock()",          "xom_genlock()",        "xom_key_state(0)",           "xom_genlock()",
        "xom_key_delay()",        "xom_subph_addjust()",  "xom_horphase_delay()",       "xom_vo_contrast(70)",
        "xom_vo_bright(80)",      "xom_vo_colour_saturation(90)", "xom_vo_gain(200)", "xom_sdi_horizonal_phase(300)",
        "xom_sdi_vertical_phase(20)"};
    EXPECT_EQ(Applied(), expected);
}

TEST_F(CardDialogTest, FullScreenTransparencyAppliesLiveAndOkStoresIt) {
    MakeCard();
    for (int button : {IDOK, IDCANCEL}) {
        g_settings.transparency = 200;
        CFullAlphaDlg alpha;
        EXPECT_EQ(alpha.m_value, 200);
        std::vector<int> levelsSeen;
        cgtest::SetIdleHandler([&] {
            if (!alpha.m_hWnd) return;
            HWND h = alpha.m_hWnd;
            SendMessageA(h, WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), LPARAM(GetDlgItem(h, IDC_FULL_ALPHA_BAR)));
            // The table holds the opposite of the transparency: entry 255 is 63 when the value is
            // 192. A page to the left takes 8 from the stored 200.
            levelsSeen.push_back(255 - xomsim_alpha_table()[255]);
            EXPECT_EQ(GetDlgItemInt(h, IDC_FULL_ALPHA_EDIT, nullptr, FALSE), 192u);
            // typing moves the bar and leaves the card
            SetDlgItemTextA(h, IDC_FULL_ALPHA_EDIT, "100");
            EXPECT_EQ(GetScrollPos(GetDlgItem(h, IDC_FULL_ALPHA_BAR), SB_CTL), 100);
            // Still 192 after 100 was typed, hence the equal pair expected below.
            levelsSeen.push_back(255 - xomsim_alpha_table()[255]);
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            cgtest::SetIdleHandler(nullptr);
        });
        EXPECT_EQ(alpha.DoModal(), button);
        cgtest::SetIdleHandler(nullptr);
        EXPECT_EQ(levelsSeen, (std::vector<int>{192, 192}));
        // OK stores and shows the typed value; Cancel returns the card to the stored one
        const int expected = button == IDOK ? 100 : 200;
        EXPECT_EQ(g_settings.transparency, expected);
        // After OK the entry is 155 for the typed 100; after Cancel it is 55 for the stored 200,
        // although the bar had set 192.
        EXPECT_EQ(255 - xomsim_alpha_table()[255], expected);
    }
}

}  // namespace
