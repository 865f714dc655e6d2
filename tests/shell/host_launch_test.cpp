// Starting the editor as a host does: the launch entry, the hidden host dialog and its loop,
// and what the main frame's creation builds, reads and shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_run.h"
#include "model/card_record.h"
#include "model/settings_record.h"
#include "model/title_files.h"
#include "model/title_model.h"
#include "model/title_unit.h"
#include "platform/afx/win_app.h"
#include "platform/win/commctrl.h"
#include "platform/win/resource.h"
#include "resources/main_frame_ids.h"
#include "shell/host_dialog.h"

using namespace editortest;

namespace {

// A child's rectangle in its parent's client coordinates (right and bottom exclusive).
RECT ChildRect(HWND child) {
    // GetWindowRect gives screen coordinates. A null source window means the screen, and the count
    // of 2 makes MapWindowPoints convert the rectangle as its two corner points.
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A missing window ends this helper before a rectangle is read, but the calling test goes on with
// its next check. The text names the window in each failure.
void ExpectRect(HWND hwnd, int left, int top, int right, int bottom, const char* what) {
    ASSERT_TRUE(hwnd) << what;
    const RECT r = ChildRect(hwnd);
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right, right) << what;
    EXPECT_EQ(r.bottom, bottom) << what;
}

// Reads the top-level entries by position, from left to right, so the caller can index them in the
// order they appear on the bar.
std::vector<std::string> MenuBar(HWND frame) {
    std::vector<std::string> names;
    HMENU menu = ::GetMenu(frame);
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        ::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        names.push_back(text);
    }
    return names;
}

// The argument holds GBK bytes, while the registry store is UTF-8, so Chinese text has to pass
// through here before it is written there.
std::string Utf8(const char* gbk) { return GbkToUtf8(gbk); }

// The registry store (UTF-8) with the program folder value.
std::string RegistryText(const std::string& folder) {
    // Only the key line is converted here. The folder goes in as given, so a caller with Chinese
    // characters in it converts them first.
    return Utf8("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kmx(Podak)公司\\Quib字幕\\2.84]\n") + "ZolCGPath=" + folder + "\n";
}

using HostLaunch = EditorTest;

TEST_F(HostLaunch, AWrongIdentityIsRefusedWithNothingShown) {
    // A marker value that is compared and not used as a module. If the refused launch touched the
    // resource handle, the comparison below would show it.
    const HINSTANCE before = reinterpret_cast<HINSTANCE>(0x1234);
    AfxSetResourceHandle(before);
    g_hostKind = 0;
    EXPECT_EQ(Launch(kHostIdentity + 1), 0);
    EXPECT_EQ(AfxGetResourceHandle(), before);
    EXPECT_EQ(g_hostKind, 0);
    EXPECT_EQ(g_mainFrame, nullptr);
    EXPECT_EQ(g_hostDialog, nullptr);
    // Counts the top-level windows; the callback returns TRUE so that the enumeration goes on to
    // the end. Zero also rules out a hidden window left behind.
    int windows = 0;
    ::EnumWindows([](HWND, LPARAM p) -> BOOL { return ++*reinterpret_cast<int*>(p), TRUE; },
                  reinterpret_cast<LPARAM>(&windows));
    EXPECT_EQ(windows, 0);
    // Takes the marker away again, because the handle is global and would otherwise reach later
    // tests.
    AfxSetResourceHandle(nullptr);
}

TEST_F(HostLaunch, TheTestExportsShowTheHostKind) {
    g_hostKind = 0;
    EXPECT_EQ(ShowHostKind(), 1);
    // An empty step is enough: the frame is shown and closed again, and the launch has set
    // g_hostKind on the way.
    WhenShown([] {});
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(ShowHostKind(), 1);
    EXPECT_EQ(ShowHostText("clip"), 1);
    const auto& boxes = cgtest::MessageBoxes();
    // The boxes come in call order: "0" from before the launch, "11" from after it, which shows
    // that the host kind outlives the frame, then the given text as both message and caption.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "0");
    EXPECT_EQ(boxes[0].caption, "ok");
    EXPECT_EQ(boxes[0].buttons, UINT(MB_OKCANCEL));
    EXPECT_EQ(boxes[1].text, "11");
    EXPECT_EQ(boxes[2].text, "clip");
    EXPECT_EQ(boxes[2].caption, "clip");
    EXPECT_EQ(boxes[2].buttons, UINT(MB_OK));
}

// The start-up road on the test clock: hidden dialog, frame shown 60 ms later with the host's
// file opened once, and a loop that neither Enter, Esc nor a close request ends.
TEST_F(HostLaunch, TheHostDialogShowsTheFrameOnceAndOnlyTheFrameEndsIt) {
    // a screen file with one unit, named as the importer names the host's file
    const fs::path file = Folder() / "start.acg";
    // The file is made from the live model: one screen record and one unit are set up in the
    // global tables and saved from there.
    InitScreenRecord(&g_screenTable[0], 0);
    g_screenTable[0].kind = 0;
    g_unitTable[0] = new CTitleUnit(nullptr, nullptr, 100, 100, 300, 150);
    std::strcpy(g_unitTable[0]->m_text, "Hi");
    g_unitCount = 1;
    ASSERT_TRUE(SaveScreenFile(WindowsName(file).c_str(), 0));
    // Empties the model after saving, so the one unit counted later can only have come from the
    // file.
    cgtest::ResetTitleModel();
    g_hostNewTitle = 0;
    std::strcpy(g_hostFilePath, WindowsName(file).c_str());

    const DWORD start = GetTickCount();
    bool checked = false;
    // The handler is set directly, because it must also look at the time before the frame is
    // shown. It runs repeatedly: with no dialog yet, with the frame still hidden, and then with
    // the frame on screen.
    cgtest::SetIdleHandler([&] {
        if (!g_hostDialog) return;
        HWND dialog = g_hostDialog->m_hWnd;
        if (!FrameShown()) {
            RECT r;
            ::GetWindowRect(dialog, &r);
            // Two pixels from -10 reach only to -8, so the dialog lies wholly outside the screen.
            EXPECT_EQ(r.left, -10);
            EXPECT_EQ(r.top, -10);
            EXPECT_EQ(r.right - r.left, 2);
            EXPECT_EQ(r.bottom - r.top, 2);
            return;
        }
        if (checked) return;
        // Set before the checks, so that a further idle call returns at once instead of repeating
        // them and closing the frame again.
        checked = true;
        // The clock was read just before the launch, and 55 to 65 ms are accepted.
        EXPECT_NEAR(double(GetTickCount() - start), 60.0, 5.0);
        EXPECT_EQ(g_unitCount, 1);  // the file was opened once
        EXPECT_EQ(g_screenCount, 1);
        HWND frame = g_mainFrame->m_hWnd;
        RECT r;
        ::GetWindowRect(frame, &r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 1024);
        EXPECT_EQ(r.bottom, 768);
        EXPECT_EQ(::GetFocus(), frame);
        // IDOK and IDCANCEL are the commands a dialog gets for Enter and Esc. Neither they nor the
        // close request may destroy the window, as the two checks below confirm.
        for (WPARAM command : {WPARAM(IDOK), WPARAM(IDCANCEL)}) ::SendMessageA(dialog, WM_COMMAND, command, 0);
        ::SendMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(::IsWindow(dialog));
        EXPECT_FALSE(g_hostDialog->MayClose());
        // one editor at a time
        EXPECT_EQ(Launch(), 0);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Launch(), 1);
    // Guards against an empty pass: had the frame not been shown, none of the checks inside the
    // handler would have run.
    EXPECT_TRUE(checked);
    EXPECT_EQ(g_mainFrame, nullptr);
    EXPECT_EQ(g_hostDialog, nullptr);
    EXPECT_EQ(g_titleWnd, nullptr);
    EXPECT_EQ(g_unitCount, 0);

    // a new title opens nothing, whatever the path holds
    g_hostNewTitle = 1;
    // The path names the same file that loaded above, so a count of 0 is owed to the new-title
    // flag and not to an empty path.
    std::strcpy(g_hostFilePath, WindowsName(file).c_str());
    WhenShown([] { EXPECT_EQ(g_unitCount, 0); });
    EXPECT_EQ(Launch(), 1);
}

// What the frame is made of, hosted: windows at their places, the menu bar without the card,
// no card, the hosted card record, fonts of new units, the program folder from the registry.
TEST_F(HostLaunch, TheFrameBuildsItsWindowsAndReadsItsSettingsHosted) {
    // "C:\" and 123 letters make 126 bytes. The next character takes two bytes in GBK, the 127th
    // and 128th, so the stored path must end before it; the check stands near the end of the step.
    WriteText(Folder() / "registry.txt", RegistryText("C:\\" + std::string(123, 'a') + Utf8("字幕")));
    WriteText(Folder() / "Zol_CG.ini", "[Zol_CG]\nOEM_FrameWnd_Title=Studio Titles\n");
    WhenShown([] {
        HWND frame = g_mainFrame->m_hWnd;
        char title[64] = "";
        ::GetWindowTextA(frame, title, sizeof title);
        EXPECT_STREQ(title, "Studio Titles");
        const std::vector<std::string> menus = MenuBar(frame);
        // Ends the step on another count, because entries 4 and 5 are read by index below.
        ASSERT_EQ(menus.size(), 7u);
        for (const std::string& name : menus) EXPECT_EQ(name.find("字幕卡"), std::string::npos) << name;
        EXPECT_EQ(menus[4], "非编工具(Tools)");
        EXPECT_EQ(menus[5], "参数(Parameter)");

        // 800 - 80 = 720 and 606 - 30 = 576, the same size as the frame picture checked further
        // down. The strip ends at 79, one pixel before this window, and the panel starts at 802,
        // two pixels after it.
        ExpectRect(::GetDlgItem(frame, IDC_TITLE_WND), 80, 30, 800, 606, "title window");
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(frame, IDC_TITLE_WND)));
        ExpectRect(g_mainFrame->AttrPanel().m_hWnd, 802, 30, 1024, 606, "panel");
        ExpectRect(::GetDlgItem(frame, IDC_SCREEN_STRIP), 0, 128, 79, 603, "strip");
        ExpectRect(::GetDlgItem(frame, IDC_MODE_PICTURE_LEFT), 1, 606, 80, 721, "left picture");
        ExpectRect(::GetDlgItem(frame, IDC_MODE_PICTURE_RIGHT), 802, 606, 1016, 721, "right picture");
        // The two pictures are windows of their own; being disabled, they take no mouse or
        // keyboard input.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(frame, IDC_MODE_PICTURE_LEFT)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(frame, IDC_MODE_PICTURE_RIGHT)));
        EXPECT_EQ(::GetDlgCtrlID(g_mainFrame->UnitToolBar()->m_hWnd), IDW_UNIT_TOOLS);

        EXPECT_EQ(g_card, nullptr);
        EXPECT_EQ(g_cardSurface, nullptr);
        EXPECT_EQ(g_outputMode, 0);
        const CardRecord& card = g_mainFrame->CardRecordCopy();
        // These are the values used when no settings file can be read, as here, where the program
        // folder does not exist. Both arrays must keep the same order and the length 11 used by
        // the loop.
        const int expected[] = {176, 123, 83, 72, 24, 15, 66, 2, 0, 0, 1};
        const int got[] = {card.videoGain, card.brightness, card.contrast, card.saturation, card.horizontalPhase,
                           card.keyDelay, card.subcarrierPhase, card.keyState, card.timeBase, card.signalSource,
                           card.genlock};
        for (int i = 0; i < 11; ++i) EXPECT_EQ(got[i], expected[i]) << "card field " << i;

        EXPECT_STREQ(g_fontTemplate.faceChinese, "宋体");
        EXPECT_STREQ(g_fontTemplate.faceWestern, "Arial");
        EXPECT_EQ(g_fontTemplate.charsetChinese, 134);
        EXPECT_EQ(g_fontTemplate.pitchChinese, 34);
        EXPECT_EQ(g_fontTemplate.charsetWestern, 0);
        EXPECT_EQ(g_fontTemplate.pitchWestern, 0);
        EXPECT_GT(g_fontList.count, 0);

        // 126 single bytes fit before a double-byte character that would not
        EXPECT_EQ(std::string(g_programDir), "C:\\" + std::string(123, 'a'));
        const BITMAPINFOHEADER* picture = g_mainFrame->FramePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->biWidth, 720);
        EXPECT_EQ(picture->biHeight, 576);
        EXPECT_EQ(picture->biBitCount, 24);
        // A row takes 720 * 3 = 2160 bytes, already a multiple of 4, so the size needs no padding:
        // 1244160 bytes in all.
        EXPECT_EQ(picture->biSizeImage, 720u * 576 * 3);
    });
    EXPECT_EQ(Launch(), 1);
    // the program folder the registry names does not exist: the settings cannot be written
    // at closing, and the operator is told so once
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_NE(cgtest::MessageBoxes()[0].text.find("Zol_CG.sys"), std::string::npos);
}

// Zol_CG.sys in the program folder: the card record into the frame's copy, a settings
// record of the wrong magic reset to the defaults, the compressor options cleared.
TEST_F(HostLaunch, TheSettingsFileIsReadAndItsRecordChecked) {
    // Points the program folder at the test's own folder, where the settings file below is then
    // found.
    WriteText(Folder() / "registry.txt", RegistryText(WindowsName(Folder())));
    SettingsFile settings{};
    settings.card.videoGain = 300;
    settings.card.timeBase = 1;
    // The size is right and only the magic is wrong, so the reset can be put down to the magic
    // alone.
    settings.settings.size = kSettingsRecordSize;
    settings.settings.magic = 0x1234;
    // 9 and 77 are marks: both must be gone after the launch, which shows that the record was
    // reset and not just given a new magic.
    settings.settings.compressorOptions[0] = 9;
    settings.settings.holdLength = 77;
    WriteText(Folder() / "Zol_CG.sys", std::string(reinterpret_cast<const char*>(&settings), sizeof settings));
    WhenShown([] {
        // The card record is taken over although the settings record in the same file is refused;
        // the two are judged separately.
        EXPECT_EQ(g_mainFrame->CardRecordCopy().videoGain, 300);
        EXPECT_EQ(g_mainFrame->CardRecordCopy().timeBase, 1);
        EXPECT_EQ(g_settings.size, kSettingsRecordSize);
        EXPECT_EQ(g_settings.magic, kSettingsMagic);
        // The file held 0 for this and the field choice, so 100 and 1 come from the defaults.
        EXPECT_EQ(g_settings.wipeInLength, 100);
        EXPECT_EQ(g_settings.fieldChoice, 1);
        EXPECT_EQ(g_settings.holdLength, 0);
        EXPECT_EQ(g_settings.compressorOptions[0], 0);
    });
    EXPECT_EQ(Launch(), 1);
    // a file cut short leaves the defaults
    WriteText(Folder() / "Zol_CG.sys", std::string(reinterpret_cast<const char*>(&settings), 10));
    // The local record still holds a gain of 300, but only its first 10 bytes were written, so the
    // default 176 must appear. The short file is written after the first launch has ended, since
    // closing writes the settings too.
    WhenShown([] { EXPECT_EQ(g_mainFrame->CardRecordCopy().videoGain, 176); });
    EXPECT_EQ(Launch(), 1);
}

// A frame that cannot be made ends the launch with 0 and leaves no frame behind.
TEST_F(HostLaunch, AFrameThatCannotBeMadeEndsTheLaunchWithZero) {
    // Resources are registered per module, and the module is found through the address of a
    // function that belongs to it.
    HMODULE own = ModuleFromAddress(reinterpret_cast<const void*>(&LaunchEditor));
    HRSRC menu = FindResourceA(own, MAKEINTRESOURCEA(IDR_MAINFRAME), RT_MENU);
    ASSERT_TRUE(menu);
    // The real menu's bytes and size are taken before the replacement, because they are needed to
    // register it again afterwards.
    const void* data = LockResource(LoadResource(own, menu));
    const DWORD size = SizeofResource(own, menu);
    // Two zero bytes are too short for a menu, so the frame's creation fails. Being static, they
    // stay valid for as long as the registration may point at them.
    static const char broken[2] = {0, 0};
    RegisterResource(reinterpret_cast<const void*>(&LaunchEditor), RT_MENU, MAKEINTRESOURCEA(IDR_MAINFRAME), broken,
                     sizeof broken);
    bool shown = false;
    // Remembers whether the frame was on screen at any idle moment, even if it had gone again by
    // the end.
    cgtest::SetIdleHandler([&] { shown = shown || FrameShown(); });
    EXPECT_EQ(Launch(), 0);
    // Must follow the failing launch: the registration is global, and with the broken menu the
    // launch at the end of this test would fail as well.
    RegisterResource(reinterpret_cast<const void*>(&LaunchEditor), RT_MENU, MAKEINTRESOURCEA(IDR_MAINFRAME), data,
                     size);
    EXPECT_FALSE(shown);
    EXPECT_EQ(g_mainFrame, nullptr);
    EXPECT_EQ(g_hostDialog, nullptr);
    // and the next launch works again
    WhenShown([] {});
    EXPECT_EQ(Launch(), 1);
}

// The bottom area per screen kind: page host, mode buttons, left picture and page base.
TEST_F(HostLaunch, TheBottomAreaFollowsTheScreenKind) {
    WhenShown([] {
        HWND frame = g_mainFrame->m_hWnd;
        auto button = [&](int page) { return ::GetDlgItem(frame, int(CMainFrame::kModeButtonIds[page])); };
        // title: one column of four, the page-1 button down after a click
        ExpectRect(::GetDlgItem(frame, IDC_PAGE_HOST), 78, 606, 800, 740, "page host, title");
        // Listed by page, not from top to bottom: down the column the pages are 0, 2, 1, 3 at 612,
        // 639, 666 and 693. Each button is 25 high, which leaves a gap of 2.
        const int titleY[4] = {612, 666, 639, 693};
        for (int page = 0; page < 4; ++page) {
            ExpectRect(button(page), 16, titleY[page], 72, titleY[page] + 25, "title button");
            EXPECT_TRUE(::IsWindowVisible(button(page)));
        }
        EXPECT_FALSE(::IsWindowVisible(button(4)));
        EXPECT_FALSE(::IsWindowVisible(button(5)));
        EXPECT_TRUE(g_mainFrame->ModeButton(0).GetCheck());
        cgtest::Click(button(2), 10, 10);
        // The click goes through the message queue, so the choice changes only after pumping.
        cgtest::PumpPending();
        EXPECT_EQ(g_mainFrame->TitlePageChoice(), 2);
        EXPECT_TRUE(g_mainFrame->ModeButton(2).GetCheck());
        EXPECT_FALSE(g_mainFrame->ModeButton(0).GetCheck());

        struct Case {
            int kind, pageBase;
            UINT leftPicture;
            bool titleButtons;
        };
        // Each row gives the kind, page base, left picture and whether the first four buttons
        // show. Kind 0 must stay last, because the check after the loop needs a title screen.
        const Case cases[] = {{1, 5, IDB_LEFT_CRAWL, false},   {2, 6, IDB_LEFT_ROLL, false},
                              {3, 7, IDB_LEFT_LYRICS, false},  {4, 8, IDB_LEFT_TITLE, true},
                              {5, 14, IDB_LEFT_KARAOKE, false}, {6, 15, IDB_LEFT_SPORTS, false},
                              {0, 0, IDB_LEFT_TITLE, true}};
        for (const Case& c : cases) {
            // Screen 1 takes on each kind in turn, and the same switch from 0 to 1 is made each
            // time, so the bottom area must follow the kind and not the screen number.
            g_screenTable[1].kind = c.kind;
            g_mainFrame->SwitchScreen(0, 1);
            EXPECT_EQ(g_modePageBase, c.pageBase) << c.kind;
            EXPECT_EQ(g_mainFrame->LeftPictureId(), int(c.leftPicture)) << c.kind;
            EXPECT_EQ(g_currentScreenKind, c.kind);
            for (int page = 0; page < 4; ++page) EXPECT_EQ(::IsWindowVisible(button(page)) != 0, c.titleButtons);
            if (c.kind == 4) {
                ExpectRect(::GetDlgItem(frame, IDC_PAGE_HOST), 108, 606, 808, 740, "page host, animation");
                // Two columns, at 7 and 60, with rows 34 apart. Pages 0 and 1 share the top row;
                // then 2 and 3 go down the left column and 4 and 5 down the right.
                const POINT at[6] = {{7, 620}, {60, 620}, {7, 654}, {7, 688}, {60, 654}, {60, 688}};
                for (int page = 0; page < 6; ++page) {
                    ExpectRect(button(page), at[page].x, at[page].y, at[page].x + 56, at[page].y + 25, "ani button");
                    EXPECT_TRUE(::IsWindowVisible(button(page)));
                    // Page 0 is down here although page 2 was clicked on the title screen, so the
                    // animation screen does not take over the title's choice.
                    EXPECT_EQ(g_mainFrame->ModeButton(page).GetCheck(), page == 0);
                }
            } else {
                ExpectRect(::GetDlgItem(frame, IDC_PAGE_HOST), 78, 606, 800, 740, "page host");
                EXPECT_FALSE(::IsWindowVisible(button(4)));
                EXPECT_FALSE(::IsWindowEnabled(button(5)));
            }
        }
        // back on a title screen the title page choice holds
        EXPECT_TRUE(g_mainFrame->ModeButton(2).GetCheck());
    });
    EXPECT_EQ(Launch(), 1);
}

TEST_F(HostLaunch, PersonButtonsShowWhereEachPersonsCaptionIs) {
    WhenShown([] {
        g_screenTable[2].kind = 3;
        // Adds a unit for one person: the tag is the person's number, while screen and item say
        // where the caption is. Table and count grow together, so the slots stay without gaps.
        auto unit = [](int tag, int screen, int item) {
            CTitleUnit* u = new CTitleUnit(nullptr, nullptr, 0, 0, 10, 10);
            u->m_tag = tag;
            u->m_screen = screen;
            u->m_item = item;
            g_unitTable[g_unitCount++] = u;
        };
        unit(1, 2, 1);
        unit(2, 0, 0);
        unit(3, 2, 0);
        g_mainFrame->ShowScreen(2, 1);
        EXPECT_EQ(g_currentItem, 1);
        // Screen 2 is shown at item 1. Person 1 is exactly there and gets 2. Person 2 is on
        // another screen and person 3 on the same screen at item 0, so both get 1. Person 4 has no
        // unit and gets 0.
        EXPECT_EQ(g_mainFrame->PersonButtonState(1), 2);
        EXPECT_EQ(g_mainFrame->PersonButtonState(2), 1);
        EXPECT_EQ(g_mainFrame->PersonButtonState(3), 1);
        EXPECT_EQ(g_mainFrame->PersonButtonState(4), 0);
    });
    EXPECT_EQ(Launch(), 1);
}

// The unit-tool bar: the tools choose the tool; the card tool, without a ready card, shows
// grey; menu commands with a handler are not grey.
TEST_F(HostLaunch, ToolsAndMenuCommandsWithoutAHandlerAreGrey) {
    WhenShown([] {
        HWND frame = g_mainFrame->m_hWnd;
        HWND bar = g_mainFrame->UnitToolBar()->m_hWnd;
        EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONCHECKED, ID_TOOL_SELECT, 0));
        EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONENABLED, ID_TOOL_RECTANGLE, 0));
        EXPECT_FALSE(::SendMessageA(bar, TB_ISBUTTONENABLED, ID_TOOL_CARD_SET, 0));
        RECT button;
        // TB_GETITEMRECT takes a button's index, not its command, so the command is turned into an
        // index first.
        const int text = int(::SendMessageA(bar, TB_COMMANDTOINDEX, ID_TOOL_TEXT, 0));
        ::SendMessageA(bar, TB_GETITEMRECT, WPARAM(text), reinterpret_cast<LPARAM>(&button));
        cgtest::Click(bar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
        cgtest::PumpPending();
        EXPECT_EQ(g_currentTool, 1);
        EXPECT_TRUE(::SendMessageA(bar, TB_ISBUTTONCHECKED, ID_TOOL_TEXT, 0));
        EXPECT_FALSE(::SendMessageA(bar, TB_ISBUTTONCHECKED, ID_TOOL_SELECT, 0));
        // three buttons a row
        RECT first, fourth;
        ::SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        ::SendMessageA(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&fourth));
        // With three buttons to a row, index 3 begins the second one: the same left edge as index
        // 0, but further down.
        EXPECT_EQ(fourth.left, first.left);
        EXPECT_GT(fourth.top, first.top);

        // Opening a popup sends WM_INITMENUPOPUP, and the frame sets the grey states in answer to
        // it. The message is sent by hand, as no menu is really opened.
        HMENU file = ::GetSubMenu(::GetMenu(frame), 0);
        ::SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        // GetMenuState returns -1 for a command the menu lacks, which has the grey bit set, so a
        // missing entry fails these checks as well.
        EXPECT_FALSE(::GetMenuState(file, ID_SAVE_IMAGE, MF_BYCOMMAND) & MF_GRAYED);  // has its handler
        EXPECT_FALSE(::GetMenuState(file, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(::GetMenuState(file, ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(::GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(::GetMenuState(file, ID_FILE_SAVE_AS, MF_BYCOMMAND) & MF_GRAYED);
    });
    EXPECT_EQ(Launch(), 1);
    // The chosen tool is a global that outlives the frame; closing does not set it back.
    EXPECT_EQ(g_currentTool, 1);
}

// A screen under 1024 x 768: the message, then the frame closes itself and the launch ends.
TEST_F(HostLaunch, ASmallScreenShowsTheMessageAndCloses) {
    const SIZE normal{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    // The first size is too small both ways, the second by a single row, which tests the exact
    // limit in height.
    for (SIZE screen : {SIZE{800, 600}, SIZE{1024, 767}}) {
        cgtest::ClearMessageBoxes();
        cgtest::SetNullScreenSize(screen.cx, screen.cy);
        bool shown = false;
        cgtest::SetIdleHandler([&] { shown = shown || FrameShown(); });
        // The result is 1, unlike a frame that cannot be made: here the frame is created and then
        // closes itself.
        EXPECT_EQ(Launch(), 1);
        // The screen size is global to the null display, so it is put back before an ASSERT can
        // leave the test.
        cgtest::SetNullScreenSize(normal.cx, normal.cy);
        EXPECT_FALSE(shown);
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(cgtest::MessageBoxes()[0].text,
                  "请将屏幕分辨率设置为1024*768以上,\n外观设置为Window标准,\n字体设置为小字体!");
        EXPECT_EQ(cgtest::MessageBoxes()[0].icon, UINT(MB_ICONSTOP));
        EXPECT_EQ(g_mainFrame, nullptr);
        EXPECT_EQ(g_titleWnd, nullptr);
    }
}

}  // namespace
