// The X11 display against an X server of the test's own (Xvfb): a mapped window, a click and
// typed text injected with the XTest extension, the messages they give, and what shows.
// (GoogleTest first: the X headers define names such as None and Bool)
#include "window_fixture.h"
#include "common/xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

using cgtest::MonotonicSeconds;
using Xvfb = cgtest::XvfbServer;

template <class F>
bool PumpUntil(F done) {
    double until = MonotonicSeconds() + 5;
    while (!done()) {
        if (MonotonicSeconds() > until) return false;
        cgtest::PumpPending();
        usleep(5000);
    }
    return true;
}

// A window system shown on an Xvfb of the test's own, and a second connection of the test's
// to that server through which it plays the operator (XTest) or another client.
class X11Display : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        cgtest::UseSystemClock();  // real time for a real server
        server = std::make_unique<Xvfb>();
        if (server->name.empty()) GTEST_SKIP() << "no X server for the display test: " << server->why;
        x = XOpenDisplay(server->name.c_str());
        ASSERT_TRUE(x);
        int event, error, major, minor;
        if (!XTestQueryExtension(x, &event, &error, &major, &minor)) GTEST_SKIP() << "the X server has no XTest extension";
        ASSERT_TRUE(cgtest::UseX11Display(server->name.c_str()));
    }
    void TearDown() override {
        cgtest::SetIdleHandler(nullptr);
        cgtest::ResetWindows();
        cgtest::UseNullDisplay();
        if (x) XCloseDisplay(x);
        server.reset();
        WindowTest::TearDown();
    }
    // The mapped X window at that place on the root window, or 0.
    ::Window At(int left, int top) {
        ::Window root, parent, *kids = nullptr, found = 0;
        unsigned n = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &kids, &n);
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, kids[i], &a) && a.map_state == IsViewable && a.x == left && a.y == top) found = kids[i];
        }
        if (kids) XFree(kids);
        return found;
    }
    ::Window Shown(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        ::Window found = 0;
        PumpUntil([&] {
            XSync(x, False);
            return (found = At(r.left, r.top)) != 0;
        });
        return found;
    }
    void Press(KeySym k, bool down) {
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, k), down, 0);
        XSync(x, False);
    }
    std::unique_ptr<Xvfb> server;
    ::Display* x = nullptr;
};

}  // namespace

TEST_F(X11Display, ShowsAWindowAndTurnsXInputIntoMessages) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    HWND w = TopLevel(50, 60, 240, 160);
    ASSERT_TRUE(w);
    SetFocus(w);
    ASSERT_TRUE(Shown(w));

    POINT p{20, 30};
    ClientToScreen(w, &p);
    XTestFakeMotionEvent(x, -1, p.x, p.y, 0);
    XTestFakeButtonEvent(x, 1, True, 0);
    XTestFakeButtonEvent(x, 1, False, 0);
    for (KeySym k : {XK_h, XK_i}) {
        KeyCode code = XKeysymToKeycode(x, k);
        XTestFakeKeyEvent(x, code, True, 0);
        XTestFakeKeyEvent(x, code, False, 0);
    }
    // a Chinese character on a spare key, as an input method would commit it
    int low, high;
    XDisplayKeycodes(x, &low, &high);
    KeySym zi = 0x1000000 + 0x5B57;  // 字
    XChangeKeyboardMapping(x, high, 1, &zi, 1);
    XSync(x, False);
    XTestFakeKeyEvent(x, KeyCode(high), True, 0);
    XTestFakeKeyEvent(x, KeyCode(high), False, 0);
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return Of(WM_CHAR, w).size() >= 4; }));
    std::string typed;
    for (const Seen& s : Of(WM_CHAR, w)) typed.push_back(char(s.wParam));
    EXPECT_EQ(typed, "hi" + std::string("字"));
    auto downs = Of(WM_LBUTTONDOWN, w);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 30);
    EXPECT_EQ(Of(WM_KEYDOWN, w).front().wParam, WPARAM('H'));

    // a cursor resource becomes an X cursor of its shape; a standard one a font cursor
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(163)));
    SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
    cgtest::PumpPending();

    // what the server shows is the window's surface
    InvalidateRect(w, nullptr, TRUE);
    cgtest::PumpPending();
    XSync(x, False);
    int width, height;
    std::vector<uint32_t> mine = cgtest::WindowPixels(w, &width, &height);
    XImage* shot = XGetImage(x, DefaultRootWindow(x), 50, 60, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    ASSERT_TRUE(shot);
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int xx = 0; xx < width; ++xx) differ += (XGetPixel(shot, xx, y) & 0xFFFFFF) != mine[size_t(y) * width + xx];
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(XGetPixel(shot, width / 2, 10) & 0xFFFFFF, 0x0A246Au);  // the active caption
    EXPECT_EQ(XGetPixel(shot, width / 2, height / 2) & 0xFFFFFF, 0xFFFFFFu);  // the class's window brush
    XDestroyImage(shot);

    // with a display a message box is a real modal box: the operator's Enter presses its default
    cgtest::ClearMessageBoxes();
    cgtest::SetIdleHandler([x = x] {
        static bool pressed = false;  // once, when the box is up and waits
        if (pressed) return;
        pressed = true;
        KeyCode enter = XKeysymToKeycode(x, XK_Return);
        XTestFakeKeyEvent(x, enter, True, 0);
        XTestFakeKeyEvent(x, enter, False, 0);
        XSync(x, False);
    });
    EXPECT_EQ(MessageBoxA(w, "确定删除吗?", "图元删除", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION), IDNO);
    cgtest::SetIdleHandler(nullptr);
    ASSERT_EQ(cgtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(cgtest::MessageBoxes()[0].answer, IDNO);
    EXPECT_TRUE(IsWindowEnabled(w));  // its owner is given back
}

TEST_F(X11Display, CaptionsDragWindowsAndMovesByOthersAreFollowed) {
    HWND w = TopLevel(50, 60, 240, 160);
    SetFocus(w);
    ::Window xw = Shown(w);
    ASSERT_TRUE(xw);
    // the operator drags the caption 150 right and 80 down
    XTestFakeMotionEvent(x, -1, 150, 70, 0);
    XTestFakeButtonEvent(x, 1, True, 0);
    XTestFakeMotionEvent(x, -1, 220, 110, 0);
    XTestFakeMotionEvent(x, -1, 300, 150, 0);
    XTestFakeButtonEvent(x, 1, False, 0);
    XSync(x, False);
    RECT r;
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(w, &r) && r.left == 200 && r.top == 140; }));
    XWindowAttributes a;
    XSync(x, False);
    ASSERT_TRUE(XGetWindowAttributes(x, xw, &a));
    EXPECT_EQ(a.x, 200);
    EXPECT_EQ(a.y, 140);

    // another client (a window manager) moves it: the window follows, and clicks land on its
    // client as it now lies
    XMoveWindow(x, xw, 400, 300);
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(w, &r) && r.left == 400 && r.top == 300; }));
    POINT p{20, 30};
    ClientToScreen(w, &p);
    SeenMessages().clear();
    XTestFakeMotionEvent(x, -1, p.x, p.y, 0);
    XTestFakeButtonEvent(x, 1, True, 0);
    XTestFakeButtonEvent(x, 1, False, 0);
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] { return !Of(WM_LBUTTONUP, w).empty(); }));
    auto downs = Of(WM_LBUTTONDOWN, w);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 30);
}

TEST_F(X11Display, AShownWindowHasTheKeyboardBeforeAnyClick) {
    // the pointer far from every window: the keys go where the focus was given
    XTestFakeMotionEvent(x, -1, 1010, 750, 0);
    XSync(x, False);
    HWND w = TopLevel(50, 60, 240, 160);
    HWND field = Child(w, 7, 10, 10, 100, 20);
    SetFocus(field);  // Alt+F4 from one of its controls closes the window
    const double giveUp = MonotonicSeconds() + 5;
    bool pressed = false;
    cgtest::SetIdleHandler([&] {
        if (!IsWindow(w)) return;
        if (MonotonicSeconds() > giveUp) {
            DestroyWindow(w);
            return;
        }
        ::Window focus;
        int revert;
        XGetInputFocus(x, &focus, &revert);
        if (pressed || focus == 0 || focus != At(50, 60)) return;
        pressed = true;
        Press(XK_Alt_L, true);
        Press(XK_F4, true);
        Press(XK_F4, false);
        Press(XK_Alt_L, false);
    });
    MSG m;
    while (IsWindow(w) && GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    EXPECT_TRUE(pressed);
    EXPECT_EQ(Of(WM_CLOSE, w).size(), 1u);
    EXPECT_EQ(Of(WM_CLOSE, field).size(), 0u);
}

// The file dialog on a display: its type box is a field's height (the list drops from it), so
// the dialog shows no tall empty box under the name.
TEST_F(X11Display, TheFileDialogsTypeBoxIsOneFieldHigh) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "Title files\0*.lst\0All\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Type box";
    int typeHeight = -1, nameHeight = -1;
    cgtest::SetIdleHandler([&] {
        HWND dialog = FindWindowA(nullptr, "Type box");
        if (!dialog || typeHeight >= 0) return;
        RECT type, name;
        GetWindowRect(GetDlgItem(dialog, 204), &type);
        GetWindowRect(GetDlgItem(dialog, 203), &name);
        typeHeight = int(type.bottom - type.top);
        nameHeight = int(name.bottom - name.top);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    ASSERT_GT(nameHeight, 0);
    EXPECT_GE(typeHeight, nameHeight);
    EXPECT_LE(typeHeight, nameHeight + 4);
}

TEST_F(X11Display, TitlesAreLegacyTextForOldClientsAndUtf8ForNewOnes) {
    const struct {
        const char* gbk;
        const char* utf8;
        const char* legacyType;
        std::string legacyBytes;  // empty: compare as converted back
    } cases[] = {
        {"Preview", "Preview", "STRING", "Preview"},
        {"Caf\xA8\xA6", "Caf\xC3\xA9", "STRING", "Caf\xE9"},  // Latin-1 text stays STRING
        {"播出控制", reinterpret_cast<const char*>(u8"播出控制"), "COMPOUND_TEXT", ""},
    };
    Atom utf8 = XInternAtom(x, "UTF8_STRING", False), net = XInternAtom(x, "_NET_WM_NAME", False);
    int left = 10;
    for (const auto& c : cases) {
        HWND w = TopLevel(left, 20, 120, 80);
        left += 150;
        SetWindowTextA(w, c.gbk);
        ::Window xw = Shown(w);
        ASSERT_TRUE(xw) << c.utf8;
        XTextProperty legacy{};
        ASSERT_TRUE(XGetWMName(x, xw, &legacy)) << c.utf8;
        char* type = XGetAtomName(x, legacy.encoding);
        EXPECT_STREQ(type, c.legacyType) << c.utf8;
        XFree(type);
        if (!c.legacyBytes.empty()) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(legacy.value), legacy.nitems), c.legacyBytes);
        } else {
            char** list = nullptr;
            int count = 0;
            ASSERT_EQ(Xutf8TextPropertyToTextList(x, &legacy, &list, &count), Success);
            ASSERT_EQ(count, 1);
            EXPECT_STREQ(list[0], c.utf8);
            XFreeStringList(list);
        }
        XFree(legacy.value);
        Atom got;
        int format;
        unsigned long n, after;
        unsigned char* value = nullptr;
        ASSERT_EQ(XGetWindowProperty(x, xw, net, 0, 256, False, utf8, &got, &format, &n, &after, &value), Success);
        EXPECT_EQ(got, utf8);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(value), n), c.utf8);
        XFree(value);
    }
}

TEST_F(X11Display, SiblingsAboveAWindowStayOverItsPaintingOnTheServer) {
    HWND top = TopLevel(40, 40, 300, 200);
    HWND above = Child(top, 1, 50, 50, 60, 40);
    HWND below = Child(top, 2, 20, 20, 150, 100);  // made later: lower in the z-order
    cgtest::PumpPending();
    ::Window xw = Shown(top);
    ASSERT_TRUE(xw);
    HDC kept = GetDC(below);
    RECT all{0, 0, 150, 100};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(kept, &all, red);
    ReleaseDC(below, kept);
    DeleteObject(red);
    XSync(x, False);
    POINT inAbove{60, 60}, inBelow{25, 25};
    ClientToScreen(top, &inAbove);
    ClientToScreen(top, &inBelow);
    auto onServer = [&](POINT p) {
        XImage* shot = XGetImage(x, DefaultRootWindow(x), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        unsigned long pixel = shot ? XGetPixel(shot, 0, 0) & 0xFFFFFF : 0;
        if (shot) XDestroyImage(shot);
        return pixel;
    };
    // what was presented reaches the server in its own time
    EXPECT_TRUE(PumpUntil([&] { return onServer(inBelow) == 0xFF0000u; }));
    EXPECT_EQ(onServer(inAbove), 0xFFFFFFu);  // the class's window brush of the sibling above
    EXPECT_TRUE(IsWindowVisible(above));
}

TEST(X11DisplayLost, AServerThatDiesEndsTheProgramWithOneLineAndStatusTwo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Xvfb server;
            if (server.name.empty()) {
                std::fprintf(stderr, "lost the X display (no Xvfb: %s)\n", server.why.c_str());
                std::exit(2);
            }
            if (!cgtest::UseX11Display(server.name.c_str())) std::exit(3);
            HWND w = CreateWindowExA(0, "Static", "lost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 80,
                                     nullptr, nullptr, nullptr, nullptr);
            cgtest::PumpPending();
            server.Stop();
            for (int i = 0; i < 100; ++i) {
                InvalidateRect(w, nullptr, TRUE);
                cgtest::PumpPending();
                usleep(10000);
            }
            std::exit(4);
        },
        ::testing::ExitedWithCode(2), "lost the X display");
}
