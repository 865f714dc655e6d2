// Painting: window surfaces, invalidation, WM_PAINT, window device contexts, the non-client
// area of our look, rectangle helpers, DrawText and edges, window images.
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "platform/win/display.h"
#include "platform/win/file_replace.h"
#include "platform/win/kernel.h"
#include "platform/win/paths.h"
#include "platform/win/user_internal.h"

namespace user {
namespace {

// Draws windows into pixel surfaces held by their top-level windows and brings the result to the
// display. Invalidation collects one update rectangle per window; BeginPaint takes it, marks the
// children under it for redrawing, and hands out a context that writes straight into the shared
// pixels. ReleaseDC then presents the piece that context could touch. Contexts that are out stand
// in g_dcs, which lookup, flushing, guard refreshing and release all search. The frame, caption
// and menu bar are drawn apart from client painting, under their own pending flag. Rectangle, text
// and edge helpers and a bitmap export complete it.
struct WindowDC {
    HDC hdc;
    HWND hwnd;
    std::shared_ptr<std::vector<uint32_t>> pixels;  // kept alive while the context is out
    // In coordinates of the top-level surface. It is empty for screen contexts and for windows of
    // which nothing shows, and an empty one is not presented.
    RECT surfaceRect;                                // what the context may touch
};
std::vector<WindowDC> g_dcs;
// Counts the windows whose updatePending is set. SetUpdatePending moves it on a real change of
// that flag, so writing the flag directly would throw the count off.
int g_paintPending = 0;

// Limits each side of a surface: at four bytes a pixel, 8192 by 8192 already takes 256 MB.
constexpr int kMaxSurfaceSide = 8192;

Window* SurfaceOwner(Window& w) { return TopLevelOf(&w); }

// The guard of a window context: what of its surface rectangle vis lies under other windows.
void GuardContext(HDC hdc, const Window& w, const RECT& vis) {
    // The covered rectangles come in surface coordinates, but the context's bitmap begins at the
    // corner of vis. With vis at (100, 50), a cover starting at (120, 60) becomes one starting at
    // (20, 10).
    std::vector<RECT> covered = CoveredBySiblings(w);
    for (RECT& r : covered) OffsetRect(&r, -vis.left, -vis.top);
    SetSurfaceGuard(hdc, covered.data(), int(covered.size()));
}

// A group box draws only its frame and caption: what lies inside it shows through.
bool IsGroupBox(const Window& w) {
    // The low four bits of the style hold the button type, so they are compared as a number and
    // not tested as flags. A window without a class is no group box.
    return w.cls && strcasecmp(w.cls->name.c_str(), "Button") == 0 && (w.style & 0x0F) == BS_GROUPBOX;
}

}  // namespace

// Climbs from the window to its top-level window and gathers the covering siblings at each level,
// because a window lying over the parent hides the child too. The rectangles are in surface
// coordinates and may overlap one another. A top-level window gets an empty list.
std::vector<RECT> CoveredBySiblings(const Window& w) {
    std::vector<RECT> out;
    const Window* cur = &w;
    while (cur->IsChild()) {
        const Window* p = Find(cur->parent);
        if (!p) break;
        // the siblings before it lie above it
        for (HWND k : p->children) {
            if (k == cur->handle) break;
            const Window* s = Find(k);
            if (!s || !(s->style & WS_VISIBLE) || IsGroupBox(*s)) continue;
            // The true asks for the whole window, since a sibling's frame covers as much as its
            // client area does.
            RECT r = VisibleInSurface(*s, true);
            if (r.left < r.right && r.top < r.bottom) out.push_back(r);
        }
        cur = p;
    }
    return out;
}

// A guard is worked out when its context is made, so contexts still out need a new one once
// siblings move, show or hide. The surface rectangle itself stays as it was at creation.
void RefreshWindowGuards() {
    for (const WindowDC& d : g_dcs) {
        Window* w = d.hwnd ? Find(d.hwnd) : nullptr;
        if (w && d.surfaceRect.right > d.surfaceRect.left) GuardContext(d.hdc, *w, d.surfaceRect);
    }
}

void SetUpdatePending(Window& w, bool pending) {
    // Setting the flag to the value it has must not move the count, since a window is often
    // invalidated several times before it paints.
    if (w.updatePending == pending) return;
    w.updatePending = pending;
    g_paintPending += pending ? 1 : -1;
}

// Can be true while FindPaintWindow returns null, because hidden and minimized windows keep their
// place in the count.
bool AnyPaintPending() { return g_paintPending > 0; }

// Gives a top-level window a surface of its present size and leaves children alone, as they draw
// into their top-level window's surface. Nothing happens when the size already fits, so callers
// can use it freely before touching the pixels.
void EnsureSurface(Window& w) {
    if (w.IsChild()) return;
    int width = std::clamp(w.Width(), 0, kMaxSurfaceSide);
    int height = std::clamp(w.Height(), 0, kMaxSurfaceSide);
    if (w.pixels && w.surfaceWidth == width && w.surfaceHeight == height) return;
    // A new buffer is made instead of resizing the old one, because contexts that are out point
    // into the old memory and hold it through their shared pointer. The buffer has at least one
    // pixel, though the recorded sides may be 0.
    auto pixels = std::make_shared<std::vector<uint32_t>>(size_t(std::max(width, 1)) * size_t(std::max(height, 1)),
                                                          SysColorPixel(COLOR_BTNFACE));
    // keep what was shown where the sizes overlap
    if (w.pixels) {
        // Rows are copied one by one because the row lengths differ. Going from 100 by 50 to 120
        // by 40 copies 40 rows of 100 pixels, 400 bytes each.
        int cw = std::min(width, w.surfaceWidth), ch = std::min(height, w.surfaceHeight);
        for (int y = 0; y < ch; ++y)
            std::memcpy(pixels->data() + size_t(y) * width, w.pixels->data() + size_t(y) * w.surfaceWidth,
                        size_t(cw) * 4);
    }
    w.pixels = std::move(pixels);
    w.surfaceWidth = width;
    w.surfaceHeight = height;
    // The frame and caption are placed by the window's size, so the copied ones no longer fit.
    w.nonClientPending = true;
}

// Adds a rectangle in client coordinates to the window's update and, on request, to the children
// below it. A null rectangle stands for the whole client area and the frame as well.
void InvalidateWindow(Window& w, const RECT* clientRect, bool erase, bool children) {
    RECT client;
    GetClientRect(w.handle, &client);
    RECT r = client;
    // A rectangle wholly outside the client area ends the call before the window or a child is
    // marked.
    if (clientRect && !IntersectRect(&r, clientRect, &client)) return;
    if (!clientRect) w.nonClientPending = true;
    if (r.right > r.left && r.bottom > r.top) {
        // The update is one bounding rectangle, not a region: (0, 0, 10, 10) and (50, 50, 60, 60)
        // together give (0, 0, 60, 60).
        if (w.updatePending) UnionRect(&w.update, &w.update, &r);
        else w.update = r;
        SetUpdatePending(w, true);
        // A request to erase stays until the erase is done or the update validated; a later call
        // without erase does not withdraw it.
        w.erasePending |= erase;
    } else if (!clientRect && w.nonClientPending) {
        // only the frame: paint it now
        PaintNonClient(w);
    }
    if (!children) return;
    for (HWND k : w.children) {
        Window* c = Find(k);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        // Two shifts lead from the parent's client area to the child's: first by the child's
        // position, then by its frame. For a child at (30, 20) with a frame of 2, (0, 0, 40, 40)
        // becomes (-30, -20, 10, 20), is cut to (0, 0, 10, 20), and ends as (-2, -2, 8, 18).
        RECT inChild = r;
        OffsetRect(&inChild, -c->rect.left, -c->rect.top);
        RECT in = NonClientInsets(*c);
        RECT whole{0, 0, c->Width(), c->Height()};
        if (!IntersectRect(&inChild, &inChild, &whole)) continue;
        // Must be tested before the shift into client coordinates, while the rectangle is still
        // measured from the child's outer corner.
        bool frame = inChild.left < in.left || inChild.top < in.top || inChild.right > c->Width() - in.right ||
                     inChild.bottom > c->Height() - in.bottom;
        if (frame) c->nonClientPending = true;
        OffsetRect(&inChild, -in.left, -in.top);
        InvalidateWindow(*c, &inChild, erase, true);
        // When only the frame was hit, the call above set no update, so no WM_PAINT would come to
        // draw the frame.
        if (frame && !c->updatePending) PaintNonClient(*c);
    }
}

// Picks the next window to get WM_PAINT by a depth-first walk with its own stack. A parent must
// come before its children, because its BeginPaint marks the children under its update again; the
// other order would paint them twice.
HWND FindPaintWindow() {
    if (g_paintPending <= 0) return nullptr;
    // top-level windows bottom first, then each window before its children, bottom child first
    std::vector<HWND> tops = TopLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        std::vector<HWND> stack{*it};
        while (!stack.empty()) {
            HWND h = stack.back();
            stack.pop_back();
            Window* w = Find(h);
            // A hidden window takes its whole subtree out of the walk, since its children do not
            // show either.
            if (!w || !(w->style & WS_VISIBLE)) continue;
            // A minimized window is passed over, but the walk still goes on into its children.
            if (w->updatePending && !w->minimized) return h;
            for (HWND k : w->children) stack.push_back(k);  // the bottom one is popped first
        }
    }
    return nullptr;
}

void PresentTopLevel(HWND top) {
    Window* w = Find(top);
    if (!w || w->IsChild()) return;
    TheDisplay().Present(top, RECT{0, 0, w->surfaceWidth, w->surfaceHeight});
}

// Makes a context on the visible piece of the window within the top-level surface, without copying
// pixels, and enters it in g_dcs. Logical (0, 0) is the window's outer corner with wholeWindow,
// else the client corner. The caller gives it back through ReleaseDC, which is also what presents
// the drawing.
HDC MakeWindowDC(Window& w, bool wholeWindow) {
    Window* top = SurfaceOwner(w);
    EnsureSurface(*top);
    RECT vis = VisibleInSurface(w, wholeWindow);
    RECT origin = wholeWindow ? WindowInSurface(w) : ClientInSurface(w);
    HDC hdc;
    // A window that is covered by its parent's bounds or has no size still gets a working context,
    // so its paint code runs as usual. The empty clip and the far origin keep the drawing off the
    // single pixel.
    if (vis.right <= vis.left || vis.bottom <= vis.top) {
        // nothing shows: a one-pixel context of its own that nobody sees
        static uint32_t scratch[1];
        hdc = CreateSurfaceDC(scratch, 1, 1, 4);
        if (hdc) {
            IntersectClipRect(hdc, 0, 0, 0, 0);
            SetViewportOrgEx(hdc, -1 << 20, -1 << 20, nullptr);
        }
        // An empty rectangle tells ReleaseDC, GdiFlush and RefreshWindowGuards to pass this
        // context over.
        vis = RECT{0, 0, 0, 0};
    } else {
        // With vis at (10, 5) in a surface 200 pixels wide, the context starts at pixel 5 * 200 +
        // 10 = 1010. Its row step stays that of the full surface, 800 bytes, so the next row lands
        // directly below.
        uint32_t* base = top->pixels->data() + size_t(vis.top) * top->surfaceWidth + vis.left;
        hdc = CreateSurfaceDC(base, vis.right - vis.left, vis.bottom - vis.top, top->surfaceWidth * 4);
        if (hdc) {
            // The shift is negative when the window's left or top is cut off. With the origin at
            // -15 and vis starting at 0, the window's column 15 falls on the first visible column.
            SetViewportOrgEx(hdc, origin.left - vis.left, origin.top - vis.top, nullptr);
            GuardContext(hdc, w, vis);
        }
    }
    if (!hdc) return nullptr;
    SelectObject(hdc, DefaultGuiFont());
    // Holding the shared pointer keeps the memory valid if EnsureSurface replaces the surface
    // while the context is out.
    g_dcs.push_back(WindowDC{hdc, w.handle, top->pixels, vis});
    return hdc;
}

// Deletes the contexts still out for a window without presenting them, unlike ReleaseDC. The loop
// goes on from the iterator erase returns, as the old one is no longer valid.
void ReleaseWindowDCs(HWND hwnd) {
    for (auto it = g_dcs.begin(); it != g_dcs.end();) {
        if (it->hwnd == hwnd) {
            DeleteDC(it->hdc);
            it = g_dcs.erase(it);
        } else {
            ++it;
        }
    }
}

HFONT DefaultGuiFont() {
    // Created on first use and shared by the contexts made here, so no caller may delete it. The
    // negative height asks for characters of 12 pixels, not for a line cell of 12.
    static HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    return font;
}

// Prepares a list-like control's context: window-colour background, the window's own font or the
// default one, and transparent text. Returns the client rectangle so that the caller can lay out
// its rows.
RECT BeginListPaint(HWND hwnd, HDC hdc) {
    Window* w = Find(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
    SelectObject(hdc, w && w->font ? w->font : DefaultGuiFont());
    SetBkMode(hdc, TRANSPARENT);
    return r;
}

namespace {

// Fills a rectangle of the surface, except what the windows above the one painted cover.
void FillSurface(Window& top, RECT r, uint32_t pixel, const std::vector<RECT>& covered = {}) {
    // Clipping to the surface first keeps the row pointers below inside the buffer, even for
    // windows that reach past its edges.
    RECT all{0, 0, top.surfaceWidth, top.surfaceHeight};
    if (!IntersectRect(&r, &r, &all)) return;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = top.pixels->data() + size_t(y) * top.surfaceWidth;
        if (covered.empty()) {
            std::fill_n(row + r.left, r.right - r.left, pixel);
            continue;
        }
        // These writes go past the context and its guard, so what lies under other windows has to
        // be left out here, pixel by pixel.
        for (int x = r.left; x < r.right; ++x) {
            POINT p{x, y};
            bool under = false;
            for (const RECT& c : covered) under = under || PtInRect(&c, p);
            if (!under) row[x] = pixel;
        }
    }
}

// Draws rings one pixel wide from the outside inwards. The dark sides come last and therefore own
// the top right and bottom left corners. It stops early when a side has shrunk to one pixel.
void Frame(Window& top, RECT r, int width, uint32_t light, uint32_t dark, const std::vector<RECT>& covered) {
    for (int i = 0; i < width && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
        FillSurface(top, RECT{r.left, r.top, r.right, r.top + 1}, light, covered);
        FillSurface(top, RECT{r.left, r.top, r.left + 1, r.bottom}, light, covered);
        FillSurface(top, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark, covered);
        FillSurface(top, RECT{r.right - 1, r.top, r.right, r.bottom}, dark, covered);
        InflateRect(&r, -1, -1);
    }
}

}  // namespace

// Draws frame, caption, close box, menu bar and window bars. Plain areas are written into the
// surface directly in surface coordinates; text and bars go through a context in window
// coordinates, so the two must not be mixed.
void PaintNonClient(Window& w) {
    // Cleared before the checks, so a call for a hidden or frameless window uses up the request
    // too.
    w.nonClientPending = false;
    if (!Visible(w)) return;
    RECT in = NonClientInsets(w);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
    Window* top = SurfaceOwner(w);
    EnsureSurface(*top);
    RECT r = WindowInSurface(w);
    RECT vis = VisibleInSurface(w, true);
    if (vis.right <= vis.left) return;
    const std::vector<RECT> covered = CoveredBySiblings(w);
    // The left inset serves as frame width on all four sides; the top inset is not usable for
    // this, since caption and menu bar lie within it.
    int frame = in.left;
    if (w.exStyle & WS_EX_CLIENTEDGE) {
        // The sunken edge takes the innermost two pixels of the frame. With a frame of 5 it starts
        // 3 pixels in, and those 3 are left for the outer part drawn below.
        Frame(*top, RECT{r.left + frame - 2, r.top + frame - 2, r.right - frame + 2, r.bottom - frame + 2}, 2,
              SysColorPixel(COLOR_BTNSHADOW), SysColorPixel(COLOR_BTNHIGHLIGHT), covered);
        frame -= 2;
    }
    if (frame == kBorder) Frame(*top, r, 1, 0x000000, 0x000000, covered);
    else if (frame > 0) {
        // only the frame's band: the client area (and the children in it) keeps its pixels
        const RECT inner{r.left + frame, r.top + frame, r.right - frame, r.bottom - frame};
        // Top and bottom bands run the full width and the side bands fill the height between them,
        // so the four do not overlap.
        for (const RECT& band : {RECT{r.left, r.top, r.right, inner.top}, RECT{r.left, inner.bottom, r.right, r.bottom},
                                 RECT{r.left, inner.top, inner.left, inner.bottom},
                                 RECT{inner.right, inner.top, r.right, inner.bottom}})
            FillSurface(*top, band, SysColorPixel(COLOR_BTNFACE), covered);
        // The two rings give the raised look and must follow the bands, which would paint over
        // them.
        Frame(*top, r, 1, SysColorPixel(COLOR_3DLIGHT), SysColorPixel(COLOR_3DDKSHADOW), covered);
        Frame(*top, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 1, SysColorPixel(COLOR_BTNHIGHLIGHT),
              SysColorPixel(COLOR_BTNSHADOW), covered);
    }
    int y = r.top + frame;
    HDC hdc = MakeWindowDC(w, true);
    if (!hdc) return;
    // WS_CAPTION consists of two bits, one of them the plain border, so both have to be present
    // for a caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        // A child with a caption takes its active colour from its top-level window.
        bool active = GetActiveWindow() == TopLevelOf(&w)->handle;
        RECT cap{r.left + frame, y, r.right - frame, y + kCaption};
        FillSurface(*top, cap, SysColorPixel(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION), covered);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
        // In window coordinates, while cap above is in surface coordinates. With r.left at 100 and
        // a frame of 3, cap starts at 103 and the text at 7. The right end leaves room for the
        // close box.
        RECT text{frame + 4, frame, (r.right - r.left) - frame - kCaption, frame + kCaption};
        DrawTextA(hdc, w.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (w.style & WS_SYSMENU) {
            RECT box{cap.right - kCaption + 2, cap.top + 2, cap.right - 2, cap.bottom - 2};
            FillSurface(*top, box, SysColorPixel(COLOR_BTNFACE), covered);
            Frame(*top, box, 1, SysColorPixel(COLOR_BTNHIGHLIGHT), SysColorPixel(COLOR_3DDKSHADOW), covered);
            // Draws the cross as two diagonals, one pixel of each per row, with 4 pixels free at
            // both ends. In a box 14 wide, i runs from 4 to 9.
            for (int i = 4; i < box.right - box.left - 4; ++i) {
                FillSurface(*top, RECT{box.left + i, box.top + i, box.left + i + 1, box.top + i + 1}, 0, covered);
                FillSurface(*top, RECT{box.right - 1 - i, box.top + i, box.right - i, box.top + i + 1}, 0, covered);
            }
        }
        y += kCaption;
    }
    if (!w.IsChild() && w.menu) {
        // y has moved past the caption if there is one; subtracting r.top turns it into the window
        // coordinates the context uses.
        RECT bar{frame, y - r.top, (r.right - r.left) - frame, y - r.top + kMenuBar};
        DrawMenuBarInto(w, hdc, bar);
    }
    PaintWindowBars(w, hdc);
    // The release presents the window's whole visible piece, and with it the pixels written past
    // the context.
    ReleaseDC(w.handle, hdc);
}

}  // namespace user

using namespace user;

// A null window means all top-level windows with their children, frames included.
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND t : TopLevelWindows())
            if (Window* w = Find(t)) InvalidateWindow(*w, nullptr, erase, true);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    InvalidateWindow(*w, rect, erase, true);
    return TRUE;
}

// Takes a rectangle out of the update, or the whole update when none is given. As the update is a
// single rectangle, it can only be trimmed from a side; validating a hole in its middle leaves it
// unchanged. Children keep their own updates.
BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!rect || !w->updatePending) {
        SetUpdatePending(*w, false);
        w->erasePending = false;
        return TRUE;
    }
    // a rectangle that covers the update in one direction shrinks it
    RECT& u = w->update;
    if (rect->left <= u.left && rect->right >= u.right) {
        // With an update of (0, 0, 100, 100), validating (0, 0, 100, 30) moves its top to 30. The
        // min keeps the top from passing the bottom.
        if (rect->top <= u.top && rect->bottom > u.top) u.top = std::min(u.bottom, rect->bottom);
        else if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = std::max(u.top, rect->top);
    } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
        if (rect->left <= u.left && rect->right > u.left) u.left = std::min(u.right, rect->right);
        else if (rect->right >= u.right && rect->left < u.right) u.right = std::max(u.left, rect->left);
    }
    // Nothing is left to paint, so the window must leave the pending count, or it would still get
    // a WM_PAINT.
    if (u.right <= u.left || u.bottom <= u.top) {
        SetUpdatePending(*w, false);
        w->erasePending = false;
    }
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    RECT box;
    // A region is widened to its bounding box, since the update can hold no other shape.
    if (region && GetRgnBox(region, &box) != ERROR) return InvalidateRect(hwnd, &box, erase);
    return InvalidateRect(hwnd, nullptr, erase);
}

// Reports the update without validating it, so the window still gets its WM_PAINT.
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    if (erase && w->updatePending && w->erasePending) {
        HDC hdc = MakeWindowDC(*w, false);
        if (hdc) {
            // A nonzero answer means the background was erased; clearing the flag then spares
            // BeginPaint a second erase.
            w->erasePending = !Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            ReleaseDC(hwnd, hdc);
        }
    }
    return w->updatePending;
}

// Paints at once by dispatching WM_PAINT directly, without waiting for the message loop, then goes
// through the children from the bottom one up.
BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->nonClientPending) PaintNonClient(*w);
    if (w->updatePending && Visible(*w)) {
        MSG m{hwnd, WM_PAINT, 0, 0, 0, {0, 0}};
        DispatchMessageA(&m);
    }
    // The paint handler may have destroyed the window, so the old pointer cannot be used after the
    // dispatch.
    if (!(w = Find(hwnd))) return TRUE;
    // Works on a copy, because a child's paint handler may change the list; each handle is looked
    // up again before use.
    std::vector<HWND> kids = w->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Window* c = Find(*it);
        if (c && (c->updatePending || c->nonClientPending)) UpdateWindow(*it);
    }
    return TRUE;
}

// Carries out the flags in a fixed order: marking first, then validating, and painting last, so
// that the painting sees the outcome of the others. A null window means the first top-level one,
// and a rectangle takes precedence over a region.
BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!hwnd) hwnd = TopLevelWindows().empty() ? nullptr : TopLevelWindows().front();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT box;
    if (!rect && region && GetRgnBox(region, &box) != ERROR) rect = &box;
    if (flags & RDW_INVALIDATE) InvalidateWindow(*w, rect, (flags & RDW_ERASE) != 0, !(flags & RDW_NOCHILDREN));
    if (flags & RDW_FRAME) w->nonClientPending = true;
    if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
    // Both flags lead to a full UpdateWindow; erasing is not done as a step of its own.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
    return TRUE;
}

// Moves no pixels: the area is invalidated with erase and painted anew. Children are shifted only
// when no scroll rectangle is given.
BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT*) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!scroll) {
        for (HWND k : w->children) {
            Window* c = Find(k);
            if (c) OffsetRect(&c->rect, dx, dy);
        }
    }
    InvalidateWindow(*w, scroll, true, true);
    return TRUE;
}

// Opens a paint: draws a pending frame, takes over the update, marks the children beneath it, then
// erases through the new context. EndPaint must follow, as it releases the context and shows the
// caret hidden here.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) return nullptr;
    std::memset(paint, 0, sizeof *paint);
    w->inPaint = true;
    HideCaret(hwnd);
    if (w->nonClientPending) PaintNonClient(*w);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT update = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    IntersectRect(&update, &update, &client);
    bool erase = w->updatePending && w->erasePending;
    // The update is given up before the handler draws, so that an invalidation made while painting
    // counts as a new one and is not lost.
    SetUpdatePending(*w, false);
    w->erasePending = false;
    // the parent paints over its children: whatever of them lies under the update is drawn
    // again after it, frames included
    for (HWND k : w->children) {
        Window* c = Find(k);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &update, &c->rect)) continue;
        c->nonClientPending = true;
        OffsetRect(&overlap, -c->rect.left, -c->rect.top);
        RECT in = NonClientInsets(*c);
        OffsetRect(&overlap, -in.left, -in.top);
        InvalidateWindow(*c, &overlap, true, true);
        // An overlap with the child's frame alone sets no update. Invalidating the whole child
        // brings it a WM_PAINT, whose BeginPaint draws the frame after the parent has painted.
        if (!c->updatePending) InvalidateWindow(*c, nullptr, false, false);
    }
    HDC hdc = MakeWindowDC(*w, false);
    if (!hdc) return nullptr;
    // Without a pending update the rectangle is empty, and the clip then lets no drawing through.
    IntersectClipRect(hdc, update.left, update.top, update.right, update.bottom);
    // fErase tells the handler that the background is still to be erased, which is so when the
    // message returned zero.
    if (erase) paint->fErase = !Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    paint->hdc = hdc;
    paint->rcPaint = update;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    // Releasing first puts the painted pixels on the display before the caret comes back.
    ReleaseDC(hwnd, paint->hdc);
    ShowCaret(hwnd);
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd) {
        HDC hdc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        // A screen context is listed so that ReleaseDC finds and deletes it; without a window and
        // with an empty rectangle it presents nothing.
        if (hdc) g_dcs.push_back(WindowDC{hdc, nullptr, nullptr, {0, 0, 0, 0}});
        return hdc;
    }
    Window* w = Find(hwnd);
    return w ? MakeWindowDC(*w, false) : nullptr;
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? MakeWindowDC(*w, true) : GetDC(nullptr);
}

// Finds the context by its handle alone and ignores the window argument. Returns 0 and deletes
// nothing when the context is not in the list.
int WINAPI ReleaseDC(HWND, HDC hdc) {
    for (auto it = g_dcs.begin(); it != g_dcs.end(); ++it) {
        if (it->hdc != hdc) continue;
        // Owner and rectangle are copied out because erasing the entry destroys them before they
        // are needed.
        HWND owner = it->hwnd;
        RECT touched = it->surfaceRect;
        DeleteDC(hdc);
        g_dcs.erase(it);
        if (Window* w = Find(owner)) {
            Window* top = TopLevelOf(w);
            if (touched.right > touched.left && Visible(*w)) TheDisplay().Present(top->handle, touched);
        }
        return 1;
    }
    return 0;
}

// Shows what has been drawn through contexts that are still out, for programs that hold one and
// draw for a long time. What a skipped call leaves unshown is presented at a later flush or at the
// release.
BOOL WINAPI GdiFlush() {
    if (g_dcs.empty() || !TheDisplay().Real()) return TRUE;
    static timespec last{};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t sinceMs = int64_t(now.tv_sec - last.tv_sec) * 1000 + (now.tv_nsec - last.tv_nsec) / 1000000;
    // At most one flush in 20 ms. From 5.990 s to 6.005 s the seconds give 1000 and the
    // nanoseconds -985, so 15 ms have passed and the call does nothing.
    if (sinceMs >= 0 && sinceMs < 20) return TRUE;
    last = now;
    for (const WindowDC& d : g_dcs) {
        Window* w = Find(d.hwnd);
        if (!w || d.surfaceRect.right <= d.surfaceRect.left || !Visible(*w)) continue;
        TheDisplay().Present(TopLevelOf(w)->handle, d.surfaceRect);
    }
    return TRUE;
}

HWND WINAPI WindowFromDC(HDC hdc) {
    for (const auto& d : g_dcs)
        if (d.hdc == hdc) return d.hwnd;
    return nullptr;
}

// ---- rectangles ----

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT dest, const RECT* src) {
    if (!dest || !src) return FALSE;
    *dest = *src;
    return TRUE;
}

namespace {
// Sums are formed in 64 bits and held at the limits of 32, so an edge sticks there instead of
// wrapping: 2147483640 + 100 gives 2147483647.
LONG Sat(int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

// Negative amounts shrink the rectangle and may push its edges past each other: 0 to 10 with dx -6
// becomes 6 to 4, which IsRectEmpty counts as empty.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = Sat(int64_t(rect->left) - dx);
    rect->top = Sat(int64_t(rect->top) - dy);
    rect->right = Sat(int64_t(rect->right) + dx);
    rect->bottom = Sat(int64_t(rect->bottom) + dy);
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left = Sat(int64_t(rect->left) + dx);
    rect->top = Sat(int64_t(rect->top) + dy);
    rect->right = Sat(int64_t(rect->right) + dx);
    rect->bottom = Sat(int64_t(rect->bottom) + dy);
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL WINAPI IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // Built in a local first, so dest may be one of the sources, as many callers here have it.
    // Right and bottom are exclusive: 0 to 10 and 10 to 20 do not meet, and dest is then set to
    // zeros.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // Empty rectangles are left out, for otherwise an all-zero one would stretch the union to the
    // origin.
    if (IsRectEmpty(a)) {
        *dest = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    } else if (IsRectEmpty(b)) {
        *dest = *a;
    } else {
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(dest);
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
    // Left and top belong to the rectangle, right and bottom do not, so two rectangles side by
    // side share no point.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// ---- text and edges ----

namespace {

struct Line {
    std::string text;
    int width;
};

// A byte from 0x80 up starts a two-byte character. A lone one at the end counts as one byte, which
// keeps callers within the string.
int CharLength(const std::string& s, size_t i) {
    return (uint8_t(s[i]) >= 0x80 && i + 1 < s.size()) ? 2 : 1;
}

int Width(HDC hdc, const std::string& s) {
    SIZE size{0, 0};
    if (!s.empty()) GetTextExtentPoint32A(hdc, s.data(), int(s.size()), &size);
    return size.cx;
}

// Builds lines character by character, measuring as it goes, and breaks at line ends and, with
// DT_WORDBREAK, at the width. The closing flush adds a line even if it is empty, so empty text
// gives one line and "a\n" gives two.
std::vector<Line> BreakLines(HDC hdc, const std::string& text, UINT format, int maxWidth) {
    std::vector<Line> lines;
    std::string current;
    auto flush = [&] {
        lines.push_back(Line{current, Width(hdc, current)});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (!(format & DT_SINGLELINE) && (c == '\n' || c == '\r')) {
            // A carriage return followed by a line feed is one line end, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
            flush();
            continue;
        }
        int n = CharLength(text, i);
        std::string next = current + text.substr(i, n);
        // A line takes at least one character however narrow the width is; otherwise the loop
        // would not move on.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && !current.empty() && Width(hdc, next) > maxWidth) {
            // break after the last blank when there is one, else between characters
            size_t blank = current.find_last_of(' ');
            // If "ab cde" is too wide at the e, "ab" is flushed and "cd" starts the next line. If
            // the character that does not fit is itself a blank, the line is kept whole and the
            // blank dropped.
            if (blank != std::string::npos && blank > 0 && c != ' ') {
                std::string rest = current.substr(blank + 1);
                current.resize(blank);
                flush();
                current = rest;
            } else {
                flush();
                if (c == ' ') {
                    i += 1;
                    continue;
                }
            }
            next = current + text.substr(i, n);
        }
        current = next;
        i += n;
    }
    flush();
    return lines;
}

// Removes the access key marks: "&File" becomes "File" and "A && B" becomes "A & B". The second
// byte of a two-byte character is copied together with its first and not examined.
std::string StripPrefix(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out.push_back('&'), ++i;
            continue;
        }
        out.push_back(s[i]);
        if (uint8_t(s[i]) >= 0x80 && i + 1 < s.size()) out.push_back(s[++i]);
    }
    return out;
}

}  // namespace

// Breaks the text into lines, then measures or draws them, and returns the height of all lines in
// both cases. A negative length means the text ends at its null byte.
int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    if (!hdc || !text || !rect) return 0;
    size_t n = length < 0 ? std::strlen(text) : size_t(length);
    std::string s(text, n);
    if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    int lineHeight = std::max<int>(1, tm.tmHeight);
    int maxWidth = std::max<int>(1, rect->right - rect->left);
    std::vector<Line> lines = BreakLines(hdc, s, format, maxWidth);
    int total = lineHeight * int(lines.size());
    // Measures without drawing: left and top stay, right and bottom are set to the widest line and
    // the total height. Two lines of 14 give a height of 28.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    // Vertical alignment applies to single-line text alone. In a rectangle 20 high, a line of 14
    // starts 3 pixels down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    // Saved so that the clip set next ends with this call and does not narrow the caller's later
    // drawing.
    int saved = SaveDC(hdc);
    if (!(format & DT_NOCLIP)) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    // The positions below are top left corners, so the caller's own alignment must not act on
    // them.
    UINT align = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - l.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - l.width;
        if (!l.text.empty()) TextOutA(hdc, x, y, l.text.data(), int(l.text.size()));
        y += lineHeight;
    }
    SetTextAlign(hdc, align);
    RestoreDC(hdc, saved);
    return total;
}

namespace {

void Line1(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    // Both end points belong to the line and may come in either order; FillRect leaves out right
    // and bottom, hence the + 1.
    RECT r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// Draws one ring of an edge on the sides named in flags, bottom and right last, so they own the
// shared corners. It then shrinks r on those same sides, which puts the next ring directly inside.
void EdgePair(HDC hdc, RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight) {
    if (flags & BF_TOP) Line1(hdc, r.left, r.top, r.right - 1, r.top, topLeft);
    if (flags & BF_LEFT) Line1(hdc, r.left, r.top, r.left, r.bottom - 1, topLeft);
    if (flags & BF_BOTTOM) Line1(hdc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottomRight);
    if (flags & BF_RIGHT) Line1(hdc, r.right - 1, r.top, r.right - 1, r.bottom - 1, bottomRight);
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

}  // namespace

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (!hdc || !rect) return FALSE;
    // The rings shrink this copy; the caller's rectangle keeps its size.
    RECT r = *rect;
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_3DLIGHT),
             shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // The outer ring goes first and the inner one lies within it. If both raised and sunken are
    // asked for in a ring, raised wins.
    if (edge & BDR_RAISEDOUTER) EdgePair(hdc, r, flags, face, dark);
    else if (edge & BDR_SUNKENOUTER) EdgePair(hdc, r, flags, shadow, light);
    if (edge & BDR_RAISEDINNER) EdgePair(hdc, r, flags, light, shadow);
    else if (edge & BDR_SUNKENINNER) EdgePair(hdc, r, flags, dark, face);
    if (flags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

namespace user {

// Draws a button face with an arrow: direction 0 points up, 1 down, 2 left and other values right.
// A pushed box has a sunken edge and its arrow sits one pixel lower and further right.
void DrawArrowBox(HDC hdc, const RECT& box, int direction, bool pushed, bool enabled) {
    RECT face = box;
    DrawEdge(hdc, &face, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    int w = box.right - box.left, h = box.bottom - box.top;
    // a solid triangle: rows (or columns) of 2k+1 pixels narrowing to its point
    int half = std::max(1, std::min(w, h) / 4);
    int cx = box.left + w / 2 + (pushed ? 1 : 0), cy = box.top + h / 2 + (pushed ? 1 : 0);
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    bool vertical = direction == 0 || direction == 1;
    int tip = (direction == 0 || direction == 2) ? -1 : 1;
    // For a box of 16 by 16, half is 4. Pointing down, the rows run from 2 above the centre to 2
    // below it, with widths 9, 7, 5, 3 and 1.
    for (int k = 0; k <= half; ++k) {
        // k is the distance from the base; the base lies half / 2 behind the centre
        int along = -tip * (half / 2) + tip * k;
        int reach = half - k;
        RECT r = vertical ? RECT{cx - reach, cy + along, cx + reach + 1, cy + along + 1}
                          : RECT{cx + along, cy - reach, cx + along + 1, cy + reach + 1};
        FillRect(hdc, &r, ink);
    }
}

void DrawCheckMark(HDC hdc, const RECT& inner, COLORREF colour) {
    // the tick: down for three columns, then up for four, each column three pixels tall
    int size = std::min(inner.right - inner.left, inner.bottom - inner.top);
    // The tick needs 7 by 7 pixels; in a smaller box nothing is drawn.
    if (size < 7) return;
    int x0 = inner.left + (inner.right - inner.left - 7) / 2, y0 = inner.top + (inner.bottom - inner.top - 7) / 2;
    HBRUSH ink = CreateSolidBrush(colour);
    for (int c = 0; c < 7; ++c) {
        // The column tops are 2, 3, 4, 3, 2, 1, 0, and with three pixels each the tick fills rows
        // 0 to 6.
        int top = y0 + (c <= 2 ? 2 + c : 6 - c);
        RECT r{x0 + c, top, x0 + c + 1, top + 3};
        FillRect(hdc, &r, ink);
    }
    DeleteObject(ink);
}

}  // namespace user

// Inverts the outline, so a second call with the same rectangle takes it away again. Each pixel
// must be inverted once: the columns therefore leave out the corners, and a side that coincides
// with its opposite is skipped.
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    if (!hdc || !rect) return FALSE;
    int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0) return FALSE;
    PatBlt(hdc, rect->left, rect->top, w, 1, DSTINVERT);
    if (h > 1) PatBlt(hdc, rect->left, rect->bottom - 1, w, 1, DSTINVERT);
    if (h > 2) {
        PatBlt(hdc, rect->left, rect->top + 1, 1, h - 2, DSTINVERT);
        if (w > 1) PatBlt(hdc, rect->right - 1, rect->top + 1, 1, h - 2, DSTINVERT);
    }
    return TRUE;
}

// The frame lies inside the rectangle. The sides may overlap at the corners, since filling them
// twice with the same brush changes nothing.
int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!hdc || !rect || !brush || IsRectEmpty(rect)) return 0;
    RECT sides[4] = {{rect->left, rect->top, rect->right, rect->top + 1},
                     {rect->left, rect->bottom - 1, rect->right, rect->bottom},
                     {rect->left, rect->top, rect->left + 1, rect->bottom},
                     {rect->right - 1, rect->top, rect->right, rect->bottom}};
    for (const RECT& s : sides) FillRect(hdc, &s, brush);
    return 1;
}

// ---- images of windows ----

namespace cgtest {

// Copies the window's part of the top-level surface, row by row from the top, with whatever was
// last drawn there. Parts beyond the surface are cut off, and an unknown window gives an empty
// result with both sizes 0.
std::vector<uint32_t> WindowPixels(HWND hwnd, int* width, int* height) {
    std::vector<uint32_t> out;
    if (width) *width = 0;
    if (height) *height = 0;
    Window* w = Find(hwnd);
    if (!w) return out;
    Window* top = TopLevelOf(w);
    EnsureSurface(*top);
    RECT r = WindowInSurface(*w);
    RECT all{0, 0, top->surfaceWidth, top->surfaceHeight};
    IntersectRect(&r, &r, &all);
    int cw = std::max<int>(0, r.right - r.left), ch = std::max<int>(0, r.bottom - r.top);
    out.resize(size_t(cw) * ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            out[size_t(y) * cw + x] = (*top->pixels)[size_t(r.top + y) * top->surfaceWidth + r.left + x] & 0xFFFFFF;
    if (width) *width = cw;
    if (height) *height = ch;
    return out;
}

}  // namespace cgtest

// Saves the window as an uncompressed 24-bit bitmap and fails for an unknown window, a missing
// name or an empty picture.
BOOL WriteWindowImage(HWND hwnd, LPCSTR fileName) {
    int width = 0, height = 0;
    std::vector<uint32_t> px = cgtest::WindowPixels(hwnd, &width, &height);
    if (!IsWindow(hwnd) || !fileName || width <= 0 || height <= 0) return FALSE;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16. The padding is zero because the buffer starts out that way.
    int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> file(14 + 40 + size_t(stride) * height, 0);
    BITMAPFILEHEADER fh{0x4D42, DWORD(file.size()), 0, 0, 54};
    BITMAPINFOHEADER ih{40, width, height, 1, 24, BI_RGB, DWORD(size_t(stride) * height), 2835, 2835, 0, 0};
    // Relies on the file header being packed to 14 bytes, as the format lays it out; 14 + 40 is
    // the 54 given as the start of the pixels.
    std::memcpy(file.data(), &fh, 14);
    std::memcpy(file.data() + 14, &ih, 40);
    for (int y = 0; y < height; ++y) {
        // A positive height means the rows are stored bottom up, so the top row of the window goes
        // to the end of the file.
        uint8_t* row = file.data() + 54 + size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t p = px[size_t(y) * width + x];
            // The format wants blue, green, red, which is the order of the pixel's bytes from the
            // lowest up.
            row[x * 3] = uint8_t(p);
            row[x * 3 + 1] = uint8_t(p >> 8);
            row[x * 3 + 2] = uint8_t(p >> 16);
        }
    }
    // the picture before stays until the new one is whole
    return cgwin::WriteWholeFile(MapWindowsPath(fileName), file.data(), file.size()) ? TRUE : FALSE;
}
