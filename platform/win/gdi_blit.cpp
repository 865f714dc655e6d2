// Blits and DIB transfers: BitBlt, StretchBlt, StretchDIBits and SetDIBitsToDevice.
//
// Every transfer maps each destination pixel inside the clip to one source pixel (or, with
// HALFTONE while shrinking, to the average of the source pixels it covers) and combines
// pattern, source and destination by the ternary raster operation. Copies of 32-bit pixels
// keep all four bytes. A black-and-white source takes the destination's text colour for 0 and
// its background colour for 1; a black-and-white destination stores 1 where the source pixel
// equals the source DC's background colour.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/win/gdi_internal.h"

using namespace gdi;

namespace {

using Sampler = std::function<uint32_t(int, int)>;  // source pixel at picture (x, y)

// A span along one axis, covering pos up to but not including pos + size. flip remembers that the
// caller gave a negative size.
struct Extent {
    int pos, size;  // size > 0
    bool flip;
};

// A negative extent runs from pos back over |size| pixels, pos included.
Extent Normalise(int pos, int size) {
    pos = DC::Clamp(pos);
    size = DC::Clamp(size);
    // For pos 10 and size -4 this gives pos 7 and size 4, which covers pixels 7, 8, 9 and 10.
    if (size < 0) return {pos + size + 1, -size, true};
    return {pos, size, false};
}

// Averages the four bytes of a pixel separately over the box from (x0, y0) up to but not including
// (x1, y1). Adding n / 2 rounds to nearest: 10 and 11 give (21 + 1) / 2 = 11. The box must not be
// empty, because n is the divisor.
uint32_t Average(const Sampler& src, int x0, int x1, int y0, int y1) {
    uint32_t sum[4] = {0, 0, 0, 0};
    const uint32_t n = uint32_t((x1 - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = src(x, y);
            for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 0xFF;
        }
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= ((sum[k] + n / 2) / n) << (8 * k);
    return out;
}

// The transfer of a source rectangle (picture coordinates, within srcW x srcH) onto a device
// rectangle of the DC.
bool Transfer(DC& dc, int x, int y, int w, int h, const Sampler& src, int srcW, int srcH, int xs,
              int ys, int ws, int hs, DWORD rop, uint32_t monoSourceBack, bool monoSource) {
    const Surface& s = dc.Target();
    const uint8_t code = Rop3Code(rop);
    // Nothing to draw counts as success. Leaving here on zero sizes also keeps the divisions by
    // the destination size below away from zero.
    if (!s.top || w == 0 || h == 0 || ws == 0 || hs == 0) return true;
    Extent dx = Normalise(dc.DX(x), w), dy = Normalise(dc.DY(y), h);
    Extent sx = Normalise(xs, ws), sy = Normalise(ys, hs);
    // Two negative extents on the same axis cancel out, so the picture is mirrored when just one
    // side is flipped.
    const bool flipX = dx.flip != sx.flip, flipY = dy.flip != sy.flip;
    gdi::Paint pattern;
    if (RopUsesPattern(code) && !BrushPaint(dc, dc.state.brush, R2_COPYPEN, pattern)) pattern = gdi::Paint{};
    // One shrinking axis is enough to turn averaging on. A pure enlargement falls back to picking
    // single pixels, even in HALFTONE mode.
    const bool halftone = dc.state.stretchMode == HALFTONE && (sx.size > dx.size || sy.size > dy.size);
    const uint32_t text = ToPixel(dc.state.textColour), back = ToPixel(dc.state.bkColour);
    const RECT c = dc.ClipBox();
    const int left = std::max(dx.pos, int(c.left)), right = std::min(dx.pos + dx.size, int(c.right));
    const int top = std::max(dy.pos, int(c.top)), bottom = std::min(dy.pos + dy.size, int(c.bottom));
    Surface& out = const_cast<Surface&>(s);
    // The source column does not depend on the row, so it is worked out once per transfer. max
    // with 0 covers an empty clip, where a negative width would become a huge size_t.
    std::vector<int> columns(size_t(std::max(0, right - left)));
    for (int px = left; px < right; ++px) {
        int i = px - dx.pos;
        if (flipX) i = dx.size - 1 - i;
        // Picks the source pixel under the centre of the destination pixel. Shrinking 4 to 2 takes
        // columns 1 and 3; enlarging 2 to 4 takes 0, 0, 1, 1. The 64-bit product leaves room for
        // large extents.
        columns[size_t(px - left)] = sx.pos + int((int64_t(i) * 2 + 1) * sx.size / (int64_t(dx.size) * 2));
    }
    for (int py = top; py < bottom; ++py) {
        int j = py - dy.pos;
        if (flipY) j = dy.size - 1 - j;
        const int srcY = sy.pos + int((int64_t(j) * 2 + 1) * sy.size / (int64_t(dy.size) * 2));
        // Destination rows whose source row lies outside the picture keep their old pixels; the
        // column test below does the same.
        if (srcY < 0 || srcY >= srcH) continue;
        for (int px = left; px < right; ++px) {
            const int srcX = columns[size_t(px - left)];
            if (srcX < 0 || srcX >= srcW) continue;
            uint32_t sp = 0;
            if (RopUsesSource(code)) {
                if (halftone) {
                    int i = px - dx.pos, j2 = py - dy.pos;
                    if (flipX) i = dx.size - 1 - i;
                    if (flipY) j2 = dy.size - 1 - j2;
                    // The boxes of neighbouring pixels meet without overlap. Shrinking 10 columns
                    // to 4 gives 0-2, 2-5, 5-7 and 7-10, end excluded. Taking at least x0 + 1
                    // keeps one column on an axis that is not shrinking.
                    int x0 = sx.pos + int(int64_t(i) * sx.size / dx.size);
                    int x1 = std::max(x0 + 1, sx.pos + int(int64_t(i + 1) * sx.size / dx.size));
                    int y0 = sy.pos + int(int64_t(j2) * sy.size / dy.size);
                    int y1 = std::max(y0 + 1, sy.pos + int(int64_t(j2 + 1) * sy.size / dy.size));
                    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
                    x1 = std::min(x1, srcW), y1 = std::min(y1, srcH);
                    sp = Average(src, x0, x1, y0, y1);
                } else {
                    sp = src(srcX, srcY);
                }
                // Such a source yields 0 or 0xFFFFFF from Get, so a test for non-zero recovers the
                // bit. Between two one-bit surfaces neither line applies and the value passes as
                // it is.
                if (monoSource && s.bpp != 1) sp = (sp & 0xFFFFFF) ? back : text;
                if (s.bpp == 1 && !monoSource) sp = (sp & 0xFFFFFF) == monoSourceBack ? 0xFFFFFFu : 0;
            }
            const uint32_t pp = RopUsesPattern(code) ? pattern.At(px, py) : 0;
            const uint32_t d = s.Get(px, py);
            uint32_t r = code == 0xCC ? sp : Rop3(code, pp, sp, d);
            if (s.bpp != 32) r &= 0xFFFFFF;
            out.Put(px, py, r);
        }
    }
    return true;
}

// A copy of a surface's rectangle, for sources that overlap their destination.
struct Snapshot {
    std::vector<uint32_t> pixels;
    int x0 = 0, y0 = 0, w = 0, h = 0;
};

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    DC* dd = GetDC(dest);
    if (!dd) return FALSE;
    const uint8_t code = Rop3Code(rop);
    // Operations without a source go to PatBlt before src is looked up, so src may be null for
    // them.
    if (!RopUsesSource(code))
        return PatBlt(dest, x, y, width, height, rop);
    DC* sd = GetDC(src);
    if (!sd) return FALSE;
    const Surface& ss = sd->Target();
    if (!ss.top) return TRUE;
    // A one-bit section with a palette counts as a colour source, because Get answers with its
    // palette colours and not plain black and white.
    const bool mono = ss.bpp == 1 && !ss.palette;
    const uint32_t srcBack = ToPixel(sd->state.bkColour);
    const int xs = sd->DX(xSrc), ys = sd->DY(ySrc);
    Sampler sampler;
    // Shared, because a std::function copies its closure; the copies then refer to one pixel
    // buffer.
    auto snapshot = std::make_shared<Snapshot>();
    // Transfer writes while it reads. Moving a surface one pixel to the right without the copy
    // would read back pixels just written and smear the first column across the row.
    if (ss.top == dd->Target().top) {
        // same pixels on both sides: read from a copy of the source rectangle
        Extent ex = Normalise(xs, srcWidth), ey = Normalise(ys, srcHeight);
        snapshot->x0 = std::max(ex.pos, 0);
        snapshot->y0 = std::max(ey.pos, 0);
        // Comes out as 0 when the rectangle lies off the surface; the sampler then answers 0 for
        // whatever it is asked.
        snapshot->w = std::max(0, std::min(ex.pos + ex.size, ss.width) - snapshot->x0);
        snapshot->h = std::max(0, std::min(ey.pos + ey.size, ss.height) - snapshot->y0);
        snapshot->pixels.resize(size_t(snapshot->w) * size_t(snapshot->h));
        for (int j = 0; j < snapshot->h; ++j)
            for (int i = 0; i < snapshot->w; ++i)
                snapshot->pixels[size_t(j) * snapshot->w + i] = ss.Get(snapshot->x0 + i, snapshot->y0 + j);
        sampler = [snapshot](int sx, int sy) {
            const int i = sx - snapshot->x0, j = sy - snapshot->y0;
            if (i < 0 || j < 0 || i >= snapshot->w || j >= snapshot->h) return 0u;
            return snapshot->pixels[size_t(j) * snapshot->w + i];
        };
    } else {
        sampler = [&ss](int sx, int sy) { return ss.Get(sx, sy); };
    }
    return Transfer(*dd, x, y, width, height, sampler, ss.width, ss.height, xs, ys, srcWidth,
                    srcHeight, rop, srcBack, mono);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            DWORD rop) {
    DC* dd = GetDC(dest);
    DC* sd = GetDC(src);
    width = DC::Clamp(width), height = DC::Clamp(height);
    // the common case, a plain copy between distinct 32-bit surfaces, row by row
    if (dd && sd && rop == SRCCOPY && width > 0 && height > 0) {
        const Surface& ds = dd->Target();
        const Surface& ss = sd->Target();
        if (ds.top && ss.top && ds.bpp == 32 && ss.bpp == 32 && ds.top != ss.top) {
            const RECT c = dd->ClipBox();
            int dx = dd->DX(x), dy = dd->DY(y), sx = sd->DX(xSrc), sy = sd->DY(ySrc);
            // dx - sx is where source column 0 lands, so the copy cannot start before it: with dx
            // = 10 and sx = -3 the first column is 13. The right and bottom limits use the end of
            // the source the same way.
            int l = std::max({dx, int(c.left), dx - sx}), t = std::max({dy, int(c.top), dy - sy});
            int r = std::min({dx + width, int(c.right), dx + ss.width - sx});
            int b = std::min({dy + height, int(c.bottom), dy + ss.height - sy});
            for (int row = t; row < b; ++row)
                ds.OpenRuns(row, l, r, [&](int a, int e) {
                    std::memcpy(ds.Row(row) + a * 4, ss.Row(row - dy + sy) + (a - dx + sx) * 4, size_t(e - a) * 4);
                });
            return TRUE;
        }
    }
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DC* dc = GetDC(hdc);
    DibSource dib;
    if (!dc || usage != DIB_RGB_COLORS || !dib.Open(info, bits)) return 0;
    // the source origin of a bottom-up DIB is its lower-left corner
    width = DC::Clamp(width), height = DC::Clamp(height);
    srcWidth = DC::Clamp(srcWidth), srcHeight = DC::Clamp(srcHeight);
    xSrc = DC::Clamp(xSrc), ySrc = DC::Clamp(ySrc);
    // Turns the origin into a picture row counted from the top: with a height of 100, ySrc 10 and
    // srcHeight 20, the source is picture rows 70 to 89.
    const int ys = dib.bottomUp ? dib.height - ySrc - srcHeight : ySrc;
    const Surface& s = dc->Target();
    // Masks rule this path out because masked pixels have to be converted one by one; here the
    // bytes are copied unchanged, the fourth included.
    if (rop == SRCCOPY && width == srcWidth && height == srcHeight && width > 0 && height > 0 &&
        dib.bpp == 32 && !dib.masks[0] && s.top && s.bpp == 32) {
        // presenting a frame: whole rows of 32-bit pixels
        const RECT c = dc->ClipBox();
        const int dx = dc->DX(x), dy = dc->DY(y);
        const int l = std::max({dx, int(c.left), dx - xSrc});
        const int r = std::min({dx + width, int(c.right), dx + dib.width - xSrc});
        for (int row = std::max(dy, int(c.top)); row < std::min(dy + height, int(c.bottom)); ++row) {
            const int sy = ys + row - dy;
            if (sy < 0 || sy >= dib.height || l >= r) continue;
            // Back from picture rows to memory order: in a bottom-up DIB of 100 rows, picture row
            // 70 is stored row 29.
            const int stored = dib.bottomUp ? dib.height - 1 - sy : sy;
            s.OpenRuns(row, l, r, [&](int a, int e) {
                std::memcpy(s.Row(row) + a * 4, dib.base + stored * dib.stride + (a - dx + xSrc) * 4,
                            size_t(e - a) * 4);
            });
        }
        return height;
    }
    const Sampler sampler = [&dib](int sx, int sy) { return dib.Get(sx, sy); };
    // A one-bit DIB brings its own colour table, so it is passed as a colour source and does not
    // take the DC's text and background colours.
    Transfer(*dc, x, y, width, height, sampler, dib.width, dib.height, xSrc, ys, srcWidth,
             srcHeight, rop, 0, false);
    return std::abs(srcHeight);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    DC* dc = GetDC(hdc);
    DibSource dib;
    if (!dc || usage != DIB_RGB_COLORS || !dib.Open(info, bits)) return 0;
    const Surface& s = dc->Target();
    if (!s.top) return int(lines);
    const RECT c = dc->ClipBox();
    const int dx = dc->DX(x), dy = dc->DY(y);
    // Limited while still unsigned, since a huge DWORD would turn negative as an int.
    const int w = int(std::min<DWORD>(width, 32767)), h = int(std::min<DWORD>(height, 32767));
    xSrc = DC::Clamp(xSrc);
    ySrc = DC::Clamp(ySrc);
    const int available = int(std::min<UINT>(lines, UINT(dib.height)));
    Surface& out = const_cast<Surface&>(s);
    for (int j = std::max(0, int(c.top) - dy); j < h && dy + j < c.bottom; ++j) {
        // DIB rows count from the bottom for a bottom-up DIB; the bits start at startScan
        const int dibRow = dib.bottomUp ? ySrc + h - 1 - j : ySrc + j;
        // Lets a picture arrive in bands. Bottom-up with ySrc 0, h 100, startScan 40 and 20 lines,
        // j = 40 needs DIB row 59, stored as 19, and j = 59 needs row 40, stored as 0. Rows
        // outside the band are left as they are for other calls.
        const int stored = dibRow - int(startScan);
        if (stored < 0 || stored >= available) continue;
        for (int i = std::max(0, int(c.left) - dx); i < w && dx + i < c.right; ++i) {
            const int sx = xSrc + i;
            if (sx < 0 || sx >= dib.width) continue;
            uint32_t p = dib.GetStored(sx, stored);
            out.Put(dx + i, dy + j, s.bpp == 32 ? p : p & 0xFFFFFF);
        }
    }
    return int(lines);
}
