// Windows: places and painting, focus and capture, and the class library's windows with their
// message maps, subclassing, reflection and filters.
#include "platform/afx/afx.h"
#include "window_fixture.h"

using Windows = WindowTest;

TEST_F(Windows, ParentsPaintBeforeChildrenAndChildrenClipToTheirParents) {
    HWND top = TopLevel(10, 10, 300, 200);
    HWND child = Child(top, 7, 250, 150, 100, 100);  // reaches past the parent's client
    cgtest::PumpPending();
    std::vector<HWND> painted;
    for (const Seen& s : SeenMessages())
        if (s.message == WM_PAINT) painted.push_back(s.hwnd);
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0], top);
    EXPECT_EQ(painted[1], child);
    EXPECT_FALSE(Of(WM_ERASEBKGND, top).empty());
    // the child's dc draws only where the child shows
    HDC hdc = GetDC(child);
    RECT all{0, 0, 100, 100};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, hdc);
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(top, &w, &h);
    RECT client;
    GetClientRect(top, &client);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // WindowPixels starts at the window's outer corner, here 10,10 on the screen, so this is the
    // frame's width and height before the client area. The client point 260,160 used below lies
    // 10,10 inside the child.
    int ox = origin.x - 10, oy = origin.y - 10;
    EXPECT_EQ(px[size_t(oy + 160) * w + ox + 260], 0u);                 // inside the child
    EXPECT_EQ(px[size_t(oy + client.bottom - 1) * w + ox + 260], 0u);   // its last visible row
    // The child would reach down to client row 250, so only clipping at the parent's client edge
    // keeps this row from turning black.
    EXPECT_NE(px[size_t(oy + client.bottom) * w + ox + 260], 0u);       // the parent's frame is untouched
    // moving the child repaints what it uncovered
    SeenMessages().clear();
    MoveWindow(child, 0, 0, 50, 50, TRUE);
    cgtest::PumpPending();
    EXPECT_FALSE(Of(WM_PAINT, top).empty());
    EXPECT_FALSE(Of(WM_SIZE, child).empty());
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.right - r.left, 50);
}

TEST_F(Windows, FocusCaptureAndMouseRouting) {
    HWND top = TopLevel(0, 0, 300, 200);
    HWND a = Child(top, 1, 10, 10, 50, 50), b = Child(top, 2, 100, 10, 50, 50);
    SetFocus(a);
    SeenMessages().clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(Of(WM_KILLFOCUS, a).size(), 1u);
    // Each focus message names the other window: the loser is told who gains the focus, the winner
    // who lost it.
    EXPECT_EQ(Of(WM_KILLFOCUS, a)[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(Of(WM_SETFOCUS, b)[0].wParam, reinterpret_cast<WPARAM>(a));
    // a click goes to the window under it, or to the capture wherever it is
    cgtest::Click(a, 5, 6);
    cgtest::PumpPending();
    ASSERT_EQ(Of(WM_LBUTTONDOWN, a).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONDOWN, a)[0].lParam, MAKELPARAM(5, 6));
    SetCapture(a);
    POINT far{250, 150};
    ClientToScreen(top, &far);
    cgtest::MouseMove(far.x, far.y);
    cgtest::PumpPending();
    POINT inA = far;
    // The point lies far outside the capturing window, yet its coordinates are still counted from
    // that window's corner: 250,150 in the parent becomes 240,140, as the child sits at 10,10.
    ScreenToClient(a, &inA);
    EXPECT_EQ(Of(WM_MOUSEMOVE, a).back().lParam, MAKELPARAM(inA.x, inA.y));
    SeenMessages().clear();
    ReleaseCapture();
    EXPECT_EQ(Of(WM_CAPTURECHANGED, a).size(), 1u);
    // a destroyed focus window gives the focus up
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
    // a disabled window takes no click; its parent gets it
    EnableWindow(a, FALSE);
    SeenMessages().clear();
    cgtest::Click(a, 5, 5);
    cgtest::PumpPending();
    EXPECT_TRUE(Of(WM_LBUTTONDOWN, a).empty());
    EXPECT_EQ(Of(WM_LBUTTONDOWN, top).size(), 1u);
}

TEST_F(Windows, RightClicksAskTheParentsForAContextMenu) {
    HWND top = TopLevel(0, 0, 300, 200);
    HWND child = Child(top, 4, 20, 30, 50, 50);
    POINT p{5, 6};
    ClientToScreen(child, &p);
    // Button 1 is the right one, 0 the left. The menu request follows the release, and its wParam
    // keeps naming the window clicked, even after it has moved up to the parent. Its position is
    // in screen coordinates, unlike that of a click.
    cgtest::MouseButton(1, true, p.x, p.y);
    cgtest::MouseButton(1, false, p.x, p.y);
    cgtest::PumpPending();
    ASSERT_EQ(Of(WM_CONTEXTMENU, top).size(), 1u);  // passed up from the child
    EXPECT_EQ(Of(WM_CONTEXTMENU, top)[0].wParam, reinterpret_cast<WPARAM>(child));
    EXPECT_EQ(Of(WM_CONTEXTMENU, top)[0].lParam, MAKELPARAM(p.x, p.y));
}

TEST_F(Windows, DoubleClicksNeedTheClassStyleAndCloseTiming) {
    HWND w = TopLevel(0, 0, 200, 100);
    // The clock stands still between the first two clicks, which are one pixel apart, so the
    // second press arrives as a double click instead of a plain press. The third comes 600 ms
    // later and is plain again: two presses, one double click.
    cgtest::Click(w, 10, 10);
    cgtest::Click(w, 11, 10);
    cgtest::AdvanceClock(600);
    cgtest::Click(w, 11, 10);
    cgtest::PumpPending();
    EXPECT_EQ(Of(WM_LBUTTONDOWN, w).size(), 2u);
    EXPECT_EQ(Of(WM_LBUTTONDBLCLK, w).size(), 1u);
}

TEST_F(Windows, CaptionCloseBoxAndKeysOfTheFrame) {
    HWND w = TopLevel(0, 0, 200, 100);
    RECT r;
    GetWindowRect(w, &r);
    // The box acts on the press: no release is queued before the window is expected to be gone.
    cgtest::MouseButton(0, true, r.right - 10, r.top + 12);  // the close box
    cgtest::PumpPending();
    EXPECT_FALSE(IsWindow(w));

    // Alt+F4 closes the window whichever of its controls has the focus
    w = TopLevel(0, 0, 200, 100);
    HWND field = Child(w, 3, 10, 10, 80, 20);
    SetFocus(field);
    cgtest::KeyDown(VK_MENU);
    cgtest::PressKey(VK_F4);
    cgtest::KeyUp(VK_MENU);
    cgtest::PumpPending();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(Of(WM_CLOSE, field).empty());
}

TEST_F(Windows, DraggingTheCaptionMovesTheWindowAndEscPutsItBack) {
    HWND w = TopLevel(100, 100, 200, 150);
    HWND inside = Child(w, 4, 10, 10, 50, 40);
    cgtest::PumpPending();
    SeenMessages().clear();
    // the press, the drag past the window's old place and the release, queued before the
    // window takes the press
    cgtest::MouseMove(150, 110);
    cgtest::MouseButton(0, true, 150, 110);
    cgtest::MouseMove(400, 300);
    cgtest::MouseButton(0, false, 250, 160);
    cgtest::PumpPending();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(Of(WM_ENTERSIZEMOVE, w).size(), 1u);
    EXPECT_EQ(Of(WM_EXITSIZEMOVE, w).size(), 1u);
    EXPECT_TRUE(Of(WM_LBUTTONUP).empty());  // the drag took the release
    // children and clicks follow the new place
    GetWindowRect(inside, &r);
    // New left edge 200, plus 4 for the frame, plus the child's own x of 10.
    EXPECT_EQ(r.left, 200 + 4 + 10);
    POINT p{5, 5};
    ClientToScreen(inside, &p);
    EXPECT_EQ(WindowFromPoint(p), inside);

    // Esc during a drag puts the window back
    cgtest::MouseButton(0, true, 250, 160);
    cgtest::MouseMove(600, 500);
    cgtest::PressKey(VK_ESCAPE);
    cgtest::MouseButton(0, false, 600, 500);
    cgtest::PumpPending();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
}

TEST_F(Windows, TheNullDisplaysScreenCanBeMadeSmall) {
    cgtest::SetNullScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    HWND w = CreateWindowExA(0, "Recorder", "default", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    // The default size is three quarters of the screen: 600 of 800 and 450 of 600.
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 450);
    cgtest::SetNullScreenSize(0, 600);  // refused: the size stays
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    // The screen size belongs to no window, so it is set to 1280 x 1024 here rather than left
    // small for whatever runs next.
    cgtest::SetNullScreenSize(1280, 1024);
}

TEST_F(Windows, PaintingLeavesAloneWhatSiblingsAboveCover) {
    HWND top = TopLevel(0, 0, 300, 200);
    // Created first, it lies above the sibling made next. It starts hidden so that it can appear
    // while a context of that sibling is already held. It covers client points 50,50 to 109,89,
    // which takes in 60,60 but not 30,30.
    HWND above = CreateWindowExA(0, "Recorder", "", WS_CHILD, 50, 50, 60, 40, top, nullptr, nullptr, nullptr);
    HWND below = Child(top, 2, 20, 20, 200, 120);
    HWND inner = Child(below, 3, 0, 0, 200, 120);  // its parent's sibling lies above it too
    cgtest::PumpPending();
    // Reads a pixel by the parent's client coordinates. With the window at 0,0, screen coordinates
    // double as indexes into its pixels.
    auto at = [&](int x, int y) {
        int w, h;
        std::vector<uint32_t> px = cgtest::WindowPixels(top, &w, &h);
        POINT p{x, y};
        ClientToScreen(top, &p);
        return px[size_t(p.y) * w + p.x];
    };
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 200, 120};
    // a context kept from before the sibling showed
    HDC kept = GetDC(below);
    ShowWindow(above, SW_SHOW);
    cgtest::PumpPending();
    FillRect(kept, &all, red);
    // Pixels are 0xRRGGBB, the reverse byte order of RGB(), so red reads 0xFF0000. The fill also
    // shows where the inner child lies, because the window was created without WS_CLIPCHILDREN.
    EXPECT_EQ(at(30, 30), 0xFF0000u);
    EXPECT_EQ(at(60, 60), 0xFFFFFFu);  // the sibling above keeps its own
    HDC innerDC = GetDC(inner);
    FillRect(innerDC, &all, blue);
    ReleaseDC(inner, innerDC);
    EXPECT_EQ(at(30, 30), 0x0000FFu);
    EXPECT_EQ(at(60, 60), 0xFFFFFFu);
    // moved away, it no longer keeps the kept context out
    SetWindowPos(above, nullptr, 240, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The same context as before, not fetched again: what it may draw on follows the windows'
    // current places, not those at the time of GetDC.
    FillRect(kept, &all, red);
    EXPECT_EQ(at(60, 60), 0xFF0000u);
    ReleaseDC(below, kept);
    DeleteObject(red);
    DeleteObject(blue);
}

// ---- the class library's windows ----

namespace {

// A window that notes each handled message in a log, so one comparison of the whole list proves
// which handlers ran, with what arguments and in what order.
class CPanel : public CWnd {
public:
    std::vector<std::string> log;
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnPaint() {
        // Constructing the paint context also marks the window as painted; without it WM_PAINT
        // would keep coming back.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 128, 0));
        log.push_back("paint");
    }
    // TRUE claims the background is done, so nothing is erased before OnPaint fills the whole
    // client area.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT, CPoint p) { log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    afx_msg void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
    afx_msg void OnChildClicked() { log.push_back("child clicked"); }
    afx_msg void OnRange(UINT id) { log.push_back("range " + std::to_string(id)); }
    afx_msg LRESULT OnRefresh(WPARAM w, LPARAM) {
        log.push_back("refresh " + std::to_string(w));
        return 7;
    }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
        log.push_back("ctlcolor " + std::to_string(kind));
        return CWnd::OnCtlColor(dc, wnd, kind);
    }
};

// Messages without an entry here go on to CWnd's map and from there to the default handling.
BEGIN_MESSAGE_MAP(CPanel, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_BN_CLICKED(41, OnChildClicked)
    ON_COMMAND_RANGE(50, 59, OnRange)
    ON_MESSAGE(WM_USER + 0x4D, OnRefresh)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// An edit field taken over by an object that sees its own notifications and its keys first.
class CWatchedEdit : public CWnd {
public:
    int changes = 0;
    int escapes = 0;
    DECLARE_MESSAGE_MAP()
    afx_msg void OnReflectChange() { ++changes; }
    // Runs before a message is translated or dispatched. TRUE uses it up, so the field itself
    // never receives the Esc press.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++escapes;
            return TRUE;
        }
        return FALSE;
    }
};

BEGIN_MESSAGE_MAP(CWatchedEdit, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, OnReflectChange)
END_MESSAGE_MAP()

}  // namespace

TEST_F(Windows, MessageMapsDispatchByKindAndId) {
    HWND top = TopLevel(0, 0, 300, 200);
    CPanel panel;
    ASSERT_TRUE(panel.Create(nullptr, "panel", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), CWnd::FromHandle(top), 3));
    // The handle leads back to the very object that created the window, as long as the two are
    // attached.
    EXPECT_EQ(CWnd::FromHandle(panel.m_hWnd), &panel);
    EXPECT_EQ(CWnd::FromHandlePermanent(top), nullptr);  // a temporary for a window without an object
    cgtest::PumpPending();
    cgtest::Click(panel.m_hWnd, 4, 9);
    // Due after 100 ms, and the clock is moved by exactly that, so it fires once.
    panel.SetTimer(5, 100);
    cgtest::AdvanceClock(100);
    cgtest::PumpPending();
    HWND button = CreateWindowExA(0, "Button", "b", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, panel.m_hWnd,
                                  reinterpret_cast<HMENU>(41), nullptr, nullptr);
    // The button reports the click to its parent as a WM_COMMAND with its id, 41, which the
    // ON_BN_CLICKED entry picks up.
    SendMessageA(button, BM_CLICK, 0, 0);
    panel.SendMessage(WM_COMMAND, 55, 0);
    panel.SendMessage(WM_COMMAND, 60, 0);  // out of the range: nobody
    EXPECT_EQ(panel.SendMessage(WM_USER + 0x4D, 3, 0), 7);
    HDC hdc = GetDC(button);
    // The handler gets a kind instead of the message: WM_CTLCOLORSTATIC is 0x138, and counted from
    // 0x132 that gives the 6 in the log.
    panel.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(button));
    ReleaseDC(button, hdc);
    EXPECT_EQ(panel.log, (std::vector<std::string>{"create", "paint", "down 4,9", "timer 5", "child clicked",
                                                   "range 55", "refresh 3", "ctlcolor 6"}));
    // what OnPaint drew through CPaintDC
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(panel.m_hWnd, &w, &h);
    // The middle of the right edge, clear of the button in the top left corner.
    EXPECT_EQ(px[size_t(h / 2) * w + w - 1], 0x008000u);
    // Kept aside because destroying the window clears the member, and the lookup below needs the
    // old value.
    HWND hwnd = panel.m_hWnd;
    panel.DestroyWindow();
    EXPECT_EQ(panel.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(Windows, SubclassedControlsGetReflectedNotificationsAndFilterTheirKeys) {
    HWND top = TopLevel(0, 0, 300, 200);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, top,
                                reinterpret_cast<HMENU>(9), nullptr, nullptr);
    CWnd parent;
    // The edit field sends its notifications to its parent. The parent needs an object of its own
    // here, since it is the class library's handling there that hands them back to the child's
    // object.
    ASSERT_TRUE(parent.SubclassWindow(top));
    CWatchedEdit watched;
    ASSERT_TRUE(watched.SubclassDlgItem(9, &parent));
    watched.SetFocus();
    cgtest::TypeText("ab");
    cgtest::PressKey(VK_ESCAPE);
    struct Thread : CWinThread {} thread;
    MSG m;
    // A hand-written loop, because the key filter is called by the loop and not by the window.
    // Messages it uses up skip both translation and dispatch.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (!thread.PreTranslateMessage(&m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // One change for each typed letter.
    EXPECT_EQ(watched.changes, 2);
    EXPECT_EQ(watched.escapes, 1);
    CString text;
    watched.GetWindowText(text);
    EXPECT_STREQ(LPCSTR(text), "ab");
    // Both objects let go of their windows before the parent is destroyed, so neither is still
    // attached when it goes out of scope.
    EXPECT_EQ(watched.UnsubclassWindow(), edit);
    parent.UnsubclassWindow();
    DestroyWindow(top);
}

TEST_F(Windows, WindowScrollBarsTakeRoomShowTheirValuesAndTrackPresses) {
    HWND top = TopLevel(0, 0, 300, 250);
    HWND view = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 200, 200, top,
                                reinterpret_cast<HMENU>(3), nullptr, nullptr);
    RECT client;
    GetClientRect(view, &client);
    EXPECT_EQ(client.right, 200 - 16);  // the bar's room
    // Positions 0 to 99 with a page of 20, starting at 0. The last position that still shows a
    // full page is 99 - 20 + 1 = 80.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    cgtest::PumpPending();
    SeenMessages().clear();
    auto codes = [&] {
        std::vector<int> out;
        for (const Seen& s : Of(WM_VSCROLL, view)) out.push_back(LOWORD(s.wParam));
        return out;
    };
    RECT wr;
    GetWindowRect(view, &wr);
    // the arrow at the bottom
    cgtest::MouseButton(0, true, wr.right - 8, wr.bottom - 8);
    cgtest::MouseButton(0, false, wr.right - 8, wr.bottom - 8);
    cgtest::PumpPending();
    EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    // the thumb, dragged half way down the track
    SeenMessages().clear();
    // Moves the time on so that the next press cannot pair with the last one as a double click.
    cgtest::AdvanceClock(1000);
    // Past the 16 pixel arrow and 4 pixels into the thumb. The recording window never acts on the
    // line step, so the thumb is still at position 0.
    int thumbY = wr.top + 16 + 4;
    cgtest::MouseButton(0, true, wr.right - 8, thumbY);
    cgtest::MouseMove(wr.right - 8, thumbY + 60);
    cgtest::MouseButton(0, false, wr.right - 8, thumbY + 60);
    cgtest::PumpPending();
    std::vector<int> drag = codes();
    ASSERT_EQ(drag.size(), 3u);
    EXPECT_EQ(drag[0], SB_THUMBTRACK);
    EXPECT_EQ(drag[1], SB_THUMBPOSITION);
    EXPECT_EQ(drag[2], SB_ENDSCROLL);
    // The position travels in the upper half of wParam. Between the arrows the track has 200 - 32
    // = 168 pixels; a thumb of 20/100 of that takes about 33 and leaves 135 to travel, so 60
    // pixels come to roughly 35 of 80.
    int pos = HIWORD(Of(WM_VSCROLL, view)[1].wParam);
    EXPECT_GT(pos, 30);
    EXPECT_LE(pos, 80);  // max - page + 1
    // what shows: the bar's face where the client is not
    int w, h;
    std::vector<uint32_t> px = cgtest::WindowPixels(view, &w, &h);
    // Column w - 8 runs through the middle of the bar; white there would mean the client's
    // background had been painted over it.
    EXPECT_NE(px[size_t(h / 2) * w + w - 8], 0xFFFFFFu);
}
