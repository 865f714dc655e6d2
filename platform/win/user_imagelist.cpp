// Image lists and the drag image.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/win/commctrl.h"
#include "platform/win/user_internal.h"

namespace {

// Keeps lists of equally sized images in memory and draws them pixel by pixel, singly or as a drag
// image that follows the pointer. Handles are numbers looked up in one map, and AddStrip cuts
// bitmaps into images for both add calls. Dragging shares the single g_drag state:
// ImageList_BeginDrag picks the image, ImageList_DragEnter ties it to a window and shows it,
// ImageList_DragMove shifts it, and ImageList_DragLeave and ImageList_EndDrag take it away. The
// old place must be repainted before that state changes.
struct ImageList {
    int cx, cy;
    bool masked;
    // Each image is a row-by-row block of cx * cy values. Entry i here belongs to entry i in
    // masks, so both vectors must grow and shrink together.
    std::vector<std::vector<uint32_t>> pixels;  // COLORREF per pixel
    std::vector<std::vector<uint8_t>> masks;    // 1: transparent
};

std::map<uintptr_t, std::unique_ptr<ImageList>>& Lists() {
    static std::map<uintptr_t, std::unique_ptr<ImageList>> lists;
    return lists;
}
// Handles count up in steps of 4 and are not reused, so a destroyed list's handle finds nothing.
uintptr_t g_next = 0x80000;

ImageList* Get(HIMAGELIST h) {
    auto it = Lists().find(reinterpret_cast<uintptr_t>(h));
    return it == Lists().end() ? nullptr : it->second.get();
}

// One drag at a time. A null list means no drag is going on; a null lock means it has not entered
// a window. The position at is in window coordinates, and hot is the pointer's offset inside the
// image.
struct Drag {
    HIMAGELIST list = nullptr;
    int index = 0;
    POINT hot{0, 0};
    HWND lock = nullptr;
    POINT at{0, 0};
    bool shown = false;
} g_drag;

// Reads a bitmap's pixels as COLORREFs, row by row; false for a bad handle.
bool ReadBitmap(HBITMAP bmp, int* w, int* h, std::vector<uint32_t>& out) {
    BITMAP bm{};
    if (!bmp || !GetObjectA(bmp, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmWidth > 16384 ||
        bm.bmHeight > 4096)
        return false;
    *w = bm.bmWidth;
    *h = bm.bmHeight;
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    out.resize(size_t(*w) * *h);
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x) out[size_t(y) * *w + x] = GetPixel(mem, x, y);
    // The bitmap is deselected before its DC goes, leaving it free for the caller to use or
    // delete.
    SelectObject(mem, old);
    DeleteDC(mem);
    return true;
}

// Cuts a strip into images of the list's width and returns the index of the first. A strip 50 wide
// with cx 16 gives three images, and the last 2 columns are dropped; one narrower than cx adds
// nothing and gives -1. Rows missing from a short bitmap stay black and opaque.
int AddStrip(ImageList& l, const std::vector<uint32_t>& px, int w, int h, const std::vector<uint32_t>* mask,
             COLORREF maskColour) {
    int first = int(l.pixels.size());
    for (int left = 0; left + l.cx <= w; left += l.cx) {
        std::vector<uint32_t> image(size_t(l.cx) * l.cy, 0);
        std::vector<uint8_t> m(size_t(l.cx) * l.cy, 0);
        for (int y = 0; y < l.cy && y < h; ++y)
            for (int x = 0; x < l.cx; ++x) {
                uint32_t p = px[size_t(y) * w + left + x];
                image[size_t(y) * l.cx + x] = p;
                // With a mask bitmap, a non-black mask pixel is transparent; without one, pixels
                // of the mask colour are.
                bool transparent = mask ? ((*mask)[size_t(y) * w + left + x] & 0xFFFFFF) != 0 : p == maskColour;
                m[size_t(y) * l.cx + x] = l.masked && transparent;
            }
        l.pixels.push_back(std::move(image));
        l.masks.push_back(std::move(m));
    }
    return int(l.pixels.size()) > first ? first : -1;
}

void DrawDragImage() {
    if (!g_drag.shown || !g_drag.lock || !IsWindow(g_drag.lock)) return;
    HDC hdc = GetWindowDC(g_drag.lock);
    // The hot spot lands on the pointer: at (50, 40) with hot (8, 8) draws from (42, 32).
    ImageList_Draw(g_drag.list, g_drag.index, hdc, g_drag.at.x - g_drag.hot.x, g_drag.at.y - g_drag.hot.y, ILD_TRANSPARENT);
    ReleaseDC(g_drag.lock, hdc);
}

// Works from the current position and shown flag, so callers change those afterwards.
void EraseDragImage() {
    if (!g_drag.shown || !g_drag.lock || !IsWindow(g_drag.lock)) return;
    ImageList* l = Get(g_drag.list);
    if (!l) return;
    // what lay under the image is painted again
    RECT r{g_drag.at.x - g_drag.hot.x, g_drag.at.y - g_drag.hot.y, g_drag.at.x - g_drag.hot.x + l->cx,
           g_drag.at.y - g_drag.hot.y + l->cy};
    RECT wr;
    GetWindowRect(g_drag.lock, &wr);
    POINT o{0, 0};
    ClientToScreen(g_drag.lock, &o);
    // The image was placed in window coordinates, but RedrawWindow takes client ones. If the
    // client area starts 4 pixels inside the window, x 10 becomes 6.
    OffsetRect(&r, wr.left - o.x, wr.top - o.y);
    RedrawWindow(g_drag.lock, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return nullptr;
    uintptr_t h = g_next;
    g_next += 4;
    Lists()[h] = std::make_unique<ImageList>(ImageList{cx, cy, (flags & ILC_MASK) != 0, {}, {}});
    return reinterpret_cast<HIMAGELIST>(h);
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list) {
    // Ended while the list still exists, because erasing needs its image size.
    if (g_drag.list == list) ImageList_EndDrag();
    return Lists().erase(reinterpret_cast<uintptr_t>(list)) != 0;
}

int WINAPI ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    ImageList* l = Get(list);
    int w, h, mw, mh;
    std::vector<uint32_t> px, mpx;
    if (!l || !ReadBitmap(image, &w, &h, px)) return -1;
    bool useMask = mask && ReadBitmap(mask, &mw, &mh, mpx) && mw >= w && mh >= h;
    // AddStrip reads the mask with the image's row length, so a wider mask is cut to match. Extra
    // rows need no cut, as they are not read.
    if (useMask && mw != w) {
        std::vector<uint32_t> cut(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cut[size_t(y) * w + x] = mpx[size_t(y) * mw + x];
        mpx.swap(cut);
    }
    // CLR_NONE is no real colour, so without a usable mask the images stay opaque.
    return AddStrip(*l, px, w, h, useMask ? &mpx : nullptr, CLR_NONE);
}

int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
    ImageList* l = Get(list);
    int w, h;
    std::vector<uint32_t> px;
    if (!l || !ReadBitmap(image, &w, &h, px)) return -1;
    return AddStrip(*l, px, w, h, nullptr, maskColour & 0xFFFFFF);
}

BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index) {
    ImageList* l = Get(list);
    if (!l) return FALSE;
    // An index of -1 empties the list; otherwise later images move down by one.
    if (index == -1) {
        l->pixels.clear();
        l->masks.clear();
        return TRUE;
    }
    if (index < 0 || index >= int(l->pixels.size())) return FALSE;
    l->pixels.erase(l->pixels.begin() + index);
    l->masks.erase(l->masks.begin() + index);
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST list) {
    ImageList* l = Get(list);
    return l ? int(l->pixels.size()) : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    ImageList* l = Get(list);
    if (!l) return FALSE;
    if (cx) *cx = l->cx;
    if (cy) *cy = l->cy;
    return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
    ImageList* l = Get(list);
    if (!l || !hdc || index < 0 || index >= int(l->pixels.size())) return FALSE;
    const auto& px = l->pixels[size_t(index)];
    const auto& m = l->masks[size_t(index)];
    // A masked list leaves its transparent pixels undrawn even without ILD_TRANSPARENT.
    bool transparent = l->masked && ((style & ILD_TRANSPARENT) || !(style & ILD_MASK));
    for (int j = 0; j < l->cy; ++j)
        for (int i = 0; i < l->cx; ++i) {
            size_t k = size_t(j) * l->cx + i;
            // Draws the mask itself: white where transparent, black where opaque.
            if (style & ILD_MASK) SetPixelV(hdc, x + i, y + j, m[k] ? RGB(255, 255, 255) : RGB(0, 0, 0));
            else if (!transparent || !m[k]) SetPixelV(hdc, x + i, y + j, px[k]);
        }
    return TRUE;
}

HIMAGELIST WINAPI ImageList_LoadBitmapA(HINSTANCE instance, LPCSTR name, int cx, int, COLORREF maskColour) {
    HBITMAP bmp = LoadBitmapA(instance, name);
    if (!bmp) return nullptr;
    BITMAP bm{};
    GetObjectA(bmp, sizeof bm, &bm);
    // The images are as tall as the bitmap. With CLR_NONE the list has no mask, so the colour
    // passed on below has no effect.
    HIMAGELIST list = ImageList_Create(cx, bm.bmHeight, maskColour == CLR_NONE ? 0 : ILC_MASK, 0, 0);
    if (list) ImageList_AddMasked(list, bmp, maskColour);
    DeleteObject(bmp);
    return list;
}

BOOL WINAPI ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY) {
    // Tested before the old drag is ended, so a bad call leaves that drag running.
    if (!Get(list) || index < 0 || index >= ImageList_GetImageCount(list)) return FALSE;
    ImageList_EndDrag();
    g_drag = Drag{list, index, {hotX, hotY}, nullptr, {0, 0}, false};
    return TRUE;
}

BOOL WINAPI ImageList_DragEnter(HWND lock, int x, int y) {
    if (!g_drag.list || !IsWindow(lock)) return FALSE;
    g_drag.lock = lock;
    g_drag.at = POINT{x, y};
    g_drag.shown = true;
    DrawDragImage();
    return TRUE;
}

// Erase, move, draw: in another order the wrong area would be repainted, leaving a trail.
BOOL WINAPI ImageList_DragMove(int x, int y) {
    if (!g_drag.list) return FALSE;
    EraseDragImage();
    g_drag.at = POINT{x, y};
    DrawDragImage();
    return TRUE;
}

BOOL WINAPI ImageList_DragShowNolock(BOOL show) {
    if (!g_drag.list) return FALSE;
    // Must come before shown is cleared, since erasing does nothing for a hidden image.
    if (!show) EraseDragImage();
    g_drag.shown = show != 0;
    if (show) DrawDragImage();
    return TRUE;
}

// The list and index stay set, so ImageList_DragEnter can resume the drag in another window.
BOOL WINAPI ImageList_DragLeave(HWND) {
    EraseDragImage();
    g_drag.shown = false;
    g_drag.lock = nullptr;
    return TRUE;
}

void WINAPI ImageList_EndDrag() {
    EraseDragImage();
    g_drag = Drag{};
}
