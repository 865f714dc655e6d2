// Dialogs from compiled templates, the class library's dialogs with data exchange, keyboard
// navigation, and frames whose menus and accelerators reach their handlers.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/afx/afx.h"
#include "templates/test_ids.h"
#include "window_fixture.h"

namespace {

using Dialogs = WindowTest;

// Gives a control's window rectangle in the dialog's client coordinates. GetWindowRect answers in
// screen coordinates, and MapWindowPoints converts the RECT as two points, which is why the count
// is 2.
RECT ClientRectOf(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// How many pixels of a client rectangle differ from the colour at its top-left corner.
int Marks(HWND dialog, RECT r) {
    int w, h;
    // The pixels cover the whole window, caption and borders included, in rows of w, so a client
    // rectangle can't index them directly.
    std::vector<uint32_t> px = cgtest::WindowPixels(dialog, &w, &h);
    RECT wr;
    GetWindowRect(dialog, &wr);
    POINT o{0, 0};
    ClientToScreen(dialog, &o);
    // Shifts the rectangle by the distance from the window's corner to its client origin, which
    // turns client coordinates into image coordinates.
    OffsetRect(&r, o.x - wr.left, o.y - wr.top);
    int n = 0;
    // The background is read from the picture rather than assumed, so the top-left pixel of the
    // rectangle must be free of text or drawing for the count to mean anything.
    uint32_t bg = px[size_t(r.top) * w + r.left];
    for (int y = r.top; y < r.bottom && y < h; ++y)
        for (int x = r.left; x < r.right && x < w; ++x) n += px[size_t(y) * w + x] != bg;
    return n;
}

// The test plays the operator inside a modal loop: each step runs when the loop is idle.
void Script(std::vector<std::function<void()>> steps) {
    // The handler outlives this call, so the steps and the position live on the heap and are
    // shared by every copy of the handler. What a step captures by reference must last until the
    // modal loop has ended.
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    cgtest::SetIdleHandler([shared, next] {
        // The position moves on before the step runs, so a step that itself causes another idle
        // moment leads to the next step and not to a repeat. After the last step the handler does
        // nothing.
        if (*next < shared->size()) (*shared)[(*next)++]();
    });
}

// Steps look the dialog up when they run, because its window doesn't exist yet when the script is
// written, before DoModal.
HWND Active() { return GetActiveWindow(); }

// A dialog over the settings template whose members are loaded into the controls on opening and
// read back on OK. The tests compare these members before and after DoModal to see what was saved.
class CSettingsDlg : public CDialog {
public:
    CSettingsDlg() : CDialog(IDD_SETTINGS) {}
    CString m_name;
    int m_count = 5;
    int m_loop = 0;
    int m_choice = 0;
    int initCalls = 0;
    BOOL OnInitDialog() override {
        ++initCalls;
        return CDialog::OnInitDialog();
    }
    // One routine serves both directions, loading and saving, as the exchange object decides. Each
    // DDV check must directly follow the DDX call of its own field, because a failed check returns
    // the focus to the field exchanged last. The radio value is an index counted from IDC_FIRST,
    // so the third button gives 2.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_NAME, m_name);
        DDV_MaxChars(dx, m_name, 8);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 1, 99);
        DDX_Check(dx, IDC_LOOP, m_loop);
        DDX_Radio(dx, IDC_FIRST, m_choice);
    }
};

// Clicks the middle of a control, in that control's own client coordinates, so the real mouse path
// is used instead of a sent command.
void ClickItem(HWND dialog, int id) {
    RECT r;
    GetClientRect(GetDlgItem(dialog, id), &r);
    cgtest::Click(GetDlgItem(dialog, id), r.right / 2, r.bottom / 2);
}

}  // namespace

TEST_F(Dialogs, TemplateLaysOutAndPaintsItsControls) {
    // With no dialog procedure and no parent, everything seen here comes from the template and the
    // default handling.
    HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_SETTINGS), nullptr, nullptr, 0);
    ASSERT_TRUE(d);
    ShowWindow(d, SW_SHOW);
    // Lets the queued paint messages run before any pixels are read.
    cgtest::PumpPending();
    char caption[64];
    GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "播出设置");
    // dialog units through the template's font
    RECT units{55, 10, 100, 14};  // place and size of the name field
    // MapDialogRect scales left and right by the horizontal unit and top and bottom by the
    // vertical one, so a width and height held in the last two members convert correctly too. With
    // a base width of 8, 55 becomes 110 and 100 becomes 200.
    MapDialogRect(d, &units);
    RECT name = ClientRectOf(d, IDC_NAME);
    EXPECT_EQ(name.left, units.left);
    EXPECT_EQ(name.top, units.top);
    EXPECT_EQ(name.right - name.left, units.right);
    EXPECT_EQ(name.bottom - name.top, units.bottom);
    LONG base = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(base), 3);
    RECT client;
    GetClientRect(d, &client);
    RECT ok = ClientRectOf(d, IDOK), cancel = ClientRectOf(d, IDCANCEL);
    EXPECT_GT(ok.top, name.bottom);
    EXPECT_LE(cancel.right, client.right);
    EXPECT_LE(ok.bottom, client.bottom);
    // what shows: the captions' text and the buttons' faces
    RECT label = ClientRectOf(d, -1);
    // An empty area would count 0 marks. The limits only ask that something was drawn, so the
    // exact shape of the letters doesn't matter.
    EXPECT_GT(Marks(d, label), 20);
    EXPECT_GT(Marks(d, ok), 50);
    EXPECT_GT(Marks(d, ClientRectOf(d, IDC_LOOP)), 20);
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(d, &w, &h);
    // The sample is taken at row 10 in the middle column, which must stay inside the caption bar
    // and clear of the caption's text.
    EXPECT_EQ(px[size_t(10) * w + w / 2], 0x0A246Au);  // the caption bar of the active dialog
    std::string file = std::string(std::getenv("ZOLCG_SYSTEM_DIR")) + "/settings.bmp";
    ASSERT_TRUE(WriteWindowImage(d, file.c_str()));
    // A 24-bit bitmap has 54 bytes of headers and then rows padded to a multiple of 4 bytes. A
    // width of 5 needs 15 bytes, stored as 16.
    EXPECT_EQ(std::filesystem::file_size(file), size_t(54 + ((w * 3 + 3) & ~3) * h));
    DestroyWindow(d);
}

TEST_F(Dialogs, ModalDialogTakesTypedFieldsAndClicks) {
    CSettingsDlg dlg;
    dlg.m_name = "初值";
    // OK is clicked in a step of its own, so the loop has taken the typed text and the earlier
    // clicks before the fields are saved.
    Script({
        [] {
            HWND d = Active();
            char text[32];
            GetDlgItemTextA(d, IDC_NAME, text, sizeof text);
            EXPECT_STREQ(text, "初值");  // loaded by OnInitDialog
            SetFocus(GetDlgItem(d, IDC_NAME));
            // Selects the whole field, so the typed text replaces the initial name instead of
            // being added to it.
            SendDlgItemMessageA(d, IDC_NAME, EM_SETSEL, 0, -1);
            cgtest::TypeText("字幕ab");
            // The blanks around the number must be ignored when it is read back as 42.
            SetDlgItemTextA(d, IDC_COUNT, " 42 ");
            ClickItem(d, IDC_LOOP);
            ClickItem(d, IDC_THIRD);
        },
        [] { ClickItem(Active(), IDOK); },
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_STREQ(LPCSTR(dlg.m_name), "字幕ab");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(dlg.m_loop, 1);
    EXPECT_EQ(dlg.m_choice, 2);
    // The window is gone after DoModal, yet the members still hold the result, so they are the
    // only way to read the fields here.
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(cgtest::MessageBoxes().empty());
}

TEST_F(Dialogs, ValidationFailureKeepsTheDialogOpenWithTheLibrarysMessage) {
    // The first two cases fail on the count, by range and by form. The third fails on the name:
    // nine double-byte characters exceed 8 whether bytes or characters are counted.
    struct Case {
        const char* name;
        const char* count;
        const char* message;
    } cases[] = {
        {"ok", "500", "Please enter an integer between 1 and 99."},
        {"ok", "4x", "Please enter an integer."},
        {"九个字的名字太长了", "3", "Please enter no more than 8 characters."},
    };
    for (const Case& k : cases) {
        // The record of message boxes grows across cases, so it is emptied for the size check
        // below to count this case alone.
        cgtest::ClearMessageBoxes();
        CSettingsDlg dlg;
        bool stayedOpen = false;
        HWND focusAfter = nullptr, countField = nullptr;
        Script({
            [&] {
                SetDlgItemTextA(Active(), IDC_NAME, k.name);
                SetDlgItemTextA(Active(), IDC_COUNT, k.count);
                // Puts the focus on a control that is not at fault, so finding it on the bad field
                // later proves that the validation moved it. Return on a check box still goes to
                // the default button.
                SetFocus(GetDlgItem(Active(), IDC_LOOP));
                cgtest::PressKey(VK_RETURN);  // the default button
            },
            [&] {
                HWND d = Active();
                stayedOpen = IsWindowVisible(d) && GetDlgItem(d, IDOK);
                focusAfter = GetFocus();
                // The name "ok" marks the cases where the count is wrong; otherwise the name field
                // should have the focus.
                countField = GetDlgItem(d, std::string(k.name) == "ok" ? IDC_COUNT : IDC_NAME);
                // Both fields are corrected, so the second OK passes and DoModal can return.
                // Without this the loop would have no way to end.
                SetDlgItemTextA(d, IDC_NAME, "x");
                SetDlgItemTextA(d, IDC_COUNT, "7");
                ClickItem(d, IDOK);
            },
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << k.count;
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(focusAfter, countField) << k.count;
        // Exactly one box means that the corrected second attempt raised no further message. The
        // assertion also guards the [0] below.
        ASSERT_EQ(cgtest::MessageBoxes().size(), 1u) << k.count;
        EXPECT_EQ(cgtest::MessageBoxes()[0].text, k.message);
        EXPECT_EQ(cgtest::MessageBoxes()[0].icon, UINT(MB_ICONEXCLAMATION));
        EXPECT_EQ(dlg.m_count, 7);
    }
}

TEST_F(Dialogs, KeyboardMovesAmongTabStopsAndRadioGroupsAndEscCancels) {
    CSettingsDlg dlg;
    std::vector<int> tabOrder;
    int afterArrow = 0;
    UINT secondChecked = 0;
    // each key is taken by the dialog's own loop before the next step
    std::vector<std::function<void()>> steps;
    // Six stops make a full round, and the seventh step shows the wrap back to the name. Each step
    // notes the focus before pressing Tab. The radio group counts as one stop, entered at its
    // checked button.
    for (int i = 0; i < 7; ++i)
        steps.push_back([&] {
            tabOrder.push_back(GetDlgCtrlID(GetFocus()));
            cgtest::PressKey(VK_TAB);
        });
    // An arrow key moves inside the radio group and checks the button it reaches, unlike Tab,
    // which leaves the group.
    steps.push_back([] {
        SetFocus(GetDlgItem(Active(), IDC_FIRST));
        cgtest::PressKey(VK_RIGHT);
    });
    steps.push_back([&] {
        afterArrow = GetDlgCtrlID(GetFocus());
        secondChecked = IsDlgButtonChecked(Active(), IDC_SECOND);
        cgtest::PressKey(VK_ESCAPE);
    });
    Script(steps);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(tabOrder, (std::vector<int>{IDC_NAME, IDC_COUNT, IDC_LOOP, IDC_FIRST, IDOK, IDCANCEL, IDC_NAME}));
    EXPECT_EQ(afterArrow, IDC_SECOND);
    EXPECT_EQ(secondChecked, UINT(BST_CHECKED));
    EXPECT_EQ(dlg.m_choice, 0);  // cancelled: nothing saved
}

TEST_F(Dialogs, ModalDialogDisablesItsOwnerUntilItEnds) {
    HWND owner = TopLevel();
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    CSettingsDlg dlg;
    // The owner has to be set before DoModal, which creates the window and disables the owner.
    dlg.m_pParentWnd = ownerWnd;
    BOOL ownerEnabledInside = TRUE;
    Script({[&] {
        ownerEnabledInside = IsWindowEnabled(owner);
        cgtest::Click(owner, 5, 5);  // refused while the dialog runs
        // Closing the dialog counts as cancelling, hence the IDCANCEL below.
        PostMessageA(Active(), WM_CLOSE, 0, 0);
    }});
    // Drops the messages seen during setup, so the button check below covers only the time the
    // dialog was running.
    SeenMessages().clear();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(Of(WM_LBUTTONDOWN, owner).empty());
    // Activation can return to the owner only if it is enabled again before the dialog's window
    // goes away.
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Dialogs, ModalLoopsSeeTheirEndAtOnceAndAltF4ClosesThem) {
    // ended from the loop's idle moment, where no input will come: the loop wakes to see it
    int calls = 0;
    cgtest::SetIdleHandler([&] {
        ++calls;
        EndDialog(Active(), 7);
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_SETTINGS), nullptr, nullptr, 0), 7);
    // One call shows that the loop noticed its end before going idle a second time.
    EXPECT_EQ(calls, 1);
    CSettingsDlg dlg;
    calls = 0;
    cgtest::SetIdleHandler([&] {
        ++calls;
        dlg.EndDialog(8);
    });
    EXPECT_EQ(dlg.DoModal(), 8);
    EXPECT_EQ(calls, 1);
    // Alt+F4 with the focus on a field, before any click
    int focused = 0;
    Script({[&] {
        focused = GetDlgCtrlID(GetFocus());
        // F4 pressed while the menu key is held arrives as a system key, which closes the window
        // and so cancels the dialog. The key is released again so that later input is not read as
        // Alt combinations.
        cgtest::KeyDown(VK_MENU);
        cgtest::PressKey(VK_F4);
        cgtest::KeyUp(VK_MENU);
    }});
    CSettingsDlg closed;
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    EXPECT_EQ(focused, IDC_NAME);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // it ended, not ran dry
}

TEST_F(Dialogs, MissingTemplateFailsCleanly) {
    CDialog dlg(9999);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9999), nullptr, nullptr, 0), -1);
    // The data stops after six bytes, so the template can't be read in full. Being static, the
    // bytes and the marker keep valid addresses after the test has ended.
    static const uint8_t damaged[] = {'C', 'G', 'D', '1', 0, 0};
    static const char marker = 0;
    ASSERT_TRUE(RegisterResource(&marker, RT_DIALOG, MAKEINTRESOURCEA(9998), damaged, sizeof damaged));
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9998), nullptr, nullptr, 0), nullptr);
    CDialog cut(9998);
    // A template that exists but can't be read gives the same -1 as a missing one, and no modal
    // loop is started.
    EXPECT_EQ(cut.DoModal(), -1);
}

// ---- frames, menus and accelerators ----

namespace {

// A frame that records the commands reaching it. The list is static and therefore shared between
// tests, so a test that compares it has to clear it first.
class CTestFrame : public CFrameWnd {
public:
    // kept outside the object: the frame deletes itself with its window
    static inline std::vector<UINT> commands;
    int gridUpdates = 0;
    LRESULT privateResult = 0;
    DECLARE_MESSAGE_MAP()
    afx_msg void OnFileOpen() { commands.push_back(ID_FILE_OPEN); }
    afx_msg void OnTitlePlay() { commands.push_back(ID_TITLE_PLAY); }
    // Clears the check mark that the menu resource sets on the grid item, so a test can tell from
    // the menu state that the handler ran.
    afx_msg void OnUpdateGrid(CCmdUI* ui) {
        ++gridUpdates;
        ui->SetCheck(0);
    }
    afx_msg LRESULT OnPrivate(WPARAM w, LPARAM l) { return LRESULT(w + l); }
};

// There is deliberately no entry for ID_EDIT_DELETE in this map: an item without a handler is what
// the pop-up update has to disable.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_TITLE_PLAY, OnTitlePlay)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, OnUpdateGrid)
    ON_MESSAGE(WM_USER + 0x122, OnPrivate)
END_MESSAGE_MAP()

struct FrameApp : CWinApp {
    FrameApp() : CWinApp("frame test") {}
};

}  // namespace

TEST_F(Dialogs, FrameMenusAndAcceleratorsReachTheirHandlers) {
    FrameApp app;
    CTestFrame::commands.clear();
    // Created with new and not deleted here, because the frame frees itself when its window is
    // destroyed.
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAIN_MENU));
    app.m_pMainWnd = frame;
    // The handle is copied because the frame object no longer exists after Run, when the window is
    // checked.
    HWND hwnd = frame->m_hWnd;
    frame->MoveWindow(0, 0, 400, 300);
    frame->ShowWindow(SW_SHOW);
    char title[64];
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "字幕主窗");
    EXPECT_EQ(frame->SendMessage(WM_USER + 0x122, 40, 2), 42);

    // accelerators, through the thread's filter as the main loop runs it
    cgtest::KeyDown(VK_CONTROL);
    // The keys are only queued here and become commands once Run takes them through the
    // accelerator table: Ctrl+O gives ID_FILE_OPEN and F5 gives ID_TITLE_PLAY.
    cgtest::PressKey('O');
    cgtest::KeyUp(VK_CONTROL);
    cgtest::PressKey(VK_F5);
    // the menu bar: the first pop-up, with the operator's choice queued
    cgtest::QueueMenuChoice(ID_FILE_OPEN);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // With the window at 0, 0 this is the point (14, 34), on the first item of the menu bar. It
    // depends on the frame and caption sizes.
    POINT bar{wr.left + 4 + 10, wr.top + 4 + 20 + 10};
    cgtest::MouseButton(0, true, bar.x, bar.y);
    cgtest::MouseButton(0, false, bar.x, bar.y);
    Script({[hwnd] { PostMessageA(hwnd, WM_CLOSE, 0, 0); }});  // once the input is taken
    // Takes the keys, the click and then the posted WM_CLOSE. Closing the window set as m_pMainWnd
    // ends the loop.
    app.Run();
    EXPECT_FALSE(IsWindow(hwnd));  // the frame deleted itself
    // The order matters: the two accelerators come first, then the choice from the menu.
    EXPECT_EQ(CTestFrame::commands, (std::vector<UINT>{ID_FILE_OPEN, ID_TITLE_PLAY, ID_FILE_OPEN}));
}

TEST_F(Dialogs, MenuPopupsAskForUpdatesAndDisableUnhandledCommands) {
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAIN_MENU));
    HMENU bar = GetMenu(frame->m_hWnd);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0), edit = GetSubMenu(bar, 1);
    // The third entry of the bar is a plain command and not a pop-up, so it has an id of its own.
    EXPECT_EQ(GetMenuItemID(bar, 2), UINT(ID_TITLE_PLAY));
    EXPECT_EQ(GetMenuState(file, ID_VIEW_GRID, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    char text[64];
    GetMenuStringA(file, ID_FILE_OPEN, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "打开(&O)...\tCtrl+O");
    // Enabled by hand first, so the grayed state found below can only come from the pop-up update.
    EnableMenuItem(edit, ID_EDIT_DELETE, MF_ENABLED);
    // Sends the message that comes before a pop-up is shown, with the menu and its position in the
    // bar. The frame then asks for the state of each item without a menu being opened.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
    EXPECT_EQ(frame->gridUpdates, 1);
    EXPECT_EQ(GetMenuState(file, ID_VIEW_GRID, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(file, ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(edit, ID_EDIT_DELETE, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));  // nobody handles it
    // removing the n-th pop-up by position, as the host dialog does with the card menu
    EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    // DeleteMenu destroys the pop-up along with its entry, so the handle in edit is dead from here
    // on.
    EXPECT_FALSE(IsMenu(edit));
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    frame->DestroyWindow();
}

TEST_F(Dialogs, ContextMenuChoiceIsPostedAsACommand) {
    CTestFrame::commands.clear();
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAIN_MENU, WS_OVERLAPPEDWINDOW));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAIN_MENU));
    CMenu* popup = menu.GetSubMenu(0);
    // The choice must be queued before the menu is tracked, because TrackPopupMenu returns only
    // when the menu is finished.
    cgtest::QueueMenuChoice(ID_FILE_OPEN);
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, frame));
    cgtest::QueueMenuChoice(ID_EDIT_DELETE);  // grayed: not chosen
    // TPM_RETURNCMD makes the call return the chosen id instead of posting it, and 0 means that
    // nothing was chosen.
    EXPECT_EQ(TrackPopupMenu(*menu.GetSubMenu(1), TPM_RETURNCMD, 0, 0, 0, frame->m_hWnd, nullptr), 0);
    // The first choice is still a posted WM_COMMAND at this point, so the list is empty until the
    // queue is pumped.
    cgtest::PumpPending();
    EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_FILE_OPEN}));
    frame->DestroyWindow();
}

// ---- resources ----

TEST_F(Dialogs, StringsBitmapsAndCursorsComeFromTheModule) {
    char buffer[64];
    // Five double-byte characters and the question mark make 11 bytes, not counting the
    // terminator.
    EXPECT_EQ(LoadStringA(nullptr, IDS_GREETING, buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "确定删除吗?");
    // Six bytes leave room for five and the terminator. The fifth would be the lead byte of the
    // third character, so the text stops at 4.
    EXPECT_EQ(LoadStringA(nullptr, IDS_GREETING, buffer, 6), 4);  // never half a character
    EXPECT_STREQ(buffer, "确定");
    // Win32 keeps strings in blocks of 16. Ids 62 and 63 fall in the same block, so 63 tries an
    // empty place beside an existing string, while 4000 lies far from both.
    EXPECT_EQ(LoadStringA(nullptr, 62, buffer, sizeof buffer), 6);
    EXPECT_EQ(LoadStringA(nullptr, 63, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadStringA(nullptr, 4000, buffer, sizeof buffer), 0);
    HBITMAP bmp = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_TINY));
    ASSERT_TRUE(bmp);
    BITMAP bm{};
    GetObjectA(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, bmp);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 3, 1), RGB(0, 0, 255));
    // The DC goes first, since a bitmap can't be deleted while it is selected into one.
    DeleteDC(mem);
    DeleteObject(bmp);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_TINY + 1)), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));
    HCURSOR cross = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_CROSS_CURSOR));
    EXPECT_NE(cross, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_CROSS_CURSOR)), cross);  // loaded once, shared
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(164)), nullptr);              // no such cursor resource
    // The menu and the accelerator table share one number. Ids are separate for each resource
    // type, and LoadFrame uses the same id for both.
    EXPECT_NE(LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(IDR_MAIN_MENU)), nullptr);
}

// ---- the template compiler ----

namespace {

// The status is the raw value of std::system, so only zero or not zero is meaningful.
struct RcResult {
    int status;
    std::string errors;
};

// Writes the text to a file, runs the template compiler on it through the shell and returns what
// it printed to its error stream. The output and error files have fixed names and are overwritten
// by each call, so calls must not overlap.
RcResult Compile(const std::string& name, const std::string& text) {
    std::string dir = std::string(std::getenv("ZOLCG_SYSTEM_DIR")) + "/rc";
    std::filesystem::create_directories(dir);
    std::string in = dir + "/" + name, out = dir + "/out.cpp", err = dir + "/errors.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the tool starts.
    std::ofstream(in) << text;
    std::string cmd = std::string(CG_RC_TOOL) + " -c " + CG_TEMPLATE_DIR + "/../../../platform/win/user_constants.h -o " +
                      out + " " + in + " 2> " + err;
    int status = std::system(cmd.c_str());
    std::ifstream e(err);
    return RcResult{status, std::string(std::istreambuf_iterator<char>(e), {})};
}

}  // namespace

TEST(TemplateCompiler, RefusesBadTemplatesWithFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    } cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"x\", 5, \"NoSuchClass\", 0, 1, 1, 5, 5\nEND\n", "bad.rc:3",
         "unknown control class \"NoSuchClass\""},
        {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOPE\nBEGIN\nEND\n", "bad.rc:2", "unknown name WS_NOPE"},
        {"\n\n1 MENU\nBEGIN\n  MENUITEM \"open\n", "bad.rc:5", "closing quote"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"a\", 1, 2, 3\n", "bad.rc:4", "expected"},
        {"1 BITMAP \"missing.bmp\"\n", "bad.rc:1", "cannot read"},
    };
    for (const Case& k : cases) {
        RcResult r = Compile("bad.rc", k.text);
        EXPECT_NE(r.status, 0) << k.text;
        EXPECT_NE(r.errors.find(k.where), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(k.what), std::string::npos) << r.errors;
    }
    // The CLASS line makes a control class known to the compiler. Without it, CgSlider would be
    // refused like NoSuchClass above.
    RcResult good = Compile("good.rc", "CLASS \"CgSlider\"\n7 DIALOG 0,0,10,10\nBEGIN\n CONTROL \"\", 1, \"CgSlider\", WS_TABSTOP, 0,0,5,5\nEND\n");
    EXPECT_EQ(good.status, 0) << good.errors;
}

// ---- property pages hosted without a sheet ----

namespace {

// A page with one checked number, used to see when a page loads and saves its fields without a
// property sheet around it.
class CSpeedPage : public CPropertyPage {
public:
    CSpeedPage() : CPropertyPage(IDD_PAGE) {}
    int m_speed = 3;
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_PAGE_SPEED, m_speed);
        DDV_MinMaxInt(dx, m_speed, 1, 10);
    }
};

}  // namespace

TEST_F(Dialogs, PropertyPagesLiveInTheirHostAndSaveWhenLeft) {
    HWND host = TopLevel(0, 0, 400, 200);
    CSpeedPage page;
    ASSERT_TRUE(page.Create(CWnd::FromHandle(host)));
    EXPECT_EQ(GetParent(page.m_hWnd), host);
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    char text[8];
    GetDlgItemTextA(page.m_hWnd, IDC_PAGE_SPEED, text, sizeof text);
    EXPECT_STREQ(text, "3");  // loaded when made
    EXPECT_TRUE(page.OnSetActive());
    SetDlgItemTextA(page.m_hWnd, IDC_PAGE_SPEED, "7");
    // Leaving the page runs the exchange in the saving direction, and its result says whether the
    // page may be left.
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(page.m_speed, 7);
    SetDlgItemTextA(page.m_hWnd, IDC_PAGE_SPEED, "70");
    EXPECT_FALSE(page.OnKillActive());  // kept: the value is out of range
    // The record may hold more than one box, so the latest is the one compared.
    EXPECT_EQ(cgtest::MessageBoxes().back().text, "Please enter an integer between 1 and 10.");
    page.DestroyWindow();
}

TEST_F(Dialogs, ModelessDialogsNavigateThroughTheThreadsFilter) {
    CSettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    dlg.ShowWindow(SW_SHOW);
    dlg.GetDlgItem(IDC_NAME)->SetFocus();
    // A bare thread object is enough, since only its message filter is used to hand keys to the
    // dialog.
    struct Thread : CWinThread {} thread;
    // A message the filter has taken must not be dispatched as well, or the key would also reach
    // the focused control.
    auto pump = [&] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!thread.PreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    };
    cgtest::PressKey(VK_TAB);
    pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_COUNT);
    SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, "12");
    cgtest::PressKey(VK_RETURN);  // the default button: OK saves the fields
    pump();
    EXPECT_EQ(dlg.m_count, 12);
    // OK ends a modeless dialog without destroying its window, so it is destroyed here, which also
    // clears m_hWnd.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}
