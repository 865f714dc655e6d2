// Raster operations, paints and coverage masks: the pixel end of every drawing call.
#include <algorithm>
#include <cstring>

#include "platform/win/gdi_internal.h"

namespace gdi {

// The binary operation's code less one is its truth table over (pen, destination):
// bit 0 for neither, bit 1 destination only, bit 2 pen only, bit 3 both.
uint32_t Rop2(int rop2, uint32_t p, uint32_t d) {
    // The frequent codes are answered directly; they give the same bits as the table below.
    // Inverting codes also set the top byte, which PaintSpan masks off for surfaces that aren't
    // 32-bit.
    switch (rop2) {
        case R2_COPYPEN: return p;
        case R2_NOT: return ~d;
        case R2_XORPEN: return p ^ d;
        case R2_NOTXORPEN: return ~(p ^ d);
        case R2_NOP: return d;
        default: break;
    }
    // R2_MASKPEN is 9, so t is 8 and only the last term, p & d, is added. The four terms never
    // overlap, so they can be or'ed in any combination.
    const unsigned t = unsigned(rop2 - 1);
    uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r;
}

// The ternary code is a truth table over (pattern, source, destination), index P*4 + S*2 + D.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {
        case 0xCC: return s;
        case 0x66: return s ^ d;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x33: return ~s;
        case 0xF0: return p;
        case 0x5A: return p ^ d;
        case 0x55: return ~d;
        case 0x00: return 0;
        case 0xFF: return 0xFFFFFFFFu;
        default: break;
    }
    // Code 0xE2 has bits 1, 5, 6 and 7 set: the first two keep the destination where the source
    // bit is 0, the last two take the pattern where it is 1.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

uint32_t Paint::At(int x, int y) const {
    if (!brush) return colour;
    int px = (x - org.x) % brush->patternWidth, py = (y - org.y) % brush->patternHeight;
    // The remainder takes the sign of the dividend, so points left of or above the origin need
    // lifting: with a pattern 8 wide, an offset of -3 gives -3 and then column 5.
    if (px < 0) px += brush->patternWidth;
    if (py < 0) py += brush->patternHeight;
    uint32_t v = brush->pattern[size_t(py) * brush->patternWidth + px];
    if (brush->patternMono) return v ? back : text;
    return v;
}

// False means there is nothing to paint, and out is left as it was. For a pattern, out borrows the
// Brush, so it must be used before that brush is destroyed; the DC's colours and origin are copied
// as they are now.
bool BrushPaint(const DC& dc, HBRUSH handle, int rop2, Paint& out) {
    const Brush* brush = Get<Brush>(handle);
    if (!brush || brush->style == BS_NULL) return false;
    out = Paint{};
    out.rop2 = rop2;
    if (brush->style == BS_PATTERN) {
        out.brush = brush;
        out.text = ToPixel(dc.state.textColour);
        out.back = ToPixel(dc.state.bkColour);
        out.org = dc.state.brushOrg;
    } else {
        out.colour = ToPixel(brush->colour);
    }
    return true;
}

// Covers x0 up to but not including x1. Neither y nor the ends are checked against the surface, so
// callers clip first.
void PaintSpan(const Surface& s, int y, int x0, int x1, const Paint& paint) {
    if (x0 >= x1) return;
    if (s.guard) {
        Surface open = s;
        // Clearing the guard on the copy ends the recursion: each open run is painted by the plain
        // code below.
        open.guard = nullptr;
        s.OpenRuns(y, x0, x1, [&](int a, int b) { PaintSpan(open, y, a, b, paint); });
        return;
    }
    if (s.bpp == 32) {
        uint32_t* row = reinterpret_cast<uint32_t*>(s.Row(y));
        if (!paint.brush && paint.rop2 == R2_COPYPEN) {
            std::fill(row + x0, row + x1, paint.colour);
            return;
        }
        for (int x = x0; x < x1; ++x) row[x] = Rop2(paint.rop2, paint.At(x, y), row[x]);
        return;
    }
    Surface& w = const_cast<Surface&>(s);
    for (int x = x0; x < x1; ++x) {
        const uint32_t d = s.Get(x, y) & 0xFFFFFF;
        // R2_NOT on 0x0000FF yields 0xFFFFFF00; the mask brings it back to the colour 0xFFFF00.
        w.Put(x, y, Rop2(paint.rop2, paint.At(x, y), d) & 0xFFFFFF);
    }
}

// Keeps only the overlap of the two rectangles. On false, width and cells are not set up for the
// new box, so the mask must not be applied.
bool Mask::Init(const RECT& bounds, const RECT& clip) {
    box = {std::max(bounds.left, clip.left), std::max(bounds.top, clip.top),
           std::min(bounds.right, clip.right), std::min(bounds.bottom, clip.bottom)};
    if (box.left >= box.right || box.top >= box.bottom) return false;
    width = box.right - box.left;
    cells.assign(size_t(width) * size_t(box.bottom - box.top), 0);
    return true;
}

// Takes surface coordinates and trims them to the box. A later mark overwrites an earlier one.
void Mask::MarkSpan(int y, int x0, int x1, uint8_t v) {
    if (y < box.top || y >= box.bottom) return;
    x0 = std::max(x0, int(box.left));
    x1 = std::min(x1, int(box.right));
    if (x0 >= x1) return;
    uint8_t* row = cells.data() + size_t(y - box.top) * width;
    std::fill(row + (x0 - box.left), row + (x1 - box.left), v);
}

// Paints each run of cells equal to v as one span. Spans marked twice with the same value are
// still painted once, which matters for R2_XORPEN, where a second pass would undo the first. With
// box.left 10, v 1 and cells 0 1 1 0 1, the spans are 11 to 13 and 14 to 15.
void Mask::Apply(const Surface& s, uint8_t v, const Paint& paint) const {
    for (int y = box.top; y < box.bottom; ++y) {
        const uint8_t* row = cells.data() + size_t(y - box.top) * width;
        // masks of lines are sparse: the next marked cell is looked for a word at a time
        const uint8_t* end = row + width;
        const uint8_t* at = row;
        while ((at = static_cast<const uint8_t*>(std::memchr(at, v, size_t(end - at)))) != nullptr) {
            const uint8_t* start = at;
            while (at < end && *at == v) ++at;
            PaintSpan(s, y, box.left + int(start - row), box.left + int(at - row), paint);
            if (at >= end) break;
        }
    }
}

}  // namespace gdi
