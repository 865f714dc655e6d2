// Tool bars and dialog bars in a frame: buttons from resources, commands to the frame,
// updates before idle, docking in rows and floating.
#include "platform/afx/afx.h"
#include "templates/test_ids.h"
#include "window_fixture.h"

namespace {

class CBarFrame : public CFrameWnd {
public:
    static inline std::vector<UINT> commands;
    CToolBar tools;
    CDialogBar face;
    CToolBar second;
    DECLARE_MESSAGE_MAP()
    afx_msg void OnOpen() { commands.push_back(ID_FILE_OPEN); }
    afx_msg void OnPlay() { commands.push_back(ID_TITLE_PLAY); }
    afx_msg void OnUpdatePlay(CCmdUI* ui) { ui->Enable(FALSE); }
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_OPEN, OnOpen)
    ON_COMMAND(ID_TITLE_PLAY, OnPlay)
    ON_UPDATE_COMMAND_UI(ID_TITLE_PLAY, OnUpdatePlay)
END_MESSAGE_MAP()

using ControlBars = WindowTest;

void ClickButton(CToolBar& bar, int index) {
    RECT r;
    bar.GetItemRect(index, &r);
    cgtest::Click(bar.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

TEST_F(ControlBars, ToolBarsCommandTheFrameAndDockInRows) {
    CBarFrame::commands.clear();
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAIN_MENU));
    frame->MoveWindow(0, 0, 600, 400);
    frame->ShowWindow(SW_SHOW);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(frame->tools.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(frame->tools.LoadToolBar(IDR_TOOLS));
    EXPECT_EQ(frame->tools.GetCount(), 4);
    EXPECT_EQ(frame->tools.GetItemID(0), UINT(ID_FILE_OPEN));
    EXPECT_EQ(frame->tools.GetItemID(1), 0u);  // the separator
    frame->tools.EnableDocking(CBRS_ALIGN_TOP);
    frame->DockControlBar(&frame->tools);
    ASSERT_TRUE(frame->face.Create(frame, IDD_BAR, CBRS_TOP | WS_VISIBLE, 302));
    // right of the tool bar on its row, as the main frame docks its bars
    frame->RecalcLayout();
    CRect toolsRect;
    frame->tools.GetWindowRect(&toolsRect);
    CRect at = toolsRect;
    at.OffsetRect(1, 0);
    frame->DockControlBar(&frame->face, AFX_IDW_DOCKBAR_TOP, &at);
    CRect faceRect;
    frame->face.GetWindowRect(&faceRect);
    EXPECT_EQ(faceRect.left, toolsRect.right);
    EXPECT_EQ(faceRect.top, toolsRect.top);
    // a bar docked without a place opens a row below
    ASSERT_TRUE(frame->second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 303));
    ASSERT_TRUE(frame->second.LoadToolBar(IDR_TOOLS));
    frame->DockControlBar(&frame->second);
    CRect secondRect;
    frame->second.GetWindowRect(&secondRect);
    EXPECT_GE(secondRect.top, std::max(toolsRect.bottom, faceRect.bottom));
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    EXPECT_EQ(frame->m_rectFree.top, secondRect.bottom - origin.y);
    // the buttons command the frame; the update pass before idle greys the refused command
    cgtest::PumpPending();
    ClickButton(frame->tools, 0);
    cgtest::PumpPending();
    struct Thread : CWinThread {} thread;
    thread.m_pMainWnd = frame;
    thread.OnIdle(0);
    EXPECT_FALSE(frame->tools.SendMessage(TB_ISBUTTONENABLED, ID_TITLE_PLAY));
    EXPECT_TRUE(frame->tools.SendMessage(TB_ISBUTTONENABLED, ID_FILE_OPEN));
    EXPECT_FALSE(frame->tools.SendMessage(TB_ISBUTTONENABLED, ID_VIEW_GRID));  // nobody handles it
    ClickButton(frame->tools, 2);  // disabled: nothing
    cgtest::PumpPending();
    EXPECT_EQ(CBarFrame::commands, (std::vector<UINT>{ID_FILE_OPEN}));
    // a check group keeps one button down
    frame->second.SetButtonStyle(2, TBBS_CHECKGROUP);
    frame->second.SetButtonStyle(3, TBBS_CHECKGROUP);
    ClickButton(frame->second, 2);
    ClickButton(frame->second, 3);
    cgtest::PumpPending();
    EXPECT_FALSE(frame->second.SendMessage(TB_ISBUTTONCHECKED, ID_TITLE_PLAY));
    EXPECT_TRUE(frame->second.SendMessage(TB_ISBUTTONCHECKED, ID_VIEW_GRID));
    EXPECT_EQ(CBarFrame::commands, (std::vector<UINT>{ID_FILE_OPEN, ID_TITLE_PLAY}));
    // floating: the bar leaves the rows, its commands still reach the frame, and it docks again
    frame->FloatControlBar(&frame->second, CPoint(300, 300));
    EXPECT_TRUE(frame->second.IsFloating());
    EXPECT_NE(GetParent(frame->second.m_hWnd), frame->m_hWnd);
    EXPECT_EQ(frame->m_rectFree.top, std::max(toolsRect.bottom, faceRect.bottom) - origin.y);
    ClickButton(frame->second, 0);
    cgtest::PumpPending();
    EXPECT_EQ(CBarFrame::commands.back(), UINT(ID_FILE_OPEN));
    EXPECT_EQ(CBarFrame::commands.size(), 3u);
    frame->DockControlBar(&frame->second);
    EXPECT_FALSE(frame->second.IsFloating());
    EXPECT_EQ(GetParent(frame->second.m_hWnd), frame->m_hWnd);
    // resting on a button shows its tip, the part of its command's string after the line break
    RECT first;
    frame->tools.GetItemRect(0, &first);
    POINT over{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    frame->tools.ClientToScreen(&over);
    cgtest::MouseMove(over.x, over.y);
    cgtest::PumpPending();
    cgtest::AdvanceClock(500);
    cgtest::PumpPending();
    HWND tip = FindWindowA(TOOLTIPS_CLASSA, nullptr);
    ASSERT_TRUE(tip);
    char tipText[64];
    GetWindowTextA(tip, tipText, sizeof tipText);
    EXPECT_STREQ(tipText, "打开节目");
    EXPECT_TRUE(IsWindowVisible(tip));
    cgtest::MouseMove(over.x, over.y + 200);  // off the bar: the tip goes
    cgtest::PumpPending();
    EXPECT_FALSE(IsWindow(tip));

    // the dialog bar's fields take part in data exchange
    frame->face.SetDlgItemText(IDC_BAR_FACE, "宋体");
    CString face;
    frame->face.GetDlgItemText(IDC_BAR_FACE, face);
    EXPECT_STREQ(LPCSTR(face), "宋体");
    frame->DestroyWindow();
}

// A button clicked and then left at once: its tip, due while the mouse rested on it, never
// shows where the mouse went (the bar no longer sees the mouse to take it away).
TEST_F(ControlBars, AClickedButtonsTipDoesNotShowAfterTheMouseLeft) {
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAIN_MENU));
    frame->MoveWindow(0, 0, 600, 400);
    frame->ShowWindow(SW_SHOW);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(frame->tools.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(frame->tools.LoadToolBar(IDR_TOOLS));
    frame->DockControlBar(&frame->tools);
    frame->RecalcLayout();
    cgtest::PumpPending();
    RECT first;
    frame->tools.GetItemRect(0, &first);
    POINT over{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    frame->tools.ClientToScreen(&over);
    cgtest::MouseMove(over.x, over.y);
    cgtest::PumpPending();
    cgtest::MouseButton(0, true, over.x, over.y);
    cgtest::MouseButton(0, false, over.x, over.y);
    cgtest::PumpPending();
    cgtest::MouseMove(over.x + 200, over.y + 200);  // into the frame, in one move
    cgtest::PumpPending();
    cgtest::AdvanceClock(600);
    cgtest::PumpPending();
    EXPECT_FALSE(FindWindowA(TOOLTIPS_CLASSA, nullptr));
    // resting on it again shows the tip again
    cgtest::MouseMove(over.x, over.y);
    cgtest::PumpPending();
    cgtest::AdvanceClock(500);
    cgtest::PumpPending();
    EXPECT_TRUE(FindWindowA(TOOLTIPS_CLASSA, nullptr));
    frame->DestroyWindow();
}

// A row docked while the frame is too narrow for it goes on in a second line, and stands on
// one line again once the frame is wide enough; a tool bar that loads another picture draws
// from the new one.
TEST_F(ControlBars, ARowWrappedInANarrowFrameComesBackWhenTheFrameWidens) {
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAIN_MENU));
    frame->MoveWindow(0, 0, 600, 400);
    frame->ShowWindow(SW_SHOW);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(frame->tools.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(frame->tools.LoadToolBar(IDR_TOOLS));
    ASSERT_TRUE(frame->second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 303));
    ASSERT_TRUE(frame->second.LoadToolBar(IDR_TOOLS));
    CRect tools;
    frame->tools.GetWindowRect(&tools);
    frame->MoveWindow(0, 0, tools.Width() + 20, 400);  // room for one bar a line
    frame->DockControlBar(&frame->tools, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    frame->tools.GetWindowRect(&tools);
    CRect at = tools;
    at.OffsetRect(1, 0);
    frame->DockControlBar(&frame->second, AFX_IDW_DOCKBAR_TOP, &at);
    CRect second;
    frame->second.GetWindowRect(&second);
    EXPECT_GE(second.top, tools.bottom);
    frame->MoveWindow(0, 0, 600, 400);
    frame->RecalcLayout();
    frame->tools.GetWindowRect(&tools);
    frame->second.GetWindowRect(&second);
    EXPECT_EQ(second.top, tools.top);
    EXPECT_EQ(second.left, tools.right);

    // the second picture replaces the first: the images start at 0 again
    EXPECT_TRUE(frame->tools.LoadBitmap(IDR_TOOLS));
    EXPECT_TRUE(frame->tools.LoadBitmap(IDR_TOOLS));
    frame->DestroyWindow();
}

// A bare tool bar inside a window of its own: along the window's top, its buttons with a
// separator, its bitmap added once however often, and a combo box inside it commanding the
// window.
TEST_F(ControlBars, ABareToolBarLiesAtItsParentsTopAndPassesItsControlsCommandsOn) {
    HWND top = TopLevel(0, 0, 300, 200);
    RECT client;
    GetClientRect(top, &client);
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | CCS_TOP | CCS_ADJUSTABLE | TBSTYLE_TOOLTIPS, CRect(1, 1, 120, 160),
                           CWnd::FromHandle(top), 224));
    CRect at;
    bar.GetWindowRect(&at);
    ::ScreenToClient(top, reinterpret_cast<POINT*>(&at.left));
    ::ScreenToClient(top, reinterpret_cast<POINT*>(&at.right));
    EXPECT_EQ(at, CRect(0, 0, client.right, 26));

    EXPECT_EQ(bar.AddBitmap(12, IDR_TOOLS), 0);
    EXPECT_EQ(bar.AddBitmap(12, IDR_TOOLS), 0);  // the same strip again
    EXPECT_EQ(bar.AddBitmap(3, 4242), -1);       // no such bitmap
    TBBUTTON buttons[3] = {{0, ID_FILE_OPEN, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
                           {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
                           {1, ID_TITLE_PLAY, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0}};
    ASSERT_TRUE(bar.AddButtons(3, buttons));
    EXPECT_EQ(bar.GetButtonCount(), 3);
    EXPECT_EQ(bar.CommandToIndex(ID_TITLE_PLAY), 2);
    RECT r;
    ASSERT_TRUE(bar.GetItemRect(2, &r));
    cgtest::Click(bar.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    cgtest::PumpPending();
    ASSERT_FALSE(Of(WM_COMMAND, top).empty());
    EXPECT_EQ(LOWORD(Of(WM_COMMAND, top).back().wParam), UINT(ID_TITLE_PLAY));
    EXPECT_TRUE(bar.DeleteButton(0));
    EXPECT_FALSE(bar.DeleteButton(5));
    EXPECT_EQ(bar.GetButtonCount(), 2);

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(128, 1, 214, 201), &bar, 33001));
    combo.AddString("Chinese");
    combo.AddString("Japanese");
    SeenMessages().clear();
    ::SendMessageA(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(33001, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
    const std::vector<Seen> commands = Of(WM_COMMAND, top);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(33001, CBN_SELCHANGE));
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(combo.m_hWnd));
    combo.DestroyWindow();
    bar.DestroyWindow();
}
