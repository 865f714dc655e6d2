// Internals of the GDI stand-in shared by its sources: the one handle table of GDI objects,
// pixel surfaces, device contexts and the raster operations. Not part of the platform's
// interface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/gdi.h"

namespace gdi {

enum class Kind : uint8_t { None = 0, Pen, Brush, Font, Bitmap, Region, DC };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;          // never freed
    bool deletePending = false;  // DeleteObject while selected: freed when deselected
    int selections = 0;          // device contexts holding it selected
};

// Handles are small integers: slot index, kind and a generation that catches stale handles.
HANDLE Register(std::unique_ptr<Object> object);
Object* Lookup(HANDLE handle, Kind kind);  // null when the handle is not of that kind
Object* LookupAny(HANDLE handle);
void Release(HANDLE handle);  // frees the slot and its object

template <class T>
T* Get(HANDLE handle) {
    return static_cast<T*>(Lookup(handle, T::kKind));
}

// Internal pixel value: 0xAARRGGBB as a 32-bit pixel holds it (blue in the lowest byte).
inline uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ToColorRef(uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Rows of pixels: top is row 0, stride may be negative (bottom-up storage).
struct Surface {
    uint8_t* top = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    int bpp = 0;  // 1, 16 (5-5-5), 24 or 32
    const RGBQUAD* palette = nullptr;  // 1-bit surfaces: null means black and white
    const std::vector<RECT>* guard = nullptr;  // pixels left alone (see SetSurfaceGuard)
    uint8_t* Row(int y) const { return top + y * stride; }
    uint32_t Get(int x, int y) const;  // 0xAARRGGBB; other depths give alpha 0
    void Put(int x, int y, uint32_t pixel);  // nothing on a guarded pixel
    bool Guarded(int x, int y) const;
    // Calls f(from, to) for each run of x0..x1-1 on row y that no guard covers.
    template <class F>
    void OpenRuns(int y, int x0, int x1, F&& f) const {
        if (!guard) {
            if (x0 < x1) f(x0, x1);
            return;
        }
        int x = x0;
        while (x < x1) {
            int next = x1;
            bool covered = false;
            for (const RECT& g : *guard) {
                if (y < g.top || y >= g.bottom || g.right <= x || g.left >= x1) continue;
                if (g.left <= x) {
                    x = g.right;
                    covered = true;
                    break;
                }
                next = std::min(next, int(g.left));
            }
            if (covered) continue;
            f(x, next);
            x = next;
        }
    }
};
// Row length in bytes of a DIB (rows padded to 4 bytes) and of a device bitmap (2 bytes).
inline int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }
inline int DdbStride(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// Read access to a caller's DIB (1, 4, 8, 16, 24 or 32 bits, BI_RGB or BI_BITFIELDS).
struct DibSource {
    const uint8_t* base = nullptr;  // the first stored row
    ptrdiff_t stride = 0;           // bytes between stored rows
    int width = 0;
    int height = 0;
    bool bottomUp = true;  // stored rows run from the picture's bottom up
    int bpp = 0;
    uint32_t masks[3] = {0, 0, 0};
    int shifts[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    const RGBQUAD* colours = nullptr;
    int colourCount = 0;
    bool Open(const BITMAPINFO* info, const void* data);  // checks the header
    // Pixel x of stored row `row` as 0xAARRGGBB (alpha only from 32-bit pixels).
    uint32_t GetStored(int x, int row) const;
    uint32_t Get(int x, int y) const { return GetStored(x, bottomUp ? height - 1 - y : y); }
};

struct Bitmap : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    Bitmap() : Object(kKind) {}
    ~Bitmap() override;
    Surface surface;
    std::vector<uint8_t> storage;  // device bitmaps
    uint8_t* dibBits = nullptr;    // DIB sections (calloc'd, stable address)
    BITMAPINFOHEADER dib{};
    RGBQUAD colours[2]{};
    bool isDib = false;
};

struct Pen : Object {
    static constexpr Kind kKind = Kind::Pen;
    Pen() : Object(kKind) {}
    LOGPEN log{};
};

struct Brush : Object {
    static constexpr Kind kKind = Kind::Brush;
    Brush() : Object(kKind) {}
    UINT style = BS_SOLID;
    COLORREF colour = 0;
    HBITMAP source = nullptr;        // what GetObject reports for a pattern brush
    int patternWidth = 0;
    int patternHeight = 0;
    bool patternMono = false;        // 1-bit pattern: 0 bits text colour, 1 bits background
    std::vector<uint32_t> pattern;   // pixels, or 0/1 for a mono pattern
};

struct Region : Object {
    static constexpr Kind kKind = Kind::Region;
    Region() : Object(kKind) {}
    RECT rect{};  // empty when left >= right or top >= bottom
};

struct FontObject;  // font_engine.h

struct DCState {
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    bool clipped = false;
    RECT clip{};  // device coordinates
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    int polyFill = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    COLORREF bkColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT current{};
    POINT viewportOrg{};
    POINT windowOrg{};
    POINT brushOrg{};
};

struct DC : Object {
    static constexpr Kind kKind = Kind::DC;
    DC() : Object(kKind) {}
    bool memory = false;   // memory DC: draws into its selected bitmap
    bool display = false;  // the screen: no pixels of its own
    Surface callerSurface; // DC over caller pixels
    std::vector<RECT> guard;  // of the caller's pixels
    DCState state;
    std::vector<DCState> saved;

    // The surface drawn into (empty for the screen DC).
    const Surface& Target() const;
    // Logical to device coordinates, held within +-2^28 so that no later sum overflows.
    int DX(int x) const { return Clamp(int64_t(x) - state.windowOrg.x + state.viewportOrg.x); }
    int DY(int y) const { return Clamp(int64_t(y) - state.windowOrg.y + state.viewportOrg.y); }
    static int Clamp(int64_t v) {
        constexpr int64_t kLimit = int64_t(1) << 28;
        return int(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
    }
    // The clip in device coordinates, cut to the surface (may be empty).
    RECT ClipBox() const;
};

DC* GetDC(HDC hdc);  // null for a bad handle
int Depth(const DC& dc);  // bits per pixel of what the DC draws into (32 for the screen)

// Selection bookkeeping: balance selections and free objects whose deletion waited.
void Selected(HGDIOBJ h);
void Deselected(HGDIOBJ h);

HGDIOBJ StockObject(int index);
HBITMAP StockBitmap();

// Raster operations.
uint32_t Rop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t Rop3(uint8_t code, uint32_t pat, uint32_t src, uint32_t dst);
inline uint8_t Rop3Code(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool RopUsesSource(uint8_t c) { return ((c >> 2) & 0x33) != (c & 0x33); }
inline bool RopUsesPattern(uint8_t c) { return ((c >> 4) & 0x0F) != (c & 0x0F); }

// A paint for spans: a solid pen colour or a brush, under a binary raster operation.
struct Paint {
    int rop2 = R2_COPYPEN;
    uint32_t colour = 0;        // pixel value for solid paints
    const Brush* brush = nullptr;  // pattern brushes
    uint32_t text = 0;          // mono pattern 0 bits
    uint32_t back = 0;          // mono pattern 1 bits
    POINT org{};                // brush origin (device)
    uint32_t At(int x, int y) const;
};
// Solid or pattern paint of the DC's brush; false for a null brush.
bool BrushPaint(const DC& dc, HBRUSH brush, int rop2, Paint& out);
// Paints device pixels x0..x1-1 of row y; the caller has clipped.
void PaintSpan(const Surface& s, int y, int x0, int x1, const Paint& paint);

// A coverage mask over a device rectangle: figures mark pixels with a value, then each value
// is painted once, so no pixel of a figure is touched twice.
struct Mask {
    RECT box{};  // device rectangle covered (already cut to the clip)
    int width = 0;
    std::vector<uint8_t> cells;
    bool Init(const RECT& bounds, const RECT& clip);
    void Mark(int x, int y, uint8_t v) {
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            cells[(y - box.top) * width + (x - box.left)] = v;
    }
    void MarkSpan(int y, int x0, int x1, uint8_t v);  // x0..x1-1
    void Apply(const Surface& s, uint8_t v, const Paint& paint) const;
};

}  // namespace gdi
