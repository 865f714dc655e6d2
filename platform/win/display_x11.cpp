// The X11 display: one undecorated X window per visible top-level window, showing its
// surface; X input becomes mouse and keyboard messages, and typed text passes through the
// X input method (XIM) so that Chinese arrives as GBK WM_CHAR pairs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <vector>

#include "platform/win/display.h"
#include "platform/win/paths.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Maps a keysym to a virtual key code, or to 0 when there is none; Key then sends only the text,
// if there is any. Both letter cases give the capital's code, so XK_c and XK_C are both 'C'. The
// runs of letters, digits, function keys and keypad digits are contiguous in both numberings, so
// an offset is enough for them.
int VirtualKeyOf(KeySym k) {
    if (k >= XK_a && k <= XK_z) return int('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z) return int('A' + (k - XK_A));
    if (k >= XK_0 && k <= XK_9) return int('0' + (k - XK_0));
    if (k >= XK_F1 && k <= XK_F24) return int(VK_F1 + (k - XK_F1));
    if (k >= XK_KP_0 && k <= XK_KP_9) return int(VK_NUMPAD0 + (k - XK_KP_0));
    switch (k) {
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_Escape: return VK_ESCAPE;
        case XK_Tab:
        case XK_ISO_Left_Tab: return VK_TAB;
        case XK_BackSpace: return VK_BACK;
        case XK_Delete:
        case XK_KP_Delete: return VK_DELETE;
        case XK_Insert: return VK_INSERT;
        case XK_Home: return VK_HOME;
        case XK_End: return VK_END;
        case XK_Prior: return VK_PRIOR;
        case XK_Next: return VK_NEXT;
        case XK_Left: return VK_LEFT;
        case XK_Up: return VK_UP;
        case XK_Right: return VK_RIGHT;
        case XK_Down: return VK_DOWN;
        case XK_space: return VK_SPACE;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L: return VK_MENU;
        case XK_Caps_Lock: return VK_CAPITAL;
        case XK_Pause: return VK_PAUSE;
        case XK_KP_Multiply: return VK_MULTIPLY;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_KP_Decimal: return VK_DECIMAL;
        case XK_KP_Divide: return VK_DIVIDE;
        case XK_semicolon: return 0xBA;
        case XK_equal: return 0xBB;
        case XK_comma: return 0xBC;
        case XK_minus: return 0xBD;
        case XK_period: return 0xBE;
        case XK_slash: return 0xBF;
        case XK_grave: return 0xC0;
        case XK_bracketleft: return 0xDB;
        case XK_backslash: return 0xDC;
        case XK_bracketright: return 0xDD;
        case XK_apostrophe: return 0xDE;
        default: return 0;
    }
}

// VirtualKeyOf folds left and right modifiers into one code. This gives the side-specific code,
// which Key records as key state beside the general key message; 0 means the key has no side.
int SideKeyOf(KeySym k) {
    switch (k) {
        case XK_Shift_L: return VK_LSHIFT;
        case XK_Shift_R: return VK_RSHIFT;
        case XK_Control_L: return VK_LCONTROL;
        case XK_Control_R: return VK_RCONTROL;
        case XK_Alt_L:
        case XK_Meta_L: return VK_LMENU;
        case XK_Alt_R: return VK_RMENU;
        default: return 0;
    }
}

// An id that is not listed gets the arrow, so SetCursorShape has a font cursor to ask for whatever
// id comes in.
unsigned CursorShapeOf(int id) {
    switch (id) {
        case 32513: return XC_xterm;
        case 32514: return XC_watch;
        case 32515: return XC_crosshair;
        case 32516: return XC_sb_up_arrow;
        case 32642:
        case 32643: return XC_sizing;
        case 32644: return XC_sb_h_double_arrow;
        case 32645: return XC_sb_v_double_arrow;
        case 32646: return XC_fleur;
        case 32648: return XC_X_cursor;
        case 32649: return XC_hand2;
        case 32650: return XC_watch;
        default: return XC_left_ptr;
    }
}

// The server went away (it died or was killed): every later call on the connection would fail
// again, so the program ends here, with one line and the status of a host's failure.
bool g_connectionLost = false;
// Copied while the connection is good, so that ConnectionLost can name the server without touching
// the broken connection.
std::string g_serverName;

// Xlib calls this on an I/O error. std::exit destroys statics, among them the current display, so
// the flag is set first: ~X11Display sees it and makes no call on the dead connection.
int ConnectionLost(::Display*) {
    if (g_connectionLost) _exit(2);  // lost again while ending
    g_connectionLost = true;
    std::fprintf(stderr, "%s: lost the X display %s\n", program_invocation_short_name, g_serverName.c_str());
    std::exit(2);
}

// Errors of single requests (a focus given to a window the window manager has just unmapped)
// are not fatal; Xlib's own handler would end the program.
int RequestFailed(::Display*, XErrorEvent* e) {
    // BadMatch and BadWindow are expected when a request crosses with a window being unmapped or
    // destroyed, so they pass silently. Others are reported and the program goes on.
    if (e->error_code != BadMatch && e->error_code != BadWindow) {
        char text[128] = "";
        XGetErrorText(e->display, e->error_code, text, sizeof text);
        std::fprintf(stderr, "[display] X request %d failed: %s\n", int(e->request_code), text);
    }
    return 0;
}

class X11Display : public Display {
public:
    // Takes over the open connection; the destructor closes it. The locale has to be settled
    // before XOpenIM, which picks the input method and its encoding by the current locale.
    explicit X11Display(::Display* d) : dpy_(d) {
        g_serverName = DisplayString(dpy_);
        XSetIOErrorHandler(ConnectionLost);
        XSetErrorHandler(RequestFailed);
        wmNameAtom_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
        wmIconNameAtom_ = XInternAtom(dpy_, "_NET_WM_ICON_NAME", False);
        utf8Atom_ = XInternAtom(dpy_, "UTF8_STRING", False);
        screen_ = DefaultScreen(dpy_);
        root_ = RootWindow(dpy_, screen_);
        gc_ = DefaultGC(dpy_, screen_);
        deleteAtom_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
        protocolsAtom_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        // the input method needs a locale that can carry Chinese
        const char* ctype = std::setlocale(LC_CTYPE, nullptr);
        // A program starts in the "C" locale until it calls setlocale, so that value means nobody
        // has chosen one. A locale the program has already set is left alone.
        if (!ctype || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0) {
            if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
        }
        if (XSupportsLocale()) XSetLocaleModifiers("");
        im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
        // When the input method named by the environment cannot be opened, Xlib's built-in one is
        // tried. If that fails too, im_ stays null, Make creates no input contexts and Key falls
        // back to XLookupString.
        if (!im_) {
            XSetLocaleModifiers("@im=none");
            im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
        }
    }
    ~X11Display() override {
        if (g_connectionLost) return;
        // Input contexts go before their windows and before the input method they belong to, and
        // the connection goes last. Closing it also frees the cached cursors on the server.
        for (auto& [h, x] : windows_) {
            if (x.ic) XDestroyIC(x.ic);
            XDestroyWindow(dpy_, x.window);
        }
        if (im_) XCloseIM(im_);
        XCloseDisplay(dpy_);
    }

    bool Real() const override { return true; }

    SIZE ScreenSize() const override { return SIZE{DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)}; }

    // Brings the X window into line with the window's present state, whatever changed. It compares
    // with what was last sent, kept in XWin, so calling it again with nothing changed sends no new
    // geometry, title or mapping.
    void Update(HWND top) override {
        Window* w = Find(top);
        if (!w || w->IsChild()) return;
        // X refuses a window with zero width or height, so an empty window counts as hidden until
        // it gets a size.
        bool shown = (w->style & WS_VISIBLE) && !w->minimized && w->Width() > 0 && w->Height() > 0;
        auto it = windows_.find(top);
        if (!shown) {
            // Hiding only unmaps. The X window and its input context stay in windows_ for the next
            // showing, until Destroyed.
            if (it != windows_.end() && it->second.mapped) {
                XUnmapWindow(dpy_, it->second.window);
                it->second.mapped = false;
                XFlush(dpy_);
            }
            return;
        }
        // The X window is made at the first showing, so a window that is never shown costs nothing
        // on the server.
        if (it == windows_.end()) it = windows_.emplace(top, Make(*w)).first;
        XWin& x = it->second;
        // x.rect is the place last sent or last reported by Moved, so a move that came from the
        // window manager is not sent back to it.
        if (x.rect.left != w->rect.left || x.rect.top != w->rect.top || x.rect.right != w->rect.right ||
            x.rect.bottom != w->rect.bottom) {
            XMoveResizeWindow(dpy_, x.window, w->rect.left, w->rect.top, unsigned(w->Width()), unsigned(w->Height()));
            x.rect = w->rect;
        }
        if (x.title != w->text) {
            x.title = w->text;
            SetTitle(x.window, GbkToUtf8(w->text));
        }
        if (!x.mapped) {
            XMapRaised(dpy_, x.window);
            // Asks for the place again after mapping, because a window manager may choose its own
            // position when it maps a window.
            XMoveWindow(dpy_, x.window, w->rect.left, w->rect.top);
            x.mapped = true;
        }
        XFlush(dpy_);
    }

    // X refuses the focus to a window that is not viewable yet, and mapping is asynchronous. The
    // wish is therefore kept in focusWanted_, and the MapNotify case in Handle carries it out if
    // the window is still the active one by then.
    void Activate(HWND top) override {
        focusWanted_ = top;
        auto it = windows_.find(top);
        if (it != windows_.end() && it->second.viewable) Focus(it->second);
    }

    // Both the focus wish and the map entry must go, since events still queued for the old X
    // window then find no owner and a later window with the same handle starts afresh.
    void Destroyed(HWND top) override {
        if (focusWanted_ == top) focusWanted_ = nullptr;
        auto it = windows_.find(top);
        if (it == windows_.end()) return;
        if (it->second.ic) XDestroyIC(it->second.ic);
        XDestroyWindow(dpy_, it->second.window);
        windows_.erase(it);
        XFlush(dpy_);
    }

    void Present(HWND top, const RECT& rect) override {
        auto it = windows_.find(top);
        Window* w = Find(top);
        // A window never shown or now hidden has nowhere to draw. Nothing is lost: its pixels stay
        // in the surface, and the Expose event after mapping brings them here again.
        if (it == windows_.end() || !w || !w->pixels || !it->second.mapped) return;
        RECT all{0, 0, w->surfaceWidth, w->surfaceHeight};
        RECT r;
        // Clipping keeps XPutImage inside the surface memory. A rectangle wholly outside it sends
        // nothing.
        if (!IntersectRect(&r, &rect, &all)) return;
        // The image wraps the window's own pixels without copying them: 32 bits a pixel and no
        // padding between rows, so a surface 100 pixels wide has a stride of 400 bytes.
        // MakeX11Display accepts only servers whose pixel layout matches this.
        XImage* image = XCreateImage(dpy_, DefaultVisual(dpy_, screen_), 24, ZPixmap, 0,
                                     reinterpret_cast<char*>(w->pixels->data()), unsigned(w->surfaceWidth),
                                     unsigned(w->surfaceHeight), 32, w->surfaceWidth * 4);
        if (!image) return;
        XPutImage(dpy_, it->second.window, gc_, image, r.left, r.top, r.left, r.top, unsigned(r.right - r.left),
                  unsigned(r.bottom - r.top));
        image->data = nullptr;  // the pixels stay the window's
        XDestroyImage(image);
        XFlush(dpy_);
    }

    bool Pump(bool wait, int timeoutMs) override {
        bool any = false;
        for (;;) {
            // The queue is drained before any waiting, because poll sees only the socket and would
            // sleep on events Xlib has already read. XPending also flushes requests that are still
            // buffered.
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                Handle(e);
                any = true;
            }
            // An event counts even when it led to no message, such as one the input method took,
            // so the caller must look in its queue again rather than expect something there.
            if (any || !wait) return any;
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            int r = poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
            // A timeout and a poll broken off by a signal both end the wait as "nothing came".
            if (r <= 0) return false;
            // Clearing wait limits the call to one sleep. If the bytes that arrived held no event
            // for us, the next round returns false instead of waiting a second full timeout.
            wait = false;  // read what came, then return
            XEventsQueued(dpy_, QueuedAfterReading);
        }
    }

    void SetCursorShape(int standardId, const uint8_t* data, size_t size) override {
        Cursor c = 0;
        // Resource cursors are cached by the address of their bytes, not by the contents, so the
        // same resource is converted once. One that cannot be read gives 0 and goes on to the
        // standard shape below.
        if (data) {
            Cursor& made = resourceCursors_[data];
            if (!made) made = FromCurFile(data, size);
            c = made;
        }
        if (!c) {
            Cursor& font = cursors_[standardId];
            if (!font) font = XCreateFontCursor(dpy_, CursorShapeOf(standardId));
            c = font;
        }
        for (auto& [h, x] : windows_) XDefineCursor(dpy_, x.window, c);
        XFlush(dpy_);
    }

    void Beep() override {
        XBell(dpy_, 0);
        XFlush(dpy_);
    }

    void MoveCursor(POINT p) override {
        // With no source window the move is unconditional, and with the root as destination the
        // point is in screen pixels.
        XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, int(p.x), int(p.y));
        XFlush(dpy_);
    }

private:
    // What the server has been told about one window. It is a plain record with no destructor:
    // Destroyed and ~X11Display release the X window and the input context.
    struct XWin {
        ::Window window = 0;
        // Null when there is no input method or it refused a context; the users of this field
        // check for that.
        XIC ic = nullptr;
        // Set when we ask for mapping, while viewable waits for the server's MapNotify. Drawing
        // needs the first, giving the focus needs the second.
        bool mapped = false;
        bool viewable = false;  // the server has mapped it (focus can be given)
        bool managed = true;    // not override-redirect: the window manager may move it
        RECT rect{};
        std::string title;
    };

    // WM_NAME in the locale's legacy encoding (STRING for Latin-1 text, else COMPOUND_TEXT) for
    // clients that read only that; _NET_WM_NAME in UTF-8.
    void SetTitle(::Window window, const std::string& utf8) {
        char* list[] = {const_cast<char*>(utf8.c_str())};
        XTextProperty legacy{};
        // Success is 0, a positive result counts characters that could not be converted and a
        // negative one is a failure. Testing with >= keeps a legacy title with some substituted
        // characters; the UTF-8 properties below are set either way.
        if (Xutf8TextListToTextProperty(dpy_, list, 1, XStdICCTextStyle, &legacy) >= Success) {
            XSetWMName(dpy_, window, &legacy);
            XSetWMIconName(dpy_, window, &legacy);
            if (legacy.value) XFree(legacy.value);
        }
        for (Atom a : {wmNameAtom_, wmIconNameAtom_})
            XChangeProperty(dpy_, window, a, utf8Atom_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    }

    void Focus(const XWin& x) {
        if (!x.managed) return;  // menus and drop-downs leave the keyboard with their owner
        XSetInputFocus(dpy_, x.window, RevertToParent, CurrentTime);
        XFlush(dpy_);
    }

    // Where the window manager (or anyone) put the window: its place on the root window.
    void Moved(HWND top, XWin& x) {
        int rx = 0, ry = 0;
        ::Window child;
        // A window manager may put the window inside a frame of its own, and its event coordinates
        // are then relative to that frame. Translating the window's corner (0, 0) to the root
        // gives the true screen place.
        if (!XTranslateCoordinates(dpy_, x.window, root_, 0, 0, &rx, &ry, &child)) return;
        // Our own moves come back as ConfigureNotify too; they match x.rect and stop here.
        if (rx == x.rect.left && ry == x.rect.top) return;
        // Only the position changes, the size stays: a rectangle (100, 100, 300, 250) found at
        // (120, 90) becomes (120, 90, 320, 240). It is stored before InputMoved, so an Update that
        // follows with the same place has nothing to send.
        OffsetRect(&x.rect, rx - x.rect.left, ry - x.rect.top);
        InputMoved(top, rx, ry);
    }

    // Creates the X window unmapped, together with its input context. Update stores the result in
    // windows_ and maps it afterwards, so the hints set here are in place when the window manager
    // first sees the window.
    XWin Make(const Window& w) {
        XSetWindowAttributes a{};
        a.background_pixel = 0xD4D0C8;
        // StructureNotifyMask brings the map, unmap and configure events that viewable and Moved
        // depend on; FocusChangeMask brings those that switch the input context on and off.
        a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
        // pop-ups without a caption (menus, drop-downs) are placed exactly and never managed
        a.override_redirect = (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION;
        XWin x;
        x.window = XCreateWindow(dpy_, root_, w.rect.left, w.rect.top, unsigned(w.Width()), unsigned(w.Height()), 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWEventMask | CWOverrideRedirect, &a);
        x.rect = w.rect;
        // With this protocol a close request arrives as a ClientMessage that the program can
        // answer. Without it a window manager may simply cut the connection.
        XSetWMProtocols(dpy_, x.window, &deleteAtom_, 1);
        // the caption and frame are ours: ask the window manager for none
        struct {
            // Xlib takes a property of format 32 as an array of longs, even where a long has 64
            // bits, so the members are longs and the count passed below is five items, not bytes.
            unsigned long flags, functions, decorations;
            long inputMode;
            unsigned long status;
        } hints{2, 0, 0, 0, 0};
        Atom motif = XInternAtom(dpy_, "_MOTIF_WM_HINTS", False);
        XChangeProperty(dpy_, x.window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
        XSizeHints size{};
        // USPosition marks the position as the user's own choice, which window managers tend to
        // respect more than one the program merely suggests.
        size.flags = PPosition | USPosition;
        size.x = w.rect.left;
        size.y = w.rect.top;
        XSetWMNormalHints(dpy_, x.window, &size);
        XWMHints wm{};
        wm.flags = InputHint;
        wm.input = True;
        XSetWMHints(dpy_, x.window, &wm);
        x.managed = !a.override_redirect;
        if (im_) {
            // In this style the input method shows the text being composed and its status by
            // itself, so the window has nothing to draw for it.
            x.ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, x.window,
                             XNFocusWindow, x.window, nullptr);
            if (x.ic) {
                long mask = 0;
                // The input method may need events we did not ask for. XSelectInput replaces the
                // whole mask, so ours is combined with the extra bits.
                XGetICValues(x.ic, XNFilterEvents, &mask, nullptr);
                XSelectInput(dpy_, x.window, a.event_mask | mask);
            }
        }
        return x;
    }

    // A two-colour X cursor from a .cur file: its first image's AND mask says where it shows,
    // the image's dark pixels draw black and the light ones white. 0 for what does not read.
    Cursor FromCurFile(const uint8_t* d, size_t size) {
        // Reads past the end give 0 instead of touching memory, so the header checks below turn
        // short data away.
        auto u16 = [&](size_t at) { return at + 2 <= size ? unsigned(d[at] | d[at + 1] << 8) : 0u; };
        auto u32 = [&](size_t at) { return at + 4 <= size ? uint32_t(u16(at) | u16(at + 2) << 16) : 0u; };
        // 22 bytes are the 6-byte file header and one 16-byte directory entry. The type must be 2,
        // a cursor, with at least one image.
        if (size < 22 || u16(2) != 2 || u16(4) == 0) return 0;
        unsigned hotX = u16(10), hotY = u16(12);
        uint32_t bytes = u32(14), offset = u32(18);
        // Comparing with size - offset avoids the overflow that offset + bytes could have. The 40
        // bytes demanded are a full bitmap header, which b32 relies on because it checks nothing
        // itself.
        if (offset >= size || bytes > size - offset || bytes < 40) return 0;
        const uint8_t* b = d + offset;
        auto b32 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
        // The stored height covers the colour image and the mask below it, so 64 means 32 rows. A
        // negative height falls to the range check.
        int w = int(b32(4)), h = int(int32_t(b32(8)) / 2), bpp = int(b[14] | b[15] << 8);
        uint32_t header = b32(0);
        if (w <= 0 || w > 256 || h <= 0 || h > 256 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) ||
            header < 40 || header > bytes)
            return 0;
        // A palette count of 0 means a full palette, 16 entries at 4 bits a pixel. Images of 24
        // and 32 bits have their colours in the pixels and no palette is counted.
        size_t colours = bpp <= 8 ? (b32(32) ? b32(32) : (size_t(1) << bpp)) : 0;
        // Rows are padded to 4 bytes. For 32 x 32 at 4 bits with a 40-byte header, colour rows
        // take 16 bytes and mask rows 4; the colours start at 40 + 64 = 104, the mask at 104 + 512
        // = 616, and the image ends at 744.
        size_t xorStride = ((size_t(w) * bpp + 31) / 32) * 4, andStride = ((size_t(w) + 31) / 32) * 4;
        size_t xorAt = header + colours * 4, andAt = xorAt + xorStride * h;
        // This check covers the last mask row, so the pixel loop below can index without further
        // tests.
        if (colours > 256 || andAt + andStride * h > bytes) return 0;
        std::vector<char> source(((w + 7) / 8) * size_t(h), 0), mask(source.size(), 0);
        for (int y = 0; y < h; ++y) {
            int row = h - 1 - y;  // stored bottom-up
            for (int x = 0; x < w; ++x) {
                // The file keeps the leftmost pixel in the highest bit: x = 10 is bit 5 of byte 1.
                // A set bit means the pixel is transparent.
                bool hidden = (b[andAt + row * andStride + x / 8] >> (7 - x % 8)) & 1;
                const uint8_t* px = b + xorAt + row * xorStride;
                int luminance = 0;
                if (bpp >= 24) luminance = (px[x * (bpp / 8)] + px[x * (bpp / 8) + 1] + px[x * (bpp / 8) + 2]) / 3;
                else {
                    // At 4 bits the left pixel of a pair is the high half of the byte. An index
                    // beyond the palette leaves the luminance at 0 and draws black.
                    size_t index = bpp == 8 ? px[x] : bpp == 4 ? (px[x / 2] >> (x % 2 ? 0 : 4)) & 15 : (px[x / 8] >> (7 - x % 8)) & 1;
                    if (index < colours) {
                        const uint8_t* q = b + header + index * 4;
                        luminance = (q[0] + q[1] + q[2]) / 3;
                    }
                }
                // X bitmaps differ from the file twice: rows are padded to whole bytes only, and
                // the leftmost pixel is the lowest bit. So x = 10 goes to bit 2 of byte 1.
                size_t bit = size_t(y) * ((w + 7) / 8) + x / 8;
                if (!hidden) mask[bit] |= char(1 << (x % 8));
                // A set source bit takes the foreground colour, which is black in the call below.
                // A luminance of 127 is black and 128 is white.
                if (luminance < 128) source[bit] |= char(1 << (x % 8));
            }
        }
        Pixmap s = XCreateBitmapFromData(dpy_, root_, source.data(), unsigned(w), unsigned(h));
        Pixmap m = XCreateBitmapFromData(dpy_, root_, mask.data(), unsigned(w), unsigned(h));
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        // X refuses a hot spot outside the image, so it is held to the last column and row.
        Cursor c = XCreatePixmapCursor(dpy_, s, m, &black, &white, std::min<unsigned>(hotX, unsigned(w - 1)),
                                       std::min<unsigned>(hotY, unsigned(h - 1)));
        // The server may drop the pixmaps at once; the cursor does not need them after it is made.
        XFreePixmap(dpy_, s);
        XFreePixmap(dpy_, m);
        return c;
    }

    // Returns null for an X window that is not, or no longer, in the map. Events for a destroyed
    // window can still be queued, so Handle has to cope with a null top.
    HWND Owner(::Window window) {
        for (auto& [h, x] : windows_)
            if (x.window == window) return h;
        return nullptr;
    }

    void Handle(XEvent& e) {
        if (XFilterEvent(&e, None)) return;  // taken by the input method
        HWND top = Owner(e.xany.window);
        switch (e.type) {
            case Expose:
                // The server does not keep hidden contents, so the exposed part is copied again
                // from the surface, without asking the program to paint.
                if (top) Present(top, RECT{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                                           e.xexpose.y + e.xexpose.height});
                break;
            case MapNotify: {
                auto it = windows_.find(top);
                if (it == windows_.end()) break;
                it->second.viewable = true;
                // The active window may have changed since Activate was called, so both must still
                // agree before the focus is taken.
                if (focusWanted_ == top && GetActiveWindow() == top) Focus(it->second);
                break;
            }
            case UnmapNotify: {
                auto it = windows_.find(top);
                if (it != windows_.end()) it->second.viewable = false;
                break;
            }
            case ConfigureNotify: {
                auto it = windows_.find(top);
                // Reports for a window we have hidden are ignored, so they cannot change its
                // recorded place.
                if (it != windows_.end() && it->second.mapped) Moved(top, it->second);
                break;
            }
            case ClientMessage:
                // Closing is posted as the system menu's command, so the program decides; the X
                // window stays until Destroyed is called.
                if (top && Atom(e.xclient.message_type) == protocolsAtom_ && Atom(e.xclient.data.l[0]) == deleteAtom_)
                    PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            // Root coordinates are screen pixels, so no conversion is needed here or for the
            // buttons.
            case MotionNotify: InputMouse(WM_MOUSEMOVE, e.xmotion.x_root, e.xmotion.y_root, 0); break;
            case ButtonPress:
            case ButtonRelease: {
                bool down = e.type == ButtonPress;
                if (down && top) XSetInputFocus(dpy_, e.xbutton.window, RevertToParent, CurrentTime);
                int x = e.xbutton.x_root, y = e.xbutton.y_root;
                switch (e.xbutton.button) {
                    case Button1: InputMouse(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, x, y, 0); break;
                    case Button2: InputMouse(down ? WM_MBUTTONDOWN : WM_MBUTTONUP, x, y, 0); break;
                    case Button3: InputMouse(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, x, y, 0); break;
                    // X reports a wheel notch as a press and release of button 4 or 5. Only the
                    // press counts, or each notch would scroll twice.
                    case Button4:
                        if (down) InputMouse(WM_MOUSEWHEEL, x, y, WPARAM(WHEEL_DELTA));
                        break;
                    case Button5:
                        // The downward step is cut to 16 bits so that the sign does not spread
                        // into the rest of the WPARAM: -120 becomes 65416.
                        if (down) InputMouse(WM_MOUSEWHEEL, x, y, WPARAM(uint16_t(-WHEEL_DELTA)));
                        break;
                    default: break;
                }
                break;
            }
            case MappingNotify:
                if (e.xmapping.request == MappingKeyboard || e.xmapping.request == MappingModifier)
                    XRefreshKeyboardMapping(&e.xmapping);
                break;
            case KeyPress: Key(e.xkey, top, true); break;
            case KeyRelease: {
                // an auto-repeat shows as release and press at one time: keep the key down
                if (XEventsQueued(dpy_, QueuedAfterReading)) {
                    XEvent next;
                    XPeekEvent(dpy_, &next);
                    // The release is dropped and the press that follows is handled as usual, so a
                    // held key gives repeated key-down messages with no key-up between them.
                    if (next.type == KeyPress && next.xkey.time == e.xkey.time && next.xkey.keycode == e.xkey.keycode)
                        break;
                }
                Key(e.xkey, top, false);
                break;
            }
            case FocusIn: {
                auto it = windows_.find(top);
                // The input context has to follow the keyboard focus, or the input method would
                // not know which window is being typed in.
                if (it != windows_.end() && it->second.ic) XSetICFocus(it->second.ic);
                break;
            }
            case FocusOut: {
                auto it = windows_.find(top);
                if (it != windows_.end() && it->second.ic) XUnsetICFocus(it->second.ic);
                break;
            }
            default: break;
        }
    }

    // Sends a key event on as a virtual key, as text or as both. The key comes from the unshifted
    // symbol and the text from the input method, so Shift does not alter the key code.
    void Key(XKeyEvent& k, HWND top, bool down) {
        // Index 0 is the symbol without modifiers: Shift+1 still gives '1' as the key, while the
        // text may be "!".
        KeySym base = XLookupKeysym(&k, 0);
        int vk = VirtualKeyOf(base);
        // The side key's state is set on press and release alike, before the key message goes out,
        // so it is current when that message is handled.
        if (int side = SideKeyOf(base)) SetKeyDown(side, down);
        if (!down) {
            // Releases stop here, since text lookup through an input context is defined only for
            // presses.
            if (vk) InputKey(WM_KEYUP, vk, "");
            return;
        }
        char buffer[64];
        KeySym sym = NoSymbol;
        Status status = 0;
        int n = 0;
        auto it = windows_.find(top);
        if (it != windows_.end() && it->second.ic) {
            n = Xutf8LookupString(it->second.ic, &k, buffer, sizeof buffer - 1, &sym, &status);
            // On overflow n is the size needed, not the bytes written, so it must not be used as
            // the length of the text. Without one of the two text statuses the buffer holds
            // nothing usable either.
            if (status == XBufferOverflow) n = 0;
            if (status != XLookupChars && status != XLookupBoth) n = 0;
        } else {
            n = XLookupString(&k, buffer, sizeof buffer - 1, &sym, nullptr);
        }
        std::string text(buffer, size_t(n > 0 ? n : 0));
        bool printable = !text.empty();
        // Enter, Backspace and Escape also yield control characters; they are dropped here and
        // travel as key codes only. Bytes of 0x80 and above pass, as they belong to multi-byte
        // UTF-8 characters.
        for (unsigned char c : text) printable &= c >= 0x20 && c != 0x7F;
        std::string gbk = printable ? Utf8ToGbk(text) : std::string();
        // Key and text go in one call: a plain "a" passes the code 'A' with the text "a", and an
        // arrow key passes its code with empty text.
        if (vk) InputKey(WM_KEYDOWN, vk, gbk);
        else if (!gbk.empty()) InputChars(gbk);  // text without a key of ours: an input method's commit
    }

    ::Display* dpy_;
    int screen_;
    ::Window root_;
    GC gc_;
    Atom deleteAtom_, protocolsAtom_;
    Atom wmNameAtom_, wmIconNameAtom_, utf8Atom_;
    // The window Activate last asked for, which may not be viewable yet. It is kept after the
    // focus is given, so a window hidden and mapped again while active gets the focus back.
    HWND focusWanted_ = nullptr;
    XIM im_ = nullptr;
    // Holds a window from its first showing until Destroyed, hidden or not.
    std::map<HWND, XWin> windows_;
    // Font cursors by standard id, made once and kept until the connection closes.
    std::map<int, Cursor> cursors_;
    std::map<const uint8_t*, Cursor> resourceCursors_;
};

}  // namespace

std::unique_ptr<Display> MakeX11Display(const char* name) {
    ::Display* d = XOpenDisplay(name);
    if (!d) return nullptr;
    int depth = DefaultDepth(d, DefaultScreen(d));
    Visual* v = DefaultVisual(d, DefaultScreen(d));
    // Present hands surface memory to the server unchanged, so a screen with another depth, colour
    // order or byte order is refused here. Both refusals give null, and Choose then falls back to
    // the null display.
    if (depth != 24 || v->red_mask != 0xFF0000 || v->blue_mask != 0xFF || ImageByteOrder(d) != LSBFirst) {
        XCloseDisplay(d);
        return nullptr;  // our surfaces are 32-bit xRGB, little-endian
    }
    return std::make_unique<X11Display>(d);
}

}  // namespace user

namespace cgtest {

bool UseX11Display(const char* name) {
    auto d = user::MakeX11Display(name);
    // On failure the display in use stays as it was.
    if (!d) return false;
    user::UseDisplay(std::move(d));
    return true;
}

// The old display is destroyed by the replacement, which for X11 closes its windows and its
// connection.
void UseNullDisplay() { user::UseDisplay(nullptr); }

}  // namespace cgtest
