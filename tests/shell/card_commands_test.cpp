// The Device menu on the simulated card, the grab of a card frame into a picture fill, and the
// View menu's play, preview and make, with the editor started without a host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_run.h"
#include "model/screen_record.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "model/shell_services.h"
#include "platform/card/xom_driver.h"
#include "playout/play_ctrl_dlg.h"
#include "playout/progress_dlg.h"
#include "resources/play_control_ids.h"
#include "resources/progress_window.h"
#include "playout/card_wrap.h"
#include "render/frame_canvas.h"
#include "render/raster_surface.h"
#include "resources/main_frame_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"
#include "shell/title_wnd.h"

using namespace editortest;

namespace {

// Drives the editor's frame with menu commands and mouse clicks, then checks the outcome in the
// shared screen and unit tables, the card's record and memory, and the on-air picture. The fixture
// makes the frame for a card type taken from the environment and destroys it again, so a test that
// needs another card or live picture stops the frame before starting a second one. Commands are
// sent synchronously: plain ones are checked on return, while play and make keep their own loops
// running, so those tests act from an idle handler or a timer. Helpers add units to the global
// table and read pixels at 720 to a row.
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return ::SendMessageA(g_mainFrame->m_hWnd, message, wParam, lParam);
}
void Command(UINT id) { Send(WM_COMMAND, id); }


// A Device menu item chosen with the mouse, and what it did.
constexpr int kDeviceMenu = 5;
void ChooseFromDeviceMenu(UINT id) {
    ChooseFromMenu(kDeviceMenu, id);
    // The queue is drained before returning because callers read the on-air picture or the unit's
    // fill straight after the choice.
    cgtest::PumpPending();
}

// What the card puts on air now.
std::vector<uint32_t> OnAir() {
    // The simulator gets a bare pointer with no length, so the buffer must already hold a whole
    // frame. Pixel (x, y) is at y * 720 + x.
    std::vector<uint32_t> picture(720 * 576, 0);
    xomsim_on_air(picture.data());
    return picture;
}

// Both enable checks walk this list. An id named in a card's disabled row but absent here would
// not be tested at all, so a new device command belongs in both places.
const UINT kDeviceCommands[] = {ID_CARD_INIT,     ID_CARD_BARS,     ID_CARD_CLEAR,         ID_CARD_INTERNAL_BASE,
                                ID_CARD_EXTERNAL_BASE, ID_CARD_COMPOSITE, ID_CARD_YC,      ID_CARD_YUV,
                                ID_CARD_DIGITAL,  ID_CARD_BYPASS,   ID_CARD_FRAME_BUFFER,  ID_CARD_OVERLAY,
                                ID_CARD_TV_GENLOCK, ID_CARD_VTR_GENLOCK, ID_CARD_SETTINGS, ID_CARD_CAPTURE,
                                ID_CARD_TRANSPARENCY, ID_TIME_CHECK, ID_TITLE_PLAY, ID_SHOW_ON_TV};

// The editor without a host: the frame made as the host dialog makes it, over the simulated card.
class Standalone : public EditorTest {
protected:
    // The card type goes into the environment before the frame is created, and the null host
    // dialog gives the frame without a host. A failed assertion here leaves just this helper, not
    // the calling test, which is why tests that touch the card assert on it again.
    void Start(const char* cardType) {
        setenv("ZOLCG_CARD", cardType, 1);
        g_hostDialog = nullptr;
        g_mainFrame = new CMainFrame;
        ASSERT_TRUE(g_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
        g_mainFrame->MoveWindow(0, 0, 1024, 768, FALSE);
        g_mainFrame->ShowWindow(SW_SHOW);
        cgtest::PumpPending();
    }
    // The window check lets this run twice: a test may stop the frame itself and TearDown then
    // calls it once more. The variable is removed so that the card type does not leak into a later
    // test.
    void Stop() {
        if (g_mainFrame && ::IsWindow(g_mainFrame->m_hWnd)) ::DestroyWindow(g_mainFrame->m_hWnd);
        cgtest::PumpPending();
        unsetenv("ZOLCG_CARD");
    }
    void TearDown() override {
        // The frame goes first, while the state the base fixture cleans up still exists.
        Stop();
        EditorTest::TearDown();
    }
    // Appends to the global table, so the first unit added to an empty table has index 0, which is
    // what the tests pass to SelectUnit. The text and screen are set before the layout and the
    // render, as both work from the unit's current fields.
    static CTitleUnit* AddText(const char* text, int screen = 0) {
        auto* unit = new CTitleUnit(g_titleWnd, &g_fontTemplate, 100, 100, 300, 160);
        std::strcpy(unit->m_text, text);
        unit->m_screen = screen;
        unit->Relayout();
        unit->Render(3);
        g_unitTable[g_unitCount++] = unit;
        return unit;
    }
    // There is no null check, so the card must be ready before this is called; the tests that use
    // it assert that right after starting.
    static uint32_t CardPixel(int x, int y) { return static_cast<uint32_t*>(g_card->GetMemAddress())[y * 720 + x]; }
    // The path follows g_programDir as it stands at the call, converted from its Windows spelling
    // for the file system. Number 5 gives GRABE005.TGA.
    static fs::path GrabFile(int n) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "GRABE%03d.TGA", n);
        return fs::path(MapWindowsPath(g_programDir)) / leaf;
    }
};

TEST_F(Standalone, EnableRulesFollowTheCardTypeAndTheHost) {
    // rule A: output mode; rule B: a ready card; 6224 16-bit or 128; 6219 always
    const struct {
        const char* type;
        std::vector<UINT> disabled;
    } rows[] = {
        {"32", {ID_CARD_TRANSPARENCY}},
        {"5", {}},
        {"6", {ID_CARD_YUV, ID_CARD_DIGITAL, ID_CARD_CAPTURE, ID_CARD_TRANSPARENCY}},
        {"128",
         {ID_CARD_INIT, ID_CARD_INTERNAL_BASE, ID_CARD_EXTERNAL_BASE, ID_CARD_COMPOSITE, ID_CARD_YC, ID_CARD_YUV,
          ID_CARD_DIGITAL, ID_CARD_BYPASS, ID_CARD_FRAME_BUFFER, ID_CARD_OVERLAY, ID_CARD_TV_GENLOCK,
          ID_CARD_VTR_GENLOCK, ID_CARD_SETTINGS, ID_CARD_CAPTURE}},
        {"none",
         {ID_CARD_INIT, ID_CARD_BARS, ID_CARD_CLEAR, ID_CARD_INTERNAL_BASE, ID_CARD_EXTERNAL_BASE, ID_CARD_COMPOSITE,
          ID_CARD_YC, ID_CARD_YUV, ID_CARD_DIGITAL, ID_CARD_BYPASS, ID_CARD_FRAME_BUFFER, ID_CARD_OVERLAY,
          ID_CARD_TV_GENLOCK, ID_CARD_VTR_GENLOCK, ID_CARD_SETTINGS, ID_CARD_CAPTURE, ID_CARD_TRANSPARENCY,
          ID_TITLE_PLAY, ID_SHOW_ON_TV}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        Start(row.type);
        for (UINT id : kDeviceCommands) {
            // Commands not listed in a row are expected to be enabled, so the empty list for "5"
            // demands all twenty, and the "none" row leaves just the time correction on.
            const bool off = std::find(row.disabled.begin(), row.disabled.end(), id) != row.disabled.end();
            EXPECT_EQ(StateOf(id).enabled, off ? 0 : 1) << id;
        }
        // Each row needs a new frame, since the next card type is passed on at the start.
        Stop();
    }
    // under a host there is no card: only the time correction stays
    WhenShown([] {
        // These checks are registered now but run inside Launch below, once the hosted editor is
        // up.
        for (UINT id : kDeviceCommands) EXPECT_EQ(StateOf(id).enabled, id == ID_TIME_CHECK ? 1 : 0) << id;
    });
    ASSERT_EQ(Launch(), 1);
}

TEST_F(Standalone, EachDeviceCommandSetsTheCardAndItsCheckMarkFollows) {
    Start("32");
    ASSERT_TRUE(g_card && g_card->Ready());
    const struct {
        UINT id;
        // A pointer to member lets one table cover four bytes of the record. Rows that share a
        // field act as one radio group.
        uint8_t CardRecord::*field;
        int value;
    } rows[] = {
        {ID_CARD_INTERNAL_BASE, &CardRecord::timeBase, 0}, {ID_CARD_EXTERNAL_BASE, &CardRecord::timeBase, 1},
        {ID_CARD_COMPOSITE, &CardRecord::signalSource, 0}, {ID_CARD_YC, &CardRecord::signalSource, 1},
        {ID_CARD_YUV, &CardRecord::signalSource, 2},       {ID_CARD_DIGITAL, &CardRecord::signalSource, 3},
        {ID_CARD_BYPASS, &CardRecord::keyState, 1},        {ID_CARD_FRAME_BUFFER, &CardRecord::keyState, 0},
        {ID_CARD_OVERLAY, &CardRecord::keyState, 2},       {ID_CARD_TV_GENLOCK, &CardRecord::genlock, 0},
        {ID_CARD_VTR_GENLOCK, &CardRecord::genlock, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Command(row.id);
        EXPECT_EQ(g_card->m_record.*row.field, row.value);
        for (const auto& other : rows) {
            // Just the rows of the same field are compared. After the external base command, its
            // own item must be checked and the internal one unchecked, while the signal source
            // items are left out of this pass.
            if (other.field == row.field) {
                EXPECT_EQ(StateOf(other.id).checked, other.value == row.value ? 1 : 0);
            }
        }
    }
    // bars, then black, in the card's memory
    Command(ID_CARD_BARS);
    EXPECT_NE(CardPixel(45, 100) & 0xFFFFFF, 0u);
    // Columns 45 and 315 lie in different bars, so equal pixels would mean a flat picture rather
    // than bars.
    EXPECT_NE(CardPixel(45, 100), CardPixel(45 + 90 * 3, 100));
    Command(ID_CARD_CLEAR);
    EXPECT_EQ(CardPixel(45, 100), 0u);
}

TEST_F(Standalone, GrabsTakeTheFirstFreeNameThenWrapAndBecomeAPictureFill) {
    Start("32");
    ASSERT_TRUE(g_card && g_card->Ready());
    std::error_code ec;
    // Leftovers are removed and numbers 0 to 4 are then occupied with dummy files, which makes 005
    // the first free name.
    for (int n = 0; n < 20; ++n) fs::remove(GrabFile(n), ec);
    for (int n = 0; n < 5; ++n) std::ofstream(GrabFile(n)) << "x";
    Command(ID_CARD_BARS);
    // This is a copy, because the grab overwrites the record; the whole structure is compared with
    // it after the undo.
    const FillLayer before = g_screenTable[g_currentScreen].background;
    Command(ID_CARD_CAPTURE);
    // The pixels alone take 720 * 576 * 4 = 1,658,880 bytes, and the file has to be larger than
    // that.
    EXPECT_TRUE(fs::file_size(GrabFile(5), ec) > 720u * 576u * 4u);
    // nothing selected: the background becomes the picture, and undo brings the old one back
    const FillLayer& background = g_screenTable[g_currentScreen].background;
    EXPECT_EQ(background.fillKind, 3);
    EXPECT_EQ(background.option, 0);
    EXPECT_EQ(background.alphaMode, 3);
    EXPECT_EQ(std::string(background.pictureFile), std::string(g_programDir) + "\\GRABE005.TGA");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::memcmp(&g_screenTable[g_currentScreen].background, &before, sizeof before), 0);

    // all twenty there: 001, 002 .. 019, then 000, counting on
    for (int n = 0; n < 20; ++n) std::ofstream(GrabFile(n)) << "x";
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        Command(ID_CARD_CAPTURE);
        names.push_back(g_screenTable[g_currentScreen].background.pictureFile);
    }
    for (int i = 0; i < 20; ++i) {
        char leaf[32];
        // The first grab (i = 0) expects 001, i = 18 expects 019, and i = 19 wraps round to 000.
        std::snprintf(leaf, sizeof leaf, "\\GRABE%03d.TGA", (i + 1) % 20);
        EXPECT_EQ(names[size_t(i)], std::string(g_programDir) + leaf);
    }

    // a unit selected: its face takes the picture
    CTitleUnit* unit = AddText("");
    g_titleWnd->SelectUnit(0);
    Command(ID_CARD_CAPTURE);
    EXPECT_EQ(unit->m_text[0], 0x14);
    EXPECT_EQ(unit->m_text[1], 0);
    EXPECT_EQ(unit->m_fill[0].fillKind, 3);
    EXPECT_EQ(unit->m_fill[0].alphaMode, 3);
    // The twenty grabs before this one ended on 000, so the count goes on to 001 here.
    EXPECT_EQ(std::string(unit->m_fill[0].pictureFile).substr(std::strlen(g_programDir)), "\\GRABE001.TGA");
    for (int n = 0; n < 20; ++n) fs::remove(GrabFile(n), ec);
}

// A grab whose name a picture fill cannot hold is still written, and says why the fill stays;
// one that cannot be written says so and changes nothing.
TEST_F(Standalone, AGrabTooLongForAFillOrNotWrittenLeavesTheFillAsItWas) {
    Start("32");
    // a program folder of 120 characters: over the 112 a grab's name leaves room for
    const size_t base = WindowsName(Folder()).size();
    // Keeps the unsigned subtraction below from wrapping. With a base of 30 characters, one
    // separator and 89 letters bring the folder name to 120.
    ASSERT_LT(base, 110u);
    const fs::path longFolder = Folder() / std::string(120 - base - 1, 'g');
    fs::create_directories(longFolder);
    const FillLayer before = g_screenTable[g_currentScreen].background;
    // The first folder exists but its name is too long for a fill; the second is not created, so
    // the write itself fails.
    for (const fs::path& folder : {longFolder, Folder() / "missing" / "folder"}) {
        SCOPED_TRACE(folder.string());
        // The boxes are cleared on each pass, so the count of one below belongs to this folder
        // alone.
        cgtest::ClearMessageBoxes();
        // Zeroing the buffer supplies the terminator, as the copy below takes the characters only;
        // the length assertion keeps at least one byte free for it.
        std::memset(g_programDir, 0, sizeof g_programDir);
        const std::string name = WindowsName(folder);
        ASSERT_LT(name.size(), sizeof g_programDir);
        std::memcpy(g_programDir, name.data(), name.size());
        Command(ID_CARD_CAPTURE);
        EXPECT_EQ(std::memcmp(&g_screenTable[g_currentScreen].background, &before, sizeof before), 0);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        const bool written = fs::exists(folder / "GRABE000.TGA");
        EXPECT_EQ(written, folder == longFolder);
        // The expected message depends on whether the file reached the disk: the path is too long
        // when it did, the write failed when it did not.
        EXPECT_NE(cgtest::MessageBoxes()[0].text.find(written ? "路径太长" : "未能写出"), std::string::npos);
    }
    fs::remove_all(longFolder);
}

// By the mouse in the menu bar: bars on air, then black; a grab onto the selected unit, which
// then shows the live picture the card grabbed (bars).
TEST_F(Standalone, TheDeviceMenuPutsBarsOnAirClearsThemAndGrabsIntoTheSelectedUnit) {
    Start("32");
    ChooseFromDeviceMenu(ID_CARD_BARS);
    std::vector<uint32_t> air = OnAir();
    // The bars are 90 pixels apart, so x = 45 falls in the white one and x = 135 in the yellow one
    // next to it.
    EXPECT_EQ(air[100 * 720 + 45] & 0xFFFFFF, 0xFEFEFEu);
    EXPECT_EQ(air[100 * 720 + 45 + 90] & 0xFFFFFF, 0xBFBF00u);
    ChooseFromDeviceMenu(ID_CARD_CLEAR);
    air = OnAir();
    EXPECT_EQ(air[100 * 720 + 45] & 0xFFFFFF, 0u);
    EXPECT_EQ(air[300 * 720 + 500] & 0xFFFFFF, 0u);
    // The live picture is chosen through the environment, so the frame is stopped and started
    // again with the variable set. It is unset straight after the start to keep it from later
    // tests.
    Stop();

    setenv("ZOLCG_CARD_BACKGROUND", "bars", 1);  // the live picture the card grabs
    Start("32");
    unsetenv("ZOLCG_CARD_BACKGROUND");
    CTitleUnit* unit = AddText("");
    g_titleWnd->SelectUnit(0);
    ChooseFromDeviceMenu(ID_CARD_CAPTURE);
    EXPECT_EQ(unit->m_text[0], 0x14);
    EXPECT_EQ(unit->m_fill[0].fillKind, 3);
    // The unit is deselected and the window redrawn before its pixels are read, so they are not
    // taken in the selected state.
    g_titleWnd->DeselectUnit();
    g_titleWnd->Redraw(0);
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = cgtest::WindowPixels(g_titleWnd->m_hWnd, &w, &h);
    ASSERT_GE(h, 300);
    // the grabbed bars inside the unit (white and yellow among them), nothing away from it
    auto near = [](uint32_t a, uint32_t b) {
        // Each colour channel may differ by up to 24 and the top byte is ignored: against 0xFE a
        // channel of 0xE6 still matches, 0xE5 does not.
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
        return true;
    };
    int white = 0, yellow = 0, outside = 0;
    const CRect r = unit->m_rect;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = shown[size_t(y) * w + x];
            const bool in = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
            // (the unit's edge and shadow reach past its rectangle)
            const bool far = x < r.left - 40 || x > r.right + 40 || y < r.top - 40 || y > r.bottom + 40;
            // Pixels in the 40-pixel band round the unit count neither as inside nor as outside;
            // beyond it a single non-black pixel fails the test.
            if (far) outside += (p & 0xFFFFFF) != 0;
            if (!in) continue;
            white += near(p, 0xFEFEFE);
            yellow += near(p, 0xBFBF00);
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(yellow, 10);
    EXPECT_EQ(outside, 0);
    std::error_code ec;
    fs::remove(GrabFile(0), ec);
}

// The play-out dialog opens in its lyrics layout on a lyrics screen; closed by its button, the
// title window shows what it showed before.
TEST_F(Standalone, TitlePlayRunsThePlayOutDialogAndTheTitleWindowComesBack) {
    Start("32");
    AddText("On air");
    g_screenTable[0].kind = SK_LYRICS;
    g_screenTable[0].markCount = 2;
    g_screenTable[0].lyricMarks[0] = 0;
    g_screenTable[0].lyricMarks[1] = 100;
    // The kind of the current screen is also held in a global of its own, so it is set along with
    // the screen's record.
    g_currentScreenKind = SK_LYRICS;
    g_titleWnd->Redraw(0);
    int w = 0, h = 0;
    const std::vector<uint32_t> before = cgtest::WindowPixels(g_titleWnd->m_hWnd, &w, &h);
    // The value -1 survives if the handler never meets the dialog, and the checks after the
    // command then fail.
    int lyrics = -1, replayShown = -1, canvasMode = -1;
    // The play command does not return until its dialog closes, so the dialog is inspected from
    // the idle handler that runs in its loop. The click on the close button at the end is what
    // lets the command return.
    cgtest::SetIdleHandler([&] {
        HWND dialog = nullptr;
        EnumWindows(
            [](HWND hwnd, LPARAM found) -> BOOL {
                // The dialog is recognised by its close control. TRUE goes on to the next window
                // and FALSE ends the search; the handle travels through the LPARAM because a
                // lambda used as a callback cannot capture.
                if (!GetDlgItem(hwnd, IDC_PLAY_CLOSE)) return TRUE;
                *reinterpret_cast<HWND*>(found) = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        if (auto* play = dynamic_cast<CPlayCtrlDlg*>(CWnd::FromHandlePermanent(dialog))) lyrics = play->m_lyrics;
        replayShown = ::IsWindowVisible(GetDlgItem(dialog, IDC_PLAY_REPLAY)) ? 1 : 0;
        canvasMode = g_frameCanvas ? g_frameCanvas->m_deviceOutput : -1;
        cgtest::Click(GetDlgItem(dialog, IDC_PLAY_CLOSE), 5, 5);
    });
    Command(ID_TITLE_PLAY);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_EQ(lyrics, 1);
    EXPECT_EQ(replayShown, 1);
    EXPECT_EQ(canvasMode, 1);
    // Device output is on while the dialog is up and must be off again once it has closed.
    EXPECT_EQ(g_frameCanvas->m_deviceOutput, 0);
    cgtest::PumpPending();
    EXPECT_EQ(cgtest::WindowPixels(g_titleWnd->m_hWnd, &w, &h), before);
}

// Title Play's play button on a title screen puts the screen's text on air.
TEST_F(Standalone, TitlePlaysPlayButtonPutsTheTitleOnAir) {
    Start("32");
    AddText("On air");
    int lit = -1, step = 0;
    cgtest::SetIdleHandler([&] {
        HWND dialog = nullptr;
        EnumWindows(
            [](HWND hwnd, LPARAM found) -> BOOL {
                if (!GetDlgItem(hwnd, IDC_PLAY_CLOSE)) return TRUE;
                *reinterpret_cast<HWND*>(found) = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        // The first idle call that finds the dialog presses play and leaves; measuring waits for a
        // later call, so the dialog's loop can handle the click in between.
        if (step++ == 0) {
            cgtest::Click(GetDlgItem(dialog, IDC_PLAY_GO), 5, 5);
            return;
        }
        // The picture is counted once. Further idle calls before the dialog is gone repeat the
        // close click but leave the count alone.
        if (lit < 0) {
            lit = 0;
            for (uint32_t p : OnAir()) lit += (p & 0xFFFFFF) != 0;
        }
        cgtest::Click(GetDlgItem(dialog, IDC_PLAY_CLOSE), 5, 5);
    });
    Command(ID_TITLE_PLAY);
    cgtest::SetIdleHandler(nullptr);
    EXPECT_GT(lit, 100);
}

// Cancel in the third screen's progress window ends Make: the later screens have no pack file.
constexpr UINT_PTR kWatchMake = 41;
// Holds the frame's own window procedure while WatchMake stands in for it; messages other than the
// watch timer are passed on to it.
WNDPROC g_frameProc = nullptr;
int g_cancels = 0;

BOOL CALLBACK CancelProgress(HWND hwnd, LPARAM) {
    HWND button = GetDlgItem(hwnd, IDCANCEL);
    // Requiring a visible window with both a Cancel button and a progress bar keeps other dialogs
    // that have a Cancel button from being clicked.
    if (button && GetDlgItem(hwnd, IDC_PROGRESS_BAR) && IsWindowVisible(hwnd)) {
        cgtest::Click(button, 3, 3);
        ++g_cancels;
    }
    return TRUE;
}

// A short timer on the frame looks, between the frames Make renders, for the third screen's
// progress window.
LRESULT CALLBACK WatchMake(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kWatchMake) {
        // Two finished packs during a make mean the third screen is being worked on. The test on
        // g_cancels stops later ticks from clicking again in another progress window.
        if (g_busyMode == 2 && g_screenTable[0].packMade && g_screenTable[1].packMade && !g_cancels)
            EnumWindows(CancelProgress, 0);
        return 0;
    }
    return CallWindowProcA(g_frameProc, hwnd, message, wParam, lParam);
}

TEST_F(Standalone, CancelInTheThirdScreensProgressStopsMake) {
    Start("32");
    // Short lengths keep the make small, and clearing packMade means that a flag found set
    // afterwards comes from this make.
    for (int s = 0; s < 5; ++s) {
        g_screenTable[s].wipeInLength = 3;
        g_screenTable[s].holdLength = 3;
        g_screenTable[s].wipeOutLength = 3;
        g_screenTable[s].packMade = 0;
        AddText("Made", s);
    }
    g_cancels = 0;
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(g_mainFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMake)));
    cgtest::UseSystemClock();  // the timer runs on the clock while the make renders
    ::SetTimer(g_mainFrame->m_hWnd, kWatchMake, 1, nullptr);
    Command(ID_MAKE);
    ::KillTimer(g_mainFrame->m_hWnd, kWatchMake);
    // The timer is stopped before the old procedure returns, since WatchMake is what consumes its
    // ticks.
    SetWindowLongPtrA(g_mainFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    EXPECT_EQ(g_screenCount, 5);
    EXPECT_EQ(g_busyMode, 0);
    EXPECT_EQ(g_cancels, 1);
    EXPECT_EQ(g_screenTable[0].packMade, 1);
    EXPECT_EQ(g_screenTable[1].packMade, 1);
    // The cancelled screen, index 2, must stay unmade just like the two after it.
    for (int s = 2; s < 5; ++s) EXPECT_EQ(g_screenTable[s].packMade, 0) << s;
}

TEST_F(Standalone, ZeroLengthsBecomeOneBeforePlay) {
    // No frame is started here: the function is called directly on the tables. A single non-zero
    // screen and a single non-zero unit show that lengths already set are kept.
    for (ScreenRecord& s : g_screenTable) s.wipeInLength = 0;
    g_screenTable[7].wipeInLength = 30;
    auto* a = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 10, 10);
    auto* b = new CTitleUnit(nullptr, &g_fontTemplate, 0, 0, 10, 10);
    a->m_effectLength = 0;
    b->m_effectLength = 12;
    g_unitTable[0] = a;
    g_unitTable[1] = b;
    // The count has to match the two table entries for both units to be visited.
    g_unitCount = 2;
    FixZeroDurations();
    for (int s = 0; s < kMaxScreens; ++s) EXPECT_EQ(g_screenTable[s].wipeInLength, s == 7 ? 30 : 1) << s;
    EXPECT_EQ(a->m_effectLength, 1);
    EXPECT_EQ(b->m_effectLength, 12);
}

TEST_F(Standalone, WhileAPreviewRunsASecondOneAndTheModelCommandsAreRefused) {
    Start("32");
    AddText("Busy");
    // The busy state is set by hand instead of running a real preview, so the commands can be
    // tried without a loop in progress.
    g_busyMode = 1;
    EXPECT_EQ(StateOf(ID_EDIT_UNDO).enabled, 0);
    EXPECT_EQ(StateOf(ID_TITLE_PLAY).enabled, 0);
    const int units = g_unitCount;
    Command(ID_FILE_NEW);
    EXPECT_EQ(g_unitCount, units);
    Command(ID_PREVIEW);  // refused: nothing changes the busy state
    EXPECT_EQ(g_busyMode, 1);
    // Once the flag is cleared the play item must come back, which shows that it was the busy
    // state that disabled it.
    g_busyMode = 0;
    EXPECT_EQ(StateOf(ID_TITLE_PLAY).enabled, 1);
}

}  // namespace

namespace {

// A bottom-up 24-bit BMP of one colour.
void WriteFlatBmp(const fs::path& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and round up to 16,
    // while 16 pixels take 48 and need no padding.
    const int row = (w * 3 + 3) & ~3;
    // The pixels start after 54 bytes of headers, 14 for the file and 40 for the picture. A 16 by
    // 8 picture makes 54 + 48 * 8 = 438 bytes.
    std::vector<uint8_t> file(54 + size_t(row) * h, 0);
    // Copied bytewise because offsets such as 2 and 10 are not aligned for a 32-bit write.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B', file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    file[26] = 1, file[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &file[54 + size_t(y) * row + size_t(x) * 3];
            // BMP stores blue first, so the arguments are written in reverse order.
            p[0] = b, p[1] = g, p[2] = r;
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

}  // namespace

TEST_F(Standalone, TheDvePictureIsChosenLoadedAtFrameSizeAndCleared) {
    Start("none");
    EXPECT_EQ(StateOf(ID_DVE_LOAD).enabled, 0);  // no card, no DVE memory
    Stop();
    Start("32");
    ASSERT_TRUE(g_card && g_card->m_dveMemory);
    for (UINT id : {ID_DVE_CHOOSE_FILE, ID_DVE_LOAD, ID_DVE_CLEAR}) EXPECT_EQ(StateOf(id).enabled, 1) << id;
    WriteFlatBmp(Folder() / "dve.bmp", 16, 8, 0x20, 0x40, 0xC0);
    // The answer is queued before the command, because the file dialog opens and is answered
    // within it.
    cgtest::QueueFileDialogAnswer({WindowsName(Folder() / "dve.bmp")});
    Command(ID_DVE_CHOOSE_FILE);
    Command(ID_DVE_LOAD);
    const uint32_t* dve = static_cast<const uint32_t*>(g_card->m_dveMemory);
    // The frame holds red in the high byte of the colour, so 0x20, 0x40, 0xC0 reads as 0x2040C0;
    // the top byte is masked off.
    EXPECT_EQ(dve[0] & 0xFFFFFF, 0x2040C0u);
    EXPECT_EQ(dve[575 * 720 + 719] & 0xFFFFFF, 0x2040C0u);  // stretched over the frame
    Command(ID_DVE_CLEAR);
    EXPECT_EQ(dve[0], 0u);
    // The first and the last pixel of the frame are both checked, so a clear that covers just the
    // 16 by 8 area of the source would fail.
    EXPECT_EQ(dve[575 * 720 + 719], 0u);
}
