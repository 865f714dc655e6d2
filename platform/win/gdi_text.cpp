// Text for the user interface: TextOutA, ExtTextOutA and GetTextExtentPoint32A. Glyphs are
// the fonts' 65-level grey images, blended in the DC's text colour and cut to the clip; the
// background is painted first when the mode is OPAQUE (or ETO_OPAQUE asks for it).
#include <algorithm>
#include <cmath>

#include "platform/win/font_engine.h"

using namespace gdi;

namespace {

// ExtTextOutA does the drawing and TextOutA is a thin call into it. A string is first split by
// Characters into codes with their byte counts, then measured, because alignment and the
// background need the whole extent before the first glyph is placed. After that a pen moves along
// the baseline, and each rendered image goes through DrawGlyph and Blend to the surface.
// GetTextExtentPoint32A shares the splitting and measuring steps, so both use the same widths when
// the caller gives no spacing.
uint32_t Blend(uint32_t d, uint32_t c, int level) {
    // Level 64 is full coverage and takes the text colour exactly, without reading the
    // destination's channels.
    if (level >= 64) return (d & 0xFF000000u) | c;
    uint32_t out = d & 0xFF000000u;
    for (int k = 0; k < 24; k += 8) {
        const int dv = int((d >> k) & 0xFF), cv = int((c >> k) & 0xFF);
        // Moves each channel from destination towards colour: 200 towards 100 at level 16 gives
        // 200 - 25 = 175.
        out |= uint32_t(dv + (cv - dv) * level / 64) << k;
    }
    return out;
}

void DrawGlyph(const Surface& s, const RECT& clip, const GlyphImage& g, int left, int top,
               uint32_t colour) {
    if (!g.levels) return;
    Surface& out = const_cast<Surface&>(s);
    const int w = int(g.gm.gmBlackBoxX), h = int(g.gm.gmBlackBoxY);
    // Starting inside the glyph skips what the clip cuts off: with clip.top 10 and top 7 the first
    // row drawn is 3. Only the clip bounds the writes, so it must lie within the surface.
    for (int j = std::max(0, int(clip.top) - top); j < h && top + j < clip.bottom; ++j) {
        const uint8_t* row = g.levels + size_t(j) * g.pitch;
        for (int i = std::max(0, int(clip.left) - left); i < w && left + i < clip.right; ++i) {
            const int level = row[i];
            if (!level) continue;
            const int x = left + i, y = top + j;
            if (s.bpp == 1) {
                // One bit can't hold a shade, so cells at half coverage or more are set and the
                // rest left alone.
                if (level >= 32) out.Put(x, y, colour);
            } else {
                out.Put(x, y, Blend(s.Get(x, y), colour, level));
            }
        }
    }
}

struct Walk {
    UINT code;
    int bytes;
};

// Keeps the byte count of each character because the caller's spacing array is indexed by byte.
std::vector<Walk> Characters(const FontObject& font, LPCSTR text, int length) {
    std::vector<Walk> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end) {
        Walk w{};
        w.bytes = NextCode(font, p, end, w.code);
        // A code that consumes nothing would loop for ever, so the walk ends there and keeps what
        // it has.
        if (w.bytes <= 0) break;
        out.push_back(w);
        p += w.bytes;
    }
    return out;
}

// A glyph that can't be rendered still takes up the font's average width.
int Advance(FontObject& font, UINT code) {
    GlyphImage g;
    return RenderGlyph(font, code, g) ? g.advance : int(font.tm.tmAveCharWidth);
}

}  // namespace

// Empty text succeeds with width 0 and the font's full height. The width is the sum of advances
// and takes no account of the font's angle.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    DC* dc = GetDC(hdc);
    FontObject* font = dc ? Get<FontObject>(dc->state.font) : nullptr;
    if (!font || !size || length < 0 || (length > 0 && !text)) return FALSE;
    LONG cx = 0;
    for (const Walk& w : Characters(*font, text, length)) cx += Advance(*font, w.code);
    size->cx = cx;
    size->cy = font->tm.tmHeight;
    return TRUE;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                 UINT length, const INT* dx) {
    DC* dc = GetDC(hdc);
    FontObject* font = dc ? Get<FontObject>(dc->state.font) : nullptr;
    // The length is later cast to int, so values above its range are refused.
    if (!font || (length > 0 && !text) || length > 0x7FFFFFFF) return FALSE;
    const Surface& s = dc->Target();
    RECT clip = dc->ClipBox();
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        RECT r{dc->DX(rect->left), dc->DY(rect->top), dc->DX(rect->right), dc->DY(rect->bottom)};
        if (options & ETO_OPAQUE) {
            Paint bk;
            bk.colour = ToPixel(dc->state.bkColour);
            for (int row = std::max(r.top, clip.top); row < std::min(r.bottom, clip.bottom); ++row)
                PaintSpan(s, row, std::max(r.left, clip.left), std::min(r.right, clip.right), bk);
        }
        if (options & ETO_CLIPPED)
            clip = {std::max(clip.left, r.left), std::max(clip.top, r.top),
                    std::min(clip.right, r.right), std::min(clip.bottom, r.bottom)};
    }
    const std::vector<Walk> chars = Characters(*font, text, int(length));
    std::vector<int> advances;
    int extent = 0, byteAt = 0;
    for (const Walk& w : chars) {
        int a = 0;
        if (dx) {
            // A two-byte character takes the sum of both its entries: 7 and 5 advance the pen by
            // 12.
            for (int k = 0; k < w.bytes; ++k) a += dx[byteAt + k];
        } else {
            a = Advance(*font, w.code);
        }
        byteAt += w.bytes;
        advances.push_back(a);
        extent += a;
    }

    const UINT align = dc->state.textAlign;
    POINT start = (align & TA_UPDATECP) ? dc->state.current : POINT{x, y};
    const double c = std::cos(font->angle), sn = std::sin(font->angle);
    // Screen y grows downwards, hence the minus. At a quarter turn, c is 0 and sn is 1: the
    // baseline runs straight up and the cell's down direction points right.
    const double dirX = c, dirY = -sn;   // along the baseline on screen
    const double downX = sn, downY = c;  // from the top of the cell towards its bottom
    double shift = 0;
    // TA_CENTER includes the TA_RIGHT bit, and TA_BASELINE below includes TA_BOTTOM, so the wider
    // value must be compared whole and first. An extent of 100 shifts by -50 when centred and -100
    // when right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) shift = -extent / 2.0;
    else if (align & TA_RIGHT) shift = -extent;
    double drop = 0;  // from the reference point down to the baseline
    if ((align & TA_BASELINE) == TA_BASELINE) drop = 0;
    else if (align & TA_BOTTOM) drop = -font->tm.tmDescent;
    else drop = font->tm.tmAscent;
    double penX = dc->DX(start.x) + shift * dirX + drop * downX;
    double penY = dc->DY(start.y) + shift * dirY + drop * downY;

    if (dc->state.bkMode == OPAQUE && !(options & ETO_OPAQUE) && s.top && extent > 0) {
        // the text cell, turned with the font, in the background colour
        const double topX = penX - font->tm.tmAscent * downX, topY = penY - font->tm.tmAscent * downY;
        const double h = font->tm.tmHeight;
        const double px[4] = {topX, topX + extent * dirX, topX + extent * dirX + h * downX, topX + h * downX};
        const double py[4] = {topY, topY + extent * dirY, topY + extent * dirY + h * downY, topY + h * downY};
        Paint bk;
        bk.colour = ToPixel(dc->state.bkColour);
        const int y0 = std::max(int(clip.top), int(std::floor(*std::min_element(py, py + 4))));
        const int y1 = std::min(int(clip.bottom), int(std::ceil(*std::max_element(py, py + 4))));
        for (int row = y0; row < y1; ++row) {
            const double cy = row + 0.5;
            double lo = 1e18, hi = -1e18;
            for (int i = 0; i < 4; ++i) {
                const double ax = px[i], ay = py[i], bx = px[(i + 1) % 4], by = py[(i + 1) % 4];
                // Skips edges that don't cross the row's centre line. That covers horizontal ones,
                // so the division is never by zero, and a corner lying on the line isn't counted
                // for both of its edges.
                if ((ay <= cy) == (by <= cy)) continue;
                const double xc = ax + (cy - ay) * (bx - ax) / (by - ay);
                lo = std::min(lo, xc);
                hi = std::max(hi, xc);
            }
            if (lo > hi) continue;
            // A pixel is painted if its centre lies in the range from lo up to, not including, hi:
            // 2.3 to 5.5 gives x0 2 and x1 5, so pixels 2, 3 and 4.
            const int x0 = std::max(int(clip.left), int(std::ceil(lo - 0.5)));
            const int x1 = std::min(int(clip.right), int(std::ceil(hi - 0.5)));
            PaintSpan(s, row, x0, x1, bk);
        }
    }

    const uint32_t colour = ToPixel(dc->state.textColour);
    for (size_t i = 0; i < chars.size(); ++i) {
        GlyphImage g;
        const bool have = RenderGlyph(*font, chars[i].code, g);
        if (have && s.top) {
            // Only the drawn position is rounded; the pen keeps its fraction, so errors don't add
            // up along the string. The glyph origin's y is measured upwards from the baseline, so
            // it is subtracted.
            const int left = int(std::lround(penX)) + g.gm.gmptGlyphOrigin.x;
            const int top = int(std::lround(penY)) - g.gm.gmptGlyphOrigin.y;
            DrawGlyph(s, clip, g, left, top, colour);
        }
        // Caller spacing and the fallback width are plain lengths and must be turned along the
        // baseline. A glyph's own increments already come as separate x and y parts.
        if (dx || !have) {
            penX += advances[i] * dirX;
            penY += advances[i] * dirY;
        } else {
            penX += g.gm.gmCellIncX;
            penY += g.gm.gmCellIncY;
        }
    }
    // Works from start, which is still in logical units, whereas the pen was converted to device
    // units.
    if (align & TA_UPDATECP)
        dc->state.current = {start.x + LONG(std::lround(extent * dirX)),
                             start.y + LONG(std::lround(extent * dirY))};
    return TRUE;
}

// Passing no spacing array makes the advances come from the font, and with no rectangle only the
// DC's clip limits the text.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    if (length < 0) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, UINT(length), nullptr);
}
