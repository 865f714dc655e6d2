// The standard and common controls driven through their messages and through synthetic
// input, with the notifications they send in order.
#include "platform/afx/afx.h"
#include "templates/test_ids.h"
#include "window_fixture.h"

namespace {

// Each test gets its own top-level parent, and the controls are made as its children, because
// standard and common controls report to their parent window. Synthetic input drives a control,
// the parent's messages land in SeenMessages(), and Codes or ScrollCodes turns that record into a
// list which a test compares with the expected order.
class Controls : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = TopLevel(0, 0, 400, 300);
        cgtest::PumpPending();
        // Creating and showing the parent leaves messages of its own. They are pumped and dropped
        // here, so that the record starts empty and a test can compare complete lists instead of
        // searching for its part.
        SeenMessages().clear();
    }
    // For a child window the menu argument of CreateWindowExA carries the control's id, hence the
    // cast from int. Positions are relative to the client area of parent. WS_VISIBLE is always
    // added, since a hidden control could be neither clicked nor painted.
    HWND Make(LPCSTR cls, DWORD style, int id, int x, int y, int w, int h, LPCSTR text = "") {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    // The notification codes (WM_COMMAND high words) a control sent its parent, in order.
    std::vector<int> Codes(int id) {
        // Controls are told apart by the id in the low word alone, so ids must differ within a
        // test. The record is read, not emptied: a second call returns the earlier codes as well
        // unless the test has cleared SeenMessages() in between.
        std::vector<int> out;
        for (const Seen& s : SeenMessages())
            if (s.hwnd == parent && s.message == WM_COMMAND && LOWORD(s.wParam) == id) out.push_back(HIWORD(s.wParam));
        return out;
    }
    std::vector<int> ScrollCodes(UINT message) {
        // Scroll messages carry their code in the low word of wParam and no control id, so the
        // codes of all bars that send the same message come out in one list. A test with a second
        // bar has to clear the record before using it. The position in the high word is dropped.
        std::vector<int> out;
        for (const Seen& s : SeenMessages())
            if (s.hwnd == parent && s.message == message) out.push_back(LOWORD(s.wParam));
        return out;
    }
    static std::string Text(HWND w) {
        // GetWindowTextA cuts the text to the buffer, so at most 255 bytes come back. Lengths here
        // are bytes, and a Chinese character takes two of them.
        char buffer[256];
        GetWindowTextA(w, buffer, sizeof buffer);
        return buffer;
    }
    HWND parent = nullptr;
};

}  // namespace

TEST_F(Controls, ButtonsClickCheckAndKeepRadioGroupsExclusive) {
    HWND push = Make("Button", BS_PUSHBUTTON, 10, 10, 10, 80, 24, "确定");
    HWND check = Make("Button", BS_AUTOCHECKBOX, 11, 10, 40, 80, 20, "循环");
    // WS_GROUP starts a radio group that runs up to the next control with that style. Here r1 and
    // r2 form one group and the last button forms another.
    HWND r1 = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 12, 10, 70, 80, 20, "一");
    HWND r2 = Make("Button", BS_AUTORADIOBUTTON, 13, 10, 95, 80, 20, "二");
    HWND other = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 14, 10, 120, 80, 20, "别组");
    cgtest::Click(push, 40, 12);
    cgtest::Click(check, 5, 10);
    cgtest::Click(r1, 5, 10);
    // The click order matters. The button of the second group is checked before r2, so the last
    // click must clear r1 in its own group and leave this one checked.
    cgtest::Click(other, 5, 10);
    cgtest::Click(r2, 5, 10);
    cgtest::PumpPending();
    EXPECT_EQ(Codes(10), (std::vector<int>{BN_CLICKED}));
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
    // a press that leaves the button before the release is no click
    POINT in{40, 12}, out{200, 200};
    // MouseButton and MouseMove are given screen coordinates, while Click takes a point inside the
    // control, so hand-made drags convert their points first. The point 200,200 lies well outside
    // the 80 by 24 button.
    ClientToScreen(push, &in);
    ClientToScreen(push, &out);
    cgtest::MouseButton(0, true, in.x, in.y);
    cgtest::MouseMove(out.x, out.y);
    cgtest::MouseButton(0, false, out.x, out.y);
    cgtest::PumpPending();
    // The record was not cleared, so the count still includes the first click: one means that the
    // abandoned press added nothing, and two after the space bar means exactly one more click.
    EXPECT_EQ(Codes(10).size(), 1u);
    // the space bar presses the focused button
    SetFocus(push);
    cgtest::PressKey(VK_SPACE);
    cgtest::PumpPending();
    EXPECT_EQ(Codes(10).size(), 2u);
}

TEST_F(Controls, GroupBoxesAndPlainLabelsLetClicksThroughToWhatLiesBeneath) {
    // the frame lies over its contents in the window list, as a template that names it first does
    HWND frame = Make("Button", BS_GROUPBOX, 20, 5, 5, 200, 120, "框");
    HWND label = Make("Static", SS_LEFT, 21, 15, 60, 180, 20, "说明");
    // The frame covers 5..205 by 5..125 of the parent, so the check box at 15,30 lies wholly
    // within it. If the frame answered hit tests as itself, the click below would never reach the
    // box.
    HWND inside = Make("Button", BS_AUTOCHECKBOX, 22, 15, 30, 100, 20, "里面");
    cgtest::Click(inside, 5, 10);
    cgtest::PumpPending();
    EXPECT_EQ(SendMessageA(inside, BM_GETCHECK, 0, 0), BST_CHECKED);
    POINT p{5, 5};
    // Point 5,5 of the label is 20,65 in the parent: inside the label and the frame, but below the
    // check box, which ends at 50. One point therefore shows that both windows are passed over.
    ClientToScreen(label, &p);
    EXPECT_NE(WindowFromPoint(p), label);
    EXPECT_NE(WindowFromPoint(p), frame);
}

namespace {

// Fills its whole area with one flat colour, red at rest and blue while pressed, so that a single
// pixel tells both that DrawItem ran and in which state.
class CRedButton : public CButton {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++draws;
        CDC* dc = CDC::FromHandle(item->hDC);
        dc->FillSolidRect(&item->rcItem, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0));
    }
};

}  // namespace

TEST_F(Controls, OwnerDrawnButtonsDrawThemselvesThroughTheirObject) {
    CWnd owner;
    // An owner-drawn button asks its parent to draw it. The parent therefore needs a CWnd object
    // of its own, which receives WM_DRAWITEM and hands it on to the button's DrawItem; subclassing
    // the button alone would not be enough.
    ASSERT_TRUE(owner.SubclassWindow(parent));
    Make("Button", BS_OWNERDRAW, 20, 10, 10, 60, 30);
    CRedButton button;
    ASSERT_TRUE(button.SubclassDlgItem(20, &owner));
    button.Invalidate();
    button.UpdateWindow();
    // A lower bound, because the number of repaints is not what is tested: Invalidate followed by
    // UpdateWindow guarantees one draw, and showing the button may cause another.
    EXPECT_GE(button.draws, 1);
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(button.m_hWnd, &w, &h);
    // WindowPixels gives 0xRRGGBB, the reverse of a COLORREF, where the same red is 0x0000FF. The
    // index picks the middle pixel: for 60 by 30 it is 15 * 60 + 30 = 930.
    EXPECT_EQ(px[size_t(h / 2) * w + w / 2], 0xFF0000u);
    // The windows live on after these two local objects, so both are detached before the objects
    // go out of scope.
    button.UnsubclassWindow();
    owner.UnsubclassWindow();
}

TEST_F(Controls, EditFieldsNeverSplitADoubleByteCharacter) {
    HWND e = Make("Edit", WS_BORDER, 30, 10, 10, 200, 22);
    SetWindowTextA(e, "a字b");
    // Edit positions count bytes. In "a字b" the letter a is byte 0, 字 is bytes 1 and 2, and b is
    // byte 3, so position 2 falls between the two halves and has to move back to 1.
    SendMessageA(e, EM_SETSEL, 2, 2);  // inside 字: back to its start
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 1u);
    SetFocus(e);
    // From 1 the caret must jump to 3, not 2. Backspace then removes bytes 1 and 2 together and
    // leaves "ab"; handling one byte at either step would leave half a character behind.
    cgtest::PressKey(VK_RIGHT);  // over the whole character
    cgtest::TypeText("\b");      // backspace takes it whole
    cgtest::PumpPending();
    EXPECT_EQ(Text(e), "ab");
    cgtest::PressKey(VK_END);
    cgtest::TypeText("字");
    cgtest::PumpPending();
    EXPECT_EQ(Text(e), "ab字");
    // a limit that a whole character does not fit leaves it out
    SendMessageA(e, EM_LIMITTEXT, 5, 0);
    SeenMessages().clear();
    // "ab字" is 4 bytes long, so one more byte would fit under the limit of 5 but the whole
    // character needs 6. The text stays as it was. EN_MAXTEXT comes first, and the update and
    // change codes still follow although nothing was inserted.
    cgtest::TypeText("字");
    cgtest::PumpPending();
    EXPECT_EQ(Text(e), "ab字");
    EXPECT_EQ(Codes(30), (std::vector<int>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
    // cut and paste through the clipboard
    SendMessageA(e, EM_SETSEL, 2, -1);
    // The end position -1 stands for the end of the text, so bytes 2 to 4, the character 字, are
    // cut. Pasting at position 0 then moves it to the front.
    SendMessageA(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "ab");
    SendMessageA(e, EM_SETSEL, 0, 0);
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "字ab");
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle still belongs to the clipboard, so it is locked for reading and unlocked but not
    // freed. The comparison has to happen before the unlock and before the clipboard is closed.
    HANDLE clip = GetClipboardData(CF_TEXT);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(clip)), "字");
    GlobalUnlock(clip);
    CloseClipboard();
    // read-only: no typing
    SendMessageA(e, EM_SETREADONLY, TRUE, 0);
    cgtest::TypeText("x");
    cgtest::PumpPending();
    EXPECT_EQ(Text(e), "字ab");
}

TEST_F(Controls, EditFocusNotificationsComeInOrder) {
    HWND e = Make("Edit", WS_BORDER, 31, 10, 10, 100, 22);
    HWND f = Make("Edit", WS_BORDER, 32, 10, 40, 100, 22);
    SetFocus(e);
    cgtest::TypeText("1");
    cgtest::PumpPending();
    SetFocus(f);
    // No pump is needed after the second SetFocus, because these notifications are sent and not
    // posted. Losing the focus is reported by the first field after its typing codes, and the
    // second field reports just its own gain.
    EXPECT_EQ(Codes(31), (std::vector<int>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}));
    EXPECT_EQ(Codes(32), (std::vector<int>{EN_SETFOCUS}));
}

TEST_F(Controls, ListBoxesSortSelectAndNotify) {
    HWND lb = Make("ListBox", LBS_NOTIFY | LBS_SORT | WS_BORDER, 40, 10, 10, 150, 100);
    // The strings go in unsorted and LBS_SORT puts them in the order a, b, 甲, 乙. That is why "a"
    // is expected at index 0 and 甲 at index 2.
    for (const char* s : {"乙", "b", "a", "甲"}) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ASSERT_EQ(SendMessageA(lb, LB_GETCOUNT, 0, 0), 4);
    char text[16];
    SendMessageA(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "a");
    // A start index of -1 makes the search begin with the first item.
    EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("甲")), 2);
    SendMessageA(lb, LB_SETITEMDATA, 3, 77);
    EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 3, 0), 77);
    RECT item;
    SendMessageA(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    // Both clicks hit row 1, found through its rectangle so that the test does not depend on the
    // row height. The first one brings the focus and the selection; the second finds the row
    // already selected, so it adds LBN_DBLCLK but no further LBN_SELCHANGE.
    cgtest::Click(lb, 5, item.top + 2);
    cgtest::Click(lb, 5, item.top + 2);  // the second click is a double click
    cgtest::PumpPending();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Codes(40), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
    cgtest::PressKey(VK_DOWN);
    cgtest::PumpPending();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Codes(40).back(), LBN_SELCHANGE);
    SendMessageA(lb, LB_SETCURSEL, 9, 0);  // out of range: no selection, and no notification
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 9, 0), LB_ERR);
    // LB_DELETESTRING returns the number of items left: 4 - 1 = 3.
    EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 0, 0), 3);
}

TEST_F(Controls, OwnerDrawnListAsksItsParentToMeasureAndDrawRows) {
    HWND lb = Make("ListBox", LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL, 41, 10, 10, 150, 100);
    EXPECT_EQ(Of(WM_MEASUREITEM, parent).size(), 1u);  // once, for a fixed height
    for (int i = 0; i < 20; ++i) SendMessageA(lb, LB_ADDSTRING, 0, 1000 + i);  // item data, no strings
    EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 5, 0), 1005);
    // In a multiple-selection list LB_SETSEL changes one row and leaves the others alone, so two
    // calls add up to a count of 2.
    SendMessageA(lb, LB_SETSEL, TRUE, 3);
    SendMessageA(lb, LB_SETSEL, TRUE, 4);
    EXPECT_EQ(SendMessageA(lb, LB_GETSELCOUNT, 0, 0), 2);
    SeenMessages().clear();
    // The record was just cleared, so the draw requests counted below come from this scroll.
    // UpdateWindow paints at once, without waiting for the message loop.
    SendMessageA(lb, LB_SETTOPINDEX, 2, 0);
    UpdateWindow(lb);
    auto draws = Of(WM_DRAWITEM, parent);
    // The division rounds down to the rows that fit completely; a height of 16, say, gives 100 /
    // 16 = 6. A partly visible row may be drawn too, hence the lower bound. With 20 items and the
    // top at index 2, 18 rows remain to fill the list.
    int rows = 100 / int(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GE(int(draws.size()), rows);
    auto* first = reinterpret_cast<DRAWITEMSTRUCT*>(draws[0].lParam);
    (void)first;  // (the struct lives on the list's stack; only its count matters here)
    EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 2);
}

TEST_F(Controls, DropDownListComboOpensChoosesAndCloses) {
    HWND cb = Make("ComboBox", CBS_DROPDOWNLIST, 50, 10, 10, 150, 24);
    for (const char* s : {"宋体", "黑体", "楷体"}) SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(cb, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Text(cb), "宋体");
    // x = 140 in a control 150 wide is on the drop-down arrow at its right end.
    cgtest::Click(cb, 140, 12);
    cgtest::PumpPending();
    ASSERT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
    // The open list is a separate window without an id known here. It holds the mouse capture
    // while it is open, which gives the test a way to find it. Closing the combo destroys it, as
    // the IsWindow check below confirms.
    HWND list = GetCapture();
    ASSERT_TRUE(list);
    RECT row;
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    cgtest::Click(list, 5, row.top + 2);
    cgtest::PumpPending();
    EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(cb), "楷体");
    // The list covers everything since SetUp, so it also shows that filling the combo and
    // CB_SETCURSEL sent no notification. The choice is confirmed first, then the list closes, and
    // CBN_SELCHANGE comes last.
    EXPECT_EQ(Codes(50), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    SeenMessages().clear();
    // With the list closed an arrow key changes the selection directly, from 2 to 1, and sends
    // CBN_SELCHANGE without the open and close codes.
    cgtest::PressKey(VK_UP);
    cgtest::PumpPending();
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Codes(50), (std::vector<int>{CBN_SELCHANGE}));
    CComboBox* wrapper = static_cast<CComboBox*>(CWnd::FromHandle(cb));
    CString chosen;
    wrapper->GetLBText(1, chosen);
    EXPECT_STREQ(LPCSTR(chosen), "黑体");
}

TEST_F(Controls, ScrollBarsAndTrackBarsReportEveryCode) {
    HWND sb = Make("ScrollBar", SBS_HORZ, 60, 10, 10, 200, 16);
    // After the size and the mask come minimum 0, maximum 100, page 10, position 50 and an unused
    // track position.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50);
    cgtest::Click(sb, 4, 8);     // the left arrow
    cgtest::Click(sb, 196, 8);   // the right arrow
    // Position 50 on a scale that ends at 91 puts the thumb around the middle of the 200-pixel
    // bar, so x = 30 is on the track before it and asks for a page. Every one of the three clicks
    // closes with SB_ENDSCROLL.
    cgtest::Click(sb, 30, 8);    // the track left of the thumb
    cgtest::PumpPending();
    EXPECT_EQ(ScrollCodes(WM_HSCROLL), (std::vector<int>{SB_LINELEFT, SB_ENDSCROLL, SB_LINERIGHT, SB_ENDSCROLL,
                                                         SB_PAGELEFT, SB_ENDSCROLL}));
    SetScrollPos(sb, SB_CTL, 500, TRUE);
    // The highest position is the one whose page still ends at the maximum: from 91 a page of 10
    // covers 91..100.
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 91);  // max - page + 1

    SeenMessages().clear();
    HWND tb = Make(TRACKBAR_CLASSA, TBS_HORZ, 61, 10, 40, 204, 30);
    SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 200));
    SendMessageA(tb, TBM_SETPOS, TRUE, 0);
    // With the slider at 0 the middle of the thumb is at x = 7: a margin of 2 and half of a
    // 10-pixel thumb. That leaves 204 - 4 - 10 = 190 pixels of travel, so a drag of 100 gives 100
    // * 200 / 190 = 105.26, stored as 105.
    POINT grab{2 + 5, 15}, drop{2 + 5 + 100, 15};
    ClientToScreen(tb, &grab);
    ClientToScreen(tb, &drop);
    cgtest::MouseButton(0, true, grab.x, grab.y);
    cgtest::MouseMove(drop.x, drop.y);
    cgtest::MouseButton(0, false, drop.x, drop.y);
    cgtest::PumpPending();
    EXPECT_EQ(ScrollCodes(WM_HSCROLL),
              (std::vector<int>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
    EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), 105);  // 100 of 190 pixels over 0..200
    // The drag has left the focus on the track bar, so the key reaches it and moves it one unit. A
    // position set beyond the range, like 999 below, is held at the maximum of 200.
    cgtest::PressKey(VK_RIGHT);
    cgtest::PumpPending();
    EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), 106);
    SendMessageA(tb, TBM_SETPOS, TRUE, 999);
    EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), 200);
}

namespace {

// The parent's answer to UDN_DELTAPOS: zero allows the step, anything else refuses it. It is a
// global because a window procedure has no access to the test object, and the test sets it before
// the clicks that depend on it.
int g_refuse = 0;
// Records UDN_DELTAPOS like any other message but replaces the answer with g_refuse, so a refused
// step still counts as a question asked. Everything else gets the answer of RecordingProc.
LRESULT CALLBACK SpinParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(UDN_DELTAPOS)) {
        RecordingProc(hwnd, message, wParam, lParam);
        return g_refuse;
    }
    return RecordingProc(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(Controls, UpDownAsksBeforeEveryStepAndWritesItsBuddy) {
    SetWindowLongPtrA(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SpinParentProc));
    HWND edit = Make("Edit", WS_BORDER, 70, 10, 10, 80, 22);
    // UDS_AUTOBUDDY takes the window that comes before the control among its siblings, so the edit
    // has to be created immediately before it. UDS_ALIGNRIGHT then places the arrows at the edit's
    // right edge, which makes the 0,0 given here irrelevant, and UDS_SETBUDDYINT writes the
    // position into the edit.
    HWND spin = Make(UPDOWN_CLASSA, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 71, 0, 0, 16, 22);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
    RECT er, sr;
    GetWindowRect(edit, &er);
    GetWindowRect(spin, &sr);
    EXPECT_EQ(sr.left, er.right);  // at the buddy's right edge
    SendMessageA(spin, UDM_SETRANGE32, 1, 3);
    SendMessageA(spin, UDM_SETPOS32, 0, 2);
    EXPECT_EQ(Text(edit), "2");
    g_refuse = 0;
    cgtest::Click(spin, 8, 2);  // the upper half
    cgtest::Click(spin, 8, 2);  // at the top of the range: stays
    cgtest::PumpPending();
    // The two clicks above must be pumped before the answer changes, or they could be judged by
    // the new value. They take the position from 2 to 3 and then leave it at the maximum.
    g_refuse = 1;
    cgtest::Click(spin, 8, 20);  // refused by the parent
    cgtest::PumpPending();
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 3);
    EXPECT_EQ(Text(edit), "3");
    // The parent is asked for each of the three clicks, even the one at the end of the range and
    // the one it refuses, yet only two pairs of scroll codes follow.
    EXPECT_EQ(Of(WM_NOTIFY, parent).size(), 3u);
    EXPECT_EQ(ScrollCodes(WM_VSCROLL), (std::vector<int>{SB_THUMBPOSITION, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL}));
    // the buddy's own text is read back before a step
    SetWindowTextA(edit, "1");
    g_refuse = 0;
    // The control itself still stands at 3, its maximum, so a step from its own position would go
    // nowhere. Reading "1" from the edit first gives 1 + 1 = 2.
    cgtest::Click(spin, 8, 2);
    cgtest::PumpPending();
    EXPECT_EQ(Text(edit), "2");
}

TEST_F(Controls, ProgressBarsClampStepAndPaintTheirShare) {
    HWND pb = Make(PROGRESS_CLASSA, 0, 80, 10, 10, 202, 20);
    SendMessageA(pb, PBM_SETRANGE32, 0, 200);
    SendMessageA(pb, PBM_SETPOS, 100, 0);
    // PBM_DELTAPOS returns the position before the change, 100. The sum of 600 is then held at the
    // upper end of the range, 200.
    EXPECT_EQ(SendMessageA(pb, PBM_DELTAPOS, 500, 0), 100);
    EXPECT_EQ(SendMessageA(pb, PBM_GETPOS, 0, 0), 200);
    SendMessageA(pb, PBM_SETPOS, 100, 0);
    UpdateWindow(pb);
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(pb, &w, &h);
    // At 100 of 200 the bar is filled to about x = 101 of its 202 pixels. Columns 50 and 150 lie
    // well to either side of that edge, and row 10 is the middle of the height.
    EXPECT_EQ(px[size_t(10) * w + 50], 0x0A246Au);   // the done half
    EXPECT_NE(px[size_t(10) * w + 150], 0x0A246Au);  // the rest
    SendMessageA(pb, PBM_SETSTEP, 150, 0);
    // Unlike PBM_DELTAPOS, a step does not stop at the end: 100 + 150 = 250 passes 200 by 50, and
    // the bar goes on from the start at 50.
    SendMessageA(pb, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageA(pb, PBM_GETPOS, 0, 0), 50);  // past the end it wraps round
}

TEST_F(Controls, ADialogOfEveryControlKindShowsThemAll) {
    HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_ALL_CONTROLS), nullptr, nullptr, 0);
    ASSERT_TRUE(d);
    // The list, the combo and the progress bar get some content first, so that the picture shows
    // them in use.
    SendDlgItemMessageA(d, IDC_ALL_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("第一行"));
    SendDlgItemMessageA(d, IDC_ALL_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("宋体"));
    SendDlgItemMessageA(d, IDC_ALL_COMBO, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(d, IDC_ALL_PROGRESS, PBM_SETPOS, 60, 0);
    ShowWindow(d, SW_SHOW);
    cgtest::PumpPending();
    for (int id : {IDC_ALL_LIST, IDC_ALL_COMBO, IDC_ALL_SCROLL, IDC_ALL_SLIDER, IDC_ALL_SPIN, IDC_ALL_PROGRESS,
                   IDC_ALL_EDIT, IDOK}) {
        HWND c = GetDlgItem(d, id);
        ASSERT_TRUE(c) << id;
        int w, h;
        std::vector<uint32_t> px = cgtest::WindowPixels(c, &w, &h);
        ASSERT_GT(w * h, 0) << id;
        // Counting distinct colours takes a sort first, as std::unique only drops equal
        // neighbours. One single colour would mean that the control painted nothing over its
        // background.
        std::sort(px.begin(), px.end());
        EXPECT_GT(std::unique(px.begin(), px.end()) - px.begin(), 1) << id << " shows nothing";
    }
    // The dialog's picture is written to the directory named by the environment variable
    // ZOLCG_SYSTEM_DIR, which has to be set before the tests run.
    std::string file = std::string(std::getenv("ZOLCG_SYSTEM_DIR")) + "/all_controls.bmp";
    EXPECT_TRUE(WriteWindowImage(d, file.c_str()));
    DestroyWindow(d);
}

TEST_F(Controls, TreeViewsBuildExpandSelectAndStartDrags) {
    HWND tv = Make(WC_TREEVIEWA, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 90, 10, 10, 200, 200);
    CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(tv));
    HTREEITEM root = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "第 1 屏:字幕", 0, 0, 0, 0, -1, TVI_ROOT, TVI_LAST);
    HTREEITEM b = tree->InsertItem("乙", root);
    // The children are inserted out of order to try each kind of position: b goes last by default,
    // a is put first and c directly after b. The resulting order is a, b, c.
    HTREEITEM a = tree->InsertItem("甲", root, TVI_FIRST);
    HTREEITEM c = tree->InsertItem("丙", root, b);
    tree->SetItemData(b, 7);
    EXPECT_EQ(tree->GetCount(), 4u);
    EXPECT_EQ(tree->GetChildItem(root), a);
    EXPECT_EQ(tree->GetNextSiblingItem(a), b);
    EXPECT_EQ(tree->GetNextSiblingItem(b), c);
    EXPECT_EQ(tree->GetParentItem(c), root);
    EXPECT_EQ(tree->GetItemData(b), 7u);
    EXPECT_EQ(tree->GetItemData(root), DWORD_PTR(-1));
    EXPECT_STREQ(LPCSTR(tree->GetItemText(root)), "第 1 屏:字幕");
    // the root's button opens it; then its second child is the third row
    cgtest::Click(tv, 19 + 9 - 19 + 5, 9);  // the button left of the root's label
    cgtest::PumpPending();
    EXPECT_TRUE(tree->GetItemState(root, TVIS_EXPANDED));
    // (the notifications' structures are gone once sent: they are counted)
    EXPECT_EQ(Of(WM_NOTIFY, parent).size(), 3u);  // set focus, expanding, expanded
    SeenMessages().clear();
    // Moves the clock on so that the next press cannot pair up with the previous click as a double
    // click.
    cgtest::AdvanceClock(1000);
    // Rows are 18 pixels high and each level is indented by 19. The point 42,45 is past two
    // indents and in the third row; with the root open the rows are root, a, b, so it hits b.
    cgtest::Click(tv, 19 * 2 + 4, 18 * 2 + 9);
    cgtest::PumpPending();
    EXPECT_EQ(tree->GetSelectedItem(), b);
    EXPECT_EQ(Of(WM_NOTIFY, parent).size(), 3u);  // selection changing, changed, click
    cgtest::PressKey(VK_DOWN);
    cgtest::PumpPending();
    EXPECT_EQ(tree->GetSelectedItem(), c);
    // Item c has no children to close, so the left arrow goes to its parent. The root stays open,
    // which the hit test on the second row relies on.
    cgtest::PressKey(VK_LEFT);  // to the parent
    cgtest::PumpPending();
    EXPECT_EQ(tree->GetSelectedItem(), root);
    UINT flags = 0;
    EXPECT_EQ(tree->HitTest(CPoint(19 * 2 + 4, 18 + 9), &flags), a);
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    // a press that moves away starts a drag of that item
    SeenMessages().clear();
    cgtest::AdvanceClock(1000);
    // The drag starts in the second row, on a, and ends 36 pixels lower. The press selects a
    // before the move turns into a drag, so the selection notifications are expected along with
    // the drag's.
    POINT from{19 * 2 + 4, 18 + 9}, to{19 * 2 + 4, 18 * 3 + 9};
    ClientToScreen(tv, &from);
    ClientToScreen(tv, &to);
    cgtest::MouseButton(0, true, from.x, from.y);
    cgtest::MouseMove(to.x, to.y);
    cgtest::MouseButton(0, false, to.x, to.y);
    cgtest::PumpPending();
    EXPECT_EQ(tree->GetSelectedItem(), a);
    EXPECT_GE(Of(WM_NOTIFY, parent).size(), 3u);  // changing, changed, begin drag
    // deleting a branch takes its items; their handles are refused afterwards
    EXPECT_TRUE(tree->DeleteItem(root));
    EXPECT_EQ(tree->GetCount(), 0u);
    EXPECT_FALSE(tree->SetItemText(b, "x"));
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
}

// A tree whose parent answers the label-editing notifications as a test says and records them.
class TreeLabels : public Controls {
protected:
    // A copy of what a notification said, because its structure and text are gone once the message
    // returns. hasText keeps a null text pointer, which means a cancelled edit, apart from an
    // empty label.
    struct Heard {
        UINT code;
        bool hasText;
        std::string text;
        LPARAM param;
    };
    // Shared by the static window procedure and the tests, since a procedure has no object to
    // reach them through. They outlive a single test, so SetUp resets them each time.
    static inline std::vector<Heard> heard;
    static inline LRESULT refuseBegin = FALSE, keepEnd = TRUE;
    static inline WNDPROC parentProc = nullptr;
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NOTIFY) {
            // The cast is made for every notification, but until the code matches only hdr is
            // read, the header with which all notification structures begin.
            auto* n = reinterpret_cast<NMTVDISPINFOA*>(lParam);
            if (n->hdr.code == UINT(TVN_BEGINLABELEDIT) || n->hdr.code == UINT(TVN_ENDLABELEDIT)) {
                heard.push_back({n->hdr.code, n->item.pszText != nullptr, n->item.pszText ? n->item.pszText : "", n->item.lParam});
                // The two answers have opposite senses: TRUE to the begin notification forbids the
                // edit, while TRUE to the end notification accepts the new label.
                return n->hdr.code == UINT(TVN_BEGINLABELEDIT) ? refuseBegin : keepEnd;
            }
        }
        return CallWindowProcA(parentProc, hwnd, message, wParam, lParam);
    }
    void SetUp() override {
        Controls::SetUp();
        heard.clear();
        refuseBegin = FALSE;
        keepEnd = TRUE;
        // ParentProc passes on what it does not answer through parentProc, so the previous
        // procedure is stored before the tree exists and can send its first notification.
        parentProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentProc)));
        tv = Make(WC_TREEVIEWA, TVS_EDITLABELS | TVS_SHOWSELALWAYS, 91, 10, 10, 200, 200);
        tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(tv));
        item = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "字幕", 0, 0, 0, 0, 12, TVI_ROOT, TVI_LAST);
        other = tree->InsertItem("乙");
    }
    // Hides the Codes(id) of the base class: in these tests the order of label notifications
    // matters, not that of WM_COMMAND codes.
    std::vector<UINT> Codes() const {
        std::vector<UINT> out;
        for (const Heard& h : heard) out.push_back(h.code);
        return out;
    }
    HWND tv;
    CTreeCtrl* tree;
    HTREEITEM item, other;
};

TEST_F(TreeLabels, AnEditEndsAsItsKeyOrTheParentSays) {
    struct Case {
        const char* name;
        int key;  // VK_RETURN, VK_ESCAPE, or 0: the focus moves away
        LRESULT keep;
        bool textSent;
        const char* label;  // afterwards
    } cases[] = {
        {"enter kept", VK_RETURN, TRUE, true, "新名"},
        {"enter refused by the parent", VK_RETURN, FALSE, true, "字幕"},
        {"escape", VK_ESCAPE, TRUE, false, "字幕"},
        {"focus lost", 0, TRUE, true, "新名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have renamed the item, so each case starts from the same label and
        // an empty record.
        tree->SetItemText(item, "字幕");
        heard.clear();
        keepEnd = c.keep;
        CEdit* edit = tree->EditLabel(item);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(GetFocus(), edit->m_hWnd);
        EXPECT_EQ(tree->GetEditControl()->m_hWnd, edit->m_hWnd);
        CString shown;
        edit->GetWindowText(shown);
        EXPECT_STREQ(LPCSTR(shown), "字幕");
        cgtest::TypeText("新名");  // over the whole label, which starts selected
        cgtest::PumpPending();
        // The tree takes the focus in the case without a key. Losing the focus ends the edit and
        // keeps the typed text, just as Enter does.
        if (c.key) cgtest::PressKey(c.key);
        else SetFocus(tv);
        cgtest::PumpPending();
        // An assertion and not an expectation, because the lines below index both entries of
        // heard.
        ASSERT_EQ(Codes(), (std::vector<UINT>{UINT(TVN_BEGINLABELEDIT), UINT(TVN_ENDLABELEDIT)}));
        EXPECT_EQ(heard[0].text, "字幕");
        EXPECT_EQ(heard[0].param, 12);
        // Escape still reports the end of the edit, but with a null text pointer; the label then
        // stays the same even though keepEnd is TRUE.
        EXPECT_EQ(heard[1].hasText, c.textSent);
        if (c.textSent) {
            EXPECT_EQ(heard[1].text, "新名");
        }
        EXPECT_STREQ(LPCSTR(tree->GetItemText(item)), c.label);
        EXPECT_EQ(tree->GetEditControl(), nullptr);
        EXPECT_FALSE(IsWindow(edit->m_hWnd));
    }
}

TEST_F(TreeLabels, RefusedOrDeletedEditsAskNoMore) {
    refuseBegin = TRUE;
    // A refusal leaves no field, returns null and is not followed by an end notification.
    EXPECT_EQ(tree->EditLabel(item), nullptr);
    EXPECT_EQ(Codes(), (std::vector<UINT>{UINT(TVN_BEGINLABELEDIT)}));
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    // an edit of another item ends the first one, kept
    refuseBegin = FALSE;
    heard.clear();
    CEdit* first = tree->EditLabel(item);
    ASSERT_NE(first, nullptr);
    first->SetWindowText("甲");
    // A tree has one label field at a time, so this call must finish the first edit before it
    // starts its own. The order end, then begin proves it, and "甲" is kept because keepEnd is
    // TRUE.
    ASSERT_NE(tree->EditLabel(other), nullptr);
    EXPECT_EQ(Codes(), (std::vector<UINT>{UINT(TVN_BEGINLABELEDIT), UINT(TVN_ENDLABELEDIT), UINT(TVN_BEGINLABELEDIT)}));
    EXPECT_STREQ(LPCSTR(tree->GetItemText(item)), "甲");
    // the edited item deleted: its field goes, and no end is reported
    heard.clear();
    HWND field = tree->GetEditControl()->m_hWnd;
    EXPECT_TRUE(tree->DeleteItem(other));
    EXPECT_FALSE(IsWindow(field));
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    EXPECT_TRUE(Codes().empty());
    // ending now, cancelled, through the message
    ASSERT_NE(tree->EditLabel(item), nullptr);
    heard.clear();
    // The TRUE in wParam asks for the edit to be cancelled. The record was cleared after the edit
    // began, so the single entry is the end notification, and it carries no text.
    SendMessageA(tv, TVM_ENDEDITLABELNOW, TRUE, 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].hasText);
    EXPECT_EQ(tree->EditLabel(nullptr), nullptr);
    // the tree destroyed during an edit takes its field with it
    ASSERT_NE(tree->EditLabel(item), nullptr);
    HWND last = tree->GetEditControl()->m_hWnd;
    DestroyWindow(tv);
    EXPECT_FALSE(IsWindow(last));
}

TEST_F(TreeLabels, ItemsShowTheirImageBeforeTheLabelAndInTheirDragImage) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // Two pictures of 16 by 16 side by side: image 0 is red and image 1 green. Their colours later
    // tell which of the two the tree has drawn.
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, strip);
    RECT a{0, 0, 16, 16}, b{16, 0, 32, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(mem, &a, red);
    FillRect(mem, &b, green);
    // The strip must be out of the device context before the image list reads it and before the
    // context is deleted. ImageList_Add copies the pixels, so the bitmap itself can go right
    // after.
    SelectObject(mem, old);
    DeleteObject(red);
    DeleteObject(green);
    DeleteDC(mem);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    ASSERT_EQ(ImageList_Add(list, strip, nullptr), 0);
    DeleteObject(strip);
    SendMessageA(tv, TVM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    // Both items show image 0 normally and image 1 while selected, so selecting one must turn its
    // picture green and leave the other red.
    tree->SetItemImage(item, 0, 1);
    tree->SetItemImage(other, 0, 1);
    // Brings the tree up to date and returns one pixel as 0xRRGGBB. The tree has no border, so
    // window and client coordinates agree. Column 8 is the middle of a picture, and rows 9 and 27
    // are the middles of the first two 18-pixel rows.
    auto at = [&](int x, int y) {
        cgtest::PumpPending();
        UpdateWindow(tv);
        int w, h;
        std::vector<uint32_t> px = cgtest::WindowPixels(tv, &w, &h);
        return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(8, 9), 0xFF0000u);
    EXPECT_EQ(at(8, 18 + 9), 0xFF0000u);
    tree->SelectItem(other);
    EXPECT_EQ(at(8, 9), 0xFF0000u);
    EXPECT_EQ(at(8, 18 + 9), 0x00FF00u);  // the selected image
    // the label starts after the picture, and a hit on the picture says so
    RECT label;
    ASSERT_TRUE(tree->GetItemRect(item, &label, TRUE));
    // The picture takes 16 pixels and a gap of 3 follows, so the label starts at 19. The hit tests
    // below use x = 8 on the picture and x = 24 on the label.
    EXPECT_EQ(label.left, 19);
    UINT flags = 0;
    EXPECT_EQ(tree->HitTest(CPoint(8, 9), &flags), item);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMICON));
    EXPECT_EQ(tree->HitTest(CPoint(24, 9), &flags), item);
    EXPECT_EQ(flags, UINT(TVHT_ONITEMLABEL));
    // the drag image of an item: its picture then its label, on the window's ground
    std::unique_ptr<CImageList> drag(tree->CreateDragImage(item));
    ASSERT_NE(drag, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(*drag, &cx, &cy);
    // The drag image reaches from the left of the picture to the end of the label and is one row
    // high, so its width equals the label's right edge.
    EXPECT_EQ(cx, label.right);
    EXPECT_EQ(cy, 18);
    HDC screenDc = GetDC(nullptr);
    HDC probe = CreateCompatibleDC(screenDc);
    HBITMAP canvas = CreateCompatibleBitmap(screenDc, cx, cy);
    ReleaseDC(nullptr, screenDc);
    HGDIOBJ was = SelectObject(probe, canvas);
    drag->Draw(CDC::FromHandle(probe), 0, POINT{0, 0}, ILD_NORMAL);
    EXPECT_EQ(GetPixel(probe, 8, 9), RGB(255, 0, 0));
    // Looks for any dark pixel right of the picture. The shape of the letters is left open, so the
    // test does not depend on how a font is drawn.
    bool ink = false;
    for (int x = 19; x < cx; ++x)
        for (int y = 0; y < cy; ++y) {
            COLORREF c = GetPixel(probe, x, y);
            ink = ink || (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128);
        }
    EXPECT_TRUE(ink);  // the label's text
    SelectObject(probe, was);
    DeleteObject(canvas);
    DeleteDC(probe);
    EXPECT_EQ(tree->CreateDragImage(nullptr), nullptr);
    // A tree view does not own the image list it is given. The list is detached first, so that the
    // tree never refers to a destroyed one, and then freed here.
    SendMessageA(tv, TVM_SETIMAGELIST, 0, 0);
    ImageList_Destroy(list);
}

TEST_F(Controls, ImageListsCutStripsMaskThemAndDragAnImage) {
    CImageList images;
    // The bitmap is cut into images 2 pixels wide. The second consists entirely of the mask
    // colour, so drawing it must leave the white canvas untouched.
    ASSERT_TRUE(images.Create(IDB_TINY, 2, 0, RGB(0, 0, 255)));  // red | blue, blue the mask
    ASSERT_EQ(images.GetImageCount(), 2);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 8, 4);  // (a memory dc's own bitmap is monochrome)
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, canvas);
    RECT all{0, 0, 8, 4};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    images.Draw(CDC::FromHandle(mem), 0, POINT{0, 0}, ILD_TRANSPARENT);
    images.Draw(CDC::FromHandle(mem), 1, POINT{4, 0}, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 5, 1), RGB(255, 255, 255));  // wholly masked: nothing drawn
    SelectObject(mem, old);
    DeleteObject(canvas);
    DeleteDC(mem);
    EXPECT_EQ(images.Add(nullptr, RGB(0, 0, 0)), -1);

    // the drag image follows the mouse over its window and leaves nothing behind
    cgtest::PumpPending();
    int w, h;
    // Reads the parent without pumping messages first, so the drag image has to be on the window
    // as soon as DragEnter or DragMove returns.
    auto at = [&](int x, int y) {
        std::vector<uint32_t> px = cgtest::WindowPixels(parent, &w, &h);
        return px[size_t(y) * w + x];
    };
    ASSERT_TRUE(images.BeginDrag(0, CPoint(0, 0)));
    ASSERT_TRUE(CImageList::DragEnter(CWnd::FromHandle(parent), CPoint(100, 100)));
    EXPECT_EQ(at(100, 100), 0xFF0000u);
    CImageList::DragMove(CPoint(150, 120));
    EXPECT_EQ(at(150, 120), 0xFF0000u);
    // The first place must be white again after the move: the background under the drag image is
    // put back before it is drawn elsewhere. DragLeave does the same for the last place.
    EXPECT_EQ(at(100, 100), 0xFFFFFFu);
    CImageList::DragLeave(CWnd::FromHandle(parent));
    CImageList::EndDrag();
    EXPECT_EQ(at(150, 120), 0xFFFFFFu);
}

namespace {

struct Stream {
    std::string data;
    size_t at = 0;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    auto* s = reinterpret_cast<Stream*>(cookie);
    // The control keeps calling until it gets no more bytes. Ten bytes left and a request for 4096
    // yield 10, and the next call yields 0, which ends the stream. at never passes the size, so
    // the subtraction cannot wrap. The return value 0 means no error.
    size_t n = std::min<size_t>(size_t(count), s->data.size() - s->at);
    std::memcpy(buffer, s->data.data() + s->at, n);
    s->at += n;
    *done = LONG(n);
    return 0;
}

DWORD CALLBACK WriteStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
    reinterpret_cast<Stream*>(cookie)->data.append(reinterpret_cast<char*>(buffer), size_t(count));
    *done = count;
    return 0;
}

}  // namespace

TEST_F(Controls, RichEditTakesItsFormatEventMaskAndStreams) {
    HWND re = Make(RICHEDIT_CLASSA, ES_MULTILINE | WS_BORDER, 95, 10, 10, 300, 60);
    CRichEditCtrl* rich = static_cast<CRichEditCtrl*>(CWnd::FromHandle(re));
    CHARFORMATA f{};
    rich->GetDefaultCharFormat(f);
    // Only the fields named in the mask are applied, so the height in the structure is ignored and
    // the default of 180 twips, 9 points, remains.
    f.dwMask = CFM_FACE | CFM_CHARSET;
    std::strcpy(f.szFaceName, "黑体");
    f.bCharSet = 134;
    rich->SetDefaultCharFormat(f);
    CHARFORMATA back{};
    rich->GetDefaultCharFormat(back);
    EXPECT_STREQ(back.szFaceName, "黑体");
    EXPECT_EQ(back.yHeight, 180);  // the size was not named: kept
    // no notification until the event mask asks for it
    SetFocus(re);
    cgtest::TypeText("字");
    cgtest::PumpPending();
    EXPECT_TRUE(Codes(95).empty() || Codes(95) == std::vector<int>{EN_SETFOCUS});
    rich->SetEventMask(ENM_CHANGE);
    cgtest::TypeText("幕");
    cgtest::PumpPending();
    EXPECT_EQ(Codes(95).back(), EN_CHANGE);
    EXPECT_TRUE(rich->GetModify());
    CPoint end = rich->PosFromChar(UINT(rich->GetTextLength()));
    CPoint start = rich->PosFromChar(0);
    EXPECT_GT(end.x, start.x + 10);  // two wide characters
    // RTF in: the text without its control words and font table
    Stream in{"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs24 \\'d7\\'d6a\\{b\\par c}"};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&in), 0, ReadStream};
    // The font table is skipped as a whole, the two escaped bytes join into 字, the escaped brace
    // becomes a plain one, and \par turns into a line break of two characters.
    rich->StreamIn(SF_RTF, es);
    CString text;
    rich->GetWindowText(text);
    EXPECT_STREQ(LPCSTR(text), "字a{b\r\nc");
    Stream out;
    EDITSTREAM os{reinterpret_cast<DWORD_PTR>(&out), 0, WriteStream};
    rich->StreamOut(SF_TEXT, os);
    EXPECT_EQ(out.data, "字a{b\r\nc");
    Stream rtf;
    EDITSTREAM rs{reinterpret_cast<DWORD_PTR>(&rtf), 0, WriteStream};
    rich->StreamOut(SF_RTF, rs);
    Stream again{rtf.data};
    EDITSTREAM as{reinterpret_cast<DWORD_PTR>(&again), 0, ReadStream};
    rich->StreamIn(SF_RTF, as);
    rich->GetWindowText(text);
    EXPECT_STREQ(LPCSTR(text), "字a{b\r\nc");  // what goes out as RTF comes back the same
}

// Rich edits keep a format per character: set on the selection, read back from it, taken by
// what is typed, drawn run by run and carried through RTF.
class RichFormats : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        re = Make(RICHEDIT_CLASSA, ES_MULTILINE, 96, 10, 10, 360, 80);
        rich = static_cast<CRichEditCtrl*>(CWnd::FromHandle(re));
        // Character positions are bytes in all these tests: 字 is 0..2, 幕 is 2..4, a is 4..5 and b
        // is 5..6.
        SetWindowTextA(re, "字幕ab");
    }
    // A format that changes just what mask names. The other fields stay zero and are not applied,
    // so a caller fills in exactly the ones it listed.
    CHARFORMATA Change(DWORD mask) {
        CHARFORMATA f{};
        f.cbSize = sizeof f;
        f.dwMask = mask;
        return f;
    }
    void Red(long a, long b, LONG height) {
        rich->SetSel(a, b);
        // dwEffects stays zero while the colour is in the mask, which also switches off
        // CFE_AUTOCOLOR; otherwise the automatic colour would win over the red. Heights are in
        // twips, a twentieth of a point, so 400 is 20 points.
        CHARFORMATA f = Change(CFM_COLOR | CFM_SIZE);
        f.crTextColor = RGB(255, 0, 0);
        f.yHeight = height;
        ASSERT_TRUE(rich->SetSelectionCharFormat(f));
    }
    // Reading a format moves the selection to a..b and leaves it there. A test that types
    // afterwards must make sure that the caret is where it wants it.
    CHARFORMATA Selected(long a, long b) {
        rich->SetSel(a, b);
        CHARFORMATA f{};
        rich->GetSelectionCharFormat(f);
        return f;
    }
    HWND re;
    CRichEditCtrl* rich;
};

TEST_F(RichFormats, SelectionTakesAndReportsItsOwnFormat) {
    Red(0, 2, 400);  // 字
    rich->SetSel(2, 6);
    CHARFORMATA face = Change(CFM_FACE | CFM_CHARSET);
    std::strcpy(face.szFaceName, "黑体");
    face.bCharSet = GB2312_CHARSET;
    rich->SetSelectionCharFormat(face);

    CHARFORMATA first = Selected(0, 2);
    EXPECT_EQ(first.crTextColor, RGB(255, 0, 0));
    EXPECT_FALSE(first.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(first.yHeight, 400);
    EXPECT_STREQ(first.szFaceName, "宋体");
    EXPECT_TRUE((first.dwMask & (CFM_COLOR | CFM_SIZE | CFM_FACE)) == (CFM_COLOR | CFM_SIZE | CFM_FACE));
    CHARFORMATA rest = Selected(2, 6);
    EXPECT_STREQ(rest.szFaceName, "黑体");
    EXPECT_TRUE(rest.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(rest.yHeight, 180);
    // over both runs: what differs is left out of the mask, what they share stays
    CHARFORMATA both = Selected(0, 6);
    EXPECT_FALSE(both.dwMask & CFM_COLOR);
    EXPECT_FALSE(both.dwMask & CFM_SIZE);
    EXPECT_FALSE(both.dwMask & CFM_FACE);
    // Both parts use the same character set, so that bit stays in the mask although their faces
    // differ.
    EXPECT_TRUE(both.dwMask & CFM_CHARSET);
    // the default format is untouched by selection formats
    CHARFORMATA def{};
    rich->GetDefaultCharFormat(def);
    EXPECT_STREQ(def.szFaceName, "宋体");
    EXPECT_EQ(def.yHeight, 180);
    EXPECT_TRUE(def.dwEffects & CFE_AUTOCOLOR);
    // a later default leaves a selection format alone
    CHARFORMATA big = Change(CFM_SIZE);
    big.yHeight = 600;
    rich->SetDefaultCharFormat(big);
    EXPECT_EQ(Selected(0, 2).yHeight, 400);
}

TEST_F(RichFormats, TypedTextTakesTheFormatBeforeItOrTheOneSetAtTheCaret) {
    Red(0, 2, 400);
    SetFocus(re);
    rich->SetSel(2, 2);  // just after the red character
    cgtest::TypeText("x");
    cgtest::PumpPending();
    CString text;
    rich->GetWindowText(text);
    // The x went in at byte 2 and moved the rest by one, so the text is now 7 bytes long and its
    // end, used below, is position 7.
    EXPECT_STREQ(LPCSTR(text), "字x幕ab");
    EXPECT_EQ(Selected(2, 3).crTextColor, RGB(255, 0, 0));
    // a format set on an empty selection is the one of the next character typed there
    rich->SetSel(7, 7);
    CHARFORMATA bold = Change(CFM_BOLD);
    bold.dwEffects = CFE_BOLD;
    rich->SetSelectionCharFormat(bold);
    // Selecting the same empty position again must not lose the waiting format, or the next
    // character would be typed without it. That character is two bytes, 7..9, and the b before it
    // at 6..7 must not turn bold.
    EXPECT_TRUE(Selected(7, 7).dwEffects & CFE_BOLD);
    cgtest::TypeText("字");
    cgtest::PumpPending();
    EXPECT_TRUE(Selected(7, 9).dwEffects & CFE_BOLD);
    EXPECT_FALSE(Selected(6, 7).dwEffects & CFE_BOLD);
    // deleting the red run leaves the rest as it was; new text replaces the runs
    rich->SetSel(0, 3);
    // Bytes 0..3 are 字 and the x, the two red characters. What moves up to 0..2 is 幕, which must
    // keep its automatic colour and not inherit the format of the deleted run.
    rich->ReplaceSel("");
    EXPECT_TRUE(Selected(0, 2).dwEffects & CFE_AUTOCOLOR);
    SetWindowTextA(re, "新");
    EXPECT_TRUE(Selected(0, 2).dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(Selected(0, 2).yHeight, 180);
}

TEST_F(RichFormats, RunsAreDrawnInTheirOwnColourAndSize) {
    Red(0, 2, 400);
    // The text starts 2 pixels in, so split.x - 2 is the width of 字. The rest, 幕ab, is 4 bytes,
    // and half of its width is about one wide character at the default size.
    CPoint split = rich->PosFromChar(2), end = rich->PosFromChar(6);
    // the red character is drawn at 20 points, wider than the default 9-point text after it
    EXPECT_GT(split.x - 2, (end.x - split.x) / 2);
    cgtest::PumpPending();
    UpdateWindow(re);
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(re, &w, &h);
    bool redLeft = false, redRight = false, darkRight = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
            // Limits instead of exact values, so that blended edges of the letters count too. Red
            // must appear left of the split and nowhere to its right, where dark text is required;
            // that shows each run drawn in its own colour.
            bool red = ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
            bool dark = ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100;
            if (red && x < split.x) redLeft = true;
            if (red && x >= split.x) redRight = true;
            if (dark && x >= split.x) darkRight = true;
        }
    EXPECT_TRUE(redLeft);
    EXPECT_FALSE(redRight);
    EXPECT_TRUE(darkRight);
}

TEST_F(RichFormats, RtfCarriesFacesSizesColoursAndEffects) {
    Red(0, 2, 400);
    // Formatting 字 and ab but not 幕 between them gives three runs, so the RTF has to switch a
    // format on, return to the default and switch on another.
    rich->SetSel(4, 6);
    CHARFORMATA face = Change(CFM_FACE | CFM_BOLD | CFM_UNDERLINE);
    std::strcpy(face.szFaceName, "黑体");
    face.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    rich->SetSelectionCharFormat(face);
    Stream rtf;
    EDITSTREAM os{reinterpret_cast<DWORD_PTR>(&rtf), 0, WriteStream};
    rich->StreamOut(SF_RTF, os);
    // The field is emptied first, so whatever is read below can only have come from the stream.
    SetWindowTextA(re, "");
    Stream in{rtf.data};
    EDITSTREAM is{reinterpret_cast<DWORD_PTR>(&in), 0, ReadStream};
    rich->StreamIn(SF_RTF, is);
    CString text;
    rich->GetWindowText(text);
    EXPECT_STREQ(LPCSTR(text), "字幕ab");
    CHARFORMATA red = Selected(0, 2);
    EXPECT_EQ(red.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(red.yHeight, 400);
    EXPECT_STREQ(red.szFaceName, "宋体");
    CHARFORMATA plain = Selected(2, 4);
    EXPECT_TRUE(plain.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(plain.yHeight, 180);
    EXPECT_FALSE(plain.dwEffects & CFE_BOLD);
    CHARFORMATA hei = Selected(4, 6);
    EXPECT_STREQ(hei.szFaceName, "黑体");
    EXPECT_EQ(hei.dwEffects & (CFE_BOLD | CFE_UNDERLINE), DWORD(CFE_BOLD | CFE_UNDERLINE));
    EXPECT_TRUE(hei.dwMask & CFM_FACE);

    // a document of another writer: a colour table with its empty first entry, \cf0 automatic
    Stream other{"{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset134 \\'ba\\'da\\'cc\\'e5;}}"
                 "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs20 a{\\f1\\cf1\\fs48\\b \\'d7\\'d6}\\cf0 b}"};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&other), 0, ReadStream};
    rich->StreamIn(SF_RTF, es);
    rich->GetWindowText(text);
    EXPECT_STREQ(LPCSTR(text), "a字b");
    // In "a字b" the runs are 0..1, 1..3 and 3..4. RTF gives sizes in half points and the control in
    // twips, a factor of 10: \fs20 comes back as 200 and \fs48 as 480.
    CHARFORMATA a = Selected(0, 1), zi = Selected(1, 3), b = Selected(3, 4);
    EXPECT_STREQ(a.szFaceName, "Arial");
    EXPECT_EQ(a.yHeight, 200);
    EXPECT_STREQ(zi.szFaceName, "黑体");
    EXPECT_EQ(zi.bCharSet, 134);
    EXPECT_EQ(zi.yHeight, 480);
    EXPECT_EQ(zi.crTextColor, RGB(0, 0, 255));
    EXPECT_TRUE(zi.dwEffects & CFE_BOLD);
    EXPECT_FALSE(b.dwEffects & CFE_BOLD);  // the group's end took its format back
    EXPECT_TRUE(b.dwEffects & CFE_AUTOCOLOR);
    EXPECT_STREQ(b.szFaceName, "Arial");
}

TEST_F(Controls, EditClicksAndDragsLandOnCharacterBoundaries) {
    HWND e = Make("Edit", WS_BORDER, 33, 10, 10, 200, 22);
    SetWindowTextA(e, "字幕ab");
    HDC hdc = GetDC(e);
    // The width is measured with the control's own font, since a fresh device context has a
    // different one and the click would land in the wrong place.
    SelectObject(hdc, reinterpret_cast<HFONT>(SendMessageA(e, WM_GETFONT, 0, 0)));
    SIZE one{0, 0};
    GetTextExtentPoint32A(hdc, "字", 2, &one);
    ReleaseDC(e, hdc);
    int y = 8;
    // The text begins 2 pixels in, so this is one pixel beyond the end of 字. The nearest boundary
    // is after that character, which is position 2 in bytes.
    cgtest::Click(e, 2 + one.cx + 1, y);  // just past the first character
    cgtest::PumpPending();
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 2u);
    // a drag from there to the end selects "幕ab"
    POINT from{2 + one.cx + 1, y}, to{190, y};
    ClientToScreen(e, &from);
    ClientToScreen(e, &to);
    // Without this pause the press could count as the second half of a double click on the same
    // spot and not start a plain drag.
    cgtest::AdvanceClock(1000);
    cgtest::MouseButton(0, true, from.x, from.y);
    // x = 190 is far to the right of the short text, so the selection runs to its end: 2 to 6, the
    // bytes of 幕ab.
    cgtest::MouseMove(to.x, to.y);
    cgtest::MouseButton(0, false, to.x, to.y);
    cgtest::PumpPending();
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 6u);
    // typing replaces the selection
    cgtest::TypeText("x");
    cgtest::PumpPending();
    EXPECT_EQ(Text(e), "字x");
}

namespace {

// A control's pixels as shown now.
std::vector<uint32_t> PixelsOf(HWND control) {
    // Pending paint messages are handled first; otherwise the picture could still show the state
    // before the last change.
    cgtest::PumpPending();
    int w, h;
    return cgtest::WindowPixels(control, &w, &h);
}

uint32_t PixelOf(HWND control, int x, int y) {
    int w, h;
    cgtest::PumpPending();
    std::vector<uint32_t> px = cgtest::WindowPixels(control, &w, &h);
    // A point outside the picture gives a value that matches none of the colours compared in these
    // tests, so a wrong coordinate fails the check instead of reading past the vector.
    return x >= 0 && y >= 0 && x < w && y < h ? px[size_t(y) * w + x] : 0xDEADu;
}

}  // namespace

// Each control is compared with itself, without and with the focus. The list without rows is
// included because it has no item to mark and still has to show the focus somehow.
TEST_F(Controls, EveryKindOfTabStopShowsItHasTheFocus) {
    HWND elsewhere = Make("Button", BS_PUSHBUTTON, 1, 300, 250, 60, 24, "别处");
    HWND owner = Make("Button", BS_OWNERDRAW, 2, 10, 10, 60, 24);
    HWND check = Make("Button", BS_AUTOCHECKBOX, 3, 10, 40, 80, 20, "循环");
    HWND radio = Make("Button", BS_AUTORADIOBUTTON, 4, 10, 70, 80, 20, "第一");
    HWND push = Make("Button", BS_PUSHBUTTON, 5, 10, 100, 80, 24, "确定");
    HWND edit = Make("Edit", WS_BORDER, 6, 10, 130, 80, 22);
    HWND empty = Make("ListBox", WS_BORDER, 7, 110, 10, 100, 60);
    HWND rows = Make("ListBox", WS_BORDER, 8, 110, 80, 100, 60);
    HWND drawn = Make("ListBox", LBS_OWNERDRAWFIXED, 9, 220, 10, 100, 60);
    SendMessageA(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("第一行"));
    SendMessageA(drawn, LB_ADDSTRING, 0, 1);
    for (HWND c : {owner, check, radio, push, edit, empty, rows, drawn}) {
        // The focus is moved to a button apart from the others first, so the picture taken next is
        // certain to be without focus, whichever control had it in the previous round.
        SetFocus(elsewhere);
        std::vector<uint32_t> without = PixelsOf(c);
        SetFocus(c);
        EXPECT_NE(PixelsOf(c), without) << "control " << GetDlgCtrlID(c) << " shows no focus";
    }
}

TEST_F(Controls, ArrowsAndCheckMarksAreDrawn) {
    HWND spin = Make(UPDOWN_CLASSA, 0, 1, 10, 10, 16, 24);
    HWND bar = Make("ScrollBar", SBS_VERT, 2, 40, 10, 16, 100);
    HWND ticked = Make("Button", BS_AUTOCHECKBOX, 3, 70, 10, 80, 20, "选项");
    HWND clear = Make("Button", BS_AUTOCHECKBOX, 4, 70, 40, 80, 20, "选项");
    SendMessageA(ticked, BM_SETCHECK, BST_CHECKED, 0);
    const uint32_t ink = 0x000000;
    // an arrow in the middle of each half and each end box, on the button face
    EXPECT_EQ(PixelOf(spin, 8, 6), ink);
    EXPECT_EQ(PixelOf(spin, 8, 18), ink);
    EXPECT_EQ(PixelOf(bar, 8, 8), ink);
    EXPECT_EQ(PixelOf(bar, 8, 100 - 8), ink);
    EXPECT_EQ(PixelOf(bar, 3, 8), 0xD4D0C8u);  // beside the arrow: the face
    // the box is 13 pixels, centred on the 20-pixel button: the tick's low point, and its
    // open top-left corner where a filled square would be dark
    const int top = (20 - 13) / 2;
    // The division rounds (20 - 13) / 2 down to 3, so the tick's low point is looked for at y =
    // 11. The unchecked box must be white at that same point, which proves that the dark pixel
    // belongs to the tick.
    EXPECT_EQ(PixelOf(ticked, 5, top + 8), ink);
    EXPECT_EQ(PixelOf(ticked, 3, top + 3), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(ticked, 9, top + 4), ink);  // the long stroke up
    EXPECT_EQ(PixelOf(clear, 5, top + 8), 0xFFFFFFu);
}

TEST_F(Controls, RowsWiderThanTheListScrollSideways) {
    const char* wide = "一行比列表宽得多的唱词 a lyric line wider than the list";
    HWND lb = Make("ListBox", WS_BORDER | WS_HSCROLL | WS_VSCROLL, 40, 10, 10, 120, 80);
    HWND narrow = Make("ListBox", WS_BORDER | WS_HSCROLL, 41, 140, 10, 120, 80);
    HWND plain = Make("ListBox", WS_BORDER, 42, 270, 10, 120, 80);
    SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
    SendMessageA(narrow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("短"));
    SendMessageA(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide));
    RECT c;
    // PixelOf counts from the window's corner, one pixel outside the client area because of the
    // border, hence the 1 added to the points below. Click takes client coordinates and needs no
    // such shift. The three lists have the same size, so one rectangle serves them all.
    GetClientRect(lb, &c);
    // a bar along the bottom with its left arrow; none where the rows fit or no bar is asked
    EXPECT_EQ(PixelOf(lb, 1 + 8, 1 + c.bottom - 8), 0x000000u);
    EXPECT_EQ(PixelOf(narrow, 1 + 8, 1 + c.bottom - 8), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(plain, 1 + 8, 1 + c.bottom - 8), 0xFFFFFFu);

    auto firstRow = [&] {
        std::vector<uint32_t> px = PixelsOf(lb);
        int w = 120;
        // Pixel rows 3 to 13 of the 120-pixel-wide window: below the border and far above the bar,
        // so a moved thumb cannot be mistaken for a scrolled row.
        return std::vector<uint32_t>(px.begin() + w * 3, px.begin() + w * 14);
    };
    std::vector<uint32_t> start = firstRow();
    cgtest::Click(lb, c.right - 8, c.bottom - 8);  // the right arrow
    std::vector<uint32_t> stepped = firstRow();
    EXPECT_NE(stepped, start);
    RECT item;
    SendMessageA(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // An item's rectangle moves with the sideways scroll, so its left edge is minus the distance
    // scrolled.
    EXPECT_LT(item.left, 0);
    // a page at a time from the track, and never past the row's end
    for (int i = 0; i < 20; ++i) cgtest::Click(lb, c.right - 24, c.bottom - 8);
    cgtest::PumpPending();
    SendMessageA(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const LONG end = item.left;
    // Twenty pages are far more than the row needs, so the position now shows where scrolling
    // stops: more than one list width along, but short of 600 pixels. One further click must then
    // change nothing.
    EXPECT_LT(end, -c.right);
    EXPECT_GT(end, -600);
    cgtest::Click(lb, c.right - 24, c.bottom - 8);
    cgtest::PumpPending();
    SendMessageA(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.left, end);
    cgtest::Click(lb, 8, c.bottom - 8);  // back by the left arrow
    cgtest::PumpPending();
    SendMessageA(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // One click on an arrow moves the row by 8 pixels, and the left one brings it back towards
    // zero.
    EXPECT_EQ(item.left, end + 8);
}
