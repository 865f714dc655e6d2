// The card's output shown in an X11 window of its own: the picture on air of each blank that
// changed it, repainted when the window is exposed. Without a display there is no window and
// the card runs on without a view.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/card/xom_sim.h"

namespace xomsim {

namespace {

// WindowOpen sets display and WindowClose resets it, and WindowShow, WindowPump and WindowPicture
// do nothing while it is null. The image does not own its rows but points into pixels, so pixels
// must not be resized while the image lives.
struct View {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    std::vector<uint32_t> pixels;  // the image's own rows
    int lines = 0;
};
View g_view;

// Sends the stored rows, so a new picture and an exposure take the same path. Xlib only queues the
// request; without XFlush it could sit in the buffer until a later call.
void Paint() {
    if (!g_view.image) return;
    XPutImage(g_view.display, g_view.window, g_view.gc, g_view.image, 0, 0, 0, 0, kCardRowPixels,
              unsigned(g_view.lines));
    XFlush(g_view.display);
}

}  // namespace

bool WindowOpen(int lines) {
    // A second open drops the earlier window and its display connection before g_view is filled
    // again.
    WindowClose();
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "card: no X display for the card's window\n");
        return false;
    }
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    // Pixels go to the server unconverted: 0xFFBF0000 shows as red only if red sits in bits 16 to
    // 23 and blue in bits 0 to 7.
    if (DefaultDepth(d, screen) < 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF) {
        std::fprintf(stderr, "card: the X display has no 24-bit colour for the card's window\n");
        XCloseDisplay(d);
        return false;
    }
    View& v = g_view;
    v.display = d;
    v.lines = lines;
    v.window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kCardRowPixels, unsigned(lines), 0,
                                   BlackPixel(d, screen), BlackPixel(d, screen));
    XStoreName(d, v.window, "Zol CG card output");
    XSelectInput(d, v.window, ExposureMask);
    v.gc = XCreateGC(d, v.window, 0, nullptr);
    // Sized before XCreateImage takes the address. The zero rows make an exposure before the first
    // WindowShow paint black.
    v.pixels.assign(size_t(kCardRowPixels) * lines, 0);
    v.image = XCreateImage(d, visual, unsigned(DefaultDepth(d, screen)), ZPixmap, 0,
                           reinterpret_cast<char*>(v.pixels.data()), kCardRowPixels, unsigned(lines), 32,
                           kCardRowPixels * 4);
    XMapWindow(d, v.window);
    XFlush(d);
    return true;
}

void WindowShow(const uint32_t* picture) {
    if (!g_view.display) return;
    // Copied in place, so the image's pointer stays valid; picture must hold kCardRowPixels x
    // lines pixels.
    std::memcpy(g_view.pixels.data(), picture, g_view.pixels.size() * 4);
    Paint();
}

// SinkBlank calls this even when the picture has not changed, so an uncovered window is still
// repainted. XPending keeps XNextEvent from blocking on an empty queue, and several exposures end
// in one repaint.
void WindowPump() {
    if (!g_view.display) return;
    bool exposed = false;
    while (XPending(g_view.display)) {
        XEvent e;
        XNextEvent(g_view.display, &e);
        exposed = exposed || e.type == Expose;
    }
    if (exposed) Paint();
}

bool WindowPicture(uint32_t* destination) {
    if (!g_view.display) return false;
    // Waits until the server has handled the paints sent so far, so the read back sees them.
    XSync(g_view.display, False);
    XImage* got = XGetImage(g_view.display, g_view.window, 0, 0, kCardRowPixels, unsigned(g_view.lines),
                            AllPlanes, ZPixmap);
    if (!got) return false;
    for (int y = 0; y < g_view.lines; ++y)
        for (int x = 0; x < kCardRowPixels; ++x)
            destination[size_t(y) * kCardRowPixels + x] = 0xFF000000u | uint32_t(XGetPixel(got, x, y) & 0xFFFFFF);
    XDestroyImage(got);
    return true;
}

void WindowClose() {
    View& v = g_view;
    if (!v.display) return;
    if (v.image) {
        // XDestroyImage would otherwise free these rows, which the vector frees itself.
        v.image->data = nullptr;  // the pixels are ours
        XDestroyImage(v.image);
    }
    XFreeGC(v.display, v.gc);
    XDestroyWindow(v.display, v.window);
    XCloseDisplay(v.display);
    g_view = View();
}

}  // namespace xomsim

XOM_API int xomsim_window_picture(uint32_t* destination) {
    return destination && xomsim::WindowPicture(destination) ? xomsim::Lines() : 0;
}
