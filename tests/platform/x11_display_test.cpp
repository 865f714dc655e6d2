// The X11 display against an X server of the test's own (Xvfb): a mapped window, a click and
// typed text injected with the XTest extension, the messages they give, and what shows.
// (GoogleTest first: the X headers define names such as None and Bool)
#include "window_fixture.h"

#include "common/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <string>

namespace {

using cgtest::Xvfb;
double Now() { return cgtest::MonotonicSeconds(); }

using X11Display = WindowTest;

template <class F>
bool PumpUntil(F done) {
    double until = Now() + 5;
    while (!done()) {
        if (Now() > until) return false;
        cgtest::PumpPending();
        usleep(5000);
    }
    return true;
}

}  // namespace

TEST_F(X11Display, ShowsAWindowAndTurnsXInputIntoMessages) {
    cgtest::UseSystemClock();  // real time for a real server
    Xvfb server;
    if (server.name.empty()) GTEST_SKIP() << "no X server for the display test: " << server.why;
    ::Display* x = XOpenDisplay(server.name.c_str());
    ASSERT_TRUE(x);
    int event, error, major, minor;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
        XCloseDisplay(x);
        GTEST_SKIP() << "the X server has no XTest extension";
    }
    ASSERT_TRUE(cgtest::UseX11Display(server.name.c_str()));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    HWND w = TopLevel(50, 60, 240, 160);
    ASSERT_TRUE(w);
    SetFocus(w);
    cgtest::PumpPending();
    XSync(x, False);
    ASSERT_TRUE(PumpUntil([&] {
        XWindowAttributes a;
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &kids, &n);
        bool mapped = false;
        for (unsigned i = 0; i < n; ++i)
            if (XGetWindowAttributes(x, kids[i], &a) && a.map_state == IsViewable && a.x == 50 && a.y == 60) mapped = true;
        if (kids) XFree(kids);
        return mapped;
    }));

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
    cgtest::SetIdleHandler([x] {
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
    cgtest::ResetWindows();
    cgtest::UseNullDisplay();
    XCloseDisplay(x);
}
